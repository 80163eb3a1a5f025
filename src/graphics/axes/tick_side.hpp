// The side an axis draws its ticks on, as the sign of their length.
#pragma once

#include <cstdint>

namespace peltalib {

// A tick position code (1 inside, -1 outside, 0 none) as the factor of the
// tick lengths.
inline float sign_of(std::int32_t side) { return static_cast<float>(side); }

}  // namespace peltalib
