// The integer part of a real used as a count, an index or a clock field:
// truncated toward zero. A value that is not a number or lies beyond the
// 4-byte range has no meaningful integer part and gives 0, so that the
// loops it bounds stay finite and no conversion overflows.
#pragma once

#include <cstdint>

namespace peltalib {

inline std::int32_t integer_part(float v) {
  if (v >= -2147483648.0f && v < 2147483648.0f) return static_cast<std::int32_t>(v);
  return 0;
}

// The number of steps of an arc or a curve from its real count: a count
// that is not a number or lies beyond the 4-byte range (a zero angular
// step) gives no steps.
inline std::int32_t step_count(float count) { return integer_part(count); }

}  // namespace peltalib
