/*
 * Turns numbers into fixed-width text and passes lines to the open document; the wide variants try
 * the requested field first and reformat only when asterisks show an overflow.
 */
#include "graphics/driver/ps_output.hpp"

#include <array>
#include <charconv>

#include "common/number_format.hpp"
#include "graphics/state.hpp"

namespace peltalib::driver {

void put_line(std::string_view line) {
  if (auto* w = document()) w->line(line);
}

std::string wide_fixed(float v, int w, int d) {
  std::string s = common::format_f(v, w, d);
  if (s.find('*') == std::string::npos) return s;
  // Sixty columns hold even the largest float, 39 digits before the point, with a few decimals.
  s = common::format_f(v, 60, d);
  return s.substr(s.find_first_not_of(' '));
}

std::string wide_integer(std::int32_t v, int w) {
  std::string s = common::format_i(v, w);
  if (s.find('*') == std::string::npos) return s;
  return std::to_string(v);
}

void append_coordinate(std::string& out, float points) {
  float v = points;
  int width;
  if (v > 0) {
    if (v > 9999.9f) v = 9999.9f;
    // The steps lie at 9.9, not 10: 9.9 fills 4 characters, while 9.95 gets width 5 and so a
    // leading blank.
    width = v <= 9.9f ? 4 : v <= 99.9f ? 5 : v <= 999.9f ? 6 : 7;
  } else {
    if (v < -9999.9f) v = -9999.9f;
    width = v >= -9.9f ? 5 : v >= -99.9f ? 6 : v >= -999.9f ? 7 : 8;
  }
  const std::size_t at = out.size();
  common::append_fixed2(out, v);
  const auto n = static_cast<int>(out.size() - at);
  // Pads before the number just appended, leaving earlier buffer text untouched.
  if (n < width) out.insert(at, static_cast<std::size_t>(width - n), ' ');
}

}  // namespace peltalib::driver
