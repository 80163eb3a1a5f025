// Free-form (list-directed) output lines: a leading blank, texts as they
// stand, one blank before a number and before a text that follows a number,
// numbers in the fixed-width fields of number_format.hpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace common {

class ListLine {
 public:
  ListLine() : text_(" ") {}

  ListLine& operator<<(std::string_view text);
  ListLine& operator<<(const char* text) { return *this << std::string_view(text); }
  ListLine& operator<<(const std::string& text) { return *this << std::string_view(text); }
  ListLine& operator<<(std::int32_t value);
  ListLine& operator<<(float value);
  ListLine& operator<<(double value);

  const std::string& str() const { return text_; }

 private:
  void number(const std::string& field);

  std::string text_;
  bool at_start_ = true;
  bool after_number_ = false;
};

// Writes one line to the calling thread's report sink (standard output,
// with a line end, unless a host installed another: common/context.hpp).
void print_line(std::string_view line);

// Writes one warning line to the calling thread's warning sink (standard
// error, with a line end, after what standard output holds is flushed, unless
// a host installed another: common/context.hpp).
void print_warning(std::string_view line);

// Writes the free-form line of the given items to standard output; with no
// items, an empty line.
template <class... Items>
void list_print(const Items&... items) {
  if constexpr (sizeof...(items) == 0) {
    print_line("");
  } else {
    ListLine line;
    (line << ... << items);
    print_line(line.str());
  }
}

// The free-form line of the given items, as text.
template <class... Items>
std::string list_text(const Items&... items) {
  if constexpr (sizeof...(items) == 0) {
    return std::string();
  } else {
    ListLine line;
    (line << ... << items);
    return line.str();
  }
}

}  // namespace common
