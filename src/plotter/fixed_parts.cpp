// The fixed parts of the plotter's figure around the field lines: first the
// title, the shaded magnetosphere, the magnetopause and bow shock, the axes,
// the caption and the two arrows; after the lines, the Earth and the frame.
// The page of the dialogue draws them with the library's figure routines as
// they always were; a page with the colour bar, another region or boundaries
// from the solar wind cuts every one of them to the frame (frame_drawing.hpp).
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "boundaries/boundaries.hpp"
#include "common/fixed_text.hpp"
#include "common/list_output.hpp"
#include "graphics/peltalib.hpp"
#include "graphics/state.hpp"
#include "grid/fieldmodel.hpp"
#include "plotter/fieldplot.hpp"
#include "plotter/figure_placement.hpp"
#include "plotter/frame_drawing.hpp"
#include "plotter/page_parts.hpp"

namespace fieldplot {
namespace {

constexpr float kTitleHeight = 0.4f;
constexpr float kBodyLength = 11.0f, kBodyWidth = 0.3f, kHeadLength = 1.5f, kHeadWidth = 1.5f;
constexpr float kDegree = 0.017453292f;  // radians, as the figure routines take it

// A filled arrow from the origin with its outline drawn over it in black.
void arrow(std::string_view colour, float angle) {
  peltalib::dlincol_(colour);
  peltalib::dfilzon_();
  peltalib::pfigarr_(0.0f, 0.0f, -1, kBodyLength, kBodyWidth, kHeadLength, kHeadWidth, angle);
  peltalib::pfilzon_();
  peltalib::dlincol_("n");
  peltalib::dlinwid_(1);
  peltalib::pfigarr_(0.0f, 0.0f, -1, kBodyLength, kBodyWidth, kHeadLength, kHeadWidth, angle);
}

// The same arrow cut to the frame: its outline (the nine points of the
// library's arrow, in figure units, times `scale`) filled and drawn inside
// the frame.
void arrow_in_frame(std::string_view colour, float angle, float scale) {
  const float l = kBodyLength * scale, w = kBodyWidth / 2.0f * scale,
              hl = (kBodyLength - kHeadLength) * scale, hw = kHeadWidth / 2.0f * scale;
  const float ox[9] = {0.0f, 0.0f, hl, hl, l, hl, hl, 0.0f, 0.0f};
  const float oz[9] = {0.0f, -w, -w, -hw, 0.0f, hw, w, w, 0.0f};
  std::array<float, 9> x{}, z{};
  for (std::size_t i = 0; i < 9; ++i)
    peltalib::cplarot_(0.0f, 0.0f, angle, ox[i], oz[i], x[i], z[i]);
  peltalib::dlincol_(colour);
  fill_in_frame(x, z);
  peltalib::dlincol_("n");
  peltalib::dlinwid_(1);
  draw_in_frame(x, z, 9);
}

// The arrows of the fixed -20..20 region are 11 Earth radii long; another
// region gets them in the same proportion to its narrower side, so that
// they stay inside a close-up view.
float arrow_scale(const PageOptions& options) {
  if (!options.extent) return 1.0f;
  const float xspan = options.extent->xmax - options.extent->xmin;
  const float zspan = options.extent->zmax - options.extent->zmin;
  return std::min(xspan, zspan) / 40.0f;
}

// Texts of the page options in which "R_E" (Earth radii) is written as R
// with a smaller, lowered E.
constexpr float kSubscriptSize = 0.7f, kSubscriptDrop = 0.3f;

template <typename Piece>
void for_each_piece(std::string_view text, Piece piece) {
  while (!text.empty()) {
    const std::size_t at = text.find("R_E");
    if (at == std::string_view::npos) {
      piece(text, false);
      return;
    }
    piece(text.substr(0, at + 1), false);
    piece(text.substr(at + 2, 1), true);
    text.remove_prefix(at + 3);
  }
}

float radii_text_width(std::string_view text, float size) {
  std::int32_t font = 0;
  peltalib::gfonnum_(font);
  float width = 0;
  for_each_piece(text, [&](std::string_view piece, bool subscript) {
    const float h = subscript ? size * kSubscriptSize : size;
    float w = 0;
    peltalib::cchawid_(piece, font, h, h, w);
    width = width + w;
  });
  return width;
}

// Left end of the baseline at (x, y) page cm, turned by `angle` degrees.
void draw_radii_text(float x, float y, float size, float angle, std::string_view text) {
  std::int32_t font = 0;
  peltalib::gfonnum_(font);
  const float c = std::cos(angle * kDegree), s = std::sin(angle * kDegree);
  for_each_piece(text, [&](std::string_view piece, bool subscript) {
    const float h = subscript ? size * kSubscriptSize : size;
    const float drop = subscript ? size * kSubscriptDrop : 0.0f;
    peltalib::ppagcha_(x + drop * s, y - drop * c, -1, h, h, angle, piece);
    float w = 0;
    peltalib::cchawid_(piece, font, h, h, w);
    x = x + w * c;
    y = y + w * s;
  });
}

// The axis titles of a page with units, placed where pfiglabx and pfiglaby
// place a title of their width.
void draw_axis_titles_in_radii(std::string_view x_title, std::string_view z_title) {
  using namespace peltalib;
  const float wx = radii_text_width(x_title, labsiz.tlax);
  labsiz.dlxax = grasiz.dgxax + grasiz.tgrax + labsiz.tlax;
  const float yx = grapos.ipgrax == 0 ? figori.yz - labsiz.dlxax - labsiz.tlax
                                      : figori.yz + figsiz.ry + labsiz.dlxax;
  draw_radii_text(figori.xz + figsiz.rx / 2.0f - wx / 2.0f, yx, labsiz.tlax, 0.0f, x_title);

  const float wz = radii_text_width(z_title, labsiz.tlay);
  float one = 0;
  cchawid_("1", fonnum.nufon, grasiz.tgray, grasiz.tgray, one);
  labsiz.dlyay = static_cast<float>(grasiz.ncgray) * one + grasiz.dgyay + one;
  const float xz = grapos.ipgray == 0 ? figori.xz - labsiz.dlyay
                                      : figori.xz + figsiz.rx + labsiz.dlyay + labsiz.tlay;
  draw_radii_text(xz, figori.yz + figsiz.ry / 2.0f - wz / 2.0f, labsiz.tlay, 90.0f, z_title);
}

std::string_view title(const FigurePlacement& placement, const std::string& psfile) {
  // Centred at x: it fits when neither half runs off the page.
  const float x = 0.75f * placement.width * 0.5f + placement.x0;
  std::int32_t font = 0;
  peltalib::gfonnum_(font);
  float width = 0, page_x = 0, page_y = 0;
  peltalib::cchawid_(psfile, font, kTitleHeight, kTitleHeight, width);
  peltalib::gpagsiz_(page_x, page_y);
  if (x - width / 2.0f >= 0.0f && x + width / 2.0f <= page_x) return psfile;
  // Too wide (a long path): its last component, which carries the tilt and
  // the label.
  const std::string_view name = common::trimmed(psfile);
  const std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// The magnetopause and the bow shock as the dialogue's page draws them.
void draw_fixed_boundaries() {
  const auto& g = fieldmodel::dim_grid;
  common::list_print("magnetopause KV");
  std::array<float, 221> romagx{}, romagy{};
  std::int32_t nmagpau = 0;
  boundaries::comagpau_kv(romagx, romagy, nmagpau);

  // Inside the magnetopause, closed along the left edge: light grey.
  peltalib::dlinrgb_(0.9f, 0.9f, 0.9f);
  peltalib::dfilzon_();
  peltalib::pfigcur_(romagx, romagy, nmagpau);
  peltalib::pfigpmo_(g.x1, g.y2);
  peltalib::pfigpmo_(g.x1, g.y1);
  peltalib::pfigpmo_(romagx[0], g.y1);
  peltalib::pfilzon_();
  // Outside, closed along the right edge: pale yellow.
  peltalib::dlinrgb_(1.0f, 1.0f, 0.9f);
  peltalib::dfilzon_();
  peltalib::pfigcur_(romagx, romagy, nmagpau);
  peltalib::pfigpmo_(g.x2, g.y2);
  peltalib::pfigpmo_(g.x2, g.y1);
  peltalib::pfigpmo_(romagx[0], g.y1);
  peltalib::pfilzon_();
  // The magnetopause: thick orange.
  peltalib::dlinhsb_(1.0f / 9.0f, 1.0f, 1.0f);
  peltalib::dlinwid_(9);
  peltalib::pfigcur_(romagx, romagy, nmagpau);
  peltalib::dlincol_("n");

  common::list_print("bow shock");
  std::array<float, 1072> bowshox{}, bowshoz{};
  std::int32_t nbow = 0;
  boundaries::cobowsho2(bowshox, bowshoz, nbow);
  // Beyond the Z limits the bow shock is brought onto the edges at X = 2.9.
  for (std::size_t i = 0; i < bowshoz.size(); ++i) {
    if (bowshoz[i] < g.y1) {
      bowshoz[i] = g.y1;
      bowshox[i] = 2.9f;
    }
  }
  for (std::size_t i = 0; i < bowshoz.size(); ++i) {
    if (bowshoz[i] > g.y2) {
      bowshoz[i] = g.y2;
      bowshox[i] = 2.9f;
    }
  }
  peltalib::dlincol_("g");
  peltalib::dlinwid_(9);
  peltalib::pfigcur_(bowshox, bowshoz, nbow);
  peltalib::dlincol_("n");
  peltalib::dlinwid_(3);
}

// The boundaries cut to the frame: the fixed shapes, or those of the solar
// wind. Returns the noses (magnetopause, bow shock) for the caption.
std::pair<float, float> draw_boundaries_in_frame(const PageOptions& options) {
  const auto& g = fieldmodel::dim_grid;
  std::vector<float> mx, mz;
  std::int32_t n = 0;
  float nose = 12.0f;
  if (const auto& wind = options.solar_wind) {
    float alpha = 0;
    boundaries::shue_parameters(wind->pdyn, wind->bz, nose, alpha);
    common::list_print("magnetopause Shue et al. (1998)");
    common::list_print("r0=", nose, " alpha=", alpha);
    mx.resize(boundaries::kShuePoints);
    mz.resize(boundaries::kShuePoints);
    boundaries::shue_magnetopause(nose, alpha, mx, mz, n);
  } else {
    common::list_print("magnetopause KV");
    mx.resize(221);
    mz.resize(221);
    boundaries::comagpau_kv(mx, mz, n);
  }
  // Outside the magnetopause pale yellow: the whole frame, then the inside
  // over it in light grey, closed far down the tail.
  const float frame_x[4] = {g.x1, g.x2, g.x2, g.x1};
  const float frame_z[4] = {g.y1, g.y1, g.y2, g.y2};
  peltalib::dlinrgb_(1.0f, 1.0f, 0.9f);
  fill_in_frame(frame_x, frame_z);
  float tail = g.x1;
  for (const float x : mx) tail = std::min(tail, x);
  std::vector<float> ix(mx.begin(), mx.end()), iz(mz.begin(), mz.end());
  ix.push_back(tail - 1.0f);
  iz.push_back(mz.back());
  ix.push_back(tail - 1.0f);
  iz.push_back(mz.front());
  peltalib::dlinrgb_(0.9f, 0.9f, 0.9f);
  fill_in_frame(ix, iz);
  peltalib::dlinhsb_(1.0f / 9.0f, 1.0f, 1.0f);
  peltalib::dlinwid_(9);
  draw_in_frame(mx, mz, n);
  peltalib::dlincol_("n");

  common::list_print("bow shock");
  std::array<float, 1072> bx{}, bz{};
  std::int32_t nbow = 0;
  boundaries::cobowsho2(bx, bz, nbow);
  float shock_nose = 13.5f;
  if (const auto& wind = options.solar_wind) {
    // Today's curve scaled about the Earth, its nose r0 + stand-off out.
    shock_nose = nose + boundaries::bow_shock_standoff(nose, wind->mach);
    const float scale = shock_nose / 13.5f;
    for (std::size_t i = 0; i < bx.size(); ++i) {
      bx[i] = bx[i] * scale;
      bz[i] = bz[i] * scale;
    }
    common::list_print("nose=", shock_nose, " mach=", wind->mach);
  }
  peltalib::dlincol_("g");
  peltalib::dlinwid_(9);
  draw_in_frame(bx, bz, nbow);
  peltalib::dlincol_("n");
  peltalib::dlinwid_(3);
  return {nose, shock_nose};
}

// The graduations: those of the dialogue's page, or steps and a format
// chosen by the library for another region, referred to 0 when it is shown.
void draw_axes(const PageOptions& options) {
  if (!options.extent) {
    peltalib::pfiggrax(0.0f, 5.0f, 1.0f, "(f4.0)");
    peltalib::pfiggray(0.0f, 5.0f, 1.0f, "(f4.0)");
    return;
  }
  const auto& g = fieldmodel::dim_grid;
  // Two to nine big intervals: -20..20 gets the steps 5 and 1 of the
  // dialogue's page.
  peltalib::dstinum_(2, 9);
  auto axis = [](float low, float high, bool along_x) {
    float a1 = 0, a2 = 0, big = 0, small = 0;
    std::string format(8, ' ');
    peltalib::cfiggra_(low, high, a1, a2, big, small, format);
    const float reference = (low <= 0.0f && high >= 0.0f) ? 0.0f : a1;
    if (along_x)
      peltalib::pfiggrax(reference, big, small, format);
    else
      peltalib::pfiggray(reference, big, small, format);
  };
  axis(g.x1, g.x2, true);
  axis(g.y1, g.y2, false);
}

std::string shortest(float v) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  return std::string(buffer, end);
}

std::string two_decimals(float v) {
  char buffer[32];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2).ptr;
  return std::string(buffer, end);
}

// Under the figure: the boundary models and the solar wind that shaped them.
void draw_solar_wind_caption(const SolarWind& wind, float nose, float shock_nose,
                             const FigurePlacement& p) {
  const std::string magnetopause = "Magnetopause: Shue et al. (1998), Pdyn " + shortest(wind.pdyn) +
                                   " nPa, Bz " + shortest(wind.bz) + " nT, nose at " +
                                   two_decimals(nose) + " R_E";
  const std::string shock = "Bow shock: nose at " + two_decimals(shock_nose) + " R_E (Mach " +
                            shortest(wind.mach) + ", Farris and Russell 1994)";
  peltalib::dlincol_("n");
  draw_radii_text(p.x0, p.y0 - 2.5f, 0.35f, 0.0f, magnetopause);
  draw_radii_text(p.x0, p.y0 - 3.1f, 0.35f, 0.0f, shock);
}

// The Earth cut to the frame: each half filled, then the outline and the
// diameter between them, through the points the figure circle routine uses.
void earth_in_frame() {
  auto arc = [](float from, float to, std::vector<float>& x, std::vector<float>& z) {
    const float step = 5.0f;
    // The algorithm's own rounding, of a count that is never negative.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    const auto n = static_cast<std::int32_t>(std::fabs(to - from) / step + 0.5f);
    for (std::int32_t i = 0; i <= n; ++i) {
      const float t = (from + static_cast<float>(i) * step) * kDegree;
      x.push_back(std::cos(t));
      z.push_back(std::sin(t));
    }
  };
  std::vector<float> x, z;
  peltalib::dlincol_("c");
  peltalib::dlinwid_(3);
  arc(90.0f, 270.0f, x, z);
  fill_in_frame(x, z);
  x.clear();
  z.clear();
  peltalib::dlincol_("y");
  arc(-90.0f, 90.0f, x, z);
  fill_in_frame(x, z);
  x.clear();
  z.clear();
  peltalib::dlincol_("n");
  arc(0.0f, 360.0f, x, z);
  draw_in_frame(x, z, static_cast<std::int32_t>(x.size()));
  const float dx[2] = {0.0f, 0.0f}, dz[2] = {-1.0f, 1.0f};
  draw_in_frame(dx, dz, 2);
}

}  // namespace

void draw_fixed_parts_before_lines(const NameFields& fields) {
  draw_fixed_parts_before_lines(fields, PageOptions{});
}

void draw_fixed_parts_before_lines(const NameFields& fields, const PageOptions& options) {
  const auto& g = fieldmodel::dim_grid;
  const FigurePlacement p = figure_placement(options);
  peltalib::dlabsiz_(0.4f, 0.4f);
  peltalib::dstipos_("oi", "oi");

  const std::string given = options.title ? common::padded(*options.title, 255) : std::string();
  peltalib::ppagcha_(0.75f * p.width * 0.5f + p.x0, p.y0 + p.height + 1.0f, 0, kTitleHeight,
                     kTitleHeight, 0.0f,
                     options.title ? std::string_view(given) : title(p, fields.psfile));

  std::pair<float, float> noses{12.0f, 13.5f};
  if (options.inside_frame_only())
    noses = draw_boundaries_in_frame(options);
  else
    draw_fixed_boundaries();

  draw_axes(options);
  if (options.legend) {
    draw_axis_titles_in_radii("X GSM (R_E)", "Z GSM (R_E)");
  } else {
    peltalib::pfiglabx("X GSM");
    peltalib::pfiglaby("Z GSM");
  }
  peltalib::pfigfra_();

  const std::string bid = common::padded(" theta=" + fields.valdip, 255);
  common::list_print(common::trimmed(bid));
  if (options.extent) {
    // Near the upper left corner, where the dialogue's page puts it.
    peltalib::pfigcha_(g.x1 + (g.x2 - g.x1) / 40.0f, g.y1 + 37.0f * (g.y2 - g.y1) / 40.0f, -1, 0.5f,
                       0.5f, 0.0f, common::trimmed(bid));
  } else {
    peltalib::pfigcha_(-19.0f, 17.0f, -1, 0.5f, 0.5f, 0.0f, common::trimmed(bid));
  }

  if (options.inside_frame_only()) {
    const float scale = arrow_scale(options);
    arrow_in_frame("b", 90.0f - fields.dta, scale);  // the dipole axis
    arrow_in_frame("r", -fields.dta, scale);         // the equator
  } else {
    arrow("b", 90.0f - fields.dta);
    arrow("r", -fields.dta);
  }

  if (options.legend) draw_colour_bar(p, fields.bj == 'J');
  if (options.solar_wind)
    draw_solar_wind_caption(*options.solar_wind, noses.first, noses.second, p);
}

void draw_fixed_parts_after_lines() { draw_fixed_parts_after_lines(PageOptions{}); }

void draw_fixed_parts_after_lines(const PageOptions& options) {
  if (options.inside_frame_only()) {
    earth_in_frame();
    peltalib::dlincol_("n");
    peltalib::pfigfra_();
    return;
  }
  // The Earth: night half cyan, day half yellow, outlined in black.
  peltalib::dlincol_("c");
  peltalib::dlinwid_(3);
  peltalib::dfilzon_();
  peltalib::pfigcir_(0.0f, 0.0f, 1.0f, 90.0f, 270.0f, 5.0f);
  peltalib::pfilzon_();
  peltalib::dlincol_("y");
  peltalib::dfilzon_();
  peltalib::pfigcir_(0.0f, 0.0f, 1.0f, -90.0f, 90.0f, 5.0f);
  peltalib::pfilzon_();
  peltalib::dlincol_("n");
  peltalib::pfigcir_(0.0f, 0.0f, 1.0f, 0.0f, 360.0f, 5.0f);
  peltalib::pfiglin_(0.0f, -1.0f, 0.0f, 1.0f);
  peltalib::dlincol_("n");
  peltalib::pfigfra_();
}

}  // namespace fieldplot
