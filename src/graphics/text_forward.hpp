// Temporary: the text routine the value-drawing routines call, declared as
// the fonts-and-text module gives it, until that module is on this branch.
#pragma once

#include <cstdint>
#include <string_view>

namespace peltalib {

void ppagcha_(float orix, float oriy, std::int32_t ipos, float sizx, float height, float angle,
              std::string_view chast);

}  // namespace peltalib
