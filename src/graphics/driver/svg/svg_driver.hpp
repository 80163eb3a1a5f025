// The SVG driver: one SVG file per page, written directly from the driver
// commands so that the page is what the PostScript page draws, in elements
// an editor understands: strokes and fills as paths (consecutive strokes of
// one style as one path), texts as text elements in the fonts' twins with
// their characters in Unicode, images as crisp rectangles (large ones as
// pixelated PNG images), image outlines as clip paths. The PostScript graphics state is modelled as
// the document has it (current path and point, gsave/grestore around images). Pages after the first
// go into "-2", "-3" ... files beside the first; every file takes its name when the document is
// closed. Nothing depends on what the process drew before: ids are counted per page.
// A cropped or fitted page is drawn in the sheet's coordinates like any
// other; its size and viewBox, unknown until its ink is, are written into
// room kept in its header, over the file once the page ends (or, on a pipe,
// with the page held in memory until then).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_writer.hpp"
#include "graphics/driver/driver.hpp"

namespace peltalib::driver {

class SvgDriver final : public Driver {
 public:
  SvgDriver();
  void open_document(std::int32_t unit, std::string_view name) override;
  void begin_page(std::int32_t number) override;
  void close_document() override;
  bool is_open() const override { return open_; }

  void stroke(bool blank_after) override;
  void move(float pox, float poy, bool corner) override;
  void line(float pox, float poy) override;
  void fill() override;
  bool has_current_point() override { return state_.has_point; }

  void line_width(float width) override;
  void colour(std::string_view mode, float c1, float c2, float c3) override;
  void grey(float level) override;
  void dash(float size1, float blank1, float size2, float blank2) override;
  void continuous() override;

  void font(std::int32_t numfon, float rap, float bodfon) override;
  void text(std::string_view chast, float pox, float poy, float angle) override;

  void begin_image_outline() override;
  void image(float x1, float y1, float sizx, float sizy, float apl,
             std::span<const std::int32_t> image, std::int32_t nx, std::int32_t ny,
             bool clipped) override;

 private:
  // A point of the page in hundredths of a point, y downwards.
  struct Point {
    std::int64_t x = 0, y = 0;
  };
  // What gsave keeps and grestore gives back.
  struct State {
    std::int32_t width = 100;              // hundredths of a point
    std::array<int, 3> rgb{};              // 0..255
    std::array<std::int32_t, 4> dashes{};  // tenths of a point
    bool dashed = false;
    std::string path;         // the current path, as SVG path data
    bool has_point = false;   // the path has a current point
    bool path_draws = false;  // the path has a segment
    char last_command = 0;    // 'M' or 'L', the last command in `path`
    Point point;              // the current point
  };

  // ----- the page and its file -----
  // The sink of the page being written (nullptr when none is open).
  ByteSink* out();
  // The page's header, written at its first drawing command so that the
  // paper and page format in force by then decide its size; false when no
  // document is open.
  bool page();
  void end_page();
  // The size, viewBox and paper of a cropped or fitted page written into
  // the room its header kept, from the extent the page inked.
  void frame_page();
  // The extent the page inked, in points of the portrait sheet; false for
  // a page left blank.
  bool page_ink(double& x0, double& y0, double& x1, double& y1);
  // The recorder of the page's ink while a cropped or fitted page is drawn.
  Driver* ink();
  // After a stroke: once the recording holds many segments, its extent is
  // kept and a fresh recording goes on, so that a dense page is not held
  // whole in memory.
  void fold_ink();
  // A fresh recording of the page, with the attributes in force.
  void restart_ink();
  std::string page_file(std::int32_t n) const;
  void open_later_page(const std::string& path);
  void close_files();

  // ----- primitives -----
  // A driver point (sheet cm) on the page, at the precision of the
  // PostScript text.
  Point page_point(float pox, float poy) const;
  void path_move(Point p);
  void path_line(Point p);
  void new_path();
  void close_open_element();
  std::string stroke_attributes() const;
  // The text element; `angle` in hundredths of a degree on the sheet.
  void write_text(std::string_view shown, Point at, std::int64_t angle);
  void write_image(float xp, float yp, float wp, float hp, float apl,
                   std::span<const std::int32_t> image, std::int32_t nx, std::int32_t ny,
                   bool clipped);

  std::vector<std::unique_ptr<common::TextWriter>> later_pages_;
  std::optional<ByteSink> later_sink_;  // the sink of a page after the first
  std::string name_;                    // the document's name, trailing blanks removed
  std::int32_t unit_ = 0;               // unit of the first page's file
  bool open_ = false;                   // a document is open
  bool page_begun_ = false;             // the page's header is written
  bool landscape_ = false;              // the page is a landscape sheet shown upright
  std::int64_t sheet_height_ = 0;       // the portrait sheet's height, hundredths of a point
  int clip_count_ = 0;                  // clip paths of the page, for their ids
  bool framed_ = false;                 // the page is cropped or fitted
  std::int64_t box_at_ = 0;             // framed page: offsets of the room kept for the
  std::int64_t paper_at_ = -1;          // size and viewBox, and for the paper (-1: none)
  // A framed page going where bytes cannot be written over (a pipe): held
  // here until it ends.
  std::string held_;
  std::optional<ByteSink> held_sink_;
  // Records the pages (cairo builds) for the extent of their ink, the same
  // as the PDF and PNG pages take; nullptr: the library's extent is taken.
  std::unique_ptr<Driver> ink_;
  bool ink_drawn_ = false;       // the recorder was given a drawing command since it restarted
  std::int64_t ink_points_ = 0;  // points given to the recording since it restarted
  std::int32_t page_number_ = 1;
  // The extent of the page's earlier recordings (points of the sheet).
  bool folded_ = false;
  double folded_x0_ = 0, folded_y0_ = 0, folded_x1_ = 0, folded_y1_ = 0;
  // The attribute calls of the page as given (the last of each kind), set
  // again on a fresh recording.
  std::function<void(Driver&)> ink_width_, ink_colour_, ink_dash_;
  State state_;
  std::vector<State> saved_;  // the states of the open gsaves
  // The open stroked path element: its stroke attributes, or empty when the
  // last element written is closed.
  std::string open_stroke_;
  // The font of the last font command: number, and horizontal and vertical
  // size in hundredths of a point.
  std::int32_t font_number_ = 0;
  std::int64_t font_sx_ = 0, font_sy_ = 0;
};

// The SVG driver of the calling thread.
Driver& svg_driver();

}  // namespace peltalib::driver
