/*
 * Checks how ISO date strings are built, read, validated, tidied and compared, including the exact
 * text printed when a call stops the program. The encode and decode helpers wrap the eight
 * separate arguments in a Fields value, so results can be compared and printed as one. Stopping
 * calls go through expect_stop, and calls that only warn run in a child whose output is captured.
 * The closing test feeds encoded strings back into the decoder and allows for the seconds being
 * read in single precision.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/list_output.hpp"
#include "stop_check.hpp"
#include "time/libtime.hpp"

namespace {

using timetest::expect_stop;

const std::string kStopEncode = "lib_time.o/encode_datisos        : *** ERROR !! Program aborted !";
const std::string kStopDecode = "lib_time.o/decode_datiso         : *** ERROR !! Program aborted !";

// The members stand in the argument order of encode_datiso and decode_datiso, and the tests fill
// them by position, so reordering them would change what every brace list means. A us of -1 asks
// the encoder for the millisecond form.
struct Fields {
  std::int32_t y, mo, d, h, mi, s, ms, us;
  bool operator==(const Fields&) const = default;
};

// Lets a failed check show the fields in readable form and allows "<< f" in the messages below.
std::ostream& operator<<(std::ostream& os, const Fields& f) {
  return os << f.y << "-" << f.mo << "-" << f.d << " " << f.h << ":" << f.mi << ":" << f.s << " "
            << f.ms << " " << f.us;
}

std::string encode(const Fields& f, std::size_t length) {
  // The length of s decides whether the result fits, is padded with blanks or stops the program.
  std::string s(length, '?');
  libtime::encode_datiso(f.y, f.mo, f.d, f.h, f.mi, f.s, f.ms, f.us, s);
  return s;
}

Fields decode(std::string_view s) {
  // No expected result contains -7, so a field that decode_datiso leaves unset makes the
  // comparison fail.
  Fields f{-7, -7, -7, -7, -7, -7, -7, -7};
  libtime::decode_datiso(s, f.y, f.mo, f.d, f.h, f.mi, f.s, f.ms, f.us);
  return f;
}

TEST(EncodeDatiso, MillisecondAndMicrosecondForms) {
  EXPECT_EQ(encode({2024, 2, 29, 23, 59, 59, 999, -1}, 24), "2024-02-29T23:59:59.999Z");
  // Milliseconds and microseconds take three digits each: 999 and 5 become 999005.
  EXPECT_EQ(encode({2024, 2, 29, 23, 59, 59, 999, 5}, 27), "2024-02-29T23:59:59.999005Z");
  EXPECT_EQ(encode({2024, 2, 29, 23, 59, 59, 999, -1}, 30), "2024-02-29T23:59:59.999Z      ");
  EXPECT_EQ(encode({1, 1, 1, 0, 0, 0, 0, 0}, 28), "0001-01-01T00:00:00.000000Z ");
}

TEST(EncodeDatiso, ValuesThatDoNotFitBecomeAsterisks) {
  // 12345 has five digits for four places, and -1 needs a sign as well as its two digits, so both
  // fields turn into asterisks.
  EXPECT_EQ(encode({12345, 2, 29, -1, 0, 0, 0, -1}, 24), "****-02-29T**:00:00.000Z");
  // Only the width counts, not the range: 24, 60 and 61 are written as they are, while 1000 is too
  // wide for either three-digit fraction field.
  EXPECT_EQ(encode({2024, 100, -3, 24, 60, 61, 1000, 1000}, 27), "2024-**-**T24:60:61.******Z");
}

TEST(EncodeDatiso, TooShortStops) {
  expect_stop(
      [] {
        encode({2024, 2, 29, 23, 59, 59, 999, -1}, 23);
      },
      {" *** error in encode_datiso", " *** ABORTED !",
       " ENCODE_DATISO *** ABORTED ! DATISO < 24 CHARACTERS     ***"},
      kStopEncode);
  expect_stop(
      [] {
        // The same 24 characters are enough with a us of -1; a us of 5 raises the minimum to 27.
        encode({2024, 2, 29, 23, 59, 59, 999, 5}, 24);
      },
      {" *** ABORTED !", " ENCODE_DATISO *** ABORTED ! DATISO < 27 CHARACTERS     ***"},
      kStopEncode);
}

TEST(DecodeDatiso, AcceptedLayouts) {
  EXPECT_EQ(decode("2024-02-29Z"), (Fields{2024, 2, 29, 0, 0, 0, 0, 0}));
  EXPECT_EQ(decode("2024-02-29Z                 "), (Fields{2024, 2, 29, 0, 0, 0, 0, 0}));
  EXPECT_EQ(decode("2024-02-29T12:30:45Z"), (Fields{2024, 2, 29, 12, 30, 45, 0, 0}));
  // The digits after the point are a decimal fraction, not a count of milliseconds, so .5 gives
  // 500.
  EXPECT_EQ(decode("2024-02-29T12:30:45.5Z"), (Fields{2024, 2, 29, 12, 30, 45, 500, 0}));
  EXPECT_EQ(decode("2024-02-29T23:59:59.999Z"), (Fields{2024, 2, 29, 23, 59, 59, 999, 0}));
  EXPECT_EQ(decode("2024-02-29T23:59:59.250Z   "), (Fields{2024, 2, 29, 23, 59, 59, 250, 0}));
  // The separators are not looked at.
  EXPECT_EQ(decode("2024/02/29T12h30m45Z"), (Fields{2024, 2, 29, 12, 30, 45, 0, 0}));
}

TEST(DecodeDatiso, FractionReadInSinglePrecision) {
  // Near 45 the nearest float to 45.123456 is about 45.123455, which is why the microseconds get a
  // tolerance of 1.
  Fields f = decode("2024-02-29T12:30:45.123456Z");
  EXPECT_EQ(f.s, 45);
  EXPECT_EQ(f.ms, 123);
  EXPECT_NEAR(f.us, 456, 1);
  // 10.007 is stored slightly below its decimal value, and the split truncates, so it reads as 6
  // ms and 999 us instead of 7 ms.
  f = decode("2024-02-29T12:30:10.007Z");
  EXPECT_EQ(f.s, 10);
  EXPECT_EQ(f.ms, 6);
  EXPECT_EQ(f.us, 999);
}

TEST(DecodeDatiso, NoZStops) {
  // Only a capital Z ends a date. The two numbers after "len=" are the full length, 26, and the
  // length without trailing blanks, 24.
  expect_stop([] { decode("2024-02-29T12:30:45.500z  "); },
              {" *** error in decode_datiso", " ***/ BAD DATE FORMAT: 2024-02-29T12:30:45.500z  ",
               " ***/ len=          26          24",
               " DECODE_DATISO *** ABORTED ! ERROR ON ISO DATE, NO Z    ***"},
              kStopDecode);
}

TEST(DecodeDatiso, WrongLayoutStops) {
  // Each string ends in Z, so it passes the first test and fails on its layout: a blank where the
  // T belongs, missing seconds, a one-digit second and a two-digit year. Unlike the dashes and
  // colons, the T is required.
  for (const std::string s : {"2024-02-29 12:30:45.500Z", "2024-02-29T12:30Z",
                              "2024-02-29T12:30:4Z", "24-02-29T12:30:45.500Z"}) {
    expect_stop([s] { decode(s); },
                {" *** error in decode_datiso", " ***/ BAD DATE FORMAT: " + s,
                 " DECODE_DATISO *** ABORTED ! ERROR ON ISO DATE FORMAT   ***"},
                kStopDecode);
  }
}

TEST(DecodeDatiso, FieldThatIsNotAnIntegerStops) {
  // The layouts are right here but one field is not a number: a letter among the digits, blank
  // seconds, or the letter O in the year.
  for (const std::string s : {"2024-0x-29T12:30:45.500Z   ", "2024-02-29T12:3a:45Z",
                              "2024-02-29T12:30:  Z", "2O24-02-29Z"}) {
    // The message shows the date without its trailing blanks, which substr removes from the
    // expected text; only the first string has any.
    expect_stop([s] { decode(s); },
                {" lib_time.o/decode_datiso : datiso=" + s.substr(0, s.find_last_not_of(' ') + 1),
                 " DECODE_DATISO *** ABORTED ! Input data have a bad format ***"},
                kStopDecode);
  }
  // Seconds with a fraction that is not a number: one line only.
  expect_stop([] { decode("2024-02-29T12:30:45.5.1Z"); },
              {" DECODE_DATISO *** ABORTED ! Input data have a bad format ***"}, kStopDecode);
}

TEST(CheckDatiso, BoundsOnly) {
  // Month 0, hour 24, minute and second 60 pass; so do negative fields.
  libtime::check_datiso("5000-00-31T24:60:60.999Z");
  libtime::check_datiso("2024-12-01T00:00:00.000999Z");
  // The minus sign takes one of the four year characters, so -999 is the lowest year that fits.
  libtime::check_datiso("-999-01-01Z");
  // A refused date would end the program, so getting this far is the result being tested.
  SUCCEED();
}

TEST(CheckDatiso, MarkerStandsUnderTheLastFaultyField) {
  // The marker is as wide as the lines of asterisks. It puts X under the faulty field and keeps
  // the separators that lead up to it. In the last case month 13 is wrong too, but the hour test
  // comes later and replaces its marker, leaving TXX under "T25".
  const struct {
    std::string datiso;
    std::string marker;
  } cases[] = {
      {"5001-01-01T00:00:00.000Z", "XXXX                       "},
      {"2024-13-01T00:00:00.000Z", "    -XX                    "},
      {"2024-01-32T00:00:00.000Z", "    -  -XX                 "},
      {"2024-01-01T25:00:00.000Z", "    -  -  TXX              "},
      {"2024-01-01T00:61:00.000Z", "    -  -  T  :XX           "},
      {"2024-01-01T00:00:61.000Z", "    -  -  T  :  :XX        "},
      {"2024-13-01T25:00:00.000Z", "    -  -  TXX              "},  // the last test wins
  };
  for (const auto& c : cases) {
    expect_stop([&] { libtime::check_datiso(c.datiso); },
                {std::string(27, '*'), c.datiso, c.marker, std::string(27, '*'),
                 " check_datiso    *** ABORTED ! iso date not correct ***"},
                "lib_time.o/check_datiso          : *** ERROR !! Program aborted !");
  }
}

TEST(DecodeDatiso, FailuresReachCheckDatiso) {
  // check_datiso decodes the string before it tests any bounds, so a missing Z is reported by
  // decode_datiso and no marker is printed.
  expect_stop([] { libtime::check_datiso("2024-01-01"); },
              {" *** error in decode_datiso", " ***/ BAD DATE FORMAT: 2024-01-01",
               " ***/ len=          10          10",
               " DECODE_DATISO *** ABORTED ! ERROR ON ISO DATE, NO Z    ***"},
              kStopDecode);
}

TEST(CleanDatiso, BlanksTAndZ) {
  std::string p(24, '?');
  libtime::clean_datiso("2024-02-29T12:30:45.500Z", p);
  EXPECT_EQ(p, "2024-02-29 12:30:45.500 ");
  // A target longer than the date is filled up with blanks.
  p.assign(30, '?');
  libtime::clean_datiso("2024-02-29T12:30:45.500Z", p);
  EXPECT_EQ(p, "2024-02-29 12:30:45.500       ");
  p.assign(12, '?');  // cut: the "T" goes, the "Z" lies beyond
  libtime::clean_datiso("2024-02-29T12:30:45.500Z", p);
  EXPECT_EQ(p, "2024-02-29 1");
}

TEST(CleanDatiso, MissingTOrZOnlyWarns) {
  const auto r = testing_support::run_in_child([] {
    std::string p(24, '?');
    libtime::clean_datiso("2024-02-29 12:30:45.500Z", p);
    common::print_line(p);
    // Without a Z the T stays as well, just as the Z stayed in the call above: both letters have
    // to be found before either is blanked. What remains is a padded copy of the input.
    libtime::clean_datiso("2024-02-29T12:30:45.500", p);
    common::print_line(p);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            " clean_datiso: pas de champ \"T\" dans datiso\n"
            "2024-02-29 12:30:45.500Z\n"
            " clean_datiso: pas de champ \"Z\" dans datiso\n"
            "2024-02-29T12:30:45.500 \n");
}

TEST(EncodeDatpat, AlwaysA27CharacterWorkString) {
  std::string p(27, '?');
  // With -1 the three microsecond places are left blank, so the text still fills 27 characters. A
  // shorter target, such as the 20 characters below, receives the beginning of that string and
  // nothing stops.
  libtime::encode_datpat(2024, 2, 29, 12, 30, 45, 500, -1, p);
  EXPECT_EQ(p, "2024-02-29 12:30:45.500    ");
  libtime::encode_datpat(2024, 2, 29, 12, 30, 45, 500, 7, p);
  EXPECT_EQ(p, "2024-02-29 12:30:45.500007 ");
  p.assign(20, '?');
  libtime::encode_datpat(2024, 2, 29, 12, 30, 45, 500, 7, p);
  EXPECT_EQ(p, "2024-02-29 12:30:45.");
}

TEST(CompareDatiso, OrderToTheMillisecond) {
  // icomp is 1 when b is later, -1 when a is later and 0 when both fall in the same millisecond.
  // The pair .000123 and .000999 differs only in microseconds and so counts as equal.
  const struct {
    std::string a, b;
    std::int32_t icomp;
  } cases[] = {
      {"2024-01-01T00:00:00.000Z", "2024-01-01T00:00:00.001Z", 1},
      {"2024-01-01T00:00:00.001Z", "2024-01-01T00:00:00.000Z", -1},
      {"2024-01-01T00:00:00.000123Z", "2024-01-01T00:00:00.000999Z", 0},
      {"2023-12-31T23:59:59.999Z", "2024-01-01T00:00:00.000Z", 1},
      {"2024-02-01T00:00:00.000Z", "2024-01-31T23:59:59.999Z", -1},
      {"2024-01-01T10:00:00.000Z", "2024-01-01T09:59:59.999Z", -1},
      {"2024-01-01T00:00:00.500Z", "2024-01-01T00:00:00.500Z", 0},
      {"2024-01-01T00:00:00.000Z", "2024-01-02Z", 1},  // different dates: no time read
  };
  for (const auto& c : cases) {
    // 99 is not a possible outcome, so a result that was never set is noticed.
    std::int32_t icomp = 99;
    libtime::compare_datiso(c.a, c.b, icomp);
    EXPECT_EQ(icomp, c.icomp) << c.a << " " << c.b;
  }
}

TEST(CompareDatiso, FieldsThatCannotBeReadStop) {
  // The first and last strings have the same date as the other operand, so their time has to be
  // read: one lacks milliseconds and the other has no time at all. The middle one already fails on
  // its month.
  for (const std::string s : {"2024-01-01T00:00:00Z", "2024-0a-01T00:00:00.000Z", "2024-01-01"}) {
    expect_stop(
        [s] {
          std::int32_t icomp = 0;
          libtime::compare_datiso("2024-01-01T00:00:00.000Z", s, icomp);
        },
        {" lib_time.o/compare_datiso : datiso=" + s,
         " COMPARE_DATISO *** ABORTED ! Input data have a bad format ***"},
        "lib_time.o/compare_datiso        : *** ERROR !! Program aborted !");
  }
}

// Instants across leap days, year ends, 1950, 2000 and 2099.
const Fields kInstants[] = {
    {1950, 1, 1, 0, 0, 0, 0, 0},          {1950, 12, 31, 23, 59, 59, 999, 999},
    {1951, 1, 1, 0, 0, 0, 0, 1},          {1999, 12, 31, 23, 59, 59, 999, 0},
    {2000, 1, 1, 0, 0, 0, 0, 0},          {2000, 2, 29, 12, 0, 0, 500, 250},
    {2000, 3, 1, 0, 0, 0, 1, 0},          {2023, 2, 28, 23, 59, 59, 999, 999},
    {2024, 2, 29, 23, 59, 59, 999, 0},    {2024, 12, 31, 23, 59, 59, 0, 0},
    {2099, 12, 31, 23, 59, 59, 999, 999}, {2100, 3, 1, 6, 7, 8, 9, 10},
};

// The fraction of the seconds is read in single precision: the fields come
// back exactly down to the millisecond (a millisecond can read as one less
// and 999 microseconds), the microseconds only to the float's resolution.
TEST(EncodeDatiso, DecodeGivesBackTheFields) {
  // Reduces the time to one number, so that a carry between fields, such as second 59 read as 60,
  // counts as the microsecond it really is. The LL constants are needed because a day has
  // 86400000000 microseconds, too many for 32 bits.
  const auto micros_of_day = [](const Fields& f) {
    return ((f.h * 3600LL + f.mi * 60LL + f.s) * 1000 + f.ms) * 1000 + f.us;
  };
  for (const Fields& f : kInstants) {
    const Fields m = decode(encode({f.y, f.mo, f.d, f.h, f.mi, f.s, f.ms, -1}, 24));
    // Milliseconds and microseconds are set to zero here and checked as a sum on the next line,
    // since 7 ms may come back as 6 ms and 999 us.
    EXPECT_EQ((Fields{m.y, m.mo, m.d, m.h, m.mi, m.s, 0, 0}),
              (Fields{f.y, f.mo, f.d, f.h, f.mi, f.s, 0, 0}));
    EXPECT_NEAR(m.ms * 1000 + m.us, f.ms * 1000, 1) << f;
    const Fields u = decode(encode(f, 27));
    // Only the date is compared field by field. In the microsecond form even the seconds can round
    // up to 60, so the time is left to micros_of_day.
    EXPECT_EQ((Fields{u.y, u.mo, u.d, 0, 0, 0, 0, 0}), (Fields{f.y, f.mo, f.d, 0, 0, 0, 0, 0}));
    EXPECT_NEAR(micros_of_day(u), micros_of_day(f), 1) << f;
  }
  // 59.999999 is 60 in single precision.
  EXPECT_EQ(decode("2099-12-31T23:59:59.999999Z"), (Fields{2099, 12, 31, 23, 59, 60, 0, 0}));
}

}  // namespace
