// The fixed parts of the plotter's figure around the field lines: first the
// title, the shaded magnetosphere, the magnetopause and bow shock, the axes,
// the caption and the two arrows; after the lines, the Earth and the frame.
#include <array>
#include <string>

#include "boundaries/boundaries.hpp"
#include "common/fixed_text.hpp"
#include "common/list_output.hpp"
#include "graphics/peltalib.hpp"
#include "grid/fieldmodel.hpp"
#include "plotter/fieldplot.hpp"
#include "plotter/figure_placement.hpp"

namespace fieldplot {
namespace {

constexpr float kTitleHeight = 0.4f;
constexpr float kBodyLength = 11.0f, kBodyWidth = 0.3f, kHeadLength = 1.5f, kHeadWidth = 1.5f;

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

}  // namespace

std::string_view title(const std::string& psfile) {
  // Centred at x: it fits when neither half runs off the page.
  const float x = 0.75f * kFigurePlacement.width * 0.5f + kFigurePlacement.x0;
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

void draw_fixed_parts_before_lines(const NameFields& fields) {
  const auto& g = fieldmodel::dim_grid;
  peltalib::dlabsiz_(0.4f, 0.4f);
  peltalib::dstipos_("oi", "oi");

  const FigurePlacement& fig = kFigurePlacement;
  peltalib::ppagcha_(0.75f * fig.width * 0.5f + fig.x0, fig.y0 + fig.height + 1.0f, 0, kTitleHeight,
                     kTitleHeight, 0.0f, title(fields.psfile));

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

  peltalib::pfiggrax(0.0f, 5.0f, 1.0f, "(f4.0)");
  peltalib::pfiggray(0.0f, 5.0f, 1.0f, "(f4.0)");
  peltalib::pfiglabx("X GSM");
  peltalib::pfiglaby("Z GSM");
  peltalib::pfigfra_();

  const std::string bid = common::padded(" theta=" + fields.valdip, 255);
  common::list_print(common::trimmed(bid));
  peltalib::pfigcha_(-19.0f, 17.0f, -1, 0.5f, 0.5f, 0.0f, common::trimmed(bid));

  arrow("b", 90.0f - fields.dta);  // the dipole axis
  arrow("r", -fields.dta);         // the equator
}

void draw_fixed_parts_after_lines() {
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
