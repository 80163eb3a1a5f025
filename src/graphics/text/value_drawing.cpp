// Drawing numbers: a formatted value or a text followed by a value, at a page
// position or at a figure point, and a power of ten. The texts come from
// value_text.cpp; here they are placed and handed to ppagcha_.
#include "graphics/peltalib.hpp"
#include "graphics/text/value_text.hpp"

namespace peltalib {

void ppagval_(float orix, float oriy, std::int32_t ipos, float sizx, float sizy, float angle,
              float value, std::string_view format) {
  if (const auto text = value_text(sizx, sizy, value, format))
    ppagcha_(orix, oriy, ipos, sizx, sizy, angle, *text);
}

void pfigval_(float orix, float oriy, std::int32_t ipos, float sizx, float sizy, float angle,
              float value, std::string_view format) {
  float px = 0, py = 0;
  cfigpag_(orix, oriy, px, py);
  ppagval_(px, py, ipos, sizx, sizy, angle, value, format);
}

void ppagtav_(float orix, float oriy, std::int32_t ipos, float sizx, float sizy, float angle,
              std::string_view tex, float val, std::string_view format) {
  if (const auto text = text_and_value_text(sizx, sizy, tex, val, format))
    ppagcha_(orix, oriy, ipos, sizx, sizy, angle, *text);
}

void pfigtav_(float orix, float oriy, std::int32_t ipos, float sizx, float sizy, float angle,
              std::string_view tex, float val, std::string_view format) {
  float px = 0, py = 0, ex = 0, ey = 0;
  cfigpag_(orix, oriy, px, py);
  gfigsca_(ex, ey);
  ppagtav_(px, py, ipos, sizx / ex, sizy / ey, angle, tex, val, format);
}

void ppag10pn(float orix, float oriy, std::int32_t ipos, float sizx, float sizy, float angle,
              std::int32_t n) {
  for (const auto& piece : power_of_ten_pieces(orix, oriy, ipos, sizx, sizy, angle, n))
    ppagcha_(piece.orix, piece.oriy, piece.ipos, piece.sizx, piece.height, piece.angle, piece.text);
}

}  // namespace peltalib
