// The angle constants of the library. Its angles are given in degrees and
// turned into radians with this one single-precision factor everywhere, so
// that a text, a shape and a symbol turned by the same angle agree to the
// last bit.
#pragma once

namespace peltalib {

inline constexpr float kDegToRad = 0.017453292f;
inline constexpr float kRadToDeg = 57.295776f;
inline constexpr float kPi = 3.14159265f;

}  // namespace peltalib
