// The library's identification: version number and date, and the banner
// that presents it. The version line's layout is fixed (number in four
// columns with one decimal, then the 14-character date).
#include <string>

#include "common/fixed_text.hpp"
#include "common/list_output.hpp"
#include "common/number_format.hpp"
#include "coords/zencalib.hpp"

namespace zencalib {
namespace {

// A float holds only the nearest value to 3.3, so it does not compare equal to the double 3.3; the
// one-decimal format hides the difference.
constexpr float kVersion = 3.3f;
constexpr const char* kVersionDate = "Nov 2021";

}  // namespace

// Hands out the same two constants the banner prints, so both agree.
void g_zenca_version_number(float& vernum, std::string& verdat) {
  vernum = kVersion;
  common::assign_padded(verdat, kVersionDate);
}

void print_zenca_info() {
  // One blank and 53 stars, 54 characters, printed above the title, below the version line and at
  // the end.
  const std::string stars = " " + std::string(53, '*');
  auto out = [](const char* text) { common::print_line(std::string(" ") + text); };
  common::print_line(stars);
  out("    Coordinates Transformation Library  ZENCALIB");
  // The version takes four columns, a blank and "3.3"; the eight characters of "Nov 2021" are
  // padded with six blanks to fill 14.
  common::print_line(" " + std::string("        Revised Version ") +
                     common::format_f(kVersion, 4, 1) + " - " + common::padded(kVersionDate, 14));
  common::print_line(stars);
  out("  History:");
  out("    first editions: frame changes between GEI, GEO,");
  out("      MAG, SM, GSM, GSE and GSEQ under 7-character");
  out("      names (tgeigsm, ctimpar, ...), still accepted");
  out("    later editions: long names t_<from>_to_<to> and");
  out("      the cp_, cv_, g_, r_ and mat_ families");
  // This text repeats the version and date by hand and does not follow the constants; change them
  // together.
  out("    3.3 (Nov 2021): this version, contents below");
  out("  Documentation: the public header zencalib.hpp");
  out("    lists every routine, long and short names");
  out("  This version contains:");
  out("    - TPN (boundary tangent plane) and MVA frames");
  out("    - sunrise and sunset, polar zones included");
  out("    - table of dipole axis directions 1900-2025");
  out("    - 3x3 matrices, eigenvectors, covariance");
  out("    - long and legacy short routine names");
  out("    - Euler-angle transformations XYZ <-> VDH");
  common::print_line(stars);
}

}  // namespace zencalib
