// The document side of the SVG driver: files and pages. A page's header is
// written at its first drawing command, with the paper and page format then
// in force (a landscape page turned upright, as the PostScript page reads
// once turned). The first page is written on the document's unit (so that a
// stop finds it and closes it), the next ones beside it; all take their
// names at the close together, or all keep their unfinished names.
#include <cmath>
#include <cstring>
#include <string>

#include "common/fixed_text.hpp"
#include "common/stop.hpp"
#include "common/units.hpp"
#include "graphics/driver/svg/svg_driver.hpp"
#include "graphics/driver/svg/svg_output.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib::driver {
namespace {

// The paper of the page in whole points, as in the paper table.
std::int64_t paper_points(float cm) {
  return static_cast<std::int64_t>(std::lround(static_cast<double>(cm) * 72.0 / 2.54));
}

}  // namespace

Driver& svg_driver() {
  thread_local SvgDriver driver;
  return driver;
}

ByteSink* SvgDriver::out() { return later_sink_ ? &*later_sink_ : document(); }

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
  open_sink(unit_, name_);
  open_ = true;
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
  std::string& o = w->buffer();
  o += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
       "version=\"1.1\" width=\"";
  svg::append_integer(o, page_w);
  o += "pt\" height=\"";
  svg::append_integer(o, page_h);
  o += "pt\" viewBox=\"0 0 ";
  svg::append_integer(o, page_w);
  o += ' ';
  svg::append_integer(o, page_h);
  // Texts keep their blanks and the glyphs' own advances, as on the
  // PostScript page.
  o += "\" xml:space=\"preserve\">\n"
       "<style>text{white-space:pre;font-kerning:none;font-variant-ligatures:none;"
       "text-rendering:geometricPrecision}</style>\n";
  // The white paper, unless the page is asked transparent.
  if (!page_output().transparent) {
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
  page_begun_ = false;
}

void SvgDriver::begin_page(std::int32_t number) {
  if (number > 1 && open_) {
    end_page();
    open_later_page(page_file(number));
  }
  // Each PostScript page starts from the initial graphics state.
  state_ = State{};
  saved_.clear();
}

void SvgDriver::close_document() {
  if (!open_) return;
  end_page();
  open_ = false;
  close_files();
}

}  // namespace peltalib::driver
