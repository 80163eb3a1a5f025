// Fonts of the cairo driver. The twins are those Ghostscript uses for the
// standard names (Arial and the missing Letter Gothic get Nimbus Sans and
// the fixed-pitch Nimbus Mono PS, whose widths they share); glyphs are
// looked up by name, so that a byte shows the glyph its encoding names.
#include "graphics/driver/cairo/cairo_fonts.hpp"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <memory>
#include <string>
#include <string_view>

#include "graphics/document/paper_and_font_tables.hpp"
#include "graphics/driver/cairo/glyph_encodings.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib::driver {
namespace {

struct Twin {
  const char* family;
  const char* style;
  int weight;  // FC_WEIGHT_*
  int slant;   // FC_SLANT_*
};

constexpr int kR = FC_WEIGHT_REGULAR, kB = FC_WEIGHT_BOLD, kL = FC_WEIGHT_LIGHT,
              kD = FC_WEIGHT_DEMIBOLD, kM = FC_WEIGHT_MEDIUM;
constexpr int kUp = FC_SLANT_ROMAN, kIt = FC_SLANT_ITALIC, kOb = FC_SLANT_OBLIQUE;

// By font number, from 1.
constexpr std::array<Twin, 43> kTwins = {{
    {"Nimbus Mono PS", "Regular", kR, kUp},      // Courier
    {"Nimbus Mono PS", "Bold", kB, kUp},         // Courier-Bold
    {"Nimbus Mono PS", "Italic", kR, kIt},       // Courier-Oblique
    {"Nimbus Mono PS", "Bold Italic", kB, kIt},  // Courier-BoldOblique
    {"Nimbus Roman", "Regular", kR, kUp},        // Times-Roman
    {"Nimbus Roman", "Bold", kB, kUp},
    {"Nimbus Roman", "Italic", kR, kIt},
    {"Nimbus Roman", "Bold Italic", kB, kIt},
    {"Nimbus Sans", "Regular", kR, kUp},  // Helvetica
    {"Nimbus Sans", "Bold", kB, kUp},
    {"Nimbus Sans", "Italic", kR, kIt},
    {"Nimbus Sans", "Bold Italic", kB, kIt},
    {"URW Gothic", "Book", kR, kUp},  // AvantGarde
    {"URW Gothic", "Demi", kD, kUp},
    {"URW Gothic", "Book Oblique", kR, kOb},
    {"URW Gothic", "Demi Oblique", kD, kOb},
    {"URW Bookman", "Light", kL, kUp},  // Bookman
    {"URW Bookman", "Demi", kD, kUp},
    {"URW Bookman", "Light Italic", kL, kIt},
    {"URW Bookman", "Demi Italic", kD, kIt},
    {"Nimbus Sans Narrow", "Regular", kR, kUp},  // Helvetica-Narrow
    {"Nimbus Sans Narrow", "Bold", kB, kUp},
    {"Nimbus Sans Narrow", "Oblique", kR, kOb},
    {"Nimbus Sans Narrow", "Bold Oblique", kB, kOb},
    {"Nimbus Mono PS", "Regular", kR, kUp},  // LetterGhotic: fixed pitch, Courier's widths
    {"Nimbus Mono PS", "Bold", kB, kUp},
    {"Nimbus Mono PS", "Italic", kR, kIt},
    {"Nimbus Mono PS", "Bold Italic", kB, kIt},
    {"C059", "Roman", kR, kUp},  // NewCenturySchlbk
    {"C059", "Bold", kB, kUp},
    {"C059", "Italic", kR, kIt},
    {"C059", "Bold Italic", kB, kIt},
    {"P052", "Roman", kR, kUp},  // Palatino
    {"P052", "Bold", kB, kUp},
    {"P052", "Italic", kR, kIt},
    {"P052", "Bold Italic", kB, kIt},
    {"Z003", "Medium Italic", kM, kIt},           // ZapfChancery-MediumItalic
    {"D050000L", "Regular", kR, kUp},             // ZapfDingbats
    {"Standard Symbols PS", "Regular", kR, kUp},  // Symbol
    {"Nimbus Sans", "Regular", kR, kUp},          // Arial
    {"Nimbus Sans", "Bold", kB, kUp},
    {"Nimbus Sans", "Italic", kR, kIt},
    {"Nimbus Sans", "Bold Italic", kB, kIt},
}};

constexpr std::int32_t kDingbats = 38, kSymbol = 39;

// The glyph name of a byte in font `number`'s encoding on the PostScript
// page; empty for .notdef.
std::string_view glyph_name(std::int32_t number, int code) {
  const auto c = static_cast<std::size_t>(code);
  if (number == kDingbats) return kDingbatsEncoding[c];
  if (number == kSymbol) return kSymbolEncoding[c];
  if (code < 128) return kStandardEncoding[c];
  // The prolog stores the last 128 names of the glyph list at 128..255.
  return kExtendedGlyphs[kExtendedGlyphs.size() - 256 + c];
}

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The best match of the twin, unhinted so that glyphs keep their outlines'
// shapes at every size; `found` tells whether the family itself was found.
Pattern match_twin(const Twin& twin, bool& found) {
  Pattern asked(FcPatternCreate());
  FcPatternAddString(asked.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(twin.family));
  FcPatternAddString(asked.get(), FC_STYLE, reinterpret_cast<const FcChar8*>(twin.style));
  FcPatternAddInteger(asked.get(), FC_WEIGHT, twin.weight);
  FcPatternAddInteger(asked.get(), FC_SLANT, twin.slant);
  FcConfigSubstitute(nullptr, asked.get(), FcMatchPattern);
  FcDefaultSubstitute(asked.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, asked.get(), &result));
  found = false;
  if (!match) return match;
  FcChar8* family = nullptr;
  if (FcPatternGetString(match.get(), FC_FAMILY, 0, &family) == FcResultMatch)
    found = std::string_view(reinterpret_cast<const char*>(family)) == twin.family;
  FcPatternDel(match.get(), FC_HINTING);
  FcPatternAddBool(match.get(), FC_HINTING, FcFalse);
  FcPatternDel(match.get(), FC_HINT_STYLE);
  FcPatternAddInteger(match.get(), FC_HINT_STYLE, FC_HINT_NONE);
  FcPatternDel(match.get(), FC_AUTOHINT);
  FcPatternAddBool(match.get(), FC_AUTOHINT, FcFalse);
  return match;
}

void load(std::int32_t number, CairoFont& font) {
  const Twin& twin = kTwins[static_cast<std::size_t>(number - 1)];
  bool found = false;
  Pattern match = match_twin(twin, found);
  if (!found) {
    upwarni_("font " + std::string(kFonts[static_cast<std::size_t>(number - 1)].alias) + ": " +
             twin.family + " " + twin.style +
             " not found (Debian package fonts-urw-base35); drawn in the nearest font");
  }
  font.face = match ? cairo_ft_font_face_create_for_pattern(match.get())
                    : cairo_toy_font_face_create("serif", CAIRO_FONT_SLANT_NORMAL,
                                                 CAIRO_FONT_WEIGHT_NORMAL);

  cairo_matrix_t unit;
  cairo_matrix_init_identity(&unit);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_scaled_font_t* scaled = cairo_scaled_font_create(font.face, &unit, &unit, options);
  cairo_font_options_destroy(options);
  FT_Face face = cairo_scaled_font_get_type(scaled) == CAIRO_FONT_TYPE_FT
                     ? cairo_ft_scaled_font_lock_face(scaled)
                     : nullptr;
  if (face != nullptr) {
    const double em = face->units_per_EM > 0 ? face->units_per_EM : 1000.0;
    for (int code = 0; code < 256; ++code) {
      const std::string name(glyph_name(number, code));
      FT_UInt index = 0;
      if (!name.empty() && FT_HAS_GLYPH_NAMES(face))
        index = FT_Get_Name_Index(face, const_cast<FT_String*>(name.c_str()));
      FT_Fixed advance = 0;
      if (FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) != 0) advance = 0;
      font.glyph[static_cast<std::size_t>(code)] = index;
      font.advance[static_cast<std::size_t>(code)] = static_cast<double>(advance) / em;
    }
    cairo_ft_scaled_font_unlock_face(scaled);
  }
  cairo_scaled_font_destroy(scaled);
}

}  // namespace

const CairoFont& cairo_font(std::int32_t number) {
  thread_local std::array<CairoFont, 43> fonts;
  const std::int32_t n = (number < 1 || number > 43) ? 1 : number;
  CairoFont& font = fonts[static_cast<std::size_t>(n - 1)];
  if (font.face == nullptr) load(n, font);
  return font;
}

}  // namespace peltalib::driver
