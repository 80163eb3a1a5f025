// The cairo driver: PDF, SVG and PNG documents drawn from the same driver
// commands as the PostScript page, so that the same calls draw the same
// page. Coordinates, widths, colours, dashes and font sizes are taken at the
// precision the PostScript text carries; the pending-stroke and fill-zone
// rules are those of sdrcom. PDF pages go into one file; SVG and PNG pages
// each into a file of their own, the first under the document's name and the
// next ones with "-2", "-3" ... before the extension. Every file takes its
// name when the document is closed, like the PostScript document.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_writer.hpp"

#include "graphics/driver/driver.hpp"

namespace peltalib::driver {

class CairoDriver final : public Driver {
 public:
  explicit CairoDriver(Format format) : format_(format) {}
  ~CairoDriver() override;
  CairoDriver(const CairoDriver&) = delete;
  CairoDriver& operator=(const CairoDriver&) = delete;

  void open_document(std::int32_t unit, std::string_view name) override;
  void new_page(std::int32_t& nupa) override;
  void close_document() override;
  void routine_comment(std::string_view com) override {}
  void comment_line(std::string_view line) override {}
  void paper_type(std::string_view paptyp) override {}

  void draw_to(float pox, float poy) override;
  void move_to(float pox, float poy) override;
  void begin_fill_zone() override;
  void fill_zone() override;

  void line_width(float width) override;
  void colour(std::string_view mode, float c1, float c2, float c3) override;
  void grey(float level) override;
  void dash(float size1, float blank1, float size2, float blank2) override;
  void continuous() override;

  void font(std::int32_t numfon, float rap, float bodfon) override;
  void text(std::string_view chast, float pox, float poy, float angle) override;

  void begin_image_outline() override;
  void image(float x1, float y1, float sizx, float sizy, float apl,
             std::span<const std::int32_t> image, std::int32_t nx, std::int32_t ny) override;

 private:
  // What a PostScript page starts from (its "save" and initial graphics
  // state) and what the commands have set since; applied to every page
  // when its drawing surface is made.
  struct Attributes {
    double width = 1.0;                  // points
    std::array<double, 3> rgb{0, 0, 0};  // 0..1
    std::array<double, 4> dashes{};      // points; all zero: continuous
    bool dashed = false;
  };

  // The page's drawing surface, made at the page's first drawing command so
  // that the paper and the page format in force by then decide its size.
  cairo_t* page();
  void begin_page();
  // The last page drawn out: a PDF page shown, an SVG or PNG file written.
  void end_page();
  void apply_attributes();
  void apply_dashes();
  void stroke_if_pending();
  // A point of the driver (sheet cm) in user space (points), as the
  // PostScript text gives it, snapped to the pixel grid on PNG pages.
  void user_point(float pox, float poy, double& x, double& y);
  // The file of page n: the document's name, then "-n" before the
  // extension for n >= 2.
  std::string page_file(std::int32_t n) const;
  void open_file(const std::string& path);
  // The file of an SVG or PNG page after the first, written beside the
  // unit's and put in place with it.
  void open_later_page(const std::string& path);
  // Closes the unit and the later pages: all put in place, or all kept
  // unfinished when the unit is marked so (a run that stopped).
  void close_files();
  static cairo_status_t write_out(void* closure, const unsigned char* data, unsigned int length);
  void write_page_bytes(std::string_view bytes);
  void discard_surfaces();
    // Closes what is open, leaving what was written, and ends the run.
  [[noreturn]] void fail(const std::string& why);
  void check(cairo_status_t status);

  Format format_;
  std::vector<std::unique_ptr<common::TextWriter>> later_pages_;
  std::string name_;         // the document's name, trailing blanks removed
  std::int32_t unit_ = 0;    // unit of the file being written
  bool open_ = false;        // a document is open
  bool in_failure_ = false;  // fail() is closing the document
  cairo_surface_t* surface_ = nullptr;  // PDF: the document; SVG, PNG: the page
  cairo_t* cr_ = nullptr;               // the current page, once begun
  int width_px_ = 0, height_px_ = 0;    // PNG page in pixels
  double pixels_per_point_ = 1.0;       // PNG pages
  int sheet_height_px_ = 0;             // the portrait sheet's height on a PNG page
  double kept_x_ = 0, kept_y_ = 0;      // last point of the path, user space
  Attributes attributes_;
  // The font of the last font command: number, horizontal and vertical
  // scale in points.
  std::int32_t font_number_ = 0;
  double font_sx_ = 0, font_sy_ = 0;
};

// The driver of each format (one per process, like the PostScript one).
Driver& cairo_driver(Format format);

}  // namespace peltalib::driver
