// ISO date-time strings (`datiso`): written in the millisecond (24) or
// microsecond (27) form, read back from those and from the date-only and
// whole-second forms, checked field by field, blanked for tables, ordered,
// and made from the clock. Fields are zero-padded; a value that does not fit
// its field is written as asterisks.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/fixed_text.hpp"
#include "common/free_form_reader.hpp"
#include "common/list_output.hpp"
#include "common/number_format.hpp"
#include "common/stop.hpp"
#include "time/libtime.hpp"
#include "time/time_internal.hpp"

namespace libtime {

using common::list_print;

namespace {

constexpr const char* kStopEncode =
    "lib_time.o/encode_datisos        : *** ERROR !! Program aborted !";
constexpr const char* kStopDecode =
    "lib_time.o/decode_datiso         : *** ERROR !! Program aborted !";

// 1-based position of the first c in s, 0 when absent.
std::size_t position(std::string_view s, char c) {
  const std::size_t p = s.find(c);
  return p == std::string_view::npos ? 0 : p + 1;
}

// A field of w digits, zero-padded; asterisks when negative or too wide.
std::string digits(std::int32_t value, int w) { return common::format_i(value, w, w); }

// Integer field at 1-based positions first..last: blanks around it allowed.
bool integer_field(std::string_view s, std::size_t first, std::size_t last, std::int32_t& v) {
  // Callers check the position of "Z" first, so that first..last lies inside s; substr throws when
  // its start is past the end.
  std::string_view f = s.substr(first - 1, last - first + 1);
  while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
  while (!f.empty() && f.back() == ' ') f.remove_suffix(1);
  return common::parse_int(f, v);
}

[[noreturn]] void bad_field(std::string_view datiso) {
  list_print("lib_time.o/decode_datiso : datiso=", common::trimmed(datiso));
  list_print("DECODE_DATISO *** ABORTED ! Input data have a bad format ***");
  common::stop_run(kStopDecode);
}

}  // namespace

void encode_datiso(std::int32_t iyear, std::int32_t imon, std::int32_t iday, std::int32_t ih,
                   std::int32_t im, std::int32_t is, std::int32_t ims, std::int32_t imc,
                   std::string& datiso) {
  // The length on entry is the room available, so the caller must size the string before the call;
  // an empty one stops the run.
  const std::size_t nd = datiso.size();
  if (nd < 24) {
    list_print("*** error in encode_datiso");
    list_print("*** ABORTED !");
    list_print("ENCODE_DATISO *** ABORTED ! DATISO < 24 CHARACTERS     ***");
    common::stop_run(kStopEncode);
  }
  // A negative imc selects the millisecond form, so lengths 24 to 26 are accepted only then.
  if (imc >= 0 && nd < 27) {
    list_print("*** ABORTED !");
    list_print("ENCODE_DATISO *** ABORTED ! DATISO < 27 CHARACTERS     ***");
    common::stop_run(kStopEncode);
  }
  // The fixed widths put "T" at position 11, the point at 20 and "Z" at 24, or at 27 with
  // microseconds. decode_datiso and compare_datiso read fields by these positions, so the layout
  // must change in all of them together.
  std::string text = digits(iyear, 4) + "-" + digits(imon, 2) + "-" + digits(iday, 2) + "T" +
                     digits(ih, 2) + ":" + digits(im, 2) + ":" + digits(is, 2) + "." +
                     digits(ims, 3);
  if (imc >= 0) text += digits(imc, 3);
  text += 'Z';
  common::assign_padded(datiso, text);
}

void decode_datiso(std::string_view datiso, std::int32_t& iyear, std::int32_t& imon,
                   std::int32_t& iday, std::int32_t& ih, std::int32_t& im, std::int32_t& is,
                   std::int32_t& ims, std::int32_t& imc) {
  // The positions of the first "T" and "Z" choose the form: "Z" at 11 is a date alone, at 20 whole
  // seconds, and further right seconds with a fraction.
  const std::size_t nt = position(datiso, 'T');
  const std::size_t nz = position(datiso, 'Z');
  if (nz == 0) {
    list_print("*** error in decode_datiso");
    list_print("***/ BAD DATE FORMAT: ", datiso);
    list_print("***/ len=", static_cast<std::int32_t>(datiso.size()),
               static_cast<std::int32_t>(common::trimmed_length(datiso)));
    list_print("DECODE_DATISO *** ABORTED ! ERROR ON ISO DATE, NO Z    ***");
    common::stop_run(kStopDecode);
  }
  // The time fields are cleared before the form is known, so the shorter forms can return early
  // with zeros in whatever they do not carry.
  ih = 0;
  im = 0;
  is = 0;
  ims = 0;
  imc = 0;
  if (nz == 11) {
    // Date alone; the separators at 5 and 8 are not looked at.
    if (!integer_field(datiso, 1, 4, iyear) || !integer_field(datiso, 6, 7, imon) ||
        !integer_field(datiso, 9, 10, iday)) {
      bad_field(datiso);
    }
    return;
  }
  // Past this test "Z" is at 20 or later, so the string has at least 20 characters and the fields
  // up to position 19 can be cut out without a length check.
  if (nt != 11 || nz <= 19) {
    list_print("*** error in decode_datiso");
    list_print("***/ BAD DATE FORMAT: ", datiso);
    list_print("DECODE_DATISO *** ABORTED ! ERROR ON ISO DATE FORMAT   ***");
    common::stop_run(kStopDecode);
  }
  // Only the digits are read; the separators at 5, 8, 14 and 17 are not compared with anything.
  if (!integer_field(datiso, 1, 4, iyear) || !integer_field(datiso, 6, 7, imon) ||
      !integer_field(datiso, 9, 10, iday) || !integer_field(datiso, 12, 13, ih) ||
      !integer_field(datiso, 15, 16, im) || !integer_field(datiso, 18, 19, is)) {
    bad_field(datiso);
  }
  if (nz == 20) return;
  // Seconds with their fraction, read as one single-precision number.
  std::string_view text = datiso.substr(17, nz - 18);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // With "Z" at 24 the text is positions 18 to 23, such as "12.345", and the whole seconds read
  // above are replaced by its integer part.
  float sec = 0.0f;
  // The negated comparison also rejects NaN, for which every ordering test is false. The bound is
  // 2 to the 31st, which keeps the truncation below within 32 bits.
  if (!common::parse_real(text, sec) || !(std::fabs(sec) < 2147483648.0f)) {
    list_print("DECODE_DATISO *** ABORTED ! Input data have a bad format ***");
    common::stop_run(kStopDecode);
  }
  is = detail::trunc_int32(sec);
  // Truncating a single-precision value can land just under the written one: 30.123 is held as
  // about 30.1229992, which splits into 30 s, 122 ms and 999 microseconds. addsecdbl_datiso rounds
  // to the millisecond for inputs in that form, which brings back 123.
  const float f = (sec - static_cast<float>(is)) * 1000.0f;
  ims = detail::trunc_int32(f);
  imc = detail::trunc_int32((f - static_cast<float>(ims)) * 1000.0f);
}

void check_datiso(std::string_view datiso) {
  std::int32_t iyear = 0, imon = 0, iday = 0, ih = 0, im = 0, is = 0, ims = 0, imc = 0;
  decode_datiso(datiso, iyear, imon, iday, ih, im, is, ims, imc);
  // The marker puts "X"s under the last field found out of bounds.
  std::string_view marker = "good";
  // Each marker is 27 wide, so its "X"s fall under the columns of the string printed above it; the
  // month's are at positions 6 and 7. The tests run from left to right and each overwrites the
  // marker of the one before.
  if (iyear > 5000) marker = "XXXX                       ";
  if (imon > 12) marker = "    -XX                    ";
  if (iday > 31) marker = "    -  -XX                 ";
  // The bounds are inclusive, so hour 24, minute 60 and second 60 pass.
  if (ih > 24) marker = "    -  -  TXX              ";
  if (im > 60) marker = "    -  -  T  :XX           ";
  if (is > 60) marker = "    -  -  T  :  :XX        ";
  if (ims > 999) marker = "    -  -  T  :  :  .XXX    ";
  if (imc > 999) marker = "    -  -  T  :  :  .   XXX ";
  if (marker == "good") return;
  const std::string stars(27, '*');
  common::print_line(stars);
  common::print_line(datiso);
  common::print_line(marker);
  common::print_line(stars);
  list_print("check_datiso    *** ABORTED ! iso date not correct ***");
  common::stop_run("lib_time.o/check_datiso          : *** ERROR !! Program aborted !");
}

void clean_datiso(std::string_view datiso, std::string& datpat) {
  // The copy comes first, so the early returns below still leave datpat filled.
  common::assign_padded(datpat, datiso);
  const std::size_t nt = position(datiso, 'T');
  const std::size_t nz = position(datiso, 'Z');
  if (nt == 0) {
    list_print("clean_datiso: pas de champ \"T\" dans datiso");
    return;
  }
  if (nz == 0) {
    list_print("clean_datiso: pas de champ \"Z\" dans datiso");
    return;
  }
  // A shorter datpat has lost these positions already.
  if (nt <= datpat.size()) datpat[nt - 1] = ' ';
  if (nz <= datpat.size()) datpat[nz - 1] = ' ';
}

void encode_datpat(std::int32_t iyear, std::int32_t imon, std::int32_t iday, std::int32_t ih,
                   std::int32_t im, std::int32_t is, std::int32_t ims, std::int32_t imus,
                   std::string& datpat) {
  // A local buffer of 27 characters satisfies encode_datiso in both forms, whatever the size of
  // datpat; clean_datiso then fits the result to datpat.
  std::string work(27, ' ');
  encode_datiso(iyear, imon, iday, ih, im, is, ims, imus, work);
  clean_datiso(work, datpat);
}

void compare_datiso(std::string_view datiso1, std::string_view datiso2, std::int32_t& icomp) {
  // Date as yyyymmdd, then time as hhmmssmmm; a string too short for these
  // fields, or with anything but digits in them, cannot be ordered.
  const auto number = [](std::string_view s, std::initializer_list<std::size_t> starts,
                         std::initializer_list<std::size_t> widths) {
    // Date and time are kept as two numbers because each fits 32 bits: eight digits reach at most
    // 99999999 and nine digits 999999999, while all 17 together would overflow.
    std::int32_t v = 0;
    auto w = widths.begin();
    for (std::size_t first : starts) {
      for (std::size_t k = 0; k < *w; ++k) {
        const std::size_t i = first - 1 + k;
        // The length is tested before the character is read, so a string that ends early stops the
        // run instead of being read past its end.
        if (i >= s.size() || s[i] < '0' || s[i] > '9') {
          list_print("lib_time.o/compare_datiso : datiso=", common::trimmed(s));
          list_print("COMPARE_DATISO *** ABORTED ! Input data have a bad format ***");
          common::stop_run("lib_time.o/compare_datiso        : *** ERROR !! Program aborted !");
        }
        v = v * 10 + (s[i] - '0');
      }
      ++w;
    }
    return v;
  };
  // The starts and widths pair up in order and skip the separators: 2024-03-05 becomes 20240305.
  const auto date = [&](std::string_view s) { return number(s, {1, 6, 9}, {4, 2, 2}); };
  // 12:34:56.789 becomes 123456789. Microseconds, at positions 24 to 26, take no part in the
  // order.
  const auto time = [&](std::string_view s) { return number(s, {12, 15, 18, 21}, {2, 2, 2, 3}); };
  const std::int32_t d1 = date(datiso1);
  const std::int32_t d2 = date(datiso2);
  // Different dates settle the order before any time field is read, so date-only strings can be
  // compared as long as their dates differ; with equal dates the missing time stops the run.
  if (d1 != d2) {
    icomp = d1 < d2 ? 1 : -1;
    return;
  }
  const std::int32_t t1 = time(datiso1);
  const std::int32_t t2 = time(datiso2);
  icomp = t1 < t2 ? 1 : t1 > t2 ? -1 : 0;
}

void gdatiso(std::string& datiso) {
  if (datiso.size() < 24) {
    list_print("*** error in gdatiso");
    list_print("*** ABORTED !");
    list_print("gdatiso *** ABORTED ! DATISO < 24 CHARACTERS     ***");
    common::stop_run("lib_time.o/gdatiso               : *** ERROR !! Program aborted !");
  }
  // UTC, as the closing "Z" says.
  const detail::ClockFields f = detail::clock_fields(true);
  const std::string text = digits(f.year, 4) + "-" + digits(f.month, 2) + "-" + digits(f.day, 2) +
                           "T" + digits(f.hour, 2) + ":" + digits(f.minute, 2) + ":" +
                           digits(f.second, 2) + "." + digits(f.millisecond, 3) + "Z";
  common::assign_padded(datiso, text);
}

}  // namespace libtime
