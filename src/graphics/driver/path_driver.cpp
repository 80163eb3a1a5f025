// Path commands of the PostScript driver: moveto and lineto with snapped
// coordinates, stroke, the fill zone, the paper-type comment.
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

void PostScriptDriver::stroke(bool blank_after) {
  put_line("stroke");
  if (blank_after) put_line("");
  current_point_ = false;
}

void PostScriptDriver::move(float pox, float poy, bool corner) {
  // A corner without a current point (a text or image ended the path)
  // starts the path again.
  write_point(pox, poy, corner && current_point_ ? "STP lineto" : "STP moveto");
  current_point_ = true;
}

void PostScriptDriver::line(float pox, float poy) { write_point(pox, poy, "STP lineto"); }

void PostScriptDriver::fill() {
  put_line("closepath");
  put_line("fill");
  put_line("");
  current_point_ = false;
}

void PostScriptDriver::paper_type(std::string_view paptyp) {
  put_line("%%PageMedia: " + std::string(paptyp));
}

}  // namespace peltalib::driver
