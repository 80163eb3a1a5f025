// Powers of ten, of two and of a real: the small numeric helpers that number
// formats, graduation steps and colour maps rest on.
#include <cmath>

#include "graphics/peltalib.hpp"

namespace peltalib {

void ctenpon_(std::int32_t n, float& power) {
  if (n == 0) {
    power = 1.0f;
    return;
  }
  if (n > 36) {
    power = 1.0e36f;
    return;
  }
  if (n < -36) {
    power = 1.0e-36f;
    return;
  }
  const std::int32_t a = n < 0 ? -n : n;
  double p = 10.0;
  for (std::int32_t k = 2; k <= a; ++k) p = p * 10.0;
  power = n > 0 ? static_cast<float>(p) : static_cast<float>(1.00000001 / p);
}

void ctwopon_(std::int32_t n, std::int32_t& ipower) {
  if (n < 0) uperror_("ctwopon_: n must be > 0");
  std::int32_t p = 1;
  // Doubling in 4-byte integers is valid up to n = 30.
  for (std::int32_t k = 1; k <= n && k <= 30; ++k) p = p * 2;
  ipower = p;
}

void capowex_(float a, float x, float& apowx) {
  if (a <= 0.0f) uperror_("capowex_: a must be > 0");
  const float l = std::log(a) * x;
  if (l > 85.19565f) uperror_("capowex_: a**x must be < 1.e37");
  apowx = std::exp(l);
}

}  // namespace peltalib
