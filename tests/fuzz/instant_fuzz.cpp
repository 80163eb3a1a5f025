// Fuzz target: any bytes as the --time text of trace_field_lines. The reader
// either accepts a real date and time or says what is wrong; it never reads
// past the text. An accepted instant also goes through the IGRF-14 frame,
// which stops with a message outside the model's years.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "chain/fieldchain.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::quiet_stdout();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fieldchain::Instant t;
  if (!fieldchain::parse_instant(text, t).empty()) return 0;
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 ||
      !(t.second >= 0.0 && t.second < 60.0)) {
    std::abort();
  }
  const double none[3] = {0.0, 0.0, 0.0};
  fuzz_support::expect_valid_outcome([&] { fieldchain::AnalyticModel::igrf(t, none); });
  return 0;
}
