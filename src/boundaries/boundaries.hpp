// Magnetopause and bow-shock curves in the X-Z plane of the GSM frame, in
// Earth radii: the fixed shapes of the field-line figure, and a magnetopause
// and bow-shock stand-off that follow the solar wind. Every value is computed
// in single precision, so the curves are the same on every machine.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace boundaries {

// Magnetopause: a conic with its nose 12 Earth radii sunward, 221 points from
// -110 to 110 degrees. romagx, romagy hold at least 221 values; nmagpau = 221.
void comagpau_kv(std::span<float> romagx, std::span<float> romagy, std::int32_t& nmagpau);

// Bow shock: the upper branch of the hyperbola with its nose at X = 13.5 down
// the tail, then the same points in reverse order mirrored in Z. bowshox,
// bowshoz hold at least 1072 values; points not computed keep their value.
void cobowsho2(std::span<float> bowshox, std::span<float> bowshoz, std::int32_t& nbow);

// Z of the bow shock at X. ierr = 0: z computed; 1: x^2 plus the squared Z is
// negative; 2: the squared Z is negative (beyond the nose). z is written only
// when ierr is 0.
void co_zbowsho(float x, float& z, std::int32_t& ierr);

// ----- Boundaries that follow the solar wind -----

// The magnetopause of Shue et al. (1998), r = r0 (2 / (1 + cos theta))^alpha
// with theta the angle from the +X axis: its stand-off r0 (Earth radii) and
// flaring alpha for the solar wind's dynamic pressure pdyn (nPa, above 0)
// and the interplanetary field's Z component bz (nT).
void shue_parameters(float pdyn, float bz, float& r0, float& alpha);

// Its distance from the Earth at the angle theta (radians) from +X.
float shue_radius(float r0, float alpha, float theta);

// Its points in the X-Z plane, one a degree from -160 to 160 degrees (321
// points, from the southern tail through the nose to the northern tail); x
// and z hold at least 321 values; n = 321.
constexpr std::int32_t kShuePoints = 321;
void shue_magnetopause(float r0, float alpha, std::span<float> x, std::span<float> z,
                       std::int32_t& n);

// Distance from the magnetopause nose to the bow-shock nose: the gas-dynamic
// stand-off 1.1 r0 ((gamma - 1) M^2 + 2) / ((gamma + 1) (M^2 - 1)) with
// gamma = 5/3 and the M^2 - 1 correction of Farris and Russell (1994), for
// the magnetosonic Mach number mach (above 1).
float bow_shock_standoff(float r0, float mach);

// Whether a solar wind gives boundaries that can be drawn: empty when it
// does, else why not (the text after "PDYN,BZ,MACH: "): PDYN not above 0,
// MACH not above 1, a value or a point of either boundary that is not
// finite, a magnetopause flaring not above 0 (closed behind the Earth), or
// a nose at or below 1 Earth radius. Every front calls it before
// drawing.
std::string solar_wind_fault(float pdyn, float bz, float mach);

// The inputs outside the range of the measurements each fit was made from,
// one warning each, naming the range; the boundaries are drawn all the same.
std::vector<std::string> solar_wind_warnings(float pdyn, float bz, float mach);

// The ranges of those measurements.
struct MeasuredRange {
  float low, high;
};
constexpr MeasuredRange kShuePdynRange{0.5f, 8.5f};   // nPa
constexpr MeasuredRange kShueBzRange{-18.0f, 15.0f};  // nT

}  // namespace boundaries
