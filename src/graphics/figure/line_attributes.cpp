// Line width, colour and dash pattern. Each setter stores its value in the
// graphics state and has the driver write the command at once; colours are
// kept both as red-green-blue and as hue-saturation-brightness, converted
// with the library's own pair of conversions.
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "common/list_output.hpp"
#include "common/number_format.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

// A negative zero becomes 0 too: "-0.00" would fill its whole field.
float clamp01(float v) { return v <= 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }

// Warns about each argument that is not a number ("<routine>: <name> is
// NaN"); true when there was one, and the call then changes nothing, so
// that no NaN reaches the document.
bool any_nan(std::string_view routine,
             std::initializer_list<std::pair<std::string_view, float>> args) {
  // The loop goes on after a hit, so a call with several NaN arguments gets one warning for each
  // of them.
  bool found = false;
  for (const auto& [name, value] : args) {
    if (std::isnan(value)) {
      upwarni_(std::string(routine) + ": " + std::string(name) + " is NaN");
      found = true;
    }
  }
  return found;
}

// code is the value stored in lincol.icol; glincol_ uses it as an index into its own letter table,
// so the two tables must keep the same order. Code 0 is left out here because it stands for no
// named colour.
struct NamedColour {
  char letter;
  float r, g, b;
  std::int32_t code;
};

constexpr NamedColour kNamedColours[] = {
    {'r', 1, 0, 0, 1}, {'g', 0, 1, 0, 2}, {'b', 0, 0, 1, 3},       {'c', 0, 1, 1, 4},
    {'m', 1, 0, 1, 5}, {'y', 1, 1, 0, 6}, {'p', 1, 0.6f, 0.6f, 7}, {'w', 1, 1, 1, 8},
};

}  // namespace

void dlinwid_(std::int32_t iwidth) {
  linwid.iwid = iwidth;
  sdr_dlinwid(iwidth);
}

// Infinity is refused along with NaN, before anything is stored. The real width has its own field,
// and iwid keeps the last integer width.
void dlinwidr(float width) {
  if (!std::isfinite(width)) {
    upwarni_("dlinwidr: width is not a finite number, width unchanged");
    return;
  }
  linwid.rwid = width;
  sdr_dlinwidr(width);
}

void glinwid_(std::int32_t& iwidth) { iwidth = linwid.iwid; }
void glinwidr(float& width) { width = linwid.rwid; }

void dlincol_(std::string_view col) {
  lincol.icol = 0;
  const char c = col.empty() ? ' ' : col[0];
  // An 'i' resets only the code: the stored colour components stay and the driver is not called.
  if (c == 'i') return;
  float r = 0, g = 0, b = 0;
  std::int32_t code = 0;
  for (const auto& named : kNamedColours) {
    if (named.letter == c) {
      r = named.r;
      g = named.g;
      b = named.b;
      code = named.code;
    }
  }
  // With a letter that is not in the table, or an empty name, the initial values stand: black with
  // code 0.
  lincol.icol = code;
  lincol.rc = r;
  lincol.gc = g;
  lincol.bc = b;
  crgbhsb_(r, g, b, lincol.hue, lincol.sat, lincol.bri);
  sdr_dlincol("rgb", r, g, b);
}

void dlinrgb_(float r, float g, float b) {
  if (any_nan("dlinrgb_", {{"r", r}, {"g", g}, {"b", b}})) return;
  lincol.rc = clamp01(r);
  lincol.gc = clamp01(g);
  lincol.bc = clamp01(b);
  crgbhsb_(lincol.rc, lincol.gc, lincol.bc, lincol.hue, lincol.sat, lincol.bri);
  sdr_dlincol("rgb", lincol.rc, lincol.gc, lincol.bc);
}

// Hue, saturation and brightness are stored as clamped and sent to the driver in that form; the
// red-green-blue copy is derived only so that glinrgb_ agrees.
void dlinhsb_(float h, float s, float b) {
  if (any_nan("dlinhsb_", {{"h", h}, {"s", s}, {"b", b}})) return;
  lincol.hue = clamp01(h);
  lincol.sat = clamp01(s);
  lincol.bri = clamp01(b);
  chsbrgb_(lincol.hue, lincol.sat, lincol.bri, lincol.rc, lincol.gc, lincol.bc);
  sdr_dlincol("hsb", lincol.hue, lincol.sat, lincol.bri);
}

void glincol_(std::string& col) {
  static constexpr char kLetters[] = {'n', 'r', 'g', 'b', 'c', 'm', 'y', 'p', 'w'};
  const std::int32_t code = lincol.icol;
  const char letter = (code >= 0 && code <= 8) ? kLetters[code] : 'n';
  common::assign_padded(col, std::string(1, letter));
}

void glinrgb_(float& r, float& g, float& b) {
  r = lincol.rc;
  g = lincol.gc;
  b = lincol.bc;
}

void glinhsb_(float& h, float& s, float& b) {
  h = lincol.hue;
  s = lincol.sat;
  b = lincol.bri;
}

void dlindas_(float size1, float blank1, float size2, float blank2) {
  // This must come first: comparisons with NaN are false, so a NaN would pass the sign and size
  // tests below.
  if (any_nan("dlindas_",
              {{"size1", size1}, {"size2", size2}, {"blank1", blank1}, {"blank2", blank2}}))
    return;
  if (size1 < 0) upwarni_("dlindas_: size1  <0, abs() taken");
  if (size2 < 0) upwarni_("dlindas_: size2  <0, abs() taken");
  if (blank1 < 0) upwarni_("dlindas_: blank1 <0, abs() taken");
  if (blank2 < 0) upwarni_("dlindas_: blank2 <0, abs() taken");
  // Signs are dropped before the sum is taken, otherwise lengths of 1 and -1 would cancel and look
  // like an empty pattern.
  size1 = std::fabs(size1);
  size2 = std::fabs(size2);
  blank1 = std::fabs(blank1);
  blank2 = std::fabs(blank2);
  // A pattern whose every length is written as 0.0 point is refused by an
  // interpreter, however small the sum that let it through.
  auto written_as_zero = [](float cm) { return common::format_f(cm * 28.346457f, 4, 1) == " 0.0"; };
  // Four lengths of 0.001 cm add up to 0.004 and pass the sum test, yet each is about 0.03 point
  // and is written as 0.0, so the second test is needed.
  if (size1 + size2 + blank1 + blank2 < 0.001f ||
      (written_as_zero(size1) && written_as_zero(size2) && written_as_zero(blank1) &&
       written_as_zero(blank2))) {
    common::list_print("PELTALIB/dlindas_: size or blank too small");
    common::list_print("size1 = ", size1);
    common::list_print("size2 = ", size2);
    common::list_print("blank1= ", blank1);
    common::list_print("blank2= ", blank2);
    uperror_("dlindas_: size or blank too small");
  }
  sdr_dlindas(size1, blank1, size2, blank2);
}

void dlincon_() { sdr_dlincon(); }

void crgbhsb_(float r, float g, float b, float& hue, float& sat, float& bri) {
  hue = sat = bri = 99.99f;
  const float rr = clamp01(r), gg = clamp01(g), bb = clamp01(b);
  const float mn = std::fmin(std::fmin(rr, gg), bb);
  const float mx = std::fmax(std::fmax(rr, gg), bb);
  const float l = (mn + mx) / 2.0f;
  bri = l;
  const float d = mx - mn;
  // Greys leave here, before the divisions by d. Their brightness is the grey level itself, which
  // chsbrgb_ copies to all three components when saturation is 0.
  if (std::fabs(d) < 1.0e-6f) {
    hue = 0.0f;
    sat = 0.0f;
    return;
  }
  sat = l < 0.5f ? d / (mx + mn) : d / (2.0f - mx - mn);
  // h counts sixths of the colour circle from red at 0, with green at 2 and blue at 4. Magenta (1,
  // 0, 1) gives -1, hence hue -1/6, which is wrapped to 5/6.
  float h;
  if (std::fabs(rr - mx) < 1.0e-6f)
    h = (gg - bb) / d;
  else if (std::fabs(gg - mx) < 1.0e-6f)
    h = 2.0f + (bb - rr) / d;
  else
    h = 4.0f + (rr - gg) / d;
  hue = h / 6.0f;
  if (hue < 0.0f) hue = hue + 1.0f;
  // Doubled because chsbrgb_ halves brightness to get l: pure red has l = 0.5 and brightness 1.
  bri = 2.0f * l;
}

void chsbrgb_(float hue, float sat, float bri, float& r, float& g, float& b) {
  const float h = clamp01(hue), s = clamp01(sat), v = clamp01(bri);
  if (s < 1.0e-20f) {
    r = g = b = v;
    return;
  }
  const float l = 0.5f * v;
  // m2 and m1 are the highest and lowest component, placed evenly about l. Full red has l = 0.5,
  // m2 = 1 and m1 = 0.
  const float m2 = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
  const float m1 = 2.0f * l - m2;
  uhuergb_(m1, m2, h + 0.33333334f, r);
  uhuergb_(m1, m2, h, g);
  uhuergb_(m1, m2, h - 0.33333334f, b);
}

// Over one turn the component climbs from rm1 to rm2 in the first sixth, holds until one half,
// falls back by two thirds and stays at rm1. A single wrap each way is enough, since chsbrgb_
// shifts a hue in 0..1 by a third at most.
void uhuergb_(float rm1, float rm2, float hue, float& rgb) {
  float h = hue;
  if (h < 0.0f) h = h + 1.0f;
  if (h > 1.0f) h = h - 1.0f;
  if (h < 0.16666667f)
    rgb = rm1 + (rm2 - rm1) * 6.0f * h;
  else if (h < 0.5f)
    rgb = rm2;
  else if (h < 0.6666667f)
    rgb = rm1 + (rm2 - rm1) * 6.0f * (0.6666667f - h);
  else
    rgb = rm1;
}

// The caller's components are themselves clamped, which keeps one from carrying into the next.
// 255, 128, 0 packs to 16744448.
void crgbico_(std::int32_t& ir, std::int32_t& ig, std::int32_t& ib, std::int32_t& ico) {
  auto clamp255 = [](std::int32_t& v) { v = v < 0 ? 0 : v > 255 ? 255 : v; };
  clamp255(ir);
  clamp255(ig);
  clamp255(ib);
  ico = (ir * 256 + ig) * 256 + ib;
}

// Undoes crgbico_ for codes 0 to 16777215. Outside that range components can be negative or above
// 255, so wimabmp_ clamps them before writing.
void cicorgb_(std::int32_t ico, std::int32_t& ir, std::int32_t& ig, std::int32_t& ib) {
  ir = ico / 65536;
  ig = (ico % 65536) / 256;
  ib = (ico % 65536) % 256;
}

}  // namespace peltalib
