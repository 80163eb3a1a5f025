// plot_field_lines_xz: draws files of traced magnetic field lines in the
// X-Z plane of the GSM frame, one page each; with no argument it asks for
// one file name on standard input.
#include "command_line/command_line.hpp"
#include "common/stop.hpp"

int main(int argc, char** argv) {
  return common::run_program([&] { return command_line::plot_field_lines_xz(argc, argv); });
}
