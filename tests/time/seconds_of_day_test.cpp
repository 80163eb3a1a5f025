/*
 * Checks the conversions between a count of seconds and its days, hours, minutes, seconds,
 * milliseconds and microseconds, in single and double precision, and the similar pair for
 * milliseconds of the day. The helpers split_double and split_single gather the six output
 * arguments in a Split, so expected values can be written as one list. Ordinary values are
 * compared after splitting or after a round trip. Values that cannot be split, and fields out of
 * range, must stop the program with fixed lines.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "stop_check.hpp"
#include "time/libtime.hpp"
#include "time/time_internal.hpp"

namespace {

using timetest::expect_stop;

// The members follow the argument order of the split routines, and the expected values are filled
// in by position.
struct Split {
  std::int32_t nbday, ih, im, is, ims, imc;
  bool operator==(const Split&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Split& s) {
  return os << s.nbday << "d " << s.ih << ":" << s.im << ":" << s.is << " " << s.ims << "ms "
            << s.imc << "us";
}

// v is a reference because the split also changes the caller's value: a negative one comes back
// with the borrowed days added. Tests check it after the call.
Split split_double(double& v) {
  Split s{};
  libtime::codecsecdblinv(v, s.nbday, s.ih, s.im, s.is, s.ims, s.imc);
  return s;
}

Split split_single(float& v) {
  Split s{};
  libtime::codecsecinv(v, s.nbday, s.ih, s.im, s.is, s.ims, s.imc);
  return s;
}

TEST(Codecsec, SumsDaysToMicroseconds) {
  double d = 0.0;
  libtime::codecsecdbl(1, 0, 0, 0, 500, 250, d);
  EXPECT_DOUBLE_EQ(d, 86400.50025);
  libtime::codecsecdbl(0, 1, 2, 3, 4, 5, d);
  EXPECT_DOUBLE_EQ(d, 3723.004005);
  // One day back plus 23:59:59 leaves exactly one second below zero.
  libtime::codecsecdbl(-1, 23, 59, 59, 0, 0, d);
  EXPECT_EQ(d, -1.0);
  float f = 0.0f;
  libtime::codecsec(0, 1, 2, 3, 4, 5, f);
  EXPECT_EQ(f, static_cast<float>(3723.004005));
  // The whole seconds do not overflow for large day counts.
  libtime::codecsecdbl(30000, 0, 0, 0, 0, 0, d);
  EXPECT_EQ(d, 2592000000.0);
}

TEST(Codecsecdblinv, SplitsAndBorrowsDays) {
  // A negative value gets whole days added until it is no longer negative. -90000.25 needs two:
  // adding 172800 gives 82799.75, which is 22:59:59.75 with a day count of -2. Positive values
  // keep their days, so 1.0e9 comes back unchanged although 11574 days were split off.
  const struct {
    double in;
    Split out;
    double after;  // the caller's value afterwards
  } cases[] = {
      {-1.0, {-1, 23, 59, 59, 0, 0}, 86399.0},
      {86400.0 * 2 + 3661.5, {2, 1, 1, 1, 500, 0}, 86400.0 * 2 + 3661.5},
      {0.0, {0, 0, 0, 0, 0, 0}, 0.0},
      {86399.999, {0, 23, 59, 59, 998, 999}, 86399.999},  // truncated, as 10.007 gives 6 ms
      {3723.004005, {0, 1, 2, 3, 4, 5}, 3723.004005},
      {-90000.25, {-2, 22, 59, 59, 750, 0}, 82799.75},
      {1.0e9, {11574, 1, 46, 40, 0, 0}, 1.0e9},
  };
  for (const auto& c : cases) {
    double v = c.in;
    const Split s = split_double(v);
    EXPECT_EQ(s.nbday, c.out.nbday) << c.in;
    EXPECT_EQ(s.ih, c.out.ih) << c.in;
    EXPECT_EQ(s.im, c.out.im) << c.in;
    EXPECT_EQ(s.is, c.out.is) << c.in;
    EXPECT_EQ(s.ims, c.out.ims) << c.in;
    EXPECT_NEAR(s.imc, c.out.imc, 1) << c.in;  // the last microsecond is a rounding
    EXPECT_EQ(v, c.after) << c.in;
  }
}

TEST(Codecsecinv, SplitsInSinglePrecision) {
  float v = 3661.5f;
  EXPECT_EQ(split_single(v), (Split{0, 1, 1, 1, 500, 0}));
  EXPECT_EQ(v, 3661.5f);
  v = -90000.0f;
  EXPECT_EQ(split_single(v), (Split{-2, 23, 0, 0, 0, 0}));
  EXPECT_EQ(v, 82800.0f);
  // A tiny negative value borrows a day and comes back as 24:00:00.
  v = -1.0e-10f;
  // -1.0e-10 + 86400 rounds to exactly 86400 in single precision, so the remainder is a full day.
  // Hour 24 has to pass the range check for this case.
  EXPECT_EQ(split_single(v), (Split{-1, 24, 0, 0, 0, 0}));
  // Near the end of a day single precision keeps milliseconds only roughly.
  v = 86399.123f;  // stored as 86399.125
  // Floats of this size are 1/128 s apart, so .123 cannot be held and 125 ms is the correct result
  // for the stored value.
  EXPECT_EQ(split_single(v), (Split{0, 23, 59, 59, 125, 0}));
}

TEST(Codecsec, RoundTripInDoublePrecision) {
  const Split cases[] = {{0, 0, 0, 0, 0, 0},        {0, 23, 59, 59, 999, 999}, {1, 0, 0, 0, 0, 1},
                         {365, 12, 30, 45, 500, 0}, {18262, 6, 7, 8, 9, 10},   {-1, 0, 0, 1, 0, 0}};
  for (const Split& c : cases) {
    double v = 0.0;
    libtime::codecsecdbl(c.nbday, c.ih, c.im, c.is, c.ims, c.imc, v);
    const Split s = split_double(v);
    EXPECT_EQ(s.nbday, c.nbday) << c;
    // The time is compared as one total of seconds, and the fractions as one total of microseconds
    // below, because truncation may turn 9 ms and 0 us into 8 ms and 999 us.
    EXPECT_EQ(s.ih * 3600 + s.im * 60 + s.is, c.ih * 3600 + c.im * 60 + c.is) << c;
    EXPECT_NEAR(s.ims * 1000 + s.imc, c.ims * 1000 + c.imc, 1) << c;
  }
}

TEST(Comilday, MillisecondsOfTheDay) {
  std::int32_t ms = 0;
  libtime::comilday(1, 2, 3, 4, ms);
  // 1 * 3600000 + 2 * 60000 + 3 * 1000 + 4 = 3723004.
  EXPECT_EQ(ms, 3723004);
  libtime::comilday(23, 59, 59, 999, ms);
  EXPECT_EQ(ms, 86399999);
  std::int32_t h = 0, m = 0, s = 0, x = 0;
  libtime::comildayinv(3723004, h, m, s, x);
  EXPECT_EQ((Split{0, h, m, s, x, 0}), (Split{0, 1, 2, 3, 4, 0}));
  // No range test; divisions truncate toward zero.
  libtime::comildayinv(-3723004, h, m, s, x);
  // Each field keeps the sign of the whole, so a negative input gives negative parts and no day is
  // borrowed.
  EXPECT_EQ((Split{0, h, m, s, x, 0}), (Split{0, -1, -2, -3, -4, 0}));
  libtime::comildayinv(90000000, h, m, s, x);
  EXPECT_EQ((Split{0, h, m, s, x, 0}), (Split{0, 25, 0, 0, 0, 0}));
}

// Large single-precision values: the day count rounds up in single precision
// and the rest of the day comes out negative.
TEST(Codecsecinv, FieldOutOfRangeStops) {
  const std::string stop = "lib_time.o/codecsecinv           : *** ERROR !! Program aborted !";
  expect_stop(
      [] {
        // The quotient is about 2274583.89 days, but floats of that size are 0.25 apart, so it
        // becomes 2274584. That is some 9,200 s more than the value holds, and the remainder gives
        // hour -2.
        float v = 1.96524048e+11f;
        split_single(v);
      },
      {" ***/ NBDAY,IH=     2274584          -2",
       " CODECSECINV    *** ABORTED ! ERROR ON IH                ***"},
      stop);
  expect_stop(
      [] {
        // Here the rounded day count is 3,456 s too high. That is less than an hour, so the hour
        // truncates to 0 and the first wrong field is the minute, -57.
        float v = 5.66190342e+11f;
        split_single(v);
      },
      {" ***/ NBDAY,IH,IM=     6553129           0         -57",
       " CODECSECINV    *** ABORTED ! ERROR ON IM                ***"},
      stop);
}

// The five range checks of both splits, fed directly with out-of-range fields
// (ordinary values never produce them in double precision).
TEST(Codecsecinv, EveryRangeCheckStopsWithItsLines) {
  // Fields are tested from hour to microsecond, so each case keeps the earlier ones valid to reach
  // its own check. The printed values change on the way: the day count is shown up to the seconds
  // test and dropped after it.
  const struct {
    Split fields;
    std::string first_line;
    std::string field;
  } cases[] = {
      {{3, 25, 0, 0, 0, 0}, " ***/ NBDAY,IH=           3          25", "IH                "},
      {{3, -1, 0, 0, 0, 0}, " ***/ NBDAY,IH=           3          -1", "IH                "},
      {{3, 4, 60, 0, 0, 0},
       " ***/ NBDAY,IH,IM=           3           4          60",
       "IM                "},
      {{3, 4, 5, -1, 0, 0},
       " ***/ NBDAY,IH,IM,IS=           3           4           5          -1",
       "IS                "},
      {{3, 4, 5, 6, 1000, 0},
       " ***/ IH,IM,IS,IMS=           4           5           6        1000",
       "IMS               "},
      {{3, 4, 5, 6, 7, -1}, " ***/ IMC=          -1", "IMC               "},
  };
  // Both precisions share one check function. The flag only changes the routine name in the
  // messages, padded with blanks to equal width in the second line.
  for (bool dbl : {false, true}) {
    for (const auto& c : cases) {
      const Split f = c.fields;
      expect_stop(
          [&] { libtime::detail::check_time_split(dbl, f.nbday, f.ih, f.im, f.is, f.ims, f.imc); },
          {c.first_line, std::string(dbl ? " CODECSECDBLINV" : " CODECSECINV   ") +
                             " *** ABORTED ! ERROR ON " + c.field + "***"},
          dbl ? "lib_time.o/codecsecdblinv        : *** ERROR !! Program aborted !"
              : "lib_time.o/codecsecinv           : *** ERROR !! Program aborted !");
    }
  }
}

// Values too large to split (or not numbers) stop instead of borrowing days
// for ever.
TEST(Codecsecinv, ValueBeyondAnyDayCountStops) {
  expect_stop(
      [] {
        // Adding 86400 to a double of this size leaves it unchanged, so repeated borrowing would
        // never bring it up to zero.
        double v = -1.0e300;
        split_double(v);
      },
      {" ***/ SECDBL=  -1.0000000000000001E+300",
       " CODECSECDBLINV *** ABORTED ! ERROR ON NBDAY             ***"},
      "lib_time.o/codecsecdblinv        : *** ERROR !! Program aborted !");
  expect_stop(
      [] {
        // NaN makes every ordered comparison false, so a plain test for a too large value would
        // not catch it; it has to end in the same stop.
        double v = std::numeric_limits<double>::quiet_NaN();
        split_double(v);
      },
      {" ***/ SECDBL=                       NaN",
       " CODECSECDBLINV *** ABORTED ! ERROR ON NBDAY             ***"},
      "lib_time.o/codecsecdblinv        : *** ERROR !! Program aborted !");
  expect_stop(
      [] {
        float v = -1.0e30f;
        split_single(v);
      },
      {" ***/ DECSEC=  -1.00000002E+30",
       " CODECSECINV    *** ABORTED ! ERROR ON NBDAY             ***"},
      "lib_time.o/codecsecinv           : *** ERROR !! Program aborted !");
}

TEST(Codecsecinv, LargestValuesStillSplit) {
  double v = -1099511627776.0;  // 2^40 s, about 34,800 years back
  // 12725830 days are 1099511712000 s, which is 84224 s more than 2^40. That remainder is
  // 23:23:44, and v holds it after the call.
  EXPECT_EQ(split_double(v), (Split{-12725830, 23, 23, 44, 0, 0}));
  EXPECT_EQ(v, 84224.0);
  float f = -1099511627776.0f;
  const Split s = split_single(f);
  // Near 2^40 neighbouring floats are at least 65536 s apart, so days cannot be added exactly.
  // Only limits are checked: enough days borrowed, and a remainder between zero and one full day.
  EXPECT_LE(s.nbday, -12725830);
  EXPECT_GE(f, 0.0f);
  EXPECT_LE(f, 86400.0f);
}

}  // namespace
