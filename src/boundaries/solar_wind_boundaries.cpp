// The magnetopause of Shue et al. (1998) and the bow-shock stand-off of
// Farris and Russell (1994), from the solar wind's dynamic pressure, the
// interplanetary field's Z component and the magnetosonic Mach number. The
// formulas are evaluated in single precision in the order they are written.
#include <cmath>
#include <numbers>
#include <string>

#include "boundaries/boundaries.hpp"
#include "common/stop.hpp"

namespace boundaries {

void shue_parameters(float pdyn, float bz, float& r0, float& alpha) {
  r0 = (10.22f + 1.29f * std::tanh(0.184f * (bz + 8.14f))) * std::pow(pdyn, -1.0f / 6.6f);
  alpha = (0.58f - 0.007f * bz) * (1.0f + 0.024f * std::log(pdyn));
}

float shue_radius(float r0, float alpha, float theta) {
  return r0 * std::pow(2.0f / (1.0f + std::cos(theta)), alpha);
}

void shue_magnetopause(float r0, float alpha, std::span<float> x, std::span<float> z,
                       std::int32_t& n) {
  if (x.size() < static_cast<std::size_t>(kShuePoints) ||
      z.size() < static_cast<std::size_t>(kShuePoints)) {
    common::stop_run("shue_magnetopause: x, z hold fewer than " + std::to_string(kShuePoints) +
                     " values");
  }
  constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
  for (std::int32_t i = -160; i <= 160; ++i) {
    const float theta = static_cast<float>(i) * kRadiansPerDegree;
    const float r = shue_radius(r0, alpha, theta);
    x[static_cast<std::size_t>(i + 160)] = r * std::cos(theta);
    z[static_cast<std::size_t>(i + 160)] = r * std::sin(theta);
  }
  n = kShuePoints;
}

float bow_shock_standoff(float r0, float mach) {
  constexpr float kGamma = 5.0f / 3.0f;
  const float m2 = mach * mach;
  return 1.1f * r0 * ((kGamma - 1.0f) * m2 + 2.0f) / ((kGamma + 1.0f) * (m2 - 1.0f));
}

}  // namespace boundaries
