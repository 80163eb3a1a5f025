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

// At most this many seeds: each gives two lines and the plotter reads 5000.
constexpr std::int32_t kMaxSeeds = 2500;

// Seeds on the sphere of the given radius, on the noon-midnight meridian of
// both hemispheres, at `count` magnetic latitudes from lat_from every
// lat_step (degrees; the magnetic equator turned by the tilt about Y). For
// each latitude: noon north, noon south, midnight north, midnight south. No
// seed lies, in single precision, below the radius.
std::vector<SeedPoint> footpoint_seeds(std::int32_t tilt, float lat_from, float lat_step,
                                       std::int32_t count, float radius);

// Seeds read from a free-form file, X Y Z per record. Stops the run with a
// message naming the file (and the line) when it cannot be opened, holds a
// value that is not a number, ends inside a seed, holds no seed or more than
// kMaxSeeds.
std::vector<SeedPoint> read_seed_file(const std::string& path);

struct TraceSettings {
  std::int32_t tilt = 0;   // dipole tilt of the grid, degrees: the file name
  float rint = 0.0f;       // interpolation radius; 0: the largest cell size
  float step = 0.1f;       // nominal step of the tracer, Earth radii
  float r0 = 1.0f;         // inner sphere where the lines end, Earth radii
  std::string label;       // activity label of the file name, 3 characters
  std::string output_dir;  // directory of the field-line file
};

// Loads the grid, traces every seed against the field and then along it
// with trace_kv, and writes each trace as a line of a field-line file named
// by field_line_file_name in settings.output_dir, with the model field at
// each point. A line ends before its first point where the model has no
// field; a trace left with fewer than 2 points, or whose only step leads
// into the inner sphere, is skipped and counted. Progress on standard output.
// Returns the path written.
std::string trace_field_lines(const std::string& grid_path, std::span<const SeedPoint> seeds,
                              const TraceSettings& settings);

}  // namespace fieldchain
