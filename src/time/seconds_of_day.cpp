// Numbers of seconds from (days, hours, minutes, seconds, milliseconds,
// microseconds) and back, in single and double precision, and milliseconds of
// the day. The split borrows whole days for a negative value; every field it
// produces is checked, and values too large to split stop the run.
#include <cmath>
#include <cstdint>
#include <string>

#include "common/list_output.hpp"
#include "common/stop.hpp"
#include "time/libtime.hpp"
#include "time/time_internal.hpp"

namespace libtime {

using common::list_print;
using detail::trunc_int32;

namespace {

constexpr const char* kStopSingle =
    "lib_time.o/codecsecinv           : *** ERROR !! Program aborted !";
constexpr const char* kStopDouble =
    "lib_time.o/codecsecdblinv        : *** ERROR !! Program aborted !";

// Beyond 2^40 s (about 34,800 years) a split is meaningless; the bound also
// keeps the day borrowing short and the day count far inside 32 bits.
constexpr double kMaxSplitSeconds = 1099511627776.0;

// Whole-second part summed in 64 bits: no overflow for any 32-bit input.
std::int64_t whole_seconds(std::int32_t nbday, std::int32_t ih, std::int32_t im, std::int32_t is) {
  return static_cast<std::int64_t>(nbday) * 86400 + static_cast<std::int64_t>(ih) * 3600 +
         static_cast<std::int64_t>(im) * 60 + is;
}

// Steps 2 to 6 of the split, on the seconds left after the whole days.
void split_day(double value, std::int32_t& ih, std::int32_t& im, std::int32_t& is,
               std::int32_t& ims, std::int32_t& imc) {
  ih = trunc_int32(value / 3600.0);
  value = value - static_cast<double>(ih) * 3600.0;
  im = trunc_int32(value / 60.0);
  value = value - static_cast<double>(im) * 60.0;
  is = trunc_int32(value);
  value = value - static_cast<double>(is);
  ims = trunc_int32(value * 1000.0);
  value = value - static_cast<double>(ims) / 1000.0;
  imc = trunc_int32(value * 1000000.0);
}

}  // namespace

void codecsec(std::int32_t nbday, std::int32_t ih, std::int32_t im, std::int32_t is,
              std::int32_t ims, std::int32_t imc, float& decsec) {
  double secdbl = 0.0;
  codecsecdbl(nbday, ih, im, is, ims, imc, secdbl);
  decsec = static_cast<float>(secdbl);
}

void codecsecdbl(std::int32_t nbday, std::int32_t ih, std::int32_t im, std::int32_t is,
                 std::int32_t ims, std::int32_t imc, double& secdbl) {
  secdbl = static_cast<double>(whole_seconds(nbday, ih, im, is)) +
           static_cast<double>(ims) / 1000.0 + static_cast<double>(imc) / 1000000.0;
}

void codecsecinv(float& decsec, std::int32_t& nbday, std::int32_t& ih, std::int32_t& im,
                 std::int32_t& is, std::int32_t& ims, std::int32_t& imc) {
  if (!(std::fabs(decsec) <= static_cast<float>(kMaxSplitSeconds))) {
    list_print("***/ DECSEC=", decsec);
    list_print("CODECSECINV    *** ABORTED ! ERROR ON NBDAY             ***");
    common::stop_run(kStopSingle);
  }
  double value = 0.0;
  nbday = 0;
  if (decsec < 0.0f) {
    // Whole days are added in single precision, as the caller's value holds them.
    std::int32_t count = 0;
    while (decsec < 0.0f) {
      decsec = decsec + 86400.0f;
      ++count;
    }
    nbday = -count;
    value = static_cast<double>(decsec);
  } else {
    nbday = trunc_int32(decsec / 86400.0f);
    value = static_cast<double>(decsec) - static_cast<double>(nbday) * 86400.0;
  }
  split_day(value, ih, im, is, ims, imc);
  detail::check_time_split(false, nbday, ih, im, is, ims, imc);
}

void codecsecdblinv(double& secdbl, std::int32_t& nbday, std::int32_t& ih, std::int32_t& im,
                    std::int32_t& is, std::int32_t& ims, std::int32_t& imc) {
  if (!(std::fabs(secdbl) <= kMaxSplitSeconds)) {
    list_print("***/ SECDBL=", secdbl);
    list_print("CODECSECDBLINV *** ABORTED ! ERROR ON NBDAY             ***");
    common::stop_run(kStopDouble);
  }
  double value = 0.0;
  nbday = 0;
  if (secdbl < 0.0) {
    std::int32_t count = 0;
    while (secdbl < 0.0) {
      secdbl = secdbl + 86400.0;
      ++count;
    }
    nbday = -count;
    value = secdbl;
  } else {
    nbday = trunc_int32(secdbl / 86400.0);
    value = secdbl - static_cast<double>(nbday) * 86400.0;
  }
  split_day(value, ih, im, is, ims, imc);
  detail::check_time_split(true, nbday, ih, im, is, ims, imc);
}

void comilday(std::int32_t ih, std::int32_t im, std::int32_t is, std::int32_t ims,
              std::int32_t& milday) {
  // 64-bit sum; a result beyond 32 bits (absurd inputs) wraps.
  const std::int64_t sum = static_cast<std::int64_t>(ih) * 3600000 +
                           static_cast<std::int64_t>(im) * 60000 +
                           static_cast<std::int64_t>(is) * 1000 + ims;
  milday = static_cast<std::int32_t>(sum);
}

void comildayinv(std::int32_t milday, std::int32_t& ih, std::int32_t& im, std::int32_t& is,
                 std::int32_t& ims) {
  ih = milday / 3600000;
  std::int32_t rest = milday - ih * 3600000;
  im = rest / 60000;
  rest = rest - im * 60000;
  is = rest / 1000;
  ims = rest - is * 1000;
}

namespace detail {

void check_time_split(bool double_precision, std::int32_t nbday, std::int32_t ih, std::int32_t im,
                      std::int32_t is, std::int32_t ims, std::int32_t imc) {
  const char* const stop = double_precision ? kStopDouble : kStopSingle;
  const char* const name = double_precision ? "CODECSECDBLINV" : "CODECSECINV   ";
  const auto abort_line = [name](const char* field) {
    return std::string(name) + " *** ABORTED ! ERROR ON " + field + "***";
  };
  if (ih < 0 || ih > 24) {
    list_print("***/ NBDAY,IH=", nbday, ih);
    list_print(abort_line("IH                "));
    common::stop_run(stop);
  }
  if (im < 0 || im > 59) {
    list_print("***/ NBDAY,IH,IM=", nbday, ih, im);
    list_print(abort_line("IM                "));
    common::stop_run(stop);
  }
  if (is < 0 || is > 59) {
    list_print("***/ NBDAY,IH,IM,IS=", nbday, ih, im, is);
    list_print(abort_line("IS                "));
    common::stop_run(stop);
  }
  if (ims < 0 || ims > 999) {
    list_print("***/ IH,IM,IS,IMS=", ih, im, is, ims);
    list_print(abort_line("IMS               "));
    common::stop_run(stop);
  }
  if (imc < 0 || imc > 999) {
    list_print("***/ IMC=", imc);
    list_print(abort_line("IMC               "));
    common::stop_run(stop);
  }
}

}  // namespace detail

}  // namespace libtime
