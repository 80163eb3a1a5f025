// The sdr_ routines that write into a document, each handing its command to
// the active driver; and the choice of that driver when a document opens,
// by the end of the document's name. The computations of the driver layer
// that write nothing (point conversion, page extents, font widths) stay with
// the library.
#include <cctype>
#include <string>

#include "common/fixed_text.hpp"
#include "common/stop.hpp"
#include "graphics/driver/driver.hpp"
#include "graphics/peltalib.hpp"

#ifdef PELTALIB_WITH_CAIRO
#include "graphics/driver/cairo/cairo_driver.hpp"
#endif

namespace peltalib {
namespace driver {
namespace {

Driver* active_driver = nullptr;

bool ends_with_extension(std::string_view name, std::string_view ext) {
  if (name.size() < ext.size()) return false;
  const std::string_view end = name.substr(name.size() - ext.size());
  for (std::size_t i = 0; i < ext.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(end[i])) != ext[i]) return false;
  return true;
}

}  // namespace

Driver& active() { return active_driver != nullptr ? *active_driver : postscript(); }

Format format_for(std::string_view name) {
  return format_of_extension(name).value_or(Format::postscript);
}

std::optional<Format> format_of_extension(std::string_view name) {
  const std::string_view n = common::trimmed(name);
  if (ends_with_extension(n, ".pdf")) return Format::pdf;
  if (ends_with_extension(n, ".svg")) return Format::svg;
  if (ends_with_extension(n, ".png")) return Format::png;
  if (ends_with_extension(n, ".ps")) return Format::postscript;
  return std::nullopt;
}

std::string_view format_name(Format format) {
  switch (format) {
    case Format::pdf: return "PDF";
    case Format::svg: return "SVG";
    case Format::png: return "PNG";
    case Format::postscript: break;
  }
  return "PostScript";
}

void select_driver_for(std::string_view name) {
  const Format format = format_for(name);
  if (format == Format::postscript) {
    active_driver = &postscript();
    return;
  }
#ifdef PELTALIB_WITH_CAIRO
  active_driver = &cairo_driver(format);
#else
  active_driver = &postscript();
  common::stop_run("PELTALIB: cannot write " + std::string(common::trimmed(name)) + ": " +
                   std::string(format_name(format)) +
                   " documents need the figure library built with cairo (Debian package "
                   "libcairo2-dev); this build writes PostScript only (a name ending in .ps)");
#endif
}

void pen_point(float& pox, float& poy) {
  float apl = 0;
  uporlan(penpos.pepox, penpos.pepoy, 0.0f, pox, poy, apl);
}

}  // namespace driver

void sdr_dopegra(std::int32_t ifcps, std::string_view psfile) {
  driver::select_driver_for(psfile);
  driver::active().open_document(ifcps, psfile);
}
void sdr_dpagnew(std::int32_t& nupa) { driver::active().new_page(nupa); }
void sdr_dclogra() { driver::active().close_document(); }
void sdr_wfilcom(std::string_view com) { driver::active().routine_comment(com); }
void sdr_dpaptyp(std::string_view paptyp) { driver::active().paper_type(paptyp); }

void sdr_ppagpmo(float pox, float poy) { driver::active().draw_to(pox, poy); }
void sdr_dpagppo(float pox, float poy) { driver::active().move_to(pox, poy); }
void sdr_dfilzon() { driver::active().begin_fill_zone(); }
void sdr_pfilzon() { driver::active().fill_zone(); }

void sdr_dlinwid(std::int32_t iwidth) { driver::active().line_width(static_cast<float>(iwidth)); }
void sdr_dlinwidr(float width) { driver::active().line_width(width); }
void sdr_dlincol(std::string_view mode, float c1, float c2, float c3) {
  driver::active().colour(mode, c1, c2, c3);
}
void sdr_dlingle(float gle) { driver::active().grey(gle); }
void sdr_dlindas(float size1, float blank1, float size2, float blank2) {
  driver::active().dash(size1, blank1, size2, blank2);
}
void sdr_dlincon() { driver::active().continuous(); }

void sdr_dfonnab(std::int32_t numfon, float rap, float bodfon) {
  driver::active().font(numfon, rap, bodfon);
}
void sdr_ppagcha(std::string_view chast, float pox, float poy, float angle) {
  driver::active().text(chast, pox, poy, angle);
}

void sdr_dimasha() { driver::active().begin_image_outline(); }
void sdr_ppagima(float x1, float y1, float sizx, float sizy, float apl,
                 std::span<const std::int32_t> image, std::int32_t nx, std::int32_t ny) {
  driver::active().image(x1, y1, sizx, sizy, apl, image, nx, ny);
}

}  // namespace peltalib
