// The magnetopause of Shue et al. (1998) and the bow-shock stand-off of
// Farris and Russell (1994), from the solar wind's dynamic pressure, the
// interplanetary field's Z component and the magnetosonic Mach number. The
// formulas are evaluated in single precision in the order they are written.
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "boundaries/boundaries.hpp"
#include "common/stop.hpp"

namespace boundaries {

// Derives the magnetopause and the bow-shock stand-off from three solar wind numbers and judges
// whether they can be drawn. shue_parameters turns pressure and field into r0 and alpha, which
// shue_radius and shue_magnetopause turn into points; bow_shock_standoff needs just r0 and the
// Mach number. These functions do not check their physical inputs, so solar_wind_fault has to come
// first: it refuses bad numbers, then runs the same functions as a trial and inspects the outcome.
// solar_wind_warnings is independent of that and only compares inputs with the fitted ranges.
void shue_parameters(float pdyn, float bz, float& r0, float& alpha) {
  // At pdyn = 1 the power is 1 and the logarithm below is 0, leaving the field terms alone: bz = 0
  // gives r0 of about 11.39 and alpha = 0.58.
  r0 = (10.22f + 1.29f * std::tanh(0.184f * (bz + 8.14f))) * std::pow(pdyn, -1.0f / 6.6f);
  alpha = (0.58f - 0.007f * bz) * (1.0f + 0.024f * std::log(pdyn));
}

float shue_radius(float r0, float alpha, float theta) {
  // At theta = 0 the base is 1, so r is r0 for any alpha; at 90 degrees it is r0 times 2 to the
  // alpha. Toward 180 degrees the divisor goes to 0 and r grows without bound when alpha is above
  // 0.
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
  std::size_t k = 0;  // the index of angle i
  // Stops 20 degrees short of the tail axis, where the radius has no finite value for a positive
  // alpha. The nose, i = 0, lands at index 160.
  for (std::int32_t i = -160; i <= 160; ++i, ++k) {
    const float theta = static_cast<float>(i) * kRadiansPerDegree;
    const float r = shue_radius(r0, alpha, theta);
    x[k] = r * std::cos(theta);
    z[k] = r * std::sin(theta);
  }
  n = kShuePoints;
}

float bow_shock_standoff(float r0, float mach) {
  constexpr float kGamma = 5.0f / 3.0f;
  const float m2 = mach * mach;
  // For mach = 2, m2 is 4 and the result is 1.1 r0 * 4.667 / 8, about 0.64 r0. At mach = 1 the
  // divisor is 0, hence the need for a number above 1.
  return 1.1f * r0 * ((kGamma - 1.0f) * m2 + 2.0f) / ((kGamma + 1.0f) * (m2 - 1.0f));
}

namespace {

// A real as short as it reads back: 8.5, 1e+20.
std::string text_of(float v) {
  char buffer[32];
  // to_chars writes no terminating null, so the string is built from the start of the buffer to
  // the returned end.
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

}  // namespace

std::string solar_wind_fault(float pdyn, float bz, float mach) {
  // Written as a negation so that NaN is refused too, since every comparison with it is false. It
  // must precede shue_parameters, which takes a power and a logarithm of pdyn.
  if (!(pdyn > 0.0f)) return "the dynamic pressure PDYN must be above 0 nPa";
  if (!std::isfinite(pdyn)) return "the dynamic pressure PDYN must be finite";
  if (!std::isfinite(bz)) return "the interplanetary BZ must be a finite number of nT";
  if (!(mach > 1.0f) || !std::isfinite(mach)) return "the Mach number MACH must be above 1";
  float r0 = 0.0f, alpha = 0.0f;
  shue_parameters(pdyn, bz, r0, alpha);
  std::array<float, kShuePoints> x{}, z{};
  std::int32_t n = 0;
  shue_magnetopause(r0, alpha, x, z, n);
  bool finite = std::isfinite(r0) && std::isfinite(alpha);
  for (std::size_t i = 0; i < x.size(); ++i) {
    finite = finite && std::isfinite(x[i]) && std::isfinite(z[i]);
  }
  // Tested before alpha and r0 are compared, so a NaN in either is reported as not finite and not
  // as a flaring or nose out of range.
  if (!finite) {
    return "the magnetopause is not finite (nose r0 " + text_of(r0) + ", flaring " +
           text_of(alpha) + ")";
  }
  // A strong northward field gets here: pdyn = 1 and bz = 100 give 0.58 - 0.7 = -0.12.
  if (!(alpha > 0.0f)) {
    return "the magnetopause flaring alpha is " + text_of(alpha) +
           ", not above 0: it would close behind the Earth";
  }
  if (!(r0 > 1.0f)) {
    return "the magnetopause nose lies at " + text_of(r0) + " Earth radii, inside the Earth";
  }
  const float shock_nose = r0 + bow_shock_standoff(r0, mach);
  // A finite but huge Mach number can fail here: 1e20 squared overflows to infinity, and infinity
  // over infinity is NaN.
  if (!std::isfinite(shock_nose)) {
    return "the bow-shock nose is not finite for MACH " + text_of(mach);
  }
  return "";
}

// The Mach number is accepted but not looked at. The limits count as inside, so 8.5 nPa gives no
// warning, and an empty result means both inputs raised none.
std::vector<std::string> solar_wind_warnings(float pdyn, float bz, float) {
  std::vector<std::string> warnings;
  auto outside = [&](float v, MeasuredRange range, const std::string& what,
                     const std::string& unit) {
    if (v < range.low || v > range.high) {
      warnings.push_back(what + " " + text_of(v) + " " + unit + " lies outside " +
                         text_of(range.low) + " to " + text_of(range.high) + " " + unit +
                         ", the range of the measurements the magnetopause of Shue et al. "
                         "(1998) was fitted to");
    }
  };
  outside(pdyn, kShuePdynRange, "PDYN", "nPa");
  outside(bz, kShueBzRange, "BZ", "nT");
  return warnings;
}

}  // namespace boundaries
