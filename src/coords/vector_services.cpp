// Small numeric services of the library: the TPN frame of a paraboloid
// boundary, Euler-angle interpolation, the angle and length ratio of two
// vectors, and floor-style modulo functions whose results lie in (0, p] or
// [0, p) (never negative for p > 0). None keeps state.
#include <cmath>
#include <cstdint>

#include "common/list_output.hpp"
#include "coords/internal.hpp"
#include "coords/zencalib.hpp"

namespace zencalib {

void cp_tpn_param(float xo, float yo, float zo, float xs, float& tx, float& ty, float& tz,
                  float& px, float& py, float& pz, float& nx, float& ny, float& nz) {
  // Undefined on the X axis (r = 0): the results are then not finite.
  const float r = std::sqrt(yo * yo + zo * zo);
  const float dx = 2.0f * (xs - xo);
  const float n1 = r, n2 = dx * yo / r, n3 = dx * zo / r;
  const float t1 = dx, t2 = -yo, t3 = -zo;
  const auto [p1, p2, p3] = detail::cross(detail::Vec3<float>{n1, n2, n3}, {t1, t2, t3});
  const float rn = std::sqrt(n1 * n1 + n2 * n2 + n3 * n3);
  const float rt = std::sqrt(t1 * t1 + t2 * t2 + t3 * t3);
  const float rp = std::sqrt(p1 * p1 + p2 * p2 + p3 * p3);
  nx = n1 / rn;
  ny = n2 / rn;
  nz = n3 / rn;
  tx = t1 / rt;
  ty = t2 / rt;
  tz = t3 / rt;
  px = p1 / rp;
  py = p2 / rp;
  pz = p3 / rp;
}

void cp_euler_interp(float a1, float b1, float c1, float a2, float b2, float c2, float ti, float dt,
                     float& ai, float& bi, float& ci) {
  // The first angle always turns forward (a full turn when a1 = a2); the
  // other two take the shorter way.
  const float da = rmodulo(a2 - a1, 360.0f);
  float db = b2 - b1;
  if (std::fabs(db) > 180.0f) db += db < 0.0f ? 360.0f : -360.0f;
  float dc = c2 - c1;
  if (std::fabs(dc) > 180.0f) dc += dc < 0.0f ? 360.0f : -360.0f;
  ai = rmodulo(da * ti / dt + a1, 360.0f);
  bi = rmodulo(db * ti / dt + b1, 360.0f);
  ci = rmodulo(ti * dc / dt + c1, 360.0f);
}

void cp_angle_and_ratio(float ux, float uy, float uz, float vx, float vy, float vz, float& angle,
                        float& ratio) {
  const double dux = ux, duy = uy, duz = uz, dvx = vx, dvy = vy, dvz = vz;
  const double ru = std::sqrt(dux * dux + duy * duy + duz * duz);
  const double rv = std::sqrt(dvx * dvx + dvy * dvy + dvz * dvz);
  ratio = static_cast<float>(ru / rv);
  double cot = (dux * dvx + duy * dvy + duz * dvz) / (ru * rv);
  // Nudged toward zero so that rounding cannot push parallel vectors past 1.
  if (cot >= 0.0)
    cot -= 1e-13;
  else
    cot += 1e-13;
  if (cot >= 1.0 || cot < -1.0) {
    common::print_line(cot >= 1.0 ? " *** Zencalib/cp_angle_and_ratio: cos > 1 !!!"
                                  : " *** Zencalib/cp_angle_and_ratio: cos < 1 !!!");
    common::print_line("                       angle set to 0.");
    angle = 0.0f;
    return;
  }
  angle = static_cast<float>(std::acos(cot));
}

float rmodulo(float a, float p) {
  if (!(std::fabs(p) > 0.0f)) return a;
  // The quotient's integer part, kept as a real: the same value as an
  // integer conversion wherever that is defined, and no overflow beyond.
  float k = std::trunc(a / p);
  if (!(a * p > 0.0f)) k -= 1.0f;
  return a - k * p;
}

std::int32_t imodulo(std::int32_t ia, std::int32_t ip) {
  if (ip == 0) return ia;
  const std::int64_t a = ia, p = ip;
  std::int64_t k = a / p;
  if (!(a * p > 0)) k -= 1;
  return static_cast<std::int32_t>(a - k * p);
}

}  // namespace zencalib
