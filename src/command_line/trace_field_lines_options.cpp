// The command line of trace_field_lines: the grid's tilt, where the seeds
// lie, the tracer's settings and the name and place of the field-line file.
#include <cmath>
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
  std::string tilt, seeds_file, latitudes_text = "30,85,5", radius_text = "1", rint_text,
                    step_text = "0.1", label = "DIP", output_dir = ".", threads;
  std::vector<std::string> operands;
  app.add_option("--tilt", tilt,
                 "dipole tilt angle of the grid, whole degrees from -99 to 99; required, the "
                 "grid file does not carry it")
      ->type_name("DEG")
      ->check(whole_number(-99, 99, "a whole number of degrees from -99 to 99"));
  CLI::Option* seeds = app.add_option("--seeds", seeds_file,
                                      "seed points from FILE instead: one per line, X Y Z in "
                                      "Earth radii, GSM frame (at most 5000)")
                           ->type_name("FILE");
  CLI::Option* latitudes =
      app.add_option("--latitudes", latitudes_text,
                     "magnetic latitudes of the default seeds: from A to B every S degrees, "
                     "0 <= A <= B < 90 (default 30,85,5)")
          ->type_name("A,B,S")
          ->check(real_list(
              3, 3,
              [](const std::vector<float>& l) {
                return fieldchain::latitudes_in_range(l[0], l[1], l[2]);
              },
              "FROM,TO,STEP in degrees with 0 <= FROM <= TO < 90, STEP > 0"));
  CLI::Option* seed_radius =
      app.add_option("--seed-radius", radius_text,
                     "radius of the sphere of the default seeds, 1 to 20 Earth radii (default "
                     "1, the Earth's surface)")
          ->type_name("R")
          ->check(real_number(fieldchain::seed_radius_in_range,
                              "a radius from 1 to 20 Earth radii"));
  app.add_option("--rint", rint_text,
                 "interpolation radius of the model, Earth radii (default: the cell size)")
      ->type_name("R")
      ->check(real_number([](float r) { return r > 0.0f && r <= 20.0f; },
                          "a radius above 0 and at most 20 Earth radii"));
  app.add_option("--step", step_text,
                 "nominal step of the tracer, above 0 and at most 2 Earth radii (default 0.1)")
      ->type_name("S")
      ->check(real_number([](float s) { return s > 0.0f && s <= 2.0f; },
                          "a step above 0 and at most 2 Earth radii"));
  app.add_option("--label", label,
                 "activity label of the file name, 3 letters or digits (default DIP)")
      ->type_name("ABC")
      ->check(text_where(is_label, "3 letters or digits"));
  app.add_option("--output-dir", output_dir,
                 "directory of the field-line file (default: the current directory)")
      ->type_name("DIR")
      ->check(text_where([](const std::string& d) { return !d.empty(); }, "a directory"));
  app.add_option("--threads", threads,
                 "trace on N threads, 1 to 256 (default: the cores this process may run on); "
                 "the file and the report are the same for any N")
      ->type_name("N")
      ->check(whole_number(1, 256, "a whole number from 1 to 256"));
  app.add_option("GRID_FILE", operands)
      ->group("")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  cl.parse(argc, argv);
  cl.refuse_unknown_options();

  if (tilt.empty()) cl.usage_error("--tilt is required: the grid file does not carry the dipole tilt");
  fieldchain::TraceSettings settings;
  settings.tilt = integer_value(tilt);

  const std::vector<float> lat = real_values(latitudes_text);
  // Four seeds per latitude and one line per seed: the plotter reads 5000.
  const std::int32_t latitude_count = fieldchain::latitude_count(lat[0], lat[1], lat[2]);
  if (latitude_count > fieldchain::kMaxLatitudes) {
    cl.usage_error("--latitudes: " + latitudes_text + " gives more than " +
                   std::to_string(fieldchain::kMaxLatitudes) +
                   " latitudes (the plotter reads at most 5000 lines)");
  }
  if (!rint_text.empty()) settings.rint = real_value(rint_text);
  settings.step = real_value(step_text);
  settings.label = label;
  settings.output_dir = output_dir;
  // No --threads: as many as the cores the process may run on.
  settings.threads = threads.empty() ? 0 : integer_value(threads);

  if (operands.empty()) cl.usage_error("no grid file given");
  if (operands.size() > 1) cl.usage_error("more than one grid file given");
  if (seeds->count() > 0 && (latitudes->count() > 0 || seed_radius->count() > 0)) {
    cl.usage_error("--latitudes and --seed-radius place the default seeds, not those of --seeds");
  }
  const std::vector<fieldchain::SeedPoint> seed_points =
      seeds->count() > 0
          ? fieldchain::read_seed_file(seeds_file)
          : fieldchain::footpoint_seeds(settings.tilt, lat[0], lat[2], latitude_count,
                                        real_value(radius_text));
  fieldchain::trace_field_lines(operands[0], seed_points, settings);
  return 0;
}

}  // namespace command_line
