// Where the plotter's figure stands on its page. The figure set-up and the
// title placed above the figure both read it here, so that moving or
// resizing the figure moves its title with it.
#pragma once

#include "plotter/fieldplot.hpp"

namespace fieldplot {

// The figure frame on the page, in centimetres.
struct FigurePlacement {
  float x0, y0;         // lower-left corner
  float width, height;  // size of the frame
};

inline constexpr FigurePlacement kFigurePlacement{1.7f, 4.5f, 18.0f, 18.0f};

// With the colour bar beside it the figure leaves the right of the page to
// the bar and its values, so that everything stays on the page.
inline constexpr FigurePlacement kFigurePlacementWithLegend{1.7f, 5.5f, 15.0f, 15.0f};

// The frame of the page: a region that is not square keeps equal scales on
// both axes, its frame shortened along the narrower side, the top edge
// (under the title) and the centre line kept.
inline FigurePlacement figure_placement(const PageOptions& options) {
  FigurePlacement p = options.legend ? kFigurePlacementWithLegend : kFigurePlacement;
  if (!options.extent) return p;
  const float xspan = options.extent->xmax - options.extent->xmin;
  const float zspan = options.extent->zmax - options.extent->zmin;
  if (zspan < xspan) {
    const float height = p.height * (zspan / xspan);
    p.y0 = p.y0 + (p.height - height);
    p.height = height;
  } else if (xspan < zspan) {
    const float width = p.width * (xspan / zspan);
    p.x0 = p.x0 + (p.width - width) / 2.0f;
    p.width = width;
  }
  return p;
}

}  // namespace fieldplot
