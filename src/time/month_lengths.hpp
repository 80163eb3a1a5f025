// Lengths of the months of a common year, January first; February gains a
// day in leap years (see month_length in time_internal.hpp).
#pragma once

#include <array>
#include <cstdint>

namespace libtime::detail {

inline constexpr std::array<std::int32_t, 12> kMonthLengths = {31, 28, 31, 30, 31, 30,
                                                               31, 31, 30, 31, 30, 31};

}  // namespace libtime::detail
