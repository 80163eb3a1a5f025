// The output side of the driver layer: the document writer on the unit held
// in sdrcom and the compact coordinate fields. Only driver routines (sdr_...)
// include this file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/driver/driver.hpp"

namespace peltalib::driver {

// Writes one line into the document (nothing when none is open).
void put_line(std::string_view line);

// Fw.d and Iw as in every other line of the library, except that a value too
// wide for its field is written with the digits it needs instead of
// asterisks, so that the document stays valid PostScript.
std::string wide_fixed(float v, int w, int d);
std::string wide_integer(std::int32_t v, int w);

// The text of a text line: cut at 255 characters with "(", ")" and "\"
// escaped, itself cut at 255 characters and without trailing blanks. An
// escape whose character falls beyond the cut is dropped with it: a lone "\"
// at the end would swallow the closing parenthesis of the string.
std::string escaped_text(std::string_view chast);

// Appends a coordinate in points with two decimals in the compact field:
// 4 to 7 characters for positive values, 5 to 8 for zero and negative ones,
// values beyond +-9999.9 written as +-9999.90.
void append_coordinate(std::string& out, float points);

}  // namespace peltalib::driver
