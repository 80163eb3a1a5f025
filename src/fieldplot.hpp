// The plotter's own routines: the run of plot_field_lines_xz, the fields of
// the field-line file name, the field-line file and its store, the selection
// of lines, the drawing of the lines and of the fixed parts of the figure,
// the polygon areas offered beside them, and the bridge from a gridded field
// model to field-line files (make_dipole_grid, trace_field_lines).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/free_form_reader.hpp"

namespace fieldplot {

// ----- The run -----

// Runs the whole plotter: dialogue on standard input and output, the
// field-line file, the PostScript page. Returns only after a successful run.
void plot_field_lines_xz();

// ----- The file name -----

// What the plotter takes from the typed file name.
struct NameFields {
  std::string flpath;  // the answer as typed, cut at 255 characters, blank-padded to 255
  std::string flname;  // the part after the last "/" (all of flpath without one), 255
  char bj = ' ';       // character 4: quantity letter ("J" scales magnitudes by 50)
  char pm = ' ';       // character 18: sign letter ("m" makes the tilt negative)
  std::int32_t idta = 0;  // characters 19-20 as an integer
  std::string ckp;     // characters 22-24: activity label, 3 characters
  float dta = 0;       // dipole tilt angle, degrees
  std::string valdip;  // dta with one decimal in 5 columns
  std::string psfile;  // output name: flpath without its last four characters, + ".ps", 255
};

// Splits the typed name into its fields. False when characters 19-20 are not
// an integer; `error` then says why.
bool parse_name_fields(std::string_view typed, NameFields& fields, std::string& error);

// ----- The field-line store -----

// The lines read from the file. Only what the selection and the drawing use
// is kept: X, Z and the field magnitude of every point.
class FieldLineStore {
 public:
  static constexpr std::int32_t kMaxLines = 5000;
  static constexpr std::int32_t kMaxPoints = 2000;

  std::int32_t size() const { return static_cast<std::int32_t>(lines_.size()); }
  // Number of points of line n (from 0), as read; 0 for a count of 0 or less.
  std::int32_t count(std::int32_t n) const {
    return static_cast<std::int32_t>(line(n).x.size());
  }
  std::span<const float> x(std::int32_t n) const { return line(n).x; }
  std::span<const float> z(std::int32_t n) const { return line(n).z; }
  std::span<const float> b0(std::int32_t n) const { return line(n).b0; }

  // Starts a new line, with room for `count` points (none for a count of
  // 0 or less); its points are then added one by one.
  void add_line(std::int32_t count);
  // Adds a point to the last line.
  void add_point(float x, float z, float b0) {
    Line& line = lines_.back();
    line.x.push_back(x);
    line.z.push_back(z);
    line.b0.push_back(b0);
  }
  // Multiplies every stored magnitude by `factor`.
  void scale_magnitudes(float factor);

 private:
  struct Line {
    std::vector<float> x, z, b0;  // the points read so far
  };
  const Line& line(std::int32_t n) const { return lines_[static_cast<std::size_t>(n)]; }
  std::vector<Line> lines_;
};

// Reads every field line of an open reader into the store. False, with
// `error` naming the file, the line and what was found, at the first problem
// ("***pb" for a 5001st line).
bool read_field_lines(common::FreeFormReader& reader, const std::string& path,
                      FieldLineStore& store, std::string& error);

// ----- Selection -----

// idiff = 0: alike; 1: different; 2: not compared (fewer than 3 points).
void compare_line(std::span<const float> x1, std::span<const float> z1, std::int32_t n1,
                  std::span<const float> x2, std::span<const float> z2, std::int32_t n2,
                  float seuil, std::int32_t& idiff);

// Progress lines of item n of ntot.
void sablier(std::int32_t ntot, std::int32_t n);

// Drops every line alike to an earlier kept line: clears its flag in
// `iplot` (one per line, 1 = kept) and counts it in nbeli.
void select_field_lines(const FieldLineStore& store, float seuil, std::vector<std::int32_t>& iplot,
                        std::int32_t& nbeli);

// ----- Drawing -----

// Hue of a field magnitude (the colour law of the figure).
void cocoul(float b, float& hue);

// Draws one field line of k >= 1 points, changing the hue where the
// field-strength band changes.
void plot_line(std::span<const float> xx, std::span<const float> zz, std::span<const float> b0,
               std::int32_t k);

// The figure of the X-Z plane: 18 x 18 cm at (1.7, 4.5) cm, limits from dim_grid.
void set_up_figure();

// The fixed parts drawn before the field lines (title, shaded zones,
// magnetopause, bow shock, axes, caption, arrows) and after them (the Earth
// and the frame).
void draw_fixed_parts_before_lines(const NameFields& fields);
void draw_fixed_parts_after_lines();

// ----- Polygon areas -----

void surftri(float a, float b, float c, float& surf);
void surf_poly(std::span<const float> x, std::span<const float> y, std::int32_t nbp, float& surf);
void aera(std::span<const float> x, std::span<const float> y, std::int32_t nbp,
          std::span<float> dx, std::span<float> dy, float& surf);

// ----- From a field model to field-line files -----

// The command line of the small programs: "--name VALUE" or "--name=VALUE"
// for the options that take a value, "-h" or "--help", "--" before operands
// that begin with "-". A later option of the same name overrides an earlier
// one. Every error stops the run (status 1) with "<program>: <what>" and a
// pointer to --help.
class CommandLine {
 public:
  CommandLine(std::string_view program, int argc, char** argv,
              std::initializer_list<std::string_view> value_options);

  bool help() const { return help_; }
  const std::vector<std::string>& operands() const { return operands_; }
  // The text given with the option, when it was given.
  std::optional<std::string> value(std::string_view name) const;
  // The option as one integer or one real; `what` completes the error
  // message: "--name: "<text>" is not <what>". Range checks are the caller's.
  std::optional<std::int32_t> integer(std::string_view name, std::string_view what) const;
  std::optional<float> real(std::string_view name, std::string_view what) const;
  // The option as exactly `count` reals separated by commas.
  std::optional<std::vector<float>> reals(std::string_view name, std::size_t count,
                                          std::string_view what) const;
  // Stops the run with a usage error.
  [[noreturn]] void fail(std::string_view what) const;

 private:
  std::string program_;
  bool help_ = false;
  std::vector<std::pair<std::string, std::string>> values_;
  std::vector<std::string> operands_;
};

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

}  // namespace fieldplot
