// Helpers shared by the library's modules and not part of its interface:
// guarded real-to-integer conversion, the element index of a 3x3 matrix, and
// the cross and dot products of three-component vectors.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace zencalib::detail {

// Integer part (toward zero), clamped to the int32 range; NaN gives 0.
inline std::int32_t trunc_to_int(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// Clamps a wide intermediate to the int32 range.
inline std::int32_t clamp_to_int(std::int64_t v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// Element (i, j), 1-based, of a 3x3 matrix stored column by column.
constexpr std::size_t at(int i, int j) {
  return static_cast<std::size_t>(j - 1) * 3 + static_cast<std::size_t>(i - 1);
}

// A three-component vector, in float or, where a product must keep its
// direction when it is small, in double. The products are evaluated
// component by component in the order written, in the vector's own type.
template <typename T>
struct Vec3 {
  T x, y, z;
};

template <typename T>
constexpr Vec3<T> cross(Vec3<T> a, Vec3<T> b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

template <typename T>
constexpr T dot(Vec3<T> a, Vec3<T> b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// cp_gei_sun_dir without its year check, for callers that check their own
// range.
void gei_sun_dir(std::int32_t iyear, std::int32_t idoy, std::int32_t ih, std::int32_t im,
                 std::int32_t is, float& gst, float& slong, float& sra, float& sdec, float& obliq);

}  // namespace zencalib::detail
