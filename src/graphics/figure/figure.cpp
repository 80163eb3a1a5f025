// The figure frame: size, origin, limits and scale, the mapping between
// figure and page coordinates (linear or logarithmic), and pen moves in
// figure units, among them the segment clipped at the frame edge that
// curves, circles and symbols are drawn with.
#include <cmath>
#include <string>

#include "common/list_output.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {

void dfigsiz_(float figsix, float figsiy) {
  auto fail = [](std::string_view name, float size, std::string_view page_name, float page,
                 std::string_view message) {
    upwarni_("!!!");
    common::list_print(name, size);
    common::list_print(page_name, page);
    uperror_(message);
  };
  if (figsix < pagsiz.tpx / 100.0f)
    fail("figsix=", figsix, "tpx=   ", pagsiz.tpx,
         "dfigsiz_: taille x de la fig. inf. a tpagx/100");
  if (figsiy < pagsiz.tpy / 100.0f)
    fail("figsiy=", figsiy, "tpy=   ", pagsiz.tpy,
         "dfigsiz_: taille y de la fig. inf. a tpagy/100");
  if (figsix > pagsiz.tpx)
    fail("figsix=", figsix, "tpx=   ", pagsiz.tpx, "dfigsiz_: taille x de la fig. sup. a tapagx");
  if (figsiy > pagsiz.tpy)
    fail("figsiy=", figsiy, "tpy=   ", pagsiz.tpy, "dfigsiz_: taille y de la fig. sup. a tapagy");
  figsiz.rx = figsix;
  figsiz.ry = figsiy;
  dfigdef_();
}

void gfigsiz_(float& figsix, float& figsiy) {
  figsix = figsiz.rx;
  figsiy = figsiz.ry;
}

void dfigori_(float figorx, float figory) {
  dfigorix(figorx);
  dfigoriy(figory);
}

void dfigorix(float figorx) {
  if (figorx >= pagsiz.tpx) uperror_("dfigorix: ox > size of page x");
  figori.xz = figorx;
}

void dfigoriy(float figory) {
  if (figory >= pagsiz.tpy) uperror_("dfigoriy: oy > size of page y");
  figori.yz = figory;
}

void gfigori_(float& figorx, float& figory) {
  figorx = figori.xz;
  figory = figori.yz;
}

void dfiglim_(float xmin, float xmax, float ymin, float ymax) {
  dfiglimx(xmin, xmax);
  dfiglimy(ymin, ymax);
}

void dfiglimx(float xmin, float xmax) {
  figlim.x1 = xmin;
  figlim.x2 = xmax;
  if (std::fabs(xmax - xmin) < 1.0e-35f) uperror_("dfiglimx: bornes x identiques");
  if (xmin > xmax) uperror_("dfiglimx: x1 plus grand que x2");
  if (figsiz.rx <= 1.0e-35f) uperror_("dfiglimx: dimension de la figure pas definie");
  figsca.ex = grasty.logstx == 1 ? (std::log10(figlim.x2) - std::log10(figlim.x1)) / figsiz.rx
                                 : (figlim.x2 - figlim.x1) / figsiz.rx;
}

void dfiglimy(float ymin, float ymax) {
  figlim.y1 = ymin;
  figlim.y2 = ymax;
  if (std::fabs(ymax - ymin) < 1.0e-35f) uperror_("dfiglimy: bornes y identiques");
  if (ymin > ymax) uperror_("dfiglimy: y1 plus grand que y2");
  if (figsiz.ry <= 1.0e-35f) uperror_("dfiglimy: dimension de la figure pas definie");
  figsca.ey = grasty.logsty == 1 ? (std::log10(figlim.y2) - std::log10(figlim.y1)) / figsiz.ry
                                 : (figlim.y2 - figlim.y1) / figsiz.ry;
}

void gfiglim_(float& xmin, float& xmax, float& ymin, float& ymax) {
  gfiglimx(xmin, xmax);
  gfiglimy(ymin, ymax);
}
void gfiglimx(float& xmin, float& xmax) {
  xmin = figlim.x1;
  xmax = figlim.x2;
}
void gfiglimy(float& ymin, float& ymax) {
  ymin = figlim.y1;
  ymax = figlim.y2;
}

void gfigsca_(float& figscx, float& figscy) {
  if (std::fabs(figsca.ex) < 1.0e-20f) uperror_("gfigsca_: scale x undefined");
  if (std::fabs(figsca.ey) < 1.0e-20f) uperror_("gfigsca_: scale y undefined");
  figscx = figsca.ex;
  figscy = figsca.ey;
}

void dfigzat_(float zoatt) {
  biggra.zofiat = zoatt;
  biggra.diafig = std::sqrt(figsiz.rx * figsiz.rx + figsiz.ry * figsiz.ry);
  biggra.unifig = biggra.zofiat * biggra.diafig;
  const float u = biggra.unifig;
  dstisiz_(u / 60.0f, u / 120.0f);
  dgrasiz_(grasty.logstx == 1 ? u / 36.0f : u / 60.0f, grasty.logsty == 1 ? u / 36.0f : u / 60.0f);
  dlabsiz_(u / 40.0f, u / 40.0f);
  dtitsiz_(u / 30.0f);
}

void gfigzat_(float& zoatt) {
  if (biggra.diafig < 1.0e-35f) uperror_("gfigzat_: taille de la figure non definie");
  zoatt = biggra.unifig / biggra.diafig;
}

void dfigdef_() {
  dfigzat_(1.0f);
  dtitpos_("top");
  dlabpos_("center", "center");
  dlabseny("vertical");
  dstipos_("oi", "ii");
  dgrapos_("bottom", "left");
}

void dfigrad_(std::int32_t irevx, std::int32_t irevy) {
  if (irevx != 0 && irevx != 1) uperror_("dfigrad_: irevx only 0 or 1");
  if (irevy != 0 && irevy != 1) uperror_("dfigrad_: irevy only 0 or 1");
  figrev.irevax = irevx;
  figrev.irevay = irevy;
  figrev.sensx = irevx == 1 ? -1.0f : 1.0f;
  figrev.sensy = irevy == 1 ? -1.0f : 1.0f;
}

void dfigout_(std::string_view yeno) { figout.ifigout = (!yeno.empty() && yeno[0] == 'y') ? 1 : 0; }

void cfigpag_(float fx, float fy, float& px, float& py) {
  px = grasty.logstx == 1 ? figori.xz + (std::log10(fx) - std::log10(figlim.x1)) / figsca.ex
                          : figori.xz + (fx - figlim.x1) / figsca.ex;
  py = grasty.logsty == 1 ? figori.yz + (std::log10(fy) - std::log10(figlim.y1)) / figsca.ey
                          : figori.yz + (fy - figlim.y1) / figsca.ey;
}

void cpagfig_(float px, float py, float& fx, float& fy) {
  fx = grasty.logstx == 1 ? figlim.x1 * std::pow(10.0f, (px - figori.xz) * figsca.ex)
                          : (px - figori.xz) * figsca.ex + figlim.x1;
  fy = grasty.logsty == 1 ? figlim.y1 * std::pow(10.0f, (py - figori.yz) * figsca.ey)
                          : (py - figori.yz) * figsca.ey + figlim.y1;
}

void cfigout_(float x, float y, std::int32_t& iout) {
  iout = (x < figlim.x1 || x > figlim.x2 || y < figlim.y1 || y > figlim.y2) ? 1 : 0;
}

void ufigbou_(float& xcm, float& ycm) {
  if (xcm < figori.xz) xcm = figori.xz;
  if (xcm > figori.xz + figsiz.rx) xcm = figori.xz + figsiz.rx;
  if (ycm < figori.yz) ycm = figori.yz;
  if (ycm > figori.yz + figsiz.ry) ycm = figori.yz + figsiz.ry;
}

void dfigppo_(float pox, float poy) {
  float px = 0, py = 0;
  cfigpag_(pox, poy, px, py);
  dpagppo_(px, py);
}

void pfigpmo_(float tox, float toy) {
  float px = 0, py = 0;
  cfigpag_(tox, toy, px, py);
  ppagpmo_(px, py);
}

namespace {

bool inside(float x, float y) {
  std::int32_t iout = 0;
  cfigout_(x, y, iout);
  return iout == 0;
}

// The straight line through F and T, with the crossings of the frame's edge
// lines. A vertical segment crosses a horizontal edge at its own x, and a
// horizontal one never does.
struct Line {
  float xfrom, yfrom, xto, yto, p, e;

  Line(float xf, float yf, float xt, float yt) : xfrom(xf), yfrom(yf), xto(xt), yto(yt) {
    p = std::fabs(xto - xfrom) > 0.0f ? (yto - yfrom) / (xto - xfrom) : 1.0e30f;
    e = yfrom - p * xfrom;
  }
  bool vertical() const { return !(std::fabs(xto - xfrom) > 0.0f); }
  // Crossing with the vertical edge line x = c.
  float y_at(float c) const { return p * c + e; }
  // Crossing with the horizontal edge line y = c; false when there is none.
  bool x_at(float c, float& x) const {
    if (vertical()) {
      x = xfrom;
      return true;
    }
    if (p == 0.0f) return false;
    x = (c - e) / p;
    return true;
  }
};

}  // namespace

void pfigpmoc(float xfrom, float yfrom, float xto, float yto) {
  if (figout.ifigout == 1) {
    pfigpmo_(xto, yto);
    return;
  }
  const Line line(xfrom, yfrom, xto, yto);
  const bool from_in = inside(xfrom, yfrom);
  const bool to_in = inside(xto, yto);
  const float x1 = figlim.x1, x2 = figlim.x2, y1 = figlim.y1, y2 = figlim.y2;

  if (from_in && to_in) {
    pfigpmo_(xto, yto);
    return;
  }
  if (!from_in && !to_in) return;

  if (from_in) {  // leaving the frame
    const bool out_x = xto < x1 || xto > x2;
    const bool out_y = yto < y1 || yto > y2;
    if (out_x && !out_y) {
      const float c = xto < x1 ? x1 : x2;
      pfigpmo_(c, line.y_at(c));
      return;
    }
    if (out_y && !out_x) {
      const float c = yto < y1 ? y1 : y2;
      float x = xto;
      line.x_at(c, x);
      pfigpmo_(x, c);
      return;
    }
    const float ytocy = yto < y1 ? y1 : y2;
    float xtocy = 0;
    const bool horizontal_in = line.x_at(ytocy, xtocy) && inside(xtocy, ytocy);
    const float xtocx = xto < x1 ? x1 : x2;
    const float ytocx = line.y_at(xtocx);
    const bool vertical_in = inside(xtocx, ytocx);
    const float corner_x = xtocx, corner_y = ytocy;
    if (horizontal_in && vertical_in) {
      if (yto < y1)
        pfigpmo_(xtocy, ytocy);
      else
        pfigpmo_(xtocx, ytocx);
    } else if (horizontal_in) {
      pfigpmo_(xtocy, ytocy);
    } else if (vertical_in) {
      pfigpmo_(xtocx, ytocx);
    }
    // A segment grazing the corner, with neither crossing inside after
    // rounding, ends at that corner.
    pfigpmo_(corner_x, corner_y);
    return;
  }

  // Entering the frame: move to the entry point, then draw to T.
  const bool out_x = xfrom < x1 || xfrom > x2;
  const bool out_y = yfrom < y1 || yfrom > y2;
  float ex = xfrom < x1 ? x1 : x2;
  float ey = yfrom < y1 ? y1 : y2;  // the facing corner unless a crossing is found
  if (out_x && !out_y) {
    ey = line.y_at(ex);
  } else if (out_y && !out_x) {
    float x = xfrom;
    line.x_at(ey, x);
    ex = x;
  } else {
    // Outside on both axes: the crossing with the vertical edge facing F when
    // it lies in the frame, else the one with the horizontal edge facing F;
    // a segment grazing the corner enters at that corner.
    const float vy = line.y_at(ex);
    float hx = 0;
    if (inside(ex, vy)) {
      ey = vy;
    } else if (line.x_at(ey, hx) && inside(hx, ey)) {
      ex = hx;
    }
  }
  dfigppo_(ex, ey);
  pfigpmo_(xto, yto);
}

}  // namespace peltalib
