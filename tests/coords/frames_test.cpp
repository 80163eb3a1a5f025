// Frame transformations: every time-dependent change and its inverse over
// instants from 1950 to 2024, lengths kept, different routes to the same
// frame agreeing, the legacy short names, and the geometric frames checked
// against what they are defined to do.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "coords/zencalib.hpp"

namespace {

using namespace zencalib;
using std::int32_t;

using V = std::array<float, 3>;
using Transform = void (*)(float, float, float, float&, float&, float&);

// Adapts the three-in, three-out signature to arrays so that changes can be chained. The result
// goes to a separate array, so no input is overwritten while a change may still read it.
V xform(Transform t, const V& v) {
  V o;
  t(v[0], v[1], v[2], o[0], o[1], o[2]);
  return o;
}
// Squares and sums in double, so that the error measured is that of the float routine and not of
// the check.
double length(const V& v) {
  return std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
}
double distance(const V& a, const V& b) { return length({a[0] - b[0], a[1] - b[1], a[2] - b[2]}); }

// Legacy short names are the same routines.
static_assert(&tcarsph == &t_car_to_sph && &tsphcar == &t_sph_to_car);
// Equal addresses at compile time mean that both names refer to one function. A forwarding wrapper
// would have its own address and break the build, even with the same results.
static_assert(&tdmegeo == &t_dm_to_geo && &tgeodme == &t_geo_to_dm);
static_assert(&tgeigeo == &t_gei_to_geo && &tgeogei == &t_geo_to_gei);
static_assert(&tgeigse == &t_gei_to_gse && &tgsegei == &t_gse_to_gei);
static_assert(&tgeigsm == &t_gei_to_gsm && &tgsmgei == &t_gsm_to_gei);
static_assert(&tgeigsq == &t_gei_to_gseq && &tgsqgei == &t_gseq_to_gei);
static_assert(&tgeimag == &t_gei_to_mag && &tmaggei == &t_mag_to_gei);
static_assert(&tgeisma == &t_gei_to_sm && &tsmagei == &t_sm_to_gei);
static_assert(&tgeogse == &t_geo_to_gse && &tgsegeo == &t_gse_to_geo);
static_assert(&tgeogsm == &t_geo_to_gsm && &tgsmgeo == &t_gsm_to_geo);
static_assert(&tgeogsq == &t_geo_to_gseq && &tgsqgeo == &t_gseq_to_geo);
static_assert(&tgeomag == &t_geo_to_mag && &tmaggeo == &t_mag_to_geo);
static_assert(&tgeosma == &t_geo_to_sm && &tsmageo == &t_sm_to_geo);
static_assert(&tgeovdh == &t_geo_to_vdh && &tvdhgeo == &t_vdh_to_geo);
static_assert(&tgsegsm == &t_gse_to_gsm && &tgsmgse == &t_gsm_to_gse);
static_assert(&tgsegsq == &t_gse_to_gseq && &tgsqgse == &t_gseq_to_gse);
static_assert(&tgsesr2 == &t_gse_to_sr2 && &tsr2gse == &t_sr2_to_gse);
static_assert(&tgsmgsq == &t_gsm_to_gseq && &tgsqgsm == &t_gseq_to_gsm);
static_assert(&tgsmmag == &t_gsm_to_mag && &tmaggsm == &t_mag_to_gsm);
static_assert(&tgsmsma == &t_gsm_to_sm && &tsmagsm == &t_sm_to_gsm);
static_assert(&tmagsma == &t_mag_to_sm && &tsmamag == &t_sm_to_mag);
static_assert(&tsr2mfa == &t_sr2_to_mfa && &tsr2sre == &t_sr2_to_sr && &tsresr2 == &t_sr_to_sr2);
// From here on the two checks on a line concern separate helpers, not a change and its inverse.
static_assert(&cangrat == &cp_angle_and_ratio && &cdatdoy == &cv_doty_to_date);
static_assert(&cdatj00 == &cv_jul2000_to_date && &cdatj50 == &cv_jul1950_to_date);
static_assert(&cdatwee == &cv_weekn_to_date && &cdipdir == &cp_geo_dipole_dir);
static_assert(&cdoweek == &cv_date_to_dotw && &cdoyear == &cv_date_to_doty);
static_assert(&cfrdayn == &cp_fr_day_name && &cfrmonn == &cp_fr_month_name);
static_assert(&chouday == &cv_hms_to_dech && &cjd1950 == &cv_date_to_jul1950);
static_assert(&cjd2000 == &cv_date_to_jul2000 && &cmilday == &cv_dhms_to_msotd);
static_assert(&cnbdmon == &cp_nbday_in_month && &coleapy == &cp_leap_year);
static_assert(&csundir == &cp_gei_sun_dir && &csunset == &cp_sunrise_sunset);
static_assert(&ctimpa2 == &cp_time_param2 && &ctimpa3 == &cp_time_param3);
static_assert(&ctimpar == &cp_time_param && &cusdayn == &cp_en_day_name);
static_assert(&cusmonn == &cp_en_month_name && &cweedoy == &cv_date_to_weekn);
static_assert(&gdipdir == &g_gei_geo_dipole_dir && &gdiptan == &g_gsm_dipole_tilt_angle);
static_assert(&gecldir == &g_gei_geo_ecliptic_dir && &gsrodir == &g_gei_geo_sun_rot);
static_assert(&gsundir == &g_gei_geo_sun_dir && &gsunpar == &g_gei_sun_param);
static_assert(&gvernum == &g_zenca_version_number && &plibinf == &print_zenca_info);
static_assert(&recoor == &r_coordinate_values && &recsys == &r_coordinate_system);
static_assert(&redate == &r_date && &retime == &r_time);
static_assert(&ctimhou == &cv_dech_to_hms && &ctimmil == &cv_msotd_to_hmsms);

struct Pair {
  const char* name;
  Transform forward, inverse;
};

// Only changes that take nothing but a vector fit Transform. Those that also need a place, a spin
// axis, a field or angles have their own tests below.
const std::vector<Pair> kPairs{
    {"gei/geo", t_gei_to_geo, t_geo_to_gei},    {"gei/gse", t_gei_to_gse, t_gse_to_gei},
    {"gei/gsm", t_gei_to_gsm, t_gsm_to_gei},    {"gei/gseq", t_gei_to_gseq, t_gseq_to_gei},
    {"gei/mag", t_gei_to_mag, t_mag_to_gei},    {"gei/sm", t_gei_to_sm, t_sm_to_gei},
    {"geo/gse", t_geo_to_gse, t_gse_to_geo},    {"geo/gsm", t_geo_to_gsm, t_gsm_to_geo},
    {"geo/gseq", t_geo_to_gseq, t_gseq_to_geo}, {"geo/mag", t_geo_to_mag, t_mag_to_geo},
    {"geo/sm", t_geo_to_sm, t_sm_to_geo},       {"gse/gsm", t_gse_to_gsm, t_gsm_to_gse},
    {"gse/gseq", t_gse_to_gseq, t_gseq_to_gse}, {"gsm/sm", t_gsm_to_sm, t_sm_to_gsm},
    {"sm/mag", t_sm_to_mag, t_mag_to_sm},       {"mag/gsm", t_mag_to_gsm, t_gsm_to_mag},
    {"gsm/gseq", t_gsm_to_gseq, t_gseq_to_gsm}};

struct Instant {
  int32_t y, mo, d, h, mi, s;
};

// Includes a leap day, the last second of a year and dates near equinoxes and solstices.
const std::vector<Instant> kInstants{
    {1950, 1, 1, 0, 0, 0},     {1955, 8, 15, 3, 20, 0},  {1962, 3, 21, 12, 0, 0},
    {1968, 6, 30, 18, 45, 10}, {1970, 1, 1, 0, 0, 1},    {1977, 11, 2, 7, 7, 7},
    {1984, 2, 29, 23, 0, 0},   {1991, 6, 21, 16, 50, 0}, {1999, 12, 31, 23, 59, 59},
    {2006, 9, 23, 4, 0, 0},    {2013, 12, 22, 4, 40, 0}, {2019, 7, 1, 13, 13, 13},
    {2024, 12, 31, 12, 0, 0}};

// Each change followed by its inverse gives the vector back to single
// precision, and keeps its length.
TEST(FrameChanges, InversesAndLengthsOverSeventyFiveYears) {
  // The fixed seed gives the same vectors on each run of a build, so a failure can be repeated.
  std::mt19937 gen(1950);
  std::uniform_real_distribution<float> coord(-30.0f, 30.0f);
  for (const Instant& t : kInstants) {
    // Must come before the changes, which take no time argument and work from what this call
    // stored. Without it the loop would test the previous instant again.
    cp_time_param(t.y, t.mo, t.d, t.h, t.mi, t.s);
    for (int k = 0; k < 25; ++k) {
      const V v{coord(gen), coord(gen), coord(gen)};
      // Tolerances scale with the length because float errors are relative: at length 30, 4e-6
      // allows 1.2e-4. The comparisons with EXPECT_LT are strict, so a zero vector would fail.
      const double r = length(v);
      for (const Pair& p : kPairs) {
        const V f = xform(p.forward, v);
        // Catches what the round trip cannot: a pair that doubled and then halved the vector would
        // still return it. The tolerance is about 25 times the float epsilon.
        EXPECT_NEAR(length(f), r, 3e-6 * r) << p.name << ' ' << t.y;
        EXPECT_LT(distance(xform(p.inverse, f), v), 4e-6 * r) << p.name << ' ' << t.y;
        // The other order gives the inverse the raw vector too, instead of only the rounded output
        // of its partner.
        const V b = xform(p.inverse, v);
        EXPECT_LT(distance(xform(p.forward, b), v), 4e-6 * r)
            << p.name << " (inverse first) " << t.y;
      }
    }
  }
}

// The stored rows and the stored rotation pairs are computed differently;
// going to a frame directly or through neighbouring frames must agree.
TEST(FrameChanges, RoutesThroughNeighbouringFramesAgree) {
  using Route = std::vector<Transform>;
  struct Case {
    const char* name;
    Route direct, chained;
  };
  // A wrong angle that its own inverse undoes would pass the round-trip test; comparing two routes
  // exposes it. Steps run from left to right, so each must start in the frame where the one before
  // it ended.
  const std::vector<Case> cases{
      {"gei>gsm", {t_gei_to_gsm}, {t_gei_to_geo, t_geo_to_gsm}},
      {"gei>gsm via gse", {t_gei_to_gsm}, {t_gei_to_gse, t_gse_to_gsm}},
      {"gei>gseq via gse", {t_gei_to_gseq}, {t_gei_to_gse, t_gse_to_gseq}},
      {"gei>sm via gsm", {t_gei_to_sm}, {t_gei_to_gsm, t_gsm_to_sm}},
      {"gei>mag via sm", {t_gei_to_mag}, {t_gei_to_sm, t_sm_to_mag}},
      {"gei>mag via geo", {t_gei_to_mag}, {t_gei_to_geo, t_geo_to_mag}},
      {"geo>gse via gei", {t_geo_to_gse}, {t_geo_to_gei, t_gei_to_gse}},
      {"geo>gseq via gei", {t_geo_to_gseq}, {t_geo_to_gei, t_gei_to_gseq}},
      {"geo>sm via gsm", {t_geo_to_sm}, {t_geo_to_gsm, t_gsm_to_sm}},
      {"mag>gsm via gei", {t_mag_to_gsm}, {t_mag_to_gei, t_gei_to_gsm}},
      {"gsm>gseq via gei", {t_gsm_to_gseq}, {t_gsm_to_gei, t_gei_to_gseq}}};
  std::mt19937 gen(2024);
  std::uniform_real_distribution<float> coord(-1.0f, 1.0f);
  for (const Instant& t : kInstants) {
    cp_time_param(t.y, t.mo, t.d, t.h, t.mi, t.s);
    for (int k = 0; k < 5; ++k) {
      const V v{coord(gen), coord(gen), coord(gen)};
      for (const Case& c : cases) {
        V a = v, b = v;
        for (Transform s : c.direct) a = xform(s, a);
        for (Transform s : c.chained) b = xform(s, b);
        EXPECT_LT(distance(a, b), 6e-6 * length(v)) << c.name << ' ' << t.y;
      }
    }
  }
}

TEST(FrameChanges, GeiGeoLeavesZExactlyUnchanged) {
  cp_time_param(2003, 10, 29, 6, 11, 0);
  const V v{0.1f, -7.3f, 12.345678f};
  // The change turns about Z, so z must come through without arithmetic. Equality is exact, and
  // 12.345678 uses the full precision of a float, so even one rounding step could show.
  EXPECT_EQ(xform(t_geo_to_gei, xform(t_gei_to_geo, v))[2], v[2]);
}

TEST(Spherical, CartesianToSphericalEdges) {
  struct Case {
    V in;
    float r, teta, phi;
  };
  const float pi = 3.1415927f;
  // Phi lies above -pi and up to +pi, and is 0 on the axis, where it has no meaning. Tiny angles
  // snap to zero: a y of 1e-7 beside x = 1 must give phi 0, since EXPECT_FLOAT_EQ against 0 leaves
  // practically no tolerance, and a tilt of 0.001 from the axis must give teta 0.
  for (const Case& c : std::vector<Case>{{{0, 0, 0}, 0, 0, 0},
                                         {{0, 0, -2}, 2, pi, 0},
                                         {{0, 0, 3}, 3, 0, 0},
                                         {{-1, 0, 0}, 1, pi / 2, pi},
                                         {{-1, -0.0f, 0}, 1, pi / 2, pi},  // -pi reads +pi
                                         {{1, 1e-7f, 0}, 1, pi / 2, 0},
                                         {{0.001f, 0, 1}, 1, 0, 0},  // counts as on the axis
                                         {{0, 1, 0}, 1, pi / 2, pi / 2},
                                         {{1, -1, -1}, std::sqrt(3.0f), 2.1862760f, -pi / 4}}) {
    float r = -1, teta = -1, phi = -1;
    t_car_to_sph(c.in[0], c.in[1], c.in[2], r, teta, phi);
    EXPECT_FLOAT_EQ(r, c.r);
    EXPECT_FLOAT_EQ(teta, c.teta) << c.in[0] << ' ' << c.in[1] << ' ' << c.in[2];
    EXPECT_FLOAT_EQ(phi, c.phi) << c.in[0] << ' ' << c.in[1] << ' ' << c.in[2];
  }
  float x, y, z;
  // Teta is measured from the Z axis, so pi / 2 lies in the equator. The float pi is not exact and
  // its half has a cosine of about -4e-8, hence the tolerance on z.
  t_sph_to_car(1, pi / 2, 0, x, y, z);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_NEAR(y, 0, 1e-7);
  EXPECT_NEAR(z, 0, 1e-7);
  // Round trip away from the axis.
  float r, teta, phi;
  // A negative y gives a negative phi, so the way back also checks the sign.
  t_car_to_sph(3, -4, 5, r, teta, phi);
  t_sph_to_car(r, teta, phi, x, y, z);
  EXPECT_NEAR(x, 3, 2e-6);
  EXPECT_NEAR(y, -4, 2e-6);
  EXPECT_NEAR(z, 5, 2e-6);
}

TEST(LocalVertical, UpEastNorthAtAPlace) {
  const float lat = 0.7853982f, lon = 0.5235988f;  // 45 N, 30 E
  // These three unit vectors are perpendicular to each other, and a linear change is fully fixed
  // by where it sends them: up to X, east to Y, north to Z.
  const V up{std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
  const V east{-std::sin(lon), std::cos(lon), 0};
  const V north{-std::sin(lat) * std::cos(lon), -std::sin(lat) * std::sin(lon), std::cos(lat)};
  auto to_vdh = [&](const V& v) {
    V o;
    t_geo_to_vdh(v[0], v[1], v[2], lat, lon, o[0], o[1], o[2]);
    return o;
  };
  EXPECT_LT(distance(to_vdh(up), {1, 0, 0}), 1e-6);
  EXPECT_LT(distance(to_vdh(east), {0, 1, 0}), 1e-6);
  EXPECT_LT(distance(to_vdh(north), {0, 0, 1}), 1e-6);
  const V v{1.5f, -2, 0.25f};
  const V w = to_vdh(v);
  V back;
  t_vdh_to_geo(w[0], w[1], w[2], lat, lon, back[0], back[1], back[2]);
  EXPECT_LT(distance(back, v), 3e-6);
}

TEST(DipoleMeridian, DipoleOnZAndThePositionInTheXZPlane) {
  cp_time_param(2015, 3, 17, 12, 0, 0);
  float gx, gy, gz, dx, dy, dz;
  // The call returns the direction in two frames. Only the second triple is used, because
  // t_geo_to_dm expects GEO input; it depends on the time set just before.
  g_gei_geo_dipole_dir(gx, gy, gz, dx, dy, dz);
  const float lat = 0.3f, lon = -1.2f;
  V o;
  t_geo_to_dm(dx, dy, dz, lat, lon, o[0], o[1], o[2]);
  EXPECT_LT(distance(o, {0, 0, 1}), 1e-6);
  const V pos{std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
  // The dipole on Z still leaves a turn about Z open. The place itself, at y = 0 with positive x,
  // settles both the plane and the sign of X.
  t_geo_to_dm(pos[0], pos[1], pos[2], lat, lon, o[0], o[1], o[2]);
  EXPECT_NEAR(o[1], 0, 1e-6);
  EXPECT_GT(o[0], 0);
  const V v{-3, 4, 12};
  t_geo_to_dm(v[0], v[1], v[2], lat, lon, o[0], o[1], o[2]);
  // 9 + 16 + 144 = 169, so the length is 13.
  EXPECT_NEAR(length(o), 13, 2e-5);
  V back;
  t_dm_to_geo(o[0], o[1], o[2], lat, lon, back[0], back[1], back[2]);
  EXPECT_LT(distance(back, v), 2e-5);
}

TEST(SpinFrames, PhaseAndWholeTurns) {
  float x, y;
  // The frame turns forward by the phase, so a fixed vector along X appears turned back: y is
  // minus the sine.
  t_sr_to_sr2(1, 0, 0.25f, 0.3f, 0, x, y);  // no time elapsed: the phase alone
  EXPECT_FLOAT_EQ(x, std::cos(0.3f));
  EXPECT_FLOAT_EQ(y, -std::sin(0.3f));
  float x4, y4;
  // 0.25 turns per unit of time over 12 units makes 3 turns. The angle has grown to about 19
  // radians, where floats are coarser, hence the wider tolerance.
  t_sr_to_sr2(1, 0, 0.25f, 0.3f, 12, x4, y4);  // three whole turns
  EXPECT_NEAR(x4, x, 1e-5);
  EXPECT_NEAR(y4, y, 1e-5);
  float xb, yb;
  t_sr_to_sr2(0.6f, -0.8f, 0.2f, 1.1f, 3.7f, x, y);
  // The way back needs the same rate, phase and time; here the spin has made 0.2 * 3.7 = 0.74 of a
  // turn.
  t_sr2_to_sr(x, y, 0.2f, 1.1f, 3.7f, xb, yb);
  EXPECT_NEAR(xb, 0.6f, 1e-6);
  EXPECT_NEAR(yb, -0.8f, 1e-6);
}

TEST(SpinFrames, DespunFrameInGse) {
  // With the spin axis on GSE Z the change is the identity, and an axis of length 5 gives the same
  // result, so callers need not pass a unit vector.
  for (const V& axis : {V{0, 0, 1}, V{0, 0, 5}}) {
    const V v{1, 2, 3};
    V o;
    t_gse_to_sr2(v[0], v[1], v[2], axis[0], axis[1], axis[2], o[0], o[1], o[2]);
    EXPECT_LT(distance(o, v), 1e-6);
  }
  const V axis{0.2f, -0.5f, 2.0f};
  const double n = length(axis);
  V o;
  // The axis lands on Z with its own length, about 2.07: only the axis argument is scaled to unit
  // length, not the vector being changed.
  t_gse_to_sr2(axis[0], axis[1], axis[2], axis[0], axis[1], axis[2], o[0], o[1], o[2]);
  EXPECT_LT(distance(o, {0, 0, static_cast<float>(n)}), 2e-6);
  t_gse_to_sr2(1, 0, 0, axis[0], axis[1], axis[2], o[0], o[1], o[2]);  // the Sun
  // Zero y and positive x put the Sun direction in the XZ plane on the positive side, which fixes
  // the turn about the spin axis.
  EXPECT_NEAR(o[1], 0, 1e-7);
  EXPECT_GT(o[0], 0);
  const V v{-4, 1, 7};
  t_gse_to_sr2(v[0], v[1], v[2], axis[0], axis[1], axis[2], o[0], o[1], o[2]);
  V back;
  t_sr2_to_gse(o[0], o[1], o[2], axis[0], axis[1], axis[2], back[0], back[1], back[2]);
  EXPECT_LT(distance(back, v), 4e-6);
}

TEST(FieldAligned, ZAlongTheFieldXTowardTheSun) {
  const V b{3, -2, 6};
  V o;
  // The field maps to Z with its full strength, the square root of 9 + 4 + 36, which is 7.
  t_gse_to_mfa(b[0], b[1], b[2], b[0], b[1], b[2], o[0], o[1], o[2]);
  EXPECT_LT(distance(o, {0, 0, 7}), 3e-6);
  t_gse_to_mfa(1, 0, 0, b[0], b[1], b[2], o[0], o[1], o[2]);  // the Sun direction
  EXPECT_NEAR(o[1], 0, 1e-7);
  EXPECT_GT(o[0], 0);
  const V v{0.3f, 0.9f, -0.4f};
  t_gse_to_mfa(v[0], v[1], v[2], b[0], b[1], b[2], o[0], o[1], o[2]);
  EXPECT_NEAR(length(o), length(v), 1e-6);

  // The same vector and field given in SR2 with the spin axis: same result.
  const V spin{0.1f, 0.3f, 0.95f};
  V vs, bs, m;
  t_gse_to_sr2(v[0], v[1], v[2], spin[0], spin[1], spin[2], vs[0], vs[1], vs[2]);
  t_gse_to_sr2(b[0], b[1], b[2], spin[0], spin[1], spin[2], bs[0], bs[1], bs[2]);
  // The vector and the field are in SR2 but the spin axis stays in GSE, and it must be the same
  // axis that produced vs and bs.
  t_sr2_to_mfa(vs[0], vs[1], vs[2], bs[0], bs[1], bs[2], spin[0], spin[1], spin[2], m[0], m[1],
               m[2]);
  EXPECT_LT(distance(m, o), 2e-6);
}

TEST(FieldAligned, FieldAlongTheSunDirectionHasNoDefinedXAxis) {
  // No guard: the Sun has no part across B, and the result is not finite.
  V o;
  // X comes from the part of the Sun direction across the field, which is zero here, so scaling it
  // divides by zero. Z needs only the field: (1, 2, 3) along (5, 0, 0) is 1. A guard added to
  // t_gse_to_mfa would have to change this test.
  t_gse_to_mfa(1, 2, 3, 5, 0, 0, o[0], o[1], o[2]);
  EXPECT_FALSE(std::isfinite(o[0]));
  EXPECT_FLOAT_EQ(o[2], 1);  // the component along B is still defined
}

TEST(TangentPlane, TheNormalMapsToZ) {
  float t[3], p[3], n[3];
  cp_tpn_param(-2, 4, 3, 12, t[0], t[1], t[2], p[0], p[1], p[2], n[0], n[1], n[2]);
  V o;
  // The four inputs must equal those given to cp_tpn_param, or the axes belong to another plane.
  // The normal goes through the GSE routine and t through the GSM one.
  t_gse_to_tpn(n[0], n[1], n[2], -2, 4, 3, 12, o[0], o[1], o[2]);
  EXPECT_LT(distance(o, {0, 0, 1}), 1e-6);
  t_gsm_to_tpn(t[0], t[1], t[2], -2, 4, 3, 12, o[0], o[1], o[2]);
  EXPECT_LT(distance(o, {1, 0, 0}), 1e-6);
}

TEST(EulerRotation, IdentityQuarterTurnAndTranspose) {
  V o;
  t_xyz_to_vdh(1, 2, 3, 0, 0, 0, o[0], o[1], o[2]);
  // Equality can be exact because the sine and cosine of 0 are exactly 0 and 1.
  EXPECT_EQ(o, (V{1, 2, 3}));
  // Angles are in degrees, and a positive first angle takes X to Y. A quarter turn is not exact in
  // floating point, hence the tolerance.
  t_xyz_to_vdh(1, 0, 0, 90, 0, 0, o[0], o[1], o[2]);
  EXPECT_LT(distance(o, {0, 1, 0}), 1e-7);
  // a2 turns about X: Y goes to Z.
  t_xyz_to_vdh(0, 1, 0, 0, 90, 0, o[0], o[1], o[2]);
  EXPECT_LT(distance(o, {0, 0, 1}), 1e-7);
  const V v{0.5f, -1.5f, 2.5f};
  t_xyz_to_vdh(v[0], v[1], v[2], 33, 71, -140, o[0], o[1], o[2]);
  EXPECT_NEAR(length(o), length(v), 2e-6);
  V back;
  // The inverse takes the same three angles in the same order and with the same signs; callers
  // must not negate or reverse them.
  t_vdh_to_xyz(o[0], o[1], o[2], 33, 71, -140, back[0], back[1], back[2]);
  EXPECT_LT(distance(back, v), 2e-6);
}

}  // namespace
