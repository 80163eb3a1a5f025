// Graduated axes: one axis anywhere on the page from explicit lengths and
// sizes, and the four sides of the current figure drawn from the decoration
// settings. Every tick is its own pen-up move and draw; values are drawn
// through ppagval_, so a zero value height draws ticks only.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/fixed_text.hpp"
#include "graphics/numerics/integer_part.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

// Big graduations from the reference towards the lower and the upper limit.
void graduation_counts(float ref, float lo, float hi, float step, std::int64_t& down,
                       std::int64_t& up) {
  down = std::int64_t{integer_part((ref - lo) / step + 0.1f)} + 1;
  up = std::int64_t{integer_part((hi - ref) / step + 0.1f)} + 1;
}

// The value format of a page axis: the best format of `first_value` for "*"
// or "(*)", else fg itself; checked, decoded, its width returned.
std::string axis_format(std::string_view fg, float first_value, std::string_view caller,
                        std::int32_t& width) {
  const std::string fg8 = common::padded(fg.substr(0, std::min<std::size_t>(fg.size(), 8)), 8);
  std::string format(16, ' ');
  if (fg8[0] == '*' || fg8.compare(0, 3, "(*)") == 0)
    cbesfor_(first_value, format);
  else
    common::assign_padded(format, fg);
  uverfor_(format, caller);
  std::string ifg(1, ' ');
  std::int32_t n = 0, nd = 0;
  udecfor_(format, ifg, n, nd);
  if (n < 1) uperror_(std::string(caller) + ": abnormal format");
  width = n;
  return format;
}

float sign_of(std::int32_t side) { return static_cast<float>(side); }

bool blank(std::string_view text) {
  std::int32_t nc = 0;
  cchalen_(text, nc);
  return nc == 0;
}

// Checks and decodes a figure axis format, its width into `width`; true for
// an "f" format without decimals, which is drawn as an integer format.
bool fixed_without_decimals(std::string_view forx, std::string_view caller, std::int32_t& width) {
  uverfor_(forx, caller);
  std::string ifg(1, ' ');
  std::int32_t nd = -1;  // stays -1 for a format that fits no decoding shape
  udecfor_(forx, ifg, width, nd);
  return (ifg == "f" || ifg == "F") && nd == 0;
}

std::string integer_format(std::int32_t w) { return "(i" + std::to_string(w) + ")"; }

}  // namespace

void ppagaxex(float ox, float oy, float rx, float x1, float x2, float xref, float& bgx, float& sgx,
              float tgm, float tpm, float tg, float dga, std::string_view fg) {
  if (std::fabs(tgm) < 1.0e-10f) return;
  std::int64_t ngmg = 0, ngmd = 0;
  graduation_counts(xref, x1, x2, bgx, ngmg, ngmd);
  if (ngmg + ngmd <= 1) {
    bgx = bgx / 2.0f;
    sgx = sgx / 2.0f;
    graduation_counts(xref, x1, x2, bgx, ngmg, ngmd);
  }
  const std::int64_t npm = std::int64_t{integer_part(bgx / sgx + 0.1f)} - 1;
  const float dx = x2 - x1;
  const float oxref = ox + (xref - x1) * rx / dx;
  const float bgxcm = bgx * rx / dx;
  const float sgxcm = rx * sgx / dx;

  std::int32_t w = 0;
  const std::string format = axis_format(fg, xref + bgx, "ppagaxex", w);
  float tcx = tg;
  if (tg * static_cast<float>(w + 2) > bgxcm) tcx = bgxcm / static_cast<float>(w + 2);
  float tcy = tg;
  if (tcx < tg / 1.5f) tcy = 1.5f * tcx;
  const float s = dga > 0.0f ? 1.0f : -1.0f;
  const float dga2 = dga + s * tcy / 2.0f;

  const auto inside = [&](float p) { return ox - 0.001f <= p && p <= ox + rx + 0.001f; };
  const auto big_tick = [&](float p, float v) {
    dpagppo_(p, oy);
    ppagpmo_(p, oy - tgm);
    // Room for the minus signs of negative values.
    const float pv = x1 < 0.0f ? p - 0.25f * tcx : p;
    ppagval_(pv, oy - dga2, 0, tcx, tcy, 0.0f, v, format);
  };
  const auto small_tick = [&](float ps) {
    if (!inside(ps)) return;
    dpagppo_(ps, oy);
    ppagpmo_(ps, oy - tpm);
  };
  for (std::int64_t k = 1; k <= ngmg + 2; ++k) {
    const float p = oxref - static_cast<float>(k - 1) * bgxcm;
    if (inside(p)) big_tick(p, xref - static_cast<float>(k - 1) * bgx);
    for (std::int64_t j = 1; j <= npm; ++j) small_tick(p - static_cast<float>(j) * sgxcm);
  }
  for (std::int64_t k = 1; k <= ngmd + 2; ++k) {
    const float p = oxref + static_cast<float>(k - 1) * bgxcm;
    if (k > 1 && inside(p)) big_tick(p, xref + static_cast<float>(k - 1) * bgx);
    for (std::int64_t j = 1; j <= npm; ++j) small_tick(p + static_cast<float>(j) * sgxcm);
  }
  dpagppo_(ox, oy);
  ppagpmo_(ox + rx, oy);
}

void ppagaxey(float ox, float oy, float ry, float y1, float y2, float yref, float& bgy, float& sgy,
              float tgm, float tpm, float tg, float dga, std::string_view fg) {
  if (std::fabs(tgm) < 1.0e-10f) return;
  std::int64_t ngmb = 0, ngmh = 0;
  graduation_counts(yref, y1, y2, bgy, ngmb, ngmh);
  if (ngmb + ngmh <= 1) {
    bgy = bgy / 2.0f;
    sgy = sgy / 2.0f;
    graduation_counts(yref, y1, y2, bgy, ngmb, ngmh);
  }
  const std::int64_t npm = std::int64_t{integer_part(bgy / sgy + 0.1f)} - 1;
  const float dy = y2 - y1;
  const float oyref = oy + (yref - y1) * ry / dy;
  const float bgycm = bgy * ry / dy;
  const float sgycm = ry * sgy / dy;

  std::int32_t w = 0;
  const std::string format = axis_format(fg, yref + bgy, "ppagaxey", w);
  float tc = tg;
  if (tg / bgycm >= 0.6f) tc = 0.6f * bgycm;
  const std::int32_t ipos = dga > 0.0f ? 1 : -1;

  const auto inside = [&](float p) { return oy - 0.001f <= p && p <= oy + ry + 0.001f; };
  const auto big_tick = [&](float p, float v) {
    dpagppo_(ox, p);
    ppagpmo_(ox + tgm, p);
    ppagval_(ox - dga, p - 0.5f * tc, ipos, tc, tc, 0.0f, v, format);
  };
  const auto small_tick = [&](float ps) {
    if (!inside(ps)) return;
    dpagppo_(ox, ps);
    ppagpmo_(ox + tpm, ps);
  };
  for (std::int64_t k = 1; k <= ngmb + 2; ++k) {
    const float p = oyref - static_cast<float>(k - 1) * bgycm;
    if (inside(p)) big_tick(p, yref - static_cast<float>(k - 1) * bgy);
    for (std::int64_t j = 1; j <= npm; ++j) small_tick(p - static_cast<float>(j) * sgycm);
  }
  for (std::int64_t k = 1; k <= ngmh + 2; ++k) {
    const float p = oyref + static_cast<float>(k - 1) * bgycm;
    if (k > 1 && inside(p)) big_tick(p, yref + static_cast<float>(k - 1) * bgy);
    for (std::int64_t j = 1; j <= npm; ++j) small_tick(p + static_cast<float>(j) * sgycm);
  }
  dpagppo_(ox, oy);
  ppagpmo_(ox, oy + ry);
}

void pfiggrax(float xref, float bgx, float sgx, std::string_view forx) {
  sdr_wfilcom("begin pfiggrax");
  if (grasty.logstx != 0) uperror_("pfiggrax: grad. style not defines as lin");
  // A blank format: ticks only.
  std::string format = "*";
  float tg = 0.0f;
  if (!blank(forx)) {
    format = std::string(forx);
    if (fixed_without_decimals(forx, "pfiggrax", grasiz.ncgrax))
      format = integer_format(grasiz.ncgrax - 1);
    tg = grasiz.tgrax;
  }
  if (bgx < 1.0e-35f) uperror_("pfiggrax: big graduation <epsi");
  if (sgx < 1.0e-35f) uperror_("pfiggrax: small graduation <epsi");
  const float x1 = figlim.x1, x2 = figlim.x2;
  float xref2 = xref;
  if (std::fabs(xref) < 1.0e-35f && (xref < x1 || xref > x2)) xref2 = x1;

  const float tgm = stisiz.tgm, tpm = stisiz.tpm;
  const float tgbx = sign_of(stipos.ipmabx) * tgm, tpbx = sign_of(stipos.ipmabx) * tpm;
  const float tghx = sign_of(stipos.ipmahx) * tgm, tphx = sign_of(stipos.ipmahx) * tpm;
  const float xz = figori.xz, yz = figori.yz, rx = figsiz.rx, ry = figsiz.ry;
  // One pair of steps for both sides, so that a halving on the first side
  // carries over to the second.
  float bg = bgx, sg = sgx;
  const auto values_side = [&](float oy, float tgv, float tpv, float dga) {
    if (figrev.irevax == 1) {
      float rbg = -bg, rsg = -sg;
      ppagaxex(xz, oy, rx, x2, x1, xref2, rbg, rsg, tgv, tpv, tg, dga, format);
    } else {
      ppagaxex(xz, oy, rx, x1, x2, xref2, bg, sg, tgv, tpv, tg, dga, format);
    }
  };
  float dg = 0;
  if (grapos.ipgrax != 1) {
    dg = stipos.ipmabx == -1 ? 1.5f * tgm : 0.5f * tgm;
    ppagaxex(xz, yz + ry, rx, x1, x2, xref2, bg, sg, tghx, tphx, 0.0f, 0.0f, "*");
    values_side(yz, -tgbx, -tpbx, dg);
  } else {
    dg = stipos.ipmahx == -1 ? 1.5f * tgm : 0.5f * tgm;
    ppagaxex(xz, yz, rx, x1, x2, xref2, bg, sg, -tgbx, -tpbx, 0.0f, 0.0f, "*");
    values_side(yz + ry, tghx, tphx, -dg);
  }
  grasiz.dgxax = dg;
  sdr_wfilcom("end   pfiggrax");
}

void pfiggray(float yref, float bgy, float sgy, std::string_view fory) {
  sdr_wfilcom("begin pfiggray");
  if (grasty.logsty != 0) uperror_("pfiggray: grad. style not defines as lin");
  std::string format = "*";
  float tg = 0.0f;
  if (!blank(fory)) {
    format = std::string(fory);
    if (fixed_without_decimals(fory, "pfiggray", grasiz.ncgray)) {
      // Here the stored width itself becomes the integer width.
      grasiz.ncgray = grasiz.ncgray - 1;
      format = integer_format(grasiz.ncgray);
    }
    tg = grasiz.tgray;
  }
  if (bgy < 1.0e-35f) uperror_("pfiggray: big graduation <epsi");
  if (sgy < 1.0e-35f) uperror_("pfiggray: small graduations <epsi");
  const float y1 = figlim.y1, y2 = figlim.y2;
  float yref2 = yref;
  if (std::fabs(yref) < 1.0e-35f && (yref < y1 || yref > y2)) yref2 = y1;

  const float tgm = stisiz.tgm, tpm = stisiz.tpm;
  const float tggy = sign_of(stipos.ipmagy) * tgm, tpgy = sign_of(stipos.ipmagy) * tpm;
  const float tgdy = sign_of(stipos.ipmady) * tgm, tpdy = sign_of(stipos.ipmady) * tpm;
  const float xz = figori.xz, yz = figori.yz, rx = figsiz.rx, ry = figsiz.ry;
  float bg = bgy, sg = sgy;
  const auto values_side = [&](float ox, float tgv, float tpv, float dga) {
    if (figrev.irevay == 1) {
      float rbg = -bg, rsg = -sg;
      ppagaxey(ox, yz, ry, y2, y1, yref2, rbg, rsg, tgv, tpv, tg, dga, format);
    } else {
      ppagaxey(ox, yz, ry, y1, y2, yref2, bg, sg, tgv, tpv, tg, dga, format);
    }
  };
  float dg = 0;
  if (grapos.ipgray != 1) {
    dg = stipos.ipmagy == -1 ? 1.5f * tgm : 0.5f * tgm;
    ppagaxey(xz + rx, yz, ry, y1, y2, yref2, bg, sg, -tgdy, -tpdy, 0.0f, 0.0f, "*");
    values_side(xz, tggy, tpgy, dg);
  } else {
    dg = stipos.ipmady == -1 ? 1.5f * tgm : 0.5f * tgm;
    ppagaxey(xz, yz, ry, y1, y2, yref2, bg, sg, tggy, tpgy, 0.0f, 0.0f, "*");
    values_side(xz + rx, -tgdy, -tpdy, -dg);
  }
  grasiz.dgyay = dg;
  sdr_wfilcom("end   pfiggray");
}

}  // namespace peltalib
