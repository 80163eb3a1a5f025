// Texts arrive from terminals, files and hosts in UTF-8, and the fonts are
// Latin-1: every text the library draws or measures passes through here.
// Bytes that are not a valid UTF-8 sequence of two or more bytes (Latin-1
// texts, ASCII) are kept as they stand, so a Latin-1 text draws as before.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace peltalib {

// A character of a UTF-8 text that Latin-1 does not have.
struct UnmappedCharacter {
  std::string utf8;  // its bytes as given
  std::uint32_t code_point;
};

// `text` with each valid UTF-8 sequence of two or more bytes replaced by its
// Latin-1 byte, or by "?" when the character is beyond U+00FF (listed in
// `unmapped`, when given). Returns `text` itself, uncopied, when it holds no
// such sequence (`storage` untouched); else a view of `storage`.
std::string_view latin1_text(std::string_view text, std::string& storage,
                             std::vector<UnmappedCharacter>* unmapped = nullptr);

// The warning for a character drawn as "?": it names the character and
// its code point, e.g. `"→" (U+2192) is not in the fonts' Latin-1 set`.
std::string unmapped_character_warning(const UnmappedCharacter& c);

}  // namespace peltalib
