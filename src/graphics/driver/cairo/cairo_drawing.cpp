// The drawing commands of the cairo driver, each doing what its PostScript
// line does: paths stroked when the front says, fill zones
// and image outlines as the PostScript path, widths, colours (PostScript's
// own hue conversion), dashes, fonts as "makefont" scales them, texts glyph
// by glyph, images rows from the top. Numbers are taken at the precision the
// PostScript text writes them, and path points snapped to the pixel grid on
// PNG pages as the prolog's STP does.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "graphics/driver/cairo/cairo_driver.hpp"
#include "graphics/driver/cairo/cairo_fonts.hpp"
#include "graphics/images/image_extent.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib::driver {
namespace {

double clamp01(float v) { return v < 0.0f ? 0.0 : v > 1.0f ? 1.0 : v; }

// A value as written with `decimals` decimals.
double written(double v, int decimals) {
  const double scale = decimals == 1 ? 10.0 : 100.0;
  return std::round(v * scale) / scale;
}

}  // namespace

void CairoDriver::stroke(bool) {
  if (cr_ != nullptr) cairo_stroke(cr_.get());
}

bool CairoDriver::has_current_point() {
  // Without a page nothing is drawn: no move to make first.
  cairo_t* cr = page();
  return cr == nullptr || cairo_has_current_point(cr);
}

void CairoDriver::user_point(float pox, float poy, double& x, double& y) {
  float px = 0, py = 0;
  sdr_tcmiups(pox, poy, px, py);
  auto field = [](float v) {
    const float c = v > 9999.9f ? 9999.9f : v < -9999.9f ? -9999.9f : v;
    return written(c, 2);
  };
  x = field(px);
  y = field(py);
  if (format_ == Format::png) {
    // STP: the nearest pixel of the portrait sheet's raster (rows from the
    // top), plus a quarter, whichever way the page is shown.
    const double k = pixels_per_point_;
    const double gx = std::floor(x * k + 0.5) + 0.25;
    const double gy = std::floor((sheet_height_px_ - y * k) + 0.5) + 0.25;
    x = gx / k;
    y = (sheet_height_px_ - gy) / k;
  }
}

void CairoDriver::line(float pox, float poy) {
  if (cairo_t* cr = page()) {
    double x = 0, y = 0;
    user_point(pox, poy, x, y);
    // With no path open the segment starts from the last point drawn.
    if (!cairo_has_current_point(cr)) cairo_move_to(cr, kept_x_, kept_y_);
    cairo_line_to(cr, x, y);
    kept_x_ = x;
    kept_y_ = y;
  }
}

void CairoDriver::move(float pox, float poy, bool corner) {
  if (cairo_t* cr = page()) {
    double x = 0, y = 0;
    user_point(pox, poy, x, y);
    if (corner)
      cairo_line_to(cr, x, y);
    else
      cairo_move_to(cr, x, y);
    kept_x_ = x;
    kept_y_ = y;
  }
}

void CairoDriver::fill() {
  if (cairo_t* cr = page()) {
    cairo_close_path(cr);
    cairo_fill(cr);
  }
}

void CairoDriver::apply_dashes() {
  if (cr_ == nullptr) return;
  cairo_t* cr = cr_.get();
  if (attributes_.dashed)
    cairo_set_dash(cr, attributes_.dashes.data(), 4, 0.0);
  else
    cairo_set_dash(cr, nullptr, 0, 0.0);
}

void CairoDriver::apply_attributes() {
  if (cr_ == nullptr) return;
  cairo_t* cr = cr_.get();
  double w = attributes_.width;
  if (format_ == Format::png) {
    // As PostScript renderers adjust strokes on a raster: widths go up to a
    // whole number of half pixels (the thinnest line, width 0 among them,
    // is half a pixel wide), and every outline is widened a little, by
    // 0.15 pixel.
    const double k = pixels_per_point_;
    w = (std::max(0.5, std::ceil(w * k * 2.0 - 1.0e-6) / 2.0) + 0.15) / k;
  } else if (w <= 0.0) {
    // PostScript's thinnest line: on vector pages one dot of a 600 dots
    // per inch printer.
    w = 0.12;
  }
  cairo_set_line_width(cr, w);
  cairo_set_source_rgb(cr, attributes_.rgb[0], attributes_.rgb[1], attributes_.rgb[2]);
  apply_dashes();
}

void CairoDriver::line_width(float width) {
  attributes_.width = std::fabs(written(0.24f * width, 2));
  apply_attributes();
}

void CairoDriver::colour(std::string_view mode, float c1, float c2, float c3) {
  const double a = written(clamp01(c1), 2), b = written(clamp01(c2), 2),
               c = written(clamp01(c3), 2);
  attributes_.rgb = mode == "hsb" ? hsb_to_rgb(a, b, c) : std::array<double, 3>{a, b, c};
  apply_attributes();
}

void CairoDriver::grey(float level) {
  const double g = written(clamp01(level), 2);
  attributes_.rgb = {g, g, g};
  apply_attributes();
}

void CairoDriver::dash(float size1, float blank1, float size2, float blank2) {
  const float diag = std::sqrt(pagsiz.tpx * pagsiz.tpx + pagsiz.tpy * pagsiz.tpy);
  auto points = [diag](float v) {
    float a = std::fabs(v);
    if (a > diag) a = diag / 4.0f;
    return written(a * 28.346457f, 1);
  };
  attributes_.dashes = {points(size1), points(blank1), points(size2), points(blank2)};
  // A pattern of zero lengths draws nothing in PostScript; cairo refuses it.
  attributes_.dashed = attributes_.dashes[0] + attributes_.dashes[1] + attributes_.dashes[2] +
                           attributes_.dashes[3] >
                       0.0;
  apply_dashes();
}

void CairoDriver::continuous() {
  attributes_.dashed = false;
  apply_dashes();
}

void CairoDriver::font(std::int32_t numfon, float rap, float bodfon) {
  const float body = font_body(bodfon);
  font_number_ = font_number(numfon);
  font_sx_ = written(body * rap, 2);
  font_sy_ = written(body, 2);
}

void CairoDriver::text(std::string_view chast, float pox, float poy, float angle) {
  cairo_t* cr = page();
  if (cr == nullptr) return;
  float px = 0, py = 0;
  sdr_tcmiups(pox, poy, px, py);
  const double x = written(px, 2), y = written(py, 2);
  const double a = std::fabs(angle) > 0.1f ? written(angle, 2) * std::numbers::pi / 180.0 : 0.0;
  if (font_number_ == 0) font(1, 1.0f, 10.0f);
  const CairoFont& f = cairo_font(font_number_);

  const std::string shown = shown_text(chast);
  std::vector<cairo_glyph_t> glyphs;
  glyphs.reserve(shown.size());
  // The characters the glyphs show, one cluster each, for a PDF reader's
  // text extraction (a glyph of no character shows a replacement sign).
  std::string utf8;
  std::vector<cairo_text_cluster_t> clusters;
  clusters.reserve(shown.size());
  double pen = 0;
  for (const char ch : shown) {
    const auto code = static_cast<std::size_t>(static_cast<unsigned char>(ch));
    glyphs.push_back({f.glyph[code], pen, 0.0});
    pen += f.advance[code] * font_sx_;
    const std::size_t before = utf8.size();
    append_utf8(utf8, unicode_of(font_number_, static_cast<int>(code)));
    clusters.push_back({static_cast<int>(utf8.size() - before), 1});
  }
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, a);
  cairo_set_font_face(cr, f.face);
  cairo_matrix_t scale;
  cairo_matrix_init(&scale, font_sx_, 0, 0, -font_sy_, 0, 0);
  cairo_set_font_matrix(cr, &scale);
  cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                         static_cast<int>(glyphs.size()), clusters.data(),
                         static_cast<int>(clusters.size()),
                         static_cast<cairo_text_cluster_flags_t>(0));
  // As "show" does, the current point ends after the text.
  cairo_move_to(cr, pen, 0.0);
  cairo_restore(cr);
}

void CairoDriver::begin_image_outline() {
  if (cairo_t* cr = page()) {
    cairo_save(cr);
    cairo_new_path(cr);
  }
}

void CairoDriver::image(float x1, float y1, float sizx, float sizy, float apl,
                        std::span<const std::int32_t> image, std::int32_t nx, std::int32_t ny,
                        bool clipped) {
  cairo_t* cr = page();
  if (cr != nullptr) {
    if (clipped) {
      // Images and their outlines keep sharp edges on a raster page, pixels
      // whose centre they cover, as PostScript renderers draw them.
      const cairo_antialias_t antialias = cairo_get_antialias(cr);
      if (format_ == Format::png) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
      cairo_clip(cr);
      cairo_set_antialias(cr, antialias);
    } else {
      cairo_save(cr);
    }
  }
  float xp = 0, yp = 0, wp = 0, hp = 0;
  sdr_tcmiups(x1, y1, xp, yp);
  sdr_tcmiups(sizx, sizy, wp, hp);
  check_image_placement(xp, yp, wp, hp, nx);

  if (cr != nullptr && nx > 0 && ny > 0) {
    const CairoSurface pixels(cairo_image_surface_create(CAIRO_FORMAT_RGB24, nx, ny));
    const int stride = cairo_image_surface_get_stride(pixels.get());
    unsigned char* data = cairo_image_surface_get_data(pixels.get());
    if (data != nullptr) {
      auto byte = [](std::int32_t v) {
        return static_cast<std::uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v);
      };
      // Row ny of the matrix is the top of the image.
      for (std::int32_t row = 0; row < ny; ++row) {
        auto* out =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
        const auto from = static_cast<std::size_t>(ny - 1 - row) * static_cast<std::size_t>(nx);
        for (std::int32_t ix = 0; ix < nx; ++ix) {
          std::int32_t r = 0, g = 0, b = 0;
          cicorgb_(image[from + static_cast<std::size_t>(ix)], r, g, b);
          out[ix] = 0xff000000u | (byte(r) << 16) | (byte(g) << 8) | byte(b);
        }
      }
      cairo_surface_mark_dirty(pixels.get());
    }
    // The image fills the unit square of translate, rotate and scale; the
    // path of the page is kept aside meanwhile, as "image" leaves it alone.
    const CairoPath kept(cairo_copy_path(cr));
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, written(xp, 2), written(yp, 2));
    if (std::fabs(apl) > 0.01f) cairo_rotate(cr, written(apl, 2) * std::numbers::pi / 180.0);
    cairo_scale(cr, written(wp, 2), written(hp, 2));
    const CairoPattern owned_pattern(cairo_pattern_create_for_surface(pixels.get()));
    cairo_pattern_t* pattern = owned_pattern.get();
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    // On a raster page the edge pixels take the edge colours, not a blend
    // with nothing.
    cairo_pattern_set_extend(pattern,
                             format_ == Format::png ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_matrix_t to_pixels;
    cairo_matrix_init(&to_pixels, nx, 0, 0, -ny, 0, ny);
    cairo_pattern_set_matrix(pattern, &to_pixels);
    cairo_set_source(cr, pattern);
    if (format_ == Format::png) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(cr, 0, 0, 1, 1);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_append_path(cr, kept.get());
    // "grestore": back to the state of the outline's or the image's "gsave".
    cairo_restore(cr);
  }
}

}  // namespace peltalib::driver
