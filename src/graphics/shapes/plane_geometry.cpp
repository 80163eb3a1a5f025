// Plane and spherical geometry for the shapes and for callers: rotation
// about a point, polar and spherical conversions, vector length, the arc of a
// circle or of an axis-parallel ellipse through two points, and clamping.
// Angles are degrees outside, radians inside the arc solvers.
#include <cmath>
#include <cstdint>
#include <limits>

#include "common/list_output.hpp"
#include "graphics/numerics/angles.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

// atan(num / den) for the direction of a chord. A horizontal chord (den = 0)
// takes the limit, +-pi/2 by the sign of num, without dividing by zero.
float chord_angle(float num, float den) {
  if (den != 0.0f) return std::atan(num / den);
  return std::atan(std::copysign(std::numeric_limits<float>::infinity(), num));
}

// The end angles (t1, t2) of an arc whose centre is reached from each end
// point by going back along (ax cos t, by sin t). Of the four candidates the
// accepted ones agree on the centre within 1e-4 and have t1 <= t2; exactly
// one must be accepted. The tolerance grows with the size of the coordinates
// and radii beyond 1: single precision holds about seven digits of them, so
// a fixed 1e-4 finds no centre at all from a size of about 1000.
void solve_arc(std::string_view name, float x1, float y1, float x2, float y2, float ax, float by,
               float alpha, float beta, float& xc, float& yc, float& tet1, float& tet2) {
  struct Pair {
    float t1, t2;
  };
  const Pair candidates[4] = {{-alpha - beta, beta - alpha},
                              {beta - alpha, -alpha - beta},
                              {kPi - alpha - beta, kPi - alpha + beta},
                              {kPi - alpha + beta, kPi - alpha - beta}};
  float size = 1.0f;
  for (const float v : {x1, y1, x2, y2, ax, by}) size = std::fmax(size, std::fabs(v));
  const float tolerance = 1.0e-4f * size;
  std::int32_t accepted = 0;
  for (const auto& c : candidates) {
    const float cx = x1 - ax * std::cos(c.t1);
    const float cy = y1 - by * std::sin(c.t1);
    const float tx = x2 - ax * std::cos(c.t2);
    const float ty = y2 - by * std::sin(c.t2);
    if (std::fabs(tx - cx) < tolerance && std::fabs(ty - cy) < tolerance && c.t1 <= c.t2) {
      accepted += 1;
      xc = cx;
      yc = cy;
      tet1 = c.t1 * kRadToDeg;
      tet2 = c.t2 * kRadToDeg;
    }
  }
  if (accepted == 0) uperror_(std::string(name) + ":pas de solution !!!");
  if (accepted > 1) uperror_(std::string(name) + ":plusieurs solutions !!! ");
}

// No arc through one point, or of a radius below half the chord: said
// plainly, then the usual fatal message.
[[noreturn]] void no_arc(std::string_view name, std::string_view reason) {
  common::list_print("*** ", name, ": ", reason);
  uperror_(std::string(name) + ":pas de solution !!!");
}

}  // namespace

void cplarot_(float xc, float yc, float angle, float x1, float y1, float& x2, float& y2) {
  const float dx = x1 - xc;
  const float dy = y1 - yc;
  const float d = std::sqrt(dx * dx + dy * dy);
  // A point on the centre (or so near that its distance underflows) stays.
  if ((std::fabs(dx) < 1.0e-35f && std::fabs(dy) < 1.0e-35f) || d == 0.0f) {
    x2 = x1;
    y2 = y1;
    return;
  }
  const float a = angle * kDegToRad;
  const float c = std::cos(a);
  const float s = std::sin(a);
  x2 = (c * dx / d - s * dy / d) * d + xc;
  y2 = (c * dy / d + s * dx / d) * d + yc;
}

void cpolcar_(float r, float teta, float& x, float& y) {
  x = r * std::cos(teta * kDegToRad);
  y = r * std::sin(teta * kDegToRad);
}

void ccarpol_(float x, float y, float& r, float& teta) {
  if (std::fabs(x) < 1.0e-35f && std::fabs(y) < 1.0e-35f) {
    r = 0.0f;
    teta = 0.0f;
    return;
  }
  r = std::sqrt(x * x + y * y);
  teta = std::atan2(y, x) * kRadToDeg;
  if (teta < 0.0f) teta = teta + 360.0f;
}

void csphcar_(float r, float teta, float phi, float& x, float& y, float& z) {
  x = r * std::sin(teta * kDegToRad) * std::cos(phi * kDegToRad);
  y = r * std::sin(teta * kDegToRad) * std::sin(phi * kDegToRad);
  z = r * std::cos(teta * kDegToRad);
}

void ccarsph_(float x, float y, float z, float& r, float& teta, float& phi) {
  r = std::sqrt(x * x + y * y + z * z);
  teta = 0.0f;
  phi = 0.0f;
  if (r < 1.0e-30f) return;
  if ((x * x + y * y) / r > 1.7e-6f) {
    phi = std::atan2(y, x) * kRadToDeg;
    if (phi <= -179.999f) phi = 180.0f;
    if (std::fabs(phi) < 1.0e-4f) phi = 0.0f;
    teta = std::acos(z / r) * kRadToDeg;
  } else {  // on the z axis
    teta = z < 0.0f ? 180.0f : 0.0f;
    phi = 0.0f;
  }
}

void cvecmod_(float x, float y, float z, float& rmod) { rmod = std::sqrt(x * x + y * y + z * z); }

void ccirarc_(float x1, float y1, float x2, float y2, float r, float& xc, float& yc, float& tet1,
              float& tet2) {
  if (x1 == x2 && y1 == y2) no_arc("ccirarc_", "the two points are the same");
  const float alpha = chord_angle(x1 - x2, y1 - y2);
  float d = 0;
  cvecmod_(x1 - x2, y1 - y2, 0.0f, d);
  if (2.0f * std::fabs(r) < d) {
    common::list_print("*** ccirarc_: radius below half the chord, r=", r, "d/2=", d / 2.0f);
    uperror_("ccirarc_:pas de solution !!!");
  }
  const float beta = std::asin(d / (2.0f * r));
  solve_arc("ccirarc_", x1, y1, x2, y2, r, r, alpha, beta, xc, yc, tet1, tet2);
}

void cellarc_(float x1, float y1, float x2, float y2, float a, float b, float& xc, float& yc,
              float& tet1, float& tet2) {
  if (a == 0.0f || b == 0.0f) no_arc("cellarc_", "a semi-axis is 0");
  if (x1 == x2 && y1 == y2) no_arc("cellarc_", "the two points are the same");
  const float alpha = chord_angle((b / a) * (x1 - x2), y1 - y2);
  float d = 0;
  cvecmod_(x1 - x2, y1 - y2, 0.0f, d);
  const float bc = b * std::cos(alpha);
  const float as = a * std::sin(alpha);
  const float big_r = std::sqrt(bc * bc + as * as);
  if (2.0f * big_r < d) {
    common::list_print("*** cellarc_: radius below half the chord, R=", big_r, "d/2=", d / 2.0f);
    uperror_("cellarc_:pas de solution !!!");
  }
  const float beta = std::asin(d / (2.0f * big_r));
  solve_arc("cellarc_", x1, y1, x2, y2, a, b, alpha, beta, xc, yc, tet1, tet2);
}

void ubounds_(float& x, float x1, float x2) {
  if (x < x1) x = x1;
  if (x > x2) x = x2;
}

void uboundi_(std::int32_t& ix, std::int32_t ix1, std::int32_t ix2) {
  if (ix < ix1) ix = ix1;
  if (ix > ix2) ix = ix2;
}

}  // namespace peltalib
