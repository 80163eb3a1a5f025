// UTF-8 to the fonts' Latin-1. Only a well-formed sequence (no overlong
// form, no surrogate, nothing past U+10FFFF) is decoded: a Latin-1 byte
// followed by ASCII, or a lone continuation byte, is a Latin-1 character.
#include "graphics/text/latin1_text.hpp"

#include <cstdio>

namespace peltalib {
namespace {

bool continuation(unsigned char b) { return (b & 0xC0u) == 0x80u; }

// Length of the valid UTF-8 sequence of two or more bytes at text[i] and
// its code point; 0 when there is none.
std::size_t sequence_at(std::string_view text, std::size_t i, std::uint32_t& cp) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char b0 = byte(0);
  std::size_t n = 0;
  if (b0 >= 0xC2u && b0 <= 0xDFu) {
    n = 2;
    cp = b0 & 0x1Fu;
  } else if (b0 >= 0xE0u && b0 <= 0xEFu) {
    n = 3;
    cp = b0 & 0x0Fu;
  } else if (b0 >= 0xF0u && b0 <= 0xF4u) {
    n = 4;
    cp = b0 & 0x07u;
  } else {
    return 0;
  }
  if (text.size() - i < n) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if (!continuation(byte(k))) return 0;
    cp = (cp << 6) | (byte(k) & 0x3Fu);
  }
  // Overlong forms, surrogates and code points beyond Unicode are not UTF-8.
  if ((n == 3 && cp < 0x800u) || (n == 4 && (cp < 0x10000u || cp > 0x10FFFFu)) ||
      (cp >= 0xD800u && cp <= 0xDFFFu)) {
    return 0;
  }
  return n;
}

}  // namespace

std::string_view latin1_text(std::string_view text, std::string& storage,
                             std::vector<UnmappedCharacter>* unmapped) {
  std::size_t i = 0;
  std::uint32_t cp = 0;
  // Most texts are ASCII or Latin-1: no copy for them.
  while (i < text.size() && sequence_at(text, i, cp) == 0) ++i;
  if (i == text.size()) return text;
  storage.assign(text.substr(0, i));
  while (i < text.size()) {
    const std::size_t n = sequence_at(text, i, cp);
    if (n == 0) {
      storage.push_back(text[i]);
      ++i;
      continue;
    }
    if (cp <= 0xFFu) {
      storage.push_back(static_cast<char>(cp));
    } else {
      storage.push_back('?');
      if (unmapped) unmapped->push_back({std::string(text.substr(i, n)), cp});
    }
    i += n;
  }
  return storage;
}

std::string unmapped_character_warning(const UnmappedCharacter& c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c.code_point));
  return "\"" + c.utf8 + "\" (" + code + ") is not in the fonts' Latin-1 set, drawn as \"?\"";
}

}  // namespace peltalib
