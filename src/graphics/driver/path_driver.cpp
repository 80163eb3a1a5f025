// Path commands of the driver: moveto and lineto with snapped coordinates,
// the fill zone, the paper-type comment. Outside a fill zone a lineto leaves
// a stroke pending, which the next non-path command writes first. A lineto
// is never written without a current point: the pen position comes first.
#include <string>

#include "graphics/driver/postscript_driver.hpp"
#include "graphics/driver/ps_output.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib::driver {
namespace {

void write_point(float pox, float poy, std::string_view command) {
  auto* doc = document();
  if (doc == nullptr) return;
  float x = 0, y = 0;
  sdr_tcmiups(pox, poy, x, y);
  std::string& out = doc->buffer();
  append_coordinate(out, x);
  out += ' ';
  append_coordinate(out, y);
  out += ' ';
  out += command;
  out += '\n';
  doc->maybe_flush();
}

}  // namespace

void PostScriptDriver::stroke_if_pending(bool empty_line_after) {
  if (sdrcom.lc == 1) {
    put_line("stroke");
    if (empty_line_after) put_line("");
    current_point_ = false;
  }
  sdrcom.lc = 0;
}

void PostScriptDriver::write_move(float pox, float poy) {
  if (sdrcom.is == 0) {
    write_point(pox, poy, "STP moveto");
  } else if (sdrcom.is == 1) {
    write_point(pox, poy, "STP moveto");
    sdrcom.is = 2;
  } else {
    write_point(pox, poy, current_point_ ? "STP lineto" : "STP moveto");
    sdrcom.is += 1;
  }
  current_point_ = true;
}

void PostScriptDriver::draw_to(float pox, float poy) {
  // The page has just begun, or a stroke, fill or image outline has ended
  // the path since the last move: draw from where the pen is.
  if (!current_point_) {
    float x = 0, y = 0;
    pen_point(x, y);
    write_move(x, y);
  }
  write_point(pox, poy, "STP lineto");
  sdrcom.lc = sdrcom.is == 0 ? 1 : 0;
}

void PostScriptDriver::move_to(float pox, float poy) {
  stroke_if_pending();
  write_move(pox, poy);
  sdrcom.lc = 0;
}

void PostScriptDriver::begin_fill_zone() { sdrcom.is = 1; }

void PostScriptDriver::fill_zone() {
  put_line("closepath");
  put_line("fill");
  put_line("");
  current_point_ = false;
  sdrcom.lc = 0;
  sdrcom.is = 0;
}

void PostScriptDriver::paper_type(std::string_view paptyp) {
  put_line("%%PageMedia: " + std::string(paptyp));
}

}  // namespace peltalib::driver
