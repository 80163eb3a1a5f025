// Driver commands for line widths, colours, grey levels and dashes. Width,
// colour and grey write a pending stroke first; the dash commands do not, so
// a pattern set while a path is pending applies to that whole path.
#include <cmath>
#include <string>

#include "common/number_format.hpp"
#include "graphics/driver/ps_output.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

float clamp01(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }

// Fw.d; a value too wide for its field is written with the digits it
// needs instead of asterisks, so the document stays valid PostScript.
std::string field(float v, int w, int d) {
  std::string s = common::format_f(v, w, d);
  if (s.find('*') == std::string::npos) return s;
  s = common::format_f(v, 60, d);
  return s.substr(s.find_first_not_of(' '));
}

void write_width(float width) {
  driver::stroke_if_pending();
  driver::put_line(field(0.24f * width, 7, 2) + " setlinewidth");
}

}  // namespace

void sdr_dlinwid(std::int32_t iwidth) { write_width(static_cast<float>(iwidth)); }

void sdr_dlinwidr(float width) { write_width(width); }

void sdr_dlincol(std::string_view mode, float c1, float c2, float c3) {
  driver::stroke_if_pending();
  const std::string cmd = mode == "hsb" ? "sethsbcolor" : "setrgbcolor";
  driver::put_line(common::format_f(clamp01(c1), 5, 2) + common::format_f(clamp01(c2), 5, 2) +
                   common::format_f(clamp01(c3), 5, 2) + " " + cmd);
}

void sdr_dlingle(float gle) {
  driver::stroke_if_pending();
  driver::put_line(common::format_f(clamp01(gle), 5, 2) + " setgray");
}

void sdr_dlindas(float size1, float blank1, float size2, float blank2) {
  const float diag = std::sqrt(pagsiz.tpx * pagsiz.tpx + pagsiz.tpy * pagsiz.tpy);
  auto points = [diag](float v) {
    float a = std::fabs(v);
    if (a > diag) a = diag / 4.0f;
    return a * 28.346457f;
  };
  driver::put_line("[" + field(points(size1), 4, 1) + " " + field(points(blank1), 4, 1) + " " +
                   field(points(size2), 4, 1) + " " + field(points(blank2), 4, 1) +
                   "] 0 setdash");
}

void sdr_dlincon() { driver::put_line("[] 0 setdash"); }

}  // namespace peltalib
