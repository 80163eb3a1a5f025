// trace_field_lines: traces magnetic field lines through a grid file of the
// gridded field model and writes them as a field-line file for
// plot_field_lines_xz.
#include "command_line/command_line.hpp"
#include "common/stop.hpp"

int main(int argc, char** argv) {
  return common::run_program([&] { return command_line::trace_field_lines(argc, argv); });
}
