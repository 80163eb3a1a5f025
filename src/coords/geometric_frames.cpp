// Frame changes that carry their own parameters: spherical and Cartesian,
// the local vertical frame VDH, the dipole-meridian frame DM, the spinning
// and despun spacecraft frames SR and SR2, the field-aligned frame MFA, the
// tangent-plane frame TPN and Euler-angle rotations. Only DM reads the
// time-parameter state. At their singular inputs (a zero field, a pole, a
// spin axis along X) they have no guard and return non-finite values.
#include <cmath>

#include "coords/internal.hpp"
#include "coords/zencalib.hpp"

namespace zencalib {

void t_sph_to_car(float r, float teta, float phi, float& x, float& y, float& z) {
  x = r * std::sin(teta) * std::cos(phi);
  y = r * std::sin(teta) * std::sin(phi);
  z = r * std::cos(teta);
}

void t_car_to_sph(float x, float y, float z, float& r, float& teta, float& phi) {
  teta = 0.0f;
  phi = 0.0f;
  const float sq = x * x + y * y;
  r = std::sqrt(z * z + sq);
  if (r < 1e-30f) return;
  // Within about 0.075 degrees of the Z axis (for a unit vector) the
  // longitude means nothing and is left at 0.
  if (sq / r > 1.7e-6f) {
    phi = std::atan2(y, x);
    if (phi < -3.141575f && phi > -3.1415944f)
      phi = 3.1415927f;
    else if (std::fabs(phi) < 1.7453292e-6f)
      phi = 0.0f;
    teta = std::acos(z / r);
  } else {
    teta = z < 0.0f ? 3.1415927f : 0.0f;
  }
}

void t_geo_to_vdh(float xgeo, float ygeo, float zgeo, float rlat, float rlong, float& xvdh,
                  float& yvdh, float& zvdh) {
  const float cl = std::cos(rlat), sl = std::sin(rlat);
  const float a = cl * std::cos(rlong), b = cl * std::sin(rlong);
  const float q = std::sqrt(a * a + b * b);
  xvdh = xgeo * a + ygeo * b + zgeo * sl;
  yvdh = xgeo * (-b / q) + ygeo * (a / q);
  zvdh = xgeo * (-a * sl / q) + ygeo * (-b * sl / q) + zgeo * q;
}

void t_vdh_to_geo(float xvdh, float yvdh, float zvdh, float rlat, float rlong, float& xgeo,
                  float& ygeo, float& zgeo) {
  const float cl = std::cos(rlat), sl = std::sin(rlat);
  const float a = cl * std::cos(rlong), b = cl * std::sin(rlong);
  const float q = std::sqrt(a * a + b * b);
  xgeo = xvdh * a - (b / q) * yvdh - (sl * a / q) * zvdh;
  ygeo = xvdh * b + (a / q) * yvdh - (b * sl / q) * zvdh;
  zgeo = xvdh * sl + zvdh * q;
}

namespace {

// Axes of the dipole-meridian frame at a position, in GEO. The cross
// product and its normalisation are carried in double: near the dipole axis
// the product is small and single precision would lose its direction.
struct DmAxes {
  double x1, x2, x3, y1, y2, y3, d1, d2, d3;
};

DmAxes dm_axes(float rlat, float rlong) {
  const double r1 = std::cos(rlat) * std::cos(rlong);
  const double r2 = std::cos(rlat) * std::sin(rlong);
  const double r3 = std::sin(rlat);
  DmAxes a{};
  a.d1 = timp02.gd1;
  a.d2 = timp02.gd2;
  a.d3 = timp02.gd3;
  using V = detail::Vec3<double>;
  const V d{a.d1, a.d2, a.d3};
  const V c = detail::cross(d, V{r1, r2, r3});
  const double cn = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
  a.y1 = c.x / cn;
  a.y2 = c.y / cn;
  a.y3 = c.z / cn;
  const V x = detail::cross(V{a.y1, a.y2, a.y3}, d);
  a.x1 = x.x;
  a.x2 = x.y;
  a.x3 = x.z;
  return a;
}

}  // namespace

void t_geo_to_dm(float xgeo, float ygeo, float zgeo, float rlat, float rlong, float& xdme,
                 float& ydme, float& zdme) {
  const DmAxes a = dm_axes(rlat, rlong);
  const double x = xgeo, y = ygeo, z = zgeo;
  xdme = static_cast<float>(x * a.x1 + y * a.x2 + z * a.x3);
  ydme = static_cast<float>(x * a.y1 + y * a.y2 + z * a.y3);
  zdme = static_cast<float>(x * a.d1 + y * a.d2 + z * a.d3);
}

void t_dm_to_geo(float xdme, float ydme, float zdme, float rlat, float rlong, float& xgeo,
                 float& ygeo, float& zgeo) {
  const DmAxes a = dm_axes(rlat, rlong);
  const double x = xdme, y = ydme, z = zdme;
  xgeo = static_cast<float>(x * a.x1 + y * a.y1 + z * a.d1);
  ygeo = static_cast<float>(x * a.x2 + y * a.y2 + z * a.d2);
  zgeo = static_cast<float>(x * a.x3 + y * a.y3 + z * a.d3);
}

namespace {

// Angle between the spinning and the despun frame after deltat.
float spin_angle(float spifre, float spipha, float deltat) {
  const float depift = 6.2831855f * spifre * deltat;
  return spipha - std::fmod(depift, 6.2831855f);
}

}  // namespace

void t_sr_to_sr2(float xsre, float ysre, float spifre, float spipha, float deltat, float& xsr2,
                 float& ysr2) {
  const float phicr = spin_angle(spifre, spipha, deltat);
  const float c = std::cos(phicr), s = std::sin(phicr);
  xsr2 = xsre * c + ysre * s;
  ysr2 = ysre * c - xsre * s;
}

void t_sr2_to_sr(float xsr2, float ysr2, float spifre, float spipha, float deltat, float& xsre,
                 float& ysre) {
  const float phicr = spin_angle(spifre, spipha, deltat);
  const float c = std::cos(phicr), s = std::sin(phicr);
  xsre = xsr2 * c - ysr2 * s;
  ysre = xsr2 * s + ysr2 * c;
}

namespace {

// Axes of SR2 in GSE: X the Sun direction projected on the spin plane,
// Z the (normalised) spin axis.
struct Sr2Axes {
  float x1, x2, x3, y1, y2, y3, z1, z2, z3;
};

Sr2Axes sr2_axes(float rotx, float roty, float rotz) {
  const float rr = std::sqrt(rotx * rotx + roty * roty + rotz * rotz);
  const float a = rotx / rr, b = roty / rr, c = rotz / rr;
  const float l = b * b + c * c;
  const float m = 1.0f / std::sqrt(l);
  return {l * m, -a * b * m, -a * c * m, 0.0f, c * m, -b * m, a, b, c};
}

}  // namespace

void t_gse_to_sr2(float xgse, float ygse, float zgse, float rotx, float roty, float rotz,
                  float& xsr2, float& ysr2, float& zsr2) {
  const Sr2Axes e = sr2_axes(rotx, roty, rotz);
  xsr2 = xgse * e.x1 + ygse * e.x2 + zgse * e.x3;
  ysr2 = xgse * e.y1 + ygse * e.y2 + zgse * e.y3;
  zsr2 = xgse * e.z1 + ygse * e.z2 + zgse * e.z3;
}

void t_sr2_to_gse(float xsr2, float ysr2, float zsr2, float rotx, float roty, float rotz,
                  float& xgse, float& ygse, float& zgse) {
  const Sr2Axes e = sr2_axes(rotx, roty, rotz);
  xgse = xsr2 * e.x1 + ysr2 * e.y1 + zsr2 * e.z1;
  ygse = xsr2 * e.x2 + ysr2 * e.y2 + zsr2 * e.z2;
  zgse = xsr2 * e.x3 + ysr2 * e.y3 + zsr2 * e.z3;
}

namespace {

// The rotations that bring B to +Z: about Z by phi, then about Y by tet.
struct FieldRotation {
  float cosphi, sinphi, costet, sintet;
};

FieldRotation field_rotation(float bx, float by, float bz) {
  const float bperp = std::sqrt(bx * bx + by * by);
  const float b0 = std::sqrt(bz * bz + bperp * bperp);
  return {bx / bperp, by / bperp, bz / b0, bperp / b0};
}

// Applies the two rotations, then the one about the new Z that brings the
// Sun direction's part across B (sxm, sym) onto X.
void to_mfa(float x, float y, float z, const FieldRotation& f, float sxm, float sym, float& xm,
            float& ym, float& zm) {
  const float w = x * f.cosphi + y * f.sinphi;
  const float xp = w * f.costet - z * f.sintet;
  const float yp = y * f.cosphi - x * f.sinphi;
  zm = w * f.sintet + z * f.costet;
  const float smperp = std::sqrt(sxm * sxm + sym * sym);
  const float cospsi = sxm / smperp, sinpsi = sym / smperp;
  xm = xp * cospsi + yp * sinpsi;
  ym = yp * cospsi - xp * sinpsi;
}

}  // namespace

void t_gse_to_mfa(float xgse, float ygse, float zgse, float bx, float by, float bz, float& xmfa,
                  float& ymfa, float& zmfa) {
  const FieldRotation f = field_rotation(bx, by, bz);
  to_mfa(xgse, ygse, zgse, f, f.cosphi * f.costet, -f.sinphi, xmfa, ymfa, zmfa);
}

void t_sr2_to_mfa(float xsr2, float ysr2, float zsr2, float bx, float by, float bz, float rox,
                  float roy, float roz, float& xm, float& ym, float& zm) {
  const FieldRotation f = field_rotation(bx, by, bz);
  const float rmod = std::sqrt(rox * rox + roy * roy + roz * roz);
  const float e = std::sqrt((roy / rmod) * (roy / rmod) + (roz / rmod) * (roz / rmod));
  const float sxm = f.costet * e * f.cosphi - (rox / rmod) * f.sintet;
  const float sym = -f.sinphi * e;
  to_mfa(xsr2, ysr2, zsr2, f, sxm, sym, xm, ym, zm);
}

void t_gse_to_tpn(float xgse, float ygse, float zgse, float xo, float yo, float zo, float xs,
                  float& xtpn, float& ytpn, float& ztpn) {
  float tx, ty, tz, px, py, pz, nx, ny, nz;
  cp_tpn_param(xo, yo, zo, xs, tx, ty, tz, px, py, pz, nx, ny, nz);
  xtpn = xgse * tx + ygse * ty + zgse * tz;
  ytpn = xgse * px + ygse * py + zgse * pz;
  ztpn = xgse * nx + ygse * ny + zgse * nz;
}

void t_gsm_to_tpn(float xgsm, float ygsm, float zgsm, float xo, float yo, float zo, float xs,
                  float& xtpn, float& ytpn, float& ztpn) {
  t_gse_to_tpn(xgsm, ygsm, zgsm, xo, yo, zo, xs, xtpn, ytpn, ztpn);
}

namespace {

// M = Rz(a3) Rx(a2) Rz(a1), angles in degrees; m[i][j] is row i, column j.
struct Euler {
  float m[3][3];
};

Euler euler(float a1, float a2, float a3) {
  const float r1 = a1 * 0.017453292f, r2 = a2 * 0.017453292f, r3 = a3 * 0.017453292f;
  const float c1 = std::cos(r1), s1 = std::sin(r1);
  const float c2 = std::cos(r2), s2 = std::sin(r2);
  const float c3 = std::cos(r3), s3 = std::sin(r3);
  return {{{c1 * c3 - c2 * s1 * s3, -s1 * c3 - c2 * c1 * s3, s2 * s3},
           {c1 * s3 + c2 * s1 * c3, c2 * c1 * c3 - s3 * s1, -c3 * s2},
           {s1 * s2, c1 * s2, c2}}};
}

}  // namespace

void t_xyz_to_vdh(float x, float y, float z, float a1, float a2, float a3, float& v, float& d,
                  float& h) {
  const Euler e = euler(a1, a2, a3);
  v = e.m[0][0] * x + e.m[0][1] * y + e.m[0][2] * z;
  d = e.m[1][0] * x + e.m[1][1] * y + e.m[1][2] * z;
  h = e.m[2][0] * x + e.m[2][1] * y + e.m[2][2] * z;
}

void t_vdh_to_xyz(float v, float d, float h, float a1, float a2, float a3, float& x, float& y,
                  float& z) {
  const Euler e = euler(a1, a2, a3);
  x = e.m[0][0] * v + e.m[1][0] * d + e.m[2][0] * h;
  y = e.m[0][1] * v + e.m[1][1] * d + e.m[2][1] * h;
  z = e.m[0][2] * v + e.m[1][2] * d + e.m[2][2] * h;
}

}  // namespace zencalib
