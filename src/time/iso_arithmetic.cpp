// Time arithmetic on ISO strings: shifting by a number of seconds (single or
// double precision) and the seconds between two strings. Both go through the
// day count from 1950 and the seconds of the day, so they inherit the limits
// of those (1950 to 3000).
#include <cstdint>
#include <string>
#include <string_view>

#include "time/libtime.hpp"
#include "time/time_internal.hpp"

namespace libtime {

namespace {

// Position 24 holds the first "Z" of a string in the millisecond form.
bool millisecond_form(std::string_view datiso) {
  const std::size_t p = datiso.find('Z');
  return p != std::string_view::npos && p + 1 == 24;
}

void next_day(std::int32_t& iyear, std::int32_t& imon, std::int32_t& iday) {
  std::int32_t leap = 0;
  coleapyear(iyear, leap);
  if (++iday > detail::month_length(imon, leap)) {
    iday = 1;
    if (++imon > 12) {
      imon = 1;
      ++iyear;
    }
  }
}

}  // namespace

void addsec_datiso(std::string_view datiso1, float sec, std::string& datiso2) {
  std::int32_t iyear = 0, imon = 0, iday = 0, ih = 0, im = 0, is = 0, ims = 0, imc = 0;
  decode_datiso(datiso1, iyear, imon, iday, ih, im, is, ims, imc);
  std::int32_t jd50 = 0;
  cojd50(iyear, imon, iday, jd50);
  float decsec = 0.0f;
  codecsec(0, ih, im, is, ims, imc, decsec);
  decsec = decsec + sec;
  std::int32_t nbday = 0;
  codecsecinv(decsec, nbday, ih, im, is, ims, imc);
  cdatjd50(jd50 + nbday, iyear, imon, iday);
  encode_datiso(iyear, imon, iday, ih, im, is, ims, imc, datiso2);
}

void addsecdbl_datiso(std::string_view datiso1, double secdbl, std::string& datiso2) {
  std::int32_t iyear = 0, imon = 0, iday = 0, ih = 0, im = 0, is = 0, ims = 0, imc = 0;
  decode_datiso(datiso1, iyear, imon, iday, ih, im, is, ims, imc);
  std::int32_t jd50 = 0;
  cojd50(iyear, imon, iday, jd50);
  double seconds = 0.0;
  codecsecdbl(0, ih, im, is, ims, imc, seconds);
  seconds = seconds + secdbl;
  std::int32_t nbday = 0;
  codecsecdblinv(seconds, nbday, ih, im, is, ims, imc);
  cdatjd50(jd50 + nbday, iyear, imon, iday);
  if (millisecond_form(datiso1)) {
    // Round to the millisecond, carrying up to the date.
    if (imc > 499 && ++ims > 999) {
      ims = 0;
      if (++is > 59) {
        is = 0;
        if (++im > 59) {
          im = 0;
          if (++ih > 23) {
            ih = 0;
            next_day(iyear, imon, iday);
          }
        }
      }
    }
    imc = -1;
  }
  encode_datiso(iyear, imon, iday, ih, im, is, ims, imc, datiso2);
}

void diff_datiso(std::string_view date1, std::string_view date2, double& secdif) {
  std::int32_t y1 = 0, mo1 = 0, d1 = 0, h1 = 0, mi1 = 0, s1 = 0, ms1 = 0, mc1 = 0;
  std::int32_t y2 = 0, mo2 = 0, d2 = 0, h2 = 0, mi2 = 0, s2 = 0, ms2 = 0, mc2 = 0;
  decode_datiso(date1, y1, mo1, d1, h1, mi1, s1, ms1, mc1);
  decode_datiso(date2, y2, mo2, d2, h2, mi2, s2, ms2, mc2);
  std::int32_t jd1 = 0, jd2 = 0;
  cojd50(y1, mo1, d1, jd1);
  cojd50(y2, mo2, d2, jd2);
  double sod1 = 0.0, sod2 = 0.0;
  codecsecdbl(0, h1, mi1, s1, ms1, mc1, sod1);
  codecsecdbl(0, h2, mi2, s2, ms2, mc2, sod2);
  // Days times 86400 in 64 bits: dates any distance apart (not only within
  // 24,855 days) give the right count of seconds.
  const std::int64_t days = static_cast<std::int64_t>(jd2) - jd1;
  secdif = static_cast<double>(days * 86400) + sod2 - sod1;
}

}  // namespace libtime
