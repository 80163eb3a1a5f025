// The guard every image routine applies before it reads or writes pixels:
// both sizes at least 1 and the caller's array holding nx x ny codes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace peltalib {

// Stops the run (through uperror_, with the routine's name) when the image
// is empty or larger than its array.
void check_image_extent(std::string_view routine, std::span<const std::int32_t> image,
                        std::int32_t nx, std::int32_t ny);

}  // namespace peltalib
