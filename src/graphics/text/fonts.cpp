// Fonts by number and by name: the 43 fonts of the font table, their aliases
// and the legacy five-letter names, the current font, the page header and
// footer fonts, and the font body a character height needs.
#include <array>
#include <cmath>
#include <string>

#include "common/list_output.hpp"
#include "common/number_format.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

struct LegacyName {
  std::string_view name;
  std::int32_t number;
};

// Searched only after the aliases, so an alias spelled like one of these names wins. Numbers 1 to
// 12 are positions in the font table, counted from 1.
constexpr std::array<LegacyName, 12> kLegacyNames = {{{"couri", 1},
                                                      {"cbold", 2},
                                                      {"cobli", 3},
                                                      {"cbobl", 4},
                                                      {"times", 5},
                                                      {"tbold", 6},
                                                      {"tital", 7},
                                                      {"tbita", 8},
                                                      {"helve", 9},
                                                      {"hbold", 10},
                                                      {"hobli", 11},
                                                      {"hbobl", 12}}};

// Capital height in cm of a 10-point body, by font number.
float capital_height(std::int32_t numfon) {
  // The ranges cover 1 to 43 without a gap; a font added to the table needs its height here too,
  // or it falls through to the 0 at the end.
  if (numfon >= 1 && numfon <= 4) return 0.1964f;
  if (numfon >= 5 && numfon <= 8) return 0.2386f;
  if (numfon >= 9 && numfon <= 12) return 0.258f;
  if (numfon == 13) return 0.238f;
  if (numfon >= 14 && numfon <= 17) return 0.26f;
  if (numfon >= 18 && numfon <= 21) return 0.24f;
  if (numfon >= 22 && numfon <= 25) return 0.25f;
  if (numfon >= 26 && numfon <= 29) return 0.19f;
  if (numfon >= 30 && numfon <= 37) return 0.25f;
  if (numfon == 38) return 0.21f;
  if (numfon == 39) return 0.24f;
  if (numfon >= 40 && numfon <= 43) return 0.255f;
  // Zero marks an unknown font; cfonbod_ tests for it before dividing.
  return 0.0f;
}

}  // namespace

void cfonnum_(std::string_view fontyp, std::int32_t& numfon) {
  const std::size_t n = fontyp.size();
  // While nbfont is still 0 this loop does nothing, and only the legacy names can match.
  for (std::int32_t i = 0; i < fontes.nbfont; ++i) {
    // Padding the alias to the caller's length makes trailing blanks in fontyp harmless: "couri"
    // followed by three blanks is compared at 8 characters.
    if (common::padded(fontes.alias[static_cast<std::size_t>(i)].view(), n) == fontyp) {
      numfon = i + 1;
      return;
    }
  }
  for (const auto& legacy : kLegacyNames) {
    if (common::padded(legacy.name, n) == fontyp) {
      numfon = legacy.number;
      return;
    }
  }
  common::list_print("** cfonnum_: fontyp=", fontyp);
  upwarni_("cfonnum_: Unknowed fontyp type, set to Arial");
  common::list_print("*** possible fontyps: ");
  // Runs over the whole table rather than up to nbfont, so the list is complete even before a
  // document is opened.
  for (std::size_t i = 0; i < fontes.alias.size(); ++i)
    common::list_print(fontes.alias[i].view().substr(0, 16), " for ", fontes.fontps[i].trimmed());
  // An unknown name still yields a usable number, which dfontyp_, dheafon_ and dfoofon_ store
  // without a check of their own.
  numfon = 40;
}

void cfontyp_(std::int32_t numfon, std::string& fontyp) {
  if (numfon < 1 || numfon > 43) {
    // Also the answer of gfontyp_ while no font has been chosen, since nufon starts at 0.
    common::assign_padded(fontyp, "");
    return;
  }
  common::assign_padded(fontyp, fontes.alias[static_cast<std::size_t>(numfon - 1)].trimmed());
}

void dfonnum_(std::int32_t numfon) {
  if (numfon < 1 || numfon > 43) {
    common::list_print("*** dfonnum: numfon= ", numfon);
    uperror_("dfonnum: numfon must be GT 0 and LE 43");
  }
  fonnum.nufon = numfon;
  sdr_wfilcom(common::padded("dfonnum_: " + common::format_i(numfon, 3), 16));
}

void gfonnum_(std::int32_t& numfon) { numfon = fonnum.nufon; }

void dfontyp_(std::string_view fontyp) {
  std::int32_t numfon = 0;
  cfonnum_(fontyp, numfon);
  dfonnum_(numfon);
}

void gfontyp_(std::string& fontyp) { cfontyp_(fonnum.nufon, fontyp); }

void dheafon_(std::string_view fontyp, float fonsiz) {
  // The number goes straight into the header's block; the current font in fonnum stays as it is.
  cfonnum_(fontyp, heafon.ifonh);
  heafon.hfonh = fonsiz;
}

void dfoofon_(std::string_view fontyp, float fonsiz) {
  cfonnum_(fontyp, foofon.ifonf);
  foofon.hfonf = fonsiz;
}

void dheapos_(std::int32_t iposhe, float disthe) {
  heapos.ipohea = iposhe;
  heapos.dishea = disthe;
}

void cfonbod_(std::int32_t numfon, float height, float& fonbod) {
  const float a = capital_height(numfon);
  // The body grows in proportion to the height: font 5 at 0.4772 cm gives 10 * 0.4772 / 0.2386 =
  // 20 points.
  fonbod = a == 0.0f ? 1000.0f : 10.0f * height / a;
  // Caps large bodies: font 9 at 30 cm would need about 1163 points and gets 1000.
  if (std::fabs(fonbod) > 1000.0f) fonbod = 1000.0f;
}

}  // namespace peltalib
