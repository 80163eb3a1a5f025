// The command line of trace_field_lines: the grid's tilt, where the seeds
// lie, the tracer's settings and the name and place of the field-line file.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "chain/fieldchain.hpp"
#include "command_line/command_line.hpp"
#include "command_line/program_options.hpp"

namespace command_line {
namespace {

constexpr const char* kDescription = R"(Reads GRID_FILE, a grid file of the gridded field model (such as
make_dipole_grid writes), traces magnetic field lines through it from seed
points and writes them as a field-line file for plot_field_lines_xz, named
  FL_BXZ_<nx><ny><nz>_<p|m><tilt>_<label>.dat   (e.g. FL_BXZ_064064064_m20_DIP.dat)
from the cell counts of the grid, the tilt angle and the label. GRID_FILE
must be a regular file, and never the field-line file itself (by any name).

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
)";

constexpr const char* kExample = R"(Examples:
  $ trace_field_lines --tilt -20 dipole_grid.dat
  $ plot_field_lines_xz FL_BXZ_064064064_m20_DIP.dat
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

int trace_field_lines(int argc, char** argv) {
  ProgramOptions cl("trace_field_lines", "trace_field_lines [OPTIONS] --tilt DEG GRID_FILE",
                    kDescription, kExample);
  CLI::App& app = cl.app();
  fieldchain::TraceSettings settings;
  settings.label = "DIP";
  settings.output_dir = ".";
  std::string seeds_file;
  std::vector<float> lat = {30.0f, 85.0f, 5.0f};
  float seed_radius_value = 1.0f;
  std::optional<float> rint;
  std::vector<std::string> operands;
  add_value<std::int32_t>(app, "--tilt", settings.tilt,
                          "dipole tilt angle of the grid, whole degrees " + tilt_range() +
                              "; required, the grid file does not carry it",
                          "DEG", tilt_reader())
      ->required();
  cl.required_because("--tilt", "the grid file does not carry the dipole tilt");
  CLI::Option* seeds = add_value<std::string>(
      app, "--seeds", seeds_file,
      "seed points from FILE instead: one per line, X Y Z in Earth radii, GSM frame (at most "
      "5000)",
      "FILE", text_that([](const std::string&) { return true; }, "a file"));
  CLI::Option* latitudes = add_value<std::vector<float>>(
      app, "--latitudes", lat,
      "magnetic latitudes of the default seeds: from A to B every S degrees, 0 <= A <= B < 90 "
      "(default 30,85,5)",
      "A,B,S",
      [](const std::string& text, std::vector<float>& l) {
        l = real_values(text);
        if (l.size() != 3 || !(l[0] >= 0.0f && l[0] <= l[1] && l[1] < 90.0f && l[2] > 0.0f)) {
          return "\"" + text +
                 "\" is not FROM,TO,STEP in degrees with 0 <= FROM <= TO < 90, STEP > 0";
        }
        return std::string();
      });
  CLI::Option* seed_radius = add_value<float>(
      app, "--seed-radius", seed_radius_value,
      "radius of the sphere of the default seeds, 1 to 20 Earth radii (default 1, the Earth's "
      "surface)",
      "R",
      real_number_in([](float r) { return r >= 1.0f && r <= 20.0f; },
                     "a radius from 1 to 20 Earth radii"));
  add_value<float>(app, "--rint", rint,
                   "interpolation radius of the model, Earth radii (default: the cell size)", "R",
                   real_number_in([](float r) { return r > 0.0f && r <= 20.0f; },
                                  "a radius above 0 and at most 20 Earth radii"));
  add_value<float>(app, "--step", settings.step,
                   "nominal step of the tracer, above 0 and at most 2 Earth radii (default 0.1)",
                   "S",
                   real_number_in([](float st) { return st > 0.0f && st <= 2.0f; },
                                  "a step above 0 and at most 2 Earth radii"));
  add_value<std::string>(app, "--label", settings.label,
                         "activity label of the file name, 3 letters or digits (default DIP)",
                         "ABC", text_that(is_label, "3 letters or digits"));
  add_value<std::string>(
      app, "--output-dir", settings.output_dir,
      "directory of the field-line file (default: the current directory)", "DIR",
      text_that([](const std::string& d) { return !d.empty(); }, "a directory"));
  // No --threads: as many as the cores the process may run on.
  add_value<std::int32_t>(app, "--threads", settings.threads,
                          "trace on N threads, 1 to 256 (default: the cores this process may "
                          "run on); the file and the report are the same for any N",
                          "N", whole_number_in(1, 256, "a whole number from 1 to 256"));
  app.add_option("GRID_FILE", operands)
      ->group("")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  cl.parse(argc, argv);
  cl.refuse_unknown_options();

  // Four seeds per latitude and one line per seed: the plotter reads 5000.
  // The last latitude may fall a hair beyond TO by rounding.
  const double latitude_count =
      std::floor((static_cast<double>(lat[1]) - lat[0]) / lat[2] + 1.0e-3) + 1.0;
  if (latitude_count > fieldchain::kMaxSeeds / 4) {
    cl.usage_error("--latitudes: " + latitudes->as<std::string>() + " gives more than " +
                   std::to_string(fieldchain::kMaxSeeds / 4) +
                   " latitudes (the plotter reads at most 5000 lines)");
  }
  if (rint) settings.rint = *rint;

  if (operands.empty()) cl.usage_error("no grid file given");
  if (operands.size() > 1) cl.usage_error("more than one grid file given");
  if (seeds->count() > 0 && (latitudes->count() > 0 || seed_radius->count() > 0)) {
    cl.usage_error("--latitudes and --seed-radius place the default seeds, not those of --seeds");
  }
  const std::vector<fieldchain::SeedPoint> seed_points =
      seeds->count() > 0
          ? fieldchain::read_seed_file(seeds_file)
          : fieldchain::footpoint_seeds(settings.tilt, lat[0], lat[2],
                                        static_cast<std::int32_t>(latitude_count),
                                        seed_radius_value);
  fieldchain::trace_field_lines(operands[0], seed_points, settings);
  return 0;
}

}  // namespace command_line
