// The drawing primitives of the SVG driver, each doing to the modelled
// graphics state what its PostScript line does: paths built as the document
// builds them and stroked when the front says, fill zones and image
// outlines as the PostScript path, widths, colours, dashes and
// font sizes at the precision the PostScript text writes them, texts that
// leave the current point after them, images between gsave and grestore.
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "graphics/driver/font_faces.hpp"
#include "graphics/driver/glyph_advances.hpp"
#include "graphics/driver/svg/svg_driver.hpp"
#include "graphics/driver/svg/svg_output.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib::driver {
namespace {

// As the PostScript driver clamps a colour value: NaN and -0 are 0.
float clamp01(float v) { return !(v > 0.0f) ? 0.0f : v > 1.0f ? 1.0f : v; }

// A value in hundredths, as written with two decimals.
std::int64_t hundredths(double v) { return std::llround(v * 100.0); }

int byte_of(double unit) { return static_cast<int>(std::lround(unit * 255.0)); }

// An affine map (a b c d e f) as SVG and PostScript write it.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};
Affine operator*(const Affine& m, const Affine& n) {
  return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,       m.a * n.c + m.c * n.d,
          m.b * n.c + m.d * n.d, m.a * n.e + m.c * n.f + m.e, m.b * n.e + m.d * n.f + m.f};
}

// Images of at most this many runs of equal cells along their rows are
// written as rectangles, larger ones as PNG images.
constexpr std::size_t kMaxImageRuns = 4096;

}  // namespace

SvgDriver::Point SvgDriver::page_point(float pox, float poy) const {
  float px = 0, py = 0;
  sdr_tcmiups(pox, poy, px, py);
  auto field = [](float v) {
    const float c = v > 9999.9f ? 9999.9f : v < -9999.9f ? -9999.9f : v;
    return hundredths(c);
  };
  const std::int64_t x = field(px), y = field(py);
  return landscape_ ? Point{y, x} : Point{x, sheet_height_ - y};
}

void SvgDriver::path_move(Point p) {
  State& s = state_;
  if (s.last_command == 'M' && !s.path.empty()) {
    // A moveto after a moveto replaces it.
    s.path.resize(s.path.rfind('M'));
  }
  s.path += 'M';
  svg::append_hundredths(s.path, p.x);
  s.path += ' ';
  svg::append_hundredths(s.path, p.y);
  s.last_command = 'M';
  s.has_point = true;
  s.point = p;
}

void SvgDriver::path_line(Point p) {
  State& s = state_;
  s.path += s.last_command == 'L' ? ' ' : 'L';
  svg::append_hundredths(s.path, p.x);
  s.path += ' ';
  svg::append_hundredths(s.path, p.y);
  s.last_command = 'L';
  s.has_point = true;
  s.path_draws = true;
  s.point = p;
}

void SvgDriver::new_path() {
  state_.path.clear();
  state_.has_point = false;
  state_.path_draws = false;
  state_.last_command = 0;
}

std::string SvgDriver::stroke_attributes() const {
  std::string a = " stroke=\"";
  svg::append_colour(a, state_.rgb[0], state_.rgb[1], state_.rgb[2]);
  // PostScript's thinnest line (width 0): as on the PDF page, one dot of a
  // 600 dots per inch printer.
  a += "\" stroke-width=\"";
  svg::append_hundredths(a, state_.width == 0 ? 24 : state_.width);
  a += '"';
  if (state_.dashed) {
    a += " stroke-dasharray=\"";
    for (std::size_t i = 0; i < 4; ++i) {
      if (i > 0) a += ' ';
      svg::append_hundredths(a, 10 * static_cast<std::int64_t>(state_.dashes[i]));
    }
    a += '"';
  }
  return a;
}

void SvgDriver::close_open_element() {
  if (open_stroke_.empty()) return;
  if (ByteSink* w = out()) {
    std::string& o = w->buffer();
    o += '"';
    o += open_stroke_;
    o += "/>\n";
    w->maybe_flush();
  }
  open_stroke_.clear();
}

void SvgDriver::stroke(bool) {
  if (state_.path_draws && page()) {
    if (ByteSink* w = out()) {
      std::string style = stroke_attributes();
      std::string& o = w->buffer();
      if (style == open_stroke_) {
        // Same stroke as the element still open: one more subpath of it.
        o += ' ';
      } else {
        close_open_element();
        o += "<path d=\"";
        open_stroke_ = std::move(style);
      }
      o += state_.path;
      w->maybe_flush();
    }
  }
  if (Driver* d = ink()) {
    d->stroke(false);
    fold_ink();
  }
  new_path();
}

void SvgDriver::fill() {
  if (state_.path_draws && page()) {
    close_open_element();
    if (ByteSink* w = out()) {
      std::string& o = w->buffer();
      o += "<path d=\"";
      o += state_.path;
      o += "Z\" fill=\"";
      svg::append_colour(o, state_.rgb[0], state_.rgb[1], state_.rgb[2]);
      o += "\"/>\n";
      w->maybe_flush();
    }
  }
  if (Driver* d = ink()) d->fill();
  new_path();
}

// ----- paths -----

void SvgDriver::move(float pox, float poy, bool corner) {
  if (!page()) return;
  const Point p = page_point(pox, poy);
  if (corner && state_.has_point)
    path_line(p);
  else
    path_move(p);
  if (Driver* d = ink()) {
    d->move(pox, poy, corner);
    ink_drawn_ = true;
    ++ink_points_;
  }
}

void SvgDriver::line(float pox, float poy) {
  if (!page()) return;
  path_line(page_point(pox, poy));
  if (Driver* d = ink()) {
    d->line(pox, poy);
    ink_drawn_ = true;
    ++ink_points_;
  }
}

// ----- attributes -----

// The recorder of the ink, when there is one, follows every attribute: a
// page is known to be framed only once it begins.
void SvgDriver::line_width(float width) {
  state_.width = std::llabs(hundredths(0.24f * width));
  if (ink_) {
    ink_->line_width(width);
    ink_width_ = [width](Driver& d) { d.line_width(width); };
  }
}

void SvgDriver::colour(std::string_view mode, float c1, float c2, float c3) {
  const double a = static_cast<double>(hundredths(clamp01(c1))) / 100.0,
               b = static_cast<double>(hundredths(clamp01(c2))) / 100.0,
               c = static_cast<double>(hundredths(clamp01(c3))) / 100.0;
  const std::array<double, 3> rgb =
      mode == "hsb" ? hsb_to_rgb(a, b, c) : std::array<double, 3>{a, b, c};
  state_.rgb = {byte_of(rgb[0]), byte_of(rgb[1]), byte_of(rgb[2])};
  if (ink_) {
    ink_->colour(mode, c1, c2, c3);
    ink_colour_ = [m = std::string(mode), c1, c2, c3](Driver& d) { d.colour(m, c1, c2, c3); };
  }
}

void SvgDriver::grey(float level) {
  const int g = byte_of(static_cast<double>(hundredths(clamp01(level))) / 100.0);
  state_.rgb = {g, g, g};
  if (ink_) {
    ink_->grey(level);
    ink_colour_ = [level](Driver& d) { d.grey(level); };
  }
}

void SvgDriver::dash(float size1, float blank1, float size2, float blank2) {
  const float diag = std::sqrt(pagsiz.tpx * pagsiz.tpx + pagsiz.tpy * pagsiz.tpy);
  auto tenths = [diag](float v) {
    float a = std::fabs(v);
    if (a > diag) a = diag / 4.0f;
    return static_cast<std::int32_t>(std::llround(static_cast<double>(a * 28.346457f) * 10.0));
  };
  state_.dashes = {tenths(size1), tenths(blank1), tenths(size2), tenths(blank2)};
  // A pattern of zero lengths draws a continuous line, as on the other pages.
  state_.dashed = state_.dashes[0] + state_.dashes[1] + state_.dashes[2] + state_.dashes[3] > 0;
  if (ink_) {
    ink_->dash(size1, blank1, size2, blank2);
    ink_dash_ = [=](Driver& d) { d.dash(size1, blank1, size2, blank2); };
  }
}

void SvgDriver::continuous() {
  state_.dashed = false;
  if (ink_) {
    ink_->continuous();
    ink_dash_ = [](Driver& d) { d.continuous(); };
  }
}

// ----- text -----

void SvgDriver::font(std::int32_t numfon, float rap, float bodfon) {
  const float body = font_body(bodfon);
  font_number_ = font_number(numfon);
  font_sx_ = hundredths(body * rap);
  font_sy_ = hundredths(body);
  if (ink_) ink_->font(numfon, rap, bodfon);
}

void SvgDriver::text(std::string_view chast, float pox, float poy, float angle) {
  if (!page()) return;
  if (font_number_ == 0) font(1, 1.0f, 10.0f);
  const Point at = page_point(pox, poy);
  const std::int64_t a = std::fabs(angle) > 0.1f ? hundredths(angle) : 0;
  const std::string shown = shown_text(chast);
  write_text(shown, at, a);
  if (Driver* d = ink()) {
    d->text(chast, pox, poy, angle);
    ink_drawn_ = true;
  }

  // "moveto show": the current point ends after the text.
  path_move(at);
  const auto& advance = kGlyphAdvances[static_cast<std::size_t>(font_number_ - 1)];
  std::int64_t units = 0;  // thousandths of the font size
  for (const char ch : shown) units += advance[static_cast<unsigned char>(ch)];
  const double length = static_cast<double>(units) * static_cast<double>(font_sx_) / 100000.0;
  const double r = static_cast<double>(a) / 100.0 * std::numbers::pi / 180.0;
  // Along the text on the PostScript sheet, then onto the page.
  const double dx = length * std::cos(r), dy = length * std::sin(r);
  const Point end = landscape_ ? Point{at.x + hundredths(dy), at.y + hundredths(dx)}
                               : Point{at.x + hundredths(dx), at.y - hundredths(dy)};
  path_move(end);
}

void SvgDriver::write_text(std::string_view shown, Point at, std::int64_t angle) {
  const bool scaled = font_sx_ != font_sy_ && font_sy_ > 0;
  // Each character at its place on the PostScript page (renderers would
  // otherwise round, kern or join glyphs each in their own way), in the
  // text's own frame when the body is scaled.
  const auto& advance = kGlyphAdvances[static_cast<std::size_t>(font_number_ - 1)];
  const std::int64_t origin = scaled ? 0 : at.x;
  const std::int64_t size = scaled ? font_sy_ : font_sx_;
  // A new run at each blank after a glyph: a renderer that places only the
  // first character of a list (librsvg) then drifts by no more than a word.
  struct Run {
    std::string text, places;
  };
  std::vector<Run> runs;
  bool after_glyph = false;
  std::int64_t units = 0;
  for (const char ch : shown) {
    const auto byte = static_cast<unsigned char>(ch);
    const char32_t c = svg::character_of(byte, font_number_);
    if (c != 0) {
      const bool blank = c == U' ';
      if (runs.empty() || (blank && after_glyph)) runs.emplace_back();
      Run& run = runs.back();
      if (!run.places.empty()) run.places += ' ';
      const std::int64_t scaled_units = units * size;
      svg::append_hundredths(run.places,
                             origin + (scaled_units + (scaled_units >= 0 ? 500 : -500)) / 1000);
      svg::append_character(run.text, c);
      after_glyph = !blank;
    }
    units += advance[byte];
  }
  if (runs.empty()) return;
  const std::string& places = runs.front().places;
  std::string body = runs.front().text;
  for (std::size_t i = 1; i < runs.size(); ++i) {
    body += "<tspan x=\"";
    body += runs[i].places;
    body += "\">";
    body += runs[i].text;
    body += "</tspan>";
  }
  if (body.empty()) return;
  close_open_element();
  ByteSink* w = out();
  if (w == nullptr) return;
  const FontFace& face = kFontFaces[static_cast<std::size_t>(font_number_ - 1)];
  // The angle on the page: the sheet's y axis points down the page, and a
  // landscape sheet is shown turned.
  const std::int64_t turn = landscape_ ? 9000 - angle : -angle;
  std::string& o = w->buffer();
  o += "<text";
  if (scaled) {
    o += " transform=\"translate(";
    svg::append_hundredths(o, at.x);
    o += ' ';
    svg::append_hundredths(o, at.y);
    o += ')';
    if (turn != 0) {
      o += " rotate(";
      svg::append_hundredths(o, turn);
      o += ')';
    }
    o += " scale(";
    svg::append_real(o, static_cast<double>(font_sx_) / static_cast<double>(font_sy_));
    o += " 1)\" x=\"";
    o += places;
    o += "\" y=\"0\"";
  } else {
    o += " x=\"";
    o += places;
    o += "\" y=\"";
    svg::append_hundredths(o, at.y);
    o += '"';
    if (turn != 0) {
      o += " transform=\"rotate(";
      svg::append_hundredths(o, turn);
      o += ' ';
      svg::append_hundredths(o, at.x);
      o += ' ';
      svg::append_hundredths(o, at.y);
      o += ")\"";
    }
  }
  o += " font-family=\"'";
  o += face.family;
  o += "', ";
  o += face.standard;
  o += "\" font-size=\"";
  svg::append_hundredths(o, font_sy_);
  o += '"';
  if (face.weight != 400) {
    o += " font-weight=\"";
    svg::append_integer(o, face.weight);
    o += '"';
  }
  if (face.slant != Slant::upright)
    o += face.slant == Slant::italic ? " font-style=\"italic\"" : " font-style=\"oblique\"";
  o += " fill=\"";
  svg::append_colour(o, state_.rgb[0], state_.rgb[1], state_.rgb[2]);
  o += "\">";
  o += body;
  o += "</text>\n";
  w->maybe_flush();
}

// ----- images -----

void SvgDriver::begin_image_outline() {
  page();
  if (Driver* d = ink()) {
    d->begin_image_outline();
    ink_drawn_ = true;
  }
  // "gsave newpath"
  saved_.push_back(state_);
  new_path();
}

void SvgDriver::image(float x1, float y1, float sizx, float sizy, float apl,
                      std::span<const std::int32_t> image, std::int32_t nx, std::int32_t ny,
                      bool clipped) {
  if (!clipped) saved_.push_back(state_);  // "gsave"
  float xp = 0, yp = 0, wp = 0, hp = 0;
  sdr_tcmiups(x1, y1, xp, yp);
  sdr_tcmiups(sizx, sizy, wp, hp);
  check_image_placement(xp, yp, wp, hp, nx);
  if (page() && nx > 0 && ny > 0) write_image(xp, yp, wp, hp, apl, image, nx, ny, clipped);
  if (Driver* d = ink()) {
    d->image(x1, y1, sizx, sizy, apl, image, nx, ny, clipped);
    ink_drawn_ = true;
  }
  // "grestore": back to the state of the outline's or the image's gsave, or
  // to the page's initial state when there is none.
  if (saved_.empty()) {
    state_ = State{};
  } else {
    state_ = std::move(saved_.back());
    saved_.pop_back();
  }
}

void SvgDriver::write_image(float xp, float yp, float wp, float hp, float apl,
                            std::span<const std::int32_t> image, std::int32_t nx, std::int32_t ny,
                            bool clipped) {
  close_open_element();
  ByteSink* w = out();
  if (w == nullptr) return;
  std::string& o = w->buffer();
  if (clipped) {
    ++clip_count_;
    o += "<clipPath id=\"clip";
    svg::append_integer(o, clip_count_);
    o += "\"><path d=\"";
    o += state_.path;
    o += "\"/></clipPath>\n<g clip-path=\"url(#clip";
    svg::append_integer(o, clip_count_);
    o += ")\">\n";
  }
  // The pixels, rows from the top (row ny of the matrix).
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny) * 3);
  auto byte = [](std::int32_t v) {
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
  };
  std::size_t k = 0;
  for (std::int32_t iy = ny; iy >= 1; --iy) {
    const auto from = static_cast<std::size_t>(iy - 1) * static_cast<std::size_t>(nx);
    for (std::int32_t ix = 0; ix < nx; ++ix) {
      std::int32_t r = 0, g = 0, b = 0;
      cicorgb_(image[from + static_cast<std::size_t>(ix)], r, g, b);
      rgb[k++] = byte(r);
      rgb[k++] = byte(g);
      rgb[k++] = byte(b);
    }
  }
  // Pixel (u, v) from the top left, into the unit square of "translate
  // rotate scale", onto the page.
  auto two = [](float v) { return static_cast<double>(hundredths(v)) / 100.0; };
  const Affine page = landscape_
                          ? Affine{0, 1, 1, 0, 0, 0}
                          : Affine{1, 0, 0, -1, 0, static_cast<double>(sheet_height_) / 100.0};
  Affine m = page * Affine{1, 0, 0, 1, two(xp), two(yp)};
  if (std::fabs(apl) > 0.01f) {
    const double r = two(apl) * std::numbers::pi / 180.0;
    m = m * Affine{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
  }
  m = m * Affine{two(wp), 0, 0, two(hp), 0, 0} * Affine{1.0 / nx, 0, 0, -1.0 / ny, 0, 1};
  const double values[] = {m.a, m.b, m.c, m.d, m.e, m.f};
  std::string matrix = "matrix(";
  for (std::size_t i = 0; i < 6; ++i) {
    if (i > 0) matrix += ' ';
    svg::append_real(matrix, values[i]);
  }
  matrix += ')';
  // The runs of equal cells along the rows.
  std::size_t runs = 0;
  for (std::size_t i = 0; i < rgb.size(); i += 3)
    if (i % (static_cast<std::size_t>(nx) * 3) == 0 || rgb[i] != rgb[i - 3] ||
        rgb[i + 1] != rgb[i - 2] || rgb[i + 2] != rgb[i - 1])
      ++runs;
  if (runs <= kMaxImageRuns) {
    // Cells as rectangles without anti-aliased edges: sharp in every
    // renderer (some smooth images whatever they are asked), and each band
    // of a colour bar a shape an editor can pick.
    o += "<g transform=\"";
    o += matrix;
    o += "\" shape-rendering=\"crispEdges\">\n";
    for (std::int32_t v = 0; v < ny; ++v) {
      for (std::int32_t u = 0; u < nx;) {
        const std::uint8_t* cell = &rgb[(static_cast<std::size_t>(v) * nx + u) * 3];
        std::int32_t n = 1;
        while (u + n < nx && cell[3 * n] == cell[0] && cell[3 * n + 1] == cell[1] &&
               cell[3 * n + 2] == cell[2])
          ++n;
        o += "<rect x=\"";
        svg::append_integer(o, u);
        o += "\" y=\"";
        svg::append_integer(o, v);
        o += "\" width=\"";
        svg::append_integer(o, n);
        o += "\" height=\"1\" fill=\"";
        svg::append_colour(o, cell[0], cell[1], cell[2]);
        o += "\"/>\n";
        u += n;
      }
      w->maybe_flush();
    }
    o += "</g>\n";
  } else {
    // Each cell a sharp square, as on the PostScript page.
    o += "<image width=\"";
    svg::append_integer(o, nx);
    o += "\" height=\"";
    svg::append_integer(o, ny);
    o += "\" transform=\"";
    o += matrix;
    o += "\" preserveAspectRatio=\"none\" image-rendering=\"optimizeSpeed\" "
         "style=\"image-rendering:pixelated\" xlink:href=\"";
    svg::append_png_uri(o, rgb, nx, ny);
    o += "\"/>\n";
  }
  if (clipped) o += "</g>\n";
  w->maybe_flush();
}

}  // namespace peltalib::driver
