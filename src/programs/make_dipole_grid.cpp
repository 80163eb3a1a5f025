// make_dipole_grid: writes a grid file of the Earth's tilted dipole field,
// optionally with a uniform interplanetary field, for the gridded field model
// (and so for trace_field_lines).
#include <cstdio>
#include <string>

#include "common/stop.hpp"
#include "chain/fieldchain.hpp"

namespace {

constexpr const char* kHelp = R"(Usage: make_dipole_grid [OPTIONS] GRID_FILE

Writes GRID_FILE, a grid file of the gridded field model, holding the
magnetic field of the Earth's dipole (30000 nT on the magnetic equator at
1 Earth radius; the field leaves the Earth in the southern hemisphere and
enters it in the northern, as the Earth's does), its axis tilted about the
Y axis of the GSM frame by the tilt angle (positive: the northern end of the
axis towards the Sun), optionally plus a uniform interplanetary field.
The field is sampled at the centres of N x N x N cells covering -20 to 20
Earth radii on each axis. Each record holds BX BY BZ (nT), the magnitude and
a count of 1; cells centred inside the Earth, where the dipole has no
meaning, hold no data (count 0).

Options:
  --tilt DEG        dipole tilt angle, whole degrees from -99 to 99 (default 0)
  --cells N         cells along each axis, 2 to 400 (default 64)
  --imf BX,BY,BZ    uniform interplanetary field added everywhere, nT
                    (default 0,0,0)
  -h, --help        show this help and exit

Example:
  make_dipole_grid --tilt -20 --cells 64 --imf 0,0,-5 dipole_grid.dat
)";

}  // namespace

namespace {

int run(int argc, char** argv) {
  const fieldchain::CommandLine cl("make_dipole_grid", argc, argv, {"--tilt", "--cells", "--imf"});
  if (cl.help()) {
    std::fputs(kHelp, stdout);
    common::end_run();
  }
  constexpr const char* kTilt = "a whole number of degrees from -99 to 99";
  constexpr const char* kCells = "a whole number from 2 to 400";
  constexpr const char* kImf = "three numbers BX,BY,BZ (nT)";
  const std::int32_t tilt = cl.integer("--tilt", kTilt).value_or(0);
  if (tilt < -99 || tilt > 99) cl.fail("--tilt: \"" + *cl.value("--tilt") + "\" is not " + kTilt);
  const std::int32_t cells = cl.integer("--cells", kCells).value_or(64);
  if (cells < 2 || cells > 400) {
    cl.fail("--cells: \"" + *cl.value("--cells") + "\" is not " + kCells);
  }
  float imf[3] = {0.0f, 0.0f, 0.0f};
  if (const auto v = cl.reals("--imf", 3, kImf)) {
    for (int c = 0; c < 3; ++c) imf[c] = (*v)[static_cast<std::size_t>(c)];
  }
  if (cl.operands().empty()) cl.fail("no grid file given");
  if (cl.operands().size() > 1) cl.fail("more than one grid file given");

  fieldchain::write_dipole_grid(cl.operands()[0], cells, tilt, imf);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return common::run_program([&] { return run(argc, argv); });
}
