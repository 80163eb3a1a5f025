/*
 * Checks shifting ISO date strings by a number of seconds and taking the difference of two such
 * strings, around leap days, year ends and the limits of the supported years. Small helpers turn
 * the output-parameter calls into return values that can be compared directly. Calls that must
 * abort go through expect_stop with the lines and the stop message they should give. The last test
 * joins the operations: shifting, shifting back, subtracting and comparing have to agree with each
 * other.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "stop_check.hpp"
#include "time/libtime.hpp"

namespace {

using timetest::expect_stop;

// The length of out is the space offered to the routine: 24 holds the millisecond form exactly,
// while the microsecond form needs 27. Any '?' left in the result marks a position that was not
// written.
std::string shifted(std::string_view from, double sec, std::size_t length = 24) {
  std::string out(length, '?');
  libtime::addsecdbl_datiso(from, sec, out);
  return out;
}

std::string shifted_single(std::string_view from, float sec) {
  std::string out(27, '?');
  libtime::addsec_datiso(from, sec, out);
  return out;
}

double diff(std::string_view a, std::string_view b) {
  double d = 0.0;
  libtime::diff_datiso(a, b, d);
  return d;
}

TEST(AddsecdblDatiso, MillisecondInputStaysInMillisecondForm) {
  EXPECT_EQ(shifted("2024-02-29T23:59:59.999Z", 0.001), "2024-03-01T00:00:00.000Z");
  EXPECT_EQ(shifted("2000-01-01T00:00:00.000Z", -0.001), "1999-12-31T23:59:59.999Z");
  // The result is rounded to the nearest millisecond: .999 + .0006 = .9996 goes up and carries
  // through to the year, while the 0.0004 further down is rounded away.
  EXPECT_EQ(shifted("2023-12-31T23:59:59.999Z", 0.0006), "2024-01-01T00:00:00.000Z");
  EXPECT_EQ(shifted("2024-02-28T23:59:59.999Z", 0.0006), "2024-02-29T00:00:00.000Z");
  EXPECT_EQ(shifted("2024-02-29T12:00:00.000Z", 0.0004), "2024-02-29T12:00:00.000Z");
  // 365 days from 29 February 2024 lead to 28 February 2025, so the 366th lands on 1 March.
  EXPECT_EQ(shifted("2024-02-29T12:00:00.000Z", 86400.0 * 366), "2025-03-01T12:00:00.000Z");
  EXPECT_EQ(shifted("2024-02-29T12:00:00.000Z", 0.0, 27), "2024-02-29T12:00:00.000Z   ");
}

TEST(AddsecdblDatiso, OtherInputsGiveTheMicrosecondForm) {
  EXPECT_EQ(shifted("2024-02-29T23:59:59.999000Z", 0.0000015, 27), "2024-02-29T23:59:59.999001Z");
  // A string without milliseconds gets the longer form, even when it holds only a date. Here 90.25
  // s after midnight is 00:01:30.25.
  EXPECT_EQ(shifted("2024-02-29Z", 90.25, 27), "2024-02-29T00:01:30.250000Z");
  EXPECT_EQ(shifted("2024-02-29T12:00:00Z", -43200.5, 27), "2024-02-28T23:59:59.500000Z");
  // The microsecond form does not fit 24 characters.
  expect_stop([] { shifted("2024-02-29Z", 1.0, 24); },
              {" *** ABORTED !", " ENCODE_DATISO *** ABORTED ! DATISO < 27 CHARACTERS     ***"},
              "lib_time.o/encode_datisos        : *** ERROR !! Program aborted !");
}

TEST(AddsecDatiso, SinglePrecisionAlwaysWritesMicroseconds) {
  EXPECT_EQ(shifted_single("2024-12-31T23:59:59.000Z", 1.5f), "2025-01-01T00:00:00.500000Z");
  EXPECT_EQ(shifted_single("2024-03-01T00:00:00.000Z", -3600.0f), "2024-02-29T23:00:00.000000Z");
  EXPECT_EQ(shifted_single("2024-03-01Z", 0.25f), "2024-03-01T00:00:00.250000Z");
  expect_stop(
      [] {
        // 24 characters would do for addsecdbl_datiso with this input, but the single-precision
        // routine needs 27 whatever the input looks like.
        std::string out(24, '?');
        libtime::addsec_datiso("2024-02-29T12:00:00.000Z", 1.0f, out);
      },
      {" *** ABORTED !", " ENCODE_DATISO *** ABORTED ! DATISO < 27 CHARACTERS     ***"},
      "lib_time.o/encode_datisos        : *** ERROR !! Program aborted !");
}

// The stops come from the date routines underneath, and each message names the one that refused. A
// start in 1949 fails while the date is turned into a day count (cojd50); a result before 1950 or
// after 3000 fails while the count is turned back into a date.
TEST(AddsecDatiso, InheritedFailures) {
  // Before 1950 there is no day count.
  expect_stop([] { shifted("1950-01-01T00:00:00.000Z", -0.001); },
              {" day of the year must be grather than 0",
               " CDATDOTY : *** ABORTED ! DAY OF THE YEAR MUST BE >0 ***"},
              "lib_time.o/cdatdoty             : *** ERROR !! Program aborted !");
  expect_stop([] { shifted_single("1949-12-31T00:00:00.000Z", 1.0f); },
              {" *** cojd50: iyear must be grather than 1950"},
              "lib_time.o/cojd50                : *** ERROR !! Program aborted !");
  expect_stop([] { shifted("3000-12-31T23:59:59.999Z", 1.0); },
              {" julian day correspond to year grather than 3000",
               " CDATJD50 : *** ABORTED ! JULIAN DAY > YEAR 3000 ***"},
              "lib_time.o/cdatjd50             : *** ERROR !! Program aborted !");
  // The month length depends on the year, so February 2024 is reported with 29 days.
  expect_stop([] { shifted("2024-02-30T00:00:00.000Z", 1.0); },
              {" ***/ THIS MONTH HAS ONLY          29 DAYS",
               " CODOTY      *** ABORTED ! WRONG NUMBER OF DAYS       ***"},
              "lib_time.o/codoty                : *** ERROR !! Program aborted !");
  expect_stop([] { shifted("2024-02-29T12:00:00.000", 1.0); },
              {" *** error in decode_datiso", " ***/ BAD DATE FORMAT: 2024-02-29T12:00:00.000",
               " ***/ len=          23          23",
               " DECODE_DATISO *** ABORTED ! ERROR ON ISO DATE, NO Z    ***"},
              "lib_time.o/decode_datiso         : *** ERROR !! Program aborted !");
}

TEST(DiffDatiso, SecondsBetweenTwoStrings) {
  EXPECT_EQ(diff("2024-01-01T00:00:00.000Z", "2024-01-02T00:00:00.500Z"), 86400.5);
  EXPECT_EQ(diff("2024-01-02T00:00:00.500Z", "2024-01-01T00:00:00.000Z"), -86400.5);
  // 2024 has a 29 February between these dates and 2023 has not, hence two days against one.
  EXPECT_EQ(diff("2024-02-28Z", "2024-03-01Z"), 2 * 86400.0);
  EXPECT_EQ(diff("2023-02-28Z", "2023-03-01Z"), 86400.0);
  // Neither 1e-6 nor 3e-6 is exact in binary, so this difference needs a tolerance.
  EXPECT_NEAR(diff("2024-01-01T00:00:00.000001Z", "2024-01-01T00:00:00.000003Z"), 2e-6, 1e-9);
}

// 24,856 days and more apart: the day difference no longer fits 32 bits once
// multiplied by 86400, but the result stays right.
TEST(DiffDatiso, DatesFarApartDoNotOverflow) {
  EXPECT_EQ(diff("1950-01-01T00:00:00.000Z", "3000-12-31T23:59:59.500Z"),
            383869.0 * 86400.0 + 86399.5);
  EXPECT_EQ(diff("3000-12-31T00:00:00.000Z", "1950-01-01T00:00:00.000Z"), -383869.0 * 86400.0);
  // 24856 * 86400 = 2147558400 is the first whole-day product above the 32-bit limit of
  // 2147483647; 24855 days would still fit.
  EXPECT_EQ(diff("1950-01-01Z", "2018-01-20Z"), 24856.0 * 86400.0);
}

// Instants across leap days, year ends, 1950, 2000 and 2099, shifted forward
// and back: the string comes back, and the difference is the shift (to the
// few microseconds that reading the seconds in single precision costs).
TEST(AddsecdblDatiso, ShiftAndBackRoundTrip) {
  // All starts are in millisecond form, so shifted keeps that form both ways and its default
  // length of 24 is enough. 2100 is not a leap year, so the last entry plus 0.001 s must reach 1
  // March.
  const char* const instants[] = {
      "1950-01-01T00:00:00.000Z", "1950-12-31T23:59:59.999Z", "1999-12-31T23:59:59.999Z",
      "2000-01-01T00:00:00.000Z", "2000-02-28T23:59:59.500Z", "2000-02-29T12:00:00.001Z",
      "2023-02-28T23:59:59.999Z", "2024-02-29T23:59:59.999Z", "2024-12-31T23:59:59.009Z",
      "2099-12-31T23:59:59.999Z", "2100-02-28T23:59:59.999Z",
  };
  const double shifts[] = {
      0.001, 1.0, 59.5, 3600.0, 86400.0, 86400.0 * 365 + 0.007, 1.0e9 + 0.123, 86400.0 * 366 * 4};
  for (const char* s0 : instants) {
    for (double n : shifts) {
      const std::string s1 = shifted(s0, n);
      // The strings can be compared exactly because rounding to the millisecond absorbs the small
      // error of the single-precision seconds.
      EXPECT_EQ(shifted(s1, -n), s0) << s0 << " + " << n;
      // Between 32 and 64 neighbouring floats are about 3.8e-6 apart, so each string is read with
      // an error of at most 1.9e-6 s. Two readings together stay under 4e-6.
      EXPECT_NEAR(diff(s0, s1), n, 4e-6) << s0 << " + " << n;
      EXPECT_NEAR(diff(s1, s0), -n, 4e-6) << s0 << " + " << n;
      std::int32_t icomp = 0;
      libtime::compare_datiso(s0, s1, icomp);
      // The smallest shift is 0.001 s, just enough for a comparison that works to the millisecond;
      // 1 means that the second string is later.
      EXPECT_EQ(icomp, 1) << s0 << " + " << n;
    }
  }
}

}  // namespace
