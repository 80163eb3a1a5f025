// The chain from a gridded field model to field-line files, behind the
// programs make_dipole_grid and trace_field_lines: the dipole grid writer,
// the seeds and the tracing run. The files written here are read back by the
// gridded model and by the plotter.
#pragma once

#include <cstdint>
#include <functional>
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

struct TraceSettings {
  std::int32_t tilt = 0;    // dipole tilt of the grid, degrees: the file name
  float rint = 0.0f;        // interpolation radius; 0: the largest cell size
  float step = 0.1f;        // nominal step of the tracer, Earth radii
  float r0 = 1.0f;          // inner sphere where the lines end, Earth radii
  std::string label;        // activity label of the file name, 3 characters
  std::string output_dir;   // directory of the field-line file
  std::int32_t threads = 0;  // tracing threads; 0: available_cores()
};

// Loads a grid file into the model's state (read_3d_grid, alloc_grid1d),
// stopping the run with a message naming the file and the place when it
// cannot be opened, is cut short, holds a record that cannot be read or has
// more than 999 cells along an axis (the field-line file name holds three
// digits).
void load_grid(const std::string& grid_path);

// A line traced from one seed, as trace_seeds hands it on.
struct TracedLine {
  std::size_t seed;               // index of its seed
  std::span<const float> values;  // X Y Z BX BY BZ of each point; empty: no line
  std::string_view text;          // the line as the field-line file holds it
};

// Traces each seed through the grid in the model's state (load_grid), with
// settings.rint, .step, .r0 and .threads, as trace_field_lines does: the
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
