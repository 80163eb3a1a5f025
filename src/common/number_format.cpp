// Formatting of numbers as the Fortran runtime writes them. The digits come
// from std::to_chars, which gives the correctly rounded decimal value of the
// binary number; the layout rules (field widths, dropped leading zero,
// asterisks, exponent letters) are applied here once for the whole code base.
#include "common/number_format.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace common {
namespace {

std::string stars(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 0), '*'); }

std::string right_align(std::string_view s, int w) {
  if (static_cast<int>(s.size()) > w) return stars(w);
  std::string out(static_cast<std::size_t>(w) - s.size(), ' ');
  out += s;
  return out;
}

// "NaN", "Infinity", "-Infinity" shortened to fit w as the runtime does.
std::string non_finite(double value, int w) {
  if (std::isnan(value)) return w >= 3 ? right_align("NaN", w) : stars(w);
  const bool neg = value < 0;
  if (w >= (neg ? 9 : 8)) return right_align(neg ? "-Infinity" : "Infinity", w);
  if (w >= (neg ? 4 : 3)) return right_align(neg ? "-Inf" : "Inf", w);
  return stars(w);
}

// Digits and decimal exponent of |value| rounded to `digits` significant
// digits: |value| ~ 0.d1d2...dn x 10^exp10. Zero gives all zeros and exp 0.
struct Decimal {
  std::string digits;
  int exp10 = 0;
};

Decimal to_decimal(double value, int digits) {
  Decimal d;
  if (value == 0) {
    d.digits.assign(static_cast<std::size_t>(digits), '0');
    return d;
  }
  std::array<char, 64> buf{};
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                         std::chars_format::scientific, digits - 1);
  std::string_view s(buf.data(), static_cast<std::size_t>(r.ptr - buf.data()));
  const auto epos = s.find('e');
  for (char c : s.substr(0, epos))
    if (c != '.') d.digits += c;
  int e = 0;
  std::from_chars(s.data() + epos + 1 + (s[epos + 1] == '+' ? 1 : 0), s.data() + s.size(), e);
  d.exp10 = e + 1;
  return d;
}

void append_exponent(std::string& out, int e, bool with_letter) {
  const int a = std::abs(e);
  if (a <= 99) {
    if (with_letter) out += 'E';
    out += e < 0 ? '-' : '+';
    append_zero_padded(out, a, 2);
  } else {  // three-digit exponents lose the letter
    out += e < 0 ? '-' : '+';
    append_zero_padded(out, a, 3);
  }
}

}  // namespace

void append_zero_padded(std::string& out, std::int64_t value, int width) {
  std::array<char, 24> buf{};
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  const int n = static_cast<int>(r.ptr - buf.data());
  for (int i = n; i < width; ++i) out += '0';
  out.append(buf.data(), static_cast<std::size_t>(n));
}

void append_fixed2(std::string& out, float value) {
  // value * 100 is exact in double (24 + 7 bits), so rounding it to the
  // nearest integer, ties to even, is the correctly rounded decimal.
  const double scaled = static_cast<double>(value) * 100.0;
  if (!(std::fabs(scaled) < 1e14)) {
    std::array<char, 64> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<double>(value),
                           std::chars_format::fixed, 2);
    out.append(buf.data(), static_cast<std::size_t>(r.ptr - buf.data()));
    return;
  }
  const auto hundredths = static_cast<std::int64_t>(std::nearbyint(std::fabs(scaled)));
  if (std::signbit(value)) out += '-';
  std::array<char, 24> digits{};
  auto r = std::to_chars(digits.data(), digits.data() + digits.size(), hundredths / 100);
  out.append(digits.data(), static_cast<std::size_t>(r.ptr - digits.data()));
  const auto cents = static_cast<int>(hundredths % 100);
  out += '.';
  out += static_cast<char>('0' + cents / 10);
  out += static_cast<char>('0' + cents % 10);
}

std::string format_i(std::int64_t value, int w) {
  std::array<char, 24> buf{};
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  return right_align(std::string_view(buf.data(), static_cast<std::size_t>(r.ptr - buf.data())), w);
}

std::string format_i(std::int64_t value, int w, int m) {
  std::string s;
  if (value < 0) s += '-';
  append_zero_padded(s, value < 0 ? -value : value, m);
  return right_align(s, w);
}

std::string format_f(double value, int w, int d) {
  if (!std::isfinite(value)) return non_finite(value, w);
  std::array<char, 400> buf{};
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, d);
  if (r.ec != std::errc()) return stars(w);
  std::string s(buf.data(), static_cast<std::size_t>(r.ptr - buf.data()));
  if (d == 0) s += '.';
  if (static_cast<int>(s.size()) > w && d > 0) {
    // Drop the zero before the point when there is no room for it.
    const std::size_t zero = (s[0] == '-') ? 1 : 0;
    if (s.compare(zero, 2, "0.") == 0) s.erase(zero, 1);
  }
  return right_align(s, w);
}

std::string format_e(double value, int w, int d) {
  if (!std::isfinite(value)) return non_finite(value, w);
  const Decimal dec = to_decimal(value, d > 0 ? d : 1);
  std::string body = ".";
  body += d > 0 ? dec.digits : std::string();
  append_exponent(body, value == 0 ? 0 : dec.exp10, true);
  const std::string sign = std::signbit(value) ? "-" : "";
  std::string s = sign + "0" + body;
  if (static_cast<int>(s.size()) > w) s = sign + body;
  return right_align(s, w);
}

std::string format_es(double value, int w, int d) {
  if (!std::isfinite(value)) return non_finite(value, w);
  const Decimal dec = to_decimal(value, d + 1);
  std::string s = std::signbit(value) ? "-" : "";
  s += dec.digits[0];
  s += '.';
  s.append(dec.digits, 1, std::string::npos);
  append_exponent(s, value == 0 ? 0 : dec.exp10 - 1, true);
  return right_align(s, w);
}

std::string list_field(std::int32_t value) { return format_i(value, 11); }

namespace {

// Free-form real: `sig` significant digits, fixed point for 0.1 <= |x| < 10^sig
// (right-aligned in `fixed_w` columns followed by `trail` blanks), otherwise
// d.ddd...E+xx right-aligned in fixed_w + trail columns.
std::string list_real(double value, int sig, int fixed_w, int trail, int exp_digits) {
  const int total = fixed_w + trail;
  if (!std::isfinite(value)) return non_finite(value, total);
  const double a = std::fabs(value);
  const Decimal dec = to_decimal(value, sig);
  if (a == 0 || (dec.exp10 >= 0 && dec.exp10 <= sig)) {
    const int decimals = (a == 0) ? sig - 1 : sig - dec.exp10;
    return format_f(value, fixed_w, decimals) + std::string(static_cast<std::size_t>(trail), ' ');
  }
  std::string s = std::signbit(value) ? "-" : "";
  s += dec.digits[0];
  s += '.';
  s.append(dec.digits, 1, std::string::npos);
  const int e = dec.exp10 - 1;
  s += 'E';
  s += e < 0 ? '-' : '+';
  append_zero_padded(s, std::abs(e), exp_digits);
  return right_align(s, total);
}

}  // namespace

std::string list_field(float value) { return list_real(value, 9, 12, 4, 2); }

std::string list_field(double value) { return list_real(value, 17, 20, 5, 3); }

}  // namespace common
