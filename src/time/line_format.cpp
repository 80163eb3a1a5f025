// Format description of a line of blank-separated numbers: one I, F or E
// descriptor per token, runs of equal descriptors merged behind their count.
// The width of a field is the token's own length (the blanks before it are
// separators); a token whose width or decimals would need three digits gets
// no descriptor.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/fixed_text.hpp"
#include "time/libtime.hpp"

namespace libtime {

namespace {

// Descriptor of one token, or an empty text when it needs three digits.
std::string descriptor(std::string_view token) {
  const std::size_t width = token.size();
  const std::size_t point = token.find('.');
  const std::size_t exponent = token.find_first_of("Ee");
  if (width > 99) return {};
  if (exponent == std::string_view::npos && point == std::string_view::npos) {
    std::string d(1, 'I');
    d += std::to_string(width);
    return d;
  }
  std::size_t decimals = 0;
  char letter = 'F';
  if (exponent == std::string_view::npos) {
    decimals = width - point - 1;
  } else {
    letter = 'E';
    decimals = point != std::string_view::npos && point < exponent ? exponent - point - 1 : 0;
  }
  std::string d(1, letter);
  d += std::to_string(width);
  d += '.';
  d += std::to_string(decimals);
  return d;
}

}  // namespace

void coforstr(std::string_view str, std::string& format) {
  const std::string_view line = str.substr(0, 255);
  std::vector<std::string> descriptors;
  std::size_t pos = 0;
  std::size_t tokens = 0;
  while (tokens < 255) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    if (pos == line.size()) break;
    const std::size_t start = pos;
    while (pos < line.size() && line[pos] != ' ') ++pos;
    ++tokens;
    std::string d = descriptor(line.substr(start, pos - start));
    if (!d.empty()) descriptors.push_back(std::move(d));
  }
  std::string text = "(";
  for (std::size_t i = 0; i < descriptors.size();) {
    std::size_t j = i;
    while (j < descriptors.size() && descriptors[j] == descriptors[i]) ++j;
    if (i > 0) text += ',';
    text += std::to_string(j - i) + descriptors[i];
    i = j;
  }
  text += ')';
  common::assign_padded(format, text);
}

}  // namespace libtime
