/*
 * Turns SVG, PostScript and PDF pages into RGB pictures with external programs, and compares two
 * such pictures while forgiving small differences at edges. The renderers run a shell command that
 * writes an image beside the input, then load that image through read_png or read_ppm.
 * expect_page_alike turns the reference if needed, has compare_pictures count the differing pixels
 * per 16 x 16 tile, and judges the page by its worst tile. The remaining helpers write altered
 * copies of a PostScript document, to be rendered without its snapping or its text. Paths go into
 * the commands between single quotes, so they must not contain one.
 */
#include "support/page_pictures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/test_support.hpp"

#ifdef FIELDPLOT_WITH_CAIRO
#include <cairo.h>
#endif

namespace testing_support {
namespace {

// Ghostscript's portable pixmap: "P6", width, height, 255, one blank, pixels.
std::optional<Picture> read_ppm(const std::string& path) {
  // The whole file is held in memory, and pos moves through the header one token at a time.
  const std::string data = read_file(path);
  std::size_t pos = 0;
  // Skips blanks and '#' comments, then returns the next word, leaving pos on the character right
  // after it.
  auto token = [&] {
    while (pos < data.size() &&
           (std::isspace(static_cast<unsigned char>(data[pos])) || data[pos] == '#')) {
      if (data[pos] == '#')
        pos = data.find('\n', pos);
      else
        ++pos;
    }
    const std::size_t start = pos;
    while (pos < data.size() && !std::isspace(static_cast<unsigned char>(data[pos]))) ++pos;
    return data.substr(start, pos - start);
  };
  if (token() != "P6") return std::nullopt;
  Picture p;
  p.width = std::atoi(token().c_str());
  p.height = std::atoi(token().c_str());
  // Steps over the maximum value; the pixels are taken as one byte a channel.
  token();
  const std::size_t size =
      static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3;
  // pos stands on the single blank that ends the header, so the pixels begin at pos + 1. Skipping
  // further blanks here would eat pixel bytes that happen to look like them. Data shorter than the
  // header promises gives no picture.
  if (pos + 1 + size > data.size()) return std::nullopt;
  p.rgb.assign(data.begin() + static_cast<std::ptrdiff_t>(pos + 1),
               data.begin() + static_cast<std::ptrdiff_t>(pos + 1 + size));
  return p;
}

// The top-left `width` x `height` pixels of a picture at least that large.
std::optional<Picture> cut(const std::optional<Picture>& p, int width, int height) {
  // An empty or smaller picture passes through unchanged, so a wrong size still shows up in the
  // comparison.
  if (!p || p->width < width || p->height < height) return p;
  Picture c;
  c.width = width;
  c.height = height;
  for (int y = 0; y < height; ++y) {
    // Rows are stepped by the source width but copied at the new one.
    const auto row = p->rgb.begin() + static_cast<std::ptrdiff_t>(y) * p->width * 3;
    c.rgb.insert(c.rgb.end(), row, row + static_cast<std::ptrdiff_t>(width) * 3);
  }
  return c;
}

// A number of points in the SVG header ("595pt").
double header_points(const std::string& svg, const std::string& attribute) {
  // Only the first 1000 characters are searched. The blank before the name keeps "width" from
  // matching inside "stroke-width"; the 3 skips that blank, the equals sign and the quote, and
  // atof stops at the unit.
  const std::string text = read_file(svg).substr(0, 1000);
  const auto at = text.find(" " + attribute + "=\"");
  return at == std::string::npos ? 0.0 : std::atof(text.c_str() + at + attribute.size() + 3);
}

}  // namespace

// Sets `why` only when the program is missing. A failing run is recorded as a test failure and the
// PNG is still tried, so an empty result can also mean an unreadable PNG. The white background
// makes the page opaque, as read_png expects.
std::optional<Picture> render_svg_with_rsvg(const std::string& svg, int dpi, int width, int height,
                                            std::string& why) {
  if (!have_program("rsvg-convert")) {
    why = "rsvg-convert (librsvg2-bin) is not installed";
    return std::nullopt;
  }
  const std::string png = svg + ".rsvg.png";
  const std::string d = std::to_string(dpi);
  const std::string command =
      "rsvg-convert -d " + d + " -p " + d + " -b white -o '" + png + "' '" + svg + "'";
  std::string out, err;
  EXPECT_EQ(run_command(command, "", out, err), 0) << command << "\n" << err;
  return cut(read_png(png), width, height);
}

// Follows the same contract as the rsvg renderer, but takes a screenshot of a browser window.
std::optional<Picture> render_svg_with_chromium(const std::string& svg, int dpi, int width,
                                                int height, std::string& why) {
  if (!have_program("chromium")) {
    why = "chromium is not installed";
    return std::nullopt;
  }
  const std::string png = svg + ".chromium.png";
  const std::string profile = svg + ".chromium-profile";
  // Each run starts with an empty profile, so no state carries over from an earlier one.
  std::filesystem::remove_all(profile);
  std::filesystem::create_directories(profile);
  // Without this, a run that wrote no screenshot would hand back the picture of the previous one.
  std::filesystem::remove(png);
  // A window of the page's size in CSS pixels (96 a inch), scaled to `dpi`.
  const int css_w = static_cast<int>(std::ceil(header_points(svg, "width") * 96.0 / 72.0));
  // Rounding up keeps the whole page in the window: 595 points are 793.33 CSS pixels, so 794. The
  // surplus is cut off after loading.
  const int css_h = static_cast<int>(std::ceil(header_points(svg, "height") * 96.0 / 72.0));
  char scale[32];
  // At 144 dpi the scale is 1.5 device pixels to a CSS pixel.
  std::snprintf(scale, sizeof scale, "%.6f", dpi / 96.0);
  const std::string command =
      "chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run "
      "--disable-background-networking --disable-component-update --disable-sync "
      "--hide-scrollbars --user-data-dir='" +
      profile + "' --force-device-scale-factor=" + scale +
      " --window-size=" + std::to_string(css_w) + "," + std::to_string(css_h) + " --screenshot='" +
      png + "' 'file://" + std::filesystem::absolute(svg).string() + "'";
  std::string out, err;
  EXPECT_EQ(run_command(command, "", out, err), 0) << command << "\n" << err;
  std::filesystem::remove_all(profile);
  return cut(read_png(png), width, height);
}

// Returns the pages in order, one picture each. A failed run is recorded but the pages it did
// write are still returned.
std::vector<Picture> render_pages(const std::string& path, int dpi) {
  const std::string dir = path + ".pages";
  // Pages left by an earlier, longer document would otherwise be counted as part of this one.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r" + std::to_string(dpi) +
                        " -dTextAlphaBits=4 -dGraphicsAlphaBits=4 -sOutputFile='" + dir +
                        "/page-%d.ppm' ";
  // A PostScript page is drawn on an A4 sheet (its %%PageMedia); a PDF page
  // has its own size.
  const bool pdf = path.size() > 4 && path.substr(path.size() - 4) == ".pdf";
  if (!pdf) command += "-dDEVICEWIDTHPOINTS=595 -dDEVICEHEIGHTPOINTS=842 -dFIXEDMEDIA ";
  command += "'" + path + "'";
  std::string out, err;
  const int status = run_command(command, "", out, err);
  EXPECT_EQ(status, 0) << command << "\n" << out << err;
  std::vector<Picture> pages;
  // Ghostscript numbers its output files from 1, so the first missing number marks the end.
  for (int n = 1;; ++n) {
    const std::string page = dir + "/page-" + std::to_string(n) + ".ppm";
    if (!std::filesystem::exists(page)) break;
    auto picture = read_ppm(page);
    EXPECT_TRUE(picture.has_value()) << page;
    if (!picture) break;
    pages.push_back(std::move(*picture));
  }
  return pages;
}

// Without cairo in the build the result is empty for every file.
std::optional<Picture> read_png(const std::string& path) {
#ifdef FIELDPLOT_WITH_CAIRO
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    // Cairo returns an error surface rather than null, and it has to be released as well.
    cairo_surface_destroy(s);
    return std::nullopt;
  }
  // Cairo requires pending drawing to be finished before the pixel memory is read directly.
  cairo_surface_flush(s);
  Picture p;
  p.width = cairo_image_surface_get_width(s);
  p.height = cairo_image_surface_get_height(s);
  // The stride is the length of a row in bytes and may include padding, so rows are not found from
  // the width.
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  p.rgb.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3);
  for (int y = 0; y < p.height; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < p.width; ++x) {
      // Opaque pages: the premultiplied channels are the colours.
      const std::uint32_t v = row[x];
      std::uint8_t* out = &p.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                                  static_cast<std::size_t>(x)) *
                                 3];
      // The pixel is one 32-bit number with red in bits 16-23, so the shifts work in either byte
      // order. The casts drop the higher bits: 0xFF336699 gives 0x33, 0x66, 0x99.
      out[0] = static_cast<std::uint8_t>(v >> 16);
      out[1] = static_cast<std::uint8_t>(v >> 8);
      out[2] = static_cast<std::uint8_t>(v);
    }
  }
  cairo_surface_destroy(s);
  return p;
#else
  (void)path;
  return std::nullopt;
#endif
}

// Makes a quarter turn clockwise. In a portrait 2 wide and 3 high, the bottom-left pixel (0, 2)
// goes to the upright (0, 0) and the top-left one to (2, 0).
Picture turned_upright(const Picture& portrait) {
  Picture p;
  p.width = portrait.height;
  p.height = portrait.width;
  p.rgb.resize(portrait.rgb.size());
  for (int v = 0; v < p.height; ++v)
    for (int u = 0; u < p.width; ++u) {
      // Upright (u, v) is the portrait pixel (v, height - 1 - u).
      const auto from = (static_cast<std::size_t>(portrait.height - 1 - u) *
                             static_cast<std::size_t>(portrait.width) +
                         static_cast<std::size_t>(v)) *
                        3;
      const auto to = (static_cast<std::size_t>(v) * static_cast<std::size_t>(p.width) +
                       static_cast<std::size_t>(u)) *
                      3;
      std::copy_n(&portrait.rgb[from], 3, &p.rgb[to]);
    }
  return p;
}

// Pictures of different sizes are returned early, before any pixel is looked at. Regions in
// left_out include x0 and y0 but exclude x1 and y1.
PageDifference compare_pictures(const Picture& a, const Picture& b, int tolerance,
                                const std::vector<Region>& left_out) {
  PageDifference d;
  if (a.width != b.width || a.height != b.height) return d;
  d.same_size = true;
  const int w = a.width, h = a.height;
  auto at = [w](const Picture& p, int x, int y) {
    return &p.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                   static_cast<std::size_t>(x)) *
                  3];
  };
  // Whether pixel (x, y) of `p` matches the pixels around (x, y) in `q`: one
  // of them, or a blend of two of them (an edge shaded otherwise), within
  // the tolerance.
  auto matches = [&](const Picture& p, const Picture& q, int x, int y) {
    const std::uint8_t* c = at(p, x, y);
    const std::uint8_t* around[9];
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int qx = x + dx, qy = y + dy;
        // At the border there are fewer than nine neighbours.
        if (qx < 0 || qy < 0 || qx >= w || qy >= h) continue;
        const std::uint8_t* o = at(q, qx, qy);
        if (std::max({std::abs(c[0] - o[0]), std::abs(c[1] - o[1]), std::abs(c[2] - o[2])}) <=
            tolerance)
          return true;
        around[n++] = o;
      }
    // Tries 15 steps between each pair of neighbours; the ends were tested above. One step k has
    // to fit all three channels at once, since m is the largest error among them. From 0 to 255, k
    // = 4 gives 63.
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j)
        for (int k = 1; k < 16; ++k) {
          int m = 0;
          for (int ch = 0; ch < 3; ++ch) {
            const int blend = around[i][ch] + (around[j][ch] - around[i][ch]) * k / 16;
            m = std::max(m, std::abs(c[ch] - blend));
          }
          if (m <= tolerance) return true;
        }
    return false;
  };
  d.marked = a;
  // Fades the page towards white so that the red marks stand out: 0 becomes 192 and 255 stays.
  for (auto& c : d.marked.rgb) c = static_cast<std::uint8_t>(255 - (255 - c) / 4);
  // Rounds up so that a partial tile at the right edge counts: 595 pixels need 38 tiles.
  const int tiles_x = (w + 15) / 16;
  std::vector<int> tiles(static_cast<std::size_t>(tiles_x) *
                         static_cast<std::size_t>((h + 15) / 16));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* ca = at(a, x, y);
      const std::uint8_t* cb = at(b, x, y);
      if (ca[0] == cb[0] && ca[1] == cb[1] && ca[2] == cb[2]) continue;
      if (std::any_of(left_out.begin(), left_out.end(), [&](const Region& r) {
            return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
          }))
        continue;
      // Both directions are needed. Where only b has a thin line, the white pixel of a still finds
      // white beside the line in b, but the line's pixel finds nothing like it in a.
      if (matches(a, b, x, y) && matches(b, a, x, y)) continue;
      ++d.differing;
      std::uint8_t* m = &d.marked.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                       static_cast<std::size_t>(x)) *
                                      3];
      m[0] = 255;
      m[1] = m[2] = 0;
      int& t = tiles[static_cast<std::size_t>(y / 16) * static_cast<std::size_t>(tiles_x) +
                     static_cast<std::size_t>(x / 16)];
      // The strict comparison keeps the tile that reached the highest count first. Its position is
      // stored as its top-left pixel, so x = 37 gives 32.
      if (++t > d.worst_tile) {
        d.worst_tile = t;
        d.worst_x = x / 16 * 16;
        d.worst_y = y / 16 * 16;
      }
    }
  return d;
}

// Judges by the worst tile rather than the total, so thinly scattered differences pass while a
// cluster, such as a missing letter, can fail. A count equal to tile_limit passes.
void expect_page_alike(const Picture& reference, const Picture& page, const std::string& what,
                       const std::string& marked_path, const std::vector<Region>& left_out,
                       int tile_limit) {
  // Only a reference whose sides are exactly swapped is turned; a square one is compared as it is.
  const bool turned = reference.width != reference.height && reference.width == page.height &&
                      reference.height == page.width;
  const auto d = compare_pictures(turned ? turned_upright(reference) : reference, page,
                                  kPageTolerance, left_out);
  ASSERT_TRUE(d.same_size) << what << ": " << page.width << " x " << page.height << " against "
                           << reference.width << " x " << reference.height;
  // The marked picture is written only on failure, so after a pass this path may be absent or hold
  // an older picture.
  if (d.worst_tile > tile_limit) write_ppm(d.marked, marked_path);
  EXPECT_LE(d.worst_tile, tile_limit)
      << what << ": " << d.worst_tile << " differing pixels in the tile at (" << d.worst_x << ", "
      << d.worst_y << "), " << d.differing << " on the page; marked in red in " << marked_path;
  std::printf("%s: %d differing pixels, at most %d in a tile\n", what.c_str(), d.differing,
              d.worst_tile);
}

// Redefines STP as an empty procedure, which leaves the coordinates on the stack as they were. It
// goes after the setup so that it replaces a definition made there. If the marker is missing, a
// failure is recorded and the copy equals the original.
std::string unsnapped_copy(const std::string& ps) {
  std::string text = read_file(ps);
  const std::string setup_end = "%%EndSetup\n";
  const auto at = text.find(setup_end);
  EXPECT_NE(at, std::string::npos) << ps;
  if (at != std::string::npos) text.insert(at + setup_end.size(), "/STP {} def\n");
  const std::string copy = ps.substr(0, ps.size() - 3) + "-unsnapped.ps";
  write_file(copy, text);
  return copy;
}

namespace {
// The path must end in ".ps", as its last three characters are replaced: "page.ps" becomes
// "page-textless.ps".
std::string copy_with(const std::string& ps, const std::string& text, const std::string& ending) {
  const std::string copy = ps.substr(0, ps.size() - 3) + ending;
  write_file(copy, text);
  return copy;
}
}  // namespace

// The replacements must use up the same operands as the real operators, or the stack would be off
// for what follows. MTS takes a string under x and y; MTRS has one angle above the string and
// another below it, and both rotations are still applied.
std::string textless_copy(const std::string& ps) {
  std::string text = read_file(ps);
  const std::string setup_end = "%%EndSetup\n";
  const auto at = text.find(setup_end);
  EXPECT_NE(at, std::string::npos) << ps;
  // The text operators keep their moves and turns but show nothing.
  if (at != std::string::npos)
    text.insert(at + setup_end.size(),
                "/MTS {moveto pop} def\n/MTRS {moveto rotate pop rotate} def\n");
  return copy_with(ps, text, "-textless.ps");
}

// Writes the layout that read_ppm reads, with exactly one newline between the header and the pixel
// bytes.
void write_ppm(const Picture& picture, const std::string& path) {
  std::string data =
      "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
  data.append(picture.rgb.begin(), picture.rgb.end());
  write_file(path, data);
}

}  // namespace testing_support
