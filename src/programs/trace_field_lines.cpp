// trace_field_lines: traces magnetic field lines through a grid file of the
// gridded field model and writes them as a field-line file for
// plot_field_lines_xz.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/stop.hpp"
#include "chain/fieldchain.hpp"

namespace {

constexpr const char* kHelp = R"(Usage: trace_field_lines [OPTIONS] --tilt DEG GRID_FILE

Reads GRID_FILE, a grid file of the gridded field model (such as
make_dipole_grid writes), traces magnetic field lines through it from seed
points and writes them as a field-line file for plot_field_lines_xz, named
  FL_BXZ_<nx><ny><nz>_<p|m><tilt>_<label>.dat   (e.g. FL_BXZ_064064064_m20_DIP.dat)
from the cell counts of the grid, the tilt angle and the label.

By default the seeds are footpoints on the Earth's surface on the noon and
midnight meridians of both hemispheres, at magnetic latitudes from 30 to 85
degrees every 5 degrees (the magnetic equator is turned by the tilt about the
Y axis of the GSM frame). Each seed gives one field line of the file: from
the end reached against the field, through the seed, to the end reached
along it, with the model field at each point. Each direction is traced until
it enters the Earth (1 Earth radius), leaves the grid or its data, or holds
999 points. A seed left with fewer than 2 points, or with a single step into
the Earth, gives no line; the report says why.

The model averages the field over about a cell: lines are faithful where the
cells are small next to the distance from the Earth. On coarse grids, seeds
on a sphere further out (--seed-radius) give truer lines.

Options:
  --tilt DEG          dipole tilt angle of the grid, whole degrees from -99
                      to 99; required, the grid file does not carry it
  --seeds FILE        seed points from FILE instead: one per line, X Y Z in
                      Earth radii, GSM frame (at most 5000)
  --latitudes A,B,S   magnetic latitudes of the default seeds: from A to B
                      every S degrees, 0 <= A <= B < 90 (default 30,85,5)
  --seed-radius R     radius of the sphere of the default seeds, 1 to 20
                      Earth radii (default 1, the Earth's surface)
  --rint R            interpolation radius of the model, Earth radii
                      (default: the cell size)
  --step S            nominal step of the tracer, above 0 and at most 2
                      Earth radii (default 0.1)
  --label ABC         activity label of the file name, 3 letters or digits
                      (default DIP)
  --output-dir DIR    directory of the field-line file (default: the current
                      directory)
  --threads N         trace on N threads, 1 to 256 (default: the cores this
                      process may run on); the file and the report are the
                      same for any N
  -h, --help          show this help and exit

Example:
  trace_field_lines --tilt -20 dipole_grid.dat
  echo FL_BXZ_064064064_m20_DIP.dat | plot_field_lines_xz
)";

bool is_label(const std::string& s) {
  if (s.size() != 3) return false;
  for (char c : s) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
      return false;
    }
  }
  return true;
}

}  // namespace

namespace {

int run(int argc, char** argv) {
  const fieldchain::CommandLine cl("trace_field_lines", argc, argv,
                                  {"--tilt", "--seeds", "--latitudes", "--seed-radius", "--rint",
                                   "--step", "--label", "--output-dir", "--threads"});
  if (cl.help()) {
    std::fputs(kHelp, stdout);
    common::end_run();
  }
  auto refuse = [&](const char* name, const char* what) {
    cl.fail(std::string(name) + ": \"" + *cl.value(name) + "\" is not " + what);
  };
  fieldchain::TraceSettings settings;

  constexpr const char* kTilt = "a whole number of degrees from -99 to 99";
  const auto tilt = cl.integer("--tilt", kTilt);
  if (!tilt) cl.fail("--tilt is required: the grid file does not carry the dipole tilt");
  if (*tilt < -99 || *tilt > 99) refuse("--tilt", kTilt);
  settings.tilt = *tilt;

  constexpr const char* kLatitudes = "FROM,TO,STEP in degrees with 0 <= FROM <= TO < 90, STEP > 0";
  const std::vector<float> lat =
      cl.reals("--latitudes", 3, kLatitudes).value_or(std::vector<float>{30.0f, 85.0f, 5.0f});
  if (!(lat[0] >= 0.0f && lat[0] <= lat[1] && lat[1] < 90.0f && lat[2] > 0.0f)) {
    refuse("--latitudes", kLatitudes);
  }
  // Four seeds per latitude and one line per seed: the plotter reads 5000.
  // The last latitude may fall a hair beyond TO by rounding.
  const double latitudes =
      std::floor((static_cast<double>(lat[1]) - lat[0]) / lat[2] + 1.0e-3) + 1.0;
  if (latitudes > fieldchain::kMaxSeeds / 4) {
    cl.fail("--latitudes: " + *cl.value("--latitudes") + " gives more than " +
            std::to_string(fieldchain::kMaxSeeds / 4) +
            " latitudes (the plotter reads at most 5000 lines)");
  }

  constexpr const char* kRadius = "a radius from 1 to 20 Earth radii";
  const float radius = cl.real("--seed-radius", kRadius).value_or(1.0f);
  if (!(radius >= 1.0f && radius <= 20.0f)) refuse("--seed-radius", kRadius);

  constexpr const char* kRint = "a radius above 0 and at most 20 Earth radii";
  settings.rint = cl.real("--rint", kRint).value_or(0.0f);
  if (cl.value("--rint") && !(settings.rint > 0.0f && settings.rint <= 20.0f)) {
    refuse("--rint", kRint);
  }

  constexpr const char* kStep = "a step above 0 and at most 2 Earth radii";
  settings.step = cl.real("--step", kStep).value_or(0.1f);
  if (!(settings.step > 0.0f && settings.step <= 2.0f)) refuse("--step", kStep);

  settings.label = cl.value("--label").value_or("DIP");
  if (!is_label(settings.label)) refuse("--label", "3 letters or digits");

  settings.output_dir = cl.value("--output-dir").value_or(".");
  if (settings.output_dir.empty()) refuse("--output-dir", "a directory");

  constexpr const char* kThreads = "a whole number from 1 to 256";
  settings.threads = cl.integer("--threads", kThreads).value_or(0);
  if (cl.value("--threads") && !(settings.threads >= 1 && settings.threads <= 256)) {
    refuse("--threads", kThreads);
  }

  if (cl.operands().empty()) cl.fail("no grid file given");
  if (cl.operands().size() > 1) cl.fail("more than one grid file given");

  const auto seeds_file = cl.value("--seeds");
  if (seeds_file && (cl.value("--latitudes") || cl.value("--seed-radius"))) {
    cl.fail("--latitudes and --seed-radius place the default seeds, not those of --seeds");
  }
  const std::vector<fieldchain::SeedPoint> seeds =
      seeds_file ? fieldchain::read_seed_file(*seeds_file)
                 : fieldchain::footpoint_seeds(settings.tilt, lat[0], lat[2],
                                              static_cast<std::int32_t>(latitudes), radius);
  fieldchain::trace_field_lines(cl.operands()[0], seeds, settings);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return common::run_program([&] { return run(argc, argv); });
}
