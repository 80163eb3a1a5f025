// The hues of the built-in map "classic022" (saturation and brightness are 1
// for every level): a magenta-red, then red through yellow and green to blue.
#pragma once

#include <array>

namespace peltalib {

inline constexpr std::array<float, 22> kClassicHues = {
    0.871f,  0.0f,    0.0323f, 0.0645f, 0.0968f, 0.129f,  0.1613f, 0.1935f,
    0.2258f, 0.2581f, 0.2903f, 0.3097f, 0.3333f, 0.4065f, 0.4452f, 0.4839f,
    0.5161f, 0.5613f, 0.5935f, 0.6666f, 0.7097f, 0.7419f};

}  // namespace peltalib
