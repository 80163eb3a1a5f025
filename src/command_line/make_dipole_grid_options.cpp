// The command line of make_dipole_grid: the tilt, the cell count and the
// interplanetary field of the grid written, and the grid file's name.
#include <string>
#include <vector>

#include "chain/fieldchain.hpp"
#include "command_line/command_line.hpp"
#include "command_line/program_options.hpp"

namespace command_line {
namespace {

constexpr const char* kDescription = R"(Writes GRID_FILE, a grid file of the gridded field model, holding the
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

constexpr const char* kExample = R"(Examples:
  $ make_dipole_grid --tilt -20 --cells 64 --imf 0,0,-5 dipole_grid.dat
)";

}  // namespace

int make_dipole_grid(int argc, char** argv) {
  ProgramOptions cl("make_dipole_grid", "make_dipole_grid [OPTIONS] GRID_FILE", kDescription,
                    kExample);
  cl.app().get_formatter()->column_width(20);
  std::string tilt = "0", cells = "64", imf = "0,0,0";
  std::vector<std::string> operands;
  cl.app()
      .add_option("--tilt", tilt, "dipole tilt angle, whole degrees from -99 to 99 (default 0)")
      ->type_name("DEG")
      ->check(whole_number(-99, 99, "a whole number of degrees from -99 to 99"));
  cl.app()
      .add_option("--cells", cells, "cells along each axis, 2 to 400 (default 64)")
      ->type_name("N")
      ->check(whole_number(2, 400, "a whole number from 2 to 400"));
  cl.app()
      .add_option("--imf", imf,
                  "uniform interplanetary field added everywhere, nT (default 0,0,0)")
      ->type_name("BX,BY,BZ")
      ->check(real_list(3, 3, [](const std::vector<float>&) { return true; },
                        "three numbers BX,BY,BZ (nT)"));
  cl.app()
      .add_option("GRID_FILE", operands)
      ->group("")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  cl.parse(argc, argv);
  cl.refuse_unknown_options();
  if (operands.empty()) cl.usage_error("no grid file given");
  if (operands.size() > 1) cl.usage_error("more than one grid file given");

  const std::vector<float> field = real_values(imf);
  const float imf_values[3] = {field[0], field[1], field[2]};
  fieldchain::write_dipole_grid(operands[0], integer_value(cells), integer_value(tilt),
                                imf_values);
  return 0;
}

}  // namespace command_line
