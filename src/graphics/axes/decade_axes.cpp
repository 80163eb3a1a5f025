// Decade axes for logarithmic figures: ticks at every power of ten labelled
// "10" with its exponent, nine intermediate ticks per decade. Both ends must
// be powers of ten; the page axes refuse anything else.
#include <cmath>
#include <cstdint>
#include <string>

#include "common/list_output.hpp"
#include "graphics/axes/tick_side.hpp"
#include "graphics/numerics/integer_part.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

// A value whose mantissa is not 0.1 (within 1e-6) ends the run; so does one
// that is not a number.
void check_power_of_ten(float x, std::string_view message) {
  // For 1000 the mantissa is 0.1 and the exponent 4, so the run goes on; 2000 gives 0.2 and is
  // refused.
  float rma = 0;
  std::int32_t ie = 0;
  cmanexp_(x, rma, ie);
  // Written as a negated "<=" because any comparison with NaN is false; a plain ">" would let NaN
  // through.
  if (!(std::fabs(rma - 0.1f) <= 1.0e-6f)) {
    common::list_print(message);
    common::list_print("mantisse=", rma, " mant-0.1=", rma - 0.1f, " > 1.e-6");
    uperror_(message);
  }
}

// Decades between two powers of ten, and the exponent of the lower one.
void decades(float v1, float v2, std::int64_t& count, std::int32_t& first_exponent) {
  // From 10 to 10000 the logarithms are 1 and 4, which gives three decades with first exponent 1.
  count = integer_part(std::log10(v2) - std::log10(v1) + 1.0e-10f);
  first_exponent = integer_part(std::log10(v1) + 1.0e-10f);
}

}  // namespace

void ppagaxlx(float ox, float oy, float rx, float x1, float x2, float tgm, float tpm, float tg,
              float dga) {
  // A tick position code of 0 makes tgm zero, and the whole side is then skipped: ticks, labels
  // and the axis line itself. The limits are not checked in that case.
  if (std::fabs(tgm) < 1.0e-10f) return;
  check_power_of_ten(x1, "ppagaxlx: x1 must be a power of 10");
  check_power_of_ten(x2, "ppagaxlx: x2 must be a power of 10");
  std::int64_t nbgx = 0;
  std::int32_t e1 = 0;
  decades(x1, x2, nbgx, e1);
  const float bgxcm = rx / static_cast<float>(nbgx);
  float tcx = tg;
  // A label may take four character widths of a decade at most. With tg = 0.4 and 1 cm per decade,
  // the width falls to 0.25; as that is below 0.4 / 1.5, the height follows to 0.375, so
  // characters never get taller than 1.5 times their width.
  if (bgxcm < 4.0f * tg) tcx = bgxcm / 4.0f;
  float tcy = tg;
  if (tcx < tg / 1.5f) tcy = 1.5f * tcx;
  // The powers stand dga below the axis, less 0.7 of their height, whatever
  // the sign of dga (pfiggrlx passes a negative one for the top side).
  const auto inside = [&](float p) { return ox - 0.001f <= p && p <= ox + rx + 0.001f; };
  // One pass more than there are decades, so that the closing power gets its tick and label too.
  // Its intermediate ticks fall past the end and are dropped by inside(), whose 0.001 margin keeps
  // the last power despite rounding.
  for (std::int64_t i = 1; i <= nbgx + 1; ++i) {
    const float p = ox + static_cast<float>(i - 1) * bgxcm;
    if (inside(p)) {
      dpagppo_(p, oy);
      ppagpmo_(p, oy - tgm);
      ppag10pn(p - 0.5f * tcx, oy - dga - 0.7f * tcy, 0, tcx, tcy, 0.0f,
               e1 + static_cast<std::int32_t>(i - 1));
    }
    // j = 1 falls on the power itself and j = 10 on the next one, so the big ticks are drawn over
    // by small ones. With 4 cm per decade, j = 2 lands 0.301 * 4 = 1.2 cm after the power.
    for (std::int32_t j = 1; j <= 10; ++j) {
      const float ps = p + std::log10(static_cast<float>(j)) * bgxcm;
      if (!inside(ps)) continue;
      dpagppo_(ps, oy);
      ppagpmo_(ps, oy - tpm);
    }
  }
  dpagppo_(ox, oy);
  ppagpmo_(ox + rx, oy);
}

void ppagaxly(float ox, float oy, float ry, float y1, float y2, float tgm, float tpm, float tg,
              float dga) {
  if (std::fabs(tgm) < 1.0e-10f) return;
  check_power_of_ten(y1, "ppagaxly: y1 must be a power of 10");
  check_power_of_ten(y2, "ppagaxly: y2 must be a power of 10");
  std::int64_t nbgy = 0;
  std::int32_t e1 = 0;
  decades(y1, y2, nbgy, e1);
  const float bgycm = ry / static_cast<float>(nbgy);
  float tcx = tg;
  // Labels are stacked along this axis, so only one character size has to fit in a decade, not
  // four. Here tcx is the size along the axis, which is why it is passed to ppag10pn where
  // ppagaxlx passes tcy.
  if (bgycm < tg) tcx = 0.8f * bgycm;
  float tcy = tg;
  if (tcx < tg / 1.5f) tcy = 1.5f * tcx;
  // The sign of dga tells which side of the axis the labels stand on: pfiggrly passes it positive
  // for the left axis and negative for the right one.
  const std::int32_t ipos = dga > 0.0f ? 1 : -1;
  const auto inside = [&](float p) { return oy - 0.001f <= p && p <= oy + ry + 0.001f; };
  for (std::int64_t i = 1; i <= nbgy + 1; ++i) {
    const float p = oy + static_cast<float>(i - 1) * bgycm;
    if (inside(p)) {
      dpagppo_(ox, p);
      ppagpmo_(ox + tgm, p);
      ppag10pn(ox - dga, p - 0.3f * tcx, ipos, tcy, tcx, 0.0f,
               e1 + static_cast<std::int32_t>(i - 1));
    }
    for (std::int32_t j = 1; j <= 10; ++j) {
      const float ps = p + std::log10(static_cast<float>(j)) * bgycm;
      if (!inside(ps)) continue;
      dpagppo_(ox, ps);
      ppagpmo_(ox + tpm, ps);
    }
  }
  dpagppo_(ox, oy);
  ppagpmo_(ox, oy + ry);
}

void pfiggrlx(std::int32_t igra) {
  sdr_wfilcom("begin pfiggrlx");
  if (figlim.x1 <= 0.0f) uperror_("pfiggrlx: lower bound x1<0. Not with log. plot.");
  if (grasty.logstx != 1) uperror_("pfiggrlx: grad. style not defines as log");
  const float tg = igra != 0 ? grasiz.tgrax : 0.0f;
  const float tgm = stisiz.tgm, tpm = stisiz.tpm;
  // ppagaxlx draws a positive length downwards. Inside ticks (code 1) must point up from the
  // bottom axis, hence the minus sign here and none for the top.
  const float tgb = -sign_of(stipos.ipmabx) * tgm, tpb = -sign_of(stipos.ipmabx) * tpm;
  const float tgh = sign_of(stipos.ipmahx) * tgm, tph = sign_of(stipos.ipmahx) * tpm;
  const float xz = figori.xz, yz = figori.yz, rx = figsiz.rx, ry = figsiz.ry;
  const float x1 = figlim.x1, x2 = figlim.x2;
  float dg = 0;
  if (grapos.ipgrax != 1) {
    // Outside ticks need a gap of 1.4 tick lengths to clear them, otherwise half a length is
    // enough: 0.28 against 0.1 for tgm = 0.2.
    dg = stipos.ipmabx == -1 ? 1.4f * tgm : 0.5f * tgm;
    ppagaxlx(xz, yz + ry, rx, x1, x2, tgh, tph, 0.0f, 0.0f);
    ppagaxlx(xz, yz, rx, x1, x2, tgb, tpb, tg, dg);
  } else {
    dg = stipos.ipmahx == -1 ? 1.4f * tgm : 0.5f * tgm;
    ppagaxlx(xz, yz, rx, x1, x2, tgb, tpb, 0.0f, 0.0f);
    ppagaxlx(xz, yz + ry, rx, x1, x2, tgh, tph, tg, -dg);
  }
  // The gap is stored as a positive distance whichever side carries the labels, although the top
  // axis was drawn with -dg.
  grasiz.dgxax = dg;
  grasiz.ncgrax = 2;
  sdr_wfilcom("end   pfiggrlx");
}

void pfiggrly(std::int32_t igra) {
  sdr_wfilcom("begin pfiggrly");
  if (figlim.y1 <= 0.0f) uperror_("pfiggrly: lower bound y1<0. Not with log plot.");
  if (grasty.logsty != 1) uperror_("pfiggrly: grad. style not defines as log");
  const float tg = igra != 0 ? grasiz.tgray : 0.0f;
  const float tgm = stisiz.tgm, tpm = stisiz.tpm;
  // ppagaxly draws a positive length to the right, which is inwards from the left axis; the right
  // axis therefore takes the opposite sign.
  const float tgg = sign_of(stipos.ipmagy) * tgm, tpg = sign_of(stipos.ipmagy) * tpm;
  const float tgd = -sign_of(stipos.ipmady) * tgm, tpd = -sign_of(stipos.ipmady) * tpm;
  const float xz = figori.xz, yz = figori.yz, rx = figsiz.rx, ry = figsiz.ry;
  const float y1 = figlim.y1, y2 = figlim.y2;
  float dg = 0;
  if (grapos.ipgray != 1) {
    dg = stipos.ipmagy == -1 ? 1.4f * tgm : 0.5f * tgm;
    ppagaxly(xz + rx, yz, ry, y1, y2, tgd, tpd, 0.0f, 0.0f);
    ppagaxly(xz, yz, ry, y1, y2, tgg, tpg, tg, dg);
  } else {
    dg = stipos.ipmady == -1 ? 1.4f * tgm : 0.5f * tgm;
    ppagaxly(xz, yz, ry, y1, y2, tgg, tpg, 0.0f, 0.0f);
    ppagaxly(xz + rx, yz, ry, y1, y2, tgd, tpd, tg, -dg);
  }
  grasiz.dgyay = dg;
  grasiz.ncgray = 3;
  sdr_wfilcom("end   pfiggrly");
}

}  // namespace peltalib
