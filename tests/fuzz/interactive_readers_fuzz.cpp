// Fuzz target: any bytes as the answers typed to the interactive readers of
// the coordinate and time libraries. The first byte chooses the reader, the
// rest is standard input. A reader asks again until an answer is valid and
// returns it, or stops with a message at the end of the input.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/free_form_reader.hpp"
#include "coords/zencalib.hpp"
#include "fuzz/fuzz_support.hpp"
#include "time/libtime.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz_support::quiet_stdout();
  static fuzz_support::InputFile file;
  file.write(data + 1, size - 1);
  if (::dup2(file.fd(), 0) < 0) std::abort();
  common::stdin_reader().attach(0, "standard input");  // forgets the last input
  fuzz_support::expect_valid_outcome([&] {
    std::int32_t a = 0, b = 0, c = 0;
    switch (data[0] % 6) {
      case 0:
        zencalib::r_date(a, b, c);
        if (a < 1900 || b < 1 || b > 12 || c > 31) std::abort();  // a day below 1 is given back
        break;
      case 1:
        zencalib::r_time(a, b, c);
        if (a < 0 || a > 23 || b < 0 || b > 59 || c < 0 || c > 59) std::abort();
        break;
      case 2: {
        std::string csys(3, ' ');
        zencalib::r_coordinate_system(csys);
        if (csys.size() != 3) std::abort();
        break;
      }
      case 3: {
        float x = 0, y = 0, z = 0;
        std::string cs(1, ' ');
        zencalib::r_coordinate_values(x, y, z, cs);
        if (cs != "c" && cs != "s") std::abort();
        break;
      }
      case 4:
        libtime::read_date("date?", c, b, a);
        if (a < 1900 || b < 1 || b > 12 || c > 31) std::abort();
        break;
      default:
        libtime::read_time("time?", a, b, c);
        if (a < 0 || a > 24 || b < 0 || b > 59 || c < 0 || c > 59) std::abort();
        break;
    }
  });
  return 0;
}
