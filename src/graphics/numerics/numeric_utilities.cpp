// Numeric routines offered beside the drawing ones: a radix-2 complex
// Fourier transform, modulus and phase, a uniform random generator whose
// sequence is the same in every run, and a sort that carries two companion
// arrays. Only the generator keeps state, and it is never reset.
#include <array>
#include <climits>
#include <cmath>
#include <string>

#include "common/fixed_text.hpp"
#include "common/list_output.hpp"
#include "common/number_format.hpp"
#include "graphics/peltalib.hpp"
#include "graphics/state.hpp"

namespace peltalib {

void ccpxfft_(std::span<std::complex<float>> sio, std::int32_t nbp, std::int32_t ind) {
  // The radix-2 stages and the bit reversal only make sense for 2^k points.
  if (nbp < 1 || (nbp & (nbp - 1)) != 0) {
    common::list_print("nbp=", nbp);
    uperror_("ccpxfft_: nbp must be a power of 2");
  }
  if (sio.size() < static_cast<std::size_t>(nbp)) {
    common::list_print("nbp=", nbp);
    uperror_("ccpxfft_: array sio smaller than nbp");
  }
  auto at = [&](std::int64_t i) -> std::complex<float>& {
    return sio[static_cast<std::size_t>(i - 1)];
  };
  const std::int64_t n = nbp;
  // The algorithm's own rounding, of a logarithm that is never negative.
  // NOLINTNEXTLINE(bugprone-incorrect-roundings)
  const auto m = static_cast<std::int32_t>(std::log(static_cast<float>(nbp)) / 0.6931472f + 0.5f);

  // Decimation in frequency: butterflies first, twiddle on the difference.
  for (std::int32_t s = 0; s < m; ++s) {
    const std::int64_t le = std::int64_t{1} << (m - s);
    const std::int64_t le1 = le / 2;
    const float angle = 3.14159265f / static_cast<float>(le1);
    const float wr = std::cos(angle);
    const float wi = ind == 1 ? -std::sin(angle) : std::sin(angle);
    float ur = 1.0f, ui = 0.0f;
    for (std::int64_t j = 1; j <= le1; ++j) {
      for (std::int64_t i = j; i <= n; i += le) {
        std::complex<float>& a = at(i);
        std::complex<float>& b = at(i + le1);
        const float tr = a.real() + b.real(), ti = a.imag() + b.imag();
        const float dr = a.real() - b.real(), di = a.imag() - b.imag();
        b = {dr * ur - di * ui, dr * ui + di * ur};
        a = {tr, ti};
      }
      const float vr = ur * wr - ui * wi;
      const float vi = ur * wi + ui * wr;
      ur = vr;
      ui = vi;
    }
  }

  std::int64_t j = 1;
  for (std::int64_t i = 1; i <= n - 1; ++i) {
    if (i < j) std::swap(at(i), at(j));
    std::int64_t k = n / 2;
    while (k < j) {
      j = j - k;
      k = k / 2;
    }
    j = j + k;
  }

  if (ind == 1) {
    const float scale = static_cast<float>(nbp);
    for (std::int64_t i = 1; i <= n; ++i) at(i) = {at(i).real() / scale, at(i).imag() / scale};
  }
}

void cmodpha_(std::complex<float> cbx, float& rmx, float& rpx) {
  rmx = std::hypot(cbx.real(), cbx.imag());
  rpx = rmx >= 1.0e-36f ? std::atan2(cbx.imag(), cbx.real()) / 0.017453292f : 0.0f;
}

void cranval_(float& ranval) {
  constexpr std::int32_t m1 = 259200, ia1 = 7141, ic1 = 54773;
  constexpr std::int32_t m2 = 134456, ia2 = 8121, ic2 = 28411;
  constexpr std::int32_t m3 = 243000, ia3 = 4561, ic3 = 51349;
  constexpr float rm1 = 3.8580247e-6f, rm2 = 7.4373775e-6f;
  random_state_block& g = random_state;

  // The seed only has to stay non-negative once the table is filled; it
  // stops counting at the top of the integer range.
  if (g.idum < INT32_MAX) g.idum = g.idum + 1;
  if (g.idum < 0 || g.iff == 0) {
    g.iff = 1;
    g.ix1 = (ic1 - g.idum) % m1;
    g.ix1 = (ia1 * g.ix1 + ic1) % m1;
    g.ix2 = g.ix1 % m2;
    g.ix1 = (ia1 * g.ix1 + ic1) % m1;
    g.ix3 = g.ix1 % m3;
    for (std::size_t i = 0; i < 97; ++i) {
      g.ix1 = (ia1 * g.ix1 + ic1) % m1;
      g.ix2 = (ia2 * g.ix2 + ic2) % m2;
      g.r[i] = (static_cast<float>(g.ix1) + static_cast<float>(g.ix2) * rm2) * rm1;
    }
    g.idum = 1;
  }
  g.ix1 = (ia1 * g.ix1 + ic1) % m1;
  g.ix2 = (ia2 * g.ix2 + ic2) % m2;
  g.ix3 = (ia3 * g.ix3 + ic3) % m3;
  const std::int32_t j = 1 + (97 * g.ix3) / m3;
  if (j < 1 || j > 97) {
    common::list_print("*** cranval_: j= ", j);
    uperror_("cranval_: j.gt.97.or.j.lt.1");
  }
  const auto k = static_cast<std::size_t>(j - 1);
  ranval = g.r[k];
  g.r[k] = (static_cast<float>(g.ix1) + static_cast<float>(g.ix2) * rm2) * rm1;
}

void csor3ra_(std::span<float> ar0, std::span<float> ar1, std::span<float> ar2, std::int32_t n,
              std::int32_t& n1, std::int32_t n2, std::int32_t isens) {
  if (isens != 1 && isens != -1) {
    const std::string message =
        "csor3ra_: code de tri illegal" + common::format_i(isens, 3) + " doit etre +/-1";
    uperror_(common::padded(message, 80));
  }
  if (n1 < 1) n1 = 1;
  if (n2 <= n1) return;
  // The range sorted must lie within n and within the three arrays.
  const auto last = static_cast<std::size_t>(n2);
  if (n2 > n || last > ar0.size() || last > ar1.size() || last > ar2.size()) {
    common::list_print("n,n2=", n, n2);
    uperror_("csor3ra_: n2 greater than n or than the arrays");
  }
  for (std::int32_t i = n1; i <= n2 - 1; ++i) {
    for (std::int32_t j = i + 1; j <= n2; ++j) {
      const auto a = static_cast<std::size_t>(i - 1);
      const auto b = static_cast<std::size_t>(j - 1);
      const bool exchange = isens == 1 ? ar0[b] < ar0[a] : ar0[b] >= ar0[a];
      if (exchange) {
        std::swap(ar0[a], ar0[b]);
        std::swap(ar1[a], ar1[b]);
        std::swap(ar2[a], ar2[b]);
      }
    }
  }
}

}  // namespace peltalib
