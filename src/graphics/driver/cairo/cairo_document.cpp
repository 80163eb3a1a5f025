// The document side of the cairo driver: files, pages and their surfaces.
// A page's surface is made at its first drawing command, with the paper and
// page format then in force: a landscape page is turned upright, so that it
// reads as the PostScript page does once turned. Every file of a document is
// written under a temporary name and takes its name when the document is
// closed, all together: the PDF document, and the first SVG or PNG page, on
// the document's unit (so that a stop finds it and closes it), the next
// pages beside it. A document closed after a failure keeps every file under
// its unfinished name. An SVG or PNG file is created with its first byte, so
// that a page that cannot be drawn at all leaves no file.
#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <cmath>
#include <cstring>
#include <string>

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

// A recorded page is drawn at 16 units a point: its ink extents come in
// whole units.
constexpr double kRecordScale = 16.0;

// cairo draws raster surfaces of at most 32767 pixels a side.
constexpr int kMaxPixels = 32767;

// The name as PDF metadata wants it, UTF-8: kept when it is, read as
// ISO 8859-1 (the encoding of the library's texts) when it is not.
std::string utf8_name(const std::string& name) {
  std::size_t i = 0;
  while (i < name.size()) {
    const auto c = static_cast<unsigned char>(name[i]);
    const std::size_t n = c < 0x80           ? 1
                          : (c >> 5) == 0x6  ? 2
                          : (c >> 4) == 0xe  ? 3
                          : (c >> 3) == 0x1e ? 4
                                             : 0;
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
  if (unit_ < 0) return;  // surfaces discarded: their last bytes go nowhere
  if (!page_written_) {
    page_written_ = true;
    if (page_number_ <= 1 || format_ == Format::pdf) {
      if (format_ != Format::pdf) open_sink(unit_, name_);
    } else {
      open_later_page(page_file(page_number_));
    }
  }
  if (memory_page_ != nullptr) {
    memory_page_->append(bytes);
    return;
  }
  if (!later_pages_.empty()) {
    later_pages_.back()->write(bytes);
  } else if (ByteSink* sink = document()) {
    sink->write(bytes);
  }
}

Driver& cairo_driver(Format format) {
  thread_local CairoDriver pdf(Format::pdf), svg(Format::svg), png(Format::png);
  thread_local CairoDriver recorder(Format::eps);
  return format == Format::pdf   ? static_cast<Driver&>(pdf)
         : format == Format::svg ? static_cast<Driver&>(svg)
         : format == Format::png ? static_cast<Driver&>(png)
                                 : static_cast<Driver&>(recorder);
}

// A document still open at the end of the thread is left as it is:
// finishing it would write through a unit table that may be gone by then.
CairoDriver::~CairoDriver() {
  unit_ = -1;
  cr_.reset();
  surface_.reset();
}

void CairoDriver::discard_surfaces() {
  cr_.reset();
  // The later pages are kept unfinished; what cairo still holds goes
  // nowhere (no unit is -1).
  later_pages_.clear();
  const std::int32_t unit = unit_;
  unit_ = -1;
  surface_.reset();
  unit_ = unit;
}

std::string CairoDriver::page_file(std::int32_t n) const { return page_file_name(name_, n); }

void CairoDriver::open_later_page(const std::string& path) {
  auto writer = std::make_unique<common::TextWriter>();
  memory_page_ = open_later_page_sink(path, *writer);
  if (memory_page_ == nullptr) later_pages_.push_back(std::move(writer));
}

void CairoDriver::close_files() {
  memory_page_ = nullptr;
  close_page_files(unit_, later_pages_);
}

void CairoDriver::fail(const std::string& why) {
  // Whether the failing page had a byte out, and under which name.
  const bool drawn = page_written_;
  const std::string path = !later_pages_.empty() ? later_pages_.back()->path()
                           : common::unit_writer(unit_) != nullptr
                               ? common::unit_writer(unit_)->path()
                               : page_file(page_number_);
  in_failure_ = true;
  const std::int32_t unit = unit_;
  unit_ = -1;  // what cairo flushes now goes nowhere
  cr_.reset();
  surface_.reset();
  unit_ = unit;
  open_ = false;
  memory_page_ = nullptr;
  common::mark_unit_unfinished(unit_);
  for (auto& writer : later_pages_) writer->close_unfinished();
  later_pages_.clear();
  common::close_unit(unit_);
  in_failure_ = false;
  if (!drawn)
    common::stop_run("PELTALIB: cannot draw the graphical file " + path + ": " + why +
                     "; nothing was drawn and no file written for this page");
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
  name_ = std::string(common::trimmed(name));
  unit_ = unit;
  attributes_ = Attributes{};
  memory_page_ = nullptr;
  page_written_ = false;
  page_number_ = 1;
  open_ = true;
  if (recording()) return;
  if (format_ != Format::pdf) {
    // The file is created with the page's first byte; until then nothing
    // stays on the unit from an earlier document.
    common::close_unit(unit_);
    return;
  }
  open_sink(unit_, name_);
  page_written_ = true;
  // The size of each page is set when the page is begun.
  surface_.reset(cairo_pdf_surface_create_for_stream(write_out, this, 595.0, 842.0));
  check(cairo_surface_status(surface_.get()));
  float version = 0;
  gvernum_(version);
  const PageOutput& output = page_output();
  cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_TITLE,
                                 utf8_name(output.title.empty() ? name_ : output.title).c_str());
  const std::string library = "PELTALIB V" +
                              std::string(common::trimmed(common::format_f(version, 4, 1))) +
                              " figure library";
  cairo_pdf_surface_set_metadata(
      surface_.get(), CAIRO_PDF_METADATA_CREATOR,
      utf8_name(output.creator.empty() ? library : output.creator + " (" + library + ")").c_str());
  // The opening time of the library's clock, so that a document depends
  // on that clock alone.
  const std::string date = std::to_string(statim.ian1) + "-" + two_digits(statim.mm1) + "-" +
                           two_digits(statim.jj1) + "T" + two_digits(statim.ih1) + ":" +
                           two_digits(statim.im1) + ":" + two_digits(statim.is1) + "Z";
  cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
}

cairo_t* CairoDriver::page() {
  if (cr_ == nullptr && open_) make_page();
  return cr_.get();
}

void CairoDriver::check_pixels(int width, int height) {
  if (width > kMaxPixels || height > kMaxPixels)
    fail("a page of " + std::to_string(width) + " x " + std::to_string(height) + " pixels at " +
         std::to_string(pagres.idpi) +
         " dots per inch is beyond the 32767 pixels a side cairo draws; lower the "
         "resolution (dpagres_)");
}

// A raster page of the given size, transparent or on white paper.
CairoSurface CairoDriver::raster(int width, int height) {
  const bool clear = page_output().transparent;
  CairoSurface s(
      cairo_image_surface_create(clear ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height));
  return s;
}

void CairoDriver::paint_paper(cairo_t* cr) {
  if (format_ != Format::svg && format_ != Format::png) return;
  if (page_output().transparent) return;
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
}

void CairoDriver::make_page() {
  const double wpt = paper_points(papers.papsizx), hpt = paper_points(papers.papsizy);
  const PageOutput& output = page_output();
  framed_ = !recording() && (output.crop || output.fit_width > 0.0f);
  const bool landscape = pagfor.iorpag == 1 && !recording() && !framed_;
  landscape_ = pagfor.iorpag == 1;
  // The page as shown: landscape pages turned upright.
  const double page_w = landscape ? hpt : wpt, page_h = landscape ? wpt : hpt;
  double k = 1.0;
  double top = hpt;  // where the top of the portrait sheet lands, device units
  cairo_surface_t* target = nullptr;
  if (recording() || framed_) {
    // Unbounded, in points of the portrait sheet, y upwards: the page is
    // made from its ink when it ends.
    record_.reset(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr));
    target = record_.get();
    if (format_ == Format::png) {
      pixels_per_point_ = pagres.idpi / 72.0;
      sheet_height_px_ = static_cast<int>(std::lround(hpt * pixels_per_point_));
    }
  } else if (format_ == Format::pdf) {
    cairo_pdf_surface_set_size(surface_.get(), page_w, page_h);
    target = surface_.get();
  } else if (format_ == Format::svg) {
    surface_.reset(cairo_svg_surface_create_for_stream(write_out, this, page_w, page_h));
    cairo_svg_surface_set_document_unit(surface_.get(), CAIRO_SVG_UNIT_PT);
    target = surface_.get();
  } else {
    k = pagres.idpi / 72.0;
    width_px_ = static_cast<int>(std::lround(page_w * k));
    height_px_ = static_cast<int>(std::lround(page_h * k));
    check_pixels(width_px_, height_px_);
    pixels_per_point_ = k;
    sheet_height_px_ = landscape ? width_px_ : height_px_;
    surface_ = raster(width_px_, height_px_);
    target = surface_.get();
    // The device puts the top of the sheet on its last whole pixel row, as
    // Ghostscript's raster devices do.
    top = landscape ? 0.0 : height_px_ / k;
  }
  check(cairo_surface_status(target));
  cr_.reset(cairo_create(target));
  check(cairo_status(cr_.get()));
  cairo_t* cr = cr_.get();
  // User space: PostScript points of the portrait sheet, y upwards.
  cairo_matrix_t m;
  if (recording() || framed_) {
    cairo_matrix_init_scale(&m, kRecordScale, kRecordScale);
  } else {
    paint_paper(cr);
    if (landscape)
      cairo_matrix_init(&m, 0, k, k, 0, 0, 0);
    else
      cairo_matrix_init(&m, k, 0, 0, -k, 0, top * k);
  }
  cairo_set_matrix(cr, &m);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_miter_limit(cr, 10.0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  const CairoFontOptions options(cairo_font_options_create());
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options.get());
  apply_attributes();
}

bool CairoDriver::ink_extents(double& x0, double& y0, double& x1, double& y1) {
  if (record_ == nullptr) return false;
  cairo_surface_flush(record_.get());
  double w = 0, h = 0;
  cairo_recording_surface_ink_extents(record_.get(), &x0, &y0, &w, &h);
  x0 /= kRecordScale;
  y0 /= kRecordScale;
  x1 = x0 + w / kRecordScale;
  y1 = y0 + h / kRecordScale;
  return w > 0 && h > 0;
}

// The recorded page drawn on a page of its ink plus a margin, or scaled
// into the page size asked for; a landscape page turned upright.
void CairoDriver::draw_framed_page() {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!ink_extents(x0, y0, x1, y1)) x0 = y0 = x1 = y1 = 0;
  // The ink as shown: a landscape page's x runs up the sheet.
  const double iw = landscape_ ? y1 - y0 : x1 - x0, ih = landscape_ ? x1 - x0 : y1 - y0;
  const FramedPage frame = framed_page(iw, ih);
  const double page_w = frame.width, page_h = frame.height, scale = frame.scale;
  const double off_x = (page_w - scale * iw) / 2, off_y = (page_h - scale * ih) / 2;
  double k = 1.0;
  if (format_ == Format::pdf) {
    cairo_pdf_surface_set_size(surface_.get(), page_w, page_h);
  } else if (format_ == Format::svg) {
    surface_.reset(cairo_svg_surface_create_for_stream(write_out, this, page_w, page_h));
    cairo_svg_surface_set_document_unit(surface_.get(), CAIRO_SVG_UNIT_PT);
  } else {
    k = pixels_per_point_;
    width_px_ = std::max(1, static_cast<int>(std::lround(page_w * k)));
    height_px_ = std::max(1, static_cast<int>(std::lround(page_h * k)));
    check_pixels(width_px_, height_px_);
    surface_ = raster(width_px_, height_px_);
  }
  check(cairo_surface_status(surface_.get()));
  const CairoContext cr(cairo_create(surface_.get()));
  check(cairo_status(cr.get()));
  paint_paper(cr.get());
  // Device from the recording (points, y upwards), the ink's corner to the
  // page's margin.
  const double ks = k * scale;
  cairo_matrix_t to_page;
  if (landscape_)
    cairo_matrix_init(&to_page, 0, ks, ks, 0, k * off_x - ks * y0, k * off_y - ks * x0);
  else
    cairo_matrix_init(&to_page, ks, 0, 0, -ks, k * off_x - ks * x0, k * off_y + ks * y1);
  cairo_set_matrix(cr.get(), &to_page);
  cairo_scale(cr.get(), 1.0 / kRecordScale, 1.0 / kRecordScale);
  cairo_set_source_surface(cr.get(), record_.get(), 0, 0);
  cairo_paint(cr.get());
  check(cairo_status(cr.get()));
  record_.reset();
}

namespace {

std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t c = 0xffffffffu;
  for (const char ch : bytes) {
    c ^= static_cast<unsigned char>(ch);
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return c ^ 0xffffffffu;
}

void append_be32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xffu);
}

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The pHYs chunk of `dpi` dots per inch, in pixels per metre.
std::string resolution_chunk(std::int32_t dpi) {
  const auto per_metre = static_cast<std::uint32_t>(std::lround(dpi / 0.0254));
  std::string body = "pHYs";
  append_be32(body, per_metre);
  append_be32(body, per_metre);
  body += '\x01';  // unit: the metre
  std::string chunk;
  append_be32(chunk, 9);
  chunk += body;
  append_be32(chunk, crc32(body));
  return chunk;
}

}  // namespace

void CairoDriver::end_page() {
  if (page() == nullptr) return;
  cr_.reset();
  if (recording()) return;
  if (framed_) draw_framed_page();
  if (format_ == Format::pdf) {
    cairo_surface_show_page(surface_.get());
    check(cairo_surface_status(surface_.get()));
    return;
  }
  if (format_ == Format::svg) {
    cairo_surface_finish(surface_.get());
  } else {
    cairo_surface_flush(surface_.get());
    std::string png;
    check(cairo_surface_write_to_png_stream(surface_.get(), append_bytes, &png));
    // The resolution goes after the header chunk (8 bytes of signature and
    // the 25 of IHDR), so that other programs place the page at its size.
    constexpr std::size_t kAfterHeader = 8 + 25;
    if (png.size() >= kAfterHeader) png.insert(kAfterHeader, resolution_chunk(pagres.idpi));
    write_page_bytes(png);
  }
  check(cairo_surface_status(surface_.get()));
  surface_.reset();
}

void CairoDriver::begin_page(std::int32_t number) {
  if (number > 1 && open_ && !recording()) {
    end_page();
    // The next page's file is created with its first byte.
    if (format_ != Format::pdf) page_written_ = false;
  }
  page_number_ = number;
  // Each PostScript page starts from the initial graphics state.
  attributes_ = Attributes{};
}

void CairoDriver::close_document() {
  if (!open_ || in_failure_) return;
  if (recording()) {
    // The recording stays for ink_extents until the next document.
    if (cr_ != nullptr) cairo_surface_flush(record_.get());
    cr_.reset();
    open_ = false;
    return;
  }
  end_page();
  open_ = false;
  if (format_ == Format::pdf) {
    cairo_surface_finish(surface_.get());
    const cairo_status_t status = cairo_surface_status(surface_.get());
    surface_.reset();
    if (status != CAIRO_STATUS_SUCCESS) {
      open_ = true;
      fail(cairo_status_to_string(status));
    }
  }
  close_files();
}

}  // namespace peltalib::driver
