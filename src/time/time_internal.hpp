// Helpers shared by the modules of the time library and reachable by its
// tests: guarded real-to-integer truncation, month lengths, the range checks
// of a split number of seconds, and the clock's calendar fields.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "time/month_lengths.hpp"

namespace libtime::detail {

// Integer part (toward zero) of a real, clamped to the 32-bit range; NaN gives 0.
// Callers pass bounded values; the clamp only keeps the conversion defined.
template <class Real>
std::int32_t trunc_int32(Real v) {
  if (!(v == v)) return 0;
  const double t = std::trunc(static_cast<double>(v));
  if (t >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (t <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(t);
}

// Length of month 1..12; leap is 1 in a leap year.
inline std::int32_t month_length(std::int32_t month, std::int32_t leap) {
  return kMonthLengths[static_cast<std::size_t>(month - 1)] + (month == 2 ? leap : 0);
}

// Range checks of codecsecinv (double_precision false) and codecsecdblinv
// (true), in the order the split computes the fields; stops on the first
// field out of range.
void check_time_split(bool double_precision, std::int32_t nbday, std::int32_t ih, std::int32_t im,
                      std::int32_t is, std::int32_t ims, std::int32_t imc);

// Calendar fields of the clock's current instant, in UTC or in local time.
struct ClockFields {
  std::int32_t year, month, day, hour, minute, second, millisecond;
};
ClockFields clock_fields(bool utc);

}  // namespace libtime::detail
