// The command line of make_dipole_grid: the tilt, the cell count and the
// interplanetary field of the grid written, and the grid file's name.
#include <string>
#include <vector>

#include "chain/fieldchain.hpp"
#include "command_line/command_line.hpp"
#include "command_line/program_options.hpp"

namespace command_line {
namespace {

constexpr const char* kGridDescription =
    R"(Writes GRID_FILE, a grid file of the gridded field model, holding the
magnetic field of the Earth's dipole (30000 nT on the magnetic equator at
1 Earth radius; the field leaves the Earth in the southern hemisphere and
enters it in the northern, as the Earth's does), its axis tilted about the
Y axis of the GSM frame by the tilt angle (positive: the northern end of the
axis towards the Sun), optionally plus a uniform interplanetary field.
The field is sampled at the centres of N x N x N cells covering -20 to 20
Earth radii on each axis. Each record holds BX BY BZ (nT), the magnitude and
a count of 1; cells centred inside the Earth, where the dipole has no
meaning, hold no data (count 0).
)";

constexpr const char* kGridExample = R"(Examples:
  $ make_dipole_grid --tilt -20 --cells 64 --imf 0,0,-5 dipole_grid.dat
)";

}  // namespace

int make_dipole_grid(int argc, char** argv) {
  ProgramOptions cl("make_dipole_grid", "make_dipole_grid [OPTIONS] GRID_FILE", kGridDescription,
                    kGridExample);
  // Replaces the width of 22 set by the ProgramOptions constructor; the help texts start at this
  // column.
  cl.app().get_formatter()->column_width(20);
  std::int32_t tilt = 0, cells = 64;
  // Three zeros, so that imf[0] to imf[2] exist when --imf is not given; imf_reader() accepts
  // exactly three numbers, which keeps the size at 3 when it is.
  std::vector<float> imf = {0.0f, 0.0f, 0.0f};
  std::vector<std::string> operands;
  CLI::App& app = cl.app();
  add_value<std::int32_t>(app, "--tilt", tilt,
                          "dipole tilt angle, whole degrees " + tilt_range() + " (default 0)",
                          "DEG", tilt_reader());
  add_value<std::int32_t>(app, "--cells", cells, "cells along each axis, 2 to 400 (default 64)",
                          "N", whole_number_in(2, 400, "a whole number from 2 to 400"));
  add_value<std::vector<float>>(app, "--imf", imf,
                                "uniform interplanetary field added everywhere, nT (default "
                                "0,0,0)",
                                "BX,BY,BZ", imf_reader());
  // The empty group keeps the operand out of the option list of the help. TakeAll replaces the
  // TakeLast default of ProgramOptions, which would drop an earlier name and leave the check for
  // two grid files nothing to see.
  app.add_option("GRID_FILE", operands)
      ->group("")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  cl.parse(argc, argv);
  // Comes before the operand checks: in "--cell 32 out.dat" the word 32 lands among the operands,
  // and the mistyped option is the better thing to name than a second grid file.
  cl.refuse_unknown_options();
  if (operands.empty()) cl.usage_error("no grid file given");
  if (operands.size() > 1) cl.usage_error("more than one grid file given");

  // Reading operands[0] below relies on both usage errors above ending the run.
  const float imf_values[3] = {imf[0], imf[1], imf[2]};
  fieldchain::write_dipole_grid(operands[0], cells, tilt, imf_values);
  return 0;
}

}  // namespace command_line
