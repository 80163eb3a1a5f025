// Time axes in hours: the choice of a clock step (1 s to 24 h) with its
// graduations and their "hh:mm:ss" labels, and the axis drawn along the
// bottom and top of the current figure. Graduations are written only into
// the caller's arrays, never past their size.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/fixed_text.hpp"
#include "common/list_output.hpp"
#include "common/number_format.hpp"
#include "common/stop.hpp"
#include "graphics/numerics/integer_part.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

// The clock label of a graduation: hours, minutes and seconds as integer
// parts, the last two with a tolerance of 0.001 for values held just below
// a whole minute or second. A negative value is labelled by its magnitude
// after a minus sign, so that the tolerance works the same way.
std::string clock_label(float v) {
  const bool negative = v < 0.0f;
  const float a = negative ? -v : v;
  std::int32_t h = integer_part(a);
  const float f = a - static_cast<float>(h);
  std::int32_t m = integer_part(60.0f * f + 0.001f);
  const float r = f * 3600.0f - 60.0f * static_cast<float>(m);
  std::int32_t s = integer_part(r + 0.001f);
  // Far from the origin a graduation on a whole minute can be held further
  // below it than the tolerance covers, and would read one second short of
  // it (256:04:59 for 256:05:00): it is given the minute it stands on.
  if (s == 59 && r >= 59.5f) {
    s = 0;
    m += 1;
  }
  if (m >= 60) {
    m -= 60;
    h += 1;
  }
  std::string label;
  if (m == 0 && s == 0) label = " ";
  if (negative) label += '-';
  common::append_zero_padded(label, h, 2);  // more digits when needed
  if (m == 0 && s == 0) return label;
  label += ':';
  common::append_zero_padded(label, m, 2);
  if (s == 0) return label;
  label += ':';
  common::append_zero_padded(label, s, 2);
  return label;
}

struct ClockStep {
  float hours;
  std::int32_t small_steps;
};

// From the finest to the coarsest below two hours.
constexpr ClockStep kClockSteps[] = {
    {1.0f / 3600.0f, 5},  {5.0f / 3600.0f, 5}, {10.0f / 3600.0f, 5},
    {30.0f / 3600.0f, 3}, {1.0f / 60.0f, 6},   {2.0f / 60.0f, 4},
    {5.0f / 60.0f, 5},    {10.0f / 60.0f, 5},  {1.0f, 6},
};

}  // namespace

void cfiggrah(float& t1, float& t2, std::span<float> valgra, std::span<std::string> titgra,
              float& valdt, std::int32_t& nbgma, std::int32_t& nbpma) {
  std::size_t capacity = nbgma > 0 ? static_cast<std::size_t>(nbgma) : 0;
  capacity = std::min({capacity, valgra.size(), titgra.size()});

  const float tol = (t2 - t1) * 0.1f / 15.0f;
  common::list_print("roundt1t2: t1,t2 initial=", t1, t2);
  common::list_print("    tol= ", tol, " soit   ", tol * 3600.0f, " sec");
  const std::int32_t h1 = integer_part(t1);
  const float t1r = static_cast<float>(h1) +
                    static_cast<float>(integer_part((t1 - static_cast<float>(h1)) * 60.0f)) / 60.0f;
  if (std::fabs(t1r - t1) < tol) t1 = t1r;
  const std::int32_t h2 = integer_part(t2);
  const float t2r =
      static_cast<float>(h2) +
      static_cast<float>(integer_part((t2 - static_cast<float>(h2)) * 60.0f) + 1) / 60.0f;
  if (std::fabs(t2r - t2) < tol) t2 = t2r;
  common::list_print("roundt1t2: t1,t2 rounded=", t1, t2);

  const float d = t2 - t1;
  if (!(d * 3600.0f >= 2.0f)) {
    common::list_print("***  cfiggrah: duration.lt.2 s.");
    common::list_print("   t1,t2 (hours)=", t1, t2);
    common::list_print("   duration (mn)=", d * 60.0f);
    common::list_print("***   arret brutal, pas de .ps");
    // The stop closes the document all the same, so that what was drawn stays
    // readable (under its unfinished name).
    common::stop_run("COGRATIM        *** ABORTED ! T2-T1 < 2S      ***");
  }

  // (A duration beyond every count, an infinite one, keeps the finest step
  // and a single graduation.)
  std::int32_t count = 0;
  valdt = kClockSteps[0].hours;
  nbpma = kClockSteps[0].small_steps;
  for (const ClockStep& step : kClockSteps) {
    const std::int32_t c = integer_part(d / step.hours + 0.01f);
    if (c <= 1) continue;
    count = c + 1;
    valdt = step.hours;
    nbpma = step.small_steps;
  }
  // Past eight hours, steps of 2, 3, 6, 12 and 24 hours.
  const std::int32_t c = integer_part(d / 1.0f + 0.01f);
  const std::int32_t long_steps[][3] = {
      {8, 2, 4}, {16, 3, 6}, {24, 6, 6}, {48, 12, 6}, {96, 24, 6}};
  for (const auto& l : long_steps) {
    if (c <= l[0]) break;
    count = c / l[1] + 1;
    valdt = static_cast<float>(l[1]);
    nbpma = l[2];
  }
  const float t0 = static_cast<float>(integer_part(t1 / valdt + 0.01f)) * valdt;

  count = count + 1;
  if (static_cast<std::size_t>(count) > capacity) {
    common::list_print("*** cfiggrah: graduations=", count,
                       " room for=", static_cast<std::int32_t>(capacity));
    uperror_("cfiggrah: valgra or titgra too small");
  }
  nbgma = count;
  for (std::int32_t i = 1; i <= count; ++i) {
    const float v = t0 + static_cast<float>(i - 1) * valdt;
    valgra[static_cast<std::size_t>(i - 1)] = v;
    common::assign_padded(titgra[static_cast<std::size_t>(i - 1)], clock_label(v));
  }
}

void pfiggrah(std::span<const float> valgra, std::span<const std::string> titgra, float valdt,
              std::int32_t nbgma, std::int32_t nbpma) {
  sdr_wfilcom("begin pfiggrah");
  if (nbgma > 0 && (static_cast<std::size_t>(nbgma) > valgra.size() ||
                    static_cast<std::size_t>(nbgma) > titgra.size())) {
    uperror_("pfiggrah: nbgma larger than valgra or titgra");
  }
  const float tgm = stisiz.tgm, tpm = stisiz.tpm;
  const float tgb = static_cast<float>(stipos.ipmabx) * tgm,
              tpb = static_cast<float>(stipos.ipmabx) * tpm;
  const float tgh = static_cast<float>(stipos.ipmahx) * tgm,
              tph = static_cast<float>(stipos.ipmahx) * tpm;
  const float xz = figori.xz, yz = figori.yz, rx = figsiz.rx, ry = figsiz.ry;
  const float ex = rx / (figlim.x2 - figlim.x1);
  const float valpdt = nbpma > 0 ? valdt / static_cast<float>(nbpma) : 0.0f;
  const auto inside = [&](float x) { return xz <= x && x <= xz + rx; };
  const auto ticks = [&](float x, float bottom, float top) {
    dpagppo_(x, yz);
    ppagpmo_(x, yz + bottom);
    dpagppo_(x, yz + ry);
    ppagpmo_(x, yz + ry - top);
  };
  const auto position = [&](std::int32_t i) {
    return (valgra[static_cast<std::size_t>(i - 1)] - figlim.x1) * ex + xz;
  };
  for (std::int32_t i = 1; i <= nbgma; ++i) {
    const float xx = position(i);
    if (inside(xx)) ticks(xx, tgb, tgh);
    for (std::int32_t j = 1; j <= nbpma; ++j) {
      const float xs = xx + static_cast<float>(j) * valpdt * ex;
      if (inside(xs)) ticks(xs, tpb, tph);
    }
  }
  if (nbgma >= 1) {
    // Small ticks before the first graduation.
    const float xxp = position(1);
    for (std::int32_t j = 1; j <= nbpma; ++j) {
      const float xs = xxp - static_cast<float>(j) * valpdt * ex;
      if (inside(xs)) ticks(xs, tpb, tph);
    }
  }
  if (grasiz.tgrax >= 0.001f) {
    grasiz.dgxax = 0.5f * grasiz.tgrax + tgm;
    const float y = grapos.ipgrax != 1 ? yz - grasiz.dgxax - 0.5f * grasiz.tgrax
                                       : yz + ry + grasiz.dgxax + 0.5f * grasiz.tgrax;
    for (std::int32_t i = 1; i <= nbgma; ++i) {
      const float xx = position(i);
      if (inside(xx))
        ppagcha_(xx, y, 0, grasiz.tgrax, grasiz.tgrax, 0.0f,
                 titgra[static_cast<std::size_t>(i - 1)]);
    }
  }
  sdr_wfilcom("end   pfiggrah");
}

}  // namespace peltalib
