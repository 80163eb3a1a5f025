// The texts of the value-drawing routines: a formatted value, a text followed
// by a value, and a power of ten with its raised exponent. A field keeps its
// leading blanks, so a narrow value in a wide field is drawn with blanks in
// front.
#include "graphics/text/value_text.hpp"

#include <string>

#include "common/fixed_text.hpp"
#include "common/number_format.hpp"
#include "graphics/peltalib.hpp"
#include "graphics/text/number_formats.hpp"

namespace peltalib {
namespace {

// The checked and decoded field of `value`; nothing for a width of 0 (also
// for a format that fits no decoding shape, whose width stays 0).
std::optional<std::string> checked_value_field(std::string_view caller, float sizx, float sizy,
                                               float value, std::string_view format) {
  if (sizx < 1.0e-35f || sizy < 1.0e-35f) return std::nullopt;
  uverfor_(format, caller);
  std::string ifg(1, ' ');
  std::int32_t n = 0, nd = 0;
  udecfor_(format, ifg, n, nd);
  if (n == 0) return std::nullopt;
  return write_formatted(value, ifg[0], n, nd);
}

}  // namespace

std::optional<std::string> value_text(float sizx, float sizy, float value,
                                      std::string_view format) {
  return checked_value_field("ppagval_", sizx, sizy, value, format);
}

std::optional<std::string> text_and_value_text(float sizx, float sizy, std::string_view tex,
                                               float val, std::string_view format) {
  auto work = checked_value_field("ppagtav_", sizx, sizy, val, format);
  if (!work) return std::nullopt;
  std::int32_t nc = 0;
  cchalen_(tex, nc);
  std::string text = std::string(tex.substr(0, static_cast<std::size_t>(nc))) + *work;
  if (text.size() > 255) text.resize(255);
  return text;
}

std::array<TextPiece, 2> power_of_ten_pieces(float orix, float oriy, std::int32_t ipos, float sizx,
                                             float sizy, float angle, std::int32_t n) {
  const float dx = n >= 0 ? 1.4f * (0.55f * sizx) : 1.3f * (0.55f * sizx);
  const float dy = sizy - 0.4f * sizy;
  float x0 = orix, y0 = oriy;
  if (ipos == 0) {
    x0 = orix - 0.5f * sizx;
    y0 = oriy - 0.5f * sizy;
  } else if (ipos != -1) {
    x0 = orix - sizx - 0.55f * sizx;
  }
  std::string format(8, ' ');
  cbesfori(n, format);
  std::string ifg(1, ' ');
  std::int32_t w = 0, nd = 0;
  udecfor_(format, ifg, w, nd);
  return {TextPiece{x0, y0, -1, sizx * 0.55f, sizy * 0.55f, angle, "10"},
          TextPiece{x0 + dx, y0 + dy, -1, sizx * 0.4f, sizy * 0.4f, angle, common::format_i(n, w)}};
}

}  // namespace peltalib
