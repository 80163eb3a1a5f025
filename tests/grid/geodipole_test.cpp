/*
 * Checks the geomagnetic field model from its coefficient tables up to the quantities derived for
 * a given time. recalc takes a year, day of the year and time, and leaves its results in the
 * globals geopack1 and geopack2, which the tests read straight afterwards. Each call overwrites
 * them, so every Recalc test makes its own call first and none depends on the order of the tests.
 * The sun function returns its results through reference parameters and is tested separately
 * against known instants.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "grid/fieldmodel.hpp"
#include "grid/igrf_coefficients.hpp"
#include "support/test_support.hpp"

namespace {

using fieldmodel::geopack1;
using fieldmodel::geopack2;

// Radians in one degree. The model works in radians, so the tests divide by this to compare in
// degrees.
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Position of degree n and order m in a triangle stored row by row, for 0 <= m <= n. Degree 2,
// order 1 is at 2 * 3 / 2 + 1 = 4, and degree 10, order 10 is at 65, the last of the 66 entries.
std::size_t idx(int n, int m) { return static_cast<std::size_t>(n * (n + 1) / 2 + m); }

TEST(IgrfTables, SampleRowsOfThePublishedModel) {
  // The tables are held by reference, so each row names the real table and not a copy.
  struct Row {
    const std::array<float, 66>& g;
    const std::array<float, 66>& h;
    float g10, g11, h11, g20, g21, h21;
  };
  using namespace fieldmodel;
  const Row rows[] = {
      {g65, h65, -30334, -2119, 5776, -1662, 2997, -2016},
      {g70, h70, -30220, -2068, 5737, -1781, 3000, -2047},
      {g80, h80, -29992, -1956, 5604, -1997, 3027, -2129},
      {g95, h95, -29682, -1789, 5318, -2197, 3074, -2356},
      {g00, h00, -29615, -1728, 5186, -2267, 3072, -2478},
  };
  for (const Row& r : rows) {
    // Entry 0 belongs to degree 0, which the model does not have, and stays zero. Entries 1 and 2
    // are degree 1, entries 3 and 4 the first two orders of degree 2.
    EXPECT_EQ(r.g[0], 0.0f);
    EXPECT_EQ(r.g[1], r.g10);
    EXPECT_EQ(r.g[2], r.g11);
    EXPECT_EQ(r.h[2], r.h11);
    EXPECT_EQ(r.g[3], r.g20);
    EXPECT_EQ(r.g[4], r.g21);
    EXPECT_EQ(r.h[4], r.h21);
  }
  EXPECT_EQ(dg00[1], 14.6f);
  EXPECT_EQ(dg00[2], 10.7f);
  EXPECT_EQ(dh00[2], -22.5f);
  EXPECT_EQ(dg00[3], -12.4f);
  EXPECT_EQ(dg00[4], 1.1f);
  EXPECT_EQ(dh00[4], -20.6f);
}

// The committed tables must be what the generator makes of the data file.
TEST(IgrfTables, EveryEntryMatchesThePublishedDataFile) {
  using namespace fieldmodel;
  // The order must follow the columns of the data file, g before h for each epoch, because every
  // row is read straight across into these tables.
  const std::array<float, 66>* main_tables[] = {&g65, &h65, &g70, &h70, &g75, &h75, &g80, &h80,
                                                &g85, &h85, &g90, &h90, &g95, &h95, &g00, &h00};
  std::ifstream in(FIELDPLOT_SOURCE_DIR "/tools/data/igrf_1965_2005.txt");
  ASSERT_TRUE(in) << "tools/data/igrf_1965_2005.txt";
  std::string line;
  int main_rows = 0, sv_rows = 0;
  bool sv = false;
  while (std::getline(in, line)) {
    // The heading of the second section starts with # as well, so it has to be recognised before
    // comment lines are skipped.
    if (line.rfind("# n m dg dh", 0) == 0) sv = true;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int n = 0, m = 0;
    fields >> n >> m;
    if (!sv) {
      for (const auto* t : main_tables) {
        float v = 0;
        fields >> v;
        EXPECT_EQ((*t)[idx(n, m)], v) << "n=" << n << " m=" << m;
      }
      ++main_rows;
    } else {
      float dg = 0, dh = 0;
      fields >> dg >> dh;
      EXPECT_EQ(dg00[idx(n, m)], dg) << "n=" << n << " m=" << m;
      EXPECT_EQ(dh00[idx(n, m)], dh) << "n=" << n << " m=" << m;
      ++sv_rows;
    }
  }
  // Degrees 1 to 10 have n + 1 orders each, 65 rows in all. The secular variation ends at degree
  // 8, which gives 44. Without these counts a file that was cut short would pass.
  EXPECT_EQ(main_rows, 65);
  EXPECT_EQ(sv_rows, 44);
}

// Schmidt quasi-normalised to Gauss-normalised coefficients:
// sqrt((2 - delta_m0) (n-m)! / (n+m)!) (2n-1)!! / (n-m)!.
double gauss_factor(int n, int m) {
  // std::tgamma(k + 1) is k!. For degree 2, order 0 the root is 1, the loop multiplies by 3 and
  // the division by 2! gives 1.5. For degree 1 both factors are 1.
  double f = std::sqrt((m == 0 ? 1.0 : 2.0) * std::tgamma(n - m + 1) / std::tgamma(n + m + 1));
  for (int k = 2 * n - 1; k > 1; k -= 2) f *= k;
  return f / std::tgamma(n - m + 1);
}

void expect_normalised(const std::array<float, 66>& g_table, const std::array<float, 66>& h_table,
                       const char* what) {
  for (int n = 1; n <= 10; ++n) {
    for (int m = 0; m <= n; ++m) {
      const std::size_t i = idx(n, m);
      // The tolerance is relative to the value, as the coefficients differ widely in size. Where
      // the computed value is zero it shrinks to zero too, and the expected one must then be
      // exactly zero.
      EXPECT_NEAR(geopack2.g[i], g_table[i] * gauss_factor(n, m), 2e-6 * std::fabs(geopack2.g[i]))
          << what << " g n=" << n << " m=" << m;
      EXPECT_NEAR(geopack2.h[i], h_table[i] * gauss_factor(n, m), 2e-6 * std::fabs(geopack2.h[i]))
          << what << " h n=" << n << " m=" << m;
    }
  }
  EXPECT_EQ(geopack2.g[1], g_table[1]) << what;         // factor 1 for degree 1
  EXPECT_EQ(geopack2.g[3], g_table[3] * 1.5f) << what;  // 1.5 for g(2,0)
}

TEST(Recalc, FirstDaysOfTheEpochsGiveTheTablesNormalised) {
  testing_support::CapturedStdout out;
  // On the first day of an epoch nothing is interpolated or extrapolated yet, so the tables must
  // come out changed only by the normalisation.
  fieldmodel::recalc(1965, 1, 0, 0, 0);
  expect_normalised(fieldmodel::g65, fieldmodel::h65, "1965");
  fieldmodel::recalc(2000, 1, 0, 0, 0);
  expect_normalised(fieldmodel::g00, fieldmodel::h00, "2000");
  EXPECT_EQ(out.text(), "");  // years inside the interval: no warning
}

TEST(Recalc, CoefficientsBetweenEpochsAndWithSecularVariation) {
  fieldmodel::recalc(1967, 1, 0, 0, 0);  // two fifths of the way to 1970
  // The weights are 3/5 for 1965 and 2/5 for 1970. Degree 1 has the factor 1, so the table values
  // can be used as they are.
  EXPECT_FLOAT_EQ(geopack2.g[1], -30334.0f * 0.6f + -30220.0f * 0.4f);
  fieldmodel::recalc(2003, 1, 12, 0, 0);  // three years of secular variation
  // After 2000 there is no later table to interpolate to, so the yearly change is added instead:
  // -29615 + 3 * 14.6 = -29571.2.
  EXPECT_FLOAT_EQ(geopack2.g[1], -29615.0f + 3.0f * 14.6f);
  EXPECT_FLOAT_EQ(geopack2.h[2], 5186.0f + 3.0f * -22.5f);
  // Degree 9 and 10 have no secular term.
  EXPECT_NEAR(geopack2.g[idx(9, 0)], fieldmodel::g00[idx(9, 0)] * gauss_factor(9, 0), 1e-2);
  EXPECT_NEAR(geopack2.g[idx(10, 10)], fieldmodel::g00[idx(10, 10)] * gauss_factor(10, 10), 1e-2);
}

TEST(Recalc, RecursionCoefficientsOfTheLegendreFunctions) {
  fieldmodel::recalc(1990, 100, 0, 0, 0);
  for (int n = 0; n <= 10; ++n) {
    for (int m = 0; m <= n; ++m) {
      // The factor is (n² - m²) / ((2n + 1)(2n - 1)), for example 3 / 15 = 0.2 for n = 2 and m =
      // 1. It is zero where m equals n.
      const double expected = n == 0 ? 0.0 : double(n * n - m * m) / ((2 * n + 1) * (2 * n - 1));
      EXPECT_FLOAT_EQ(geopack2.rec[idx(n, m)], static_cast<float>(expected)) << n << " " << m;
    }
  }
}

TEST(Recalc, DipoleAxisOf2000IsTheGeomagneticPole) {
  fieldmodel::recalc(2000, 1, 0, 0, 0);
  // The sine of the axis angle is the equatorial part of the degree 1 terms over their total: the
  // root of 1728² + 5186² is 5466.3, and with 29615 added in the same way it is 30115.3.
  EXPECT_NEAR(geopack1.st0, 5466.3 / 30115.3, 1e-5);
  EXPECT_NEAR(geopack1.ct0, 0.9834, 1e-4);
  // The axis (as used here, pointing to the geomagnetic north pole) lies at
  // about 79.5 N, 71.6 W.
  EXPECT_NEAR(std::atan2(geopack1.st0, geopack1.ct0) / kDeg, 10.46, 0.01);
  EXPECT_NEAR(std::atan2(geopack1.sl0, geopack1.cl0) / kDeg, -71.57, 0.01);
  EXPECT_FLOAT_EQ(geopack1.stcl, geopack1.st0 * geopack1.cl0);
}

TEST(Recalc, YearsOutsideTheModelAreClampedWithAWarning) {
  struct Case {
    int year, used;
    const char* warning;
  };
  const Case cases[] = {
      {1960, 1965,
       "\n\n **** RECALC WARNS: YEAR IS OUT OF INTERVAL 1965-2005: IYEAR=1960\n"
       "      CALCULATIONS WILL BE DONE FOR IYEAR=1965\n\n"},
      {2010, 2005,
       "\n\n **** RECALC WARNS: YEAR IS OUT OF INTERVAL 1965-2005: IYEAR=2010\n"
       "      CALCULATIONS WILL BE DONE FOR IYEAR=2005\n\n"},
  };
  for (const Case& c : cases) {
    // The year at the limit is computed first and kept as the reference. The globals are then
    // cleared, so that values left from this call cannot make the second one look right. Output is
    // captured only around the second call.
    fieldmodel::recalc(c.used, 77, 13, 14, 15);
    const fieldmodel::Geopack1 p1 = geopack1;
    const fieldmodel::Geopack2 p2 = geopack2;
    geopack1 = {};
    geopack2 = {};
    testing_support::CapturedStdout out;
    fieldmodel::recalc(c.year, 77, 13, 14, 15);
    EXPECT_EQ(out.text(), c.warning);
    // Compared byte for byte: the clamped year must go through exactly the same calculation, not
    // just come close.
    EXPECT_EQ(std::memcmp(&geopack1, &p1, sizeof p1), 0) << c.year;
    EXPECT_EQ(std::memcmp(&geopack2, &p2, sizeof p2), 0) << c.year;
  }
}

TEST(Recalc, RotationToGsmPutsTheDipoleInTheXzPlaneAtTheTiltAngle) {
  fieldmodel::recalc(1998, 200, 17, 30, 0);
  const auto& p = geopack1;
  const double a[3][3] = {{p.a11, p.a12, p.a13}, {p.a21, p.a22, p.a23}, {p.a31, p.a32, p.a33}};
  // The rows must be unit vectors at right angles to each other, otherwise the matrix would
  // stretch or skew what it turns.
  for (int r = 0; r < 3; ++r) {
    for (int s = 0; s < 3; ++s) {
      const double dot = a[r][0] * a[s][0] + a[r][1] * a[s][1] + a[r][2] * a[s][2];
      EXPECT_NEAR(dot, r == s ? 1.0 : 0.0, 2e-6) << r << s;
    }
  }
  // The matrix takes geographic components to GSM, so the turned axis must have no Y part, with
  // the sine and cosine of the tilt as its X and Z.
  const double d[3] = {p.st0 * p.cl0, p.st0 * p.sl0, p.ct0};  // geographic dipole axis
  double gsm[3];
  for (int r = 0; r < 3; ++r) gsm[r] = a[r][0] * d[0] + a[r][1] * d[1] + a[r][2] * d[2];
  EXPECT_NEAR(gsm[0], p.sps, 2e-6);
  EXPECT_NEAR(gsm[1], 0.0, 2e-6);
  EXPECT_NEAR(gsm[2], p.cps, 2e-6);
  EXPECT_NEAR(std::sin(p.psi), p.sps, 1e-6);
  EXPECT_GE(p.xmut, 0.0f);
  EXPECT_LE(p.xmut, 24.0f);
}

TEST(Recalc, TiltSwingsAroundTheSunsDeclinationOverASolsticeDay) {
  // Dipole colatitude 10.5 degrees, sun at +-23.44: over the day the tilt
  // runs between 23.44 - 10.5 and 23.44 + 10.5 degrees (negated in December).
  for (int day : {173, 356}) {
    // The start values lie beyond any tilt that can occur, so the first sample replaces both.
    double lo = 90, hi = -90;
    for (int minute = 0; minute < 24 * 60; minute += 10) {
      fieldmodel::recalc(2000, day, minute / 60, minute % 60, 0);
      lo = std::min(lo, geopack1.psi / kDeg);
      hi = std::max(hi, geopack1.psi / kDeg);
    }
    const double sign = day == 173 ? 1.0 : -1.0;
    // In December the range is mirrored, so the largest tilt is -lo and the smallest -hi. The
    // expected sizes are about 33.90 and 12.98 degrees on both days.
    EXPECT_NEAR(sign > 0 ? hi : -lo, 23.44 + 10.46, 0.1) << day;
    EXPECT_NEAR(sign > 0 ? lo : -hi, 23.44 - 10.46, 0.1) << day;
  }
}

TEST(Sun, SiderealTimeAndSunPositionAtKnownInstants) {
  struct Case {
    const char* what;
    int year, day, hour, min;
    double slong, sdec;  // degrees
  };
  const Case cases[] = {
      {"March equinox 2000", 2000, 80, 7, 35, 0.0, 0.0},
      {"June solstice 2000", 2000, 173, 1, 48, 90.0, 23.44},
      {"December solstice 2000", 2000, 356, 13, 37, 270.0, -23.44},
  };
  for (const Case& c : cases) {
    float gst = 0, slong = 0, srasn = 0, sdec = 0;
    fieldmodel::sun(c.year, c.day, c.hour, c.min, 0, gst, slong, srasn, sdec);
    // std::remainder folds the difference into -180 to 180 degrees, so a longitude of 359.99
    // counts as 0.01 away from 0 and not as a full turn.
    EXPECT_NEAR(std::remainder(slong / kDeg - c.slong, 360.0), 0.0, 0.02) << c.what;
    EXPECT_NEAR(sdec / kDeg, c.sdec, 0.02) << c.what;
    // At the equinoxes and solstices the right ascension equals the longitude.
    EXPECT_NEAR(std::remainder(srasn / kDeg - c.slong, 360.0), 0.0, 0.03) << c.what;
  }
  // Greenwich mean sidereal time at 2000-01-01 12:00 UT: 280.4606 degrees.
  float gst = 0, slong = 0, srasn = 0, sdec = 0;
  fieldmodel::sun(2000, 1, 12, 0, 0, gst, slong, srasn, sdec);
  EXPECT_NEAR(gst / kDeg, 280.4606, 0.001);
}

TEST(Sun, YearsOutside1901To2099LeaveTheOutputs) {
  for (int year : {1900, 2100}) {
    // Four different start values, so an output that was written or swapped shows up.
    float gst = 1, slong = 2, srasn = 3, sdec = 4;
    fieldmodel::sun(year, 100, 12, 0, 0, gst, slong, srasn, sdec);
    EXPECT_EQ(gst, 1.0f);
    EXPECT_EQ(slong, 2.0f);
    EXPECT_EQ(srasn, 3.0f);
    EXPECT_EQ(sdec, 4.0f);
  }
  float gst = 1, slong = 2, srasn = 3, sdec = 4;
  fieldmodel::sun(1901, 1, 0, 0, 0, gst, slong, srasn, sdec);
  // 1901 is the first year accepted, and here the output must change. Without this check a
  // function that never wrote anything would pass.
  EXPECT_NE(gst, 1.0f);
}

}  // namespace
