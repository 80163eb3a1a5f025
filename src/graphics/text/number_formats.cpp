// The format language of drawn numbers: checking, decoding and encoding
// format texts such as "(f8.2)", choosing the shortest exact format of a
// value, the compact coordinate descriptors, and writing a value with a
// decoded format. Decoding reads the first 8 characters only; the shapes it
// accepts are the interface callers rely on.
#include "graphics/text/number_formats.hpp"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "common/fixed_text.hpp"
#include "common/number_format.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

bool is_kind(char c) {
  return c == 'i' || c == 'I' || c == 'f' || c == 'F' || c == 'e' || c == 'E';
}

// A one- or two-character digit field; blanks count as nothing, so an
// all-blank field reads 0. Anything else is not a number.
std::optional<std::int32_t> digits(std::string_view field) {
  std::int32_t v = 0;
  for (char c : field) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Assigns n and nd from two digit fields, both or neither.
void take(std::string_view wfield, std::string_view dfield, std::int32_t& n, std::int32_t& nd) {
  const auto w = digits(wfield);
  const auto d = digits(dfield);
  if (w && d) {
    n = *w;
    nd = *d;
  }
}

// "(" K w "." d ")" with w and d in fields of the given widths (a number
// too wide for its field shows as an asterisk, as a formatted write does).
std::string shape(char kind, std::int32_t w, int wdigits, std::int32_t d, int ddigits) {
  std::string s = "(";
  s += kind;
  s += common::format_i(w, wdigits);
  s += '.';
  s += common::format_i(d, ddigits);
  s += ')';
  return s;
}

}  // namespace

void uverfor_(std::string_view format, std::string_view com) {
  std::int32_t l = 0, c = 0;
  cchalen_(format, l);
  cchalen_(com, c);
  const auto fail = [&](std::string_view text) {
    std::string message =
        std::string(com.substr(0, static_cast<std::size_t>(c))) + std::string(text);
    if (message.size() > 80) message.resize(80);
    uperror_(message);
  };
  if (l < 4)
    fail(": format inferieur a 4 caracteres");
  else if (format[0] != '(')
    fail(": le format ne commence pas par (");
  else if (format[static_cast<std::size_t>(l) - 1] != ')')
    fail(": le format ne se termine pas par )");
  else if (!is_kind(format[1]))
    fail(": format type i,f,e ou I,F,E seulement");
}

void udecfor_(std::string_view format, std::string& ifg, std::int32_t& n, std::int32_t& nd) {
  const std::string c =
      common::padded(format.substr(0, std::min<std::size_t>(format.size(), 8)), 8);
  // c[k - 1] is character k.
  common::assign_padded(ifg, c.substr(1, 1));
  const std::string_view s = c;
  if (c[1] == 'i' || c[1] == 'I') {
    nd = 0;
    if (c[3] == ')' || c[3] == '.') {
      if (const auto w = digits(s.substr(2, 1))) n = *w;
    }
    if (c[4] == ')' || c[4] == '.') {
      if (const auto w = digits(s.substr(2, 2))) n = *w;
    }
    return;
  }
  if (c[3] == '.') {
    take(s.substr(2, 1), s.substr(4, 1), n, nd);
    return;
  }
  if (c[5] == ')') take(s.substr(2, 1), s.substr(4, 1), n, nd);
  if (c[6] == ')') take(s.substr(2, 2), s.substr(5, 1), n, nd);
  if (c[7] == ')') take(s.substr(2, 2), s.substr(5, 2), n, nd);
}

void uencfor_(std::string& format, std::string_view ifg, std::int32_t n, std::int32_t nd) {
  if (format.size() < 8) uperror_("uencfor_: format inferieur a 8 caracteres");
  const char kind = ifg.empty() ? ' ' : ifg[0];
  if (kind == 'i') {
    common::assign_padded(format, "(i" + common::format_i(n, n < 10 ? 1 : 2) + ")");
    return;
  }
  if (n < 10)
    common::assign_padded(format, shape(kind, n, 1, nd, 1));
  else
    common::assign_padded(format, shape(kind, n, 2, nd, nd <= 9 ? 1 : 2));
}

void cbesfor_(float x, std::string& format) {
  if (format.size() < 8) uperror_("cbesfor_: format < 8 caracteres");
  const float ax = std::fabs(x);
  if (ax < 1.0e-36f) {
    common::assign_padded(format, "(f2.0)");
    return;
  }
  float rma = 0;
  std::int32_t ie = 0, nosd = 0;
  cmanexp_(ax, rma, ie);
  csigdig_(rma, nosd);
  const std::int32_t aie = ie < 0 ? -ie : ie;
  char kind = 'f';
  std::int32_t w = 0, d = 0;
  bool exponent = false;
  if (ax < 1.0f) {
    w = nosd + 2 + aie;
    if (w > 9)
      exponent = true;
    else
      d = nosd + aie;
  } else {
    w = std::max(nosd + 1, ie + 1);
    if (w >= 9)
      exponent = true;
    else
      d = w - ie - 1;
  }
  if (exponent) {
    kind = 'e';
    d = nosd;
    w = nosd + 6;
  }
  if (x < 0.0f) w += 1;
  common::assign_padded(format, shape(kind, w, w <= 9 ? 1 : 2, d, 1));
}

void cbesfori(std::int32_t ix, std::string& format) {
  if (format.size() < 8) uperror_("cbesfori: format < 8 caracteres");
  if (ix == 0) {
    common::assign_padded(format, "(i1)");
    return;
  }
  // The digits of |ix| counted exactly (the integer part of log10 |ix|, + 1).
  std::int64_t a = ix < 0 ? -static_cast<std::int64_t>(ix) : ix;
  std::int32_t w = 0;
  for (; a > 0; a /= 10) ++w;
  if (ix < 0) w += 1;
  common::assign_padded(format, "(i" + common::format_i(w, w <= 9 ? 1 : 2) + ")");
}

void ucomfor_(float& xups, float& yups, std::string& fx, std::string& fy) {
  const auto descriptor = [](float& v, std::string& f) {
    if (v > 0.0f) {
      if (v > 9999.9f) v = 9999.9f;
      common::assign_padded(f, v <= 9.9f     ? "F4.2"
                               : v <= 99.9f  ? "F5.2"
                               : v <= 999.9f ? "F6.2"
                                             : "F7.2");
    } else {
      if (v < -9999.9f) v = -9999.9f;
      common::assign_padded(f, v >= -9.9f     ? "F5.2"
                               : v >= -99.9f  ? "F6.2"
                               : v >= -999.9f ? "F7.2"
                                              : "F8.2");
    }
  };
  descriptor(xups, fx);
  descriptor(yups, fy);
}

std::string write_formatted(float value, char kind, std::int32_t n, std::int32_t nd) {
  if (kind == 'i' || kind == 'I') {
    const float r = value > 0.0f ? value + 0.5f : std::fabs(value) + 0.5f;
    if (!(r < 2147483648.0f)) return std::string(static_cast<std::size_t>(n > 0 ? n : 0), '*');
    const std::int32_t k = static_cast<std::int32_t>(r);
    return common::format_i(value > 0.0f ? k : -k, n);
  }
  if (kind == 'e' || kind == 'E') {
    // "0.E+xx" would show no digit at all: such a field cannot hold the value.
    if (nd < 1) return std::string(static_cast<std::size_t>(n > 0 ? n : 0), '*');
    return common::format_e(value, n, nd);
  }
  return common::format_f(value, n, nd);
}

}  // namespace peltalib
