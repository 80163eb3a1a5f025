// The figure of the X-Z plane and the field lines in it, each coloured by
// field strength. The colour is set only where the strength band changes,
// so a line within one band costs one colour command at most.
#include <cmath>

#include "graphics/peltalib.hpp"
#include "grid/fieldmodel.hpp"
#include "plotter/fieldplot.hpp"
#include "plotter/figure_placement.hpp"
#include "plotter/frame_drawing.hpp"

namespace fieldplot {
namespace {

// Hue of the previous segment drawn, kept for the whole run (each thread its
// own); none before the first segment of a figure, whose colour is always set
// (the colour in force then is black, which is no band's colour).
thread_local float huep = 1.0f;
thread_local bool hue_set = false;

}  // namespace

void cocoul(float b, float& hue) {
  // Bands tested from the top; a value that is not a number is the top band.
  if (!(b < 500.0f))
    hue = 1.0f;
  else if (b >= 250.0f)
    hue = 17.0f / 18.0f;
  else if (b >= 125.0f)
    hue = 16.0f / 18.0f;
  else if (b >= 60.0f)
    hue = 15.0f / 18.0f;
  else if (b >= 30.0f)
    hue = 14.0f / 18.0f;
  else if (b >= 10.0f)
    hue = 13.0f / 18.0f;
  else
    hue = 12.0f / 18.0f;
}

void plot_line(std::span<const float> xx, std::span<const float> zz, std::span<const float> b0,
               std::int32_t k) {
  // The first segment of a figure: a hue that differs from huep is set by
  // the loop; the same hue is set here, before the pen is placed.
  if (!hue_set && k >= 2) {
    float hue = 0;
    cocoul(b0[1], hue);
    if (hue == huep) peltalib::dlinhsb_(hue, 1.0f, 1.0f);
    hue_set = true;
  }
  peltalib::dfigppo_(xx[0], zz[0]);
  for (std::int32_t i = 1; i < k; ++i) {
    const auto n = static_cast<std::size_t>(i);
    float hue = 0;
    cocoul(b0[n], hue);
    if (hue != huep) {
      peltalib::dfigppo_(xx[n - 1], zz[n - 1]);
      peltalib::dlinhsb_(hue, 1.0f, 1.0f);
    }
    peltalib::pfigpmo_(xx[n], zz[n]);
    huep = hue;
  }
}

void plot_line_in_frame(std::span<const float> xx, std::span<const float> zz,
                        std::span<const float> b0, std::int32_t k) {
  // The first segment's colour is set even when it matches huep, as above.
  if (!hue_set && k >= 2) {
    float hue = 0;
    cocoul(b0[1], hue);
    if (hue == huep) peltalib::dlinhsb_(hue, 1.0f, 1.0f);
    hue_set = true;
  }
  FramePen pen;
  pen.move(xx[0], zz[0]);
  for (std::int32_t i = 1; i < k; ++i) {
    const auto n = static_cast<std::size_t>(i);
    float hue = 0;
    cocoul(b0[n], hue);
    if (hue != huep) {
      // The colour command ends the path: the segment begins anew.
      peltalib::dlinhsb_(hue, 1.0f, 1.0f);
      pen.restart();
    }
    pen.draw(xx[n], zz[n]);
    huep = hue;
  }
}

void reset_line_hue() { huep = 1.0f; }

void set_up_figure() { set_up_figure(PageOptions{}); }

void set_up_figure(const PageOptions& options) {
  const auto& g = fieldmodel::dim_grid;
  hue_set = false;
  const FigurePlacement p = figure_placement(options);
  peltalib::dfigsiz_(p.width, p.height);
  peltalib::dfigori_(p.x0, p.y0);
  peltalib::dfiglim_(g.x1, g.x2, g.y1, g.y2);
}

}  // namespace fieldplot
