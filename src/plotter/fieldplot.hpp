// The plotter's own routines: the run of plot_field_lines_xz, the fields of
// the field-line file name, the field-line file and its store, the selection
// of lines, the drawing of the lines and of the fixed parts of the figure,
// and the polygon areas offered beside them.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/free_form_reader.hpp"
#include "common/large_block.hpp"

namespace fieldplot {

// ----- The run -----

// A region of the X-Z plane, Earth radii.
struct Extent {
  float xmin, xmax, zmin, zmax;
};

// The solar wind that shapes the magnetopause and places the bow shock.
struct SolarWind {
  float pdyn;         // dynamic pressure, nPa, above 0
  float bz;           // Z component of the interplanetary field, nT
  float mach = 8.0f;  // magnetosonic Mach number, above 1
};

// Why a region or a solar wind cannot shape the page, as the end of a
// sentence that names it (" reaches beyond 100 Earth radii", ": the dynamic
// pressure PDYN must be above 0 nPa"); empty when it can.
std::string extent_fault(const Extent& extent);
std::string solar_wind_fault(const SolarWind& wind);

// What a command line may change on the page and its document; the
// defaults give the page of the dialogue.
struct PageOptions {
  // Name of the document, passed to the library as it stands (its
  // extension chooses the format); empty: beside the input.
  std::string output;
  // Extension of a document written beside the input, in place of the last
  // four characters of the input's name.
  std::string extension = ".ps";
  // Resolution of PNG pages in dots per inch; none: the library's.
  std::optional<std::int32_t> dpi;
  // The title in place of the document's name.
  std::optional<std::string> title;
  // A colour bar of the field-strength bands beside a smaller figure, and
  // the units in the axis titles.
  bool legend = false;
  // The region shown in place of -20..20 on both axes; everything is then
  // drawn inside the frame only.
  std::optional<Extent> extent;
  // Boundaries from the solar wind in place of the fixed shapes.
  std::optional<SolarWind> solar_wind;
  // The dipole tilt in place of the one the name gives, degrees.
  std::optional<float> tilt;
  // The document's file: a transparent background (PNG, SVG), the page
  // cropped to the ink (PDF, SVG, PNG), or the ink scaled into a page of
  // this width and height in cm; the program named as the PDF's Creator.
  bool transparent = false;
  bool crop = false;
  std::optional<std::pair<float, float>> size;
  std::string creator;

  // A page with a colour bar, another region or boundaries from the solar
  // wind draws everything inside its frame only; the dialogue's page draws
  // as it always has.
  bool inside_frame_only() const { return legend || extent || solar_wind; }
};

// Runs the whole plotter: dialogue on standard input and output, the
// field-line file, the page (the dialogue's page, unless the options say
// otherwise). Returns only after a successful run.
void plot_field_lines_xz(const PageOptions& options = PageOptions{});

// Draws one field-line file as if its name had been typed at the prompt:
// the same report lines (from the echo of the name on) and the same page,
// changed only by `options`. Returns only after a successful run.
void plot_field_line_file(std::string_view typed, const PageOptions& options);

// The name of the document drawn for a typed name with these options: the
// name -o gives, else the one beside the input (without trailing blanks).
// A page for standard output is named as the one beside the input.
std::string page_name(std::string_view typed, const PageOptions& options);

// The output name that writes the page to standard output, no file written.
inline constexpr std::string_view kStandardOutputPage = "/dev/stdout";

// Whether the page goes to standard output: drawn in memory (in the format
// of `extension`), then written there whole once complete, so that a run
// that fails writes none of it. The host sends the reports elsewhere.
bool page_to_standard_output(const PageOptions& options);

// The page of the run in two halves, for the run and for hosts that draw
// lines they hold (the Python module): open_page sets the figure limits,
// opens the document named by fields.psfile and draws the fixed parts that
// come before the lines; finish_page selects the lines of the store, draws
// them with their counts on standard output, draws the Earth and the frame
// and closes the document. Any number of pages may follow one another in a
// process; each is the page a run of the program draws for the same lines
// (open_page starts from the state of a new run: line hue, font cache).
// The options change the page as they change the program's.
struct NameFields;
class FieldLineStore;
void open_page(const NameFields& fields, const PageOptions& options = PageOptions{});
void finish_page(const NameFields& fields, FieldLineStore& store,
                 const PageOptions& options = PageOptions{});

// ----- The file name -----

// What the plotter takes from the typed file name.
struct NameFields {
  std::string flpath;     // the answer as typed, cut at 255 characters, blank-padded to 255
  std::string flname;     // the part after the last "/" (all of flpath without one), 255
  char bj = ' ';          // character 4: quantity letter ("J" scales magnitudes by 50)
  char pm = ' ';          // character 18: sign letter ("m" makes the tilt negative)
  std::int32_t idta = 0;  // characters 19-20 as an integer
  std::string ckp;        // characters 22-24: activity label, 3 characters
  float dta = 0;          // dipole tilt angle, degrees
  std::string valdip;     // dta with one decimal in 5 columns
  std::string psfile;     // output name: flpath without its last four characters, + ".ps", 255
};

// The name of the document written beside the input: `flpath` without its
// trailing blanks and its last four characters (none left when shorter),
// then `extension`, blank-padded (or cut) to 255 characters.
std::string output_beside(std::string_view flpath, std::string_view extension);

// Splits the typed name into its fields. False when characters 19-20 are not
// an integer; `error` then says why.
bool parse_name_fields(std::string_view typed, NameFields& fields, std::string& error);

// The tilts a page may show in place of the name's: degrees from -90 to 90.
bool tilt_in_range(float tilt);

// The fields of a page drawn without a typed name: the document (its name,
// at most 255 characters, is also the title, as in the run), the tilt angle
// in degrees, the activity label and the quantity letter ('J' scales the
// magnitudes by 50). Stops the run on a name that is empty, too long or
// holds a NUL byte, a tilt out of range or not a number, a label of more
// than 3 characters.
NameFields page_fields(std::string_view document, float tilt, std::string_view label,
                       char quantity);

// What a name that does not follow the pattern makes the plotter assume: a
// sign letter other than p or m at character 18, or characters 19-20 that
// are not two digits. Each warning names the tilt taken; none for a good name.
std::vector<std::string> name_field_warnings(const NameFields& fields);

// ----- The field-line store -----

// The lines read from the file. Only what the selection and the drawing use
// is kept: X, Z and the field magnitude of every point. The points of all
// lines share one block of memory, reserved once for the largest file and
// touched only as far as it is filled (in huge pages where the system
// allows), so that a file of many lines costs few page faults.
class FieldLineStore {
 public:
  static constexpr std::int32_t kMaxLines = 5000;
  static constexpr std::int32_t kMaxPoints = 2000;

  std::int32_t size() const { return static_cast<std::int32_t>(lines_.size()); }
  // Number of points of line n (from 0), as read; 0 for a count of 0 or less.
  std::int32_t count(std::int32_t n) const { return line(n).count; }
  std::span<const float> x(std::int32_t n) const { return column(n, 0); }
  std::span<const float> z(std::int32_t n) const { return column(n, 1); }
  std::span<const float> b0(std::int32_t n) const { return column(n, 2); }

  // Starts a new line, with room for `count` points (none for a count of 0
  // or less, at most kMaxPoints); its points are then added one by one.
  // At most kMaxLines lines.
  void add_line(std::int32_t count);
  // Adds a point to the last line; points beyond its room are not kept.
  void add_point(float x, float z, float b0) {
    Line& line = lines_.back();
    if (line.count == line.room) return;
    float* p = points_ + line.offset + line.count;
    p[0] = x;
    p[line.room] = z;
    p[2 * static_cast<std::size_t>(line.room)] = b0;
    ++line.count;
  }
  // Adds a point from its position and field, as the file gives them.
  void add_point(float x, float y, float z, float bx, float by, float bz) {
    add_point(x, z, field_magnitude(bx, by, bz));
  }
  static float field_magnitude(float bx, float by, float bz) {
    return std::sqrt((bx * bx + by * by) + bz * bz);
  }
  // Multiplies every stored magnitude by `factor`.
  void scale_magnitudes(float factor);

 private:
  struct Line {
    std::size_t offset;  // of its X values in points_; Z and magnitudes follow, `room` apart
    std::int32_t room;   // points it may hold
    std::int32_t count;  // points read so far
  };
  const Line& line(std::int32_t n) const { return lines_[static_cast<std::size_t>(n)]; }
  std::span<const float> column(std::int32_t n, std::size_t which) const {
    const Line& l = line(n);
    if (l.count == 0) return {};
    return {points_ + l.offset + which * static_cast<std::size_t>(l.room),
            static_cast<std::size_t>(l.count)};
  }
  std::vector<Line> lines_;
  common::LargeBlock block_;  // reserved at the first line with points
  float* points_ = nullptr;   // its start
  std::size_t used_ = 0;      // floats handed out
};

// The lines of a field-line file whole, for hosts that want every value:
// the point count of each line, then X Y Z BX BY BZ of every point in turn.
struct FieldLineValues {
  std::vector<std::int32_t> counts;
  std::vector<float> values;
};

// Reads every field line of an open reader into the store (and, when
// `whole` is given, every value into it too). False, with `error` naming the
// file, the line and what was found, at the first problem ("***pb", then a
// line saying why, for a 5001st line).
bool read_field_lines(common::FreeFormReader& reader, const std::string& path,
                      FieldLineStore& store, std::string& error, FieldLineValues* whole = nullptr);

// What the reader refuses in lines handed over without a file: why line
// `number` (from 1) of X Y Z BX BY BZ values, six a point, cannot be a
// field line of the file (more than kMaxLines lines, more than kMaxPoints
// points, a value that is not a finite number); empty when it can.
std::string field_line_fault(std::int32_t number, std::span<const float> values);

// Adds lines held in memory (six values a point) to the store with the
// reader's rules; stops the run naming `what`, the line and the value at
// the first fault.
void add_field_lines(FieldLineStore& store, std::span<const std::span<const float>> lines,
                     std::string_view what);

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

// Draws one field line as plot_line does, inside the frame only: the parts
// outside the figure limits are left out.
void plot_line_in_frame(std::span<const float> xx, std::span<const float> zz,
                        std::span<const float> b0, std::int32_t k);

// Sets the previous hue of plot_line back to its value at the start of a run.
void reset_line_hue();

// The figure of the X-Z plane: placed as figure_placement.hpp says (18 x 18 cm
// at (1.7, 4.5) cm, smaller with the colour bar), limits from dim_grid.
void set_up_figure();
void set_up_figure(const PageOptions& options);

// The fixed parts drawn before the field lines (title, shaded zones,
// magnetopause, bow shock, axes, caption, arrows, and the colour bar and
// the solar wind's caption when asked) and after them (the Earth and the
// frame).
void draw_fixed_parts_before_lines(const NameFields& fields);
void draw_fixed_parts_before_lines(const NameFields& fields, const PageOptions& options);
void draw_fixed_parts_after_lines();
void draw_fixed_parts_after_lines(const PageOptions& options);

// The title of the page: the output name, or its last component when the
// whole name is wider than the page (to be drawn in the current font).
std::string_view title(const std::string& psfile);

// ----- Polygon areas -----

void surftri(float a, float b, float c, float& surf);
void surf_poly(std::span<const float> x, std::span<const float> y, std::int32_t nbp, float& surf);
void aera(std::span<const float> x, std::span<const float> y, std::int32_t nbp, std::span<float> dx,
          std::span<float> dy, float& surf);

}  // namespace fieldplot
