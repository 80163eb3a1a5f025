#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "boundaries/boundaries.hpp"
#include "support/test_support.hpp"

namespace {

TEST(Magnetopause, NoseFlanksAndEndsOfTheConic) {
  std::vector<float> x(221, 99.0f), z(221, 99.0f);
  std::int32_t n = 0;
  boundaries::comagpau_kv(x, z, n);
  EXPECT_EQ(n, 221);
  EXPECT_EQ(x[110], 12.0f);  // point 111, theta = 0
  EXPECT_EQ(z[110], 0.0f);
  EXPECT_NEAR(x[0], -7.43f, 0.005f);
  EXPECT_NEAR(z[0], -20.40f, 0.005f);
  EXPECT_NEAR(x[20], 0.0f, 1e-4f);  // theta = -90 degrees
  EXPECT_NEAR(z[20], -18.0f, 1e-4f);
  EXPECT_NEAR(x[200], 0.0f, 1e-4f);
  EXPECT_NEAR(z[200], 18.0f, 1e-4f);
}

TEST(Magnetopause, SymmetricAboutTheXAxisToTheLastBit) {
  std::vector<float> x(221), z(221);
  std::int32_t n = 0;
  boundaries::comagpau_kv(x, z, n);
  for (std::size_t i = 0; i < 221; ++i) {
    EXPECT_EQ(x[i], x[220 - i]) << "point " << i + 1;
    EXPECT_EQ(z[i], -z[220 - i]) << "point " << i + 1;
  }
}

TEST(BowShockZ, NoseFlankAndBeyondTheNose) {
  struct Case {
    float x;
    std::int32_t ierr;
    float z;  // expected z; NAN when z must stay untouched
  };
  const Case cases[] = {
      {13.5f, 0, 0.0f},                      // the nose
      {-75.0f, 0, 63.24f},                   // far down the tail
      {-39.9f, 0, 47.14f}, {14.0f, 2, NAN},  // just beyond the nose
      {300.0f, 2, NAN},                      // between the two branches
  };
  for (const Case& c : cases) {
    float z = -123.0f;
    std::int32_t ierr = -1;
    boundaries::co_zbowsho(c.x, z, ierr);
    EXPECT_EQ(ierr, c.ierr) << "x=" << c.x;
    if (std::isnan(c.z)) {
      EXPECT_EQ(z, -123.0f) << "x=" << c.x;
    } else {
      EXPECT_NEAR(z, c.z, 0.005f) << "x=" << c.x;
    }
  }
}

TEST(BowShock, ThousandSeventyTwoPointsMirroredThroughTheNose) {
  std::vector<float> x(1072, 99.0f), z(1072, 99.0f);
  std::int32_t n = 0;
  boundaries::cobowsho2(x, z, n);
  ASSERT_EQ(n, 1072);
  EXPECT_EQ(x[0], -75.0f);
  EXPECT_NEAR(z[0], 63.24f, 0.005f);
  EXPECT_NEAR(x[1], -39.9f, 1e-5f);
  EXPECT_NEAR(z[1], 47.14f, 0.005f);
  // The loop reaches x = 13.5 exactly and the nose gives z = 0.
  EXPECT_EQ(x[535], 13.5f);
  EXPECT_EQ(z[535], 0.0f);
  EXPECT_EQ(x[536], 13.5f);
  EXPECT_EQ(z[536], 0.0f);
  EXPECT_TRUE(std::signbit(z[536]));
  EXPECT_EQ(x[1071], -75.0f);
  EXPECT_NEAR(z[1071], -63.24f, 0.005f);
  for (std::size_t k = 0; k < 536; ++k) {
    EXPECT_EQ(x[1071 - k], x[k]) << "point " << k + 1;
    EXPECT_EQ(z[1071 - k], -z[k]) << "point " << k + 1;
    // Each point of the upper half lies on the hyperbola of the shock.
    const double u = (x[k] - 191.2) / 177.7, v = z[k] / 56.7;
    EXPECT_NEAR(u * u - v * v, 1.0, 2e-5) << "point " << k + 1;
  }
  // Upper half: Z falls steadily from the tail to the nose.
  for (std::size_t k = 1; k < 536; ++k) EXPECT_LT(z[k], z[k - 1]) << "point " << k + 1;
}

// The same curves computed by the Fortran compiler in single precision: every
// point must agree to the last bit (float literals, order of evaluation).
TEST(BoundaryCurves, BitForBitWithSinglePrecisionFortran) {
  const auto out = testing_support::run_fortran(R"(
program curves
  implicit none
  integer :: i
  real :: th, r, x, c
  do i = -110, 110
    th = (real(i) * 3.14159) / 180.
    r = 18. / (0.5 * cos(th) + 1.)
    print '(2I12)', transfer(r * cos(th), 0), transfer(r * sin(th), 0)
  end do
  do i = 0, 535
    x = real(i) * 0.1 - 40.
    if (i == 0) x = -75.
    c = ((191.2 - x)**2 / 31577.29 - 1.) * 56.7 * 56.7
    print '(2I12)', transfer(x, 0), transfer(sqrt(c), 0)
  end do
end program
)");
  if (!out) GTEST_SKIP() << "gfortran is not installed";
  std::vector<float> mx(221), mz(221), bx(1072), bz(1072);
  std::int32_t n = 0;
  boundaries::comagpau_kv(mx, mz, n);
  boundaries::cobowsho2(bx, bz, n);
  std::string expected;
  auto line = [&](float a, float b) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%12d%12d\n", std::bit_cast<std::int32_t>(a),
                  std::bit_cast<std::int32_t>(b));
    expected += buf;
  };
  for (std::size_t i = 0; i < 221; ++i) line(mx[i], mz[i]);
  for (std::size_t i = 0; i < 536; ++i) line(bx[i], bz[i]);
  EXPECT_EQ(*out, expected);
}

TEST(BoundaryCurves, ArraysTooShortStopTheRun) {
  std::vector<float> a(220), b(221);
  std::int32_t n = 0;
  EXPECT_EXIT(testing_support::exit_as_program([&] { boundaries::comagpau_kv(a, b, n); }),
              ::testing::ExitedWithCode(1),
              "^comagpau_kv: romagx, romagy hold fewer than 221 values\n$");
  std::vector<float> c(1072), d(1071);
  EXPECT_EXIT(testing_support::exit_as_program([&] { boundaries::cobowsho2(c, d, n); }),
              ::testing::ExitedWithCode(1),
              "^cobowsho2: bowshox, bowshoz hold fewer than 1072 values\n$");
}

}  // namespace

namespace {

// Shue et al. (1998), evaluated in single precision: the stand-off to 0.01
// Earth radius and the flaring to 0.0005, the published example's rounding.
TEST(SolarWindMagnetopause, StandOffAndFlaringOfThePublishedFit) {
  float r0 = 0, alpha = 0;
  boundaries::shue_parameters(2.0f, 0.0f, r0, alpha);
  EXPECT_NEAR(r0, 10.25f, 0.01f);
  EXPECT_NEAR(alpha, 0.590f, 0.0005f);
  // A southward field erodes the nose and flares the tail.
  float r0_south = 0, alpha_south = 0;
  boundaries::shue_parameters(2.0f, -10.0f, r0_south, alpha_south);
  EXPECT_LT(r0_south, r0);
  EXPECT_GT(alpha_south, alpha);
  EXPECT_NEAR(alpha_south, 0.65f * (1.0f + 0.024f * std::log(2.0f)), 1e-6f);
  // A higher pressure compresses: r0 scales as pdyn^(-1/6.6).
  float r0_high = 0, alpha_high = 0;
  boundaries::shue_parameters(2.0f * 64.0f, 0.0f, r0_high, alpha_high);
  EXPECT_NEAR(r0_high / r0, std::pow(64.0f, -1.0f / 6.6f), 1e-5f);
}

TEST(SolarWindMagnetopause, CurveThroughTheNoseAndTheFlanks) {
  float r0 = 0, alpha = 0;
  boundaries::shue_parameters(4.0f, -5.0f, r0, alpha);
  std::vector<float> x(321, 99.0f), z(321, 99.0f);
  std::int32_t n = 0;
  boundaries::shue_magnetopause(r0, alpha, x, z, n);
  ASSERT_EQ(n, 321);
  EXPECT_EQ(x[160], r0);  // theta = 0: the nose
  EXPECT_EQ(z[160], 0.0f);
  // theta = +-90 degrees: r0 2^alpha, relative 1e-5.
  const float flank = r0 * std::pow(2.0f, alpha);
  EXPECT_NEAR(boundaries::shue_radius(r0, alpha, std::numbers::pi_v<float> / 2), flank,
              1e-5f * flank);
  EXPECT_NEAR(z[250], flank, 1e-5f * flank);
  EXPECT_NEAR(x[250], 0.0f, 1e-5f * flank);
  EXPECT_NEAR(z[70], -flank, 1e-5f * flank);
  // The ends lie far down the tail, symmetric in Z.
  EXPECT_LT(x[0], -30.0f);
  EXPECT_NEAR(z[0], -z[320], 1e-4f * std::fabs(z[0]));
  // The radius grows monotonically away from the nose.
  for (std::size_t i = 161; i < 321; ++i)
    EXPECT_GT(std::hypot(x[i], z[i]), std::hypot(x[i - 1], z[i - 1])) << i;
}

TEST(SolarWindBowShock, GasDynamicStandOffWithTheMachCorrection) {
  // M = 8: 1.1 (2/3 64 + 2) / (8/3 63) = 0.29246 of r0.
  EXPECT_NEAR(boundaries::bow_shock_standoff(10.0f, 8.0f), 2.9246f, 1e-4f);
  // Strong shock: towards 1.1 (gamma - 1) / (gamma + 1) = 0.275 of r0.
  EXPECT_NEAR(boundaries::bow_shock_standoff(10.0f, 1000.0f), 2.75f, 1e-3f);
  // Weak shock: the stand-off grows without bound as M nears 1.
  EXPECT_GT(boundaries::bow_shock_standoff(10.0f, 1.1f), 50.0f);
}

}  // namespace

// Which solar winds give boundaries that can be drawn, and which lie outside
// the measurements the fit was made from.
TEST(SolarWindChecks, RefusedWhereTheBoundariesCannotBeDrawnWarnedOutsideTheMeasurements) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float pdyn, bz, mach;
    std::string fault;
  };
  const Case cases[] = {
      {2.0f, -5.0f, 8.0f, ""},
      {2.0f, -5.0f, 1.0001f, ""},
      {0.0f, -5.0f, 8.0f, "the dynamic pressure PDYN must be above 0 nPa"},
      {inf, -5.0f, 8.0f, "the dynamic pressure PDYN must be finite"},
      {nan, -5.0f, 8.0f, "the dynamic pressure PDYN must be above 0 nPa"},
      {2.0f, nan, 8.0f, "the interplanetary BZ must be a finite number of nT"},
      {2.0f, -5.0f, 1.0f, "the Mach number MACH must be above 1"},
      // M^2 overflows: the stand-off would be inf / inf.
      {2.0f, -5.0f, 1e20f, "the bow-shock nose is not finite for MACH 1e+20"},
      {1e9f, -5.0f, 8.0f, "the magnetopause nose lies at 0.4714945 Earth radii, inside the Earth"},
      {1e-30f, -5.0f, 8.0f,
       "the magnetopause flaring alpha is -0.40458468, not above 0: it would close behind the "
       "Earth"},
      {2.0f, 90.0f, 8.0f,
       "the magnetopause flaring alpha is -0.050831787, not above 0: it would close behind the "
       "Earth"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(boundaries::solar_wind_fault(c.pdyn, c.bz, c.mach), c.fault)
        << c.pdyn << "," << c.bz << "," << c.mach;
  }
  EXPECT_TRUE(boundaries::solar_wind_warnings(2.0f, -5.0f, 8.0f).empty());
  EXPECT_TRUE(boundaries::solar_wind_warnings(0.5f, 15.0f, 8.0f).empty());
  const std::vector<std::string> both = boundaries::solar_wind_warnings(20.0f, -25.0f, 8.0f);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0],
            "PDYN 20 nPa lies outside 0.5 to 8.5 nPa, the range of the measurements "
            "the magnetopause of Shue et al. (1998) was fitted to");
  EXPECT_EQ(both[1],
            "BZ -25 nT lies outside -18 to 15 nT, the range of the measurements the "
            "magnetopause of Shue et al. (1998) was fitted to");
}
