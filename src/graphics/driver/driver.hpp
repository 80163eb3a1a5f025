// The one interface between the figure library and the file it writes.
//
// Every sdr_ routine hands its command to the front of the thread (front()),
// a plain class that keeps what every format shares: the pending stroke
// (sdrcom.lc), the fill-zone and image-outline corners (sdrcom.is), the page
// count and the page box, the document's state blocks, the choice of the
// driver by the format table, and the byte sink the document goes to. Behind
// it a Driver draws primitives only: it is told to stroke, to move, to draw
// a line, to fill, to begin a page, and never decides when.
//
// Coordinates arrive in sheet centimetres (after the landscape rotation), as
// the sdr_ routines receive them.
//
// A new format: a class implementing Driver in a file of its own, one line
// of the format table (format_table.cpp) naming it, and nothing else.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/peltalib.hpp"

namespace common {
class TextWriter;
}

namespace peltalib::driver {

// Where the bytes of a document go: the file on the document's unit (a
// TextWriter of the unit table, which puts it in place at the close), or
// memory while a MemoryDocument is alive on the thread. Drivers append to
// buffer() and call maybe_flush() after each line, as with a TextWriter.
class ByteSink {
 public:
  // The file of the unit.
  explicit ByteSink(common::TextWriter* writer) : writer_(writer) {}
  // Memory.
  explicit ByteSink(std::string* memory) : memory_(memory) {}
  std::string& buffer();
  void maybe_flush();
  void write(std::string_view bytes);
  void line(std::string_view text);
  bool in_memory() const { return memory_ != nullptr; }
  // The offset in the document of the next byte appended.
  std::int64_t offset() const;
  // Whether bytes already written can be written over once they have left
  // the buffer: memory and regular files can, pipes and devices cannot.
  bool rewritable() const;
  // Writes `bytes` over the bytes at `offset`, already written; false when
  // the sink cannot (see rewritable) or the file's write failed.
  bool rewrite(std::int64_t offset, std::string_view bytes);

 private:
  common::TextWriter* writer_ = nullptr;
  std::string* memory_ = nullptr;
};

class Driver {
 public:
  virtual ~Driver() = default;

  // The document: created under `name` on `unit` (its name already checked
  // by the front; a PostScript driver may still add its extension); page n
  // begun (the previous page, if any, finished first); the last page
  // finished and the document closed. is_open tells whether a document is
  // open (close is asked only then).
  virtual void open_document(std::int32_t unit, std::string_view name) = 0;
  virtual void begin_page(std::int32_t number) = 0;
  virtual void close_document() = 0;
  virtual bool is_open() const = 0;
  // Forgets what the driver keeps from one document to the next (the
  // PostScript driver's font cache), as at the start of a run.
  virtual void forget_run_state() {}
  // "%PELTALIB: " comment of a routine, and a comment line written as it is.
  virtual void routine_comment(std::string_view) {}
  virtual void comment_line(std::string_view) {}
  virtual void paper_type(std::string_view) {}

  // Paths. stroke: the pending stroke is drawn (followed by an empty line
  // in a text format, unless `blank_after` is false). move: a pen-up move,
  // which starts a path, or draws the next side of a fill zone or image
  // outline when `corner` (and the document has a current point). line: a
  // pen-down move. fill: the path closed and filled. has_current_point:
  // whether a line drawn now would start from a point of the document (the
  // front moves to the library's pen first when not).
  virtual void stroke(bool blank_after) = 0;
  virtual void move(float pox, float poy, bool corner) = 0;
  virtual void line(float pox, float poy) = 0;
  virtual void fill() = 0;
  virtual bool has_current_point() = 0;

  // Line attributes: width in library units (0.24 point each), colour in
  // "rgb" or "hsb", grey level, dash pattern in cm, continuous line.
  virtual void line_width(float width) = 0;
  virtual void colour(std::string_view mode, float c1, float c2, float c3) = 0;
  virtual void grey(float level) = 0;
  virtual void dash(float size1, float blank1, float size2, float blank2) = 0;
  virtual void continuous() = 0;

  // Text: font number, width ratio and body in points; a text at a point,
  // turned by `angle` degrees.
  virtual void font(std::int32_t numfon, float rap, float bodfon) = 0;
  virtual void text(std::string_view chast, float pox, float poy, float angle) = 0;

  // Images: the outline that clips the next image begun, and an image of
  // nx x ny colour codes, lower-left corner at (x1, y1), turned by apl;
  // `clipped` when an outline with its corners precedes it.
  virtual void begin_image_outline() = 0;
  virtual void image(float x1, float y1, float sizx, float sizy, float apl,
                     std::span<const std::int32_t> image, std::int32_t nx, std::int32_t ny,
                     bool clipped) = 0;
};

// The format table: the one list of the formats a document can take.
// `make` gives the thread's driver of the format (nullptr when this build
// cannot write it). The first extension is the one written.
enum class Format { postscript, eps, pdf, svg, png };
struct FormatEntry {
  Format format;
  std::string_view name;         // as -f takes it: "pdf"
  std::string_view report_name;  // as the run report says it: "PDF"
  std::string_view extension;    // ".pdf"
  std::string_view description;
  Driver* (*make)();
};
std::span<const FormatEntry> format_table();
const FormatEntry& format_entry(Format format);

// The format of a document: a name ending in an extension of the table (in
// any case, trailing blanks aside) asks for that format; any other name is
// PostScript.
Format format_for(std::string_view name);
// The format whose extension ends the name (in any case); none when the
// name ends in no extension of the table.
std::optional<Format> format_of_extension(std::string_view name);
// "PostScript", "EPS", "PDF", "SVG" or "PNG", as the run report names it.
std::string_view format_name(Format format);

// The front: the sdr_ routines call it, it keeps the shared bookkeeping and
// calls the driver of the open document. One per thread.
class Front {
 public:
  void open_document(std::int32_t unit, std::string_view name);
  void new_page(std::int32_t& nupa);
  void close_document();
  void routine_comment(std::string_view com) { driver().routine_comment(com); }
  void comment_line(std::string_view line) { driver().comment_line(line); }
  void paper_type(std::string_view paptyp) { driver().paper_type(paptyp); }

  void draw_to(float pox, float poy);
  void move_to(float pox, float poy);
  void begin_fill_zone() { sdrcom.is = 1; }
  void fill_zone();

  void line_width(float width);
  void colour(std::string_view mode, float c1, float c2, float c3);
  void grey(float level);
  // Dashes apply to the path still pending: no stroke first.
  void dash(float size1, float blank1, float size2, float blank2) {
    driver().dash(size1, blank1, size2, blank2);
  }
  void continuous() { driver().continuous(); }

  void font(std::int32_t numfon, float rap, float bodfon);
  void text(std::string_view chast, float pox, float poy, float angle);

  void begin_image_outline();
  void image(float x1, float y1, float sizx, float sizy, float apl,
             std::span<const std::int32_t> image, std::int32_t nx, std::int32_t ny);

  // The driver of the document being written (the PostScript driver when
  // none is open) and its format.
  Driver& driver();
  Format format() const { return format_; }
  // Forgets the run state of every driver this thread has used.
  void forget_run_state();

 private:
  void stroke_if_pending(bool blank_after = true);

  Driver* driver_ = nullptr;
  Format format_ = Format::postscript;
};

// The front of the calling thread.
Front& front();
// The driver of the document being written.
inline Driver& active() { return front().driver(); }
// The PostScript driver of the thread, and its EPS driver.
Driver& postscript();
Driver& encapsulated_postscript();

// The pen position the library keeps (penpos), rotated for landscape pages:
// in the coordinates move and line receive.
void pen_point(float& pox, float& poy);

// What a document's file takes beyond the drawing, set by dpagtra_,
// dpagcro_, dpagfit_, dpagtit_ and dpagcre_; kept for the thread until
// changed, like the PNG resolution.
struct PageOutput {
  bool transparent = false;  // PNG and SVG pages: no white paper
  bool crop = false;         // PDF, SVG, PNG: the page is the ink and a margin
  float fit_width = 0.0f;    // cm; above 0: the ink scaled into a page this size
  float fit_height = 0.0f;
  std::string title;    // PDF Title; empty: the document's name
  std::string creator;  // PDF Creator before the library's name; empty: none
};
PageOutput& page_output();
// The margin around the ink on a cropped or fitted page, in points (2 mm).
inline constexpr double kCropMarginPoints = 72.0 * 0.2 / 2.54;
// The page of a cropped or fitted drawing whose ink is ink_width x
// ink_height points as shown: its size in points, and the scale of the ink
// on it (1 when cropped). Every format centres the ink on it.
struct FramedPage {
  double width, height, scale;
};
FramedPage framed_page(double ink_width, double ink_height);

// ----- The byte sink of the document -----

// Creates the document's first file (on the unit, or in memory) and returns
// its sink; a file that cannot be created stops the run with the message
// naming it and the system's reason.
ByteSink open_sink(std::int32_t unit, const std::string& path);
// The sink of the document open on the unit held in sdrcom; nullptr when
// none is open (then driver output is dropped).
ByteSink* document();
// Closes the document's first file: put in place (or handed to memory);
// a write error stops the run naming the file.
void close_sink();
// A file of its own for a page after the first (SVG and PNG), written
// beside the first and put in place with it: in memory, one more page.
// Returns the memory page to write to, or nullptr for a file (then
// `writer` is created, or the run stopped).
std::string* open_later_page_sink(const std::string& path, common::TextWriter& writer);
// The file of page n of a document of one file a page: the document's name
// for the first, NAME-n.ext (the extension its last four characters) after.
std::string page_file_name(const std::string& name, std::int32_t n);
// Closes the document's first file on `unit` and the later pages' files:
// all put in place together, or all kept unfinished when the unit was
// marked so or a close failed; a failed close stops the run naming its file.
void close_page_files(std::int32_t unit,
                      std::vector<std::unique_ptr<common::TextWriter>>& later_pages);
// While `body` is set, the document's bytes go into it: opening, writing
// and closing the sink touch neither the unit nor memory (a driver that
// writes its document once complete, such as EPS). nullptr ends it.
void divert_document(std::string* body);
// The one message of a file that cannot be created.
[[noreturn]] void cannot_create(const std::string& path, int error);

// ----- Shared by the drivers -----

// What opening a document sets in the driver blocks whatever the format:
// the font count, the paper table parsed into papall, the extents, the unit
// and the page count.
void begin_document_state(std::int32_t unit);

// The bytes a text line shows: the text cut at 255 characters and escaped as
// the PostScript string of the text line is (so the same characters survive
// the same cuts), then read back.
std::string shown_text(std::string_view chast);

// PostScript's sethsbcolor: hue, saturation and brightness (0..1) as red,
// green and blue (0..1).
std::array<double, 3> hsb_to_rgb(double h, double s, double v);

// Appends the UTF-8 bytes of a character (NUL becomes U+FFFD, which text in
// PDF and SVG files cannot hold as NUL).
void append_utf8(std::string& out, char32_t c);

// The font a font call selects: a number outside 1..43 is font 1; a body
// below 0.001 point is 10 points, then held within 1 to 1000 points.
std::int32_t font_number(std::int32_t numfon);
float font_body(float bodfon);

// The checks every image placement passes before anything is drawn (corner
// and size in points, columns); each failure ends the run through uperror_.
void check_image_placement(float xp, float yp, float wp, float hp, std::int32_t nx);

}  // namespace peltalib::driver
