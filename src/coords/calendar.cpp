// Calendar and clock arithmetic: leap years, days of year, day counts from
// 1950-01-01 and 2000-01-01, days of the week, week numbers, milliseconds and
// decimal hours of the day, month and day names. A refused date prints its
// lines and stops the run; the limits each routine enforces are its own.
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "common/fixed_text.hpp"
#include "common/list_output.hpp"
#include "common/stop.hpp"
#include "coords/calendar_names.hpp"
#include "coords/internal.hpp"
#include "coords/zencalib.hpp"

namespace zencalib {
namespace {

using std::int32_t;
using std::int64_t;

constexpr std::array<int32_t, 12> kMonthDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int32_t month_length(int32_t imonth, int32_t ileap) {
  return kMonthDays[static_cast<std::size_t>(imonth - 1)] + (imonth == 2 ? ileap : 0);
}

// The usual failure: the offending value on one line, the reason on the
// next, and the reason again as the stop text.
[[noreturn]] void fail(std::string_view value_text, int32_t value, std::string_view reason) {
  common::list_print(value_text, value);
  common::list_print(reason);
  common::stop_run(reason);
}

// Leap years in 1..n (n >= 0).
int64_t leaps_through(int64_t n) { return n / 4 - n / 100 + n / 400; }

}  // namespace

void cp_leap_year(int32_t iyear, int32_t& ileap) {
  if (iyear < 1900)
    fail("*** Zencalib/cp_leap_year: iyear= ", iyear,
         "*** Zencalib/cp_leap_year: iyear must be > 1900");
  if (iyear % 100 == 0)
    ileap = iyear % 400 == 0 ? 1 : 0;
  else
    ileap = iyear % 4 == 0 ? 1 : 0;
}

void cp_nbday_in_month(int32_t iyear, int32_t imonth, int32_t& nbday) {
  if (imonth < 1 || imonth > 12)
    fail("*** Zencalib/cp_nbday_in_month: month= ", imonth,
         "*** Zencalib/cp_nbday_in_month: month must be >0 and <13");
  int32_t ileap = 0;
  cp_leap_year(iyear, ileap);
  nbday = month_length(imonth, ileap);
}

void cv_date_to_doty(int32_t iyear, int32_t imonth, int32_t iday, int32_t& idoy) {
  int32_t ileap = 0;
  cp_leap_year(iyear, ileap);
  if (imonth < 1 || imonth > 12)
    fail("*** Zencalib/cv_date_to_doty: imonth = ", imonth,
         "*** Zencalib/cv_date_to_doty: imonth must be >0 and <13");
  const int32_t nbday = month_length(imonth, ileap);
  if (iday > nbday) {
    common::list_print("*** Zencalib/cv_date_to_doty: iday= ", iday);
    common::list_print("*** Zencalib/cv_date_to_doty: this month has only", nbday, "days");
    common::stop_run("*** Zencalib: error iday in cv_date_to_doty");
  }
  // A day below 1 is not refused: day 0 counts as the last day of the
  // month before.
  int32_t before = 0;
  for (int32_t m = 1; m < imonth; ++m) before += month_length(m, ileap);
  idoy = iday + before;
}

void cv_doty_to_date(int32_t idoy, int32_t iyear, int32_t& imonth, int32_t& iday) {
  int32_t ileap = 0;
  cp_leap_year(iyear, ileap);
  if (ileap == 0 && idoy > 365) {
    common::list_print("*** Zencalib/cv_doty_to_date: idoy= ", idoy);
    common::list_print("*** Zencalib/cv_doty_to_date: iyear not a leap year");
    common::list_print("                      no more than 365 day");
    common::stop_run("*** Zencalib/cv_doty_to_date: iyear not a leap year");
  }
  if (idoy < 1)
    fail("*** Zencalib/cv_doty_to_date: idoy= ", idoy,
         "*** Zencalib/cv_doty_to_date: idoy must be > 0");
  // A leap year has no day 367 either; a month 13 would only mislead.
  if (idoy > 366)
    fail("*** Zencalib/cv_doty_to_date: idoy= ", idoy,
         "*** Zencalib/cv_doty_to_date: idoy must be < 367");
  int32_t before = 0;
  int32_t m = 1;
  while (before + month_length(m, ileap) < idoy) {
    before += month_length(m, ileap);
    ++m;
  }
  imonth = m;
  iday = idoy - before;
}

void cv_date_to_jul1950(int32_t iyear, int32_t imonth, int32_t iday, int32_t& jd50) {
  if (iyear < 1950)
    fail("*** Zencalib/cv_date_to_jul1950: iyear= ", iyear,
         "*** Zencalib/cv_date_to_jul1950: iyear must be > 1950");
  int32_t idoy = 0;
  cv_date_to_doty(iyear, imonth, iday, idoy);
  const int64_t years = int64_t{iyear} - 1950;
  const int64_t days = 365 * years + leaps_through(int64_t{iyear} - 1) - leaps_through(1949);
  // Counts past the 32-bit range (absurd years or days) wrap around as
  // 32-bit arithmetic does, instead of overflowing.
  jd50 = static_cast<int32_t>(static_cast<std::uint32_t>(int64_t{idoy} - 1 + days));
}

void cv_jul1950_to_date(int32_t jd50, int32_t& iyear, int32_t& imonth, int32_t& iday) {
  int64_t total = -1;
  for (int32_t year = 1950; year <= 3000; ++year) {
    int32_t ileap = 0;
    cp_leap_year(year, ileap);
    const int64_t after = total + 365 + ileap;
    if (after >= jd50) {
      iyear = year;
      cv_doty_to_date(detail::clamp_to_int(jd50 - total), year, imonth, iday);
      return;
    }
    total = after;
  }
  fail("*** Zencalib/cv_jul1950_to_date: jd50= ", jd50,
       "*** Zencalib/cv_jul1950_to_date: jd50 leads year > 3000");
}

void cv_date_to_jul2000(int32_t iyear, int32_t imonth, int32_t iday, int32_t& jd00) {
  if (iyear < 1950)
    fail("*** Zencalib/cv_date_to_jul2000: iyear= ", iyear,
         "*** Zencalib/cv_date_to_jul2000: iyear must be > 1950");
  int32_t jd50 = 0;
  cv_date_to_jul1950(iyear, imonth, iday, jd50);
  jd00 = static_cast<int32_t>(static_cast<std::uint32_t>(int64_t{jd50} - 18262));
}

void cv_jul2000_to_date(int32_t jd00, int32_t& iyear, int32_t& imonth, int32_t& iday) {
  // Beyond the 32-bit range the count is past year 3000 anyway.
  cv_jul1950_to_date(detail::clamp_to_int(int64_t{jd00} + 18262), iyear, imonth, iday);
}

void cv_date_to_dotw(int32_t iyear, int32_t imonth, int32_t iday, int32_t& idow) {
  int32_t jdref = 0;
  int32_t julday = 0;
  cv_date_to_jul2000(2001, 1, 1, jdref);  // a Monday
  cv_date_to_jul2000(iyear, imonth, iday, julday);
  const int64_t a = (int64_t{julday} - jdref) % 7;
  idow = static_cast<int32_t>(a + 1 > 0 ? a + 1 : a + 8);
}

void cv_date_to_weekn(int32_t iyear, int32_t imonth, int32_t iday, int32_t& iweek) {
  int32_t idoy = 0;
  cv_date_to_doty(iyear, imonth, iday, idoy);
  int32_t jan1 = 0;
  cv_date_to_dotw(iyear, 1, 1, jan1);
  int32_t idow = 0;
  cv_date_to_dotw(iyear, imonth, iday, idow);
  // Offsets by the weekday of January 1, Monday first: the weeks of
  // Friday-to-Sunday starts begin one week later.
  constexpr std::array<int32_t, 7> kOffset{8, 7, 6, 5, 11, 10, 9};
  const int32_t ipl = kOffset[static_cast<std::size_t>(jan1 - 1)];
  // Wide: a day far below 1 must not overflow.
  iweek = detail::clamp_to_int((int64_t{idoy} - idow + 1 - ipl) / 7 + 2);
}

void cv_weekn_to_date(int32_t iweek, int32_t& iyear, int32_t& imonth, int32_t& iday) {
  int32_t ipl = 0;
  for (int32_t d = 1; d <= 7; ++d) {
    int32_t idow = 0;
    cv_date_to_dotw(iyear, 1, d, idow);
    if (idow == 1) {
      ipl = d;
      break;
    }
  }
  if (ipl == 0) {
    common::list_print("*** Zencalib/cv_weekn_to_date: error in idow computation");
    common::stop_run("*** Zencalib/cv_weekn_to_date: error in idow computation");
  }
  int32_t iweek1 = 0;
  cv_date_to_weekn(iyear, 1, ipl, iweek1);
  // Wide arithmetic: an absurd week number must not overflow.
  const int64_t idoy = (int64_t{iweek} - iweek1) * 7 + ipl;
  if (idoy >= 1) {
    cv_doty_to_date(detail::clamp_to_int(idoy), iyear, imonth, iday);
  } else {
    iyear -= 1;
    imonth = 12;
    iday = detail::clamp_to_int(idoy + 31);
  }
}

void cv_dhms_to_msotd(int32_t ih, int32_t im, int32_t is, int32_t ims, int32_t& milday) {
  const int64_t v = int64_t{ih} * 3600000 + int64_t{im} * 60000 + int64_t{is} * 1000 + ims;
  milday = static_cast<int32_t>(static_cast<std::uint32_t>(v));  // wraps as 32-bit arithmetic
}

void cv_msotd_to_hmsms(int32_t milday, int32_t& ih, int32_t& im, int32_t& is, int32_t& ims) {
  const int32_t mil2 = milday % 86400000;
  if (milday / 86400000 != 0) {
    common::list_print("*** Zencalib/cv_msotd_to_hmsms: milday=", milday, "is > 86400000");
    common::list_print("                      assumed:", mil2);
  }
  ih = mil2 / 3600000;
  int32_t rest = mil2 - ih * 3600000;
  im = rest / 60000;
  rest -= im * 60000;
  is = rest / 1000;
  ims = rest - is * 1000;
}

void cv_hms_to_dech(int32_t ih, int32_t im, int32_t is, float& houday) {
  houday =
      (static_cast<float>(im) / 60.0f + static_cast<float>(ih)) + static_cast<float>(is) / 3600.0f;
}

void cv_dech_to_hms(float houday, int32_t& ih, int32_t& im, int32_t& is) {
  const float a = std::fabs(houday);
  const float rdech = a - 24.0f * std::trunc(a / 24.0f);
  ih = detail::trunc_to_int(rdech);
  const float f = rdech - static_cast<float>(ih);
  im = detail::trunc_to_int(f * 60.0f);
  is = detail::trunc_to_int((f - static_cast<float>(im) / 60.0f) * 3600.0f + 0.001f);
  if (is == 60) {
    is = 0;
    im += 1;
  }
}

void cp_en_month_name(int32_t imonth, std::string& cmonth, int32_t& nchar) {
  if (imonth < 1 || imonth > 12)
    fail("*** Zencalib/cp_en_month_name: month= ", imonth,
         "*** Zencalib/cp_en_month_name: month must be >0 and <13");
  const names::Name& n = names::en_months[static_cast<std::size_t>(imonth - 1)];
  common::assign_padded(cmonth, n.text);
  nchar = n.count;
}

void cp_fr_month_name(int32_t imonth, std::string& cmonth, int32_t& nchar) {
  if (imonth < 1 || imonth > 12)
    fail("*** Zencalib/cp_fr_month_name: month= ", imonth,
         "*** Zencalib/cp_fr_month_name: month must be >0 and <13");
  const names::Name& n = names::fr_months[static_cast<std::size_t>(imonth - 1)];
  common::assign_padded(cmonth, n.text);
  nchar = n.count;
}

namespace {
// Any integer names a weekday: 1 Monday ... 7 Sunday, repeating every 7.
std::size_t weekday_index(int32_t iday) {
  int32_t i = iday % 7;
  if (i < 1) i += 7;
  return static_cast<std::size_t>(i - 1);
}
}  // namespace

void cp_en_day_name(int32_t iday, std::string& cday, int32_t& nbcha) {
  const names::Name& n = names::en_days[weekday_index(iday)];
  common::assign_padded(cday, n.text);
  nbcha = n.count;
}

void cp_fr_day_name(int32_t iday, std::string& cday, int32_t& nbcha) {
  const names::Name& n = names::fr_days[weekday_index(iday)];
  common::assign_padded(cday, n.text);
  nbcha = n.count;
}

}  // namespace zencalib
