// The Sun and dipole of an instant: the series against known positions, the
// pole table and its lookup, the stored frames against their definitions,
// the dipole tilt against the geometry of the solstices, the seasons against
// published times, and the small numeric services.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "coords/pole_table.hpp"
#include "coords/zencalib.hpp"
#include "support/test_support.hpp"

namespace time_parameters_test {

using namespace zencalib;
using std::int32_t;
using testing_support::run_in_child;

constexpr double kDeg = 57.29577951308232;

using V = std::array<double, 3>;
double dot(const V& a, const V& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V cross(const V& a, const V& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double length(const V& a) { return std::sqrt(dot(a, a)); }

TEST(SunSeries, KnownPositions) {
  float gst, slong, sra, sdec, obliq;
  cp_gei_sun_dir(2000, 1, 12, 0, 0, gst, slong, sra, sdec, obliq);
  EXPECT_NEAR(gst * kDeg, 280.460, 0.001);
  EXPECT_NEAR(slong * kDeg, 280.381, 0.001);
  EXPECT_NEAR(sra * kDeg, 281.286, 0.001);
  EXPECT_NEAR(sdec * kDeg, -23.034, 0.001);
  EXPECT_NEAR(obliq * kDeg, 23.439, 0.001);

  // Near the March equinox of 2021 the longitude is not reduced below 2 pi.
  cp_gei_sun_dir(2021, 80, 0, 0, 0, gst, slong, sra, sdec, obliq);
  EXPECT_NEAR(slong, 6.2937, 0.0001);
  EXPECT_NEAR(sra * kDeg, 0.547, 0.001);
  EXPECT_NEAR(sdec * kDeg, 0.237, 0.001);
}

TEST(SunSeries, AcceptsYears1901To2099AndStopsOutside) {
  float v[5];
  cp_gei_sun_dir(1901, 1, 0, 0, 0, v[0], v[1], v[2], v[3], v[4]);
  cp_gei_sun_dir(2099, 365, 23, 59, 59, v[0], v[1], v[2], v[3], v[4]);
  EXPECT_TRUE(std::isfinite(v[2]));
  for (int32_t year : {1900, 2100}) {
    const auto r = run_in_child([year] {
      float w[5];
      cp_gei_sun_dir(year, 1, 0, 0, 0, w[0], w[1], w[2], w[3], w[4]);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, " *** Zencalib/cp_gei_sun_dir: year =         " + std::to_string(year) +
                         "\n *** Zencalib/cp_gei_sun_dir: year must be >1900 and <2099\n");
    EXPECT_EQ(r.err, "");  // the run ends without a further message
  }
}

TEST(PoleTable, HoldsTheTwoSeries) {
  using namespace pole_table;
  ASSERT_EQ(kEntries, 132u);
  for (std::size_t i = 0; i < 71; ++i) EXPECT_EQ(kyear[i], 1900 + static_cast<int32_t>(i));
  for (std::size_t i = 71; i < 132; ++i) EXPECT_EQ(kyear[i], 1965 + static_cast<int32_t>(i - 71));
  struct Entry {
    std::size_t number;  // from 1
    float lat, lon;
  };
  for (const Entry& e : std::vector<Entry>{{1, 78.68f, -68.79f},
                                           {27, 78.62f, -68.27f},
                                           {51, 78.55f, -68.85f},
                                           {71, 78.66f, -70.18f},
                                           {72, 78.53f, -69.85f},
                                           {77, 78.59f, -70.18f},
                                           {107, 79.54f, -71.57f},
                                           {114, 79.86f, -71.96f},
                                           {127, 80.59f, -72.68f},
                                           {132, 80.84f, -72.64f}}) {
    EXPECT_EQ(rlat[e.number - 1], e.lat) << e.number;
    EXPECT_EQ(rlon[e.number - 1], e.lon) << e.number;
  }
  // The pole drifts slowly: no typed value jumps from one year to the next,
  // except at the seam between the two series.
  for (std::size_t i = 0; i + 1 < kEntries; ++i) {
    if (i == 70) continue;
    EXPECT_LT(std::fabs(rlat[i + 1] - rlat[i]), 0.07f) << i + 1;
    EXPECT_LT(std::fabs(rlon[i + 1] - rlon[i]), 0.1f) << i + 1;
  }
}

// Latitude and east longitude (degrees) of a unit direction in GEO.
std::pair<double, double> lat_lon(float d1, float d2, float d3) {
  return {90.0 - std::acos(static_cast<double>(d3)) * kDeg, std::atan2(d2, d1) * kDeg};
}

TEST(DipoleDirection, InterpolatesTheTableByDay) {
  struct Case {
    int32_t year, doy;
    double lat, lon;
  };
  for (const Case& c : std::vector<Case>{{1970, 0, 78.59, -70.18},      // second series
                                         {1969, 365, 78.660, -70.180},  // first series: a step
                                         {2000, 1, 79.5401, -71.5701},
                                         {1950, 183, 78.55, -68.880}}) {
    float d1, d2, d3;
    cp_geo_dipole_dir(c.year, c.doy, d1, d2, d3);
    EXPECT_NEAR(std::sqrt(d1 * d1 + d2 * d2 + d3 * d3), 1.0, 1e-6);
    const auto [lat, lon] = lat_lon(d1, d2, d3);
    EXPECT_NEAR(lat, c.lat, 2e-3) << c.year << '/' << c.doy;
    EXPECT_NEAR(lon, c.lon, 2e-3) << c.year << '/' << c.doy;
  }
}

TEST(DipoleDirection, YearsOutsideTheTableWarnAndUseItsEnds) {
  struct Case {
    int32_t year, doy;
    const char* line;
    double lat, lon;
  };
  for (const Case& c : std::vector<Case>{
           {2030, 100,
            " * ZENCALIB/cp_geo_dipole_dir: Warning! year=2030 [1900-2025] only, result for 2025\n",
            80.84, -72.64},
           {2025, 200,
            " * ZENCALIB/cp_geo_dipole_dir: Warning! year=2025 [1900-2025] only, result for 2025\n",
            80.84, -72.64},
           // 1850 and 1900 both interpolate 1900-1901 by day.
           {1850, 365,
            " * ZENCALIB/cp_geo_dipole_dir: Warning! year=1850 [1900-2025] only, result for 1900\n",
            78.68, -68.7900 + 0.01 * 365 / 365.25},
           {1900, 365,
            " * ZENCALIB/cp_geo_dipole_dir: Warning! year=1900 [1900-2025] only, result for 1900\n",
            78.68, -68.7900 + 0.01 * 365 / 365.25},
           {12, 1,
            " * ZENCALIB/cp_geo_dipole_dir: Warning! year=0012 [1900-2025] only, result for 1900\n",
            78.68, -68.79}}) {
    float d[3] = {0, 0, 0};
    const auto r = run_in_child([&] {
      cp_geo_dipole_dir(c.year, c.doy, d[0], d[1], d[2]);
      std::printf("%.9g %.9g %.9g\n", d[0], d[1], d[2]);
    });
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.out.substr(0, r.out.find('\n') + 1), c.line);
    std::sscanf(r.out.c_str() + r.out.find('\n') + 1, "%g %g %g", &d[0], &d[1], &d[2]);
    const auto [lat, lon] = lat_lon(d[0], d[1], d[2]);
    EXPECT_NEAR(lat, c.lat, 2e-3) << c.year;
    EXPECT_NEAR(lon, c.lon, 2e-3) << c.year;
  }
}

// Prints what the getters and two transformations give, then exits.
void print_state_and_exit() {
  float v[6];
  float sum = 0;
  g_gei_sun_param(v[0], v[1], v[2], v[3], v[4]);
  for (int i = 0; i < 5; ++i) sum += std::fabs(v[i]);
  for (auto getter :
       {g_gei_geo_sun_dir, g_gei_geo_sun_rot, g_gei_geo_ecliptic_dir, g_gei_geo_dipole_dir}) {
    getter(v[0], v[1], v[2], v[3], v[4], v[5]);
    for (float x : v) sum += std::fabs(x);
  }
  float tilt = 1;
  g_gsm_dipole_tilt_angle(tilt);
  float x, y, z;
  t_gei_to_gsm(1, 2, 3, x, y, z);
  float gx, gy, gz;
  t_gei_to_geo(1, 2, 3, gx, gy, gz);  // only the copied axis component survives
  std::fprintf(stderr, "%g %g %g %g %g %g %g %g\n", sum, tilt, x, y, z, gx, gy, gz);
  std::exit(0);
}

// Run in a freshly started copy of the test program, whose state has never
// been set by an earlier test.
TEST(TimeParameters, GettersReadZerosBeforeTheFirstCall) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(print_state_and_exit(), ::testing::ExitedWithCode(0), "^0 0 0 0 0 0 0 3\n$");
}

struct Instant {
  int32_t y, mo, d, h, mi, s;
};

// Instants from 1950 to 2024, all seasons and hours.
const std::vector<Instant> kInstants{
    {1950, 1, 1, 0, 0, 0},    {1957, 6, 21, 17, 0, 0},   {1965, 3, 20, 6, 30, 0},
    {1970, 1, 1, 12, 0, 0},   {1979, 9, 23, 23, 59, 59}, {1988, 12, 21, 4, 45, 0},
    {1996, 2, 29, 9, 15, 30}, {2003, 10, 29, 6, 11, 0},  {2012, 7, 4, 20, 0, 0},
    {2020, 12, 21, 10, 2, 0}, {2024, 5, 10, 17, 0, 0},   {2024, 12, 31, 23, 59, 59}};

struct Frames {
  V gs, gm, ge, gr, ps, gd, pe, pr;
};

Frames stored_directions() {
  float a[6];
  Frames f;
  auto take = [&](V& gei, V& geo) {
    gei = {a[0], a[1], a[2]};
    geo = {a[3], a[4], a[5]};
  };
  g_gei_geo_sun_dir(a[0], a[1], a[2], a[3], a[4], a[5]);
  take(f.gs, f.ps);
  g_gei_geo_dipole_dir(a[0], a[1], a[2], a[3], a[4], a[5]);
  take(f.gm, f.gd);
  g_gei_geo_ecliptic_dir(a[0], a[1], a[2], a[3], a[4], a[5]);
  take(f.ge, f.pe);
  g_gei_geo_sun_rot(a[0], a[1], a[2], a[3], a[4], a[5]);
  take(f.gr, f.pr);
  return f;
}

// A frame change applied to a direction given in GEI (or GEO).
using Transform = void (*)(float, float, float, float&, float&, float&);
V xform(Transform t, const V& v) {
  float x, y, z;
  t(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), x, y, z);
  return {x, y, z};
}

void expect_vec_near(const V& got, const V& want, double tol, const std::string& what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tol) << what << " component " << i;
}

// Each frame's axes come out of its definition: the Sun on X of GSM, GSE and
// GSEQ, the dipole on Z of MAG and SM and in the X-Z plane of GSM, the
// ecliptic pole on Z of GSE, the solar axis in the X-Z plane of GSEQ, the
// rotation axis in the X-Z plane of MAG; all reached from GEI and from GEO.
TEST(TimeParameters, FramesPutTheDefiningDirectionsOnTheirAxes) {
  for (const Instant& t : kInstants) {
    cp_time_param(t.y, t.mo, t.d, t.h, t.mi, t.s);
    const Frames f = stored_directions();
    const std::string when =
        std::to_string(t.y) + "-" + std::to_string(t.mo) + "-" + std::to_string(t.d);
    for (const V& u : {f.gs, f.gm, f.ge, f.gr, f.ps, f.gd, f.pe, f.pr})
      EXPECT_NEAR(length(u), 1.0, 2e-6) << when;
    const double tol = 3e-6;
    expect_vec_near(xform(t_gei_to_gsm, f.gs), {1, 0, 0}, tol, when + " sun gsm");
    expect_vec_near(xform(t_geo_to_gsm, f.ps), {1, 0, 0}, tol, when + " sun gsm/geo");
    expect_vec_near(xform(t_gei_to_gse, f.gs), {1, 0, 0}, tol, when + " sun gse");
    expect_vec_near(xform(t_geo_to_gse, f.ps), {1, 0, 0}, tol, when + " sun gse/geo");
    expect_vec_near(xform(t_gei_to_gseq, f.gs), {1, 0, 0}, tol, when + " sun gseq");
    expect_vec_near(xform(t_geo_to_gseq, f.ps), {1, 0, 0}, tol, when + " sun gseq/geo");
    expect_vec_near(xform(t_gei_to_mag, f.gm), {0, 0, 1}, tol, when + " dipole mag");
    expect_vec_near(xform(t_geo_to_mag, f.gd), {0, 0, 1}, tol, when + " dipole mag/geo");
    expect_vec_near(xform(t_gei_to_sm, f.gm), {0, 0, 1}, tol, when + " dipole sm");
    expect_vec_near(xform(t_geo_to_sm, f.gd), {0, 0, 1}, tol, when + " dipole sm/geo");
    expect_vec_near(xform(t_gei_to_gse, f.ge), {0, 0, 1}, tol, when + " ecliptic gse");
    expect_vec_near(xform(t_geo_to_gse, f.pe), {0, 0, 1}, tol, when + " ecliptic gse/geo");
    const V dip_gsm = xform(t_gei_to_gsm, f.gm);
    EXPECT_NEAR(dip_gsm[1], 0.0, tol) << when;
    EXPECT_GT(dip_gsm[2], 0.0) << when;
    const V axis_gsq = xform(t_gei_to_gseq, f.gr);
    EXPECT_NEAR(axis_gsq[1], 0.0, tol) << when;
    EXPECT_GT(axis_gsq[2], 0.0) << when;
    const V pole_mag = xform(t_geo_to_mag, {0, 0, 1});
    EXPECT_NEAR(pole_mag[1], 0.0, tol) << when;
    // The Sun in SM lies in the X-Z plane, on the sunward side.
    const V sun_sm = xform(t_gei_to_sm, f.gs);
    EXPECT_NEAR(sun_sm[1], 0.0, tol) << when;
    EXPECT_GT(sun_sm[0], 0.0) << when;
    // GEI and GEO hold the same directions turned by the sidereal angle.
    expect_vec_near(xform(t_gei_to_geo, f.gs), f.ps, tol, when + " sun geo");
    expect_vec_near(xform(t_geo_to_gei, f.gd), f.gm, tol, when + " dipole gei");
  }
}

// The GSM Z axis lies in the plane of the dipole and the Sun, on the side of
// the dipole's north pole.
TEST(TimeParameters, GsmZAxisLiesInThePlaneOfDipoleAndSun) {
  for (const Instant& t : kInstants) {
    cp_time_param(t.y, t.mo, t.d, t.h, t.mi, t.s);
    const Frames f = stored_directions();
    const V z_gsm = xform(t_gsm_to_gei, {0, 0, 1});
    const V normal = cross(f.gm, f.gs);
    EXPECT_NEAR(dot(z_gsm, normal) / length(normal), 0.0, 3e-6) << t.y;
    EXPECT_GT(dot(z_gsm, f.gm), 0.0) << t.y;
    EXPECT_NEAR(dot(z_gsm, f.gs), 0.0, 3e-6) << t.y;
  }
}

// The tilt from spherical geometry alone: the Sun at its solstice
// declination over the longitude where it is noon (from the UT), the pole at
// its published position. sin(tilt) = sun . dipole.
double expected_tilt(double decl, double ut_hours, double pole_lat, double pole_lon) {
  // The mean Sun: the equation of time is below 2 minutes at the solstices.
  const double sun_lon = (12.0 - ut_hours) * 15.0;
  const V sun{std::cos(decl / kDeg) * std::cos(sun_lon / kDeg),
              std::cos(decl / kDeg) * std::sin(sun_lon / kDeg), std::sin(decl / kDeg)};
  const V pole{std::cos(pole_lat / kDeg) * std::cos(pole_lon / kDeg),
               std::cos(pole_lat / kDeg) * std::sin(pole_lon / kDeg), std::sin(pole_lat / kDeg)};
  return std::asin(dot(sun, pole)) * kDeg;
}

TEST(TimeParameters, DipoleTiltNearTheSolsticesHasItsKnownSignsAndSizes) {
  struct Case {
    int32_t month, day, hour;
    double decl;
  };
  // 2020 solstices; pole at 80.6 N, 72.7 W.
  for (const Case& c : std::vector<Case>{
           {6, 20, 12, 23.44}, {6, 20, 0, 23.44}, {12, 21, 12, -23.44}, {12, 21, 0, -23.44}}) {
    cp_time_param(2020, c.month, c.day, c.hour, 0, 0);
    float tilt = 0;
    g_gsm_dipole_tilt_angle(tilt);
    const double want = expected_tilt(c.decl, c.hour, 80.59, -72.68);
    EXPECT_NEAR(tilt * kDeg, want, 0.3) << c.month << ' ' << c.hour;
    EXPECT_GT(std::fabs(tilt * kDeg), 19.0);
    EXPECT_LT(std::fabs(tilt * kDeg), 27.0);
    EXPECT_EQ(tilt > 0, c.month == 6);
  }
  // Over a solstice day of 1975 (pole 11.3 degrees from the rotation axis)
  // the tilt swings to about +/-34.7 degrees when the pole faces the Sun.
  for (const Case& c : std::vector<Case>{{6, 21, 0, 23.44}, {12, 22, 0, -23.44}}) {
    double extreme = 0;
    for (int32_t minute = 0; minute < 24 * 60; minute += 10) {
      cp_time_param(1975, c.month, c.day, minute / 60, minute % 60, 0);
      float tilt = 0;
      g_gsm_dipole_tilt_angle(tilt);
      if (std::fabs(tilt * kDeg) > std::fabs(extreme)) extreme = tilt * kDeg;
    }
    EXPECT_GT(std::fabs(extreme), 34.0) << c.month;
    EXPECT_LT(std::fabs(extreme), 35.2) << c.month;
    EXPECT_EQ(extreme > 0, c.month == 6);
  }
}

TEST(TimeParameters, DayCountVariantsGiveTheSameInstant) {
  auto snapshot = [] {
    std::vector<float> v(6 * 4 + 5);
    g_gei_sun_param(v[0], v[1], v[2], v[3], v[4]);
    g_gei_geo_sun_dir(v[5], v[6], v[7], v[8], v[9], v[10]);
    g_gei_geo_dipole_dir(v[11], v[12], v[13], v[14], v[15], v[16]);
    g_gei_geo_ecliptic_dir(v[17], v[18], v[19], v[20], v[21], v[22]);
    float tilt;
    g_gsm_dipole_tilt_angle(tilt);
    v[23] = tilt;
    return v;
  };
  cp_time_param(2000, 3, 21, 12, 30, 36);
  const auto direct = snapshot();
  cp_time_param2(18262 + 80, 12.51f);
  EXPECT_EQ(snapshot(), direct);
  cp_time_param3(80, 12.51f);
  EXPECT_EQ(snapshot(), direct);
  ctimpa3(80, 12.51f);
  EXPECT_EQ(snapshot(), direct);
}

TEST(TimeParameters, DateFailuresEndTheRun) {
  auto r = run_in_child([] { cp_time_param(2020, 13, 1, 0, 0, 0); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "*** Zencalib/cv_date_to_doty: imonth must be >0 and <13\n");
  r = run_in_child([] { cp_time_param2(383870, 0.0f); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "*** Zencalib/cv_jul1950_to_date: jd50 leads year > 3000\n");
  // 1900: the dipole warns, then the Sun series refuses the year.
  r = run_in_child([] { cp_time_param(1900, 6, 1, 0, 0, 0); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            " * ZENCALIB/cp_geo_dipole_dir: Warning! year=1900 [1900-2025] only, result for 1900\n"
            " *** Zencalib/cp_gei_sun_dir: year =         1900\n"
            " *** Zencalib/cp_gei_sun_dir: year must be >1900 and <2099\n");
  EXPECT_EQ(r.err, "");
}

int32_t minutes_of(const std::string& hhmm) {
  return std::stoi(hhmm.substr(0, 2)) * 60 + std::stoi(hhmm.substr(3, 2));
}

TEST(Seasons, FindThe2020EquinoxesAndSolsticesNearTheirPublishedTimes) {
  int32_t sso, wso, seq, feq;
  std::string t_sso(5, '#'), t_wso(5, '#'), t_seq(5, '#'), t_feq(5, '#');
  cp_seasons(2020, sso, wso, seq, feq, t_sso, t_wso, t_seq, t_feq);
  // Published (UT): March 20 03:50, June 20 21:44, September 22 13:31,
  // December 21 10:02.
  EXPECT_EQ(seq, 20);
  EXPECT_LE(std::abs(minutes_of(t_seq) - (3 * 60 + 50)), 30) << t_seq;
  EXPECT_EQ(feq, 22);
  EXPECT_LE(std::abs(minutes_of(t_feq) - (13 * 60 + 31)), 30) << t_feq;
  EXPECT_LE(std::abs((sso - 20) * 1440 + minutes_of(t_sso) - (21 * 60 + 44)), 120)
      << sso << ' ' << t_sso;
  EXPECT_LE(std::abs((wso - 21) * 1440 + minutes_of(t_wso) - (10 * 60 + 2)), 120)
      << wso << ' ' << t_wso;
  for (const std::string& t : {t_sso, t_wso, t_seq, t_feq}) {
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[2], ':');
    EXPECT_EQ(minutes_of(t) % 10, 0) << t;  // ten-minute samples
  }

  // The state is left at December 31, 23:50.
  float after[5], want[5];
  g_gei_sun_param(after[0], after[1], after[2], after[3], after[4]);
  cp_time_param(2020, 12, 31, 23, 50, 0);
  g_gei_sun_param(want[0], want[1], want[2], want[3], want[4]);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(after[i], want[i]);
}

TEST(Modulo, FloorStyleResults) {
  struct Case {
    float a, p, r;
  };
  for (const Case& c : std::vector<Case>{{0, 360, 360},
                                         {-360, 360, 360},
                                         {720, 360, 0},
                                         {-10, 360, 350},
                                         {5, 0, 5},
                                         {370, 360, 10},
                                         {10, -360, -350},
                                         {-370, -360, -10}}) {
    EXPECT_FLOAT_EQ(rmodulo(c.a, c.p), c.r) << c.a << " mod " << c.p;
  }
  struct ICase {
    int32_t a, p, r;
  };
  for (const ICase& c : std::vector<ICase>{{0, 7, 7},
                                           {7, 7, 0},
                                           {-1, 7, 6},
                                           {-7, 7, 7},
                                           {15, 7, 1},
                                           {5, 0, 5},
                                           {-2147483647 - 1, 7, 5},
                                           {-2147483647 - 1, -1, 0}}) {
    EXPECT_EQ(imodulo(c.a, c.p), c.r) << c.a << " mod " << c.p;
  }
}

TEST(EulerInterpolation, TurnsTheFirstAngleForwardAndTheOthersTheShortWay) {
  float a, b, c;
  // a1 = a2: a full turn over dt.
  cp_euler_interp(30, 0, 0, 30, 0, 0, 5, 10, a, b, c);
  EXPECT_FLOAT_EQ(a, 210);
  // 350 -> 10 goes through 0.
  for (auto [ti, want] : std::vector<std::pair<float, float>>{{2.5f, 355}, {5, 0}, {7.5f, 5}}) {
    cp_euler_interp(0, 350, 10, 0, 10, 350, ti, 10, a, b, c);
    EXPECT_FLOAT_EQ(b, want) << ti;
    EXPECT_FLOAT_EQ(c, 360 - want) << ti;  // 0 reads 360: the result lies in (0, 360]
  }
  // The first angle goes forward even when the short way is backward.
  cp_euler_interp(10, 0, 0, 350, 0, 0, 5, 10, a, b, c);
  EXPECT_FLOAT_EQ(a, 180);
}

TEST(AngleAndRatio, ParallelOrthogonalAndOpposite) {
  float angle = -1, ratio = -1;
  testing_support::CapturedStdout out;
  cp_angle_and_ratio(1, 2, 3, 1, 2, 3, angle, ratio);
  EXPECT_FLOAT_EQ(ratio, 1);
  EXPECT_NEAR(angle, 4.47e-7, 0.02e-7);  // the nudge keeps it off exactly 0
  cp_angle_and_ratio(2, 0, 0, 0, 0, 4, angle, ratio);
  EXPECT_FLOAT_EQ(angle, 1.5707964f);
  EXPECT_FLOAT_EQ(ratio, 0.5f);
  cp_angle_and_ratio(-3, 0, 0, 1, 0, 0, angle, ratio);
  EXPECT_NEAR(angle, 3.1415927, 1e-6);
  EXPECT_FLOAT_EQ(ratio, 3);
  cangrat(1, 1, 0, 1, 0, 0, angle, ratio);
  EXPECT_NEAR(angle, 0.78539816, 1e-6);
  EXPECT_EQ(out.text(), "");
}

TEST(TpnFrame, NormalIsTheParaboloidGradientAndTheFrameIsRightHanded) {
  struct Case {
    float xo, yo, zo, xs;
  };
  for (const Case& c : std::vector<Case>{{0, 1, 0, 10}, {-5, 3, -4, 10}, {8, 0.5f, 1, 11}}) {
    float t[3], p[3], n[3];
    cp_tpn_param(c.xo, c.yo, c.zo, c.xs, t[0], t[1], t[2], p[0], p[1], p[2], n[0], n[1], n[2]);
    const V T{t[0], t[1], t[2]}, P{p[0], p[1], p[2]}, N{n[0], n[1], n[2]};
    // Surface x = xs - k (y^2 + z^2) through O: gradient (1, 2ky, 2kz).
    const double r2 = double(c.yo) * c.yo + double(c.zo) * c.zo;
    const double k = (c.xs - c.xo) / r2;
    V grad{1, 2 * k * c.yo, 2 * k * c.zo};
    const double g = length(grad);
    for (double& x : grad) x /= g;
    expect_vec_near(N, grad, 1e-6, "normal");
    EXPECT_NEAR(dot(T, N), 0, 1e-6);
    EXPECT_NEAR(dot(T, {0, -c.zo, c.yo}), 0, 1e-6);  // tangent in the meridian plane
    EXPECT_GT(T[0], 0);                              // toward the nose
    expect_vec_near(cross(N, T), P, 1e-6, "P = N x T");
    EXPECT_NEAR(length(T), 1, 1e-6);
    EXPECT_NEAR(length(P), 1, 1e-6);
  }
}

}  // namespace time_parameters_test
