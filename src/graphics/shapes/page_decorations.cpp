// Ready-made pieces of a page: header with the run's date, footer with the
// file name and page number, the paper summary, corner marks, parallelogram,
// leaf outline and its label area, the sun and the logo. Everything is drawn
// through the pen, text and image routines; nothing here writes PostScript.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/list_output.hpp"
#include "common/number_format.hpp"
#include "graphics/numerics/angles.hpp"
#include "graphics/peltalib.hpp"
#include "graphics/shapes/logo_bitmap.hpp"

namespace peltalib {
namespace {

constexpr std::size_t kMaxText = 255;  // header and footer texts are cut here
constexpr std::int32_t kMaxRays = 100;

std::string cut(std::string text) {
  if (text.size() > kMaxText) text.resize(kMaxText);
  return text;
}

// A colour component times 255, truncated; a hue or saturation that is not
// a number gives 0.
std::int32_t component_byte(float c) {
  const float v = c * 255.0f;
  if (v >= 0.0f && v < 256.0f) return static_cast<std::int32_t>(v);
  return v >= 256.0f ? 255 : 0;
}

// Draws a text in the given font and puts the caller's font back.
void draw_in_font(std::int32_t font, float x, float y, std::int32_t ipos, float height,
                  std::string_view text) {
  std::int32_t saved = 0;
  gfonnum_(saved);
  dfonnum_(font);
  ppagcha_(x, y, ipos, height, height, 0.0f, text);
  dfonnum_(saved);
}

// The leaf's design: end points of its seven arcs and four segments in a box
// 9.1 wide and 8.9 high, lower tip at the origin, reaching to negative x.
struct Piece {
  float u1, v1, u2, v2;
};
constexpr std::array<Piece, 7> kLeafArcs = {{{0.0f, 0.0f, -1.2f, 0.4f},
                                             {-8.3f, 2.4f, -6.3f, 0.4f},
                                             {-8.3f, 7.1f, -9.1f, 8.9f},
                                             {-9.1f, 8.9f, -7.8f, 8.4f},
                                             {-1.1f, 6.4f, -3.1f, 8.4f},
                                             {-1.1f, 2.4f, -0.3f, 0.7f},
                                             {-0.3f, 0.7f, 0.0f, 0.0f}}};
constexpr std::array<Piece, 4> kLeafSegments = {{{-1.2f, 0.4f, -6.3f, 0.4f},
                                                 {-8.3f, 2.4f, -8.3f, 7.1f},
                                                 {-7.8f, 8.4f, -3.1f, 8.4f},
                                                 {-1.1f, 6.4f, -1.1f, 2.4f}}};
// Drawing order: arc number (1..7) or minus the segment number.
constexpr std::array<int, 11> kLeafOrder = {1, -1, 2, -2, 3, 4, -3, 5, -4, 6, 7};

}  // namespace

void ppaghea_(std::string_view header) {
  sdr_wfilcom("begin ppaghea_");
  std::string date(26, ' ');
  gasdati_(date);
  const std::string text = cut(std::string(common::trimmed(header)) + "  " + date);
  const float y = pagsiz.tpy - heapos.dishea;
  float x = 0.2f;
  if (heapos.ipohea == 0)
    x = 0.5f * pagsiz.tpx;
  else if (heapos.ipohea == 1)
    x = pagsiz.tpx - 0.2f;
  draw_in_font(heafon.ifonh, x, y, heapos.ipohea, heafon.hfonh, text);
  sdr_wfilcom("end   ppaghea_");
}

void ppagfoo_(std::string_view foot) {
  sdr_wfilcom("begin ppagfoo_");
  std::string text = std::string(common::trimmed(foot)) + " " + std::string(npsfil.psfil.trimmed());
  if (pagnum.npage != 1) {
    // I3, widened to the digits a page number beyond 999 needs.
    std::string number = common::format_i(pagnum.npage, 3);
    if (number.find('*') != std::string::npos) number = std::to_string(pagnum.npage);
    text += " - Page" + number;
  }
  draw_in_font(foofon.ifonf, 0.2f, 0.2f, -1, foofon.hfonf, cut(std::move(text)));
  sdr_wfilcom("end   ppagfoo_");
}

void ppaginfo() {
  const auto pair = [](float a, float b) {
    return "   " + common::format_f(a, 8, 2) + common::format_f(b, 8, 2);
  };
  common::print_line("          / paper type: " + std::string(papers.paptyp.view()));
  common::print_line("          / paper size: " + pair(papers.papsizx, papers.papsizy));
  common::print_line("          / page  size: " + pair(pagsiz.tpx, pagsiz.tpy));
  common::print_line("          / page origin:" + pair(pagori.popagx, pagori.popagy));
}

void ppagcor_() {
  sdr_wfilcom("begin ppagcor_");
  ppagrco_(0.0f, 0.0f, pagsiz.tpx, pagsiz.tpy, pagsiz.tpy / 20.0f);
  sdr_wfilcom("end   ppagcor_");
}

// The rectangle has the figure's size but stands at the page origin.
void pfigcor_() { ppagrco_(0.0f, 0.0f, figsiz.rx, figsiz.ry, figsiz.ry / 20.0f); }

void ppagpar_(float orix, float oriy, float sizx, float sizy, float angle) {
  float d = 0.0f;
  if (!(std::fabs(angle - 90.0f) < 1.0e-6f)) d = sizy / std::tan(angle * 3.14159f / 180.0f);
  dpagppo_(orix, oriy);
  ppagpmo_(orix + sizx, oriy);
  ppagpmo_(orix + sizx + d, oriy + sizy);
  ppagpmo_(orix + d, oriy + sizy);
  ppagpmo_(orix, oriy);
}

// With ipos -1 the pieces join into one closed path from the lower tip; any
// other ipos mirrors the design and swaps the ends given to cellarc_, each
// arc then running back through its angles so that it starts at the same
// end, while the segments run from their second point to their first.
void ppaglea_(float x0, float y0, float sx, float sy, std::int32_t ipos) {
  const float fpos = static_cast<float>(ipos);
  const auto page_x = [&](float u) { return x0 - fpos * u * sx / 9.1f; };
  const auto page_y = [&](float v) { return y0 + v * sy / 8.9f; };
  const float a = 2.0f * sx / 9.1f;
  const float b = 2.0f * sy / 8.9f;
  const bool left = ipos == -1;

  for (const int piece : kLeafOrder) {
    if (piece < 0) {
      const Piece& s = kLeafSegments[static_cast<std::size_t>(-piece - 1)];
      if (left)
        ppaglin_(page_x(s.u1), page_y(s.v1), page_x(s.u2), page_y(s.v2));
      else
        ppaglin_(page_x(s.u2), page_y(s.v2), page_x(s.u1), page_y(s.v1));
      continue;
    }
    const Piece& p = kLeafArcs[static_cast<std::size_t>(piece - 1)];
    float xc = 0, yc = 0, t1 = 0, t2 = 0;
    if (left)
      cellarc_(page_x(p.u1), page_y(p.v1), page_x(p.u2), page_y(p.v2), a, b, xc, yc, t1, t2);
    else
      cellarc_(page_x(p.u2), page_y(p.v2), page_x(p.u1), page_y(p.v1), a, b, xc, yc, t1, t2);
    const bool forward = (piece != 2 && piece != 5) == left;
    if (forward)
      ppagell_(xc, yc, a, b, 0.0f, t1, t2, 3.0f);
    else
      ppagell_(xc, yc, a, b, 0.0f, t2, t1, -3.0f);
  }
}

void pfiglea_(float x0, float y0, float sx, float sy, std::int32_t ipos) {
  float px = 0, py = 0, ex = 0, ey = 0;
  cfigpag_(x0, y0, px, py);
  gfigsca_(ex, ey);
  ppaglea_(px, py, sx / ex, sy / ey, ipos);
}

void gleadim_(float x0, float y0, float sx, float sy, std::int32_t ipos, float& sxe, float& sye,
              float& x1, float& x2, float& y1, float& y2, float& yt) {
  const float fpos = static_cast<float>(ipos);
  x1 = x0 + fpos * 0.12f * sx;
  x2 = x0 + fpos * 0.913f * sx;
  y1 = y0 + 0.045f * sy;
  y2 = y0 + 0.945f * sy;
  yt = 0.07f * sy;
  sxe = std::fabs(x2 - x1);
  sye = std::fabs(y2 - y1);
}

// The star polygon holds 2 * nray + 1 points, so every count the check lets
// through fits; no rays at all has no polygon and is refused.
void ppagsun_(float ox, float oy, float rsun, float rray, std::int32_t nray, float hues, float sats,
              float huer, float satr) {
  if (nray > kMaxRays) uperror_("ppagsun_: nray must be < 100");
  if (nray < 1) {
    common::list_print("*** ppagsun_: nray=", nray);
    uperror_("ppagsun_: nray must be > 0");
  }
  float r0 = 0, g0 = 0, b0 = 0;
  glinrgb_(r0, g0, b0);

  std::array<float, 2 * kMaxRays + 1> px{}, py{};
  const std::int32_t npoints = 2 * nray + 1;
  for (std::int32_t k = 1; k <= npoints; ++k) {
    const float angle = static_cast<float>(k - 1) * kPi / static_cast<float>(nray);
    const float radius = k % 2 == 1 ? rray : rsun;
    px[static_cast<std::size_t>(k - 1)] = ox + radius * std::sin(angle);
    py[static_cast<std::size_t>(k - 1)] = oy + radius * std::cos(angle);
  }
  const auto star = [&] {
    dpagppo_(px[0], py[0]);
    for (std::size_t k = 1; k < static_cast<std::size_t>(npoints); ++k) ppagpmo_(px[k], py[k]);
  };

  dfilzon_();
  dlinhsb_(huer, satr, 1.0f);
  star();
  pfilzon_();
  dlincol_("n");
  star();

  dlinhsb_(hues, sats, 1.0f);
  dfilzon_();
  ppagcir_(ox, oy, rsun, 1.0f, 360.0f, 1.0f);
  pfilzon_();
  dlincol_("n");
  ppagcir_(ox, oy, rsun, 1.0f, 360.0f, 1.0f);

  dlinrgb_(r0, g0, b0);
}

void ppagptl_(float orix, float oriy, std::int32_t ipos, float sizx, float sizy, float angle,
              float h, float s) {
  // The bitmap is read column by column, 50 one-digit fields at a time.
  std::vector<std::int32_t> image(static_cast<std::size_t>(kLogoColumns) * kLogoRows);
  constexpr std::size_t kRecord = 50;
  for (std::size_t first = 0; first < kLogoBitmap.size(); first += kRecord) {
    for (std::size_t k = first; k < first + kRecord; ++k) {
      const std::size_t column = k / kLogoRows;
      const std::size_t row = k % kLogoRows;
      image[column + static_cast<std::size_t>(kLogoColumns) * row] = kLogoBitmap[k] == '1' ? 1 : 0;
    }
  }

  float r = 0, g = 0, b = 0;
  chsbrgb_(h, s, 1.0f, r, g, b);
  std::int32_t ir = component_byte(r);
  std::int32_t ig = component_byte(g);
  std::int32_t ib = component_byte(b);
  std::int32_t colour = 0;
  crgbico_(ir, ig, ib, colour);
  std::int32_t w = 255, white = 0;
  crgbico_(w, w, w, white);
  for (auto& pixel : image) pixel = pixel == 0 ? white : colour;

  ppagima_(orix, oriy, ipos, sizx, sizy, angle, image, kLogoColumns, kLogoRows);
}

}  // namespace peltalib
