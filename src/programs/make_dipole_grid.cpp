// make_dipole_grid: writes a grid file of the Earth's tilted dipole field,
// optionally with a uniform interplanetary field, for the gridded field model
// (and so for trace_field_lines).
#include "command_line/command_line.hpp"
#include "common/stop.hpp"

int main(int argc, char** argv) {
  return common::run_program([&] { return command_line::make_dipole_grid(argc, argv); });
}
