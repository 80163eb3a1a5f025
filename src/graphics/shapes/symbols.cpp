// Marker symbols and what is built from them: curves with filled markers,
// legend entries, histograms, level bars and the circular-arrow sign. A
// marker is filled by closing the path just drawn into a fill, then drawn
// again as an outline in the colour that was in force, restored by its name.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/fixed_text.hpp"
#include "graphics/numerics/angles.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

// The symbol codes; only the first 4 characters of a code argument count.
constexpr std::string_view perm[12] = {"tria", "carr", "plus", "croi", "octo", "dode",
                                       "diam", "star", "pota", "circ", "hmar", "vmar"};

struct Offset {
  float u, v;
};

// One stroke: a pen-up move to the first point, draws through the others,
// each point given relative to (x0, y0).
void stroke(float x0, float y0, std::initializer_list<Offset> points) {
  bool first = true;
  for (const Offset& p : points) {
    if (first)
      dpagppo_(x0 + p.u, y0 + p.v);
    else
      ppagpmo_(x0 + p.u, y0 + p.v);
    first = false;
  }
}

// The colour name in force, one letter.
std::string current_colour() {
  std::string col(1, ' ');
  glincol_(col);
  return col;
}

}  // namespace

void ppagsym_(float orix, float oriy, std::int32_t ipos, float sizx, float sizy,
              std::string_view symb) {
  if (std::fabs(sizx) < 1.0e-35f && std::fabs(sizy) < 1.0e-35f) return;
  if (symb.size() < 4) uperror_("ppagsym_: length of symb must be ge 4");
  const std::string_view code = symb.substr(0, 4);
  std::int32_t index = 0;
  for (std::int32_t i = 0; i < 12; ++i) {
    if (perm[i] == code) {
      index = i + 1;
      break;
    }
  }
  if (index == 0) {
    std::string message = "ppagsym_: " + std::string(code) + "# de ";
    for (const std::string_view p : perm) message += " " + std::string(p);
    if (message.size() > 80) message.resize(80);
    uperror_(message);
  }
  const float sx = sizx <= 0.0f ? 0.05f * biggra.unifig : sizx;
  const float sy = sizy <= 0.0f ? 0.05f * biggra.unifig : sizy;
  float x0 = orix, y0 = oriy;
  if (ipos == 0) {
    x0 = orix - sx / 2.0f;
    y0 = oriy - sy / 2.0f;
  }
  const float xm = x0 + sx / 2.0f;
  const float ym = y0 + sy / 2.0f;
  switch (index) {
    case 1:  // tria
      stroke(x0, y0, {{0, 0}, {sx, 0}, {sx / 2.0f, sy}, {0, 0}});
      break;
    case 2:  // carr
      stroke(x0, y0, {{0, 0}, {sx, 0}, {sx, sy}, {0, sy}, {0, 0}});
      break;
    case 3:  // plus
      stroke(x0, y0, {{0, sy / 2.0f}, {sx, sy / 2.0f}});
      stroke(x0, y0, {{sx / 2.0f, 0}, {sx / 2.0f, sy}});
      break;
    case 4:  // croi
      stroke(x0, y0, {{0, 0}, {sx, sy}});
      stroke(x0, y0, {{0, sy}, {sx, 0}});
      break;
    case 5: {  // octo
      const float q = sx / 4.0f, p = sy / 4.0f;
      stroke(x0, y0,
             {{q, 0},
              {0, p},
              {0, 3.0f * p},
              {q, 4.0f * p},
              {3.0f * q, 4.0f * p},
              {4.0f * q, 3.0f * p},
              {4.0f * q, p},
              {3.0f * q, 0},
              {q, 0}});
      break;
    }
    case 6: {  // dode, about the centre
      const float e = sx / 8.0f, f = sy / 8.0f;
      stroke(xm, ym,
             {{-e, 4.0f * f},
              {-3.0f * e, 3.0f * f},
              {-4.0f * e, f},
              {-4.0f * e, -f},
              {-3.0f * e, -3.0f * f},
              {-e, -4.0f * f},
              {e, -4.0f * f},
              {3.0f * e, -3.0f * f},
              {4.0f * e, -f},
              {4.0f * e, f},
              {3.0f * e, 3.0f * f},
              {e, 4.0f * f},
              {-e, 4.0f * f}});
      break;
    }
    case 7:  // diam
      stroke(x0, y0,
             {{0, sy / 2.0f}, {sx / 2.0f, 0}, {sx, sy / 2.0f}, {sx / 2.0f, sy}, {0, sy / 2.0f}});
      break;
    case 8:  // star
      stroke(x0, y0,
             {{0, 0},
              {sx / 2.0f, sy},
              {sx, 0},
              {0, sy / 2.0f + sy / 6.0f},
              {sx, sy / 2.0f + sy / 6.0f},
              {0, 0}});
      break;
    case 9: {  // pota: an open outline, ending where it started to curve
      const float e = sx / 8.0f, f = sy / 8.0f;
      constexpr Offset kPot[] = {{0, 2},    {0.2f, 3}, {0.5f, 4}, {1, 5},    {2, 6},    {3, 7},
                                 {4, 7.5f}, {5, 7.8f}, {6, 8},    {7, 7.8f}, {7.8f, 7}, {8, 6},
                                 {7.8f, 5}, {7.5f, 4}, {7, 3},    {6, 2},    {5, 1},    {4, 0.5f},
                                 {3, 0.2f}, {2, 0},    {1, 0.2f}, {0.2f, 1}};
      bool first = true;
      for (const Offset& k : kPot) {
        if (first)
          dpagppo_(x0 + k.u * e, y0 + k.v * f);
        else
          ppagpmo_(x0 + k.u * e, y0 + k.v * f);
        first = false;
      }
      break;
    }
    case 10:  // circ
      ppagcir_(xm, ym, (sx + sy) / 4.0f, 0.0f, 360.0f, 3.0f);
      break;
    case 11:  // hmar
      stroke(x0, y0, {{0, sy / 2.0f}, {sx, sy / 2.0f}});
      break;
    default:  // vmar
      stroke(x0, y0, {{sx / 2.0f, 0}, {sx / 2.0f, sy}});
      break;
  }
}

void pfigsym_(float orix, float oriy, std::int32_t ipos, float sizx, float sizy,
              std::string_view symb) {
  if (figout.ifigout == 0) {
    std::int32_t iout = 0;
    cfigout_(orix, oriy, iout);
    if (iout == 1) return;
  }
  float px = 0, py = 0;
  cfigpag_(orix, oriy, px, py);
  ppagsym_(px, py, ipos, sizx, sizy, symb);
}

// pfigcur_ has checked that both arrays hold the n points (n >= 2).
void pfigcurs(std::span<const float> ax, std::span<const float> ay, std::int32_t n,
              std::int32_t ipos, float sizx, float sizy, std::string_view symb,
              std::string_view col) {
  pfigcur_(ax, ay, n);
  const std::string saved = current_colour();
  for (std::int32_t i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    dlincol_(col);
    pfigsym_(ax[k], ay[k], ipos, sizx, sizy, symb);
    pfilzon_();
    dlincol_(saved);
    pfigsym_(ax[k], ay[k], ipos, sizx, sizy, symb);
  }
}

void pfigleg_(float orix, float oriy, std::int32_t ipos, float ssx, float ssy,
              std::string_view symb, std::string_view col, float slx, float sly,
              std::string_view leg) {
  std::string saved(8, ' ');
  glincol_(saved);
  dlincol_(col);
  pfigsym_(orix, oriy, ipos, ssx, ssy, symb);
  pfilzon_();
  dlincol_(saved);
  pfigsym_(orix, oriy, ipos, ssx, ssy, symb);
  float cmx = 0, cmy = 0;
  cfigpag_(orix, oriy, cmx, cmy);
  float xl = 0, yl = 0;
  if (ipos == 0) {
    xl = cmx + ssx / 2.0f + slx;
    yl = cmy - sly / 2.0f;
  } else if (ipos == -1) {
    xl = cmx + ssx + slx;
    yl = cmy + ssy / 2.0f - sly / 2.0f;
  } else {
    xl = cmx + slx;
    yl = cmy + ssy / 2.0f - sly / 2.0f;
  }
  ppagcha_(xl, yl, -1, slx, sly, 0.0f, leg);
}

void pfighis_(float x1, float dx, std::span<const float> ay, std::int32_t n, std::string_view col) {
  if (n < 1 || static_cast<std::size_t>(n) > ay.size()) uperror_("pfighis_: n outside the array");
  const float bottom = figlim.y1;
  const auto staircase = [&] {
    dfigppo_(x1 - dx / 2.0f, bottom);
    pfigpmo_(x1 - dx / 2.0f, ay[0]);
    pfigpmo_(x1 + dx / 2.0f, ay[0]);
    for (std::int32_t i = 2; i <= n; ++i) {
      const float step = static_cast<float>(i - 1) * dx;
      const float h = ay[static_cast<std::size_t>(i - 1)];
      pfigpmo_(x1 - dx / 2.0f + step, h);
      pfigpmo_(x1 + dx / 2.0f + step, h);
    }
    pfigpmo_(x1 + dx / 2.0f + static_cast<float>(n - 1) * dx, bottom);
    pfigpmo_(x1 - dx / 2.0f, bottom);
  };
  // The outline is drawn in the colour in force; a fill colour is set only
  // for the fill and then taken back.
  if (common::trimmed_length(col) > 0) {
    const std::string saved = current_colour();
    dlincol_(col);
    staircase();
    pfilzon_();
    dlincol_(saved);
  }
  staircase();
}

void pfigsta_(float y, float x1, float x2, std::int32_t iwidth, std::string_view col) {
  float p1x = 0, p1y = 0, p2x = 0, p2y = 0;
  cfigpag_(x1, y, p1x, p1y);
  cfigpag_(x2, y, p2x, p2y);
  std::int32_t saved_width = 0;
  glinwid_(saved_width);
  const std::string saved_colour = current_colour();
  dlinwid_(iwidth);
  dlincol_(col);
  dpagppo_(p1x, p1y);
  ppagpmo_(p2x, p2y);
  dlinwid_(saved_width);
  dlincol_(saved_colour);
}

void pfigros_(float xc, float yc, float r, float angle) {
  const float b = 45.0f + angle;
  const float e = b + 270.0f;
  pfigcir_(xc, yc, r, b, e, 10.0f);
  // The head: two strokes back from the end of the arc, about 70 degrees
  // past its tangent.
  const float ex = xc + r * std::cos(e * kDegToRad);
  const float ey = yc + r * std::sin(e * kDegToRad);
  const float t = (e + 70.0f) * kDegToRad;
  const float bx = ex - 0.5f * r * std::cos(t);
  const float by = ey - 0.5f * r * std::sin(t);
  const float w = 0.3f * r;
  pfiglin_(ex, ey, bx + w * std::sin(t), by + w * -std::cos(t));
  pfiglin_(ex, ey, bx - w * std::sin(t), by - w * -std::cos(t));
}

}  // namespace peltalib
