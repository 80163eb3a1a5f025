// cp_time_param: every direction and rotation that the frame changes need
// for one instant, computed once and stored in timp00..timp15, so that each
// transformation is a few multiply-adds. It allocates nothing: cp_seasons and
// cp_sunrise_sunset call it thousands of times. Also the two day-count
// variants and the getters of the stored directions.
#include <cmath>
#include <cstdint>

#include "common/stop.hpp"
#include "coords/internal.hpp"
#include "coords/zencalib.hpp"

namespace zencalib {
namespace {

using V3 = detail::Vec3<float>;
using detail::cross;
using detail::dot;

float norm(V3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
// Does not test d: cp_time_param compares each length with 1e-30 and stops the run before dividing
// by it.
V3 divided(V3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }

void store(V3 v, float& a, float& b, float& c) {
  a = v.x;
  b = v.y;
  c = v.z;
}

// The solar rotation axis, fixed in GEI.
constexpr V3 kSolarAxis{0.121695526f, -0.42440268f, 0.89725834f};

}  // namespace

// Works from base directions to cross products, then to unit axes and rotation angles. In the
// names a leading g marks GEI components and p GEO ones, except gd, the dipole in GEO. The results
// overwrite the shared timp blocks, so the getters below answer for the latest call only.
void cp_time_param(std::int32_t iyear, std::int32_t imonth, std::int32_t iday, std::int32_t ih,
                   std::int32_t im, std::int32_t is) {
  std::int32_t idoy = 0;
  cv_date_to_doty(iyear, imonth, iday, idoy);

  auto& t0 = timp00;
  auto& t1 = timp01;
  auto& t2 = timp02;

  V3 gd{};
  // The dipole depends on the date alone and the Sun on the time of day too. A year up to 1900 or
  // from 2025 prints a warning at each call here, while a year outside 1901-2099 stops the run in
  // cp_gei_sun_dir.
  cp_geo_dipole_dir(iyear, idoy, gd.x, gd.y, gd.z);
  store(gd, t2.gd1, t2.gd2, t2.gd3);
  cp_gei_sun_dir(iyear, idoy, ih, im, is, t0.gst, t0.slong, t0.srasn, t0.sdecl, t0.obliq);

  const V3 gs{std::cos(t0.srasn) * std::cos(t0.sdecl), std::sin(t0.srasn) * std::cos(t0.sdecl),
              std::sin(t0.sdecl)};
  store(gs, t1.gs1, t1.gs2, t1.gs3);
  const float sgst = std::sin(t0.gst);
  const float cgst = std::cos(t0.gst);
  t0.sgst = sgst;
  t0.cgst = cgst;
  // The ecliptic pole is the GEI Z axis tilted by the obliquity: 23.44 degrees gives about (0,
  // -0.398, 0.917).
  const V3 ge{0.0f, -std::sin(t0.obliq), std::cos(t0.obliq)};
  const V3 gr = kSolarAxis;
  store(ge, t1.ge1, t1.ge2, t1.ge3);
  store(gr, t1.gr1, t1.gr2, t1.gr3);

  // GEO -> GEI for the dipole, GEI -> GEO for the others.
  const V3 gm{cgst * gd.x - sgst * gd.y, sgst * gd.x + cgst * gd.y, gd.z};
  store(gm, t1.gm1, t1.gm2, t1.gm3);
  // Turns about Z by the sidereal angle, the inverse of the rotation that made gm. At 90 degrees,
  // GEI (1, 0, 0) becomes GEO (0, -1, 0).
  auto to_geo = [&](V3 v) { return V3{cgst * v.x + sgst * v.y, cgst * v.y - sgst * v.x, v.z}; };
  const V3 ps = to_geo(gs);
  const V3 pe = to_geo(ge);
  const V3 pr = to_geo(gr);
  store(ps, t2.ps1, t2.ps2, t2.ps3);
  store(pe, t2.pe1, t2.pe2, t2.pe3);
  store(pr, t2.pr1, t2.pr2, t2.pr3);

  // These products are not unit vectors: their length is the sine of the angle between the two
  // directions, and is divided out further down.
  const V3 gmgs = cross(gm, gs);
  const V3 gegs = cross(ge, gs);
  const V3 grgs = cross(gr, gs);
  const V3 grge = cross(gr, ge);
  const V3 gdps = cross(gd, ps);
  const V3 peps = cross(pe, ps);
  const V3 prps = cross(pr, ps);
  store(gmgs, timp03.gmgs1, timp03.gmgs2, timp03.gmgs3);
  store(gegs, timp03.gegs1, timp03.gegs2, timp03.gegs3);
  store(grgs, timp04.grgs1, timp04.grgs2, timp04.grgs3);
  store(grge, timp04.grge1, timp04.grge2, timp04.grge3);
  store(gdps, timp05.gdps1, timp05.gdps2, timp05.gdps3);
  store(peps, timp06.peps1, timp06.peps2, timp06.peps3);
  store(prps, timp06.prps1, timp06.prps2, timp06.prps3);

  // MAG in GEI.
  const float qm12 = std::sqrt(gm.x * gm.x + gm.y * gm.y);
  if (qm12 < 1e-30f) common::stop_run("*** Zencalib error qm12");
  // This X axis is the Y axis stored next crossed with gm. The Z axis is gm itself, already in
  // timp01.
  store({gm.x * gm.z / qm12, gm.y * gm.z / qm12, -qm12}, timp07.xeima1, timp07.xeima2,
        timp07.xeima3);
  store({-gm.y / qm12, gm.x / qm12, 0.0f}, timp07.yeima1, timp07.yeima2, timp07.yeima3);

  // SM and GSM in GEI.
  const float rgmgs = norm(gmgs);
  if (rgmgs < 1e-30f) common::stop_run("*** Zencalib error rgmgs");
  // SM and GSM share this Y axis, perpendicular to dipole and Sun. SM has the dipole as Z and GSM
  // the Sun as X, so one cross product completes each frame, already of unit length.
  const V3 yeism = divided(gmgs, rgmgs);
  store(cross(yeism, gm), timp08.xeism1, timp08.xeism2, timp08.xeism3);
  store(yeism, timp08.yeism1, timp08.yeism2, timp08.yeism3);
  store(yeism, timp09.yeigm1, timp09.yeigm2, timp09.yeigm3);
  store(cross(gs, yeism), timp09.zeigm1, timp09.zeigm2, timp09.zeigm3);

  // GSEQ in GEI.
  const float rgrgs = norm(grgs);
  if (rgrgs < 1e-30f) common::stop_run("*** Zencalib error rgrgs");
  const V3 yeigq = divided(grgs, rgrgs);
  store(yeigq, timp10.yeigq1, timp10.yeigq2, timp10.yeigq3);
  store(cross(gs, yeigq), timp10.zeigq1, timp10.zeigq2, timp10.zeigq3);

  // Single-axis rotation pairs.
  auto& t11 = timp11;
  t11.stetq = dot(grge, gs) / rgrgs;
  // The positive root holds because the solar axis lies only about 7 degrees from the ecliptic
  // pole, which keeps this angle far below 90 degrees.
  t11.ctetq = std::sqrt(1.0f - t11.stetq * t11.stetq);
  t11.smu = dot(gd, ps);
  t11.cmu = std::sqrt(1.0f - t11.smu * t11.smu);
  t11.cdze = dot(gm, ge) / rgmgs;
  t11.sdze = dot(gmgs, ge) / rgmgs;
  // The two values are the components of ge along the GSM Z and Y axes. Their squares add up to
  // one only if the Sun is perpendicular to ge, and 1e-4 leaves room for float rounding.
  if (std::fabs(t11.sdze * t11.sdze + t11.cdze * t11.cdze - 1.0f) > 1e-4f)
    common::stop_run("*** Zencalib error 3");

  const float qd12 = std::sqrt(gd.x * gd.x + gd.y * gd.y);
  const float rgdps = norm(gdps);
  const float q = qd12 * rgdps;
  if (q < 1e-30f) common::stop_run("*** Zencalib error q");
  // The cosine is the Sun's component along MAG X and the sine minus that along MAG Y, both
  // divided by the Sun's part perpendicular to the dipole.
  t11.cphi = (gd.x * gd.z * ps.x + gd.y * gd.z * ps.y - (gd.x * gd.x + gd.y * gd.y) * ps.z) / q;
  t11.sphi = (gd.y * ps.x - gd.x * ps.y) / q;
  if (std::fabs(t11.sphi * t11.sphi + t11.cphi * t11.cphi - 1.0f) > 1e-4f)
    common::stop_run("*** Zencalib error 4");

  // MAG in GEO.
  const float rprps = norm(prps);
  if (qd12 < 1e-30f) common::stop_run("*** Zencalib error qd12");
  store({-gd.y / qd12, gd.x / qd12, 0.0f}, timp12.yeoma1, timp12.yeoma2, timp12.yeoma3);
  store({gd.z * gd.x / qd12, gd.z * gd.y / qd12, -(gd.y / qd12) * gd.y - (gd.x / qd12) * gd.x},
        timp12.xeoma1, timp12.xeoma2, timp12.xeoma3);

  // SM and GSM in GEO.
  if (rgdps < 1e-30f) common::stop_run("*** Zencalib error rgdps");
  // Same construction as for timp08 and timp09, with the GEO vectors gd and ps; a change to one
  // set has to be made in the other.
  const V3 yeosm = divided(gdps, rgdps);
  store(yeosm, timp13.yeosm1, timp13.yeosm2, timp13.yeosm3);
  store(cross(yeosm, gd), timp13.xeosm1, timp13.xeosm2, timp13.xeosm3);
  store(yeosm, timp14.yeogm1, timp14.yeogm2, timp14.yeogm3);
  store(cross(ps, yeosm), timp14.zeogm1, timp14.zeogm2, timp14.zeogm3);

  // GSEQ in GEO.
  if (rprps < 1e-30f) common::stop_run("*** Zencalib error rprps");
  const V3 yeogq = divided(prps, rprps);
  store(yeogq, timp15.yeogq1, timp15.yeogq2, timp15.yeogq3);
  store(cross(ps, yeogq), timp15.zeogq1, timp15.zeogq2, timp15.zeogq3);
}

void cp_time_param2(std::int32_t jd1950, float houday) {
  std::int32_t iyear = 0, imonth = 0, iday = 0, ih = 0, im = 0, is = 0;
  cv_jul1950_to_date(jd1950, iyear, imonth, iday);
  // The time goes on as whole hours, minutes and seconds, so a fraction of a second in houday has
  // no effect.
  cv_dech_to_hms(houday, ih, im, is);
  cp_time_param(iyear, imonth, iday, ih, im, is);
}

// Differs from cp_time_param2 only in the converter for the day count; a count from the other
// origin would give another date.
void cp_time_param3(std::int32_t jd2000, float houday) {
  std::int32_t iyear = 0, imonth = 0, iday = 0, ih = 0, im = 0, is = 0;
  cv_jul2000_to_date(jd2000, iyear, imonth, iday);
  cv_dech_to_hms(houday, ih, im, is);
  cp_time_param(iyear, imonth, iday, ih, im, is);
}

// All five angles are in radians.
void g_gei_sun_param(float& gmst, float& slon, float& sras, float& sdec, float& obli) {
  gmst = timp00.gst;
  slon = timp00.slong;
  sras = timp00.srasn;
  sdec = timp00.sdecl;
  obli = timp00.obliq;
}

void g_gei_geo_sun_dir(float& sxgei, float& sygei, float& szgei, float& sxgeo, float& sygeo,
                       float& szgeo) {
  sxgei = timp01.gs1;
  sygei = timp01.gs2;
  szgei = timp01.gs3;
  sxgeo = timp02.ps1;
  sygeo = timp02.ps2;
  // Equal to szgei, since the turn from GEI to GEO leaves Z unchanged.
  szgeo = timp02.ps3;
}

void g_gei_geo_sun_rot(float& rxgei, float& rygei, float& rzgei, float& rxgeo, float& rygeo,
                       float& rzgeo) {
  rxgei = timp01.gr1;
  rygei = timp01.gr2;
  rzgei = timp01.gr3;
  rxgeo = timp02.pr1;
  rygeo = timp02.pr2;
  rzgeo = timp02.pr3;
}

void g_gei_geo_ecliptic_dir(float& exgei, float& eygei, float& ezgei, float& exgeo, float& eygeo,
                            float& ezgeo) {
  exgei = timp01.ge1;
  eygei = timp01.ge2;
  ezgei = timp01.ge3;
  exgeo = timp02.pe1;
  eygeo = timp02.pe2;
  ezgeo = timp02.pe3;
}

void g_gei_geo_dipole_dir(float& dxgei, float& dygei, float& dzgei, float& dxgeo, float& dygeo,
                          float& dzgeo) {
  dxgei = timp01.gm1;
  dygei = timp01.gm2;
  dzgei = timp01.gm3;
  dxgeo = timp02.gd1;
  dygeo = timp02.gd2;
  dzgeo = timp02.gd3;
}

// The tilt is in radians, positive when the dipole leans toward the Sun. As cmu is a non-negative
// root, it stays within a quarter turn: smu = 0.5 gives about 0.524, or 30 degrees.
void g_gsm_dipole_tilt_angle(float& diptan) { diptan = std::atan2(timp11.smu, timp11.cmu); }

}  // namespace zencalib
