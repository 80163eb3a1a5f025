// The format language (check, decode, encode, best formats, coordinate
// descriptors), the numeric helpers under it, the texts the value-drawing
// routines draw, and the written fields compared with the Fortran runtime.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "graphics/fatal_message.hpp"
#include "graphics/peltalib.hpp"
#include "graphics/text/value_text.hpp"
#include "support/test_support.hpp"

namespace {

using testing_support::run_in_child;

using graphics_test::expect_fatal;
using graphics_test::fatal_tail;

TEST(FormatCheck, AcceptsGoodFormatsAndStopsOnEachFault) {
  // Blanks after the closing parenthesis are accepted, and a good format prints nothing at all.
  for (const char* good : {"(f4.0)", "(i5)", "(E10.3)", "(f8.2)    "}) {
    const auto r = run_in_child([&] { peltalib::uverfor_(good, "pfiggrax"); });
    EXPECT_EQ(r.status, 0) << good;
    EXPECT_EQ(r.out, "") << good;
  }
  // The cases also fix the order of the checks. "(i5" has three characters and is reported as too
  // short, though its end is missing too; "(i15" has four and reaches the check of the end. "f8.2"
  // lacks both parentheses and the opening one is reported. Trailing blanks do not count towards
  // the length.
  const struct {
    const char* format;
    const char* message;
  } bad[] = {
      {"(x4.0)", "pfiggrax: format type i,f,e ou I,F,E seulement"},
      {"(i5", "pfiggrax: format inferieur a 4 caracteres"},
      {"(i15", "pfiggrax: le format ne se termine pas par )"},
      {"f8.2", "pfiggrax: le format ne commence pas par ("},
      {"(f8.2   ", "pfiggrax: le format ne se termine pas par )"},
      {"        ", "pfiggrax: format inferieur a 4 caracteres"},
  };
  // The caller's name is passed with trailing blanks, which must not appear in the message before
  // the colon.
  for (const auto& c : bad)
    expect_fatal([&] { peltalib::uverfor_(c.format, "pfiggrax     "); }, c.message);
}

TEST(FormatCheck, MessageIsCutTo80Characters) {
  const std::string caller(70, 'c');
  // 70 characters of name leave room for 10 more, so the message ends in the middle of "format".
  expect_fatal([&] { peltalib::uverfor_("f8.2", caller); }, caller + ": le forma");
}

TEST(FormatDecoding, ShapesOfTheLanguage) {
  // With a one-digit width only one digit of decimals is read, so "(f8.25)" gives 2, while
  // "(f12.10)" gives all of 10. Integer kinds drop their decimals, a blank before the width is
  // skipped, text after the parenthesis is ignored, and the letter keeps its case.
  const struct {
    const char* format;
    char ifg;
    std::int32_t n, nd;
  } cases[] = {
      {"(f8.2)", 'f', 8, 2},  {"(e10.3)", 'e', 10, 3}, {"(f12.10)", 'f', 12, 10},
      {"(I3)", 'I', 3, 0},    {"(i5)", 'i', 5, 0},     {"(i12)", 'i', 12, 0},
      {"(i5.2)", 'i', 5, 0},  {"(E9.3)", 'E', 9, 3},   {"(F4.0)", 'F', 4, 0},
      {"(f8.25)", 'f', 8, 2}, {"(f 5.1)", 'f', 5, 1},  {"(e10.3)   xyz", 'e', 10, 3},
  };
  for (const auto& c : cases) {
    std::string ifg(1, '?');
    // -7 is not an expected result anywhere in the table, so a value left unset cannot pass for a
    // decoded one.
    std::int32_t n = -7, nd = -7;
    peltalib::udecfor_(c.format, ifg, n, nd);
    EXPECT_EQ(ifg, std::string(1, c.ifg)) << c.format;
    EXPECT_EQ(n, c.n) << c.format;
    EXPECT_EQ(nd, c.nd) << c.format;
  }
}

TEST(FormatDecoding, FormatsFittingNoShapeLeaveWidthAndDecimalsAlone) {
  // Such a format is not an error here: the width and decimals keep what the caller had in them,
  // so a caller must set both before decoding.
  for (const char* format : {"(f12)", "(f8.)", "(e1x.2)", "(fab.c)", "(f)"}) {
    std::string ifg(1, ' ');
    std::int32_t n = 77, nd = 66;
    peltalib::udecfor_(format, ifg, n, nd);
    EXPECT_EQ(n, 77) << format;
    EXPECT_EQ(nd, 66) << format;
  }
  // Integer kinds always set the decimals to 0.
  std::string ifg(1, ' ');
  std::int32_t n = 77, nd = 66;
  // Without digits the width stays at 77, yet the decimals are still cleared.
  peltalib::udecfor_("(i)", ifg, n, nd);
  EXPECT_EQ(n, 77);
  EXPECT_EQ(nd, 0);
}

TEST(FormatEncoding, WritesTheShapes) {
  // Only the lower-case "i" is written without decimals; "I" gets ".0". The decimals have one
  // place after a one-digit width and two after a two-digit one, so 12 decimals fit in "(e12.10)"
  // style but turn into a star after width 8.
  const struct {
    const char* ifg;
    std::int32_t n, nd;
    const char* text;
  } cases[] = {
      {"i", 3, 0, "(i3)"},    {"f", 10, 2, "(f10.2)"},   {"I", 3, 0, "(I3.0)"},
      {"i", 12, 0, "(i12)"},  {"e", 12, 10, "(e12.10)"}, {"E", 9, 3, "(E9.3)"},
      {"f", 8, 12, "(f8.*)"},
  };
  for (const auto& c : cases) {
    // The text is filled with x so that the comparison also proves the rest is overwritten with
    // blanks up to its full length, here 9.
    std::string format(9, 'x');
    peltalib::uencfor_(format, c.ifg, c.n, c.nd);
    EXPECT_EQ(format, std::string(c.text) + std::string(9 - std::strlen(c.text), ' '));
  }
}

TEST(FormatEncoding, DecodingThenEncodingGivesTheTextBack) {
  // Upper-case "I" is not among these texts, because encoding adds ".0" to it and the result would
  // differ from the input.
  for (const char* text : {"(i5)", "(i12)", "(f8.2)", "(e10.3)", "(f12.10)", "(E9.3)", "(F4.0)"}) {
    std::string ifg(1, ' ');
    std::int32_t n = 0, nd = 0;
    peltalib::udecfor_(text, ifg, n, nd);
    std::string format(8, ' ');
    peltalib::uencfor_(format, ifg, n, nd);
    EXPECT_EQ(format, std::string(text) + std::string(8 - std::strlen(text), ' '));
  }
}

TEST(FormatEncoding, ResultTextsShorterThan8Stop) {
  // Eight characters are what the longest shape, such as "(e12.10)", needs. Texts of 7 are refused
  // even where the result would fit, as "(f8.2)" would.
  expect_fatal(
      [] {
        std::string f(7, ' ');
        peltalib::uencfor_(f, "f", 8, 2);
      },
      "uencfor_: format inferieur a 8 caracteres");
  // The two best-format routines make the same check under their own names, so the message tells
  // which one was called.
  expect_fatal(
      [] {
        std::string f(7, ' ');
        peltalib::cbesfor_(1.0f, f);
      },
      "cbesfor_: format < 8 caracteres");
  expect_fatal(
      [] {
        std::string f(7, ' ');
        peltalib::cbesfori(1, f);
      },
      "cbesfori: format < 8 caracteres");
}

// The width counts sign, digits and point: 12.5 needs 4, -12.5 needs 5, and 100 needs 4 because
// the point is written even without decimals. Very small values and whole numbers of eight digits
// or more go to the e form: 1.0e-8 is "0.1E-07", 7 wide. The table is used again below, where the
// Fortran runtime writes these values in these formats.
const struct {
  float x;
  const char* format;
} kBestFormats[] = {
    {12.5f, "(f4.1)"},         {-12.5f, "(f5.1)"},       {0.05f, "(f4.2)"},
    {100.0f, "(f4.0)"},        {12000.0f, "(f6.0)"},     {1.0e-8f, "(e7.1)"},
    {123456789.0f, "(e12.6)"}, {0.0f, "(f2.0)"},         {0.0012f, "(f6.4)"},
    {-0.5f, "(f4.1)"},         {1.0f, "(f2.0)"},         {-1.0e-8f, "(e8.1)"},
    {1234567.0f, "(f8.0)"},    {12345678.0f, "(e12.6)"}, {0.1234567f, "(f8.6)"},
    {3.0e38f, "(e7.1)"},
};

TEST(BestFormat, ShortestExactFormatOfAReal) {
  for (const auto& c : kBestFormats) {
    std::string format(10, 'x');
    peltalib::cbesfor_(c.x, format);
    EXPECT_EQ(format, std::string(c.format) + std::string(10 - std::strlen(c.format), ' ')) << c.x;
  }
}

TEST(BestFormat, ShortestIntegerFormat) {
  // The width is the number of digits plus one for a minus sign, so the pairs around 999 and
  // 99999999 catch a count that is off by one. The smallest integer has no positive counterpart in
  // 32 bits, so its digits cannot be counted by simply negating it.
  const struct {
    std::int32_t ix;
    const char* format;
  } cases[] = {
      {0, "(i1)    "},
      {7, "(i1)    "},
      {-3, "(i2)    "},
      {10, "(i2)    "},
      {999, "(i3)    "},
      {1000, "(i4)    "},
      {-1000, "(i5)    "},
      {99999999, "(i8)    "},
      {100000000, "(i9)    "},
      {2147483647, "(i10)   "},
      {std::numeric_limits<std::int32_t>::min(), "(i11)   "},
  };
  for (const auto& c : cases) {
    std::string format(8, 'x');
    peltalib::cbesfori(c.ix, format);
    EXPECT_EQ(format, c.format) << c.ix;
  }
}

TEST(CoordinateDescriptors, ThresholdsAndClamping) {
  // The step to a wider field comes just before the power of ten: 9.9 still has F4.2, but 9.95
  // already has F5.2. A minus sign adds one to the width. Values beyond four whole digits are cut
  // to 9999.9 or -9999.9, which fill F7.2 and F8.2.
  const struct {
    float in;
    const char* descriptor;
    float out;
  } cases[] = {
      {9.9f, "F4.2", 9.9f},          {9.95f, "F5.2", 9.95f},     {10.0f, "F5.2", 10.0f},
      {99.9f, "F5.2", 99.9f},        {999.9f, "F6.2", 999.9f},   {1000.0f, "F7.2", 1000.0f},
      {12345.0f, "F7.2", 9999.9f},   {0.0f, "F5.2", 0.0f},       {-9.9f, "F5.2", -9.9f},
      {-10.0f, "F6.2", -10.0f},      {-999.9f, "F7.2", -999.9f}, {-1000.0f, "F8.2", -1000.0f},
      {-12345.0f, "F8.2", -9999.9f},
  };
  for (const auto& c : cases) {
    // The coordinates are changed in place, so each call gets fresh copies.
    float x = c.in, y = -c.in;
    std::string fx(4, ' '), fy(4, ' ');
    peltalib::ucomfor_(x, y, fx, fy);
    EXPECT_EQ(fx, c.descriptor) << c.in;
    EXPECT_EQ(x, c.out) << c.in;
    // The second call puts the value in y, with a harmless 1 in x, to show that both coordinates
    // follow the same rule independently.
    float y_only = c.in, other = 1.0f;
    peltalib::ucomfor_(other, y_only, fx, fy);
    EXPECT_EQ(fy, c.descriptor) << c.in;
    EXPECT_EQ(y_only, c.out) << c.in;
  }
}

TEST(NumericHelpers, MantissaAndExponent) {
  // The mantissa lies from 0.1 up to but not including 1 and carries the sign: 12.5 is 0.125 *
  // 10**2, and 1 is 0.1 * 10**1, not 1 * 10**0. Zero and values as tiny as 1.0e-37 give 0 and 0.
  const struct {
    float x, rma;
    std::int32_t ie;
  } cases[] = {
      {12.5f, 0.125f, 2},
      {1.0f, 0.1f, 1},
      {0.05f, 0.5f, -1},
      {0.0f, 0.0f, 0},
      {-340.0f, -0.34f, 3},
      {0.1f, 0.1f, 0},
      {1.0e-37f, 0.0f, 0},
      // Beyond the 1e36 cap of the powers of ten the mantissa stays in range.
      {3.0e38f, 0.3f, 39},
      {1.0e37f, 0.1f, 38},
  };
  for (const auto& c : cases) {
    float rma = -1;
    std::int32_t ie = -99;
    peltalib::cmanexp_(c.x, rma, ie);
    EXPECT_FLOAT_EQ(rma, c.rma) << c.x;
    EXPECT_EQ(ie, c.ie) << c.x;
  }
}

TEST(NumericHelpers, SignificantDigits) {
  // Trailing zeros do not count, so 100 has one digit, and zero has one as well. The count stops
  // at 6: 0.1234567 gives 6, and 0.9999999 rounds to 1.00000 at that precision, which leaves one.
  const struct {
    float x;
    std::int32_t nosd;
  } cases[] = {{12.5f, 3}, {100.0f, 1}, {0.0f, 1}, {0.1234567f, 6}, {-7.3f, 2}, {0.9999999f, 1}};
  for (const auto& c : cases) {
    std::int32_t nosd = -1;
    peltalib::csigdig_(c.x, nosd);
    EXPECT_EQ(nosd, c.nosd) << c.x;
  }
}

TEST(NumericHelpers, PowersOfTen) {
  // Exponents are held between -36 and 36, so 40 gives the same power as 36 and the result neither
  // overflows nor becomes zero. The results are compared exactly, so the expected negative powers
  // are formed in double and then narrowed.
  const struct {
    std::int32_t n;
    float power;
  } cases[] = {
      {0, 1.0f},
      {3, 1000.0f},
      {-1, static_cast<float>(1.00000001 / 10.0)},
      {36, 1.0e36f},
      {-36, static_cast<float>(1.00000001 / 1.0e36)},
      {40, 1.0e36f},
      {-40, 1.0e-36f},
  };
  for (const auto& c : cases) {
    float p = 0;
    peltalib::ctenpon_(c.n, p);
    EXPECT_EQ(p, c.power) << c.n;
  }
}

TEST(NumericHelpers, PowersOfTwoAndOfAReal) {
  std::int32_t p = 0;
  peltalib::ctwopon_(0, p);
  EXPECT_EQ(p, 1);
  peltalib::ctwopon_(10, p);
  EXPECT_EQ(p, 1024);
  // 2**30 is the largest power of two that a signed 32-bit integer can hold.
  peltalib::ctwopon_(30, p);
  EXPECT_EQ(p, 1073741824);
  float a = 0;
  peltalib::capowex_(2.0f, 10.0f, a);
  EXPECT_FLOAT_EQ(a, 1024.0f);
  expect_fatal(
      [] {
        std::int32_t q = 0;
        peltalib::ctwopon_(-1, q);
      },
      "ctwopon_: n must be > 0");
  expect_fatal(
      [] {
        float q = 0;
        peltalib::capowex_(0.0f, 1.0f, q);
      },
      "capowex_: a must be > 0");
  // 10**38 would still fit in a float, but the routine's own limit is lower, and it stops instead
  // of returning a value.
  expect_fatal(
      [] {
        float q = 0;
        peltalib::capowex_(10.0f, 38.0f, q);
      },
      "capowex_: a**x must be < 1.e37");
}

TEST(NumericHelpers, RoundingToOneSignificantDigit) {
  // Up and down mean towards plus and minus infinity, not away from and towards zero: -340 goes up
  // to -300 and down to -400. Values with one digit already, such as 0.3 and 5000, must stay put,
  // and 1.0e-36 becomes 0.
  const struct {
    float x, up, down;
  } cases[] = {
      {7.3f, 8.0f, 7.0f},     {340.0f, 400.0f, 300.0f},    {-340.0f, -300.0f, -400.0f},
      {-7.3f, -7.0f, -8.0f},  {0.34f, 0.4f, 0.3f},         {0.3f, 0.3f, 0.3f},
      {1.0e-36f, 0.0f, 0.0f}, {5000.0f, 5000.0f, 5000.0f},
  };
  for (const auto& c : cases) {
    float up = c.x, down = c.x;
    peltalib::cxtouim_(up);
    peltalib::cxtolim_(down);
    EXPECT_EQ(up, c.up) << c.x;
    EXPECT_EQ(down, c.down) << c.x;
  }
  float nan = std::numeric_limits<float>::quiet_NaN();
  peltalib::cxtouim_(nan);
  EXPECT_TRUE(std::isnan(nan));
}

TEST(NumericHelpers, TruncationToSignificantDigits) {
  // Digits are cut, not rounded: -7.3456 to three digits is -7.34. The sign of the count is
  // ignored and 0 acts as 1. The smallest integer cannot be made positive in 32 bits, and the
  // value then comes back unchanged.
  const struct {
    float x;
    std::int32_t nosd;
    float result;
  } cases[] = {{7.3456f, 2, 7.3f}, {7.3456f, -2, 7.3f},
               {7.3456f, 0, 7.0f}, {-7.3456f, 3, -7.34f},
               {0.0f, 3, 0.0f},    {7.3456f, std::numeric_limits<std::int32_t>::min(), 7.3456f}};
  for (const auto& c : cases) {
    float x = c.x;
    peltalib::cxtogpr_(x, c.nosd);
    EXPECT_FLOAT_EQ(x, c.result) << c.x << " " << c.nosd;
  }
}

TEST(ValueText, FieldsOfTheValueRoutines) {
  // Integer kinds round halves away from zero: 2.5 gives 3 and -2.5 gives -3. The 0.5 is added in
  // single precision, so 0.49999997 becomes exactly 1. A field too narrow is filled with stars,
  // and so is 3.0e9 in "(i12)", which has the room but exceeds a 32-bit integer. The zero before
  // the point is dropped when the width is one short.
  const struct {
    float value;
    const char* format;
    const char* text;
  } cases[] = {
      {2.5f, "(f5.1)", "  2.5"},      {12.5f, "(e9.3)", "0.125E+02"},
      {12.5f, "(E8.3)", ".125E+02"},  {2.5f, "(i3)", "  3"},
      {-2.5f, "(i3)", " -3"},         {0.49999997f, "(i2)", " 1"},
      {123456.0f, "(i3)", "***"},     {3.0e9f, "(i12)", "************"},
      {12.5f, "(f2.0)", "**"},        {0.5f, "(f3.2)", ".50"},
      {12.5f, "(e9.0)", "*********"}, {-0.0f, "(f5.2)", "-0.00"},
  };
  for (const auto& c : cases) {
    const auto text = peltalib::value_text(0.3f, 0.3f, c.value, c.format);
    ASSERT_TRUE(text.has_value()) << c.format;
    EXPECT_EQ(*text, c.text) << c.value << " " << c.format;
  }
}

TEST(ValueText, NothingIsDrawnForNoSizeOrNoWidth) {
  // A size of 0 skips everything, the check of the format included.
  EXPECT_FALSE(peltalib::value_text(0.0f, 0.3f, 1.0f, "garbage").has_value());
  // Either size at zero is enough, and since the format is not looked at, even "garbage" does not
  // stop the run.
  EXPECT_FALSE(peltalib::value_text(0.3f, 0.0f, 1.0f, "garbage").has_value());
  EXPECT_FALSE(peltalib::text_and_value_text(0.0f, 0.3f, "x=", 1.0f, "garbage").has_value());
  EXPECT_FALSE(peltalib::value_text(0.3f, 0.3f, 1.0f, "(f0.2)").has_value());
  // This passes the format check but fits no shape of the decoder, so it ends in no text and not
  // in a fatal stop.
  EXPECT_FALSE(peltalib::value_text(0.3f, 0.3f, 1.0f, "(f12)").has_value());
  // With both sizes set the format is checked first, and the message carries the name of the
  // drawing routine, a different one for each of the two functions.
  expect_fatal([] { peltalib::value_text(0.3f, 0.3f, 1.0f, "(x5)"); },
               "ppagval_: format type i,f,e ou I,F,E seulement");
  expect_fatal([] { peltalib::text_and_value_text(0.3f, 0.3f, "x=", 1.0f, "f5.1)"); },
               "ppagtav_: le format ne commence pas par (");
}

TEST(ValueText, TextFollowedByAValue) {
  // Trailing blanks of the text go, but the blanks that pad the number on its left stay, so
  // columns of values keep their alignment.
  EXPECT_EQ(peltalib::text_and_value_text(0.3f, 0.3f, "x=", 2.5f, "(f5.1)"), "x=  2.5");
  EXPECT_EQ(peltalib::text_and_value_text(0.3f, 0.3f, "x=      ", 2.5f, "(f5.1)"), "x=  2.5");
  EXPECT_EQ(peltalib::text_and_value_text(0.3f, 0.3f, "    ", 7.0f, "(i3)"), "  7");
  const std::string long_text(250, 'a');
  // The whole is cut at 255 characters: after 250 letters only the first five of " 1234.50"
  // remain.
  EXPECT_EQ(peltalib::text_and_value_text(0.3f, 0.3f, long_text, 1234.5f, "(f8.2)"),
            long_text + " 1234");
}

TEST(ValueText, PowerOfTenPieces) {
  // The "10" is 0.55 and the exponent 0.4 of the size given. The exponent starts 0.77 to the right
  // of the "10" and 0.6 above it, or 0.715 to the right when it has a minus sign: 2.0 + 0.715 =
  // 2.715 for -3.
  const struct {
    std::int32_t ipos, n;
    float x10, y10, xexp, yexp;
    const char* exponent;
  } cases[] = {
      {-1, -3, 2.0f, 3.0f, 2.715f, 3.6f, "-3"},
      {-1, 5, 2.0f, 3.0f, 2.77f, 3.6f, "5"},
      {0, 12, 1.5f, 2.5f, 2.27f, 3.1f, "12"},
      {1, 0, 0.45f, 3.0f, 1.22f, 3.6f, "0"},
      {-1, std::numeric_limits<std::int32_t>::min(), 2.0f, 3.0f, 2.715f, 3.6f, "-2147483648"},
  };
  for (const auto& c : cases) {
    const auto pieces = peltalib::power_of_ten_pieces(2.0f, 3.0f, c.ipos, 1.0f, 1.0f, 30.0f, c.n);
    EXPECT_EQ(pieces[0].text, "10");
    EXPECT_FLOAT_EQ(pieces[0].orix, c.x10) << c.n;
    EXPECT_FLOAT_EQ(pieces[0].oriy, c.y10) << c.n;
    EXPECT_FLOAT_EQ(pieces[0].sizx, 0.55f);
    EXPECT_FLOAT_EQ(pieces[0].height, 0.55f);
    EXPECT_EQ(pieces[1].text, c.exponent);
    EXPECT_FLOAT_EQ(pieces[1].orix, c.xexp) << c.n;
    EXPECT_FLOAT_EQ(pieces[1].oriy, c.yexp) << c.n;
    EXPECT_FLOAT_EQ(pieces[1].sizx, 0.4f);
    EXPECT_FLOAT_EQ(pieces[1].height, 0.4f);
    for (const auto& p : pieces) {
      // The requested alignment is already worked into the coordinates, so both pieces carry -1
      // whatever was asked for.
      EXPECT_EQ(p.ipos, -1);
      EXPECT_EQ(p.angle, 30.0f);
    }
  }
}

// The field each format text gives, written by the Fortran runtime from the
// same single-precision value (integer kinds after the same rounding).
std::string fortran_program(const std::vector<std::pair<std::string, float>>& cases) {
  std::string src = "program fields\n  implicit none\n";
  for (const auto& [format, value] : cases) {
    // Passing the bits as an integer gives the runtime exactly the same float, including negative
    // zero, NaN and the infinities, which a decimal constant could not carry reliably.
    const std::int32_t bits = std::bit_cast<std::int32_t>(value);
    // Negative zero has the bit pattern of the smallest integer. Fortran reads the minus as an
    // operator on 2147483648, which is too large for a default integer, so the value is written as
    // a difference.
    const std::string b =
        bits == std::numeric_limits<std::int32_t>::min() ? "-2147483647-1" : std::to_string(bits);
    src += "  call w('" + format + "', " + b + ")\n";
  }
  // The rounding of integer kinds repeats the single-precision addition of 0.5 so that both sides
  // convert the same integer. The brackets keep the leading blanks of a field visible and
  // comparable.
  src += R"(contains
  subroutine w(f, bits)
    character(*), intent(in) :: f
    integer, intent(in) :: bits
    real :: x
    integer :: k
    character(100) :: t
    x = transfer(bits, x)
    if (f(2:2) == 'i' .or. f(2:2) == 'I') then
      if (x > 0.) then
        k = int(x + 0.5)
      else
        k = -int(abs(x) + 0.5)
      end if
      write(t, f) k
    else
      write(t, f) x
    end if
    write(*, '(a)') '[' // trim(t) // ']'
  end subroutine
end program
)";
  return src;
}

TEST(WrittenFields, MatchTheFortranRuntime) {
  const char* formats[] = {"(i1)",     "(i5)",    "(I3)",   "(i12)",  "(f2.0)", "(F4.0)",
                           "(f4.1)",   "(f5.1)",  "(f4.2)", "(f3.2)", "(f6.4)", "(f8.2)",
                           "(f12.10)", "(f 5.1)", "(F9.3)", "(e7.1)", "(E9.3)", "(e10.3)",
                           "(e12.6)",  "(e8.2)",  "(e6.3)", "(e5.1)", "(E15.8)"};
  const float inf = std::numeric_limits<float>::infinity();
  const float values[] = {
      0.0f,     -0.0f,        0.05f,    0.0012f, 0.125f,
      0.5f,     -0.5f,        1.0f,     2.5f,    -2.5f,
      9.995f,   12.5f,        -12.5f,   100.0f,  12000.0f,
      99999.5f, 123456789.0f, 1.0e-8f,  -0.004f, 0.49999997f,
      1.0e30f,  3.4e38f,      1.0e-30f, -7.3f,   std::numeric_limits<float>::quiet_NaN(),
      inf,      -inf};
  std::vector<std::pair<std::string, float>> cases;
  for (const char* f : formats) {
    const bool integer = f[1] == 'i' || f[1] == 'I';
    for (float v : values) {
      // The runtime's integer conversion is undefined beyond 4-byte integers.
      if (integer && !(std::fabs(v) < 2.0e9f)) continue;
      cases.emplace_back(f, v);
    }
  }
  // Every value of the best-format table, written with its best format.
  for (const auto& c : kBestFormats) cases.emplace_back(c.format, c.x);

  const auto fortran = testing_support::run_fortran(fortran_program(cases));
  if (!fortran) GTEST_SKIP() << "gfortran is not installed";
  const auto lines = testing_support::split_lines(*fortran);
  // Fields are matched to cases by position alone, so one line more or less would shift the rest.
  ASSERT_EQ(lines.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& [format, value] = cases[i];
    const auto ours = peltalib::value_text(1.0f, 1.0f, value, format);
    ASSERT_TRUE(ours.has_value()) << format;
    EXPECT_EQ("[" + *ours + "]", lines[i]) << format << " " << value;
  }
}

}  // namespace
