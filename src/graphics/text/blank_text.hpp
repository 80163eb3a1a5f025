// Whether a text argument is blank, measured as the library measures every
// text: through cchalen_, so that a text longer than 255 characters is
// refused here as it is everywhere else.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/peltalib.hpp"

namespace peltalib {

inline bool blank(std::string_view text) {
  std::int32_t nc = 0;
  cchalen_(text, nc);
  return nc == 0;
}

}  // namespace peltalib
