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

// Turns a font number and a byte into a glyph index and an advance for cairo, and into a Unicode
// character for text extraction. cairo_font picks the thread's slot for the number and, while its
// face is null, has load fill it: load matches the twin through fontconfig, makes a cairo face and
// reads the glyphs by name from the FreeType face beneath it. unicode_of needs no face; it uses
// the same glyph_name and then a table of named characters. The twin table is read at number - 1,
// so its rows must stay in the order of the font numbers.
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

// These must agree with the rows of kTwins: font 38 is "D050000L" and font 39 "Standard Symbols
// PS", at indexes 37 and 38.
constexpr std::int32_t kDingbats = 38, kSymbol = 39;

// The glyph name of a byte in font `number`'s encoding on the PostScript
// page; empty for .notdef.
std::string_view glyph_name(std::int32_t number, int code) {
  // The code must lie in 0..255 and is not checked here: load loops over that range, and
  // unicode_of rejects other codes before it calls.
  const auto c = static_cast<std::size_t>(code);
  // Both special fonts return before the split at 128, because their own tables serve the whole
  // range of bytes.
  if (number == kDingbats) return kDingbatsEncoding[c];
  if (number == kSymbol) return kSymbolEncoding[c];
  // Bytes from 128 on count back from the end of the list. With the 135 names that
  // write_glyph_list prints, byte 128 is entry 135 - 256 + 128 = 7 and byte 255 is entry 134; the
  // unsigned subtraction wraps, and adding the code brings it back.
  if (code < 128) return kStandardEncoding[c];
  // The prolog stores the last 128 names of the glyph list at 128..255.
  return kExtendedGlyphs[kExtendedGlyphs.size() - 256 + c];
}

// Glyph names that are not Latin-1 characters, with their Unicode: the
// Greek and the signs of the Symbol font, and the typographic glyphs of the
// text fonts' encodings.
struct NamedCharacter {
  std::string_view name;
  char32_t unicode;
};
// unicode_of takes the first entry whose name is equal, case included, so "Sigma" and "sigma" stay
// apart. Signs such as multiply and degree are listed although Latin-1 has them, since a Symbol
// byte from 128 on without an entry here yields 0.
constexpr NamedCharacter kNamedCharacters[] = {
    {"Alpha", 0x391},
    {"Beta", 0x392},
    {"Gamma", 0x393},
    {"Delta", 0x394},
    {"Epsilon", 0x395},
    {"Zeta", 0x396},
    {"Eta", 0x397},
    {"Theta", 0x398},
    {"Iota", 0x399},
    {"Kappa", 0x39a},
    {"Lambda", 0x39b},
    {"Mu", 0x39c},
    {"Nu", 0x39d},
    {"Xi", 0x39e},
    {"Omicron", 0x39f},
    {"Pi", 0x3a0},
    {"Rho", 0x3a1},
    {"Sigma", 0x3a3},
    {"Tau", 0x3a4},
    {"Upsilon", 0x3a5},
    {"Phi", 0x3a6},
    {"Chi", 0x3a7},
    {"Psi", 0x3a8},
    {"Omega", 0x3a9},
    {"alpha", 0x3b1},
    {"beta", 0x3b2},
    {"gamma", 0x3b3},
    {"delta", 0x3b4},
    {"epsilon", 0x3b5},
    {"zeta", 0x3b6},
    {"eta", 0x3b7},
    {"theta", 0x3b8},
    {"iota", 0x3b9},
    {"kappa", 0x3ba},
    {"lambda", 0x3bb},
    {"mu", 0x3bc},
    {"nu", 0x3bd},
    {"xi", 0x3be},
    {"omicron", 0x3bf},
    {"pi", 0x3c0},
    {"rho", 0x3c1},
    {"sigma1", 0x3c2},
    {"sigma", 0x3c3},
    {"tau", 0x3c4},
    {"upsilon", 0x3c5},
    {"phi", 0x3c6},
    {"chi", 0x3c7},
    {"psi", 0x3c8},
    {"omega", 0x3c9},
    {"theta1", 0x3d1},
    {"Upsilon1", 0x3d2},
    {"phi1", 0x3d5},
    {"omega1", 0x3d6},
    {"minus", 0x2212},
    {"multiply", 0xd7},
    {"divide", 0xf7},
    {"plusminus", 0xb1},
    {"degree", 0xb0},
    {"infinity", 0x221e},
    {"partialdiff", 0x2202},
    {"nabla", 0x2207},
    {"lessequal", 0x2264},
    {"greaterequal", 0x2265},
    {"notequal", 0x2260},
    {"approxequal", 0x2248},
    {"equivalence", 0x2261},
    {"proportional", 0x221d},
    {"integral", 0x222b},
    {"summation", 0x2211},
    {"product", 0x220f},
    {"radical", 0x221a},
    {"bullet", 0x2022},
    {"ellipsis", 0x2026},
    {"arrowleft", 0x2190},
    {"arrowup", 0x2191},
    {"arrowright", 0x2192},
    {"arrowdown", 0x2193},
    {"arrowboth", 0x2194},
    {"universal", 0x2200},
    {"existential", 0x2203},
    {"element", 0x2208},
    {"quoteright", 0x2019},
    {"quoteleft", 0x2018},
    {"endash", 0x2013},
    {"emdash", 0x2014},
    {"dagger", 0x2020},
    {"daggerdbl", 0x2021},
    {"perthousand", 0x2030},
    {"fi", 0xfb01},
    {"fl", 0xfb02},
};

// Lets both returns of match_twin release the pattern it asked with.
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
  // The configuration's rules and the defaults have to be filled in before FcFontMatch, which
  // expects a completed pattern.
  FcConfigSubstitute(nullptr, asked.get(), FcMatchPattern);
  FcDefaultSubstitute(asked.get());
  FcResult result = FcResultNoMatch;
  // fontconfig answers with the nearest font it has, not only an exact one, hence the comparison
  // of families below.
  Pattern match(FcFontMatch(nullptr, asked.get(), &result));
  found = false;
  if (!match) return match;
  FcChar8* family = nullptr;
  // The string belongs to the match and is not freed here. Only the first family name is compared,
  // not the style, weight or slant.
  if (FcPatternGetString(match.get(), FC_FAMILY, 0, &family) == FcResultMatch)
    found = std::string_view(reinterpret_cast<const char*>(family)) == twin.family;
  // Adding to a pattern appends to the values already there, and the first one would still be
  // used; each property is therefore deleted before it is set.
  FcPatternDel(match.get(), FC_HINTING);
  FcPatternAddBool(match.get(), FC_HINTING, FcFalse);
  FcPatternDel(match.get(), FC_HINT_STYLE);
  FcPatternAddInteger(match.get(), FC_HINT_STYLE, FC_HINT_NONE);
  FcPatternDel(match.get(), FC_AUTOHINT);
  FcPatternAddBool(match.get(), FC_AUTOHINT, FcFalse);
  return match;
}

// Fills one slot; the number must already be within 1..43, as cairo_font ensures. The glyph and
// advance tables keep their zeros if no FreeType face can be reached.
void load(std::int32_t number, CairoFont& font) {
  const Twin& twin = kTwins[static_cast<std::size_t>(number - 1)];
  bool found = false;
  Pattern match = match_twin(twin, found);
  // A missing twin only warns: the run goes on with whatever fontconfig matched, or with the toy
  // face below when it matched nothing.
  if (!found) {
    upwarni_("font " + std::string(kFonts[static_cast<std::size_t>(number - 1)].alias) + ": " +
             twin.family + " " + twin.style +
             " not found (Debian package fonts-urw-base35); drawn in the nearest font");
  }
  font.face = match ? cairo_ft_font_face_create_for_pattern(match.get())
                    : cairo_toy_font_face_create("serif", CAIRO_FONT_SLANT_NORMAL,
                                                 CAIRO_FONT_WEIGHT_NORMAL);

  // The scaled font serves only to reach the FreeType face. Its size does not matter, as the
  // advances are read in font units, so both matrices are the identity.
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
    // The fallback of 1000 keeps the division below from dividing by zero when the face reports no
    // em size.
    const double em = face->units_per_EM > 0 ? face->units_per_EM : 1000.0;
    for (int code = 0; code < 256; ++code) {
      const std::string name(glyph_name(number, code));
      // Index 0, .notdef, remains for an unnamed byte, for a face without glyph names and for a
      // name the face does not have.
      FT_UInt index = 0;
      if (!name.empty() && FT_HAS_GLYPH_NAMES(face))
        index = FT_Get_Name_Index(face, const_cast<FT_String*>(name.c_str()));
      FT_Fixed advance = 0;
      // Without scaling the advance comes in font units, and dividing by the em makes it a
      // fraction of the font size: 600 units of 1000 give 0.6, or 7.2 points at size 12.
      if (FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) != 0) advance = 0;
      font.glyph[static_cast<std::size_t>(code)] = index;
      font.advance[static_cast<std::size_t>(code)] = static_cast<double>(advance) / em;
    }
    // The lock must be released before the scaled font is destroyed, and the FreeType face must
    // not be used after this.
    cairo_ft_scaled_font_unlock_face(scaled);
  }
  cairo_scaled_font_destroy(scaled);
}

}  // namespace

// A number outside 1..43 falls back to font 1. The slots belong to the thread, so loading needs no
// lock, and the returned reference holds until the thread ends.
const CairoFont& cairo_font(std::int32_t number) {
  thread_local std::array<CairoFont, 43> fonts;
  const std::int32_t n = (number < 1 || number > 43) ? 1 : number;
  CairoFont& font = fonts[static_cast<std::size_t>(n - 1)];
  if (font.face == nullptr) load(n, font);
  return font;
}

char32_t unicode_of(std::int32_t number, int code) {
  // Besides leaving out control codes and dingbats, this keeps the code within the bounds
  // glyph_name relies on.
  if (code < 32 || code > 255 || number == kDingbats) return 0;
  const std::string_view name = glyph_name(number, code);
  if (name.empty()) return 0;
  // Names go before byte values: where StandardEncoding names byte 39 quoteright, the result is
  // U+2019 and not the ASCII apostrophe.
  for (const NamedCharacter& c : kNamedCharacters)
    if (c.name == name) return c.unicode;
  // The Symbol font's Latin letters and digits are what their bytes say;
  // the text fonts follow ISO 8859-1 from 164 on.
  if (number == kSymbol) return code < 128 ? static_cast<char32_t>(code) : 0;
  // Byte 200 gives U+00C8, while a byte in 128..163 whose name is not in the table gives 0.
  return code < 128 || code >= 164 ? static_cast<char32_t>(code) : 0;
}

}  // namespace peltalib::driver
