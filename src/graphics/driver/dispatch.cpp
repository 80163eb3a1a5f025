// The front of the driver layer: the sdr_ routines that write into a
// document, each handing its command to the thread's front, which keeps the
// bookkeeping every format shares and calls the driver of the document. The
// computations of the driver layer that write nothing (point conversion,
// page extents, font widths) stay with the library.
#include <string>

#include "common/fixed_text.hpp"
#include "common/stop.hpp"
#include "graphics/driver/driver.hpp"
#include "graphics/images/image_extent.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace driver {

Front& front() {
  thread_local Front instance;
  return instance;
}

Driver& Front::driver() { return driver_ != nullptr ? *driver_ : postscript(); }

void Front::forget_run_state() {
  postscript().forget_run_state();
  if (driver_ != nullptr) driver_->forget_run_state();
}

void Front::open_document(std::int32_t unit, std::string_view name) {
  const Format format = format_for(name);
  const FormatEntry& entry = format_entry(format);
  Driver* chosen = entry.make();
  if (chosen == nullptr) {
    driver_ = &postscript();
    format_ = Format::postscript;
    common::stop_run("PELTALIB: cannot write " + std::string(common::trimmed(name)) + ": " +
                     std::string(entry.report_name) +
                     " documents need the figure library built with cairo (Debian package "
                     "libcairo2-dev); this build writes PostScript only (a name ending in .ps)");
  }
  driver_ = chosen;
  format_ = format;
  begin_document_state(unit);
  driver_->open_document(unit, name);
}

void Front::new_page(std::int32_t& nupa) {
  stroke_if_pending();
  sdrcom.numpag += 1;
  nupa = sdrcom.numpag;
  driver().begin_page(sdrcom.numpag);
  sdrbbo.xmip = sdrbbo.ymip = 1.0e9f;
  sdrbbo.xmap = sdrbbo.ymap = 0.0f;
  sdrcom.lc = 0;
  sdrcom.is = 0;
}

void Front::close_document() {
  Driver& d = driver();
  if (!d.is_open()) return;
  stroke_if_pending(false);
  d.close_document();
}

void Front::stroke_if_pending(bool blank_after) {
  if (sdrcom.lc == 1) driver().stroke(blank_after);
  sdrcom.lc = 0;
}

void Front::draw_to(float pox, float poy) {
  Driver& d = driver();
  // The page has just begun, or a stroke, fill or image outline has ended
  // the path since the last move: draw from where the pen is.
  if (!d.has_current_point()) {
    float x = 0, y = 0;
    pen_point(x, y);
    const bool corner = sdrcom.is >= 2;
    if (sdrcom.is == 1)
      sdrcom.is = 2;
    else if (sdrcom.is >= 2)
      sdrcom.is += 1;
    d.move(x, y, corner);
  }
  d.line(pox, poy);
  // Inside a fill zone or an outline the path waits for its fill or image.
  sdrcom.lc = sdrcom.is == 0 ? 1 : 0;
}

void Front::move_to(float pox, float poy) {
  stroke_if_pending();
  // Inside a fill zone or an image outline, the pen-up moves after the
  // first are corners of the same path.
  const bool corner = sdrcom.is >= 2;
  if (sdrcom.is == 1)
    sdrcom.is = 2;
  else if (sdrcom.is >= 2)
    sdrcom.is += 1;
  driver().move(pox, poy, corner);
  sdrcom.lc = 0;
}

void Front::fill_zone() {
  driver().fill();
  sdrcom.lc = 0;
  sdrcom.is = 0;
}

void Front::line_width(float width) {
  stroke_if_pending();
  driver().line_width(width);
}

void Front::colour(std::string_view mode, float c1, float c2, float c3) {
  stroke_if_pending();
  driver().colour(mode, c1, c2, c3);
}

void Front::grey(float level) {
  stroke_if_pending();
  driver().grey(level);
}

void Front::font(std::int32_t numfon, float rap, float bodfon) {
  stroke_if_pending();
  driver().font(numfon, rap, bodfon);
  sdrcom.lc = 0;
}

void Front::text(std::string_view chast, float pox, float poy, float angle) {
  stroke_if_pending();
  driver().text(chast, pox, poy, angle);
  sdrcom.lc = 0;
}

void Front::begin_image_outline() {
  stroke_if_pending();
  driver().begin_image_outline();
  sdrcom.is = 1;
  sdrcom.lc = 0;
}

void Front::image(float x1, float y1, float sizx, float sizy, float apl,
                  std::span<const std::int32_t> image, std::int32_t nx, std::int32_t ny) {
  check_image_extent("sps_ppagima", image, nx, ny);
  // The outline of a clipped image is not stroked; a pending line is.
  if (sdrcom.lc == 1 && sdrcom.is != 1) driver().stroke(true);
  // An outline begun by dimasha_ and one pen-up move clips the image.
  driver().image(x1, y1, sizx, sizy, apl, image, nx, ny, sdrcom.is == 2);
  sdrcom.lc = 0;
  sdrcom.is = 0;
}

void pen_point(float& pox, float& poy) {
  float apl = 0;
  uporlan(penpos.pepox, penpos.pepoy, 0.0f, pox, poy, apl);
}

}  // namespace driver

void sdr_dopegra(std::int32_t ifcps, std::string_view psfile) {
  driver::front().open_document(ifcps, psfile);
}
void sdr_dpagnew(std::int32_t& nupa) { driver::front().new_page(nupa); }
void sdr_dclogra() { driver::front().close_document(); }
void sdr_wfilcom(std::string_view com) { driver::front().routine_comment(com); }
void sdr_dpaptyp(std::string_view paptyp) { driver::front().paper_type(paptyp); }

void sdr_ppagpmo(float pox, float poy) { driver::front().draw_to(pox, poy); }
void sdr_dpagppo(float pox, float poy) { driver::front().move_to(pox, poy); }
void sdr_dfilzon() { driver::front().begin_fill_zone(); }
void sdr_pfilzon() { driver::front().fill_zone(); }

void sdr_dlinwid(std::int32_t iwidth) { driver::front().line_width(static_cast<float>(iwidth)); }
void sdr_dlinwidr(float width) { driver::front().line_width(width); }
void sdr_dlincol(std::string_view mode, float c1, float c2, float c3) {
  driver::front().colour(mode, c1, c2, c3);
}
void sdr_dlingle(float gle) { driver::front().grey(gle); }
void sdr_dlindas(float size1, float blank1, float size2, float blank2) {
  driver::front().dash(size1, blank1, size2, blank2);
}
void sdr_dlincon() { driver::front().continuous(); }

void sdr_dfonnab(std::int32_t numfon, float rap, float bodfon) {
  driver::front().font(numfon, rap, bodfon);
}
void sdr_ppagcha(std::string_view chast, float pox, float poy, float angle) {
  driver::front().text(chast, pox, poy, angle);
}

void sdr_dimasha() { driver::front().begin_image_outline(); }
void sdr_ppagima(float x1, float y1, float sizx, float sizy, float apl,
                 std::span<const std::int32_t> image, std::int32_t nx, std::int32_t ny) {
  driver::front().image(x1, y1, sizx, sizy, apl, image, nx, ny);
}

}  // namespace peltalib
