// Areas in a plane: a triangle from its sides (Heron), a polygon as a fan of
// triangles around the mean of its vertices (exact for polygons star-shaped
// about that mean), and a polygon from coordinate differences (any simple
// polygon). No routine reads past the arrays it is given.
#include <algorithm>
#include <cmath>

#include "plotter/fieldplot.hpp"

namespace fieldplot {
namespace {

float distance(float xa, float ya, float xb, float yb) {
  const float dx = xa - xb, dy = ya - yb;
  return std::sqrt(dx * dx + dy * dy);
}

std::int32_t usable_count(std::int32_t nbp, std::size_t capacity) {
  return static_cast<std::int32_t>(
      std::min<std::size_t>(nbp > 0 ? static_cast<std::size_t>(nbp) : 0, capacity));
}

}  // namespace

void surftri(float a, float b, float c, float& surf) {
  const float p = (a + b + c) * 0.5f;
  const float qq = (((p - a) * p) * (p - b)) * (p - c);
  surf = qq < 0.0f ? 0.0f : std::sqrt(qq);
}

void surf_poly(std::span<const float> x, std::span<const float> y, std::int32_t nbp, float& surf) {
  const std::int32_t n = usable_count(nbp, std::min(x.size(), y.size()));
  surf = 0.0f;
  if (n < 1) return;
  float sx = 0.0f, sy = 0.0f;
  for (std::int32_t i = 0; i < n; ++i) {
    sx += x[static_cast<std::size_t>(i)];
    sy += y[static_cast<std::size_t>(i)];
  }
  const float xo = sx / static_cast<float>(n), yo = sy / static_cast<float>(n);
  for (std::int32_t i = 0; i + 1 < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const float a = distance(x[k + 1], y[k + 1], x[k], y[k]);
    const float b = distance(x[k + 1], y[k + 1], xo, yo);
    const float c = distance(x[k], y[k], xo, yo);
    float st = 0.0f;
    surftri(a, b, c, st);
    surf = surf + st;
  }
}

void aera(std::span<const float> x, std::span<const float> y, std::int32_t nbp, std::span<float> dx,
          std::span<float> dy, float& surf) {
  const std::int32_t n = usable_count(nbp, std::min({x.size(), y.size(), dx.size(), dy.size()}));
  surf = 0.0f;
  if (n <= 0) return;
  // Half the difference of the next and the previous vertex around the
  // closed polygon; the sum below is then the shoelace formula.
  float sum = 0.0f;
  for (std::int32_t i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const auto next = static_cast<std::size_t>((i + 1) % n);
    const auto prev = static_cast<std::size_t>((i + n - 1) % n);
    dx[k] = (x[next] - x[prev]) * 0.5f;
    dy[k] = (y[next] - y[prev]) * 0.5f;
    sum = sum + (x[k] * dy[k] - y[k] * dx[k]);
  }
  surf = std::fabs(0.5f * sum);
}

}  // namespace fieldplot
