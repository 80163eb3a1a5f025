// Driver commands for line widths, colours, grey levels and dashes. Width,
// colour and grey come after the pending stroke (the front writes it).
#include <cmath>
#include <string>

#include "common/number_format.hpp"
#include "graphics/driver/postscript_driver.hpp"
#include "graphics/driver/ps_output.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib::driver {
namespace {

// A negative zero becomes 0 too ("-0.00" fills its field and would run
// into the number before it), and so does a NaN that a caller of the sdr_
// routines let through.
float clamp01(float v) { return !(v > 0.0f) ? 0.0f : v > 1.0f ? 1.0f : v; }

}  // namespace

std::array<double, 3> hsb_to_rgb(double h, double s, double v) {
  if (s == 0.0) return {v, v, v};
  const double h6 = h * 6.0;
  const int sector = static_cast<int>(h6);
  const double f = h6 - sector;
  const double m = v * (1.0 - s), n = v * (1.0 - s * f), k = m - n + v;
  switch (sector) {
    case 1:
      return {n, v, m};
    case 2:
      return {m, v, k};
    case 3:
      return {m, n, v};
    case 4:
      return {k, m, v};
    case 5:
      return {v, m, n};
    default:
      return {v, k, m};
  }
}

void append_utf8(std::string& out, char32_t c) {
  if (c == 0) c = 0xfffd;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
}

void PostScriptDriver::line_width(float width) {
  put_line(wide_fixed(0.24f * width, 7, 2) + " setlinewidth");
}

void PostScriptDriver::colour(std::string_view mode, float c1, float c2, float c3) {
  const std::string cmd = mode == "hsb" ? "sethsbcolor" : "setrgbcolor";
  put_line(common::format_f(clamp01(c1), 5, 2) + common::format_f(clamp01(c2), 5, 2) +
           common::format_f(clamp01(c3), 5, 2) + " " + cmd);
}

void PostScriptDriver::grey(float gle) {
  put_line(common::format_f(clamp01(gle), 5, 2) + " setgray");
}

void PostScriptDriver::dash(float size1, float blank1, float size2, float blank2) {
  const float diag = std::sqrt(pagsiz.tpx * pagsiz.tpx + pagsiz.tpy * pagsiz.tpy);
  auto points = [diag](float v) {
    float a = std::fabs(v);
    if (a > diag) a = diag / 4.0f;
    return a * 28.346457f;
  };
  put_line("[" + wide_fixed(points(size1), 4, 1) + " " + wide_fixed(points(blank1), 4, 1) + " " +
           wide_fixed(points(size2), 4, 1) + " " + wide_fixed(points(blank2), 4, 1) +
           "] 0 setdash");
}

void PostScriptDriver::continuous() { put_line("[] 0 setdash"); }

}  // namespace peltalib::driver
