// plot_field_lines_xz: draws a file of traced magnetic field lines in the
// X-Z plane of the GSM frame as one PostScript page.
#include "common/stop.hpp"
#include "plotter/fieldplot.hpp"

int main() {
  return common::run_program([] {
    fieldplot::plot_field_lines_xz();
    return 0;
  });
}
