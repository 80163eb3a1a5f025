// Where the plotter's figure stands on its page. The figure set-up and the
// title placed above the figure both read it here, so that moving or
// resizing the figure moves its title with it.
#pragma once

namespace fieldplot {

// The figure frame on the page, in centimetres.
struct FigurePlacement {
  float x0, y0;         // lower-left corner
  float width, height;  // size of the frame
};

inline constexpr FigurePlacement kFigurePlacement{1.7f, 4.5f, 18.0f, 18.0f};

}  // namespace fieldplot
