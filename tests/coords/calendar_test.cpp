// Calendar conversions: known dates, an independent check against the
// standard library's civil calendar over many years, the names, and every
// refusal with its exact lines, stop text and status.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "coords/zencalib.hpp"
#include "support/test_support.hpp"

namespace {

using namespace zencalib;
using std::int32_t;
using testing_support::run_in_child;

struct Date {
  int32_t y, m, d;
};

// EXPECT_EQ needs this comparison, and the stream operator below makes a failure print a readable
// date. Both sit in Date's own namespace, where argument-dependent lookup finds them.
bool operator==(const Date& a, const Date& b) { return a.y == b.y && a.m == b.m && a.d == b.d; }

std::ostream& operator<<(std::ostream& os, const Date& d) {
  return os << d.y << '-' << d.m << '-' << d.d;
}

TEST(Calendar, LeapYears) {
  // A century year is leap only when 400 divides it, hence 1900 and 2100 give 0 while 2000 and
  // 2400 give 1. 1900 is accepted input; 1899 is refused further down.
  for (auto [year, leap] : std::vector<std::pair<int32_t, int32_t>>{
           {1900, 0}, {2000, 1}, {2024, 1}, {2100, 0}, {2023, 0}, {2400, 1}}) {
    // Neither answer is -1, so a call that leaves its output untouched fails.
    int32_t ileap = -1;
    cp_leap_year(year, ileap);
    EXPECT_EQ(ileap, leap) << year;
  }
}

TEST(Calendar, DayOfYearBothWays) {
  struct Case {
    Date date;
    int32_t doy;
  };
  // The leap day shifts later dates: 1 March is 31 + 29 + 1 = 61 in 2024, but 31 + 28 + 1 = 60 in
  // 2023 and in 1900.
  for (const Case& c : std::vector<Case>{{{2024, 12, 31}, 366},
                                         {{2023, 12, 31}, 365},
                                         {{2024, 3, 1}, 61},
                                         {{2023, 3, 1}, 60},
                                         {{2024, 2, 29}, 60},
                                         {{1900, 3, 1}, 60},
                                         {{2023, 1, 1}, 1}}) {
    int32_t idoy = 0;
    cv_date_to_doty(c.date.y, c.date.m, c.date.d, idoy);
    EXPECT_EQ(idoy, c.doy) << c.date;
    Date back{c.date.y, 0, 0};
    // The inverse takes the year as input and fills only month and day, so back must already hold
    // the year.
    cv_doty_to_date(c.doy, c.date.y, back.m, back.d);
    EXPECT_EQ(back, c.date);
  }
  // Day 0 is not refused: it counts as the last day of the month before.
  int32_t idoy = 0;
  cv_date_to_doty(2023, 3, 0, idoy);
  EXPECT_EQ(idoy, 59);
}

TEST(Calendar, DayCountsFrom1950And2000) {
  int32_t jd = -7;
  cv_date_to_jul1950(1950, 1, 1, jd);
  EXPECT_EQ(jd, 0);
  cv_date_to_jul1950(2000, 1, 1, jd);
  // Fifty years of 365 days make 18250, plus the 12 leap days from 1952 to 1996.
  EXPECT_EQ(jd, 18262);
  cv_date_to_jul2000(2000, 1, 1, jd);
  EXPECT_EQ(jd, 0);
  cv_date_to_jul2000(1999, 12, 31, jd);
  // Counts from 2000 may be negative, since dates back to 1950 are accepted. Counts from 1950 may
  // not, as the negative_count refusal shows.
  EXPECT_EQ(jd, -1);
  Date d{};
  cv_jul1950_to_date(0, d.y, d.m, d.d);
  EXPECT_EQ(d, (Date{1950, 1, 1}));
  cv_jul2000_to_date(-1, d.y, d.m, d.d);
  EXPECT_EQ(d, (Date{1999, 12, 31}));
  // The last count accepted is that of 3000-12-31.
  cv_date_to_jul1950(3000, 12, 31, jd);
  // This count is 383869: the 1051 years from 1950 to 3000 hold 1051 * 365 + 255 = 383870 days,
  // and counting starts at 0. One more is refused in count_past_3000.
  cv_jul1950_to_date(jd, d.y, d.m, d.d);
  EXPECT_EQ(d, (Date{3000, 12, 31}));
}

// Every 13th day from 1950 to 2999, against std::chrono's civil calendar:
// day counts, dates back from them, and days of the week.
TEST(Calendar, AgreesWithTheCivilCalendarOverTenCenturies) {
  using namespace std::chrono;
  const sys_days epoch = sys_days{year{1950} / January / 1};
  // The bound stays below 383870, the first count refused, because a refusal would cut the loop
  // short.
  for (int32_t n = 0; n < 383000; n += 13) {
    const year_month_day ymd{epoch + days{n}};
    const Date date{static_cast<int>(ymd.year()), static_cast<int32_t>(unsigned{ymd.month()}),
                    static_cast<int32_t>(unsigned{ymd.day()})};
    int32_t jd50 = 0;
    cv_date_to_jul1950(date.y, date.m, date.d, jd50);
    // ASSERT leaves the test at the first mismatch; with EXPECT one systematic error could print
    // more than 29000 failures.
    ASSERT_EQ(jd50, n) << date;
    Date back{};
    cv_jul1950_to_date(n, back.y, back.m, back.d);
    ASSERT_EQ(back, date) << n;
    if (n % 91 == 0) {
      int32_t idow = 0;
      cv_date_to_dotw(date.y, date.m, date.d, idow);
      // iso_encoding counts Monday as 1 and Sunday as 7, the numbering cv_date_to_dotw returns;
      // c_encoding would give 0 for Sunday.
      ASSERT_EQ(idow, static_cast<int32_t>(weekday{epoch + days{n}}.iso_encoding())) << date;
    }
  }
}

TEST(Calendar, DayOfTheWeek) {
  struct Case {
    Date date;
    int32_t dow;
  };
  for (const Case& c : std::vector<Case>{
           {{2001, 1, 1}, 1}, {{2000, 12, 31}, 7}, {{2024, 2, 29}, 4}, {{1950, 1, 1}, 7}}) {
    int32_t idow = 0;
    cv_date_to_dotw(c.date.y, c.date.m, c.date.d, idow);
    EXPECT_EQ(idow, c.dow) << c.date;
  }
}

TEST(Calendar, WeekNumbers) {
  struct Case {
    Date date;
    int32_t week;
  };
  // 53 has two meanings. 2020-12-31 and 2015-12-31 are Thursdays in a true week 53, while
  // 2018-12-31 is a Monday that already belongs to week 1 of 2019. 2021-01-01, a Friday, still
  // belongs to the last week of 2020 and gives 0.
  for (const Case& c : std::vector<Case>{{{2021, 1, 4}, 1},
                                         {{2021, 1, 1}, 0},
                                         {{2018, 12, 31}, 53},
                                         {{2020, 1, 1}, 1},
                                         {{2020, 1, 6}, 2},
                                         {{2020, 12, 31}, 53},
                                         {{2015, 12, 31}, 53}}) {
    int32_t iweek = -1;
    cv_date_to_weekn(c.date.y, c.date.m, c.date.d, iweek);
    EXPECT_EQ(iweek, c.week) << c.date;
  }
}

// The ISO 8601 week number from its definition (the week holding the
// Thursday), with 0 and 53 for the days that belong to a neighbouring year.
TEST(Calendar, WeekNumbersFollowIso8601OverTwentyYears) {
  using namespace std::chrono;
  // A step of 3 days has no common factor with 7, so any seven samples in a row cover all the
  // weekdays.
  for (sys_days day = sys_days{year{2000} / January / 1}; day < sys_days{year{2021} / January / 1};
       day += days{3}) {
    const year_month_day ymd{day};
    const int wd = static_cast<int>(weekday{day}.iso_encoding());
    // Monday (1) moves 3 days forward and Sunday (7) 3 days back, so all days of a
    // Monday-to-Sunday week land on the same Thursday.
    const sys_days thursday = day + days{4 - wd};
    const year iso_year = year_month_day{thursday}.year();
    // For 2021-01-01 the Thursday is 2020-12-31, 365 days after 1 January 2020, and 365 / 7 + 1 =
    // 53. Its ISO year 2020 lies before 2021, so the expected value then becomes 0.
    const int iso_week =
        static_cast<int>((thursday - sys_days{iso_year / January / 1}).count() / 7 + 1);
    // The ISO number stands only when both years agree: 2018-12-31 has its Thursday on 2019-01-03,
    // ISO week 1, but 53 is expected.
    int expected = iso_week;
    if (iso_year < ymd.year()) expected = 0;
    if (iso_year > ymd.year()) expected = 53;
    int32_t iweek = -1;
    cv_date_to_weekn(static_cast<int>(ymd.year()), static_cast<int32_t>(unsigned{ymd.month()}),
                     static_cast<int32_t>(unsigned{ymd.day()}), iweek);
    ASSERT_EQ(iweek, expected) << static_cast<int>(ymd.year()) << '-' << unsigned{ymd.month()}
                               << '-' << unsigned{ymd.day()};
  }
}

TEST(Calendar, MondayOfAWeek) {
  struct Case {
    int32_t week, year;
    Date monday;
  };
  // Week 0 of 2021 and week 53 of 2020 name the same Monday, so the 0 that cv_date_to_weekn gives
  // for early January leads back to the right week.
  for (const Case& c : std::vector<Case>{{1, 2020, {2019, 12, 30}},
                                         {2, 2020, {2020, 1, 6}},
                                         {0, 2021, {2020, 12, 28}},
                                         {1, 2021, {2021, 1, 4}},
                                         {53, 2020, {2020, 12, 28}}}) {
    Date d{c.year, 0, 0};
    cv_weekn_to_date(c.week, d.y, d.m, d.d);  // changes the year when needed
    EXPECT_EQ(d, c.monday) << c.week << '/' << c.year;
  }
}

TEST(Calendar, MillisecondsOfTheDay) {
  int32_t milday = 0;
  // 82800000 + 3540000 + 59000 + 999 = 86399999, the last millisecond of a day.
  cv_dhms_to_msotd(23, 59, 59, 999, milday);
  EXPECT_EQ(milday, 86399999);
  struct Case {
    int32_t milday, h, m, s, ms;
  };
  // A negative count is not moved into the day before: -1000 splits toward zero into no hours, no
  // minutes and -1 second. 3723004 is 3600000 + 2 * 60000 + 3 * 1000 + 4.
  for (const Case& c : std::vector<Case>{
           {86399999, 23, 59, 59, 999}, {-1000, 0, 0, -1, 0}, {3723004, 1, 2, 3, 4}}) {
    int32_t h = -9, m = -9, s = -9, ms = -9;
    cv_msotd_to_hmsms(c.milday, h, m, s, ms);
    EXPECT_EQ((std::vector<int32_t>{h, m, s, ms}), (std::vector<int32_t>{c.h, c.m, c.s, c.ms}))
        << c.milday;
  }
}

TEST(Calendar, MillisecondsBeyondADayWarnAndWrap) {
  // The warning does not end the run, hence status 0. The child's own prints land in the same
  // captured stream, so the order of warning and result is checked too.
  const auto r = run_in_child([] {
    int32_t h, m, s, ms;
    cv_msotd_to_hmsms(86400000, h, m, s, ms);
    std::printf("%d %d %d %d\n", h, m, s, ms);
    cv_msotd_to_hmsms(90000000, h, m, s, ms);
    std::printf("%d %d %d %d\n", h, m, s, ms);
  });
  EXPECT_EQ(r.status, 0);
  // Exactly one day is already wrapped to 0, and 90000000 - 86400000 = 3600000 leaves one hour.
  EXPECT_EQ(r.out,
            " *** Zencalib/cv_msotd_to_hmsms: milday=    86400000 is > 86400000\n"
            "                       assumed:           0\n"
            "0 0 0 0\n"
            " *** Zencalib/cv_msotd_to_hmsms: milday=    90000000 is > 86400000\n"
            "                       assumed:     3600000\n"
            "1 0 0 0\n");
}

TEST(Calendar, DecimalHours) {
  float houday = 0;
  cv_hms_to_dech(12, 30, 0, houday);
  // 12.5 is exact in a float, so plain equality holds; 1 + 15/60 + 36/3600 = 1.26 is not, and gets
  // a tolerance.
  EXPECT_EQ(houday, 12.5f);
  cv_hms_to_dech(1, 15, 36, houday);
  EXPECT_FLOAT_EQ(houday, 1.26f);
  struct Case {
    float houday;
    int32_t h, m, s;
  };
  // The sign is dropped and whole days are removed: -1.5 reads 1:30 and 25.25 reads 1:15. Just
  // under 1.0 the seconds round to 60 and carry into minute 59, but the carry stops there, so the
  // hour stays 0 and callers must accept a minute of 60.
  for (const Case& c : std::vector<Case>{{12.5f, 12, 30, 0},
                                         {-1.5f, 1, 30, 0},
                                         {25.25f, 1, 15, 0},
                                         {1.26f, 1, 15, 36},
                                         // seconds that come out as 60 carry into the minute
                                         {std::nextafter(1.5f, 0.0f), 1, 30, 0},
                                         // ... and the minute may then read 60
                                         {std::nextafter(1.0f, 0.0f), 0, 60, 0}}) {
    int32_t h = -9, m = -9, s = -9;
    cv_dech_to_hms(c.houday, h, m, s);
    EXPECT_EQ((std::vector<int32_t>{h, m, s}), (std::vector<int32_t>{c.h, c.m, c.s})) << c.houday;
  }
}

TEST(Calendar, MonthAndDayNames) {
  // Nine bytes are just enough for "September", and the '#' filler would show any byte the routine
  // left unwritten.
  std::string text(9, '#');
  int32_t n = 0;
  cp_en_day_name(4, text, n);
  EXPECT_EQ(text, "Thurday  ");
  EXPECT_EQ(n, 7);
  cp_fr_day_name(0, text, n);
  EXPECT_EQ(text, "Dimanche ");
  EXPECT_EQ(n, 8);
  cp_fr_month_name(8, text, n);
  EXPECT_EQ(text, "Août    ");  // five bytes, four characters
  // The count is in characters, not bytes: text.substr(0, n) would lose the last letter here,
  // because the accented one takes two bytes in UTF-8.
  EXPECT_EQ(n, 4);
  cp_fr_month_name(12, text, n);
  EXPECT_EQ(text, "Décembre");  // nine bytes fill the text
  EXPECT_EQ(n, 8);
  cp_en_month_name(9, text, n);
  EXPECT_EQ(text, "September");
  EXPECT_EQ(n, 9);

  std::string shorter(3, '#');
  cp_en_month_name(1, shorter, n);
  EXPECT_EQ(shorter, "Jan");
  // The count is that of the full name even when the text is cut to 3 letters, so it can exceed
  // the size of the text.
  EXPECT_EQ(n, 7);
  std::string longer(20, '#');
  cp_en_month_name(1, longer, n);
  EXPECT_EQ(longer, "January             ");

  // Any integer names a weekday.
  for (auto [iday, name] : std::vector<std::pair<int32_t, std::string>>{{7, "Sunday"},
                                                                        {0, "Sunday"},
                                                                        {-7, "Sunday"},
                                                                        {8, "Monday"},
                                                                        {-1, "Saturday"},
                                                                        {1, "Monday"}}) {
    std::string d(9, ' ');
    // The number is reduced to 0 to 6 with Sunday as 0: 8 gives 1 and -1 gives 6. The C++
    // remainder of -1 by 7 is -1, so negative input needs an extra adjustment.
    cp_en_day_name(iday, d, n);
    EXPECT_EQ(d.substr(0, name.size()), name) << iday;
  }
  cp_fr_day_name(3, text, n);
  EXPECT_EQ(text, "Mercredi ");
}

// Values no caller should pass must still not overflow: the arithmetic is
// wide and the results wrap or clamp.
TEST(Calendar, AbsurdValuesDoNotOverflow) {
  const int32_t lowest = -2147483647 - 1;
  int32_t v = 0;
  // 596 * 3600000 + 31 * 60000 + 23 * 1000 + 648 = 2147483648, one more than int32_t can hold, so
  // the result wraps to the lowest value.
  cv_dhms_to_msotd(596, 31, 23, 648, v);  // 2^31 milliseconds
  EXPECT_EQ(v, lowest);
  cv_date_to_jul1950(2020, 1, lowest, v);
  cv_date_to_weekn(2020, 1, lowest, v);
  // -2147483648 days divided by 7 is about -306783378, so the week stays a large negative number.
  EXPECT_LT(v, -300000000);
  int32_t y = 2020, m = 0, d = 0;
  cv_weekn_to_date(lowest, y, m, d);
  // Seven times this week number does not fit in int32_t. The date goes back only into December of
  // the year before, and the day is clamped to the lowest value.
  EXPECT_EQ(y, 2019);
  EXPECT_EQ(m, 12);
  EXPECT_EQ(d, lowest);
  int32_t h = -1, mi = -1, s = -1;
  // Converting NaN to an integer is undefined in C++, so it must be caught before the split; it
  // reads as midnight.
  cv_dech_to_hms(std::nanf(""), h, mi, s);
  EXPECT_EQ((std::vector<int32_t>{h, mi, s}), (std::vector<int32_t>{0, 0, 0}));
  cv_dech_to_hms(3e38f, h, mi, s);  // no undefined conversion, whatever the digits
}

// Each refusal prints its lines on standard output, then stops with its
// text on standard error and status 1.
struct Refusal {
  // Becomes the suffix of the test name, where GoogleTest takes only letters, digits and
  // underscores and no duplicates.
  const char* name;
  // A plain function pointer accepts only lambdas without captures, which is why the outputs they
  // write to are at namespace scope.
  void (*call)();
  const char* out;
  const char* err;
};

class CalendarRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(CalendarRefusal, PrintsItsLinesAndStops) {
  const Refusal& c = GetParam();
  const auto r = run_in_child(c.call);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.err);
}

// Shared outputs for the refusal calls; no expectation reads them.
int32_t a, b, d;

// The function named in a text is the one that refused, not always the one called: cv_date_to_dotw
// refuses through cv_date_to_jul2000, and a count of -1 is refused as day 0 by cv_doty_to_date.
// The order of checks is fixed too: with year 1899 and month 13, the year is reported.
INSTANTIATE_TEST_SUITE_P(
    Calendar, CalendarRefusal,
    ::testing::Values(
        Refusal{"leap_year_1899", [] { cp_leap_year(1899, a); },
                " *** Zencalib/cp_leap_year: iyear=         1899\n"
                " *** Zencalib/cp_leap_year: iyear must be > 1900\n",
                "*** Zencalib/cp_leap_year: iyear must be > 1900\n"},
        Refusal{"month_length_13", [] { cp_nbday_in_month(2020, 13, a); },
                " *** Zencalib/cp_nbday_in_month: month=           13\n"
                " *** Zencalib/cp_nbday_in_month: month must be >0 and <13\n",
                "*** Zencalib/cp_nbday_in_month: month must be >0 and <13\n"},
        Refusal{"doty_month_0", [] { cv_date_to_doty(2020, 0, 1, a); },
                " *** Zencalib/cv_date_to_doty: imonth =            0\n"
                " *** Zencalib/cv_date_to_doty: imonth must be >0 and <13\n",
                "*** Zencalib/cv_date_to_doty: imonth must be >0 and <13\n"},
        Refusal{"doty_feb_29_common_year", [] { cv_date_to_doty(2023, 2, 29, a); },
                " *** Zencalib/cv_date_to_doty: iday=           29\n"
                " *** Zencalib/cv_date_to_doty: this month has only          28 days\n",
                "*** Zencalib: error iday in cv_date_to_doty\n"},
        Refusal{"doty_checks_year_before_month", [] { cv_date_to_doty(1899, 13, 1, a); },
                " *** Zencalib/cp_leap_year: iyear=         1899\n"
                " *** Zencalib/cp_leap_year: iyear must be > 1900\n",
                "*** Zencalib/cp_leap_year: iyear must be > 1900\n"},
        Refusal{"day_366_common_year", [] { cv_doty_to_date(366, 2023, a, b); },
                " *** Zencalib/cv_doty_to_date: idoy=          366\n"
                " *** Zencalib/cv_doty_to_date: iyear not a leap year\n"
                "                       no more than 365 day\n",
                "*** Zencalib/cv_doty_to_date: iyear not a leap year\n"},
        Refusal{"day_0", [] { cv_doty_to_date(0, 2023, a, b); },
                " *** Zencalib/cv_doty_to_date: idoy=            0\n"
                " *** Zencalib/cv_doty_to_date: idoy must be > 0\n",
                "*** Zencalib/cv_doty_to_date: idoy must be > 0\n"},
        Refusal{"day_367_leap_year", [] { cv_doty_to_date(367, 2024, a, b); },
                " *** Zencalib/cv_doty_to_date: idoy=          367\n"
                " *** Zencalib/cv_doty_to_date: idoy must be < 367\n",
                "*** Zencalib/cv_doty_to_date: idoy must be < 367\n"},
        Refusal{"jul1950_before_1950", [] { cv_date_to_jul1950(1949, 12, 31, a); },
                " *** Zencalib/cv_date_to_jul1950: iyear=         1949\n"
                " *** Zencalib/cv_date_to_jul1950: iyear must be > 1950\n",
                "*** Zencalib/cv_date_to_jul1950: iyear must be > 1950\n"},
        Refusal{"jul2000_before_1950", [] { cv_date_to_jul2000(1949, 12, 31, a); },
                " *** Zencalib/cv_date_to_jul2000: iyear=         1949\n"
                " *** Zencalib/cv_date_to_jul2000: iyear must be > 1950\n",
                "*** Zencalib/cv_date_to_jul2000: iyear must be > 1950\n"},
        Refusal{"day_of_week_before_1950", [] { cv_date_to_dotw(1949, 1, 1, a); },
                " *** Zencalib/cv_date_to_jul2000: iyear=         1949\n"
                " *** Zencalib/cv_date_to_jul2000: iyear must be > 1950\n",
                "*** Zencalib/cv_date_to_jul2000: iyear must be > 1950\n"},
        Refusal{"count_past_3000", [] { cv_jul1950_to_date(383870, a, b, d); },
                " *** Zencalib/cv_jul1950_to_date: jd50=       383870\n"
                " *** Zencalib/cv_jul1950_to_date: jd50 leads year > 3000\n",
                "*** Zencalib/cv_jul1950_to_date: jd50 leads year > 3000\n"},
        Refusal{"negative_count", [] { cv_jul1950_to_date(-1, a, b, d); },
                " *** Zencalib/cv_doty_to_date: idoy=            0\n"
                " *** Zencalib/cv_doty_to_date: idoy must be > 0\n",
                "*** Zencalib/cv_doty_to_date: idoy must be > 0\n"},
        Refusal{"week_53_of_2021",
                [] {
                  int32_t y = 2021;
                  // Week 1 of 2021 starts on day 4, so week 53 would start on day 4 + 52 * 7 =
                  // 368, past the end of the year. For 2020 the same sum from day -1 gives 363, 28
                  // December, which is accepted.
                  cv_weekn_to_date(53, y, a, b);
                },
                " *** Zencalib/cv_doty_to_date: idoy=          368\n"
                " *** Zencalib/cv_doty_to_date: iyear not a leap year\n"
                "                       no more than 365 day\n",
                "*** Zencalib/cv_doty_to_date: iyear not a leap year\n"},
        Refusal{"english_month_13",
                [] {
                  std::string s(9, ' ');
                  // Month numbers are not reduced as weekday numbers are: 13 stops the run instead
                  // of reading as January.
                  cp_en_month_name(13, s, a);
                },
                " *** Zencalib/cp_en_month_name: month=           13\n"
                " *** Zencalib/cp_en_month_name: month must be >0 and <13\n",
                "*** Zencalib/cp_en_month_name: month must be >0 and <13\n"},
        Refusal{"french_month_0",
                [] {
                  std::string s(9, ' ');
                  cp_fr_month_name(0, s, a);
                },
                " *** Zencalib/cp_fr_month_name: month=            0\n"
                " *** Zencalib/cp_fr_month_name: month must be >0 and <13\n",
                "*** Zencalib/cp_fr_month_name: month must be >0 and <13\n"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
