// Automatic graduations: the step rule, limits and steps for positive,
// negative and mixed ranges under different bounds on the number of big
// intervals, symmetric limits, the value format, the entry points from a
// range or an array with their warnings, decade limits, and every error.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "common/list_output.hpp"
#include "common/number_format.hpp"
#include "graphics/path_checks.hpp"
#include "graphics/peltalib.hpp"

namespace {

using graphics_test::expect_fatal;
using testing_support::run_in_child;

// Sets the bounds directly (dstinum_ would print for 0 and 0) and puts the
// start values back afterwards, so that no other test sees them.
class Bounds {
 public:
  // The bounds live in the global peltalib::n_marques, which cgraste_ takes no argument for. A
  // guard object must stay in scope for as long as the calls that depend on it, and guards must
  // not be nested, because the destructor writes 0 and 0 and not the values it found.
  Bounds(std::int32_t nmin, std::int32_t nmax) { peltalib::n_marques = {nmin, nmax}; }
  ~Bounds() { peltalib::n_marques = {0, 0}; }
};

// The steps are fractions of the span, so they are round only when the span is. 340 has leading
// digit 3 and uses the divisors of 3.0, namely 3 and 15, giving about 113.33 and 22.67. 0.96 is
// divided by 5 and 20, as 1.0 is, and not by 4.5 and 18 as 9.0 is: a span just below a power of
// ten counts with that power.
TEST(GraduationSteps, StepRuleByLeadingDigit) {
  const struct {
    float dx, big, small;
  } cases[] = {
      {8.0f, 2.0f, 0.5f},
      {3.0f, 1.0f, 0.2f},
      {7.0f, 2.0f, 0.5f},
      {1.0f, 0.2f, 0.05f},
      {0.2f, 0.05f, 0.01f},
      {4.0f, 1.0f, 0.2f},
      {6.0f, 2.0f, 0.5f},
      {9.0f, 2.0f, 0.5f},
      {5.0f, 1.0f, 0.25f},
      {0.96f, 0.192f, 0.048f},
      {340.0f, 340.0f / 3.0f, 340.0f / 15.0f},
  };
  for (const auto& c : cases) {
    float big = 0, small = 0;
    peltalib::ucgraste(c.dx, big, small);
    // The comparison allows a few units in the last place, since steps such as 340/3 have no exact
    // float value.
    EXPECT_FLOAT_EQ(big, c.big) << c.dx;
    EXPECT_FLOAT_EQ(small, c.small) << c.dx;
  }
}

// A negative span has its own message, while zero and NaN share one. NaN makes every ordered
// comparison false, so a plain "smaller than the minimum" test would let it through. The third
// case guards against that.
TEST(GraduationSteps, StepRuleRefusesNegativeTinyAndUndefinedSpans) {
  expect_fatal(
      [] {
        float g, p;
        peltalib::ucgraste(-1.0f, g, p);
      },
      "ucgraste: dx negatif");
  expect_fatal(
      [] {
        float g, p;
        peltalib::ucgraste(0.0f, g, p);
      },
      "ucgraste: dx trop petit");
  expect_fatal(
      [] {
        float g, p;
        peltalib::ucgraste(std::numeric_limits<float>::quiet_NaN(), g, p);
      },
      "ucgraste: dx trop petit");
}

// The bounds decide between the rule's step and its double. For 0..7.3 the rule gives 2 and 0.5.
// With bounds 2 and 9 the four big intervals in 0..8 are accepted, while with 0 and 0 the steps
// become 4 and 1. For -47..12 the steps 10 and 2.5 are those of the rounded magnitude 50.
TEST(GraduationSteps, LimitsStepsAndFormat) {
  const struct {
    float x1, x2;
    std::int32_t nmin, nmax;
    float x1a, x2a, bgx, sgx;
    const char* format;
  } cases[] = {
      // With no bounds set every count is above the maximum: the first step is doubled.
      {0.0f, 7.3f, 0, 0, 0.0f, 8.0f, 4.0f, 1.0f, "(f2.0)  "},
      {0.0f, 7.3f, 2, 9, 0.0f, 8.0f, 2.0f, 0.5f, "(f2.0)  "},
      {-47.0f, -12.0f, 0, 0, -50.0f, -10.0f, 20.0f, 4.0f, "(f4.0)  "},
      {-47.0f, -12.0f, 2, 9, -50.0f, -10.0f, 10.0f, 2.0f, "(f4.0)  "},
      // The upper limit gets a small step of margin.
      {0.0f, 1.0f, 2, 9, 0.0f, 1.05f, 0.2f, 0.05f, "(f3.1)  "},
      {0.0f, 1.0f, 0, 0, 0.0f, 1.1f, 0.4f, 0.1f, "(f3.1)  "},
      // Opposite signs: the larger magnitude rounded up, the other limit on a step.
      {-3.0f, 7.0f, 2, 9, -4.0f, 7.5f, 2.0f, 0.5f, "(f3.0)  "},
      {-47.0f, 12.0f, 2, 9, -50.0f, 15.0f, 10.0f, 2.5f, "(f4.0)  "},
      // A zero upper limit: the last graduation counts as zero in the format.
      {-5.0f, 0.0f, 2, 9, -5.0f, 0.25f, 1.0f, 0.25f, "(f3.0)  "},
      {0.0012f, 0.0047f, 2, 9, 0.0009f, 0.005f, 0.001f, 0.00025f, "(f6.4)  "},
      {1234.0f, 98765.0f, 2, 9, 0.0f, 105000.0f, 20000.0f, 5000.0f, "(f7.0)  "},
      {0.0f, 1.0e-30f, 0, 0, 0.0f, 1.1e-30f, 4.0e-31f, 1.0e-31f, "(e7.1)  "},
  };
  for (const auto& c : cases) {
    // Built anew for each row and destroyed at the end of the pass, so a row with bounds 2 and 9
    // cannot influence the next one.
    Bounds bounds(c.nmin, c.nmax);
    float bgx = 0, sgx = 0, x1a = 0, x2a = 0;
    peltalib::cgraste_(c.x1, c.x2, bgx, sgx, x1a, x2a);
    const std::string what = std::to_string(c.x1) + ".." + std::to_string(c.x2) + " bounds " +
                             std::to_string(c.nmin) + "," + std::to_string(c.nmax);
    EXPECT_FLOAT_EQ(x1a, c.x1a) << what;
    EXPECT_FLOAT_EQ(x2a, c.x2a) << what;
    EXPECT_FLOAT_EQ(bgx, c.bgx) << what;
    EXPECT_FLOAT_EQ(sgx, c.sgx) << what;
    // The question marks show that cgrafor_ fills the whole string: a six-character format must be
    // followed by two blanks. The limits passed are the ones cgraste_ has just computed, so the
    // width suits the rounded range. For -50..-10 the text "-50." needs four characters, hence
    // (f4.0).
    std::string fx(8, '?');
    peltalib::cgrafor_(x1a, x2a, bgx, fx);
    EXPECT_EQ(fx, c.format) << what;
  }
}

// No Bounds object is made here, because the case needs the start values 0 and 0 that cause the
// doubling. The child process lets the warning be captured and compared to the character,
// including the empty line before it and the blank at its end.
TEST(GraduationSteps, NoBigIntervalLeftWidensByAStepAndWarns) {
  // 4.995..5.005: after the doubling one interval is left, the finer step
  // leaves none, and the limits are widened by a step on each side.
  const auto r = run_in_child([] {
    float bgx = 0, sgx = 0, x1a = 0, x2a = 0;
    peltalib::cgraste_(4.995f, 5.005f, bgx, sgx, x1a, x2a);
    common::list_print(x1a, x2a, bgx, sgx);
  });
  EXPECT_EQ(r.out, "\n PELTALIB: *** WARNING cgraste_: Number of big sticks < 1 \n" +
                       common::list_text(4.5f, 5.5f, 0.4f, 0.1f) + "\n");
}

TEST(GraduationSteps, SymmetricLimits) {
  Bounds bounds(2, 9);
  float bgx = 0, sgx = 0, x1a = 0, x2a = 0;
  // The larger magnitude of the two rounded limits, 7.5, serves both sides. It is also the big
  // step, and half of it the small one, so the big ticks fall on -7.5, 0 and 7.5 only.
  peltalib::cgrasts_(-3.0f, 7.0f, bgx, sgx, x1a, x2a);  // -4..7.5 with step 2
  EXPECT_FLOAT_EQ(bgx, 7.5f);
  EXPECT_FLOAT_EQ(sgx, 3.75f);
  EXPECT_FLOAT_EQ(x1a, -7.5f);
  EXPECT_FLOAT_EQ(x2a, 7.5f);
  // Here the lower limit has the larger magnitude, so its absolute value 0.5 must become the upper
  // limit as well.
  peltalib::cgrasts_(-0.5f, 0.2f, bgx, sgx, x1a, x2a);
  EXPECT_FLOAT_EQ(bgx, 0.5f);
  EXPECT_FLOAT_EQ(x1a, -0.5f);
  EXPECT_FLOAT_EQ(x2a, 0.5f);
}

// Each case breaks one condition and leaves the other arguments valid, so the message identifies
// the check that stopped the call. The outputs can stay uninitialised because no call is expected
// to return.
TEST(GraduationSteps, ErrorsOfLimitsAndFormat) {
  const struct {
    float x1, x2;
    const char* message;
  } limits[] = {
      {3.0f, 3.0f, "cgraste_: x1=x2"},
      // Limits given the wrong way round leave a negative span.
      {7.3f, 0.0f, "cgraste_:3 for x1<0 and x2<0, then dx<epsilum"},
      {-12.0f, -47.0f, "cgraste_:4 for x1>0 and x2>0, then dx<epsilum"},
  };
  for (const auto& c : limits) {
    expect_fatal(
        [&] {
          float b, s, l, h;
          peltalib::cgraste_(c.x1, c.x2, b, s, l, h);
        },
        c.message);
  }
  expect_fatal(
      [] {
        float b, s, l, h;
        peltalib::cgrasts_(2.0f, 2.0f, b, s, l, h);
      },
      "cgrasts_: x1=x2");

  // Only the first row has a string of seven characters. The others have eight, the least that is
  // accepted, so they get past the length check and reach the one for limits or step.
  const struct {
    float x1, x2, bgx;
    std::size_t length;
    const char* message;
  } formats[] = {
      {0.0f, 1.0f, 0.2f, 7, "cgrafor_: format <  8 caracteres"},
      {2.0f, 1.0f, 0.2f, 8, "cgrafor_: x1 > x2"},
      {1.0f, 1.0f, 0.2f, 8, "cgrafor_: x1 = x2"},
      {0.0f, 1.0f, 0.0f, 8, "cgrafor_: bgx nul"},
  };
  for (const auto& c : formats) {
    expect_fatal(
        [&] {
          std::string fx(c.length, ' ');
          peltalib::cgrafor_(c.x1, c.x2, c.bgx, fx);
        },
        c.message);
  }
}

// Replacing one bound does not touch the other: 10 and 12 end as 10 and 9, with the minimum above
// the maximum. Only a pair passed in the wrong order, such as 5 and 3, has both values reset by a
// single warning.
TEST(GraduationSteps, TickBoundsWarnings) {
  const struct {
    std::int32_t nmin, nmax;
    const char* lines;
    std::int32_t min_after, max_after;
  } cases[] = {
      {1, 12,
       " dstinum_ WARNING nmin<2 -> set to default nmin=2\n"
       " dstinum_ WARNING nmax>9 -> set to default nmax=9\n",
       2, 9},
      // The last test compares the values as passed: 12 is not below 10.
      {10, 12, " dstinum_ WARNING nmax>9 -> set to default nmax=9\n", 10, 9},
      {5, 3, " dstinum_ WARNING nmin>nmax -> set to default nmin=2 and nmax=9\n", 2, 9},
      {3, 6, "", 3, 6},
  };
  for (const auto& c : cases) {
    const auto r = run_in_child([&] {
      // The changed bounds stay in the child process, so the tests that count on 0 and 0 need no
      // restoring here.
      peltalib::dstinum_(c.nmin, c.nmax);
      common::list_print(peltalib::n_marques.n_tick_min, peltalib::n_marques.n_tick_max);
    });
    EXPECT_EQ(r.out, c.lines + common::list_text(c.min_after, c.max_after) + "\n")
        << c.nmin << " " << c.nmax;
  }
}

// cfiggra_ yields limits, steps and format in one call. With the start bounds, 0..7.3 gives the
// same figures as cgraste_ and cgrafor_ do in the table above. The string is ten characters long
// here, so the format is followed by four blanks.
TEST(GraduationSteps, FromARange) {
  const auto r = run_in_child([] {
    float x1 = 0, x2 = 0, bgx = 0, sgx = 0;
    std::string fx(10, '?');
    peltalib::cfiggra_(0.0f, 7.3f, x1, x2, bgx, sgx, fx);
    common::list_print(x1, x2, bgx, sgx, "[" + fx + "]");
    // Equal values: a warning, then the range 4.995..5.005.
    peltalib::cfiggra_(5.0f, 5.0f, x1, x2, bgx, sgx, fx);
    common::list_print(x1, x2, bgx, sgx, "[" + fx + "]");
    // Both zero: +-1e-31. Four digits are enough to tell these apart.
    const auto short_form = [&] {
      std::string line;
      for (float v : {x1, x2, bgx, sgx}) line += common::format_es(v, 11, 3);
      common::print_line(line + " [" + fx + "]");
    };
    // The format that comes back is (e8.1), one wider than the (e7.1) of the next call, because
    // the negative lower limit needs room for its sign.
    peltalib::cfiggra_(0.0f, 0.0f, x1, x2, bgx, sgx, fx);
    short_form();
    // A negligible minimum counts as zero, a huge maximum is held at 1e35.
    peltalib::cfiggra_(1.0e-36f, 3.0e36f, x1, x2, bgx, sgx, fx);
    short_form();
  });
  const std::string identical =
      "\n PELTALIB: *** WARNING cfiggra_: min and max of array are identical\n";
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, common::list_text(0.0f, 8.0f, 4.0f, 1.0f, "[(f2.0)    ]") + "\n" + identical +
                       "\n PELTALIB: *** WARNING cgraste_: Number of big sticks < 1 \n" +
                       common::list_text(4.5f, 5.5f, 0.4f, 0.1f, "[(f3.1)    ]") + "\n" +
                       identical +
                       " -1.000E-31  1.200E-31  1.000E-31  2.000E-32 [(e8.1)    ]\n"
                       "  0.000E+00  1.100E+35  4.000E+34  1.000E+34 [(e7.1)    ]\n");
  // The message names cfiggra_ and not cgrafor_, so the length has to be checked before the format
  // is built.
  expect_fatal(
      [] {
        float a, b, c, d;
        std::string fx(7, ' ');
        peltalib::cfiggra_(0.0f, 1.0f, a, b, c, d, fx);
      },
      "cfiggra_: format < 8 caracteres");
}

TEST(GraduationSteps, FromAnArray) {
  const auto r = run_in_child([] {
    float x1 = 0, x2 = 0, bgx = 0, sgx = 0;
    std::string fx(8, ' ');
    const float values[] = {2.5f, -1.5f, 7.25f, 100.0f};
    // The first three values span -1.5..7.25, which becomes -2..8. Reading the 100 as well would
    // give a far larger upper limit.
    peltalib::cfiggraa(values, 3, x1, x2, bgx, sgx, fx);  // the fourth value is not read
    common::list_print(x1, x2, bgx, sgx, fx);
    // An empty array is not an error. It warns and continues with 0 and 1e-30, which leads to the
    // same limits, steps and format as the last row of the table for cgraste_.
    peltalib::cfiggraa({}, 0, x1, x2, bgx, sgx, fx);
    common::list_print(x1, x2, bgx, sgx, fx);
  });
  EXPECT_EQ(r.out, common::list_text(-2.0f, 8.0f, 4.0f, 1.0f, "(f3.0)  ") + "\n" +
                       "\n PELTALIB: *** WARNING cminmax: min et max of array undefined\n"
                       " array content undefined, set to zero\n"
                       " min and max set to 0. and 1.e-30\n" +
                       common::list_text(0.0f, 1.1e-30f, 4.0e-31f, 1.0e-31f, "(e7.1)  ") + "\n");
  // The empty array alone would only warn, so it is the seven-character string that stops this
  // call.
  expect_fatal(
      [] {
        float a, b, c, d;
        std::string fx(7, ' ');
        peltalib::cfiggraa({}, 0, a, b, c, d, fx);
      },
      "cfiggraa: format < 8 caracteres");
}

// cminmax_ skips NaN, so the first array gives -2 and 9. The cases share lo and hi, and each call
// must overwrite what the one before left there.
TEST(GraduationSteps, LeastAndGreatest) {
  const auto r = run_in_child([] {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    float lo = 0, hi = 0;
    const float mixed[] = {3.0f, nan, -2.0f, 9.0f};
    peltalib::cminmax_(mixed, 4, lo, hi);
    common::list_print(lo, hi);
    // Only values beyond 1e35 or not numbers: undefined, and left as they were.
    float undefined[] = {nan, 2.0e35f, 5.0e35f};
    peltalib::cminmax_(undefined, 3, lo, hi);
    common::list_print(lo, hi, undefined[1], undefined[2]);
    const float same[] = {3.0f, 3.0f};
    // Equal values other than zero are reported but returned unchanged as 3 and 3, so a caller
    // must still cope with an empty range.
    peltalib::cminmax_(same, 2, lo, hi);
    common::list_print(lo, hi);
    // These differ, yet count as identical because both are negligible. The warning shows the true
    // maximum 1e-36, and the one returned is raised to 1e-29 so that the range is not empty.
    const float zeros[] = {1.0e-36f, 0.0f};
    peltalib::cminmax_(zeros, 2, lo, hi);
    common::list_print(lo, hi);
  });
  EXPECT_EQ(r.out, common::list_text(-2.0f, 9.0f) + "\n" +
                       "\n PELTALIB: *** WARNING cminmax: min et max of array undefined\n"
                       " array content undefined, set to zero\n"
                       " min and max set to 0. and 1.e-30\n" +
                       common::list_text(0.0f, 1.0e-30f, 2.0e35f, 5.0e35f) + "\n" +
                       "\n PELTALIB: *** WARNING cminmax: min et max of array identical\n" +
                       common::list_text("min=", 3.0f, " max=", 3.0f) + "\n" +
                       common::list_text("tooked values min=", 3.0f, " max=", 3.0f) + "\n\n" +
                       common::list_text(3.0f, 3.0f) + "\n" +
                       "\n PELTALIB: *** WARNING cminmax: min et max of array identical\n" +
                       common::list_text("min=", 0.0f, " max=", 1.0e-36f) + "\n" +
                       common::list_text("tooked values min=", 0.0f, " max=", 1.0e-29f) + "\n\n" +
                       common::list_text(0.0f, 1.0e-29f) + "\n");
}

// The count is one more than the array holds. It must be refused before the scan, as the third
// element does not exist.
TEST(GraduationSteps, CountBeyondTheArrayStops) {
  expect_fatal(
      [] {
        const float two[] = {1.0f, 2.0f};
        float lo, hi;
        peltalib::cminmax_(two, 3, lo, hi);
      },
      "cminmax: n outside the array");
}

// The lower limit goes down to a power of ten and the upper one up: 3..250 becomes 1..1000. Values
// already on a power stay there, so 1..100 is not widened by a decade.
TEST(GraduationSteps, DecadeLimits) {
  const struct {
    float xmin, xmax, x1, x2;
  } cases[] = {
      {3.0f, 250.0f, 1.0f, 1000.0f},
      {1.0f, 100.0f, 1.0f, 100.0f},
      {0.5f, 20.0f, 0.1f, 100.0f},
      {2.0e-5f, 0.03f, 1.0e-5f, 0.1f},
  };
  for (const auto& c : cases) {
    float x1 = 0, x2 = 0;
    peltalib::cfiggral(c.xmin, c.xmax, x1, x2);
    // Compared exactly, unlike the steps above: the limits must be the very floats that the
    // literals give, without a rounding error from a logarithm or a power.
    EXPECT_EQ(x1, c.x1) << c.xmin;
    EXPECT_EQ(x2, c.x2) << c.xmax;
  }
  // Zero and negative values have no logarithm, so no decade contains them. The second case passes
  // a valid xmin, so that the check on xmax is the one reached.
  expect_fatal(
      [] {
        float a, b;
        peltalib::cfiggral(0.0f, 10.0f, a, b);
      },
      "cfiggral: xmin must be >0");
  expect_fatal(
      [] {
        float a, b;
        peltalib::cfiggral(1.0f, -10.0f, a, b);
      },
      "cfiggral: xmax must be >0");
}

}  // namespace
