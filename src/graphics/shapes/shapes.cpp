// The stroked shapes: polylines and lines in figure units (clipped at the
// frame unless clipping is off) and in page centimetres, circular and
// elliptic arcs, arrow outlines, rectangles, corner marks, rounded
// rectangles and frames. Everything is drawn with the page pen, so a shape
// drawn inside a fill zone becomes part of the filled polygon.
#include <cmath>
#include <cstdint>
#include <span>

#include "graphics/numerics/angles.hpp"
#include "graphics/numerics/integer_part.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

bool fits(std::int32_t index, std::span<const float> a) {
  return index >= 1 && static_cast<std::size_t>(index) <= a.size();
}

}  // namespace

void pfigcurl(std::span<const float> ax, std::span<const float> ay, std::int32_t n1,
              std::int32_t n2, std::int32_t nstep) {
  if (n1 >= n2) uperror_("pfigcurl: n1.ge.n2");
  if (nstep < 1) uperror_("pfigcurl: nstep.lt.1");
  if (!fits(n1, ax) || !fits(n2, ax) || !fits(n2, ay))
    uperror_("pfigcurl: n1 or n2 outside the arrays");
  const auto at = [](std::span<const float> a, std::int64_t i) {
    return a[static_cast<std::size_t>(i - 1)];
  };
  std::int32_t iout = 0;
  cfigout_(at(ax, n1), at(ay, n1), iout);
  if (iout == 0 || figout.ifigout == 1) dfigppo_(at(ax, n1), at(ay, n1));
  for (std::int64_t i = static_cast<std::int64_t>(n1) + nstep; i <= n2; i += nstep) {
    if (figout.ifigout == 1)
      pfigpmo_(at(ax, i), at(ay, i));
    else
      pfigpmoc(at(ax, i - nstep), at(ay, i - nstep), at(ax, i), at(ay, i));
  }
}

void pfigcur_(std::span<const float> ax, std::span<const float> ay, std::int32_t n) {
  pfigcurl(ax, ay, 1, n, 1);
}

void pfiglin_(float orix, float oriy, float endx, float endy) {
  const float ax[2] = {orix, endx};
  const float ay[2] = {oriy, endy};
  pfigcurl(ax, ay, 1, 2, 1);
}

void pfigcurd(float x1, float dx, std::span<const float> ay, std::int32_t n) {
  if (!fits(n, ay)) uperror_("pfigcurd: n outside the array");
  float x = x1;
  dfigppo_(x, ay[0]);
  for (std::int32_t i = 2; i <= n; ++i) {
    x = x + dx;
    pfigpmo_(x, ay[static_cast<std::size_t>(i - 1)]);
  }
}

// Every nstep-th point from n1 on, each at its own abscissa: x grows by
// nstep * dx from one drawn point to the next.
void pfigculd(float x1, float dx, std::span<const float> ay, std::int32_t n1, std::int32_t n2,
              std::int32_t nstep) {
  if (nstep < 1) uperror_("pfigculd: nstep.lt.1");
  if (!fits(n1, ay) || (n2 > n1 && !fits(n2, ay))) uperror_("pfigculd: n1 or n2 outside the array");
  const float step = static_cast<float>(nstep) * dx;
  float x = x1;
  dfigppo_(x, ay[static_cast<std::size_t>(n1 - 1)]);
  for (std::int64_t i = static_cast<std::int64_t>(n1) + nstep; i <= n2; i += nstep) {
    x = x + step;
    pfigpmo_(x, ay[static_cast<std::size_t>(i - 1)]);
  }
}

void pfighli_(float y) {
  float px = 0, py = 0;
  cfigpag_(figlim.x1, y, px, py);
  if (!(py >= figori.yz && py <= figori.yz + figsiz.ry)) return;
  dpagppo_(figori.xz, py);
  ppagpmo_(figori.xz + figsiz.rx, py);
}

void pfigvli_(float x) {
  float px = 0, py = 0;
  cfigpag_(x, figlim.y1, px, py);
  if (!(px >= figori.xz && px <= figori.xz + figsiz.rx)) return;
  dpagppo_(px, figori.yz);
  ppagpmo_(px, figori.yz + figsiz.ry);
}

void ppaglin_(float orix, float oriy, float endx, float endy) {
  dpagppo_(orix, oriy);
  ppagpmo_(endx, endy);
}

void ppaghli_(float y) {
  dpagppo_(0.0f, y);
  ppagpmo_(pagsiz.tpx, y);
}

void ppagvli_(float x) {
  dpagppo_(x, 0.0f);
  ppagpmo_(x, pagsiz.tpy);
}

// The count uses magnitudes only: the sign of dteta alone sets the direction.
void ppagcir_(float xc, float yc, float r, float teta1, float teta2, float dteta) {
  const std::int32_t n = step_count(std::fabs(teta2 - teta1) / std::fabs(dteta) + 0.5f);
  float x = 0, y = 0;
  cpolcar_(r, teta1, x, y);
  dpagppo_(xc + x, yc + y);
  for (std::int32_t i = 1; i <= n; ++i) {
    cpolcar_(r, teta1 + static_cast<float>(i) * dteta, x, y);
    ppagpmo_(xc + x, yc + y);
  }
}

// A circle in figure units: an ellipse on the page when the scales differ.
void pfigcir_(float xc, float yc, float r, float teta1, float teta2, float dteta) {
  float ex = 0, ey = 0;
  gfigsca_(ex, ey);
  const std::int32_t n = step_count(std::fabs(teta2 - teta1) / std::fabs(dteta) + 0.5f);
  const auto point = [&](std::int32_t i, float& fx, float& fy) {
    const float t = (teta1 + static_cast<float>(i) * dteta) * kDegToRad;
    fx = xc + r * std::cos(t);
    fy = yc + r * std::sin(t);
  };
  float fx = 0, fy = 0;
  point(0, fx, fy);
  if (figout.ifigout == 1) {
    dfigppo_(fx, fy);
    for (std::int32_t i = 1; i <= n; ++i) {
      point(i, fx, fy);
      pfigpmo_(fx, fy);
    }
    return;
  }
  std::int32_t iout = 0;
  cfigout_(fx, fy, iout);
  if (iout == 0) dfigppo_(fx, fy);
  for (std::int32_t i = 1; i <= n; ++i) {
    float gx = 0, gy = 0;
    point(i, gx, gy);
    pfigpmoc(fx, fy, gx, gy);
    fx = gx;
    fy = gy;
  }
}

// Unlike the circle, the count is signed: a step against teta2 - teta1
// draws nothing but the first move.
void ppagell_(float xc, float yc, float a, float b, float rincli, float teta1, float teta2,
              float dteta) {
  const std::int32_t n = step_count((teta2 - teta1) / dteta + 0.5f);
  const auto point = [&](float t, float& px, float& py) {
    const float x0 = xc + a * std::cos(t * kDegToRad);
    const float y0 = yc + b * std::sin(t * kDegToRad);
    cplarot_(xc, yc, rincli, x0, y0, px, py);
  };
  float px = 0, py = 0;
  point(teta1, px, py);
  dpagppo_(px, py);
  for (std::int32_t i = 1; i <= n; ++i) {
    point(teta1 + static_cast<float>(i) * dteta, px, py);
    ppagpmo_(px, py);
  }
}

void pfigell_(float xc, float yc, float a, float b, float rincli, float teta1, float teta2,
              float dteta) {
  float ex = 0, ey = 0, px = 0, py = 0;
  gfigsca_(ex, ey);
  cfigpag_(xc, yc, px, py);
  ppagell_(px, py, a / ex, b / ey, rincli, teta1, teta2, dteta);
}

// The outline in the arrow's own frame (tail centre at the origin, pointing
// along +x), rotated by `angle` and placed by its tail (ipos -1), its tip
// (ipos 1) or its middle (any other ipos).
void ppagarr_(float orix, float oriy, std::int32_t ipos, float bodyl, float bodyw, float headl,
              float headw, float angle) {
  if (std::fabs(bodyl) < 1.0e-35f && std::fabs(bodyw) < 1.0e-35f) return;
  const float neck = bodyl - headl;
  const float ox[9] = {0.0f, 0.0f, neck, neck, bodyl, neck, neck, 0.0f, 0.0f};
  const float oy[9] = {0.0f,         -bodyw / 2.0f, -bodyw / 2.0f, -headw / 2.0f, 0.0f,
                       headw / 2.0f, bodyw / 2.0f,  bodyw / 2.0f,  0.0f};
  float tailx = orix, taily = oriy;
  if (ipos != -1) {
    float offx = bodyl * std::cos(angle * kDegToRad);
    float offy = bodyl * std::sin(angle * kDegToRad);
    if (ipos != 1) {
      offx = offx / 2.0f;
      offy = offy / 2.0f;
    }
    tailx = orix - offx;
    taily = oriy - offy;
  }
  for (int k = 0; k < 9; ++k) {
    float rx = 0, ry = 0;
    cplarot_(0.0f, 0.0f, angle, ox[k], oy[k], rx, ry);
    if (k == 0)
      dpagppo_(rx + tailx, ry + taily);
    else
      ppagpmo_(rx + tailx, ry + taily);
  }
}

void pfigarr_(float orix, float oriy, std::int32_t ipos, float bodyl, float bodyw, float headl,
              float headw, float angle) {
  float ex = 0, ey = 0, px = 0, py = 0;
  gfigsca_(ex, ey);
  cfigpag_(orix, oriy, px, py);
  ppagarr_(px, py, ipos, bodyl / ex, bodyw / ey, headl / ex, headw / ey, angle);
}

void ppagrec_(float orix, float oriy, float sizx, float sizy) {
  dpagppo_(orix, oriy);
  ppagpmo_(orix + sizx, oriy);
  ppagpmo_(orix + sizx, oriy + sizy);
  ppagpmo_(orix, oriy + sizy);
  ppagpmo_(orix, oriy);
}

void ppagrco_(float orix, float oriy, float sizx, float sizy, float sizcor) {
  const float c = sizcor;
  dpagppo_(orix, oriy + c);
  ppagpmo_(orix, oriy);
  ppagpmo_(orix + c, oriy);
  dpagppo_(orix + sizx - c, oriy);
  ppagpmo_(orix + sizx, oriy);
  ppagpmo_(orix + sizx, oriy + c);
  dpagppo_(orix + sizx, oriy + sizy - c);
  ppagpmo_(orix + sizx, oriy + sizy);
  ppagpmo_(orix + sizx - c, oriy + sizy);
  dpagppo_(orix + c, oriy + sizy);
  ppagpmo_(orix, oriy + sizy);
  ppagpmo_(orix, oriy + sizy - c);
}

// Each corner arc starts with its own pen-up move, on the current position.
void ppagrro_(float orix, float oriy, float sizx, float sizy, float radius) {
  const float c = radius;
  const float left = orix + c, right = orix + sizx - c;
  const float bottom = oriy + c, top = oriy + sizy - c;
  ppagcir_(left, bottom, c, 270.0f, 180.0f, -5.0f);
  ppagpmo_(orix, top);
  ppagcir_(left, top, c, 180.0f, 90.0f, -5.0f);
  ppagpmo_(right, oriy + sizy);
  ppagcir_(right, top, c, 90.0f, 0.0f, -5.0f);
  ppagpmo_(orix + sizx, bottom);
  ppagcir_(right, bottom, c, 0.0f, -90.0f, -5.0f);
  ppagpmo_(left, oriy);
}

void ppagfra_() {
  sdr_wfilcom("begin ppagfra_");
  dpagppo_(0.0f, 0.0f);
  ppagpmo_(pagsiz.tpx, 0.0f);
  ppagpmo_(pagsiz.tpx, pagsiz.tpy);
  ppagpmo_(0.0f, pagsiz.tpy);
  ppagpmo_(0.0f, 0.0f);
  sdr_wfilcom("end   ppagfra_");
}

void pfigfra_() {
  sdr_wfilcom("begin pfigfra_");
  const float x0 = figori.xz, y0 = figori.yz;
  dpagppo_(x0, y0);
  ppagpmo_(x0 + figsiz.rx, y0);
  ppagpmo_(x0 + figsiz.rx, y0 + figsiz.ry);
  ppagpmo_(x0, y0 + figsiz.ry);
  ppagpmo_(x0, y0);
  sdr_wfilcom("end   pfigfra_");
}

}  // namespace peltalib
