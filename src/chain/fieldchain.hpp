// The chain from a gridded field model to field-line files, behind the
// programs make_dipole_grid and trace_field_lines: the dipole grid writer,
// the seeds and the tracing run. The files written here are read back by the
// gridded model and by the plotter.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fieldchain {

// Appends the shortest text that reads back as exactly v (0 for -0): the
// numbers of the files these programs write.
void append_value(std::string& out, float v);

// Field at 1 Earth radius on the dipole equator, nT.
constexpr float kDipoleEquatorialField = 30000.0f;

// Field of the Earth's dipole at (x, y, z), Earth radii in the GSM frame, nT.
// The dipole axis is turned by the tilt about the Y axis: sin_tilt > 0 leans
// the northern magnetic pole towards the Sun (+X).
void dipole_field(float sin_tilt, float cos_tilt, float x, float y, float z, float& bx, float& by,
                  float& bz);

// What a dipole grid may be made of: whole degrees of tilt, cells per axis.
constexpr std::int32_t kMaxTilt = 99;
constexpr std::int32_t kMinCells = 2;
constexpr std::int32_t kMaxCells = 400;

// Writes a grid file (header "n n n 4", then one record VX VY VZ V0 N per
// cell, X index slowest, Z fastest) of the tilted dipole plus the uniform
// field imf (nT), sampled at the cell centres of n cells per axis over
// -20..20 Earth radii. V0 is the magnitude; cells centred inside the Earth
// hold no data (all zero). Prints what it writes; stops on a write error, and
// before writing anything on a tilt beyond kMaxTilt, a cell count out of
// kMinCells..kMaxCells or a field that is not three finite numbers.
void write_dipole_grid(const std::string& path, std::int32_t n, std::int32_t tilt,
                       const float (&imf)[3]);

// Name of a field-line file as the plotter reads it: "FL_BXZ_", the cell
// counts in three digits each, "_", "p" or "m" and the tilt in two digits,
// "_", the three-character label, ".dat" (FL_BXZ_064064064_m20_DIP.dat).
// Counts up to 999 and tilts from -99 to 99.
std::string field_line_file_name(std::int32_t nx, std::int32_t ny, std::int32_t nz,
                                 std::int32_t tilt, std::string_view label);

struct SeedPoint {
  float x, y, z;  // Earth radii, GSM
};

// At most this many seeds: one line each, and the plotter reads 5000.
constexpr std::int32_t kMaxSeeds = 5000;

// At most this many latitudes of the default seeds: four seeds each.
constexpr std::int32_t kMaxLatitudes = kMaxSeeds / 4;

// Latitudes FROM, TO, STEP that can place the default seeds: degrees with
// 0 <= FROM <= TO < 90 and STEP > 0.
bool latitudes_in_range(float from, float to, float step);

// The number of latitudes from FROM to TO every STEP (in range), TO included
// when a step not exact in binary puts the last a hair beyond it; a count
// above kMaxLatitudes is given as kMaxLatitudes + 1.
std::int32_t latitude_count(float from, float to, float step);

// Seed radii of the default seeds: from 1 to 20 Earth radii.
bool seed_radius_in_range(float radius);

// The default seeds of latitudes FROM, TO, STEP on the sphere of `radius`
// (footpoint_seeds below), after the checks the programs make: stops the
// run, naming the values, on latitudes or a radius out of range, more than
// kMaxLatitudes latitudes, or a tilt beyond kMaxTilt.
std::vector<SeedPoint> default_seeds(std::int32_t tilt, float from, float to, float step,
                                     float radius);

// Seeds on the sphere of the given radius, on the noon-midnight meridian of
// both hemispheres, at `count` magnetic latitudes from lat_from every
// lat_step (degrees; the magnetic equator turned by the tilt about Y). For
// each latitude: noon north, noon south, midnight north, midnight south. No
// seed lies, in single precision, below the radius.
std::vector<SeedPoint> footpoint_seeds(std::int32_t tilt, float lat_from, float lat_step,
                                       std::int32_t count, float radius);

// Seeds read from a file: one seed point per line, three numbers X Y Z
// separated by blanks or a comma (a repeat r*c counts as r copies of c);
// blank lines are skipped. Stops the run with a message naming the file (and
// the line) when it cannot be opened, a line holds a value that is not a
// number, a null value or other than three numbers, or the file holds no
// seed or more than kMaxSeeds.
std::vector<SeedPoint> read_seed_file(const std::string& path);

// The number of cores this process may run on (its affinity mask), at least 1.
std::int32_t available_cores();

// How the field between grid cells is found: the grid model's own average
// (give_model_b), or a trilinear interpolation of the cell centres, truer for
// grids sampled from a smooth model.
enum class GridInterpolation { averaging, trilinear };

// The names of the interpolations ("averaging", "trilinear"), and the
// interpolation of a name (false for any other text).
std::string_view interpolation_name(GridInterpolation interpolation);
bool interpolation_of(std::string_view name, GridInterpolation& interpolation);
inline constexpr std::string_view kInterpolationRule = "averaging or trilinear";

// A UT instant as a user writes it.
struct Instant {
  std::int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double second = 0.0;
};

// Reads "YYYY-MM-DD", "YYYY-MM-DDThh:mm" or "YYYY-MM-DDThh:mm:ss[.fff]",
// each optionally ending in "Z", into `instant`; returns what is wrong with
// the text (empty when it is a valid date and time).
std::string parse_instant(std::string_view text, Instant& instant);

// Why one end of a field line is where it is.
enum class LineEndReason : std::int8_t {
  earth,      // on the inner sphere
  outer_box,  // on the outer box (or at the edge of the grid)
  length,     // after the longest length asked for
  points,     // after the largest number of points asked for
  no_field,   // where the model has no field (or no direction)
};
std::string_view reason_name(LineEndReason reason);

// How a field line is connected: closed (both ends on the Earth), open north
// or south (one end on the Earth, in that magnetic hemisphere, the other at
// the box or the length limit), detached (no end on the Earth), stopped (an
// end stopped by the point limit or where the model has no field).
enum class LineTopology : std::int8_t { closed, open_north, open_south, detached, stopped };
std::string_view topology_name(LineTopology topology);

// The frames the summary reads a line in: the dipole's (magnetic latitude,
// MLT and L, the dipole axis turned by the tilt about Y of GSM) and, when an
// instant is known, the geographic frame.
struct SummaryFrame {
  double sin_tilt = 0.0, cos_tilt = 1.0;
  bool geographic = false;       // gsm_in_geo holds the GSM axes of an instant
  double gsm_in_geo[3][3] = {};  // rows: GSM X, Y, Z in GEO
};

// What a physicist reads off each line, as columns (one entry per line
// written). The first end is the line's first point (reached against the
// field), the last end its last point (reached along it). Angles in degrees,
// MLT in hours; geographic latitude and longitude are NaN without an instant.
struct LineSummary {
  struct Ends {
    std::vector<double> x, y, z;  // Earth radii, GSM
    std::vector<LineEndReason> reason;
    std::vector<double> glat, glon;  // geographic, degrees (NaN without an instant)
    std::vector<double> mlat, mlt;   // magnetic latitude (degrees), MLT (hours)
  };
  std::vector<std::int32_t> seed;  // 1-based index of the seed
  std::vector<double> seed_x, seed_y, seed_z;
  std::vector<std::int32_t> points;  // points of the line
  Ends first, last;
  std::vector<LineTopology> topology;
  std::vector<double> bmin_x, bmin_y, bmin_z;  // the point of least |B| on the line
  std::vector<double> bmin, bmin_l;            // its |B| (nT) and L (r / cos^2 mlat)

  std::size_t size() const { return seed.size(); }
  // Adds the line of seed `index` (0-based): n points of X Y Z BX BY BZ in
  // line order, and why its two ends are where they are.
  void add(std::size_t index, const SeedPoint& seed_point, std::span<const float> xyzb,
           LineEndReason first_end, LineEndReason last_end, const SummaryFrame& frame);
  // Appends the lines of another summary (in its order).
  void append(const LineSummary& other);
};

// The topology of a line from its two ends and the magnetic hemisphere of
// each (true: north).
LineTopology line_topology(LineEndReason first, bool first_north, LineEndReason last,
                           bool last_north);

// One column of the summary table: its name in the header and its values,
// whole numbers, reals or texts (end reasons, topologies).
struct SummaryColumn {
  std::string name;
  const std::vector<std::int32_t>* integers = nullptr;
  const std::vector<double>* reals = nullptr;
  std::vector<std::string_view> texts;
};
// The columns of the summary, in the table's order.
std::vector<SummaryColumn> summary_columns(const LineSummary& summary);

// Writes the summary as a table of tab-separated values with a header line;
// stops the run with a message naming the file when it cannot be written.
void write_line_summary(const std::string& path, const LineSummary& summary);

struct TraceSettings {
  std::int32_t tilt = 0;          // dipole tilt of the grid, degrees: the file name
  float rint = 0.0f;              // interpolation radius; 0: the largest cell size
  float step = 0.1f;              // nominal step of the tracer, Earth radii
  float r0 = 1.0f;                // inner sphere where the lines end, Earth radii
  std::string label;              // activity label of the file name, 3 characters
  std::string output_dir;         // directory of the field-line file
  std::int32_t threads = 0;       // tracing threads; 0: available_cores()
  std::int32_t max_points = 999;  // points of each of a seed's two traces, 2 to 999
  GridInterpolation interpolation = GridInterpolation::averaging;
  std::string summary_path;    // the line summary's file; empty: none
  bool keep_summary = false;   // summary rows wanted without a file (a host's)
  SummaryFrame summary_frame;  // the frames of the summary
  bool wants_summary() const { return keep_summary || !summary_path.empty(); }
};

// The frames of the summary of a grid of `tilt` degrees: the dipole's, and
// with an instant (null: none) the geographic frame of that instant.
SummaryFrame grid_summary_frame(std::int32_t tilt, const Instant* instant);

// The tracer's settings a run may ask for, the rule each follows and the
// check of a value against it (true: accepted). The programs' options and the
// Python module check with these; the check_* routines stop the run naming
// the value and the rule.
inline constexpr std::string_view kStepRule = "a step above 0 and at most 2 Earth radii";
bool step_in_range(float step);
inline constexpr std::string_view kRintRule = "a radius above 0 and at most 20 Earth radii";
bool rint_in_range(float rint);
inline constexpr std::string_view kInnerRadiusRule = "a radius from 1 to 10 Earth radii";
bool inner_radius_in_range(float radius);
inline constexpr std::string_view kToleranceRule = "an error from 1e-12 to 0.01 Earth radii";
bool tolerance_in_range(float tolerance);
inline constexpr std::string_view kMaxLengthRule = "a length above 0 and at most 10000 Earth radii";
bool max_length_in_range(float length);
inline constexpr std::int32_t kMinTracePoints = 2, kMaxTracePoints = 999;
inline constexpr std::string_view kMaxPointsRule = "a whole number from 2 to 999";
bool max_points_in_range(std::int32_t points);
inline constexpr std::string_view kBoxRule =
    "X1,X2,Y1,Y2,Z1,Z2 with each lower limit below the upper, within 1000 Earth radii";
bool box_in_range(std::span<const float> box);

// Stops the run, naming it, on a tilt beyond kMaxTilt (whole degrees).
void check_tilt(std::int32_t tilt);
// Stops the run, naming it, on a dipole tilt beyond the model's
// (fieldmodel::kMaxDipoleTilt whole degrees), the tilts the tracing takes.
void check_dipole_tilt(std::int32_t tilt);

// Stops the run, naming the setting and its value, when a setting of the
// grid tracer (step, rint when given, r0, max_points) is out of its range.
void check_trace_settings(const TraceSettings& settings);

// Seeds given by a host: at most kMaxSeeds, each three finite numbers; stops
// the run naming the first seed at fault.
void check_seed_points(std::span<const SeedPoint> seeds);

// Loads a grid file into the model's state (read_3d_grid, alloc_grid1d),
// stopping the run with a message naming the file and the place when it
// cannot be opened, is cut short, holds a record that cannot be read or has
// more than 999 cells along an axis (the field-line file name holds three
// digits). The grid is read on `threads` threads.
void load_grid(const std::string& grid_path, std::int32_t threads);

// A line traced from one seed, as trace_seeds hands it on.
struct TracedLine {
  std::size_t seed;               // index of its seed
  std::span<const float> values;  // X Y Z BX BY BZ of each point; empty: no line
  std::string_view text;          // the line as the field-line file holds it
  bool stopped;                   // a trace was stopped by the point limit
  const LineSummary* summary;     // its summary row (settings.summary_path)
};

// Traces each seed through the grid in the model's state (load_grid), with
// settings.rint, .step, .r0, .max_points, .interpolation and .threads, as
// trace_field_lines does: the
// report (the settings, then one line per seed) goes to the report sink of
// the calling thread and `each` gets the seeds' lines in seed order, on the
// calling thread. The tracer's carried step is taken from the model's state
// and left there.
void trace_seeds(std::span<const SeedPoint> seeds, const TraceSettings& settings,
                 const std::function<void(const TracedLine&)>& each);

// Writes a field-line file of the given lines (X Y Z BX BY BZ, six values a
// point), as trace_field_lines writes its lines. Lines the plotter's reader
// would refuse (more than 5000 lines, more than 2000 points, a value not
// finite) stop the run before anything is written, with a message naming
// the file, the line and the value.
void write_field_lines(const std::string& path, std::span<const std::span<const float>> lines);

// ---- Field lines through analytic models --------------------------------

// The field of the Earth given by a formula, in GSM, with an optional
// uniform interplanetary field: a tilted dipole (the field of
// kDipoleEquatorialField on its equator at 1 Earth radius), or IGRF-14 at an
// instant, turned from GEO into that instant's GSM frame.
struct AnalyticModel {
  enum class Kind { dipole, igrf } kind = Kind::dipole;
  double tilt = 0.0;             // radians: the dipole's, or the instant's
  double imf[3] = {};            // uniform field added, nT, GSM
  double year = 0.0;             // IGRF-14: decimal year of the instant
  double gsm_in_geo[3][3] = {};  // IGRF-14: rows, the GSM axes in GEO
  // The dipole of `tilt` degrees.
  static AnalyticModel dipole(double tilt_degrees, const double (&imf)[3]);
  // The dipole of the instant's tilt (IGRF-14's dipole, the Sun of the
  // instant), or IGRF-14 itself. Stops the run outside 1900-2030.
  static AnalyticModel dipole_at(const Instant& instant, const double (&imf)[3]);
  static AnalyticModel igrf(const Instant& instant, const double (&imf)[3]);

  // A model named by a front: "dipole" or "igrf" (false for another name).
  static bool kind_of(std::string_view name, Kind& kind);
  // What is wrong with the tilt and instant given with a model: IGRF-14 takes
  // the tilt of its instant and needs one; the dipole takes a tilt or an
  // instant, one of them. Each front says it in its own words.
  enum class ChoiceFault { none, igrf_with_tilt, igrf_without_time, dipole_needs_one };
  static ChoiceFault choice_fault(Kind kind, bool has_tilt, bool has_time);
  // The model so chosen (choice_fault none): IGRF-14 at the instant, the
  // dipole of the tilt, or else of the instant.
  static AnalyticModel chosen(Kind kind, std::optional<std::int32_t> tilt,
                              const std::optional<Instant>& instant, const double (&imf)[3]);
  // B in nT at (x, y, z), Earth radii, GSM.
  void field(double x, double y, double z, double& bx, double& by, double& bz) const;
  // The tilt in whole degrees, as the field-line file name carries it.
  std::int32_t tilt_degrees() const;
  // The model's name in the field-line file name, 9 characters.
  std::string file_name_part() const;
  // The frames of the summary (with GEO for an instant).
  SummaryFrame summary_frame() const;
};

// A uniform field of three finite numbers (nT); stops the run naming it
// otherwise.
void check_uniform_field(const double (&imf)[3]);

struct ModelTraceSettings {
  double tolerance = 1e-6;     // error allowed in one step, Earth radii
  double inner_radius = 1.0;   // lines end on this sphere
  double max_length = 1000.0;  // longest trace from the seed, Earth radii
  double box[6] = {-20.0, 20.0, -20.0, 20.0, -20.0, 20.0};  // X1 X2 Y1 Y2 Z1 Z2, Earth radii
  double max_step = 0.1;                                    // longest step, Earth radii
};

// One direction of a line through an analytic model, from the seed: the
// points (X Y Z BX BY BZ each, the seed first) and why it ended. sign 1
// follows the field, -1 goes against it. An adaptive Runge-Kutta
// integration (the Dormand-Prince 5(4) pair) of the unit field direction,
// each step's error below the tolerance; a step that crosses the inner
// sphere or the box is cut to end on it.
struct ModelTrace {
  std::vector<double> points;  // 6 values per point
  LineEndReason reason = LineEndReason::no_field;
  double length = 0.0;  // Earth radii travelled
  std::size_t size() const { return points.size() / 6; }
};
void trace_model_line(const AnalyticModel& model, const ModelTraceSettings& settings, double x,
                      double y, double z, int sign, std::int32_t max_points, ModelTrace& trace);

// Stops the run, naming the setting and its value, when a setting of the
// analytic tracer (tolerance, inner radius, length, box, longest step) or
// max_points is out of its range.
void check_model_trace_settings(const ModelTraceSettings& settings, std::int32_t max_points);

// Traces each seed both ways through an analytic model with
// trace_model_line, as trace_model_field_lines does, without writing a file:
// the report (the model and the settings, then one line per seed) goes to
// the report sink of the calling thread and `each` gets the seeds' lines in
// seed order, on the calling thread.
void trace_model_seeds(const AnalyticModel& model, std::span<const SeedPoint> seeds,
                       const TraceSettings& settings, const ModelTraceSettings& model_settings,
                       const std::function<void(const TracedLine&)>& each);

// Name of a field-line file of an analytic model: "FL_BXZ_", the model's
// 9 characters where a grid's cell counts stand, "_", the tilt as
// field_line_file_name writes it, "_", the label, ".dat".
std::string model_field_line_file_name(const AnalyticModel& model, std::string_view label);

// The run of trace_field_lines on an analytic model: checks the output
// directory, traces each seed both ways with trace_model_line and writes the
// lines, with the file and the report laid out as trace_field_lines lays
// them out (same for any number of threads), then the summary when asked.
// Returns the path written.
std::string trace_model_field_lines(const AnalyticModel& model, std::span<const SeedPoint> seeds,
                                    const TraceSettings& settings,
                                    const ModelTraceSettings& model_settings);

// Checks that settings.output_dir is a directory, loads the grid (stopping with
// a message naming the file and the place when it is cut short or holds a
// record that cannot be read), traces each seed against the field and along
// it with trace_kv, and writes one line per seed to a field-line file named
// by field_line_file_name in settings.output_dir: from the end reached
// against the field, through the seed, to the end reached along it, with the
// model field at each point. A trace ends before its first point where the
// model has no field; a seed left with fewer than 2 points, or with one step
// into the inner sphere, gives no line, and the report says why. The seeds
// are traced on settings.threads threads; the file and the report are the
// same for any number. Progress on standard output. Returns the path written.
std::string trace_field_lines(const std::string& grid_path, std::span<const SeedPoint> seeds,
                              const TraceSettings& settings);

}  // namespace fieldchain
