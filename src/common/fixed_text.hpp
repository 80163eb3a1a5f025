// Fixed-length, blank-padded texts as the state blocks hold them, and the
// helpers that measure and copy blank-padded texts everywhere else.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace common {

// Length of a text without its trailing blanks.
inline std::size_t trimmed_length(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return n;
}

inline std::string_view trimmed(std::string_view s) { return s.substr(0, trimmed_length(s)); }

// Copies `src` into `dst` without changing dst's size: cut when longer,
// blank-padded when shorter (the assignment rule of fixed-length texts).
inline void assign_padded(std::string& dst, std::string_view src) {
  const std::size_t n = dst.size();
  for (std::size_t i = 0; i < n; ++i) dst[i] = i < src.size() ? src[i] : ' ';
}

// A new blank-padded text of length n holding `src`.
inline std::string padded(std::string_view src, std::size_t n) {
  std::string s(n, ' ');
  assign_padded(s, src);
  return s;
}

// A text member of a state block: N characters, blanks at program start.
template <std::size_t N>
struct FixedText {
  std::array<char, N> chars;

  FixedText() { chars.fill(' '); }
  FixedText(std::string_view s) { assign(s); }  // NOLINT(google-explicit-constructor)

  void assign(std::string_view s) {
    for (std::size_t i = 0; i < N; ++i) chars[i] = i < s.size() ? s[i] : ' ';
  }
  FixedText& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  std::string_view view() const { return std::string_view(chars.data(), N); }
  std::string_view trimmed() const { return common::trimmed(view()); }
  std::string str() const { return std::string(view()); }
  char operator[](std::size_t i) const { return chars[i]; }
  static constexpr std::size_t size() { return N; }
};

}  // namespace common
