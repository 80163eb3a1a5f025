// Magnetopause and bow-shock curves in the X-Z plane of the GSM frame, in
// Earth radii. The shapes are fixed (no solar-wind parameters) and every value
// is computed in single precision, so the curves are the same on every machine.
#pragma once

#include <cstdint>
#include <span>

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

}  // namespace boundaries
