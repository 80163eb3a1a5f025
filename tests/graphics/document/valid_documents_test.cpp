// No sequence of calls gives an invalid document: seeded random sequences of
// the routines that draw or change the drawing state, each document run
// through Ghostscript and searched for numbers that are not finite. A failure
// prints the seed and the shortest sequence that still shows it, as code.
// FIELDPLOT_PROPERTY_SEED and FIELDPLOT_PROPERTY_RUNS explore other seeds.
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/output_file.hpp"
#include "common/stop.hpp"
#include "graphics/document_fixture.hpp"
#include "graphics/peltalib.hpp"
#include "support/test_support.hpp"

namespace {

using namespace peltalib;

// SplitMix64: the same numbers on every platform and standard library.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  // Adds a fixed step to the state and mixes a copy of it. The arithmetic is unsigned, so overflow
  // wraps by definition and the numbers do not depend on the compiler.
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1. n must be above zero: zero would divide by zero, and a negative value would
  // turn into a huge unsigned one.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  // With p = 6 the numbers 0 to 5 of 0 to 99 count as a hit. One number is used up whatever the
  // answer.
  bool percent(int p) { return below(100) < p; }
  // A value of lo..hi with two decimals, so that counter-examples read well.
  float uniform(float lo, float hi) {
    // The top 53 bits fill the precision of a double and give a value from 0 up to but not
    // including 1.
    const double u = static_cast<double>(next() >> 11) * 0x1.0p-53;
    // Rounding can still reach hi itself: between 0 and 1 a draw of 0.996 becomes 1.
    return static_cast<float>(std::round((lo + (hi - lo) * u) * 100.0) / 100.0);
  }
  // The result refers into the array. Callers that pass a temporary array must copy the value
  // within the same statement, as they do here by initialising a value or passing one on.
  template <class T, std::size_t N>
  const T& pick(const std::array<T, N>& items) {
    return items[static_cast<std::size_t>(below(static_cast<int>(N)))];
  }

 private:
  std::uint64_t state_;
};

// ---- Arguments, and their text in a counter-example ----------------------

std::string lit(float v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INFINITY" : "-INFINITY";
  char buf[32];
  // Writes the shortest digits that read back as the same float, so a sequence pasted into a test
  // gets exactly the values that failed.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, r.ptr);
  // A whole number such as 3 needs the ".0", because 3f is not valid C++. 1e+30 already has an
  // exponent and only gets its f.
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s + "f";
}
std::string lit(int v) { return std::to_string(v); }
// Turns the text into a C++ literal, so that bytes outside printable ASCII survive a terminal and
// an editor unchanged.
std::string lit(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    // char may be signed, and a byte such as 0xe9 would then be negative and give a wrong index
    // into kHex.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 32 || u >= 127) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[u / 16];
      out += kHex[u % 16];
      // A hex escape in C++ takes in all hex digits that follow, so a byte written as \xe9 before
      // the letter c would swallow it. Closing and reopening the literal stops that.
      out += "\"\"";  // ends the escape
    } else {
      out += c;
    }
  }
  return out + "\"";
}
std::string lit(const std::vector<float>& v) {
  std::string s = "{";
  for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + lit(v[i]);
  return s + "}";
}
std::string lit(const std::vector<std::int32_t>& v) {
  std::string s = "{";
  for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + std::to_string(v[i]);
  return s + "}";
}

template <class... A>
std::string call(const std::string& name, const A&... args) {
  std::string s = name + "(";
  // The fold over the comma operator runs from left to right, so the arguments keep their order
  // and only the first goes without a separator: dpagppo_ with 1.5 and 2 gives "dpagppo_(1.5f,
  // 2.0f);".
  bool first = true;
  ((s += (first ? "" : ", ") + lit(args), first = false), ...);
  return s + ");";
}

// Hostile values: mostly ordinary, now and then far away, infinite or NaN.
float hostile(Rng& r, float v) {
  // About one value in 17 is replaced. An ordinary value costs one further random number and an
  // odd one two, so a change here shifts all that follows for a given seed.
  if (!r.percent(6)) return v;
  static constexpr std::array<float, 7> kOdd = {1.0e4f,
                                                -1.0e4f,
                                                1.0e30f,
                                                -1.0e30f,
                                                std::numeric_limits<float>::infinity(),
                                                -std::numeric_limits<float>::infinity(),
                                                std::numeric_limits<float>::quiet_NaN()};
  return r.pick(kOdd);
}

// Texts that put a PostScript string at risk: brackets without a partner, a backslash at the very
// end, bytes above 127, control characters and a false end-of-file mark. The two long ones have
// 255 characters, where every bracket or the last backslash needs an escape.
const std::array<std::string, 18> kTexts = {"",
                                            " ",
                                            "A",
                                            "(",
                                            ")",
                                            "\\",
                                            "a(b)c\\",
                                            "((((",
                                            "x\\",
                                            "\xe9t\xe9 \xe0 l'\xee le",
                                            "\xa4\xff\x80",
                                            std::string(255, ')'),
                                            "100% %%EOF",
                                            "tab\there",
                                            "{}[]<>/ def",
                                            "\x7f\x01",
                                            "Field lines, tilt 35 deg",
                                            std::string(254, 'w') + "\\"};

// ---- The figure in force, read when a step runs -------------------------

// A figure x (or y) at fraction u of the limits, along a log axis too.
float fig_x(float u) {
  // The limits are those at the moment of the call. A linear axis from -10 to 10 gives -5 for u =
  // 0.25, a log axis from 1 to 100 gives 10 for u = 0.5. The log form needs both limits positive,
  // and u outside 0 to 1 gives a point outside the figure.
  const float a = figlim.x1, b = figlim.x2;
  return grasty.logstx == 1 ? a * std::pow(b / a, u) : a + u * (b - a);
}
float fig_y(float u) {
  const float a = figlim.y1, b = figlim.y2;
  return grasty.logsty == 1 ? a * std::pow(b / a, u) : a + u * (b - a);
}

// A new figure of fractions of the page, with limits (positive ones on a
// log axis); every call is valid whatever came before.
void set_figure(float fx, float fy, float ox, float oy, int logx, int logy, float x1, float w,
                float y1, float h) {
  // The page size is asked for each time, as earlier steps may have changed the paper or the
  // format. The fractions then fit whatever page is in force.
  float tpx = 0, tpy = 0;
  gpagsiz_(tpx, tpy);
  dfigsiz_(fx * tpx, fy * tpy);
  dfigori_(ox * tpx, oy * tpy);
  dgrasty_(logx, logy);
  // Decades on a log axis: from 10^(x1 / 50) over 1 to 4 of them.
  const auto decades = [](float from, float span, float& lo, float& hi) {
    // The cast cuts towards zero, so -30 / 50 gives 0 and the axis starts at 1. With from = 75 and
    // span = 50, first is 1 and 50 % 4 is 2, so the axis runs from 10 to 10^4.
    const int first = static_cast<int>(from / 50.0f);
    lo = std::pow(10.0f, static_cast<float>(first));
    hi = std::pow(10.0f, static_cast<float>(first + 1 + static_cast<int>(span) % 4));
  };
  float x2 = x1 + w, y2 = y1 + h;
  // x1 is both read and overwritten here. That works because the lambda takes its first argument
  // by value and uses it before it writes to lo.
  if (logx == 1) decades(x1, w, x1, x2);
  if (logy == 1) decades(y1, h, y1, y2);
  dfiglim_(x1, x2, y1, y2);
}

// Axes with steps of a fraction of the figure's width.
void figure_axes(int per_x, int per_y, const std::string& fx, const std::string& fy) {
  // The steps follow the limits, so the number of graduations stays small whether the axis spans
  // 0.01 or 5000. From -10 to 10 with per_x = 4 the step is 5 and the small one 2.5. Both counts
  // must be above zero.
  const float bx = (figlim.x2 - figlim.x1) / static_cast<float>(per_x);
  const float by = (figlim.y2 - figlim.y1) / static_cast<float>(per_y);
  // A log axis takes neither a step nor a format, so per_x and fx have no effect on it.
  if (grasty.logstx == 1) {
    pfiggrlx(1);
  } else {
    pfiggrax(figlim.x1, bx, bx / 2.0f, fx);
  }
  if (grasty.logsty == 1) {
    pfiggrly(1);
  } else {
    pfiggray(figlim.y1, by, by / 5.0f, fy);
  }
}

void colour_level(float u) {
  std::string name(16, ' ');
  std::int32_t n = 0;
  gcolmap_(name, n);
  dlincoln(1 + static_cast<std::int32_t>(u * static_cast<float>(n - 1)));
}

// ---- Steps ------------------------------------------------------------------

struct Step {
  // What a counter-example prints for this step. It has to say the same as run does, so the two
  // are changed together.
  std::string code;
  // Holds its arguments by value, so a step can be run again, in any shorter sequence, after
  // random_step has returned.
  std::function<void()> run;
};

// Draws one step with its arguments. Values are drawn into local variables first, since C++ leaves
// the order in which function arguments are evaluated open, and a seed has to mean the same
// sequence with every compiler. Positions in the figure are kept as fractions and become
// coordinates only when the step runs, because an earlier step, or its removal by shrink, can
// change the limits.
Step random_step(Rng& r) {
  // The usable A4 page is 19.4 by 28.1 cm, so these ranges reach past all four edges even without
  // a hostile value.
  const auto page_x = [&] { return hostile(r, r.uniform(-3.0f, 25.0f)); };
  const auto page_y = [&] { return hostile(r, r.uniform(-3.0f, 32.0f)); };
  const auto size = [&] { return hostile(r, r.uniform(0.05f, 3.0f)); };
  // A text width of at least a tenth of its height, as the text routines ask.
  const auto width_for = [&](float h) {
    // The added 0.01 keeps an ordinary width above the tenth after rounding. A NaN height makes
    // the width NaN as well.
    return hostile(r, std::fabs(h) * r.uniform(0.1f, 3.0f) + 0.01f);
  };
  const auto angle = [&] {
    // 0 stands in the list twice, so a third of the ordinary angles are upright text and the rest
    // are turned.
    return hostile(r, r.pick(std::array<float, 6>{0, 0, 30, 90, -45, 180.5f}));
  };
  const auto ipos = [&] { return r.below(3) - 1; };
  const auto text = [&] { return r.pick(kTexts); };
  // Half of the range lies outside the figure, so clipping at its borders gets as much use as
  // drawing within it.
  const auto u = [&] { return hostile(r, r.uniform(-0.5f, 1.5f)); };
  // The number of labels per case sets its weight: moves have 3 chances in 54, draws 4 and most
  // other steps 1. A new case needs a larger bound here, and the default takes the one number left
  // over, 53.
  switch (r.below(54)) {
    case 0:
    case 1:
    case 2: {
      const float x = page_x(), y = page_y();
      return {call("dpagppo_", x, y), [=] { dpagppo_(x, y); }};
    }
    case 3:
    case 4:
    case 5:
    case 6: {
      const float x = page_x(), y = page_y();
      return {call("ppagpmo_", x, y), [=] { ppagpmo_(x, y); }};
    }
    case 7: {
      const float a = u(), b = u();
      return {"dfigppo_(fig_x(" + lit(a) + "), fig_y(" + lit(b) + "));",
              [=] { dfigppo_(fig_x(a), fig_y(b)); }};
    }
    case 8:
    case 9: {
      const float a = u(), b = u();
      return {"pfigpmo_(fig_x(" + lit(a) + "), fig_y(" + lit(b) + "));",
              [=] { pfigpmo_(fig_x(a), fig_y(b)); }};
    }
    case 10: {
      const float a = u(), b = u(), c = u(), d = u();
      return {"pfigpmoc(fig_x(" + lit(a) + "), fig_y(" + lit(b) + "), fig_x(" + lit(c) +
                  "), fig_y(" + lit(d) + "));",
              [=] { pfigpmoc(fig_x(a), fig_y(b), fig_x(c), fig_y(d)); }};
    }
    case 11: {
      std::vector<float> xs, ys;
      // 2 to 7 points. Each one may be hostile on its own, so a curve can break off in the middle
      // and go on.
      const int n = 2 + r.below(6);
      for (int i = 0; i < n; ++i) {
        xs.push_back(u());
        ys.push_back(u());
      }
      // figure_curve is shorthand for the lambda next to it, which turns the fractions into
      // coordinates of the figure and passes them to pfigcur_.
      return {"figure_curve(" + lit(xs) + ", " + lit(ys) + ");", [=] {
                std::vector<float> ax, ay;
                for (std::size_t i = 0; i < xs.size(); ++i) {
                  ax.push_back(fig_x(xs[i]));
                  ay.push_back(fig_y(ys[i]));
                }
                pfigcur_(ax, ay, static_cast<std::int32_t>(ax.size()));
              }};
    }
    case 12: {
      const float a = u(), b = u();
      return {"pfighli_(fig_y(" + lit(a) + ")); pfigvli_(fig_x(" + lit(b) + "));", [=] {
                pfighli_(fig_y(a));
                pfigvli_(fig_x(b));
              }};
    }
    case 13: {
      // Besides short names the list has an empty one and "Rouge", with a capital letter.
      const std::string c = r.pick(std::array<std::string, 12>{"r", "g", "b", "c", "m", "y", "p",
                                                               "w", "i", "noir", "", "Rouge"});
      return {call("dlincol_", c), [=] { dlincol_(c); }};
    }
    case 14: {
      // The range goes half a unit beyond 0 to 1 on both sides, so components out of range turn up
      // often and not only as hostile values.
      const float a = hostile(r, r.uniform(-0.5f, 1.5f)), b = hostile(r, r.uniform(-0.5f, 1.5f)),
                  c = hostile(r, r.uniform(-0.5f, 1.5f));
      if (r.percent(50)) return {call("dlinrgb_", a, b, c), [=] { dlinrgb_(a, b, c); }};
      return {call("dlinhsb_", a, b, c), [=] { dlinhsb_(a, b, c); }};
    }
    case 15: {
      // Not passed through hostile, as colour_level converts the value to an integer.
      const float a = r.uniform(0, 1);
      return {"colour_level(" + lit(a) + ");", [=] { colour_level(a); }};
    }
    case 16: {
      if (r.percent(50)) {
        const int w = r.below(30);
        return {call("dlinwid_", w), [=] { dlinwid_(w); }};
      }
      const float w = hostile(r, r.uniform(0, 30));
      return {call("dlinwidr", w), [=] { dlinwidr(w); }};
    }
    case 17: {
      if (r.percent(30)) return {"dlincon_();", [] { dlincon_(); }};
      const float a = hostile(r, r.uniform(-0.5f, 4.0f)), b = hostile(r, r.uniform(0, 1)),
                  c = hostile(r, r.uniform(0, 1)), d = r.uniform(0.05f, 1);
      return {call("dlindas_", a, b, c, d), [=] { dlindas_(a, b, c, d); }};
    }
    case 18:
    case 19: {
      const float x = page_x(), y = page_y(), h = size(), sx = width_for(h), a = angle();
      const int p = ipos();
      const std::string t = text();
      return {call("ppagcha_", x, y, p, sx, h, a, t), [=] { ppagcha_(x, y, p, sx, h, a, t); }};
    }
    case 20: {
      const float x = u(), y = u(), h = size(), sx = width_for(h), a = angle();
      const int p = ipos();
      const std::string t = text();
      return {"pfigcha_(fig_x(" + lit(x) + "), fig_y(" + lit(y) + "), " + lit(p) + ", " + lit(sx) +
                  ", " + lit(h) + ", " + lit(a) + ", " + lit(t) + ");",
              [=] { pfigcha_(fig_x(x), fig_y(y), p, sx, h, a, t); }};
    }
    case 21: {
      const float x = page_x(), y = page_y(), h = size(), sx = width_for(h), a = angle();
      const std::string t = text();
      return {call("ppagstr_", x, y, sx, h, a, t), [=] { ppagstr_(x, y, sx, h, a, t); }};
    }
    case 22: {
      const float x = page_x(), y = page_y(), h = size(), sx = width_for(h), a = angle();
      // Values up to 1000 either way do not fit formats as narrow as (I1) or (F3.1), so fields
      // that are too small are tried as well. Some formats are in capitals on purpose.
      const float v = hostile(r, r.uniform(-1000, 1000));
      const int p = ipos();
      const std::string f = r.pick(
          std::array<std::string, 6>{"(f6.2)", "(i4)", "(e10.3)", "(F3.1)", "(I1)", "(f12.5)"});
      return {call("ppagval_", x, y, p, sx, h, a, v, f),
              [=] { ppagval_(x, y, p, sx, h, a, v, f); }};
    }
    case 23: {
      const std::string t1 = text(), t2 = text();
      const float x = page_x(), y = page_y(), h = size(), w = r.uniform(1, 15), s = r.uniform(0, 2);
      return {"ppagtxt_(" + lit(x) + ", " + lit(y) + ", " + lit(h) + ", " + lit(w) + ", " + lit(s) +
                  ", {" + lit(t1) + ", " + lit(t2) + "}, 2);",
              [=] {
                // The views are built while the step runs, so that they point to the strings held
                // by the lambda. Views made outside and captured would point to t1 and t2 of a
                // call that has long returned.
                const std::array<std::string_view, 2> lines = {t1, t2};
                ppagtxt_(x, y, h, w, s, lines, 2);
              }};
    }
    // Zones are opened twice as often as they are closed, so many other steps fall inside an open
    // zone, and a second dfilzon_ can follow the first.
    case 24:
    case 25:
      return {"dfilzon_();", [] { dfilzon_(); }};
    case 26:
      return {"pfilzon_();", [] { pfilzon_(); }};
    case 27: {
      // The start angle may lie beyond the end angle, as both are drawn independently of each
      // other.
      const float x = page_x(), y = page_y(), rad = size(), t1 = r.uniform(-90, 360),
                  t2 = r.uniform(-90, 400), dt = hostile(r, r.uniform(1, 45));
      if (r.percent(50))
        return {call("ppagcir_", x, y, rad, t1, t2, dt), [=] { ppagcir_(x, y, rad, t1, t2, dt); }};
      const float b = size(), inc = angle();
      return {call("ppagell_", x, y, rad, b, inc, t1, t2, dt),
              [=] { ppagell_(x, y, rad, b, inc, t1, t2, dt); }};
    }
    case 28: {
      const float x = page_x(), y = page_y(), bl = size(), bw = size(), hl = size(), hw = size(),
                  a = angle();
      const int p = ipos();
      return {call("ppagarr_", x, y, p, bl, bw, hl, hw, a),
              [=] { ppagarr_(x, y, p, bl, bw, hl, hw, a); }};
    }
    case 29: {
      const float x = page_x(), y = page_y(), sx = hostile(r, r.uniform(0, 10)),
                  sy = hostile(r, r.uniform(0, 10)), c = r.uniform(0, 2);
      switch (r.below(3)) {
        case 0:
          return {call("ppagrec_", x, y, sx, sy), [=] { ppagrec_(x, y, sx, sy); }};
        case 1:
          return {call("ppagrco_", x, y, sx, sy, c), [=] { ppagrco_(x, y, sx, sy, c); }};
        default:
          return {call("ppagrro_", x, y, sx, sy, c), [=] { ppagrro_(x, y, sx, sy, c); }};
      }
    }
    case 30: {
      switch (r.below(3)) {
        case 0:
          return {"ppagfra_();", [] { ppagfra_(); }};
        case 1:
          return {"pfigfra_();", [] { pfigfra_(); }};
        default:
          return {"pfigcor_();", [] { pfigcor_(); }};
      }
    }
    case 31: {
      const float x = u(), y = u(), rad = r.uniform(0.01f, 1), t1 = r.uniform(0, 180),
                  t2 = r.uniform(180, 360), dt = r.uniform(2, 30);
      // The radius is a fraction of the width of the figure, which keeps it in proportion when the
      // limits span 0.01 or 5000.
      return {"pfigcir_(fig_x(" + lit(x) + "), fig_y(" + lit(y) + "), " + lit(rad) +
                  " * (figlim.x2 - figlim.x1), " + lit(t1) + ", " + lit(t2) + ", " + lit(dt) + ");",
              [=] { pfigcir_(fig_x(x), fig_y(y), rad * (figlim.x2 - figlim.x1), t1, t2, dt); }};
    }
    case 32: {
      // 2 to 9 steps per axis, never 0, as figure_axes divides by these counts. The formats
      // include a blank one.
      const int px = 2 + r.below(8), py = 2 + r.below(8);
      const std::string fx =
          r.pick(std::array<std::string, 4>{"(f4.0)", "(f8.3)", "    ", "(e9.2)"});
      const std::string fy = r.pick(std::array<std::string, 4>{"(i3)", "(i5)", "(f5.1)", "    "});
      return {"figure_axes(" + lit(px) + ", " + lit(py) + ", " + lit(fx) + ", " + lit(fy) + ");",
              [=] { figure_axes(px, py, fx, fy); }};
    }
    case 33: {
      const std::string a = text(), b = text(), t = text();
      return {"pfiglab_(" + lit(a) + ", " + lit(b) + "); pfigtit_(" + lit(t) + ");", [=] {
                pfiglab_(a, b);
                pfigtit_(t);
              }};
    }
    case 34: {
      // The width may be slightly negative, down to -0.2, which the other sizes are not unless
      // they are hostile.
      const float x = page_x(), y = page_y(), sx = hostile(r, r.uniform(-0.2f, 1)), sy = size();
      const int p = ipos();
      const std::string s =
          r.pick(std::array<std::string, 12>{"tria", "carr", "plus", "croi", "octo", "dode", "diam",
                                             "star", "pota", "circ", "hmar", "vmar"});
      if (r.percent(50))
        return {call("ppagsym_", x, y, p, sx, sy, s), [=] { ppagsym_(x, y, p, sx, sy, s); }};
      const float a = u(), b = u();
      const std::string c = r.pick(std::array<std::string, 3>{"r", "b", " "});
      const std::string l = text();
      return {"pfigleg_(fig_x(" + lit(a) + "), fig_y(" + lit(b) + "), " + lit(p) + ", " + lit(sx) +
                  ", " + lit(sy) + ", " + lit(s) + ", " + lit(c) + ", 0.3f, 0.3f, " + lit(l) + ");",
              [=] { pfigleg_(fig_x(a), fig_y(b), p, sx, sy, s, c, 0.3f, 0.3f, l); }};
    }
    case 35: {
      std::vector<float> xs, ys;
      const int n = 2 + r.below(5);
      for (int i = 0; i < n; ++i) {
        xs.push_back(u());
        ys.push_back(u());
      }
      return {"figure_symbols(" + lit(xs) + ", " + lit(ys) + ");", [=] {
                std::vector<float> ax, ay;
                for (std::size_t i = 0; i < xs.size(); ++i) {
                  ax.push_back(fig_x(xs[i]));
                  ay.push_back(fig_y(ys[i]));
                }
                // figure_symbols is likewise a name for this lambda: the fractions are mapped
                // first and then drawn as stars.
                pfigcurs(ax, ay, static_cast<std::int32_t>(ax.size()), 0, 0.3f, 0.3f, "star", "g");
              }};
    }
    case 36: {
      const int nx = 1 + r.below(4), ny = 1 + r.below(3);
      std::vector<std::int32_t> im;
      // The vector must hold exactly nx * ny pixels, each below 2^24, as three bytes of colour
      // make one pixel. Position and size stay ordinary here.
      for (int i = 0; i < nx * ny; ++i)
        im.push_back(static_cast<std::int32_t>(r.next() % 16777216));
      const float x = r.uniform(6, 15), y = r.uniform(6, 15), sx = r.uniform(0.1f, 5),
                  sy = r.uniform(0.1f, 5), a = r.pick(std::array<float, 3>{0, 30, 90});
      const int p = ipos();
      return {call("ppagima_", x, y, p, sx, sy, a, im, nx, ny),
              [=] { ppagima_(x, y, p, sx, sy, a, im, nx, ny); }};
    }
    // Starts the outline of an image. The steps that happen to follow supply its points, and it
    // may stay open to the end of the sequence if no image comes.
    case 37:
      return {"dimasha_();", [] { dimasha_(); }};
    case 38: {
      const float x = r.uniform(1, 12), y = r.uniform(1, 12), sx = r.uniform(0.5f, 6),
                  sy = r.uniform(0.2f, 2);
      const int s = r.below(2);
      if (r.percent(50))
        return {call("ppagcmah", x, y, sx, sy, s), [=] { ppagcmah(x, y, sx, sy, s); }};
      // The vertical map takes the two sizes in exchanged order, so that its long side is the
      // upright one.
      return {call("ppagcmav", x, y, sy, sx, s), [=] { ppagcmav(x, y, sy, sx, s); }};
    }
    case 39:
      return {"dpagnew_();", [] { dpagnew_(); }};
    case 40: {
      const std::string f = r.percent(50) ? "l" : "p";
      return {call("dpagfor_", f), [=] { dpagfor_(f); }};
    }
    case 41: {
      // The largest size and the largest offset add up to 1.0 of the page width and 0.9 of its
      // height, so the figure always lies on the page. The spans go from 0.01 to 5000 to try very
      // short and very long axes.
      const float fx = r.uniform(0.1f, 0.9f), fy = r.uniform(0.1f, 0.6f), ox = r.uniform(0, 0.1f),
                  oy = r.uniform(0, 0.3f), x1 = r.uniform(-100, 100),
                  w = r.pick(std::array<float, 4>{0.01f, 1, 20, 5000}), y1 = r.uniform(-100, 100),
                  h = r.pick(std::array<float, 4>{0.02f, 2, 50, 300});
      const int lx = r.percent(20) ? 1 : 0, ly = r.percent(20) ? 1 : 0;
      return {call("set_figure", fx, fy, ox, oy, lx, ly, x1, w, y1, h),
              [=] { set_figure(fx, fy, ox, oy, lx, ly, x1, w, y1, h); }};
    }
    case 42: {
      const std::string o = r.percent(50) ? "y" : "n";
      const int rx = r.below(2), ry = r.below(2);
      return {call("dfigout_", o) + " " + call("dfigrad_", rx, ry), [=] {
                dfigout_(o);
                dfigrad_(rx, ry);
              }};
    }
    case 43: {
      const std::string t = text();
      if (r.percent(50)) return {call("ppaghea_", t), [=] { ppaghea_(t); }};
      return {call("ppagfoo_", t), [=] { ppagfoo_(t); }};
    }
    case 44: {
      const std::string c = text();
      const float x = page_x(), y = page_y(), tx = size(), ty = size(), a = angle();
      return {call("upchael_", c, x, y, tx, ty, a), [=] { upchael_(c, x, y, tx, ty, a); }};
    }
    case 45: {
      // All of these are types the library knows. An unknown one would stop the run and cut the
      // sequence short.
      const std::string p = r.pick(std::array<std::string, 5>{"A4", "A3", "A5", "Letter", "B5"});
      return {call("dpaptyp_", p), [=] { dpaptyp_(p); }};
    }
    case 46: {
      const float ox = page_x(), oy = page_y(), len = hostile(r, r.uniform(1, 15)),
                  x1 = r.uniform(-50, 50), span = r.pick(std::array<float, 3>{0.5f, 10, 700}),
                  tg = size();
      const int k = 1 + r.below(10);
      const std::string f = r.pick(std::array<std::string, 3>{"*", "(f6.1)", "(i4)"});
      const auto axes = [=] {
        float big = span / static_cast<float>(k), small = big / 2.0f;
        ppagaxex(ox, oy, len, x1, x1 + span, x1, big, small, 0.3f, 0.15f, tg, 0.2f, f);
        // Both steps are set again before the second axis, so it starts from the same values
        // whatever the first call left in them.
        big = span / static_cast<float>(k);
        small = big / 2.0f;
        ppagaxey(ox, oy, len, x1, x1 + span, x1, big, small, 0.3f, 0.15f, tg, 0.2f, f);
      };
      return {"page_axes(" + lit(ox) + ", " + lit(oy) + ", " + lit(len) + ", " + lit(x1) + ", " +
                  lit(span) + ", " + lit(k) + ", " + lit(tg) + ", " + lit(f) + ");",
              axes};
    }
    case 47: {
      std::vector<float> ys;
      const int n = 1 + r.below(6);
      for (int i = 0; i < n; ++i) ys.push_back(u());
      // The bar width is a fraction of the width of the figure and is multiplied out when the step
      // runs.
      const float a = u(), w = r.uniform(0.01f, 0.3f);
      const std::string c = r.pick(std::array<std::string, 3>{"g", "    ", "p"});
      return {"figure_histogram(" + lit(a) + ", " + lit(w) + ", " + lit(ys) + ", " + lit(c) + ");",
              [=] {
                std::vector<float> ay;
                for (const float y : ys) ay.push_back(fig_y(y));
                pfighis_(fig_x(a), w * (figlim.x2 - figlim.x1), ay,
                         static_cast<std::int32_t>(ay.size()), c);
              }};
    }
    case 48: {
      // The added 0.5 keeps an ordinary second radius at 0.55 or more, so it does not shrink to
      // nothing.
      const float x = page_x(), y = page_y(), rs = size(), rr = size() + 0.5f;
      const int n = 1 + r.below(99);
      const float h = r.uniform(0, 1), sat = r.uniform(0, 1);
      return {call("ppagsun_", x, y, rs, rr, n, h, sat, h, sat),
              [=] { ppagsun_(x, y, rs, rr, n, h, sat, h, sat); }};
    }
    case 49: {
      const float a = u(), b = u(), rad = r.uniform(0.01f, 0.5f), an = angle();
      const float y = u(), x1 = u(), x2 = u();
      const int w = r.below(12);
      const std::string c = r.pick(std::array<std::string, 3>{"r", "b", " "});
      return {"pfigros_(fig_x(" + lit(a) + "), fig_y(" + lit(b) + "), " + lit(rad) +
                  " * (figlim.x2 - figlim.x1), " + lit(an) + "); pfigsta_(fig_y(" + lit(y) +
                  "), fig_x(" + lit(x1) + "), fig_x(" + lit(x2) + "), " + lit(w) + ", " + lit(c) +
                  ");",
              [=] {
                pfigros_(fig_x(a), fig_y(b), rad * (figlim.x2 - figlim.x1), an);
                pfigsta_(fig_y(y), fig_x(x1), fig_x(x2), w, c);
              }};
    }
    case 50: {
      const float x = page_x(), y = page_y(), sx = size(), sy = size(), a = angle();
      // Gives -1 or 1 and leaves out the 0 that ipos could return.
      const int p = r.below(2) * 2 - 1;
      if (r.percent(50))
        return {call("ppagpar_", x, y, sx, sy, a), [=] { ppagpar_(x, y, sx, sy, a); }};
      return {call("ppaglea_", x, y, sx, sy, p), [=] { ppaglea_(x, y, sx, sy, p); }};
    }
    case 51: {
      std::vector<float> xs, ys;
      const int n = 2 + r.below(6);
      for (int i = 0; i < n; ++i) {
        // The random part is at most 0.9 while i grows by 1, so x rises by at least 0.1 from one
        // point to the next. Only the y values may be hostile.
        xs.push_back(static_cast<float>(i) + r.uniform(0, 0.9f));
        ys.push_back(hostile(r, r.uniform(-50, 50)));
      }
      const float ox = r.uniform(1, 5), oy = r.uniform(2, 12), sx = r.uniform(4, 12),
                  sy = r.uniform(3, 10);
      const std::string t = text();
      // A quick plot draws linear axes: a log style left by the figure
      // before is the caller's to undo.
      return {"dgrasty_(0, 0); ppagfig1(" + lit(ox) + ", " + lit(oy) + ", " + lit(sx) + ", " +
                  lit(sy) + ", \"x\", \"y\", " + lit(t) + ", " + lit(xs) + ", " + lit(ys) + ", " +
                  lit(n) + ");",
              [=] {
                dgrasty_(0, 0);
                ppagfig1(ox, oy, sx, sy, "x", "y", t, xs, ys, n);
              }};
    }
    case 52: {
      const float x = page_x(), y = page_y(), sx = size(), sy = size(), a = angle();
      // n runs from -40 to 39, so negative powers come up as well as positive ones, and 0.
      const int p = ipos(), n = r.below(80) - 40;
      return {call("ppag10pn", x, y, p, sx, sy, a, n), [=] { ppag10pn(x, y, p, sx, sy, a, n); }};
    }
    default: {
      const std::string f = r.pick(std::array<std::string, 6>{"Times-R", "Helvetica-B", "Courier",
                                                              "Symbol", "Times-I", "Helvetica"});
      return {call("dfontyp_", f), [=] { dfontyp_(f); }};
    }
  }
}

// The seed alone decides the 1 to 40 steps, so a failing sequence can be built again later from
// its number. A change to any draw in random_step gives every seed another sequence.
std::vector<Step> random_sequence(std::uint64_t seed) {
  Rng r(seed);
  std::vector<Step> steps;
  const int n = 1 + r.below(40);
  for (int i = 0; i < n; ++i) steps.push_back(random_step(r));
  return steps;
}

std::string code_of(const std::vector<Step>& steps) {
  std::string s;
  for (const auto& st : steps) s += "    " + st.code + "\n";
  return s;
}

// ---- Running a sequence and judging its document ---------------------------

struct SequenceRun {
  // The file to be judged: the name asked for, or the unfinished one when the library stopped the
  // run.
  std::string path;
  std::string fault;  // a crash, a sanitizer report or a number that is not finite
};

// A token of the page descriptions (comments, strings and image data left
// out) that holds "nan" or "inf": a number that is not finite.
std::string non_finite_number(const std::string& ps) {
  // Set by the first page and never cleared. The prolog before it is not searched, as its
  // definitions are not numbers computed from the arguments.
  bool in_pages = false;
  for (const auto& line : testing_support::split_lines(ps)) {
    if (line.rfind("%%Page:", 0) == 0) in_pages = true;
    if (!in_pages || line.empty() || line[0] == '%') continue;
    std::string plain;
    // The depth starts again at 0 on each line, so a string has to end on the line where it began.
    int depth = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      // Within a string a backslash protects the next character, so an escaped bracket must not
      // change the depth. In "(a\)nan) 1 2 MTS" the word stays inside the string and only " 1 2
      // mts" is searched.
      if (depth > 0 && c == '\\') {
        ++i;
        continue;
      }
      if (c == '(') ++depth;
      // The opening bracket has already raised the depth and the closing one has not lowered it
      // yet, so both are left out with the text. Lower case makes one search find NaN and INF too.
      if (depth == 0) plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (c == ')' && depth > 0) --depth;
    }
    // This looks for the letters anywhere in the line, so operators used on the pages must not
    // have "nan" or "inf" in their names.
    if (plain.find("nan") != std::string::npos || plain.find("inf") != std::string::npos)
      return line;
  }
  return "";
}

SequenceRun run_steps(const std::vector<Step>& steps, const std::string& name) {
  SequenceRun run;
  run.path = testing_support::scratch_path(name);
  // A stopped run keeps its document, ended validly, under the unfinished name.
  const std::string unfinished = common::unfinished_name(run.path);
  // shrink runs many sequences under one name. A document left over from an earlier run, above all
  // an unfinished one, would otherwise be judged in place of the new one.
  std::remove(run.path.c_str());
  std::remove(unfinished.c_str());
  // The child keeps a crash away from the test program and gives each sequence the library in its
  // initial state.
  const auto child = testing_support::run_in_child([&] {
    set_clock_function(graphics_test::fixed_clock);
    dopegra_(17, run.path);
    try {
      // Gives the figure a size, an origin and limits before the first step, because fig_x and
      // fig_y read the limits even when the sequence never sets a figure.
      dfigsiz_(14.0f, 10.0f);
      dfigori_(3.0f, 12.0f);
      dfiglim_(-10.0f, 10.0f, -5.0f, 5.0f);
      for (const auto& s : steps) s.run();
      dclogra_();
    } catch (const common::RunStopped&) {
      // A stop of the library (a call it refuses) closes the document itself.
    }
  });
  // A stop was caught in the child and leaves the status at 0, so any other value means a crash or
  // a sanitizer report. The document is not examined further then.
  if (child.status != 0) {
    run.fault = "the run ended with status " + std::to_string(child.status) + "\n" + child.err;
    return run;
  }
  // Opened only to learn whether the file exists, which it does after a stop. The check below and
  // Ghostscript then get that file.
  if (std::FILE* f = std::fopen(unfinished.c_str(), "rb")) {
    std::fclose(f);
    run.path = unfinished;
  }
  const std::string bad = non_finite_number(testing_support::read_file(run.path));
  if (!bad.empty()) run.fault = "a number that is not finite: " + bad;
  return run;
}

// The fault of one sequence ("" when its document is valid).
std::string fault_of(const std::vector<Step>& steps) {
  const SequenceRun run = run_steps(steps, "shrink.ps");
  // A crash or a number that is not finite counts before anything Ghostscript says, in the same
  // order as in the test below.
  if (!run.fault.empty()) return run.fault;
  const auto errors = testing_support::ghostscript_errors({run.path});
  // The list is empty when Ghostscript is not installed, and the document then passes on the
  // checks made by run_steps alone.
  return errors.empty() ? "" : errors[0];
}

// The first word of a fault: what a shorter sequence must still show.
std::string kind_of(const std::string& fault) { return fault.substr(0, fault.find(' ')); }

// The shortest sequence found that still shows the same kind of fault:
// chunks of halving size are removed while the fault stays.
std::vector<Step> shrink(std::vector<Step> steps, const std::string& fault) {
  // Removing steps can uncover a different fault. Comparing the kind keeps the search on the one
  // that was reported.
  const std::string kind = kind_of(fault);
  // 16 steps are tried in chunks of 8, 4, 2 and 1. A sequence of one step starts at chunk 0, skips
  // the loop and comes back as it is.
  for (std::size_t chunk = steps.size() / 2; chunk >= 1; chunk /= 2) {
    bool removed = true;
    // A removal can make another one possible further to the front, so a chunk size is repeated
    // until a whole pass removes nothing.
    while (removed) {
      removed = false;
      // After a removal the next steps have moved up to this position, so at stays where it is and
      // only grows when the chunk was needed. A rest shorter than the chunk is left for the
      // smaller sizes: of 5 steps, the last is first tried at chunk 1.
      for (std::size_t at = 0; at + chunk <= steps.size();) {
        std::vector<Step> shorter(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(at));
        shorter.insert(shorter.end(), steps.begin() + static_cast<std::ptrdiff_t>(at + chunk),
                       steps.end());
        // Each attempt costs a child process and usually a Ghostscript run, which is why the test
        // shrinks only a few failures.
        const std::string f = fault_of(shorter);
        if (!f.empty() && kind_of(f) == kind) {
          steps = std::move(shorter);
          removed = true;
        } else {
          at += chunk;
        }
      }
    }
    if (chunk == 1) break;
  }
  return steps;
}

std::uint64_t env_number(const char* name, std::uint64_t fallback) {
  const char* v = std::getenv(name);
  // An empty variable counts as unset. A text that is not a number gives 0 and not the fallback.
  return v != nullptr && *v != '\0' ? std::strtoull(v, nullptr, 10) : fallback;
}

// Runs all sequences first, then hands all documents to Ghostscript in one call, and only then
// reports. seeds, paths, faults and errors belong together by index, so each sequence adds exactly
// one entry, even when it crashed.
TEST(ValidDocuments, EveryCallSequenceGivesAValidDocument) {
  const std::uint64_t first = env_number("FIELDPLOT_PROPERTY_SEED", 1);
  const std::uint64_t count = env_number("FIELDPLOT_PROPERTY_RUNS", 300);
  std::vector<std::uint64_t> seeds;
  std::vector<std::string> paths, faults;
  for (std::uint64_t seed = first; seed < first + count; ++seed) {
    // Each seed gets a file name of its own, as the documents must all still be there when
    // Ghostscript reads them after the loop.
    const SequenceRun run = run_steps(random_sequence(seed), "seq" + std::to_string(seed) + ".ps");
    seeds.push_back(seed);
    paths.push_back(run.path);
    faults.push_back(run.fault);
  }
  const auto errors = testing_support::ghostscript_errors(paths);
  int reported = 0;
  std::string others;
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    std::string fault = faults[i];
    // A fault found by run_steps comes first; after a crash the file may be incomplete, and what
    // Ghostscript says about it would hide the cause. The index check covers the empty list of a
    // machine without Ghostscript.
    if (fault.empty() && i < errors.size()) fault = errors[i];
    if (fault.empty()) continue;
    // The first few failures are shrunk; the others are listed.
    if (++reported > 3) {
      others +=
          "seed " + std::to_string(seeds[i]) + ": " + fault.substr(0, fault.find('\n')) + "\n";
      continue;
    }
    // The steps were not kept from the first run; the seed gives the same ones again.
    const auto steps = random_sequence(seeds[i]);
    const auto shortest = shrink(steps, fault);
    // The shortened sequence is run once more for its own message, which may differ in detail from
    // the first as only the kind had to match.
    ADD_FAILURE() << "seed " << seeds[i] << ": " << fault << "\nshortest sequence ("
                  << shortest.size() << " of " << steps.size() << " calls):\n"
                  << code_of(shortest) << "which gives: " << fault_of(shortest);
  }
  // Comes after the detailed failures and carries the list of those that were not shrunk, so every
  // failing seed appears in the output.
  EXPECT_EQ(reported, 0) << reported << " of " << seeds.size()
                         << " sequences gave an invalid document\n"
                         << others;
  // Stands at the end because crashes and numbers that are not finite are found without
  // Ghostscript and should still be reported on such a machine.
  if (errors.empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed: no document was run";
}

}  // namespace
