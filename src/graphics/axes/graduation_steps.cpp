// Automatic graduations: the big and small steps for a span, rounded figure
// limits enclosing a data range with a bounded number of big intervals, the
// format of the graduation values, and decade limits for logarithmic axes.
// All single precision; every "integer part" is taken on the real (std::trunc),
// which equals the integer conversion wherever that exists and never overflows.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/list_output.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

constexpr float kEpsilon = 1.0e-35f;
constexpr float kDelta = 1.0e-6f;  // tolerance in step units

// Kind, width and decimals of the best format of a graduation value; a value
// negligible beside the largest one counts as zero.
struct SampleFormat {
  char kind = 'i';
  std::int32_t width = 0, decimals = 0;
};

SampleFormat sample_format(float a, float largest) {
  SampleFormat s;
  if (std::fabs(a) / largest < 1.0e-5f) return s;
  std::string best(8, ' '), kind(1, ' ');
  cbesfor_(a, best);
  udecfor_(best, kind, s.width, s.decimals);
  s.kind = kind[0];
  return s;
}

}  // namespace

void dstinum_(std::int32_t nmin, std::int32_t nmax) {
  n_marques.n_tick_min = nmin;
  n_marques.n_tick_max = nmax;
  if (nmin < 2) {
    common::list_print("dstinum_ WARNING nmin<2 -> set to default nmin=2");
    n_marques.n_tick_min = 2;
  }
  if (nmax > 9) {
    common::list_print("dstinum_ WARNING nmax>9 -> set to default nmax=9");
    n_marques.n_tick_max = 9;
  }
  if (nmax < nmin) {
    common::list_print("dstinum_ WARNING nmin>nmax -> set to default ", "nmin=2 and nmax=9");
    n_marques.n_tick_min = 2;
    n_marques.n_tick_max = 9;
  }
}

void ucgraste(float dx, float& ggx, float& pgx) {
  if (dx < 0.0f) uperror_("ucgraste: dx negatif");
  // A span that is not a number has no step either.
  if (!(dx >= kEpsilon)) uperror_("ucgraste: dx trop petit");
  float rma = 0;
  std::int32_t ie = 0;
  cmanexp_(dx, rma, ie);
  const float t = 10.0f * rma + 0.5f;
  // 1..10 for a finite span; an infinite one takes the last row.
  const std::int32_t id = (t >= 0.0f && t < 11.0f) ? static_cast<std::int32_t>(t) : 10;
  switch (id) {
    case 2:
    case 4:
      ggx = dx / 4.0f;
      pgx = ggx / 5.0f;
      break;
    case 3:
      ggx = dx / 3.0f;
      pgx = ggx / 5.0f;
      break;
    case 6:
      ggx = dx / 3.0f;
      pgx = ggx / 4.0f;
      break;
    case 7:
      ggx = 2.0f * dx / 7.0f;
      pgx = ggx / 4.0f;
      break;
    case 8:
      ggx = dx / 4.0f;
      pgx = ggx / 4.0f;
      break;
    case 9:
      ggx = 2.0f * dx / 9.0f;
      pgx = ggx / 4.0f;
      break;
    default:
      ggx = dx / 5.0f;
      pgx = ggx / 4.0f;
      break;
  }
}

void cgraste_(float x1, float x2, float& bgx, float& sgx, float& x1a, float& x2a) {
  if (std::fabs(x2 - x1) < kEpsilon) uperror_("cgraste_: x1=x2");
  if (x1 * x2 < 0.0f) {
    float dmin = std::max({std::fabs(x1), std::fabs(x2), kEpsilon});
    cxtouim_(dmin);
    if (dmin < kEpsilon) uperror_("cgraste_:2 for x1<0 and x2>0, then dx<epsilum");
    ucgraste(dmin, bgx, sgx);
    if (std::fabs(x1) > std::fabs(x2)) {
      x1a = std::copysign(dmin, x1);
      x2a = (std::trunc(std::fabs(x2) / bgx) + 1.0f) * bgx;
    } else {
      x2a = std::copysign(dmin, x2);
      x1a = -((std::trunc(std::fabs(x1) / bgx) + 1.0f) * bgx);
    }
  } else {
    // The limit of smaller magnitude is kept, the other one rounded away
    // from it; the kept one is then rounded to the precision the span needs.
    const auto precision = [](float ratio) {
      float rma = 0;
      std::int32_t ie = 0;
      cmanexp_(ratio, rma, ie);
      return std::min(ie < 0 ? -ie : ie, 4);
    };
    float dx = 0;
    if (std::fabs(x2) > std::fabs(x1)) {
      x1a = x1;
      x2a = x2;
      cxtouim_(x2a);
      dx = x2a - x1a;
      cxtouim_(dx);
      const std::int32_t p = precision(dx / x2a);
      x1a = x2a - dx;
      cxtogpr_(x1a, p);
      dx = x2a - x1a;
      cxtouim_(dx);
      if (dx < kEpsilon) uperror_("cgraste_:4 for x1>0 and x2>0, then dx<epsilum");
    } else {
      x1a = x1;
      cxtolim_(x1a);
      x2a = x2;
      dx = x2a - x1a;
      cxtouim_(dx);
      const std::int32_t p = precision(dx / x1a);
      x2a = dx + x1a;
      cxtogpr_(x2a, p);
      dx = x2a - x1a;
      cxtouim_(dx);
      if (dx < kEpsilon) uperror_("cgraste_:3 for x1<0 and x2<0, then dx<epsilum");
    }
    ucgraste(dx, bgx, sgx);
  }

  // Pulls each limit in by whole big steps while it still encloses the
  // data, and counts the big intervals left.
  float ngm = 0;
  const auto tighten = [&] {
    const float n1 = std::trunc((x1 - x1a) / bgx + kDelta);
    const float n2 = std::trunc((x2a - x2) / bgx + kDelta);
    x1a = x1a + n1 * bgx;
    x2a = x2a - n2 * bgx;
    ngm = std::trunc((x2a - x1a) / bgx + kDelta);
  };
  tighten();
  if (ngm < static_cast<float>(n_marques.n_tick_min)) {
    ucgraste(2.0f * bgx, bgx, sgx);
    tighten();
  }
  if (ngm > static_cast<float>(n_marques.n_tick_max)) {
    bgx = 2.0f * bgx;
    sgx = 2.0f * sgx;
    tighten();
  }
  if (ngm == 1.0f) {
    ucgraste(bgx, bgx, sgx);
    bgx = 2.0f * bgx;
    sgx = 2.0f * sgx;
    tighten();
    if (ngm == 1.0f) {
      ucgraste(bgx, bgx, sgx);
      ngm = std::trunc((x2a - x1a) / bgx + kDelta);
    }
  }
  if (ngm < 1.0f) {
    x1a = x1a - bgx;
    x2a = x2a + bgx;
    upwarni_("cgraste_: Number of big sticks < 1 ");
    return;
  }
  // The upper limit on the small step at or just above the data, with a
  // margin of a few small steps when it sits too close.
  const float nsg = std::trunc((x2a - x2) / sgx + kDelta);
  x2a = x2a - nsg * sgx;
  if (0.04f * (x2a - x1a) > x2a - x2) {
    const float k = std::clamp(std::trunc(0.04f * (x2a - x1a) / sgx + 0.5f), 1.0f, 9.0f);
    x2a = x2a + k * sgx;
  }
}

void cgrasts_(float x1, float x2, float& bgx, float& sgx, float& x1a, float& x2a) {
  if (std::fabs(x2 - x1) < kEpsilon) uperror_("cgrasts_: x1=x2");
  cgraste_(x1, x2, bgx, sgx, x1a, x2a);
  bgx = std::max({bgx, std::fabs(x1a), std::fabs(x2a)});
  sgx = bgx / 2.0f;
  x1a = -bgx;
  x2a = bgx;
}

void cgrafor_(float x1, float x2, float bgx, std::string& fx) {
  if (fx.size() < 8) uperror_("cgrafor_: format <  8 caracteres");
  if (x1 > x2) uperror_("cgrafor_: x1 > x2");
  if (x2 - x1 < kEpsilon) uperror_("cgrafor_: x1 = x2");
  if (std::fabs(bgx) < kEpsilon) uperror_("cgrafor_: bgx nul");
  // The first, the second and the last graduation.
  const float a[3] = {x1, x1 + bgx, x1 + std::trunc((x2 - x1) / bgx) * bgx};
  const float largest = std::max({std::fabs(a[0]), std::fabs(a[1]), std::fabs(a[2])});
  SampleFormat result;
  for (const float v : a) {
    const SampleFormat s = sample_format(v, largest);
    result.width = std::max(result.width, s.width);
    result.decimals = std::max(result.decimals, s.decimals);
    if (s.kind == 'e')
      result.kind = 'e';
    else if (s.kind == 'f' && result.kind != 'e')
      result.kind = 'f';
  }
  uencfor_(fx, std::string(1, result.kind), result.width, result.decimals);
}

void cfiggra_(float xmin, float xmax, float& x1, float& x2, float& bgx, float& sgx,
              std::string& fx) {
  if (fx.size() < 8) uperror_("cfiggra_: format < 8 caracteres");
  float xmi = xmin;
  if (std::fabs(xmi) < kEpsilon) xmi = 0.0f;
  float xma = xmax;
  if (std::fabs(xma) > 1.0e35f) xma = std::copysign(1.0e35f, xma);
  if (std::fabs(xma - xmi) < kEpsilon) {
    upwarni_("cfiggra_: min and max of array are identical");
    if (xmi == 0.0f) {
      xmi = -1.0e-31f;
      xma = 1.0e-31f;
    } else {
      xma = 1.001f * xmi;
      xmi = 0.999f * xmi;
    }
  }
  cgraste_(xmi, xma, bgx, sgx, x1, x2);
  cgrafor_(x1, x2, bgx, fx);
  uverfor_(fx, "cfiggra");
}

void cfiggraa(std::span<const float> x, std::int32_t n, float& x1, float& x2, float& bgx,
              float& sgx, std::string& fx) {
  if (fx.size() < 8) uperror_("cfiggraa: format < 8 caracteres");
  float xmin = 0, xmax = 0;
  cminmax_(x, n, xmin, xmax);
  cfiggra_(xmin, xmax, x1, x2, bgx, sgx, fx);
}

// The caller's values are only read: an array without a usable value gets
// the range 0..1e-30, but its content is left as it was. A count beyond the
// array is the caller's fault and stops the run.
void cminmax_(std::span<const float> ax, std::int32_t n, float& axmin, float& axmax) {
  if (n > 0 && static_cast<std::size_t>(n) > ax.size()) uperror_("cminmax: n outside the array");
  axmin = 1.0e35f;
  axmax = -1.0e35f;
  const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (ax[i] < axmin) axmin = ax[i];
    if (ax[i] > axmax) axmax = ax[i];
  }
  if (!(axmin < 1.0e35f) || !(axmax > -1.0e35f)) {
    upwarni_("cminmax: min et max of array undefined");
    common::list_print("array content undefined, set to zero");
    common::list_print("min and max set to 0. and 1.e-30");
    axmin = 0.0f;
    axmax = 1.0e-30f;
    return;
  }
  if (axmax - axmin < kEpsilon) {
    upwarni_("cminmax: min et max of array identical");
    common::list_print("min=", axmin, " max=", axmax);
    if (std::fabs(axmin) < kEpsilon) axmin = 0.0f;
    axmax = axmin + 1.0e-29f;
    common::list_print("tooked values min=", axmin, " max=", axmax);
    common::list_print();
  }
}

void cfiggral(float xmin, float xmax, float& x1, float& x2) {
  if (xmin <= 0.0f) uperror_("cfiggral: xmin must be >0");
  if (xmax <= 0.0f) uperror_("cfiggral: xmax must be >0");
  float rmi = 0, rma = 0;
  std::int32_t iemin = 0, iemax = 0;
  cmanexp_(xmin, rmi, iemin);
  cmanexp_(xmax, rma, iemax);
  if (rma > 0.0999999f && rma < 0.1000001f) iemax = iemax - 1;
  ctenpon_(iemin - 1, x1);
  ctenpon_(iemax, x2);
}

}  // namespace peltalib
