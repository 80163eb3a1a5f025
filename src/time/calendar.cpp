// Leap years, days of year and day counts from 1950-01-01 (and 2000-01-01).
// Dates before 1900 (leap years) or 1950 (day counts) and day counts past the
// year 3000 stop the run with the routine's own lines and stop message.
#include <cstdint>

#include "common/list_output.hpp"
#include "common/stop.hpp"
#include "time/libtime.hpp"
#include "time/time_internal.hpp"

namespace libtime {

using common::list_print;
using detail::month_length;

void coleapyear(std::int32_t iyear, std::int32_t& ileap) {
  if (iyear < 1900) {
    list_print("*** coleapyear: iyear must be such as 19XX");
    list_print("COLEAPYEAR    *** ABORTED ! IYEAR < 1900               ***");
    common::stop_run("lib_time.o/coleapyear            : *** ERROR !! Program aborted !");
  }
  if (iyear % 100 == 0) {
    ileap = iyear % 400 == 0 ? 1 : 0;
  } else {
    ileap = iyear % 4 == 0 ? 1 : 0;
  }
}

void codoty(std::int32_t imonth, std::int32_t iday, std::int32_t iyear, std::int32_t& idoty) {
  static constexpr const char* kStop =
      "lib_time.o/codoty                : *** ERROR !! Program aborted !";
  std::int32_t leap = 0;
  coleapyear(iyear, leap);
  if (imonth < 1 || imonth > 12) {
    list_print("imonth must be between 1 or 12");
    list_print("CODOTY      *** ABORTED ! IMONTH MUST BE >1 AND <12  ***");
    common::stop_run(kStop);
  }
  const std::int32_t length = month_length(imonth, leap);
  if (iday > length) {
    list_print("***/ THIS MONTH HAS ONLY", length, "DAYS");
    list_print("CODOTY      *** ABORTED ! WRONG NUMBER OF DAYS       ***");
    common::stop_run(kStop);
  }
  std::int32_t before = 0;
  for (std::int32_t m = 1; m < imonth; ++m) before += month_length(m, leap);
  idoty = iday + before;
}

void cdatdoty(std::int32_t idoy, std::int32_t iyear, std::int32_t& imonth, std::int32_t& iday) {
  static constexpr const char* kStop =
      "lib_time.o/cdatdoty             : *** ERROR !! Program aborted !";
  std::int32_t leap = 0;
  coleapyear(iyear, leap);
  if (leap == 0 && idoy > 365) {
    list_print(iyear, " is not a leap year");
    list_print("no more 365 day");
    list_print("CDATDOTY : *** ABORTED ! THIS YEAR HAS 365 DAYS ***");
    common::stop_run(kStop);
  }
  if (idoy < 1) {
    list_print("day of the year must be grather than 0");
    list_print("CDATDOTY : *** ABORTED ! DAY OF THE YEAR MUST BE >0 ***");
    common::stop_run(kStop);
  }
  // A leap year has no 367th day either (no month 13 is made up).
  if (idoy > 366) {
    list_print(iyear, " is a leap year");
    list_print("no more 366 day");
    list_print("CDATDOTY : *** ABORTED ! THIS YEAR HAS 366 DAYS ***");
    common::stop_run(kStop);
  }
  std::int32_t before = 0;
  std::int32_t m = 1;
  while (m < 12 && before + month_length(m, leap) < idoy) {
    before += month_length(m, leap);
    ++m;
  }
  imonth = m;
  iday = idoy - before;
}

void cojd50(std::int32_t iyear, std::int32_t imonth, std::int32_t iday, std::int32_t& jd50) {
  if (iyear < 1950) {
    list_print("*** cojd50: iyear must be grather than 1950");
    common::stop_run("lib_time.o/cojd50                : *** ERROR !! Program aborted !");
  }
  std::int32_t idoty = 0;
  codoty(imonth, iday, iyear, idoty);
  // Days of the whole years 1950 .. iyear-1, counted in closed form: the same
  // sum as year by year, without a loop of millions of years for huge years.
  const auto leap_years_up_to = [](std::int64_t y) { return y / 4 - y / 100 + y / 400; };
  const std::int64_t years = static_cast<std::int64_t>(iyear) - 1950;
  const std::int64_t days =
      365 * years + leap_years_up_to(static_cast<std::int64_t>(iyear) - 1) - leap_years_up_to(1949);
  // Beyond the 32-bit range (years past 5.8 million) the count wraps.
  jd50 = static_cast<std::int32_t>(days + (static_cast<std::int64_t>(idoty) - 1));
}

void cojd00(std::int32_t iyear, std::int32_t imonth, std::int32_t iday, std::int32_t& jd00) {
  if (iyear < 1950) {
    list_print("*** cojd00:iyear must be grather than 1950");
    list_print("COJD00         *** ABORTED ! IYEAR MUST BE > 1950       ***");
    common::stop_run("lib_time.o/cojd00                : *** ERROR !! Program aborted !");
  }
  std::int32_t jd50 = 0;
  cojd50(iyear, imonth, iday, jd50);
  jd00 = static_cast<std::int32_t>(static_cast<std::int64_t>(jd50) - 18262);
}

void cdatjd50(std::int32_t jd50, std::int32_t& iyear, std::int32_t& imonth, std::int32_t& iday) {
  // total is the count of the last day of year y; the first year whose last
  // day reaches jd50 holds it.
  std::int32_t total = -1;
  for (std::int32_t y = 1950; y <= 3000; ++y) {
    std::int32_t leap = 0;
    coleapyear(y, leap);
    const std::int32_t before = total;
    total += 365 + leap;
    if (total >= jd50) {
      iyear = y;
      cdatdoty(jd50 - before, y, imonth, iday);
      return;
    }
  }
  list_print("julian day correspond to year grather than 3000");
  list_print("CDATJD50 : *** ABORTED ! JULIAN DAY > YEAR 3000 ***");
  common::stop_run("lib_time.o/cdatjd50             : *** ERROR !! Program aborted !");
}

}  // namespace libtime
