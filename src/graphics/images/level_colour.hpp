// The colour code of one level of the current colour map: the library's own
// hue conversion, each component scaled to 0..255 and truncated. Colour bars
// and field images share it, so that a bar shows exactly a field's colours.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/peltalib.hpp"

namespace peltalib {

// k counts from 0 and must be below 256.
inline std::int32_t level_colour_code(std::size_t k) {
  float r = 0, g = 0, b = 0;
  chsbrgb_(colmap.hueu[k], colmap.satu[k], colmap.briu[k], r, g, b);
  // chsbrgb_ gives components within 0..1, so the products convert safely.
  std::int32_t ir = static_cast<std::int32_t>(r * 255.0f);
  std::int32_t ig = static_cast<std::int32_t>(g * 255.0f);
  std::int32_t ib = static_cast<std::int32_t>(b * 255.0f);
  std::int32_t code = 0;
  crgbico_(ir, ig, ib, code);
  return code;
}

}  // namespace peltalib
