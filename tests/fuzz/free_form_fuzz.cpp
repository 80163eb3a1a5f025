// Fuzz target: any bytes as a free-form file, read the way the readers do:
// statements of a few values each, now and then a whole line, every value
// tried as an integer and as a real. The first byte chooses the pattern of
// statements. Values never hold separators and stay within their length, a
// null value is told apart and no parser takes it, lines only grow, and a real
// that is taken is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/free_form_reader.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t pattern = data[0];
  static fuzz_support::InputFile file;
  file.write(data + 1, size - 1);
  static common::FreeFormReader reader;  // its block buffer is allocated once
  reader.attach(file.fd(), "fuzz.dat");
  std::int64_t last_line = 0;
  std::string line;
  // Each statement reads 1 to 8 values; every fourth one (by the pattern) a line.
  for (std::size_t statement = 0; statement < 4 * size + 16; ++statement) {
    const unsigned bits = (pattern >> (statement % 8)) | (pattern << (8 - statement % 8));
    if ((bits & 3u) == 3u && statement % 4 == 3) {
      if (!reader.read_line(line)) break;
      if (line.find('\n') != std::string::npos) std::abort();
      continue;
    }
    const int values = 1 + static_cast<int>((bits >> 2) & 7u);
    bool end = false;
    for (int v = 0; v < values; ++v) {
      std::string_view token;
      if (reader.next(token) == common::FreeFormReader::Next::end_of_file) {
        end = true;
        break;
      }
      if (token.empty()) std::abort();
      if (reader.null_value()) {
        // The commas with what lies between them on their line, or "r*".
        const bool commas = token.front() == ',' && token.back() == ',';
        if (!commas && token.back() != '*') std::abort();
        if (token.find('\n') != std::string_view::npos) std::abort();
        if (common::null_value_message(token).empty()) std::abort();
      } else {
        if (token.size() > common::FreeFormReader::kMaxToken + 3) std::abort();
        if (token.find_first_of(" \t\n") != std::string_view::npos) std::abort();
      }
      if (reader.line() < last_line) std::abort();
      last_line = reader.line();
      std::int32_t i = 0;
      float f = 0;
      double d = 0;
      const bool is_float = common::parse_real(token, f);
      const bool is_double = common::parse_real(token, d);
      if (is_float && (!std::isfinite(f) || !is_double)) std::abort();
      if (is_double && !std::isfinite(d)) std::abort();
      const bool is_int = common::parse_int(token, i);
      if (is_int && !is_double) std::abort();
      if (reader.null_value() && (is_int || is_double)) std::abort();
    }
    if (end) break;
    reader.end_statement();
  }
  return 0;
}
