// The document side of the SVG driver: files and pages. A page's header is
// written at its first drawing command, with the paper and page format then
// in force (a landscape page turned upright, as the PostScript page reads
// once turned). The first page is written on the document's unit (so that a
// stop finds it and closes it), the next ones beside it; all take their
// names at the close together, or all keep their unfinished names.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "common/fixed_text.hpp"
#include "common/stop.hpp"
#include "common/units.hpp"
#include "graphics/driver/svg/svg_driver.hpp"
#include "graphics/driver/svg/svg_output.hpp"
#include "graphics/peltalib.hpp"

#ifdef PELTALIB_WITH_CAIRO
#include "graphics/driver/cairo/cairo_driver.hpp"
#endif

namespace peltalib::driver {
namespace {

// Points a recording of the ink takes before its extent is kept and a
// fresh one goes on (some 15 bytes each).
constexpr std::int64_t kInkPoints = 200000;

// The room kept in a framed page's header for its size and viewBox, and
// for its paper's corner and size: more than their longest values take.
constexpr std::size_t kBoxRoom = 128;
constexpr std::size_t kPaperRoom = 100;

// The attributes, blank-padded to the room kept for them.
std::string padded(std::string attributes, std::size_t room) {
  attributes.resize(std::max(room, attributes.size()), ' ');
  return attributes;
}

// The page's size in points and the region of the sheet it shows.
std::string box_attributes(std::int64_t width, std::int64_t height, double x, double y, double w,
                           double h) {
  std::string a = "width=\"";
  svg::append_hundredths(a, width);
  a += "pt\" height=\"";
  svg::append_hundredths(a, height);
  a += "pt\" viewBox=\"";
  svg::append_real(a, x);
  a += ' ';
  svg::append_real(a, y);
  a += ' ';
  svg::append_real(a, w);
  a += ' ';
  svg::append_real(a, h);
  a += '"';
  return a;
}

// The paper over the region shown, past its edges (the page clips it).
std::string paper_attributes(double x, double y, double w, double h) {
  const double over = std::max(w, h) / 100.0;
  std::string a = "x=\"";
  svg::append_real(a, x - over);
  a += "\" y=\"";
  svg::append_real(a, y - over);
  a += "\" width=\"";
  svg::append_real(a, w + 2 * over);
  a += "\" height=\"";
  svg::append_real(a, h + 2 * over);
  a += '"';
  return a;
}

// The paper of the page in whole points, as in the paper table.
std::int64_t paper_points(float cm) {
  return static_cast<std::int64_t>(std::lround(static_cast<double>(cm) * 72.0 / 2.54));
}

}  // namespace

SvgDriver::SvgDriver() {
#ifdef PELTALIB_WITH_CAIRO
  ink_ = std::make_unique<CairoDriver>(Format::eps);
#endif
}

Driver& svg_driver() {
  thread_local SvgDriver driver;
  return driver;
}

ByteSink* SvgDriver::out() {
  if (held_sink_) return &*held_sink_;
  return later_sink_ ? &*later_sink_ : document();
}

Driver* SvgDriver::ink() { return framed_ && page_begun_ ? ink_.get() : nullptr; }

std::string SvgDriver::page_file(std::int32_t n) const { return page_file_name(name_, n); }

void SvgDriver::open_later_page(const std::string& path) {
  auto writer = std::make_unique<common::TextWriter>();
  open_ = false;  // until the page's file is there
  if (std::string* memory = open_later_page_sink(path, *writer)) {
    later_sink_.emplace(memory);
  } else {
    later_sink_.emplace(writer.get());
    later_pages_.push_back(std::move(writer));
  }
  open_ = true;
}

void SvgDriver::close_files() {
  later_sink_.reset();
  close_page_files(unit_, later_pages_);
}

void SvgDriver::open_document(std::int32_t unit, std::string_view name) {
  // A document left open (a run stopped without closing it, in a host that
  // goes on) is dropped, its later pages kept unfinished.
  later_sink_.reset();
  for (auto& writer : later_pages_) writer->close_unfinished();
  later_pages_.clear();
  name_ = std::string(common::trimmed(name));
  unit_ = unit;
  open_ = false;
  page_begun_ = false;
  state_ = State{};
  saved_.clear();
  open_stroke_.clear();
  held_sink_.reset();
  held_.clear();
  open_sink(unit_, name_);
  open_ = true;
  page_number_ = 1;
  ink_width_ = ink_colour_ = ink_dash_ = nullptr;
  if (ink_) ink_->open_document(unit, name);
}

bool SvgDriver::page() {
  if (!open_) return false;
  if (page_begun_) return true;
  ByteSink* w = out();
  if (w == nullptr) return false;
  page_begun_ = true;
  const std::int64_t wpt = paper_points(papers.papsizx), hpt = paper_points(papers.papsizy);
  landscape_ = pagfor.iorpag == 1;
  sheet_height_ = hpt * 100;
  const std::int64_t page_w = landscape_ ? hpt : wpt, page_h = landscape_ ? wpt : hpt;
  clip_count_ = 0;
  const PageOutput& output = page_output();
  framed_ = output.crop || output.fit_width > 0.0f;
  ink_drawn_ = false;
  ink_points_ = 0;
  folded_ = false;
  // A framed page's header is completed at its end: where that cannot be
  // written over the file, the page waits in memory.
  if (framed_ && !w->rewritable()) {
    held_.clear();
    held_sink_.emplace(&held_);
    w = &*held_sink_;
  }
  std::string& o = w->buffer();
  o += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
       "version=\"1.1\" ";
  const auto sheet_w = static_cast<double>(page_w), sheet_h = static_cast<double>(page_h);
  const std::string sheet = box_attributes(page_w * 100, page_h * 100, 0, 0, sheet_w, sheet_h);
  if (framed_) {
    // The whole sheet until the ink is known.
    box_at_ = w->offset();
    o += padded(sheet, kBoxRoom);
  } else {
    o += sheet;
  }
  // Texts keep their blanks and the glyphs' own advances, as on the
  // PostScript page.
  o += " xml:space=\"preserve\">\n"
       "<style>text{white-space:pre;font-kerning:none;font-variant-ligatures:none;"
       "text-rendering:geometricPrecision}</style>\n";
  // The white paper, unless the page is asked transparent.
  paper_at_ = -1;
  if (!output.transparent && framed_) {
    o += "<rect ";
    paper_at_ = w->offset();
    o += padded(paper_attributes(0, 0, sheet_w, sheet_h), kPaperRoom);
    o += " fill=\"#fff\"/>\n";
  } else if (!output.transparent) {
    o += "<rect width=\"";
    svg::append_integer(o, page_w);
    o += "\" height=\"";
    svg::append_integer(o, page_h);
    o += "\" fill=\"#fff\"/>\n";
  }
  o += "<g fill=\"none\" stroke-miterlimit=\"10\">\n";
  w->maybe_flush();
  return true;
}

void SvgDriver::end_page() {
  if (!page()) return;
  close_open_element();
  if (ByteSink* w = out()) w->write("</g>\n</svg>\n");
  if (framed_) frame_page();
  page_begun_ = false;
  framed_ = false;
}

void SvgDriver::restart_ink() {
  ink_->close_document();
  ink_->open_document(unit_, name_);
  ink_->begin_page(page_number_);
  for (const auto* set : {&ink_width_, &ink_colour_, &ink_dash_})
    if (*set) (*set)(*ink_);
  ink_drawn_ = false;
  ink_points_ = 0;
}

void SvgDriver::fold_ink() {
#ifdef PELTALIB_WITH_CAIRO
  // Between strokes, no path or image outline open: nothing of the page's
  // state but its attributes is lost. The extents are whole units of the
  // recording, so that the union of the parts is the extent of the whole.
  if (ink_points_ < kInkPoints || !saved_.empty()) return;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (static_cast<CairoDriver&>(*ink_).ink_extents(x0, y0, x1, y1)) {
    if (folded_) {
      x0 = std::min(x0, folded_x0_);
      y0 = std::min(y0, folded_y0_);
      x1 = std::max(x1, folded_x1_);
      y1 = std::max(y1, folded_y1_);
    }
    folded_ = true;
    folded_x0_ = x0;
    folded_y0_ = y0;
    folded_x1_ = x1;
    folded_y1_ = y1;
  }
  restart_ink();
#endif
}

bool SvgDriver::page_ink(double& x0, double& y0, double& x1, double& y1) {
#ifdef PELTALIB_WITH_CAIRO
  const bool inked = ink_drawn_ && static_cast<CairoDriver&>(*ink_).ink_extents(x0, y0, x1, y1);
  if (!folded_) return inked;
  if (inked) {
    x0 = std::min(x0, folded_x0_);
    y0 = std::min(y0, folded_y0_);
    x1 = std::max(x1, folded_x1_);
    y1 = std::max(y1, folded_y1_);
  } else {
    x0 = folded_x0_;
    y0 = folded_y0_;
    x1 = folded_x1_;
    y1 = folded_y1_;
  }
  return true;
#else
  // The extent the library keeps for the page.
  if (!(sdrbbo.xmip <= sdrbbo.xmap) || !(sdrbbo.ymip <= sdrbbo.ymap)) return false;
  x0 = sdrbbo.xmip;
  y0 = sdrbbo.ymip;
  x1 = sdrbbo.xmap;
  y1 = sdrbbo.ymap;
  return true;
#endif
}

// The page the PDF and PNG pages take: the ink plus a margin, or the ink
// scaled into the size asked for and centred; here as the region of the
// sheet the page shows.
void SvgDriver::frame_page() {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!page_ink(x0, y0, x1, y1)) x0 = y0 = x1 = y1 = 0;
  const double sheet_h = static_cast<double>(sheet_height_) / 100.0;
  // The ink on the page: y downwards, a landscape sheet turned.
  const double left = landscape_ ? y0 : x0, top = landscape_ ? x0 : sheet_h - y1;
  const double iw = landscape_ ? y1 - y0 : x1 - x0, ih = landscape_ ? x1 - x0 : y1 - y0;
  const FramedPage frame = framed_page(iw, ih);
  const double scale = frame.scale;
  // The size in hundredths of a point, as every length of the page (25.4 cm
  // is 720pt, not 719.99999pt), the ink centred on it.
  const std::int64_t width = std::llround(frame.width * 100.0),
                     height = std::llround(frame.height * 100.0);
  const double page_w = static_cast<double>(width) / 100.0,
               page_h = static_cast<double>(height) / 100.0;
  const double off_x = (page_w - scale * iw) / 2, off_y = (page_h - scale * ih) / 2;
  const double vx = left - off_x / scale, vy = top - off_y / scale, vw = page_w / scale,
               vh = page_h / scale;
  const std::string box = padded(box_attributes(width, height, vx, vy, vw, vh), kBoxRoom);
  const std::string paper = padded(paper_attributes(vx, vy, vw, vh), kPaperRoom);
  ByteSink* w = out();
  if (w == nullptr) return;
  // A write that fails is the file's error, told when it is closed. The
  // values always fit their room; were one longer, the page would keep the
  // whole sheet rather than lose bytes after it.
  if (box.size() == kBoxRoom && paper.size() == kPaperRoom) {
    w->rewrite(box_at_, box);
    if (paper_at_ >= 0) w->rewrite(paper_at_, paper);
  }
  if (held_sink_) {
    // The page held in memory goes out whole.
    held_sink_.reset();
    if (ByteSink* to = out()) {
      to->write(held_);
      to->maybe_flush();
    }
    held_.clear();
  }
}

void SvgDriver::begin_page(std::int32_t number) {
  if (number > 1 && open_) {
    end_page();
    open_later_page(page_file(number));
  }
  page_number_ = number;
  // Each page starts from the initial attributes, and its own recording.
  ink_width_ = ink_colour_ = ink_dash_ = nullptr;
  if (ink_ && number > 1) restart_ink();
  // Each PostScript page starts from the initial graphics state.
  state_ = State{};
  saved_.clear();
}

void SvgDriver::close_document() {
  if (!open_) return;
  end_page();
  open_ = false;
  if (ink_) ink_->close_document();
  close_files();
}

}  // namespace peltalib::driver
