// Powers of ten, of two and of a real, mantissa and exponent, significant
// digits and rounding to few significant digits: the small numeric helpers
// that number formats, graduation steps and colour maps rest on. All single
// precision; integer parts are taken on reals so that no value can overflow
// an integer.
#include <cmath>
#include <cstdint>

#include "common/number_format.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

// a / 10^e and a * 10^e through ctenpon_, in two steps beyond its 10^36 cap
// (only magnitudes above 1e36 reach exponents beyond 36).
float divide_by_ten_power(float a, std::int32_t e) {
  float p = 0;
  if (e > 36) {
    ctenpon_(e - 36, p);
    return (a / 1.0e36f) / p;
  }
  ctenpon_(e, p);
  return a / p;
}

float multiply_by_ten_power(float a, std::int32_t e) {
  float p = 0;
  if (e > 36) {
    ctenpon_(e - 36, p);
    return (a * 1.0e36f) * p;
  }
  ctenpon_(e, p);
  return a * p;
}

// Rounds x to one significant digit, toward +infinity or -infinity.
void round_to_one_digit(float& x, bool up) {
  if (std::fabs(x) < 1.0e-35f) {
    x = 0.0f;
    return;
  }
  if (!std::isfinite(x)) return;
  std::int32_t nosd = 0;
  csigdig_(x, nosd);
  if (nosd == 1) return;
  float rma = 0;
  std::int32_t ie = 0;
  cmanexp_(x, rma, ie);
  const float t = 10.0f * rma;
  float r = 0;
  if (up)
    r = rma > 0.0f ? std::trunc(t) + 1.0f : std::trunc(t);
  else
    r = rma > 0.0f ? std::trunc(t) : std::trunc(t) - 1.0f;
  x = multiply_by_ten_power(r / 10.0f, ie);
}

}  // namespace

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
  // Doubling in 4-byte integers is valid up to n = 30; larger n stay at 2^30.
  for (std::int32_t k = 1; k <= n && k <= 30; ++k) p = p * 2;
  ipower = p;
}

void capowex_(float a, float x, float& apowx) {
  if (a <= 0.0f) uperror_("capowex_: a must be > 0");
  const float l = std::log(a) * x;
  if (l > 85.19565f) uperror_("capowex_: a**x must be < 1.e37");
  apowx = std::exp(l);
}

void cmanexp_(float x, float& rma, std::int32_t& ie) {
  const float ax = std::fabs(x);
  if (ax < 1.0e-36f) {
    rma = 0.0f;
    ie = 0;
    return;
  }
  if (!std::isfinite(ax)) {  // no mantissa: the value goes on unchanged
    rma = x;
    ie = 0;
    return;
  }
  // |log10| stays below 40 here, so the conversion is safe.
  std::int32_t ie0 = static_cast<std::int32_t>(std::log10(ax));
  if (ax > 1.0f) ie0 += 1;
  const float q = divide_by_ten_power(ax, ie0);
  if (q < 0.1f) {
    rma = 10.0f * q;
    ie = ie0 - 1;
  } else if (q >= 1.0f) {
    rma = q / 10.0f;
    ie = ie0 + 1;
  } else {
    rma = q;
    ie = ie0;
  }
  rma = std::copysign(rma, x);
}

void csigdig_(float x, std::int32_t& nosd) {
  float rma = 0;
  std::int32_t ie = 0;
  cmanexp_(x, rma, ie);
  const std::string text = common::format_f(rma, 9, 6);
  std::int32_t count = 6;
  for (std::size_t i = text.size(); i > 0 && text[i - 1] == '0' && count > 1; --i) count -= 1;
  nosd = count;
}

void cxtouim_(float& x) { round_to_one_digit(x, true); }

void cxtolim_(float& x) { round_to_one_digit(x, false); }

void cxtogpr_(float& x, std::int32_t nosd) {
  float rma = 0;
  std::int32_t ie = 0;
  cmanexp_(x, rma, ie);
  const std::int64_t digits = nosd < 0 ? -static_cast<std::int64_t>(nosd) : nosd;
  const std::int32_t k = static_cast<std::int32_t>(digits < 1 ? 1 : digits > 37 ? 37 : digits);
  float p = 0;
  ctenpon_(k, p);
  x = multiply_by_ten_power(std::copysign(1.0f, rma) * std::trunc(std::fabs(rma) * p) / p, ie);
}

}  // namespace peltalib
