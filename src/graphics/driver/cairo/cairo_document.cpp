// The document side of the cairo driver: files, pages and their surfaces.
// A page's surface is made at its first drawing command, with the paper and
// page format then in force: a landscape page is turned upright, so that it
// reads as the PostScript page does once turned. Every file of a document is
// written under a temporary name and takes its name when the document is
// closed, all together: the PDF document, and the first SVG or PNG page, on
// the document's unit (so that a stop finds it and closes it), the next
// pages beside it. A document closed after a failure keeps every file under
// its unfinished name.
#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <cmath>
#include <cstring>
#include <string>

#include "common/missing_directory.hpp"
#include "common/fixed_text.hpp"
#include "common/number_format.hpp"
#include "common/stop.hpp"
#include "common/units.hpp"
#include "graphics/driver/cairo/cairo_driver.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib::driver {
namespace {


// The paper of the page in points (whole points, as in the paper table).
double paper_points(float cm) { return std::round(static_cast<double>(cm) * 72.0 / 2.54); }

// cairo draws raster surfaces of at most 32767 pixels a side.
constexpr int kMaxPixels = 32767;

// The name as PDF metadata wants it, UTF-8: kept when it is, read as
// ISO 8859-1 (the encoding of the library's texts) when it is not.
std::string utf8_name(const std::string& name) {
  std::size_t i = 0;
  while (i < name.size()) {
    const auto c = static_cast<unsigned char>(name[i]);
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
    if (n == 0 || i + n > name.size()) break;
    std::size_t k = 1;
    while (k < n && (static_cast<unsigned char>(name[i + k]) & 0xc0) == 0x80) ++k;
    if (k < n) break;
    i += n;
  }
  if (i == name.size()) return name;
  std::string out;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xc0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3f));
    }
  }
  return out;
}

std::string two_digits(std::int32_t v) {
  const std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

cairo_status_t CairoDriver::write_out(void* closure, const unsigned char* data,
                                      unsigned int length) {
  static_cast<CairoDriver*>(closure)->write_page_bytes(
      std::string_view(reinterpret_cast<const char*>(data), length));
  return CAIRO_STATUS_SUCCESS;
}

// Into the file of the page being written: its own writer from the second
// SVG or PNG page on, the unit's otherwise, found anew at every call so that
// a unit closed behind the driver's back is a write error and not a dangling
// writer. Write errors are kept by the writer and told at the close.
void CairoDriver::write_page_bytes(std::string_view bytes) {
  common::TextWriter* writer =
      later_pages_.empty() ? common::unit_writer(unit_) : later_pages_.back().get();
  if (writer != nullptr) writer->write(bytes);
}

Driver& cairo_driver(Format format) {
  static CairoDriver pdf(Format::pdf), svg(Format::svg), png(Format::png);
  return format == Format::pdf ? static_cast<Driver&>(pdf)
         : format == Format::svg ? static_cast<Driver&>(svg)
                                 : static_cast<Driver&>(png);
}

// A document still open at the end of the process is left as it is:
// finishing it would write through a unit table that may be gone by then.
CairoDriver::~CairoDriver() = default;

void CairoDriver::discard_surfaces() {
  if (cr_ != nullptr) cairo_destroy(cr_);
  cr_ = nullptr;
  // The later pages are kept unfinished; what cairo still holds goes
  // nowhere (no unit is -1).
  later_pages_.clear();
  const std::int32_t unit = unit_;
  unit_ = -1;
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
  surface_ = nullptr;
  unit_ = unit;
}

std::string CairoDriver::page_file(std::int32_t n) const {
  if (n <= 1) return name_;
  // The extension is the last four characters (".svg", ".png").
  return name_.substr(0, name_.size() - 4) + "-" + std::to_string(n) + name_.substr(name_.size() - 4);
}

void CairoDriver::open_file(const std::string& path) {
  if (common::open_unit_for_writing(unit_, path) == nullptr) {
    const int err = common::unit_error();
    open_ = false;
    common::stop_run("PELTALIB: cannot create the graphical file " + path + ": " +
                     common::creation_failure(path, err));
  }
}

void CairoDriver::open_later_page(const std::string& path) {
  auto writer = std::make_unique<common::TextWriter>();
  if (!writer->open(path)) {
    const int err = writer->error();
    open_ = false;
    common::stop_run("PELTALIB: cannot create the graphical file " + path + ": " +
                     common::creation_failure(path, err));
  }
  later_pages_.push_back(std::move(writer));
}

void CairoDriver::close_files() {
  const bool unfinished = common::unit_marked_unfinished(unit_);
  std::string failed;
  int err = 0;
  if (auto* writer = common::unit_writer(unit_)) {
    const std::string path = writer->path();
    if (!common::close_unit(unit_)) {
      failed = path;
      err = common::unit_error();
    }
  }
  // The next pages follow the first: in place with it, or kept unfinished.
  for (auto& writer : later_pages_) {
    if (unfinished || err != 0) {
      writer->close_unfinished();
    } else if (!writer->close()) {
      failed = writer->path();
      err = writer->error();
    }
  }
  later_pages_.clear();
  if (err != 0)
    common::stop_run("PELTALIB: cannot write the graphical file " + failed + ": " +
                     std::strerror(err));
}

void CairoDriver::fail(const std::string& why) {
  const std::string path = !later_pages_.empty() ? later_pages_.back()->path()
                           : common::unit_writer(unit_) != nullptr
                               ? common::unit_writer(unit_)->path()
                               : name_;
  in_failure_ = true;
  if (cr_ != nullptr) cairo_destroy(cr_);
  cr_ = nullptr;
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
  surface_ = nullptr;
  open_ = false;
  common::mark_unit_unfinished(unit_);
  for (auto& writer : later_pages_) writer->close_unfinished();
  later_pages_.clear();
  common::close_unit(unit_);
  in_failure_ = false;
  common::stop_run("PELTALIB: cannot draw the graphical file " + path + ": " + why);
}

void CairoDriver::check(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS) fail(cairo_status_to_string(status));
}

void CairoDriver::open_document(std::int32_t unit, std::string_view name) {
  // A document of this format left open (a run stopped without closing it,
  // in a host that goes on) is dropped, as a PostScript one is left
  // unfinished.
  discard_surfaces();
  begin_document_state(unit);
  name_ = std::string(common::trimmed(name));
  unit_ = unit;
  attributes_ = Attributes{};
  open_file(name_);
  open_ = true;
  if (format_ == Format::pdf) {
    // The size of each page is set when the page is begun.
    surface_ = cairo_pdf_surface_create_for_stream(write_out, this, 595.0, 842.0);
    check(cairo_surface_status(surface_));
    float version = 0;
    gvernum_(version);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, utf8_name(name_).c_str());
    cairo_pdf_surface_set_metadata(
        surface_, CAIRO_PDF_METADATA_CREATOR,
        ("PELTALIB V" + std::string(common::trimmed(common::format_f(version, 4, 1))) +
         " figure library")
            .c_str());
    // The opening time of the library's clock, so that a document depends
    // on that clock alone.
    const std::string date = std::to_string(statim.ian1) + "-" + two_digits(statim.mm1) + "-" +
                             two_digits(statim.jj1) + "T" + two_digits(statim.ih1) + ":" +
                             two_digits(statim.im1) + ":" + two_digits(statim.is1) + "Z";
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
  }
}

cairo_t* CairoDriver::page() {
  if (cr_ == nullptr && open_) begin_page();
  return cr_;
}

void CairoDriver::begin_page() {
  const double wpt = paper_points(papers.papsizx), hpt = paper_points(papers.papsizy);
  const bool landscape = pagfor.iorpag == 1;
  // The page as shown: landscape pages turned upright.
  const double page_w = landscape ? hpt : wpt, page_h = landscape ? wpt : hpt;
  double k = 1.0;
  double top = hpt;  // where the top of the portrait sheet lands, device units
  if (format_ == Format::pdf) {
    cairo_pdf_surface_set_size(surface_, page_w, page_h);
  } else if (format_ == Format::svg) {
    surface_ = cairo_svg_surface_create_for_stream(write_out, this, page_w, page_h);
    cairo_svg_surface_set_document_unit(surface_, CAIRO_SVG_UNIT_PT);
  } else {
    k = pagres.idpi / 72.0;
    width_px_ = static_cast<int>(std::lround(page_w * k));
    height_px_ = static_cast<int>(std::lround(page_h * k));
    if (width_px_ > kMaxPixels || height_px_ > kMaxPixels)
      fail("a page of " + std::to_string(width_px_) + " x " + std::to_string(height_px_) +
           " pixels at " + std::to_string(pagres.idpi) +
           " dots per inch is beyond the 32767 pixels a side cairo draws; lower the "
           "resolution (dpagres_)");
    pixels_per_point_ = k;
    sheet_height_px_ = landscape ? width_px_ : height_px_;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_px_, height_px_);
    // The device puts the top of the sheet on its last whole pixel row, as
    // Ghostscript's raster devices do.
    top = landscape ? 0.0 : height_px_ / k;
  }
  check(cairo_surface_status(surface_));
  cr_ = cairo_create(surface_);
  check(cairo_status(cr_));
  if (format_ != Format::pdf) {
    // Paper is white.
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
  }
  // User space: PostScript points of the portrait sheet, y upwards.
  cairo_matrix_t m;
  if (landscape)
    cairo_matrix_init(&m, 0, k, k, 0, 0, 0);
  else
    cairo_matrix_init(&m, k, 0, 0, -k, 0, top * k);
  cairo_set_matrix(cr_, &m);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  cairo_set_miter_limit(cr_, 10.0);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr_, options);
  cairo_font_options_destroy(options);
  apply_attributes();
}

void CairoDriver::end_page() {
  if (page() == nullptr) return;
  cairo_destroy(cr_);
  cr_ = nullptr;
  if (format_ == Format::pdf) {
    cairo_surface_show_page(surface_);
    check(cairo_surface_status(surface_));
    return;
  }
  if (format_ == Format::svg) {
    cairo_surface_finish(surface_);
  } else {
    cairo_surface_flush(surface_);
    check(cairo_surface_write_to_png_stream(surface_, write_out, this));
  }
  check(cairo_surface_status(surface_));
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
}

void CairoDriver::new_page(std::int32_t& nupa) {
  stroke_if_pending();
  sdrcom.numpag += 1;
  nupa = sdrcom.numpag;
  if (sdrcom.numpag > 1 && open_) {
    end_page();
    if (format_ != Format::pdf) open_later_page(page_file(sdrcom.numpag));
  }
  // Each PostScript page starts from the initial graphics state.
  attributes_ = Attributes{};
  sdrbbo.xmip = sdrbbo.ymip = 1.0e9f;
  sdrbbo.xmap = sdrbbo.ymap = 0.0f;
  sdrcom.lc = 0;
  sdrcom.is = 0;
}

void CairoDriver::close_document() {
  if (!open_ || in_failure_) return;
  stroke_if_pending();
  end_page();
  open_ = false;
  if (format_ == Format::pdf) {
    cairo_surface_finish(surface_);
    const cairo_status_t status = cairo_surface_status(surface_);
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    if (status != CAIRO_STATUS_SUCCESS) {
      open_ = true;
      fail(cairo_status_to_string(status));
    }
  }
  close_files();
}

}  // namespace peltalib::driver
