/*
 * Checks the calendar routines of libtime: leap years, day of the year from a date and back, and
 * day counts from 1950 and from 2000. Results come back through reference arguments. Accepted
 * input is compared with fixed values and with std::chrono, while refused input is wrapped in a
 * lambda for expect_stop, together with the expected lines and the final stop message. Many
 * refused values lie just past an accepted one, so that the pairs pin the limits.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "stop_check.hpp"
#include "time/libtime.hpp"

namespace {

using timetest::expect_stop;

// Days from 1950-01-01 by the standard library's calendar, the reference.
std::int32_t reference_jd50(int y, unsigned m, unsigned d) {
  using namespace std::chrono;
  // For 2000-01-01 this gives 50 * 365 days plus the 12 leap days of 1952 to 1996, which is 18262.
  // The date passed in must exist.
  return static_cast<std::int32_t>(
      (sys_days{year{y} / month{m} / day{d}} - sys_days{year{1950} / January / 1}).count());
}

// 1900 and 2100 divide by 100 but not by 400 and are ordinary years; 2000 and 2400 divide by 400
// and are leap years.
TEST(Coleapyear, CenturiesAndOrdinaryYears) {
  const struct {
    std::int32_t year, leap;
  } cases[] = {{1900, 0}, {2000, 1}, {2100, 0}, {2400, 1}, {1904, 1}, {2023, 0}, {2024, 1}};
  for (const auto& c : cases) {
    // Starts at a value that is neither answer, so an output left unset fails.
    std::int32_t leap = -1;
    libtime::coleapyear(c.year, leap);
    EXPECT_EQ(leap, c.leap) << c.year;
  }
}

// 1899 is the last year refused; the test above shows 1900 accepted.
TEST(Coleapyear, YearBefore1900Stops) {
  expect_stop(
      [] {
        std::int32_t leap = 0;
        libtime::coleapyear(1899, leap);
      },
      {" *** coleapyear: iyear must be such as 19XX",
       " COLEAPYEAR    *** ABORTED ! IYEAR < 1900               ***"},
      "lib_time.o/coleapyear            : *** ERROR !! Program aborted !");
}

// The end of February shows the leap day: 31 + 29 gives 60 for 29 February 2024, and 31 + 28 + 1
// gives 60 for 1 March 2023. Day 0 of January is accepted and gives 0. Arguments go month, day,
// year here, unlike the day counts below.
TEST(Codoty, DayOfYear) {
  const struct {
    std::int32_t month, day, year, doy;
  } cases[] = {{2, 29, 2024, 60},   {3, 1, 2023, 60},    {3, 1, 2024, 61}, {1, 1, 2023, 1},
               {12, 31, 2023, 365}, {12, 31, 2024, 366}, {1, 0, 2023, 0}};  // day 0 passes
  for (const auto& c : cases) {
    std::int32_t doy = 0;
    libtime::codoty(c.month, c.day, c.year, doy);
    EXPECT_EQ(doy, c.doy) << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(Codoty, Failures) {
  const std::string stop = "lib_time.o/codoty                : *** ERROR !! Program aborted !";
  // The nearest values on either side of the valid months 1 to 12.
  for (std::int32_t month : {0, 13}) {
    expect_stop(
        [month] {
          std::int32_t doy = 0;
          libtime::codoty(month, 1, 2023, doy);
        },
        {" imonth must be between 1 or 12",
         " CODOTY      *** ABORTED ! IMONTH MUST BE >1 AND <12  ***"},
        stop);
  }
  // The limit follows the year: the same day is accepted for 2024 in the test above.
  expect_stop(
      [] {
        std::int32_t doy = 0;
        libtime::codoty(2, 29, 2023, doy);
      },
      {" ***/ THIS MONTH HAS ONLY          28 DAYS",
       " CODOTY      *** ABORTED ! WRONG NUMBER OF DAYS       ***"},
      stop);
  // The limit is that of the month, so day 31 is refused in April.
  expect_stop(
      [] {
        std::int32_t doy = 0;
        libtime::codoty(4, 31, 2024, doy);
      },
      {" ***/ THIS MONTH HAS ONLY          30 DAYS",
       " CODOTY      *** ABORTED ! WRONG NUMBER OF DAYS       ***"},
      stop);
  // The leap-year test comes first.
  expect_stop(
      [] {
        std::int32_t doy = 0;
        libtime::codoty(13, 1, 1800, doy);
      },
      {" *** coleapyear: iyear must be such as 19XX",
       " COLEAPYEAR    *** ABORTED ! IYEAR < 1900               ***"},
      "lib_time.o/coleapyear            : *** ERROR !! Program aborted !");
}

// The inverse of codoty. Day 60 is 29 February in 2024 but 1 March in 2023, and from there on a
// leap year runs one day later: 30 November is day 335 in 2024.
TEST(Cdatdoty, MonthAndDay) {
  const struct {
    std::int32_t doy, year, month, day;
  } cases[] = {{1, 2023, 1, 1},     {31, 2023, 1, 31}, {32, 2023, 2, 1},    {59, 2024, 2, 28},
               {60, 2024, 2, 29},   {60, 2023, 3, 1},  {365, 2023, 12, 31}, {366, 2024, 12, 31},
               {335, 2024, 11, 30}, {336, 2024, 12, 1}};
  for (const auto& c : cases) {
    std::int32_t month = 0, day = 0;
    libtime::cdatdoty(c.doy, c.year, month, day);
    EXPECT_EQ(month, c.month) << c.doy << " " << c.year;
    EXPECT_EQ(day, c.day) << c.doy << " " << c.year;
  }
}

TEST(Cdatdoty, Failures) {
  const std::string stop = "lib_time.o/cdatdoty             : *** ERROR !! Program aborted !";
  // Day 366 is refused for 2023 only because the year is ordinary; the table above has it as 31
  // December 2024.
  expect_stop(
      [] {
        std::int32_t m = 0, d = 0;
        libtime::cdatdoty(366, 2023, m, d);
      },
      {"        2023  is not a leap year", " no more 365 day",
       " CDATDOTY : *** ABORTED ! THIS YEAR HAS 365 DAYS ***"},
      stop);
  // Day 0 is refused here although codoty can return it, so the two routines are not inverses at
  // that value.
  expect_stop(
      [] {
        std::int32_t m = 0, d = 0;
        libtime::cdatdoty(0, 2024, m, d);
      },
      {" day of the year must be grather than 0",
       " CDATDOTY : *** ABORTED ! DAY OF THE YEAR MUST BE >0 ***"},
      stop);
  // No 367th day in a leap year either (instead of a month 13).
  expect_stop(
      [] {
        std::int32_t m = 0, d = 0;
        libtime::cdatdoty(367, 2024, m, d);
      },
      {"        2024  is a leap year", " no more 366 day",
       " CDATDOTY : *** ABORTED ! THIS YEAR HAS 366 DAYS ***"},
      stop);
}

TEST(DayCounts, FixedPoints) {
  // Starts away from 0, so that the first expected count cannot come from an output left unset.
  std::int32_t jd = -1;
  libtime::cojd50(1950, 1, 1, jd);
  EXPECT_EQ(jd, 0);
  libtime::cojd50(2000, 1, 1, jd);
  EXPECT_EQ(jd, 18262);
  libtime::cojd00(2000, 1, 1, jd);
  EXPECT_EQ(jd, 0);
  // cojd00 goes negative before 2000, down to minus the distance between the two origins.
  libtime::cojd00(1950, 1, 1, jd);
  EXPECT_EQ(jd, -18262);
  // 1 January 2024 is 18262 + 24 * 365 + 6 leap days = 27028, and 29 February comes 59 days later.
  libtime::cojd50(2024, 2, 29, jd);
  EXPECT_EQ(jd, 27087);
  std::int32_t y = 0, m = 0, d = 0;
  libtime::cdatjd50(18262, y, m, d);
  // Packing the date into one number checks year, month and day in a single comparison.
  EXPECT_EQ(y * 10000 + m * 100 + d, 20000101);
  // The last count accepted; the next one is refused in the failure test below.
  libtime::cdatjd50(383869, y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 30001231);
}

// Every day of the years around the turning points goes to its count and
// back, and the count agrees with the standard library's calendar.
TEST(DayCounts, RoundTripAgainstReferenceCalendar) {
  // 1950 and 3000 are the ends of the range that the routines accept both ways; 2000 and 2400 are
  // leap centuries, 2100 and 3000 ordinary ones.
  for (int year : {1950, 1951, 1999, 2000, 2001, 2023, 2024, 2099, 2100, 2400, 3000}) {
    for (unsigned month = 1; month <= 12; ++month) {
      // The month's length comes from the standard library, so a wrong leap year in libtime cannot
      // shorten the loop and hide itself.
      const std::chrono::year_month_day_last last{std::chrono::year{year} /
                                                  std::chrono::month{month} / std::chrono::last};
      for (unsigned day = 1; day <= static_cast<unsigned>(last.day()); ++day) {
        std::int32_t jd50 = 0, jd00 = 0;
        libtime::cojd50(year, static_cast<std::int32_t>(month), static_cast<std::int32_t>(day),
                        jd50);
        libtime::cojd00(year, static_cast<std::int32_t>(month), static_cast<std::int32_t>(day),
                        jd00);
        // ASSERT ends the test at the first wrong day; a shifted count would otherwise report
        // every day after it.
        ASSERT_EQ(jd50, reference_jd50(year, month, day)) << year << "-" << month << "-" << day;
        ASSERT_EQ(jd00, jd50 - 18262);
        std::int32_t y = 0, m = 0, d = 0;
        libtime::cdatjd50(jd50, y, m, d);
        ASSERT_EQ(y * 10000 + m * 100 + d, year * 10000 + static_cast<int>(month * 100 + day));
      }
    }
  }
}

TEST(DayCounts, Failures) {
  // The day before the origin is refused, while 1950-01-01 itself gives 0.
  expect_stop(
      [] {
        std::int32_t jd = 0;
        libtime::cojd50(1949, 12, 31, jd);
      },
      {" *** cojd50: iyear must be grather than 1950"},
      "lib_time.o/cojd50                : *** ERROR !! Program aborted !");
  // Counting from 2000 does not move the lower limit: cojd00 also starts at 1950.
  expect_stop(
      [] {
        std::int32_t jd = 0;
        libtime::cojd00(1949, 12, 31, jd);
      },
      {" *** cojd00:iyear must be grather than 1950",
       " COJD00         *** ABORTED ! IYEAR MUST BE > 1950       ***"},
      "lib_time.o/cojd00                : *** ERROR !! Program aborted !");
  expect_stop(
      [] {
        std::int32_t y = 0, m = 0, d = 0;
        libtime::cdatjd50(383870, y, m, d);  // 3001-01-01
      },
      {" julian day correspond to year grather than 3000",
       " CDATJD50 : *** ABORTED ! JULIAN DAY > YEAR 3000 ***"},
      "lib_time.o/cdatjd50             : *** ERROR !! Program aborted !");
  // A count before 1950 gives a day of year below 1.
  expect_stop(
      [] {
        std::int32_t y = 0, m = 0, d = 0;
        // The count reaches cdatdoty before anything refuses it, so the expected lines and stop
        // message name that routine and not cdatjd50.
        libtime::cdatjd50(-1, y, m, d);
      },
      {" day of the year must be grather than 0",
       " CDATDOTY : *** ABORTED ! DAY OF THE YEAR MUST BE >0 ***"},
      "lib_time.o/cdatdoty             : *** ERROR !! Program aborted !");
}

}  // namespace
