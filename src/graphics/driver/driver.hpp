// The one interface between the figure library and the file it writes. Every
// sdr_ routine hands its command to the driver of the document being written;
// a driver is the only code that writes into a document. The PostScript
// driver draws every document whose name does not ask for another format;
// the cairo driver draws PDF, SVG and PNG documents the same way.
// Coordinates arrive in sheet centimetres (after the landscape rotation), as
// the sdr_ routines receive them; the pending-stroke and fill-zone state the
// commands share lives in sdrcom, which every driver keeps as the PostScript
// one does.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace peltalib::driver {

class Driver {
 public:
  virtual ~Driver() = default;

  // The document: created under `name` on the file unit (header, prolog and
  // set-up for PostScript); a new page (nupa receives its number); the last
  // page finished and the document closed.
  virtual void open_document(std::int32_t unit, std::string_view name) = 0;
  virtual void new_page(std::int32_t& nupa) = 0;
  virtual void close_document() = 0;
  // "%PELTALIB: " comment of a routine, and a comment line written as it is.
  // Forgets what the driver keeps from one document to the next (the
  // PostScript driver's font cache), as at the start of a run.
  virtual void forget_run_state() {}
  virtual void routine_comment(std::string_view com) = 0;
  virtual void comment_line(std::string_view line) = 0;
  virtual void paper_type(std::string_view paptyp) = 0;

  // The pen: a pen-down move (lineto), a pen-up move (moveto, or the next
  // corner of a fill zone or image outline), a fill zone begun and filled.
  // A pen-down move that finds no current point in the document (the page
  // has just begun, or a stroke, fill or image outline ended the path since
  // the last move) first moves to pen_point(), exactly as move_to would, so
  // that the segment starts where the library's pen is; with a current point
  // nothing is added.
  virtual void draw_to(float pox, float poy) = 0;
  virtual void move_to(float pox, float poy) = 0;
  virtual void begin_fill_zone() = 0;
  virtual void fill_zone() = 0;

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
  // nx x ny colour codes, lower-left corner at (x1, y1), turned by apl.
  virtual void begin_image_outline() = 0;
  virtual void image(float x1, float y1, float sizx, float sizy, float apl,
                     std::span<const std::int32_t> image, std::int32_t nx, std::int32_t ny) = 0;
};

// The pen position the library keeps (penpos), rotated for landscape pages:
// in the coordinates draw_to and move_to receive.
void pen_point(float& pox, float& poy);

// The driver of the document being written (the PostScript driver when none
// is open).
Driver& active();

// The format of a document: a name ending in ".pdf", ".svg" or ".png" (in
// any case, trailing blanks aside) asks for that format; any other name is
// PostScript.
enum class Format { postscript, pdf, svg, png };
Format format_for(std::string_view name);
// The format whose extension (".ps", ".pdf", ".svg", ".png", in any case)
// ends the name; none when the name ends in no format's extension.
std::optional<Format> format_of_extension(std::string_view name);
// "PostScript", "PDF", "SVG" or "PNG", as the run report names it.
std::string_view format_name(Format format);

// Chooses the driver for a document about to be opened under `name`. A
// build without cairo stops the run for a PDF, SVG or PNG name.
void select_driver_for(std::string_view name);

// The PostScript driver.
Driver& postscript();

// ----- Shared by the drivers -----

// What opening a document sets in the driver blocks whatever the format:
// the font count, the paper table parsed into papall, the extents, the unit
// and the page count.
void begin_document_state(std::int32_t unit);

// The bytes a text line shows: the text cut at 255 characters and escaped as
// the PostScript string of the text line is (so the same characters survive
// the same cuts), then read back.
std::string shown_text(std::string_view chast);

// The font a font call selects: a number outside 1..43 is font 1; a body
// below 0.001 point is 10 points, then held within 1 to 1000 points.
std::int32_t font_number(std::int32_t numfon);
float font_body(float bodfon);

// The checks every image placement passes before anything is drawn (corner
// and size in points, columns); each failure ends the run through uperror_.
void check_image_placement(float xp, float yp, float wp, float hp, std::int32_t nx);

}  // namespace peltalib::driver
