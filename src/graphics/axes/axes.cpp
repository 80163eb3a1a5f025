// Graduated axes: one axis anywhere on the page from explicit lengths and
// sizes, and the four sides of the current figure drawn from the decoration
// settings. Every tick is its own pen-up move and draw; values are drawn
// through ppagval_, so a zero value height draws ticks only.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/fixed_text.hpp"
#include "graphics/axes/tick_side.hpp"
#include "graphics/numerics/integer_part.hpp"
#include "graphics/peltalib.hpp"
#include "graphics/text/blank_text.hpp"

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

enum class Axis { x, y };

// ppagaxex and ppagaxey: one axis on the page from (ox, oy), `length` cm
// along x or y. Ticks go from the axis towards -y (x axis) or +x (y axis)
// for positive lengths; values are drawn below (x) or left (y) of it.
void page_axis(Axis axis, float ox, float oy, float length, float v1, float v2, float vref,
               float& bg, float& sg, float tgm, float tpm, float tg, float dga,
               std::string_view fg) {
  if (std::fabs(tgm) < 1.0e-10f) return;
  const bool is_x = axis == Axis::x;
  std::int64_t below = 0, above = 0;  // big graduations towards v1 and towards v2
  graduation_counts(vref, v1, v2, bg, below, above);
  if (below + above <= 1) {
    bg = bg / 2.0f;
    sg = sg / 2.0f;
    graduation_counts(vref, v1, v2, bg, below, above);
  }
  const std::int64_t npm = std::int64_t{integer_part(bg / sg + 0.1f)} - 1;
  const float o = is_x ? ox : oy;  // where the axis starts, along it
  const float dv = v2 - v1;
  const float oref = o + (vref - v1) * length / dv;
  const float bgcm = bg * length / dv;
  const float sgcm = length * sg / dv;

  std::int32_t w = 0;
  const std::string format = axis_format(fg, vref + bg, is_x ? "ppagaxex" : "ppagaxey", w);
  // Value sizes: an x axis narrows its values to fit between two big ticks
  // and keeps them legible by raising them; a y axis keeps them square.
  float tcx = tg, tcy = tg, dga2 = dga;
  if (is_x) {
    if (tg * static_cast<float>(w + 2) > bgcm) tcx = bgcm / static_cast<float>(w + 2);
    if (tcx < tg / 1.5f) tcy = 1.5f * tcx;
    const float s = dga > 0.0f ? 1.0f : -1.0f;
    dga2 = dga + s * tcy / 2.0f;
  } else if (tg / bgcm >= 0.6f) {
    tcx = tcy = 0.6f * bgcm;
  }

  const auto inside = [&](float p) { return o - 0.001f <= p && p <= o + length + 0.001f; };
  const auto tick = [&](float p, float t) {
    if (is_x) {
      dpagppo_(p, oy);
      ppagpmo_(p, oy - t);
    } else {
      dpagppo_(ox, p);
      ppagpmo_(ox + t, p);
    }
  };
  const auto big_tick = [&](float p, float v) {
    tick(p, tgm);
    if (is_x) {
      // Room for the minus signs of negative values.
      const float pv = v1 < 0.0f ? p - 0.25f * tcx : p;
      ppagval_(pv, oy - dga2, 0, tcx, tcy, 0.0f, v, format);
    } else {
      ppagval_(ox - dga, p - 0.5f * tcy, dga > 0.0f ? 1 : -1, tcx, tcy, 0.0f, v, format);
    }
  };
  const auto small_tick = [&](float ps) {
    if (inside(ps)) tick(ps, tpm);
  };
  for (std::int64_t k = 1; k <= below + 2; ++k) {
    const float p = oref - static_cast<float>(k - 1) * bgcm;
    if (inside(p)) big_tick(p, vref - static_cast<float>(k - 1) * bg);
    for (std::int64_t j = 1; j <= npm; ++j) small_tick(p - static_cast<float>(j) * sgcm);
  }
  for (std::int64_t k = 1; k <= above + 2; ++k) {
    const float p = oref + static_cast<float>(k - 1) * bgcm;
    if (k > 1 && inside(p)) big_tick(p, vref + static_cast<float>(k - 1) * bg);
    for (std::int64_t j = 1; j <= npm; ++j) small_tick(p + static_cast<float>(j) * sgcm);
  }
  dpagppo_(ox, oy);
  if (is_x)
    ppagpmo_(ox + length, oy);
  else
    ppagpmo_(ox, oy + length);
}

// pfiggrax and pfiggray: the two sides of the current figure along one axis,
// the near one (bottom, left) and the far one (top, right). Values go on the
// near side unless dgrapos_ put them on the far one; the other side has
// ticks only.
void figure_axis(Axis axis, float ref, float bgv, float sgv, std::string_view forv) {
  const bool is_x = axis == Axis::x;
  const std::string name = is_x ? "pfiggrax" : "pfiggray";
  sdr_wfilcom("begin " + name);
  if ((is_x ? grasty.logstx : grasty.logsty) != 0)
    uperror_(name + ": grad. style not defines as lin");
  // A blank format: ticks only.
  std::string format = "*";
  float tg = 0.0f;
  if (!blank(forv)) {
    format = std::string(forv);
    std::int32_t& width = is_x ? grasiz.ncgrax : grasiz.ncgray;
    if (fixed_without_decimals(forv, name, width)) {
      // An x axis draws with one column less; a y axis keeps the smaller
      // width in its state.
      if (is_x) {
        format = integer_format(width - 1);
      } else {
        width = width - 1;
        format = integer_format(width);
      }
    }
    tg = is_x ? grasiz.tgrax : grasiz.tgray;
  }
  if (bgv < 1.0e-35f) uperror_(name + ": big graduation <epsi");
  if (sgv < 1.0e-35f)
    uperror_(name + (is_x ? ": small graduation <epsi" : ": small graduations <epsi"));
  const float v1 = is_x ? figlim.x1 : figlim.y1, v2 = is_x ? figlim.x2 : figlim.y2;
  float ref2 = ref;
  if (std::fabs(ref) < 1.0e-35f && (ref < v1 || ref > v2)) ref2 = v1;

  const float tgm = stisiz.tgm, tpm = stisiz.tpm;
  const std::int32_t near_pos = is_x ? stipos.ipmabx : stipos.ipmagy;
  const std::int32_t far_pos = is_x ? stipos.ipmahx : stipos.ipmady;
  const float tg_near = sign_of(near_pos) * tgm, tp_near = sign_of(near_pos) * tpm;
  const float tg_far = sign_of(far_pos) * tgm, tp_far = sign_of(far_pos) * tpm;
  // page_axis draws ticks towards -y or +x: the length that puts a tick
  // `t` into the figure from its near side (from its far side: -t).
  const auto inward = [&](float t) { return is_x ? -t : t; };
  const float xz = figori.xz, yz = figori.yz, rx = figsiz.rx, ry = figsiz.ry;
  const float length = is_x ? rx : ry;
  // Page origins of the near and far sides.
  const float near_x = xz, near_y = yz;
  const float far_x = is_x ? xz : xz + rx, far_y = is_x ? yz + ry : yz;
  const bool reversed = (is_x ? figrev.irevax : figrev.irevay) == 1;
  // One pair of steps for both sides, so that a halving on the first side
  // carries over to the second.
  float bg = bgv, sg = sgv;
  const auto values_side = [&](float ox, float oy, float tgv, float tpv, float dga) {
    if (reversed) {
      float rbg = -bg, rsg = -sg;
      page_axis(axis, ox, oy, length, v2, v1, ref2, rbg, rsg, tgv, tpv, tg, dga, format);
    } else {
      page_axis(axis, ox, oy, length, v1, v2, ref2, bg, sg, tgv, tpv, tg, dga, format);
    }
  };
  float dg = 0;
  if ((is_x ? grapos.ipgrax : grapos.ipgray) != 1) {
    dg = near_pos == -1 ? 1.5f * tgm : 0.5f * tgm;
    page_axis(axis, far_x, far_y, length, v1, v2, ref2, bg, sg, inward(-tg_far), inward(-tp_far),
              0.0f, 0.0f, "*");
    values_side(near_x, near_y, inward(tg_near), inward(tp_near), dg);
  } else {
    dg = far_pos == -1 ? 1.5f * tgm : 0.5f * tgm;
    page_axis(axis, near_x, near_y, length, v1, v2, ref2, bg, sg, inward(tg_near), inward(tp_near),
              0.0f, 0.0f, "*");
    values_side(far_x, far_y, inward(-tg_far), inward(-tp_far), -dg);
  }
  (is_x ? grasiz.dgxax : grasiz.dgyay) = dg;
  sdr_wfilcom("end   " + name);
}

}  // namespace

void ppagaxex(float ox, float oy, float rx, float x1, float x2, float xref, float& bgx, float& sgx,
              float tgm, float tpm, float tg, float dga, std::string_view fg) {
  page_axis(Axis::x, ox, oy, rx, x1, x2, xref, bgx, sgx, tgm, tpm, tg, dga, fg);
}

void ppagaxey(float ox, float oy, float ry, float y1, float y2, float yref, float& bgy, float& sgy,
              float tgm, float tpm, float tg, float dga, std::string_view fg) {
  page_axis(Axis::y, ox, oy, ry, y1, y2, yref, bgy, sgy, tgm, tpm, tg, dga, fg);
}

void pfiggrax(float xref, float bgx, float sgx, std::string_view forx) {
  figure_axis(Axis::x, xref, bgx, sgx, forx);
}

void pfiggray(float yref, float bgy, float sgy, std::string_view fory) {
  figure_axis(Axis::y, yref, bgy, sgy, fory);
}

}  // namespace peltalib
