// The page pen: pen-up and pen-down moves in page centimetres, clamped to ten
// page sizes, rotated for landscape pages, and counted into the page extents
// that the bounding boxes come from. Also the page setters and paper types.
#include <cmath>
#include <string>

#include "common/list_output.hpp"
#include "graphics/document/paper_and_font_tables.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

// Steps 2 to 7 shared by both moves: sheet point, clamp, rotation, output,
// counters and extents.
template <class Driver>
void pen_move(float x, float y, Driver driver_routine, std::int32_t& counter) {
  // From here on the point includes the page origin: with an origin of 0.8, x = 1 becomes 1.8.
  float xs = x + pagori.popagx;
  float ys = y + pagori.popagy;
  const float xlim = 10.0f * pagsiz.tpx;
  const float ylim = 10.0f * pagsiz.tpy;
  // The sign is kept, so with a width of 19.4 a value of -500 becomes -194, and infinity is
  // clamped too. NaN would fail the comparison and pass through, which is why both callers turn it
  // away first.
  if (std::fabs(xs) > xlim) xs = std::copysign(xlim, xs);
  if (std::fabs(ys) > ylim) ys = std::copysign(ylim, ys);
  float x1 = 0, y1 = 0, apl = 0;
  uporlan(xs, ys, 0.0f, x1, y1, apl);
  // The driver gets the rotated point, while the pen position and extents below stay in unrotated
  // page axes.
  driver_routine(x1, y1);
  counter += 1;
  penpos.pepox = xs;
  penpos.pepoy = ys;
  // Each side has its own test: a negative xs cannot lower the minimum but may still raise the
  // maximum.
  if (xs >= 0) boupag.xminb = std::fmin(boupag.xminb, xs);
  if (ys >= 0) boupag.yminb = std::fmin(boupag.yminb, ys);
  if (xs <= pagsiz.tpx) boupag.xmaxb = std::fmax(boupag.xmaxb, xs);
  if (ys <= pagsiz.tpy) boupag.ymaxb = std::fmax(boupag.ymaxb, ys);
  sdr_updbbox();
}

}  // namespace

// Infinity gives 0 here and is left to the clamp in pen_move.
void uchknan_(float x, std::int32_t& inan) { inan = std::isnan(x) ? 1 : 0; }

void uporlan(float xp, float yp, float angle, float& x1, float& y1, float& apl) {
  if (pagfor.iorpag == 1) {
    // Landscape is a quarter turn within the upright sheet: on A4, 20.99 cm wide, the point (5, 2)
    // goes to (18.99, 5) and an angle of 0 becomes 90.
    x1 = papers.papsizx - yp;
    y1 = xp;
    apl = 90.0f + angle;
  } else {
    x1 = xp;
    y1 = yp;
    apl = angle;
  }
}

// Both coordinates are tested before returning, so two NaNs give two warnings. A refused move
// leaves pen, counter and extents unchanged.
void ppagpmo_(float tox, float toy) {
  std::int32_t nanx = 0, nany = 0;
  uchknan_(tox, nanx);
  uchknan_(toy, nany);
  if (nanx == 1) upwarni_("ppagpmo: tox is NaN");
  if (nany == 1) upwarni_("ppagpmo: toy is NaN");
  if (nanx == 1 || nany == 1) return;
  pen_move(tox, toy, sdr_ppagpmo, numvec.nbpmo);
}

void dpagppo_(float pox, float poy) {
  std::int32_t nanx = 0, nany = 0;
  uchknan_(pox, nanx);
  uchknan_(poy, nany);
  if (nanx == 1) upwarni_("ppagpmo: pox is NaN");
  if (nany == 1) upwarni_("ppagpmo: poy is NaN");
  if (nanx == 1 || nany == 1) return;
  pen_move(pox, poy, sdr_dpagppo, numvec.nbppo);
}

// Returns the clamped position with the origin included, not the arguments of the last move: with
// an origin of 0.8, a move to (1, 2) reads back as (1.8, 2.8).
void gpagppo_(float& pox, float& poy) {
  pox = penpos.pepox;
  poy = penpos.pepoy;
}

void dfilzon_() { sdr_dfilzon(); }
void pfilzon_() { sdr_pfilzon(); }

void dpagsiz_(float pagsix, float pagsiy) {
  pagsiz.tpx = pagsix;
  pagsiz.tpy = pagsiy;
}
void gpagsiz_(float& pagsix, float& pagsiy) {
  pagsix = pagsiz.tpx;
  pagsiy = pagsiz.tpy;
}
void dpagori_(float pagorx, float pagory) {
  pagori.popagx = pagorx;
  pagori.popagy = pagory;
}
void gpagori_(float& pagorx, float& pagory) {
  pagorx = pagori.popagx;
  pagory = pagori.popagy;
}
void dpagsca_(float scax, float scay) {
  pagsca.zomx = scax;
  pagsca.zomy = scay;
}
void gpagsca_(float& scax, float& scay) {
  scax = pagsca.zomx;
  scay = pagsca.zomy;
}

// PNG pages only; PostScript, PDF and SVG pages are drawn in points.
void dpagres_(std::int32_t idpi) {
  // Both limits are accepted. uperror_ ends the run, so a refused value is not stored.
  if (idpi < 10 || idpi > 2400) {
    common::list_print("*** dpagres_: idpi= ", idpi);
    uperror_("dpagres_: idpi must be GE 10 and LE 2400");
  }
  pagres.idpi = idpi;
}
void gpagres_(std::int32_t& idpi) { idpi = pagres.idpi; }

void dpagfor_(std::string_view pl) {
  // Only the first character counts, and in lower case: "landscape" works, "L" does not. An empty
  // argument becomes a blank and ends in the error branch.
  const char c = pl.empty() ? ' ' : pl[0];
  if (c == 'p') {
    if (pagfor.iorpag == 0) {
      common::list_print("PELTALIB / page format already in Portrait,", "tpx,tpy=", pagsiz.tpx,
                         pagsiz.tpy);
    } else {
      std::swap(pagsiz.tpx, pagsiz.tpy);
      pagfor.iorpag = 0;
      common::list_print("PELTALIB / page format changed to Portrait, ", "tpx,tpy=", pagsiz.tpx,
                         pagsiz.tpy);
    }
  } else if (c == 'l') {
    if (pagfor.iorpag == 1) {
      common::list_print("PELTALIB / page format already in Lanscape, ", "tpx,tpy=", pagsiz.tpx,
                         pagsiz.tpy);
    } else {
      // Swapped only on a real change, so asking twice does not undo it: 19.4 x 28.1 becomes 28.1
      // x 19.4 and stays so. The paper size is left upright, as uporlan needs it.
      std::swap(pagsiz.tpx, pagsiz.tpy);
      pagfor.iorpag = 1;
      common::list_print("PELTALIB / page format changed to Lanscape, ", "tpx,tpy=", pagsiz.tpx,
                         pagsiz.tpy);
    }
  } else {
    uperror_("dpagfor_: only \"p\" or \"l\"");
  }
}

void gpagfor_(std::string& pl) { common::assign_padded(pl, pagfor.iorpag == 1 ? "l" : "p"); }

void dpaptyp_(std::string_view paptype) {
  // Only the stored name is cut to nine characters, the name width of the paper table; the search
  // compares the whole argument.
  const std::string asked =
      common::padded(paptype.substr(0, std::min<std::size_t>(paptype.size(), 9)), 9);
  for (std::int32_t i = 0; i < papall.npap; ++i) {
    // Blank-padded comparison: trailing blanks of either side do not count.
    if (common::trimmed(papall.papcara[static_cast<std::size_t>(i)].view()) ==
        common::trimmed(paptype)) {
      papers.paptyp = asked;
      sdr_dpaptyp(paptype);
      papers.papsizx =
          static_cast<float>(papall.papcarx[static_cast<std::size_t>(i)]) * 2.54f / 72.0f;
      papers.papsizy =
          static_cast<float>(papall.papcary[static_cast<std::size_t>(i)]) * 2.54f / 72.0f;
      // Uses the paper size just set, less the origin on both sides: A5 with an origin of 0.8
      // gives 14.82 - 1.6 = 13.22 cm.
      pagsiz.tpx = papers.papsizx - 2.0f * pagori.popagx;
      pagsiz.tpy = papers.papsizy - 2.0f * pagori.popagy;
      return;
    }
  }
  // Reached only when no entry matched, with the paper settings still unchanged; the allowed names
  // are listed before uperror_ ends the run.
  common::list_print("    paper type asked=", paptype);
  common::list_print("*** Unknown paper type, allowed are:");
  for (std::int32_t i = 0; i < papall.npap; ++i)
    common::list_print(papall.papcara[static_cast<std::size_t>(i)].view());
  uperror_("dpaptyp_: paper type not allowed");
}

void gpaptyp_(std::string& paptype) { common::assign_padded(paptype, papers.paptyp.view()); }

void gpapsiz_(float& papsx, float& papsy) {
  papsx = papers.papsizx;
  papsy = papers.papsizy;
}

// Repeats the origin, size, header and footer values of dopegra_; orientation, scale and paper
// type are not assigned here.
void dpagdef_() {
  dpagori_(0.8f, 0.8f);
  dpagsiz_(21.0f - 2.0f * 0.8f, 29.7f - 2.0f * 0.8f);
  dheafon_("Times-I", 0.3f);
  dheapos_(1, 0.54f);
  dfoofon_("Times-I", 0.3f);
}

}  // namespace peltalib
