// The IGRF-14 field against values from the published coefficients, the
// dipole axis against the pole table it supersedes, and the GSM frame it
// gives an instant.
#include <gtest/gtest.h>

#include <cmath>

#include "common/stop.hpp"
#include "coords/zencalib.hpp"

namespace {

using namespace zencalib;

TEST(Igrf14, FieldMatchesPublishedCheckValues) {
  // The positions (0.696364, 0.122788, 0.707107), (-1.220697, -0.444297,
  // -0.75) and (-0.060579, -0.343561, 0.958486) to six decimals, taken at
  // their exact radius, latitude and longitude: the check values hold to
  // 0.01 nT there, to about 0.06 nT at the rounded positions.
  struct Case {
    double year, r, lat, lon, bx, by, bz;
  };
  const Case cases[] = {
      {2020.0, 1.0, 45.0, 10.0, -44939.96, -6706.36, -13554.85},
      {2025.0, 1.5, -30.0, -160.0, -10681.28, -6317.73, 1728.37},
      {2027.5, 1.02, 70.0, -100.0, 3993.11, 22591.18, -49125.83},
  };
  const double rad = 3.14159265358979323846 / 180.0;
  for (const Case& c : cases) {
    const double x = c.r * std::cos(c.lat * rad) * std::cos(c.lon * rad);
    const double y = c.r * std::cos(c.lat * rad) * std::sin(c.lon * rad);
    const double z = c.r * std::sin(c.lat * rad);
    double bx = 0.0, by = 0.0, bz = 0.0;
    igrf14_geo_field(c.year, x, y, z, bx, by, bz);
    EXPECT_NEAR(bx, c.bx, 0.01) << c.year;
    EXPECT_NEAR(by, c.by, 0.01) << c.year;
    EXPECT_NEAR(bz, c.bz, 0.01) << c.year;
  }
}

TEST(Igrf14, FieldIsFiniteOnTheAxisAndContinuousAcrossEpochs) {
  double bx = 0.0, by = 0.0, bz = 0.0, ax = 0.0, ay = 0.0, az = 0.0;
  igrf14_geo_field(2000.0, 0.0, 0.0, 1.0, bx, by, bz);
  igrf14_geo_field(2000.0, 1e-7, 0.0, 1.0, ax, ay, az);
  EXPECT_NEAR(bx, ax, 0.05);
  EXPECT_NEAR(by, ay, 0.05);
  EXPECT_NEAR(bz, az, 0.05);
  // Linear in time within an interval: the ends of two intervals meet.
  igrf14_geo_field(2004.999999999, 0.3, -0.8, 0.6, bx, by, bz);
  igrf14_geo_field(2005.0, 0.3, -0.8, 0.6, ax, ay, az);
  EXPECT_NEAR(bx, ax, 1e-3);
  EXPECT_NEAR(bz, az, 1e-3);
}

TEST(Igrf14, DipoleAxisNearThePoleTableAndTiltFollowsTheSeasons) {
  // 2020: IGRF-13's pole table gives the north geomagnetic pole at about 80.65 N,
  // 72.68 W; IGRF-14's definitive 2020 coefficients move it by a few hundredths.
  double d1 = 0.0, d2 = 0.0, d3 = 0.0;
  igrf14_geo_dipole_dir(2020.0, d1, d2, d3);
  const double deg = 180.0 / 3.14159265358979;
  EXPECT_NEAR(std::asin(d3) * deg, 80.65, 0.1);
  EXPECT_NEAR(std::atan2(d2, d1) * deg, -72.68, 0.1);

  Igrf14GsmFrame june{}, december{};
  cp_igrf14_gsm_frame(2026, 6, 21, 17, 0, 0.0, june);
  cp_igrf14_gsm_frame(2026, 12, 21, 5, 0, 0.0, december);
  EXPECT_GT(june.tilt * deg, 30.0);       // the north pole towards the Sun
  EXPECT_LT(december.tilt * deg, -30.0);  // away from it
  // An orthonormal frame whose Z leans from the dipole by the tilt only.
  for (const Igrf14GsmFrame& f : {june, december}) {
    const double* axes[3] = {f.x, f.y, f.z};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        const double d =
            axes[i][0] * axes[j][0] + axes[i][1] * axes[j][1] + axes[i][2] * axes[j][2];
        EXPECT_NEAR(d, i == j ? 1.0 : 0.0, 1e-12);
      }
    }
    const double dz = f.dipole[0] * f.z[0] + f.dipole[1] * f.z[1] + f.dipole[2] * f.z[2];
    EXPECT_NEAR(dz, std::cos(f.tilt), 1e-12);
  }
}

TEST(Igrf14, InstantsOutsideTheModelAreRefused) {
  double b = 0.0;
  for (double year : {1899.99, 2030.01}) {
    try {
      igrf14_geo_field(year, 1.0, 0.0, 0.0, b, b, b);
      ADD_FAILURE() << year << " accepted";
    } catch (const common::RunStopped& e) {
      EXPECT_NE(std::string(e.what()).find("outside the IGRF-14 range 1900.0-2030.0"),
                std::string::npos)
          << e.what();
    }
  }
  EXPECT_NO_THROW(igrf14_geo_field(1900.0, 1.0, 0.0, 0.0, b, b, b));
  EXPECT_NO_THROW(igrf14_geo_field(2030.0, 1.0, 0.0, 0.0, b, b, b));
  EXPECT_NEAR(igrf14_decimal_year(2024, 7, 2, 0, 0, 0.0), 2024.0 + 183.0 / 366.0, 1e-12);
}

}  // namespace
