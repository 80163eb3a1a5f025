// Colour bars: the current colour map drawn as a one-row image, level by
// level, horizontally or turned upright. The levels are converted with the
// library's own hue conversion, so a bar shows exactly the colours that
// cscaima_ gives to a field.
#include <array>

#include "graphics/images/level_colour.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

// The bar as an image of nbcolu x 1 pixels, reversed when isens >= 1.
void draw_bar(float orix, float oriy, float sizx, float sizy, std::int32_t isens, float angle) {
  std::array<std::int32_t, 256> row{};
  const std::int32_t n = colmap.nbcolu;
  for (std::int32_t i = 1; i <= n && i <= 256; ++i) {
    const std::int32_t level = isens >= 1 ? n - i + 1 : i;
    row[static_cast<std::size_t>(i - 1)] = level_colour_code(static_cast<std::size_t>(level - 1));
  }
  ppagima_(orix, oriy, -1, sizx, sizy, angle, row, n, 1);
}

}  // namespace

void ppagcmah(float orix, float oriy, float sizx, float sizy, std::int32_t isens) {
  draw_bar(orix, oriy, sizx, sizy, isens, 0.0f);
}

void ppagcmav(float orix, float oriy, float sizx, float sizy, std::int32_t isens) {
  draw_bar(orix - sizx, oriy, sizx, sizy, isens, 90.0f);
}

}  // namespace peltalib
