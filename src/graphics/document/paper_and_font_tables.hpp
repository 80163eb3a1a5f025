// The two tables of the graphics library's initialised data: the paper types
// (one 21-character line each, parsed into papall at open and quoted verbatim
// in the document header) and the 43 fonts with the aliases callers use.
#pragma once

#include <array>
#include <string_view>

namespace peltalib {

// Name in 9 characters, a blank, width and height in points in 5 characters each.
inline constexpr std::array<std::string_view, 34> kPaperLines = {
    "Folio       595   935", "Executive   522   756", "Letter      612   792",
    "Legal       612  1008", "Ledger     1224   792", "Tabloid     792  1224",
    "A0         2384  3370", "A1         1684  2384", "A2         1191  1684",
    "A3          842  1191", "A4          595   842", "A5          420   595",
    "A6          297   420", "A7          210   297", "A8          148   210",
    "A9          105   148", "B0         2920  4127", "B1         2064  2920",
    "B2         1460  2064", "B3         1032  1460", "B4          729  1032",
    "B5          516   729", "B6          363   516", "B7          258   363",
    "B8          181   258", "B9          127   181", "B10          91   127",
    "C0         2600  3677", "C1         1837  2600", "C2         1298  1837",
    "C3          918  1298", "C4          649   918", "C5          459   649",
    "C6          323   459",
};

// Row of A4 in the paper table (counted from 1).
inline constexpr int kPaperA4 = 11;

struct FontEntry {
  // The full PostScript name, in which case matters. Taking the eight characters "Quillon_" off
  // "Quillon_Times-Italic" leaves "Times-Italic", the font that is copied. ZapfDingbats and Symbol
  // carry no prefix: they are symbol fonts with an encoding of their own, and the accented letters
  // of the extended encoding are not among their glyphs. The longest name,
  // "Quillon_Helvetica-Narrow-BoldOblique", has 36 characters, the same width as the buffer
  // gpripar_ passes to gfontyp_, so check that buffer before adding a longer one.
  std::string_view postscript_name;
  // The short name, as in the "Times-I" and "Arial" that dopegra_ passes. The endings -B, -I and
  // -BI mark bold, slanted and both, but the full name cannot be built from them: "Times-I" stands
  // beside an Italic, "Helvetica-I" beside an Oblique, and "Bookman-B" beside a Demi. A new font
  // therefore needs both strings written out. The aliases are all different, so each one picks a
  // single row; a duplicate would make the choice depend on the direction of the search. For
  // ZapfDingbats and Symbol the alias equals the full name.
  std::string_view alias;
};

// Names starting with "Quillon_" are re-encoded copies of the standard font
// named by the rest, made in the prolog.
inline constexpr std::array<FontEntry, 43> kFonts = {{
    {"Quillon_Courier", "Courier"},
    {"Quillon_Courier-Bold", "Courier-B"},
    {"Quillon_Courier-Oblique", "Courier-I"},
    {"Quillon_Courier-BoldOblique", "Courier-BI"},
    {"Quillon_Times-Roman", "Times"},
    {"Quillon_Times-Bold", "Times-B"},
    {"Quillon_Times-Italic", "Times-I"},
    {"Quillon_Times-BoldItalic", "Times-BI"},
    {"Quillon_Helvetica", "Helvetica"},
    {"Quillon_Helvetica-Bold", "Helvetica-B"},
    {"Quillon_Helvetica-Oblique", "Helvetica-I"},
    {"Quillon_Helvetica-BoldOblique", "Helvetica-BI"},
    {"Quillon_AvantGarde-Book", "AvantGarde"},
    {"Quillon_AvantGarde-Book-Demi", "AvantGarde-B"},
    {"Quillon_AvantGarde-Book-Oblique", "AvantGarde-I"},
    {"Quillon_AvantGarde-Book-DemiOblique", "AvantGarde-BI"},
    {"Quillon_Bookman-Light", "Bookman"},
    {"Quillon_Bookman-Demi", "Bookman-B"},
    {"Quillon_Bookman-LightItalic", "Bookman-I"},
    {"Quillon_Bookman-DemiItalic", "Bookman-BI"},
    {"Quillon_Helvetica-Narrow", "HelveNarr"},
    {"Quillon_Helvetica-Narrow-Bold", "HelvetNarr-B"},
    {"Quillon_Helvetica-Narrow-Oblique", "HelvetNarr-I"},
    {"Quillon_Helvetica-Narrow-BoldOblique", "HelvetNarr-BI"},
    {"Quillon_LetterGhotic", "LetterGhotic"},
    {"Quillon_LetterGhotic-Bold", "LetterGhotic-B"},
    {"Quillon_LetterGhotic-Italic", "LetterGhotic-I"},
    {"Quillon_LetterGhotic-BoldItalic", "LetterGhotic-BI"},
    {"Quillon_NewCenturySchlbk", "NewCentury"},
    {"Quillon_NewCenturySchlbk-Bold", "NewCentury-B"},
    {"Quillon_NewCenturySchlbk-Italic", "NewCentury-I"},
    {"Quillon_NewCenturySchlbk-BoldItalic", "NewCentury-BI"},
    {"Quillon_Palatino-Roman", "Palatino"},
    {"Quillon_Palatino-Bold", "Palatino-B"},
    {"Quillon_Palatino-Italic", "Palatino-I"},
    {"Quillon_Palatino-BoldItalic", "Palatino-BI"},
    {"Quillon_ZapfChancery-MediumItalic", "ZapfChancery"},
    {"ZapfDingbats", "ZapfDingbats"},
    {"Symbol", "Symbol"},
    {"Quillon_Arial", "Arial"},
    {"Quillon_Arial-Bold", "Arial-B"},
    {"Quillon_Arial-Italic", "Arial-I"},
    {"Quillon_Arial-BoldItalic", "Arial-BI"},
}};

// Glyph names of the extended encoding, five per line of 80 characters; the
// prolog stores the topmost 128 of them into codes 128..255.
inline constexpr std::array<std::string_view, 135> kExtendedGlyphs = {
    "grave", "acute", "circumflex", "tilde", "macron",
    "breve", "dotaccent", "dieresis", "ring", "cedilla",
    "hungarumlaut", "ogonek", "caron", "dotlessi", "quotesingle",
    "grave", "bar", "quotesinglbase", "florin", "quotedblbase",
    "ellipsis", "dagger", "daggerdbl", "circumflex", "perthousand",
    "Scaron", "guilsinglleft", "OE", "quoteleft", "quoteright",
    "quotedblleft", "quotedblright", "bullet", "endash", "emdash",
    "tilde", "trademark", "scaron", "guilsinglright", "oe",
    "Ydieresis", "space", "exclamdown", "currency", "yen",
    "brokenbar", "section", "dieresis", "copyright", "ordfeminine",
    "guillemotleft", "logicalnot", "hyphen", "registered", "macron",
    "degree", "plusminus", "twosuperior", "threesuperior", "acute",
    "mu", "paragraph", "periodcentered", "cedilla", "onesuperior",
    "ordmasculine", "guillemotright", "onequarter", "onehalf", "threequarters",
    "questiondown", "Agrave", "Aacute", "Acircumflex", "Atilde",
    "Adieresis", "Aring", "AE", "Ccedilla", "Egrave",
    "Eacute", "Ecircumflex", "Edieresis", "Igrave", "Iacute",
    "Icircumflex", "Idieresis", "Eth", "Ntilde", "Ograve",
    "Oacute", "Ocircumflex", "Otilde", "Odieresis", "multiply",
    "Oslash", "Ugrave", "Uacute", "Ucircumflex", "Udieresis",
    "Yacute", "Thorn", "germandbls", "agrave", "aacute",
    "acircumflex", "atilde", "adieresis", "aring", "ae",
    "ccedilla", "egrave", "eacute", "ecircumflex", "edieresis",
    "igrave", "iacute", "icircumflex", "idieresis", "eth",
    "ntilde", "ograve", "oacute", "ocircumflex", "otilde",
    "odieresis", "divide", "oslash", "ugrave", "uacute",
    "ucircumflex", "udieresis", "yacute", "thorn", "ydieresis",
};

}  // namespace peltalib
