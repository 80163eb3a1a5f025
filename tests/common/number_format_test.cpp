// The formatted and free-form fields, checked on literal expectations and,
// when gfortran is present, against the Fortran runtime itself.
#include "common/number_format.hpp"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>

#include "common/list_output.hpp"
#include "support/test_support.hpp"

namespace {

using common::format_e;
using common::format_es;
using common::format_f;
using common::format_i;
using common::list_text;

struct FieldCase {
  char kind;
  double value;
  int w, d;
  const char* expected;
};

// A field that cannot hold its number is filled with stars, but the zero before the point is given
// up first: 0.5 fits width 2 as ".5", while 3.0 with no decimals needs "3." and gets "*" in width
// 1. An 'E' mantissa lies below one (12.5 becomes 0.125E+02), an 'S' mantissa has one digit before
// the point.
const FieldCase kFieldCases[] = {
    {'I', 137, 11, 0, "        137"},
    {'I', -12, 3, 0, "-12"},
    {'I', 1234, 3, 0, "***"},
    {'I', 0, 1, 0, "0"},
    {'F', 0.25, 4, 1, " 0.2"},   // exact tie: to even
    {'F', 0.35f, 4, 1, " 0.3"},  // 0.3499999940...
    {'F', -0.05f, 4, 1, "-0.1"},
    {'F', 0.125, 5, 2, " 0.12"},
    {'F', 0.375, 5, 2, " 0.38"},
    {'F', 2.675f, 5, 2, " 2.67"},
    {'F', 12.0, 4, 0, " 12."},
    {'F', -0.4, 3, 0, "-0."},  // negative zero after rounding keeps its sign
    {'F', -0.004, 4, 2, "-.00"},
    {'F', 0.5, 2, 1, ".5"},
    {'F', -0.5, 4, 2, "-.50"},
    {'F', 0.4, 1, 0, "*"},
    {'F', 3.0, 1, 0, "*"},
    {'F', 306.14, 7, 2, " 306.14"},
    {'F', 0.72, 8, 2, "    0.72"},
    {'F', 9.95f, 5, 2, " 9.95"},
    {'F', 1e30, 6, 2, "******"},
    {'E', 12.5, 9, 3, "0.125E+02"},
    {'E', -12.5, 10, 3, "-0.125E+02"},
    {'E', 12.5, 8, 3, ".125E+02"},
    {'E', 0.0, 12, 4, "  0.0000E+00"},
    {'E', 1.25e-5f, 9, 3, "0.125E-04"},
    {'E', 0.5e-40f, 10, 3, " 0.500E-40"},
    {'S', 123.456f, 15, 5, "    1.23456E+02"},
};

TEST(FieldFormat, LiteralCases) {
  for (const auto& c : kFieldCases) {
    std::string got;
    switch (c.kind) {
      case 'I':
        // The integers in the table are small enough for a double to hold exactly, so the cast
        // loses nothing.
        got = format_i(static_cast<std::int64_t>(c.value), c.w);
        break;
      case 'F':
        got = format_f(c.value, c.w, c.d);
        break;
      case 'E':
        got = format_e(c.value, c.w, c.d);
        break;
      // The 'S' rows arrive here; so would a row with a mistyped kind.
      default:
        got = format_es(c.value, c.w, c.d);
        break;
    }
    EXPECT_EQ(got, c.expected) << c.kind << c.w << "." << c.d << " of " << c.value;
  }
}

// The words are right-justified like numbers and d plays no part. Width 10 has room for Infinity,
// but -Infinity needs nine characters, so width 4 falls back to -Inf.
TEST(FieldFormat, NonFiniteValues) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(format_f(std::nan(""), 8, 2), "     NaN");
  EXPECT_EQ(format_e(inf, 10, 3), "  Infinity");
  EXPECT_EQ(format_f(-inf, 4, 1), "-Inf");
}

// With its separating blank an integer takes 12 characters and a real 17; the last four of a real
// stay blank unless an exponent such as E+09 fills them. Neighbouring texts join without a blank,
// and an empty list gives no leading blank either.
TEST(ListOutput, LayoutOfTextsAndNumbers) {
  EXPECT_EQ(list_text("read field lines", -35.0f), " read field lines  -35.0000000    ");
  EXPECT_EQ(list_text("nb lus    =", 137), " nb lus    =         137");
  EXPECT_EQ(list_text("a", 0.0f, "b"), " a   0.00000000     b");
  EXPECT_EQ(list_text(1, -5, "x", "y", 3), "           1          -5 xy           3");
  EXPECT_EQ(list_text(0.1f, 1e9f), "  0.100000001       1.00000000E+09");
  EXPECT_EQ(list_text(), "");
}

// The same values written by gfortran and by us must agree character for
// character: boundaries of the fixed-point range, overflowing fields, ties and
// negative zero after rounding.
TEST(ListOutput, AgreesWithFortranRuntime) {
  // 0.099999994f and 999999936.0f are the floats just below 0.1f and 1e9f, so each switch of
  // notation is tested from both sides.
  const float reals[] = {0.0f,     -0.0f,        0.1f,   0.099999994f, 1e9f,        999999936.0f,
                         -1e9f,    123456789.0f, 1e-10f, -35.0f,       1.0f / 3.0f, 3.4028235e38f,
                         1.4e-45f, 12.5f,        -0.5f,  100000000.0f, 65536.125f,  7.0e-3f};
  const int ints[] = {0, 1, -5, 2147483647, -2147483647 - 1};
  std::ostringstream src, expected;
  // The program and the expected text grow together, one output line per statement. A statement
  // added to one without the other shifts every later comparison.
  src << "program t\n";
  for (float r : reals) {
    // The bits travel as an integer, so Fortran prints the same float and no decimal literal has
    // to be parsed on the way.
    src << "  print *, 'v=', transfer(" << std::bit_cast<std::int32_t>(r) << ", 1.0), 'x'\n";
    expected << list_text("v=", r, "x") << "\n";
  }
  for (int i : ints) {
    // Fortran reads a minus sign as an operator on 2147483648, which its default integer cannot
    // hold, so the smallest value is spelled as a difference.
    src << "  print *, " << (i == -2147483647 - 1 ? "-2147483647-1" : std::to_string(i))
        << ", 'y'\n";
    expected << list_text(i, "y") << "\n";
  }
  // The format goes to Fortran and kind, w and d to our functions, so the two descriptions in a
  // row must agree.
  const struct {
    float v;
    const char* fmt;
    char kind;
    int w, d;
  } fields[] = {{0.25f, "F4.1", 'F', 4, 1},     {0.35f, "F4.1", 'F', 4, 1},
                {-0.05f, "F4.1", 'F', 4, 1},    {0.125f, "F5.2", 'F', 5, 2},
                {0.375f, "F5.2", 'F', 5, 2},    {2.675f, "F5.2", 'F', 5, 2},
                {-0.4f, "F3.0", 'F', 3, 0},     {-0.004f, "F4.2", 'F', 4, 2},
                {9.95f, "F4.2", 'F', 4, 2},     {1e30f, "F6.2", 'F', 6, 2},
                {12.5f, "E9.3", 'E', 9, 3},     {-12.5f, "E9.3", 'E', 9, 3},
                {0.0f, "E12.4", 'E', 12, 4},    {0.95f, "E8.1", 'E', 8, 1},
                {99999.5f, "F7.0", 'F', 7, 0},  {5.5e-3f, "F8.3", 'F', 8, 3},
                {-999.996f, "F7.2", 'F', 7, 2}, {123.456f, "ES15.5", 'S', 15, 5}};
  for (const auto& f : fields) {
    src << "  write(*,'(" << f.fmt << ")') transfer(" << std::bit_cast<std::int32_t>(f.v)
        << ", 1.0)\n";
    expected << (f.kind == 'F'   ? format_f(f.v, f.w, f.d)
                 : f.kind == 'E' ? format_e(f.v, f.w, f.d)
                                 : format_es(f.v, f.w, f.d))
             << "\n";
  }
  src << "end program\n";
  const auto fortran = testing_support::run_fortran(src.str());
  if (!fortran) GTEST_SKIP() << "gfortran is not installed";
  const auto want = testing_support::split_lines(*fortran);
  const auto got = testing_support::split_lines(expected.str());
  ASSERT_EQ(want.size(), got.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    // gfortran pads a list-directed line with the trailing blanks of its last
    // real; our lines end after the last item, which is a text or an integer.
    EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
  }
}

}  // namespace

namespace {

// The document writer's fast two-decimal field must write exactly what
// to_chars writes, ties to even and signs of small negatives included.
TEST(FieldFormat, FastTwoDecimalsAgreeWithToChars) {
  // The fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> wide(-12000.0f, 12000.0f);
  auto expect_same = [](float v) {
    std::array<char, 64> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<double>(v),
                           std::chars_format::fixed, 2);
    std::string fast;
    common::append_fixed2(fast, v);
    // A fatal failure returns from the lambda only, and the loops go on to the next value.
    ASSERT_EQ(fast, std::string(buf.data(), r.ptr)) << v;
  };
  for (int i = 0; i < 200000; ++i) expect_same(wide(rng));
  // Eighths are exact in a float at this size, and every odd multiple ends in .125, .375, .625 or
  // .875, an exact tie at two decimals. Half of the possible values therefore test the rounding to
  // even, which random reals would seldom hit.
  for (int i = 0; i < 200000; ++i)
    expect_same(static_cast<float>(static_cast<int>(rng() % 2000000) - 1000000) / 8.0f);
  // 1e20f and -3e38f lie beyond any 64-bit integer, so scaling by a hundred into one cannot serve
  // them.
  for (float v : {0.0f, -0.0f, 0.125f, 0.375f, -0.004f, 0.005f, 9999.9f, -9999.9f, 1e20f, -3e38f,
                  0.015f, 2.675f})
    expect_same(v);
}

}  // namespace
