// Text length, the library's three message routines, its version, and the
// settings summary. uperror_ is the single exit of every validation failure:
// it reports, closes the document so that what was drawn stays readable, and
// stops the run.
#include <cstdio>

#include "common/list_output.hpp"
#include "common/number_format.hpp"
#include "common/stop.hpp"
#include "common/units.hpp"
#include "graphics/driver/driver.hpp"
#include "graphics/peltalib.hpp"
#include "graphics/state.hpp"

namespace peltalib {

namespace {
constexpr float kVersion = 10.0f;
}  // namespace

void cchalen_(std::string_view chast, std::int32_t& nbcha) {
  if (chast.size() > 255) {
    common::list_print("***probleme avec cchalen, nbc=", static_cast<std::int32_t>(chast.size()));
    uperror_("cchalen_:nbc GT 255 !!!");
  }
  nbcha = static_cast<std::int32_t>(common::trimmed_length(chast));
}

void uperror_(std::string_view com) {
  common::print_line("");
  common::print_line(" *** PELTALIB: ERROR !!!");
  common::print_line(std::string("     ") + std::string(com));
  common::print_line(" *** premature close of grafical file");
  common::print_line(" *** premature end of main program");
  common::print_line("");
  // A failure while closing must not loop back here. The document is ended
  // validly but kept under its unfinished name: it is not the page asked for.
  if (!fatal_path.in_fatal_error) {
    fatal_path.in_fatal_error = true;
    common::mark_unit_unfinished(sdrcom.ifc);
    sdr_dclogra();
  }
  common::stop_run("*** error PELTALIB - see outpout");
}

void recover_after_stop() {
  fatal_path.in_fatal_error = true;  // a failure while closing stops here, once
  try {
    sdr_dclogra();  // nothing to do when no document is open
  } catch (const common::RunStopped&) {
    // The document could not be written out; the host closes its unit.
  }
  fatal_path.in_fatal_error = false;
  reset_run_state();
}

void reset_run_state() { driver::front().forget_run_state(); }

void upwarni_(std::string_view com) {
  common::print_line("");
  common::print_line(std::string(" PELTALIB: *** WARNING ") + std::string(com));
}

void urinbel_() { common::list_print("\a"); }

void gvernum_(float& ver) { ver = kVersion; }

void gvercha_(std::string& chaver) {
  // A version below 9.99 would take a 3-character field.
  const std::string v =
      kVersion < 9.99f ? common::format_f(kVersion, 3, 1) : common::format_f(kVersion, 4, 1);
  common::assign_padded(chaver, "Peltalib_V" + v);
}

void gpripar_() {
  auto pair = [](float a, float b) {
    return common::format_f(a, 12, 4) + common::format_f(b, 12, 4);
  };
  auto letter = [](void (*getter)(std::string&)) {
    std::string s(1, ' ');
    getter(s);
    return s;
  };
  auto letters = [](void (*getter)(std::string&, std::string&)) {
    std::string a(2, ' '), b(2, ' ');
    getter(a, b);
    return std::string(common::trimmed(a)) + " " + std::string(common::trimmed(b));
  };
  std::string font(36, ' ');
  gfontyp_(font);
  common::print_line(" page  format       = " + letter(gpagfor_));
  common::print_line(" page  origine x-y  =" + pair(pagori.popagx, pagori.popagy));
  common::print_line(" page  size    x-y  =" + pair(pagsiz.tpx, pagsiz.tpy));
  common::print_line(" page  scale   x-y  =" + pair(pagsca.zomx, pagsca.zomy));
  common::print_line(" page  number       =" + common::format_i(pagnum.npage, 12));
  common::print_line("");
  common::print_line(" character font     = " + std::string(common::trimmed(font)));
  common::print_line(" lines color        = " + letter(glincol_));
  common::print_line(" lines width        =" + common::format_i(linwid.iwid, 12));
  common::print_line("");
  common::print_line(" graduation position= " + letters(ggrapos_));
  common::print_line(" label      position= " + letters(glabpos_));
  common::print_line(" sticks     position= " + letters(gstipos_));
  common::print_line(" titre      position= " + letter(gtitpos_));
  common::print_line("");
  common::print_line(" graduation size    =" + pair(grasiz.tgrax, grasiz.tgray));
  common::print_line(" label      size    =" + pair(labsiz.tlax, labsiz.tlay));
  common::print_line(" sticks     size    =" + pair(stisiz.tgm, stisiz.tpm));
  common::print_line(" titre      size    =" + common::format_f(titsiz.ttit, 12, 4));
}

}  // namespace peltalib
