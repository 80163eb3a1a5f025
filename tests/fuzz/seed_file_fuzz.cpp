// Fuzz target: any bytes as a seed-point file of the tracer front end. The
// reader gives at most its limit of finite seeds, or stops with a message.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "chain/fieldchain.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::quiet_stdout();
  static fuzz_support::InputFile file;
  file.write(data, size);
  fuzz_support::expect_valid_outcome([&] {
    const auto seeds = fieldchain::read_seed_file(file.path());
    if (seeds.empty() || seeds.size() > static_cast<std::size_t>(fieldchain::kMaxSeeds))
      std::abort();
    for (const auto& s : seeds) {
      if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z)) std::abort();
    }
  });
  return 0;
}
