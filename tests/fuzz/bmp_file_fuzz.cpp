// Fuzz target: any bytes as a BMP file, read as a caller does: the header
// (rdimbmp_), an array of the size it announces, then the pixels (rimabmp_).
// A header that announces more pixels than the file holds stops the run
// before the caller allocates for them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_support.hpp"
#include "graphics/peltalib.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::quiet_stdout();
  static fuzz_support::InputFile file;
  file.write(data, size);
  fuzz_support::expect_valid_outcome([&] {
    std::int32_t nx = 0, ny = 0;
    peltalib::rdimbmp_(41, file.path(), nx, ny);
    const auto pixels = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
    // At least a bit a pixel: the array stays within 32 times the file.
    if (nx < 0 || ny < 0 || pixels > 8 * size) std::abort();
    std::vector<std::int32_t> image(pixels, -1);
    peltalib::rimabmp_(41, file.path(), image, nx, ny);
    // Read: three bytes a pixel at least.
    if (pixels > size / 3) std::abort();
    for (const std::int32_t code : image) {
      if (code < 0 || code > 0xffffff) std::abort();
    }
  });
  return 0;
}
