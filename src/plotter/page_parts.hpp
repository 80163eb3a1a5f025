// Parts of the plotter's page beside the figure, drawn only when asked.
#pragma once

#include "plotter/figure_placement.hpp"

namespace fieldplot {

// The colour bar of the field-strength bands right of the figure: the seven
// colours of the colour law from the weakest field at the bottom, the bounds
// between them in nT, and its title "|B| (nT)". For a file of J
// (`j_file`), whose colours are those of 50 times its magnitudes, the
// bounds divided by 50, the title "|J|" and under the bar "colours:" and
// "50 |J|".
void draw_colour_bar(const FigurePlacement& figure, bool j_file);

}  // namespace fieldplot
