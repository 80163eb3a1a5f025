// The chain from a gridded field model to field-line files, behind the
// programs make_dipole_grid and trace_field_lines: the dipole grid writer,
// the seeds and the tracing run. The files written here are read back by the
// gridded model and by the plotter.
#pragma once

#include <cstdint>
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

// Writes a grid file (header "n n n 4", then one record VX VY VZ V0 N per
// cell, X index slowest, Z fastest) of the tilted dipole plus the uniform
// field imf (nT), sampled at the cell centres of n cells per axis over
// -20..20 Earth radii. V0 is the magnitude; cells centred inside the Earth
// hold no data (all zero). Prints what it writes; stops on a write error.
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
