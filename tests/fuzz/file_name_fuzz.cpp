// Fuzz target: any bytes as the typed field-line file name. The fields come
// from fixed positions whatever the length, and the output name is always a
// 255-character text ending in ".ps" before its padding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/fixed_text.hpp"
#include "plotter/fieldplot.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view typed(reinterpret_cast<const char*>(data), size);
  fieldplot::NameFields f;
  std::string error;
  if (!fieldplot::parse_name_fields(typed, f, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (f.flpath.size() != 255 || f.flname.size() != 255 || f.psfile.size() != 255) std::abort();
  if (f.ckp.size() != 3 || f.valdip.size() != 5) std::abort();
  if (f.idta < -9 || f.idta > 99) std::abort();
  const std::string_view ps = common::trimmed(f.psfile);
  if (ps.size() < 3 || ps.substr(ps.size() - 3) != ".ps") std::abort();
  return 0;
}
