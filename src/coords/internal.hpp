// Helpers shared by the library's modules and not part of its interface:
// guarded real-to-integer conversion and the writer of report lines to a
// caller's unit.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace zencalib::detail {

// Integer part (toward zero), clamped to the int32 range; NaN gives 0.
inline std::int32_t trunc_to_int(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// Clamps a wide intermediate to the int32 range.
inline std::int32_t clamp_to_int(std::int64_t v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// One line of a report to unit ifc: 6 is standard output; another unit open
// for writing in the unit table gets the line there; a unit that is not open
// falls back on standard output, so that no report is lost.
void report_line(std::int32_t ifc, std::string_view line);

}  // namespace zencalib::detail
