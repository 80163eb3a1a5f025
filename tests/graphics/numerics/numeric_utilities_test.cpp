// Numeric utilities: the Fourier transform against a direct sum, its
// inverse, the sizes it refuses, modulus and phase, the random sequence and
// its statistics, and the sort with companions.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

#include "common/list_output.hpp"
#include "graphics/document_fixture.hpp"
#include "graphics/fatal_message.hpp"

namespace {

using graphics_test::ends_with;
using graphics_test::fatal_tail;
using testing_support::run_in_child;
using cf = std::complex<float>;

// A single impulse has a flat spectrum, 1/4 in each of four places because the forward direction
// divides by the length. The values are exact in binary, so they are compared without a tolerance.
// A length of 1 leaves the value alone.
TEST(FourierTransform, SmallExamples) {
  std::vector<cf> x = {1, 0, 0, 0};
  peltalib::ccpxfft_(x, 4, 1);
  EXPECT_EQ(x, (std::vector<cf>{0.25f, 0.25f, 0.25f, 0.25f}));
  peltalib::ccpxfft_(x, 4, 0);
  EXPECT_EQ(x, (std::vector<cf>{1, 0, 0, 0}));
  std::vector<cf> one = {{3, -2}};
  peltalib::ccpxfft_(one, 1, 1);
  EXPECT_EQ(one[0], cf(3, -2));
  // Only the first nbp elements are touched.
  std::vector<cf> longer = {{0, 1}, {0, 1}, {7, 7}};
  // The mean of the two equal values is i and their difference is 0; the third element lies beyond
  // nbp and must keep its 7.
  peltalib::ccpxfft_(longer, 2, 1);
  EXPECT_EQ(longer, (std::vector<cf>{{0, 1}, {0, 0}, {7, 7}}));
}

// Forward: X(k) = (1/N) sum x(j) e^(-2 pi i jk/N); inverse: no 1/N, + sign.
std::vector<std::complex<double>> direct(const std::vector<cf>& x, bool forward) {
  const std::size_t n = x.size();
  std::vector<std::complex<double>> out(n);
  for (std::size_t k = 0; k < n; ++k) {
    std::complex<double> sum = 0;
    for (std::size_t j = 0; j < n; ++j) {
      // The angle repeats after n steps, so taking j * k modulo n first keeps it within one turn
      // and loses no precision for large products.
      const double angle =
          (forward ? -2 : 2) * M_PI * static_cast<double>(j * k % n) / static_cast<double>(n);
      sum += std::complex<double>(x[j]) * std::polar(1.0, angle);
    }
    out[k] = forward ? sum / static_cast<double>(n) : sum;
  }
  return out;
}

// Relative error in the root-mean-square sense.
double relative_error(const std::vector<cf>& y, const std::vector<std::complex<double>>& expected) {
  // std::norm is the squared magnitude, so both sums are energies and the root of their quotient
  // is the relative error. The expected values must be at least as many as those in y and not all
  // zero, or the division has no meaning.
  double diff = 0, norm = 0;
  for (std::size_t k = 0; k < y.size(); ++k) {
    diff += std::norm(std::complex<double>(y[k]) - expected[k]);
    norm += std::norm(expected[k]);
  }
  return std::sqrt(diff / norm);
}

TEST(FourierTransform, AgreesWithTheDirectSumAndInvertsOnRandomData) {
  // A fixed seed gives the same data in each run, so a failure can be repeated.
  std::mt19937 engine(20261205);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  for (std::int32_t n = 1; n <= 1024; n *= 2) {
    std::vector<cf> x(static_cast<std::size_t>(n));
    for (auto& v : x) v = {value(engine), value(engine)};
    // Single-precision rounding: the twiddle factors are built by repeated
    // multiplication, so their error grows with the length of the stage.
    const double tolerance = 1.2e-7 * (2 + std::log2(static_cast<double>(n)) + std::sqrt(n));
    for (const bool forward : {true, false}) {
      // The transform works in place, so it gets a copy and x stays available for the direct sum.
      std::vector<cf> y = x;
      peltalib::ccpxfft_(y, n, forward ? 1 : -1);
      EXPECT_LT(relative_error(y, direct(x, forward)), tolerance)
          << "n=" << n << (forward ? " forward" : " inverse");
    }
    std::vector<cf> y = x;
    peltalib::ccpxfft_(y, n, 1);
    peltalib::ccpxfft_(y, n, 7);  // any other value is the inverse
    // Two transforms follow each other here and each adds its rounding, hence twice the tolerance.
    // It also proves the scaling: with 1/N in both directions or in neither, the result would be
    // off by a factor of n.
    EXPECT_LT(relative_error(y, std::vector<std::complex<double>>(x.begin(), x.end())),
              2 * tolerance)
        << "n=" << n;
  }
}

TEST(FourierTransform, RefusesSizesThatAreNotPowersOfTwo) {
  // 0 and -4 need their own attention: the usual bit test n & (n - 1) lets 0 through.
  for (std::int32_t n : {3, 6, 12, 1000, 0, -4}) {
    const auto r = run_in_child([n] {
      // 1024 elements are enough for each size tried, so the array length cannot be what stops the
      // run.
      std::vector<cf> x(1024);
      peltalib::ccpxfft_(x, n, 1);
    });
    EXPECT_EQ(r.status, 1) << n;
    EXPECT_EQ(r.out, common::list_text("nbp=", n) + "\n" +
                         fatal_tail("ccpxfft_: nbp must be a power of 2"))
        << n;
  }
  // Here the size is a valid power of two and only the array is too short.
  const auto r = run_in_child([] {
    std::vector<cf> x(4);
    peltalib::ccpxfft_(x, 8, 1);
  });
  EXPECT_TRUE(ends_with(r.out, fatal_tail("ccpxfft_: array sio smaller than nbp")));
}

// Phases are in degrees between -90 and 180 in these cases, with 0 for a zero argument. The last
// case has a phase of 0 instead of 45, so a very small argument counts as zero for the phase,
// while its modulus is still exact. Its squares, near 1e-74, are too small for single precision.
TEST(ModulusAndPhase, Quadrants) {
  struct Case {
    cf z;
    float modulus, phase;
  };
  for (const auto& c :
       {Case{{0, 1}, 1, 90}, Case{{0, 0}, 0, 0}, Case{{-1, 0}, 1, 180}, Case{{0, -2}, 2, -90},
        Case{{3, 4}, 5, 53.130102f}, Case{{1.0e-37f, 1.0e-37f}, 1.4142135e-37f, 0}}) {
    float m = -1, p = -1;
    peltalib::cmodpha_(c.z, m, p);
    EXPECT_FLOAT_EQ(m, c.modulus) << c.z;
    EXPECT_FLOAT_EQ(p, c.phase) << c.z;
  }
}

TEST(RandomValues, SameSequenceInEveryRun) {
  // Each call draws in a new child, which starts from the state of this process. The sequences
  // agree only as long as nothing draws a value in this process between the two calls.
  auto first_values = [] {
    return run_in_child([] {
             for (int i = 0; i < 200; ++i) {
               float v = 0;
               peltalib::cranval_(v);
               common::list_print(v);
             }
           })
        .out;
  };
  const std::string a = first_values();
  // Each value takes 17 characters and a newline. The size check also keeps two empty outputs from
  // passing as equal.
  EXPECT_EQ(a.size(), 200u * 18u);
  EXPECT_EQ(a, first_values());
}

TEST(RandomValues, UniformOnAMillionDraws) {
  const auto r = run_in_child([] {
    constexpr int n = 1000000;
    // The sums are kept in double precision; in single precision a million additions would build
    // up a rounding error that could hide a real bias.
    double sum = 0, sum2 = 0;
    // The limits start the wrong way round, so the first draw replaces both.
    float lo = 1, hi = 0;
    for (int i = 0; i < n; ++i) {
      float v = 0;
      peltalib::cranval_(v);
      sum += v;
      sum2 += static_cast<double>(v) * v;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    // The variance is the mean square less the square of the mean, and for a uniform distribution
    // on 0 to 1 it is 1/12. The checks are made in the child and come back as four flags; the last
    // two require 0 <= v < 1.
    const double mean = sum / n, variance = sum2 / n - mean * mean;
    // Five standard deviations: of the mean 0.2887/1000, of the variance 0.0745/1000.
    std::printf("%d %d %d %d\n", std::fabs(mean - 0.5) < 1.5e-3,
                std::fabs(variance - 1.0 / 12) < 3.7e-4, lo >= 0.0f, hi < 1.0f);
  });
  EXPECT_EQ(r.out, "1 1 1 1\n");
}

TEST(SortWithCompanions, OrdersAndCarriesTheCompanions) {
  std::vector<float> key = {3, 1, 2, 5, 4}, a = {30, 10, 20, 50, 40}, b = {-3, -1, -2, -5, -4};
  std::int32_t n1 = 0;
  // The arguments after the arrays are their length, the first and last element to sort, counted
  // from 1, and the direction. n1 is passed by reference, so a start of 0 is corrected in the
  // caller as well.
  peltalib::csor3ra_(key, a, b, 5, n1, 5, 1);
  EXPECT_EQ(n1, 1);  // raised to 1 in the caller's variable
  EXPECT_EQ(key, (std::vector<float>{1, 2, 3, 4, 5}));
  EXPECT_EQ(a, (std::vector<float>{10, 20, 30, 40, 50}));
  EXPECT_EQ(b, (std::vector<float>{-1, -2, -3, -4, -5}));
  n1 = 2;
  // Of {1, 2, 3, 4, 5} only the middle three are reversed; elements 1 and 5 stay although they
  // break the descending order of the whole.
  peltalib::csor3ra_(key, a, b, 5, n1, 4, -1);  // only elements 2..4, descending
  EXPECT_EQ(key, (std::vector<float>{1, 4, 3, 2, 5}));
  EXPECT_EQ(a, (std::vector<float>{10, 40, 30, 20, 50}));
}

// The keys look the same before and after, so only the companions can show an exchange. Callers
// cannot count on equal keys keeping their order when the direction is -1.
TEST(SortWithCompanions, EqualKeysAreExchangedOnlyWhenDescending) {
  std::vector<float> key = {2, 2}, a = {1, 2}, b = {3, 4};
  std::int32_t n1 = 1;
  peltalib::csor3ra_(key, a, b, 2, n1, 2, 1);
  EXPECT_EQ(a, (std::vector<float>{1, 2}));
  peltalib::csor3ra_(key, a, b, 2, n1, 2, -1);
  EXPECT_EQ(a, (std::vector<float>{2, 1}));
  EXPECT_EQ(b, (std::vector<float>{4, 3}));
}

TEST(SortWithCompanions, IllegalCodeAndRangesBeyondTheArraysStop) {
  for (std::int32_t isens : {0, 2, -100}) {
    const auto r = run_in_child([isens] {
      std::vector<float> k = {1};
      std::int32_t n1 = 1;
      peltalib::csor3ra_(k, k, k, 1, n1, 1, isens);
    });
    EXPECT_EQ(r.status, 1);
    // The code is written in a field of three characters. -100 needs four, so the field is filled
    // with asterisks, as in Fortran.
    const std::string number = isens == 0 ? "  0" : isens == 2 ? "  2" : "***";
    std::string message = "csor3ra_: code de tri illegal" + number + " doit etre +/-1";
    // The message is padded with blanks to 80 characters, and the whole output is compared, blanks
    // included.
    message.resize(80, ' ');
    EXPECT_EQ(r.out, fatal_tail(message)) << isens;
  }
  const auto r = run_in_child([] {
    std::vector<float> k(5), short_one(4);
    std::int32_t n1 = 1;
    // The range fits n, but one companion has only 4 of the 5 elements; it is enough that a single
    // array is too short.
    peltalib::csor3ra_(k, short_one, k, 5, n1, 5, 1);
  });
  EXPECT_EQ(r.out, " n,n2=           5           5\n" +
                       fatal_tail("csor3ra_: n2 greater than n or than the arrays"));
  // The arrays do hold six elements, so it is the stated length n = 5 that limits n2 here.
  const auto beyond = run_in_child([] {
    std::vector<float> k(6);
    std::int32_t n1 = 1;
    peltalib::csor3ra_(k, k, k, 5, n1, 6, 1);
  });
  EXPECT_TRUE(ends_with(beyond.out, fatal_tail("csor3ra_: n2 greater than n or than the arrays")));
}

}  // namespace
