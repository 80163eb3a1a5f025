// Parts of the plotter's page beside the figure, drawn only when asked.
#pragma once

#include "plotter/figure_placement.hpp"

namespace fieldplot {

// The colour bar of the field-strength bands right of the figure: the seven
// colours of the colour law from the weakest field at the bottom, the bounds
// between them in nT, and its title "|B| (nT)".
void draw_colour_bar(const FigurePlacement& figure);

}  // namespace fieldplot
