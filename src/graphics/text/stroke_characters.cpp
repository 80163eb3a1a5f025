// Characters drawn with the page pen from the built-in stroke font: plain
// line segments, so they take the current width, colour and dashes and count
// in the page's moves and extents like any line. A character the font does
// not hold draws nothing.
#include <cstdint>
#include <span>

#include "graphics/peltalib.hpp"
#include "graphics/text/stroke_font.hpp"

namespace peltalib {

void upchael_(std::string_view cara, float x, float y, float tax, float tay, float angle) {
  if (cara.empty()) return;
  const float rmx = tax / 6.0f;
  const float rmy = tay / 6.0f;
  const auto& font = stroke_font::kFont;
  for (std::int32_t g = 0; g < font.nglyphs; ++g) {
    const stroke_font::Glyph& glyph = font.glyphs[static_cast<std::size_t>(g)];
    if (glyph.character != cara[0]) continue;
    for (std::int32_t l = glyph.first; l < glyph.first + glyph.count; ++l) {
      const stroke_font::Polyline& line = font.polylines[static_cast<std::size_t>(l)];
      const std::size_t count = static_cast<std::size_t>(line.count);
      upcincm_(x, y, std::span(line.u).first(count), std::span(line.v).first(count), line.count,
               rmx, rmy, angle);
    }
    return;
  }
}

std::int32_t upcincm_(float x, float y, std::span<const std::int32_t> ix,
                      std::span<const std::int32_t> iy, std::int32_t in, float rmx, float rmy,
                      float a) {
  if (in > 0 &&
      (static_cast<std::size_t>(in) > ix.size() || static_cast<std::size_t>(in) > iy.size())) {
    uperror_("upcincm_: in outside the arrays");
  }
  for (std::int32_t k = 0; k < in; ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    const float gx = x + static_cast<float>(ix[i]) * rmx;
    const float gy = y + static_cast<float>(iy[i]) * rmy;
    float cx = 0, cy = 0;
    cplarot_(x, y, a, gx, gy, cx, cy);
    if (k == 0)
      dpagppo_(cx, cy);
    else
      ppagpmo_(cx, cy);
  }
  return 1;
}

}  // namespace peltalib
