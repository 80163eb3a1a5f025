// The texts (with their places and sizes) that the value-drawing routines
// hand to ppagcha_: values written with the library's format language, a
// text followed by a value, a power of ten. Kept apart from the drawing so
// that what is drawn can be checked without a document.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace peltalib {

// What ppagval_ draws: the field of `value`, the format checked first;
// nothing when a size is below 1e-35 (then the format is not checked) or the
// decoded width is 0.
std::optional<std::string> value_text(float sizx, float sizy, float value, std::string_view format);

// What ppagtav_ draws: `tex` up to its meaningful length immediately followed
// by the field of `val`, cut to 255 characters; nothing in the same cases.
std::optional<std::string> text_and_value_text(float sizx, float sizy, std::string_view tex,
                                               float val, std::string_view format);

// One call of ppagcha_.
struct TextPiece {
  float orix, oriy;
  std::int32_t ipos;
  float sizx, height, angle;
  std::string text;
};

// The two texts of ppag10pn: "10", then the exponent raised after it.
std::array<TextPiece, 2> power_of_ten_pieces(float orix, float oriy, std::int32_t ipos, float sizx,
                                             float sizy, float angle, std::int32_t n);

}  // namespace peltalib
