// The command line of trace_field_lines: the grid's tilt, where the seeds
// lie, the tracer's settings and the name and place of the field-line file.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "chain/fieldchain.hpp"
#include "command_line/command_line.hpp"
#include "command_line/program_options.hpp"

namespace command_line {
namespace {

// The figures quoted in this text (latitudes 30 to 85 every 5 degrees, 999 points) repeat defaults
// set further down as initial values, so a change to either needs the other changed too.
constexpr const char* kTraceDescription =
    R"(Reads GRID_FILE, a grid file of the gridded field model (such as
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
on a sphere further out (--seed-radius) give truer lines; for a grid sampled
from a smooth model, --interpolation trilinear is second order.

With --model dipole or --model igrf no grid is read: the lines are traced
through the tilted dipole of --tilt (or of the instant --time), or through
IGRF-14 at the instant --time turned into its GSM frame, each optionally with
the uniform field of --imf, by an adaptive Runge-Kutta integration (the
Dormand-Prince 5(4) pair, each step's error below --tolerance). Lines end
exactly on the inner sphere (--inner-radius), on the outer box (--box), or
after --max-length Earth radii. The file is named with the model in place of
the cell counts: FL_BXZ_DIPOLE____m20_DIP.dat, FL_BXZ_IGRF14____p12_DIP.dat.

--summary writes one row per line: the seed, each end (position, why it
ends there, geographic latitude and longitude, magnetic latitude and MLT),
the topology (closed, open_north, open_south, detached, stopped) and the
point of least |B| with its L.
)";

constexpr const char* kTraceExample = R"(Examples:
  $ trace_field_lines --tilt -20 dipole_grid.dat
  $ plot_field_lines_xz FL_BXZ_064064064_m20_DIP.dat
  $ trace_field_lines --model igrf --time 2026-03-20T12:00Z --summary lines.tsv
  $ trace_field_lines --model dipole --tilt -20 --imf 0,0,-10
)";

// Compares against explicit ASCII ranges, so the answer does not depend on the locale. The label
// becomes part of a file name, and this check keeps separators and blanks out of it: "DIP" and
// "q07" pass, "D-1" and "DIPO" do not.
bool is_label(const std::string& s) {
  if (s.size() != 3) return false;
  for (char c : s) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
      return false;
    }
  }
  return true;
}

// The latitudes of the default seeds and how many they are.
struct Latitudes {
  float from = 30.0f, to = 85.0f, step = 5.0f;
  // Computed from the three members above, which must stay declared before it because members are
  // initialised in order. The defaults give 30, 35, ... 85, which is 12 latitudes and so 48 seeds.
  std::int32_t count = fieldchain::latitude_count(from, to, step);
};

// FROM,TO,STEP in range, and four seeds per latitude, one line per seed:
// the plotter reads 5000.
Reader<Latitudes> latitudes_reader() {
  // Two readers in a chain: the inner one splits the text and checks the ranges, the outer one
  // turns the three numbers into a Latitudes. The range check indexes l[0] to l[2] directly, so it
  // relies on the list reader asking for exactly three numbers.
  return [list = real_list_of(3, 3, "FROM,TO,STEP in degrees with 0 <= FROM <= TO < 90, STEP > 0",
                              [](const std::vector<float>& l) {
                                return fieldchain::latitudes_in_range(l[0], l[1], l[2]);
                              })](const std::string& text, Latitudes& latitudes) {
    std::vector<float> v;
    // A fault returns before `latitudes` is touched, so the defaults are never half overwritten.
    if (std::string fault = list(text, v); !fault.empty()) return fault;
    const std::int32_t count = fieldchain::latitude_count(v[0], v[1], v[2]);
    // The message starts with the text alone because add_value puts the option's name in front of
    // every fault.
    if (count > fieldchain::kMaxLatitudes) {
      return text + " gives more than " + std::to_string(fieldchain::kMaxLatitudes) +
             " latitudes (the plotter reads at most 5000 lines)";
    }
    // Giving the count here replaces the member's own initialiser, so the value stored is the very
    // one checked against the limit.
    latitudes = Latitudes{v[0], v[1], v[2], count};
    return std::string();
  };
}

}  // namespace

// Runs in a fixed order: bind the options to the locals below, parse, check the options against
// each other, fill the settings, get the seeds, then hand over to one of two tracers. Usage faults
// leave through usage_error, which does not return, so reaching the end means status 0. The option
// readers keep references to the locals, which must therefore be declared before the options and
// outlive cl.parse.
int trace_field_lines(int argc, char** argv) {
  ProgramOptions cl("trace_field_lines",
                    "trace_field_lines [OPTIONS] --tilt DEG GRID_FILE\n"
                    "  or:  trace_field_lines [OPTIONS] --model dipole|igrf",
                    kTraceDescription, kTraceExample);
  CLI::App& app = cl.app();
  // Optional where "not given" must be told apart from any value: a tilt of 0 is a valid choice,
  // and a missing one is refused or replaced by the tilt of --time, depending on the model.
  std::optional<std::int32_t> tilt, threads;
  std::optional<float> rint;
  std::optional<fieldchain::Instant> instant;
  std::string seeds_file, label = "DIP", output_dir = ".", model = "grid", summary;
  fieldchain::GridInterpolation interpolation = fieldchain::GridInterpolation::averaging;
  Latitudes latitudes;
  float seed_radius = 1.0f, step = 0.1f, tolerance = 1e-6f, inner_radius = 1.0f,
        max_length = 1000.0f;
  std::int32_t max_points = 999;
  std::vector<float> imf = {0.0f, 0.0f, 0.0f};
  std::vector<float> box = {-20.0f, 20.0f, -20.0f, 20.0f, -20.0f, 20.0f};
  std::vector<std::string> operands;
  add_value<std::int32_t>(
      app, "--tilt", tilt,
      "dipole tilt angle of the grid, whole degrees " + tilt_range() +
          "; required, the grid file does not carry it (with --model dipole: the dipole's tilt)",
      "DEG", tilt_reader());
  // Bound directly to the string instead of through add_value, so the text is not judged here; the
  // file is read only after all the usage checks have passed.
  CLI::Option* seeds = app.add_option("--seeds", seeds_file,
                                      "seed points from FILE instead: one per line, X Y Z in "
                                      "Earth radii, GSM frame (at most 5000)")
                           ->type_name("FILE");
  CLI::Option* latitudes_option = add_value<Latitudes>(
      app, "--latitudes", latitudes,
      "magnetic latitudes of the default seeds: from A to B every S degrees, 0 <= A <= B < 90 "
      "(default 30,85,5)",
      "A,B,S", latitudes_reader());
  CLI::Option* seed_radius_option = add_value<float>(
      app, "--seed-radius", seed_radius,
      "radius of the sphere of the default seeds, 1 to 20 Earth radii (default 1, the Earth's "
      "surface)",
      "R", real_number_in(fieldchain::seed_radius_in_range, "a radius from 1 to 20 Earth radii"));
  // Each of the two is exclusive with --seeds, but they may still be given together.
  cl.excludes(seeds, {latitudes_option, seed_radius_option},
              "--latitudes and --seed-radius place the default seeds, not those of --seeds");
  add_value<float>(app, "--rint", rint,
                   "interpolation radius of the model, Earth radii (default: the cell size)", "R",
                   real_number_in(fieldchain::rint_in_range, std::string(fieldchain::kRintRule)));
  add_value<float>(app, "--step", step,
                   "nominal step of the tracer, above 0 and at most 2 Earth radii (default 0.1); "
                   "with --model dipole or igrf the longest step",
                   "S",
                   real_number_in(fieldchain::step_in_range, std::string(fieldchain::kStepRule)));
  add_value<std::string>(app, "--label", label,
                         "activity label of the file name, 3 letters or digits (default DIP)",
                         "ABC", text_that(is_label, "3 letters or digits"));
  add_value<std::string>(app, "--output-dir", output_dir,
                         "directory of the field-line file (default: the current directory)", "DIR",
                         text_that([](const std::string& d) { return !d.empty(); }, "a directory"));
  add_value<std::int32_t>(app, "--threads", threads,
                          "trace on N threads, 1 to 256 (default: the cores this process may run "
                          "on); the file and the report are the same for any N",
                          "N", whole_number_in(1, 256, "a whole number from 1 to 256"));
  // Filled as a side effect of the --model check below, which captures it by reference. For "grid"
  // the comparison succeeds first and kind_of is not called, so `kind` keeps its initial value and
  // must be read only when the model is not grid.
  fieldchain::AnalyticModel::Kind kind{};
  add_value<std::string>(app, "--model", model,
                         "field to trace: grid (the grid file, default), dipole (a tilted dipole) "
                         "or igrf (IGRF-14 at --time); dipole and igrf read no grid",
                         "NAME",
                         text_that(
                             [&kind](const std::string& name) {
                               return name == "grid" ||
                                      fieldchain::AnalyticModel::kind_of(name, kind);
                             },
                             "grid, dipole or igrf"));
  // parse_instant serves as the reader itself: it returns the fault text, empty on success, and
  // only then does add_value set the optional.
  add_value<fieldchain::Instant>(
      app, "--time", instant,
      "UT instant YYYY-MM-DDThh:mm[:ss] from 1900 to 2030: IGRF-14 and the tilt of that instant; "
      "also the geographic columns of --summary",
      "ISO", fieldchain::parse_instant);
  // The returned pointer is kept, as for the other options that suit only some models, because the
  // value cannot show whether the option was given: `--imf 0,0,0` equals the default.
  CLI::Option* imf_option = add_value<std::vector<float>>(
      app, "--imf", imf,
      "dipole and igrf: uniform interplanetary field added everywhere, nT (default 0,0,0)",
      "BX,BY,BZ", imf_reader());
  CLI::Option* tolerance_option = add_value<float>(
      app, "--tolerance", tolerance,
      "dipole and igrf: error allowed in one step, 1e-12 to 0.01 Earth radii (default 1e-6)", "E",
      real_number_in(fieldchain::tolerance_in_range, std::string(fieldchain::kToleranceRule)));
  add_value<float>(
      app, "--inner-radius", inner_radius,
      "radius of the sphere where the lines end, 1 to 10 Earth radii (default 1)", "R",
      real_number_in(fieldchain::inner_radius_in_range, std::string(fieldchain::kInnerRadiusRule)));
  CLI::Option* length_option = add_value<float>(
      app, "--max-length", max_length,
      "dipole and igrf: longest trace from the seed each way, above 0 and at most 10000 Earth "
      "radii (default 1000)",
      "L",
      real_number_in(fieldchain::max_length_in_range, std::string(fieldchain::kMaxLengthRule)));
  CLI::Option* box_option = add_value<std::vector<float>>(
      app, "--box", box,
      "dipole and igrf: the outer box where the lines end, Earth radii (default "
      "-20,20,-20,20,-20,20)",
      "X1,X2,Y1,Y2,Z1,Z2",
      real_list_of(6, 6, std::string(fieldchain::kBoxRule), fieldchain::box_in_range));
  // The limits enforced come from the library's constants while the help text spells out its
  // numbers, so the two must be changed together.
  add_value<std::int32_t>(app, "--max-points", max_points,
                          "points of each of a seed's two traces, 2 to 999 (default 999); the "
                          "report counts the lines it stops",
                          "N",
                          whole_number_in(fieldchain::kMinTracePoints, fieldchain::kMaxTracePoints,
                                          std::string(fieldchain::kMaxPointsRule)));
  CLI::Option* interpolation_option = add_value<fieldchain::GridInterpolation>(
      app, "--interpolation", interpolation,
      "grid: averaging (the model's own, default; for binned measurements) or "
      "trilinear (for a grid sampled from a smooth model)",
      "NAME", [](const std::string& text, fieldchain::GridInterpolation& value) {
        // interpolation_of reports success as true, which becomes the empty text that a reader
        // returns for "no fault".
        return fieldchain::interpolation_of(text, value)
                   ? std::string()
                   : refusal(text, std::string(fieldchain::kInterpolationRule));
      });
  add_value<std::string>(app, "--summary", summary,
                         "also write one row per line to FILE, as tab-separated values: the seed, "
                         "both ends, the topology, the point of least |B|",
                         "FILE",
                         text_that([](const std::string& f) { return !f.empty(); }, "a file name"));
  // The empty group keeps the operand out of the option list in --help. All operands are
  // collected, not just one, so that a surplus file can be counted and refused below in the
  // program's own words.
  app.add_option("GRID_FILE", operands)
      ->group("")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  cl.parse(argc, argv);
  // Comes before the checks on the model so that a misspelt --tilt is reported as an unknown
  // option, not as a missing tilt.
  cl.refuse_unknown_options();

  // Which options go with which model depends on the value of --model.
  const bool grid = model == "grid";
  if (grid) {
    if (!tilt) cl.usage_error("--tilt is required: the grid file does not carry the dipole tilt");
    // Options with no effect on a grid run are refused instead of silently ignored. --time is not
    // among them, since it still serves the summary's geographic columns.
    for (const CLI::Option* o : {imf_option, tolerance_option, length_option, box_option}) {
      if (o->count() > 0) cl.usage_error(o->get_name() + " is for --model dipole or igrf");
    }
  } else {
    if (interpolation_option->count() > 0) {
      cl.usage_error("--interpolation is for --model grid");
    }
    if (!operands.empty()) cl.usage_error("--model " + model + " reads no grid file");
    using Fault = fieldchain::AnalyticModel::ChoiceFault;
    // Only the presence of --tilt and --time is passed, not their values. The cases need no break
    // after usage_error because it is [[noreturn]]; were it ever to return, control would fall
    // into the next message.
    switch (fieldchain::AnalyticModel::choice_fault(kind, tilt.has_value(), instant.has_value())) {
      case Fault::igrf_with_tilt:
        cl.usage_error("--model igrf takes the tilt of --time, not --tilt");
      case Fault::igrf_without_time:
        cl.usage_error("--model igrf needs --time");
      case Fault::dipole_needs_one:
        cl.usage_error("--model dipole needs --tilt or --time, one of them");
      case Fault::none:
        break;
    }
  }
  fieldchain::TraceSettings settings;
  fieldchain::AnalyticModel analytic;
  if (!grid) {
    const double field[3] = {imf[0], imf[1], imf[2]};
    analytic = fieldchain::AnalyticModel::chosen(kind, tilt, instant, field);
    settings.summary_frame = analytic.summary_frame();
    // Taken from the model and not from `tilt`, which is empty when the dipole or IGRF is set by
    // --time.
    settings.tilt = analytic.tilt_degrees();
  } else {
    // Dereferencing is valid because a grid run without --tilt has already ended above.
    settings.tilt = *tilt;
    // A null pointer stands for "no --time given"; otherwise it points at the local `instant`,
    // which lives until this function returns.
    settings.summary_frame =
        fieldchain::grid_summary_frame(settings.tilt, instant ? &*instant : nullptr);
  }
  settings.r0 = inner_radius;
  settings.max_points = max_points;
  settings.interpolation = interpolation;
  settings.summary_path = summary;
  // Assigned only when given, so that the default already in the settings survives.
  if (rint) settings.rint = *rint;
  settings.step = step;
  settings.label = label;
  settings.output_dir = output_dir;
  // No --threads: as many as the cores the process may run on.
  settings.threads = threads.value_or(0);

  // Both operand checks come before the seeds are fetched, so a usage error is reported before any
  // seed file is opened.
  if (grid && operands.empty()) cl.usage_error("no grid file given");
  if (operands.size() > 1) cl.usage_error("more than one grid file given");
  // Needs settings.tilt, so it must follow the branch that sets it. The upper latitude is not
  // passed on: the start, the step and the count carry it, as 30 + 11 * 5 = 85 for the defaults.
  const std::vector<fieldchain::SeedPoint> seed_points =
      seeds->count() > 0
          ? fieldchain::read_seed_file(seeds_file)
          : fieldchain::footpoint_seeds(settings.tilt, latitudes.from, latitudes.step,
                                        latitudes.count, seed_radius);
  if (grid) {
    fieldchain::trace_field_lines(operands[0], seed_points, settings);
    return 0;
  }
  fieldchain::ModelTraceSettings model_settings;
  model_settings.tolerance = tolerance;
  model_settings.inner_radius = settings.r0;
  model_settings.max_length = max_length;
  // The same --step is a nominal step for a grid but an upper bound here, where the integrator
  // adapts its step to the tolerance.
  model_settings.max_step = settings.step;
  // Copies as many numbers as the vector holds, with no check against the array. The --box reader
  // and the default both give exactly six, in the order X1,X2,Y1,Y2,Z1,Z2.
  std::copy(box.begin(), box.end(), model_settings.box);
  fieldchain::trace_model_field_lines(analytic, seed_points, settings, model_settings);
  return 0;
}

}  // namespace command_line
