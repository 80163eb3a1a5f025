// The cairo driver: PDF, SVG and PNG documents drawn from the same driver
// commands as the PostScript page, so that the same calls draw the same
// page. Coordinates, widths, colours, dashes and font sizes are taken at the
// precision the PostScript text carries. PDF pages go into one file; SVG and
// PNG pages each into a file of their own, the first under the document's
// name and the next ones with "-2", "-3" ... before the extension. Every file
// takes its name when the document is closed, like the PostScript document.
// A driver made for Format::eps writes no file: it records the page, for
// the extent its ink covers.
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

// Owners of cairo objects: each is destroyed once, on every path.
struct CairoDeleter {
  void operator()(cairo_t* p) const { cairo_destroy(p); }
  void operator()(cairo_surface_t* p) const { cairo_surface_destroy(p); }
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
  void operator()(cairo_path_t* p) const { cairo_path_destroy(p); }
  void operator()(cairo_font_options_t* p) const { cairo_font_options_destroy(p); }
};
using CairoContext = std::unique_ptr<cairo_t, CairoDeleter>;
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoDeleter>;
using CairoPattern = std::unique_ptr<cairo_pattern_t, CairoDeleter>;
using CairoPath = std::unique_ptr<cairo_path_t, CairoDeleter>;
using CairoFontOptions = std::unique_ptr<cairo_font_options_t, CairoDeleter>;

class CairoDriver final : public Driver {
 public:
  explicit CairoDriver(Format format) : format_(format) {}
  ~CairoDriver() override;
  CairoDriver(const CairoDriver&) = delete;
  CairoDriver& operator=(const CairoDriver&) = delete;

  void open_document(std::int32_t unit, std::string_view name) override;
  void begin_page(std::int32_t number) override;
  void close_document() override;
  bool is_open() const override { return open_ && !in_failure_; }

  void stroke(bool blank_after) override;
  void move(float pox, float poy, bool corner) override;
  void line(float pox, float poy) override;
  void fill() override;
  bool has_current_point() override;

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

  // The extent the page's ink covers, in points of the portrait sheet (a
  // recording driver); false when nothing was inked.
  bool ink_extents(double& x0, double& y0, double& x1, double& y1);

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

  bool recording() const { return format_ == Format::eps; }
  // The page's drawing surface, made at the page's first drawing command so
  // that the paper and the page format in force by then decide its size.
  cairo_t* page();
  void make_page();
  // The last page drawn out: a PDF page shown, an SVG or PNG file written.
  void end_page();
  // A cropped or fitted page: the recording drawn on its output page.
  void draw_framed_page();
  [[nodiscard]] CairoSurface raster(int width, int height);
  void paint_paper(cairo_t* cr);
  void check_pixels(int width, int height);
  void apply_attributes();
  void apply_dashes();
  // A point of the driver (sheet cm) in user space (points), as the
  // PostScript text gives it, snapped to the pixel grid on PNG pages.
  void user_point(float pox, float poy, double& x, double& y);
  // The file of page n: the document's name, then "-n" before the
  // extension for n >= 2.
  std::string page_file(std::int32_t n) const;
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
  std::string* memory_page_ = nullptr;  // the page being written, in memory
  std::string name_;                    // the document's name, trailing blanks removed
  std::int32_t unit_ = 0;               // unit of the file being written
  bool open_ = false;                   // a document is open
  bool in_failure_ = false;             // fail() is closing the document
  bool page_written_ = false;           // a byte of the current page's file went out
  std::int32_t page_number_ = 1;
  CairoSurface surface_;              // PDF: the document; SVG, PNG: the page
  CairoContext cr_;                   // the current page, once begun
  CairoSurface record_;               // the page recorded: for its ink, or to crop or fit it
  bool framed_ = false;               // the page is cropped or fitted
  bool landscape_ = false;            // the page is shown turned
  int width_px_ = 0, height_px_ = 0;  // PNG page in pixels
  double pixels_per_point_ = 1.0;     // PNG pages
  int sheet_height_px_ = 0;           // the portrait sheet's height on a PNG page
  double kept_x_ = 0, kept_y_ = 0;    // last point of the path, user space
  Attributes attributes_;
  // The font of the last font command: number, horizontal and vertical
  // scale in points.
  std::int32_t font_number_ = 0;
  double font_sx_ = 0, font_sy_ = 0;
};

// The thread's driver of each format.
Driver& cairo_driver(Format format);

}  // namespace peltalib::driver
