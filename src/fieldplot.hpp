// The plotter's own routines: the run of plot_field_lines_xz, the field-line
// file and store, the selection of lines, the drawing of the figure.
#pragma once

namespace fieldplot {

// Runs the whole plotter: dialogue on standard input and output, the
// field-line file, the PostScript page. Returns only on success.
void plot_field_lines_xz();

}  // namespace fieldplot
