// Fuzz target: any bytes as ISO date-time strings of the time library. The
// input is split at its first line end into two strings (the second also
// gives a number of seconds); every decoder, checker, comparison and shift,
// and the format description of a line, either gives its result or stops
// with a message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.hpp"
#include "time/libtime.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::quiet_stdout();
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = all.find('\n');
  const std::string_view first = all.substr(0, cut);
  const std::string_view second = cut == std::string_view::npos ? all : all.substr(cut + 1);
  double seconds = 0;
  if (second.size() >= sizeof seconds) std::memcpy(&seconds, second.data(), sizeof seconds);
  using fuzz_support::expect_valid_outcome;
  for (const std::string_view s : {first, second}) {
    expect_valid_outcome([&] {
      std::int32_t y, mo, d, h, mi, sec, ms, us;
      libtime::decode_datiso(s, y, mo, d, h, mi, sec, ms, us);
    });
    expect_valid_outcome([&] { libtime::check_datiso(s); });
    expect_valid_outcome([&] {
      std::string format(80, ' ');
      libtime::coforstr(s, format);
      if (format.size() != 80 || format[0] != '(') std::abort();
    });
    expect_valid_outcome([&] {
      std::string out(27, ' ');
      libtime::clean_datiso(s, out);
      if (out.size() != 27) std::abort();
    });
    expect_valid_outcome([&] {
      std::string out(27, ' ');
      libtime::addsec_datiso(s, static_cast<float>(seconds), out);
      if (out.size() != 27) std::abort();
    });
    expect_valid_outcome([&] {
      std::string out(27, ' ');
      libtime::addsecdbl_datiso(s, seconds, out);
      if (out.size() != 27) std::abort();
    });
  }
  expect_valid_outcome([&] {
    std::int32_t icomp = 2;
    libtime::compare_datiso(first, second, icomp);
    if (icomp < -1 || icomp > 1) std::abort();
  });
  expect_valid_outcome([&] {
    double dif = 0;
    libtime::diff_datiso(first, second, dif);
  });
  return 0;
}
