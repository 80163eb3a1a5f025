// Fonts and widths: the base width tables against the published samples, the
// scaled copies of the other fonts, text widths, and font names to numbers.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <utility>
#include <vector>

#include "common/list_output.hpp"
#include "graphics/document_fixture.hpp"
#include "graphics/text/width_tables.hpp"

namespace {

using graphics_test::run_document;

// Published advance widths (points at a 10-point body) at sample codes.
struct WidthSample {
  // Codes count from 1, so a table holds the width of a code at index code - 1: the sample for
  // code 65 is read at index 64.
  int code;
  float courier, times, times_bold, times_italic, times_bold_italic, helvetica, helvetica_bold;
};

constexpr std::array<WidthSample, 11> kSamples = {{
    {32, 6, 2.5f, 2.5f, 2.5f, 2.5f, 2.78f, 2.78f},
    {40, 6, 3.33f, 3.33f, 3.33f, 3.33f, 3.33f, 3.33f},
    {48, 6, 5, 5, 5, 5, 5.56f, 5.56f},
    {65, 6, 7.22f, 7.22f, 6.11f, 6.67f, 6.67f, 7.22f},
    {97, 6, 4.44f, 5, 5, 5, 5.56f, 5.56f},
    {109, 6, 7.78f, 8.33f, 7.22f, 7.78f, 8.33f, 8.89f},
    {128, 6, 3.33f, 3.33f, 3.33f, 3.33f, 3.33f, 3.33f},
    {160, 6, 7.22f, 7.22f, 6.67f, 7.22f, 9.44f, 9.44f},
    {192, 6, 7.22f, 7.22f, 6.11f, 6.67f, 6.67f, 7.22f},
    {233, 6, 4.44f, 4.44f, 4.44f, 4.44f, 5.56f, 5.56f},
    {255, 6, 5, 5, 4.44f, 4.44f, 5, 5.56f},
}};

TEST(WidthTables, PublishedSamplesComeOutExactly) {
  using peltalib::kCourierWidths, peltalib::kTimesRomanWidths, peltalib::kTimesBoldWidths,
      peltalib::kTimesItalicWidths, peltalib::kTimesBoldItalicWidths, peltalib::kHelveticaWidths,
      peltalib::kHelveticaBoldWidths;
  for (const auto& s : kSamples) {
    const auto i = static_cast<std::size_t>(s.code - 1);
    SCOPED_TRACE(s.code);
    // The comparisons are exact, without a tolerance: a table entry and its sample must be the
    // very same float, so a width typed with one digit changed is caught.
    EXPECT_EQ(kCourierWidths[i], s.courier);
    EXPECT_EQ(kTimesRomanWidths[i], s.times);
    EXPECT_EQ(kTimesBoldWidths[i], s.times_bold);
    EXPECT_EQ(kTimesItalicWidths[i], s.times_italic);
    EXPECT_EQ(kTimesBoldItalicWidths[i], s.times_bold_italic);
    EXPECT_EQ(kHelveticaWidths[i], s.helvetica);
    EXPECT_EQ(kHelveticaBoldWidths[i], s.helvetica_bold);
  }
}

TEST(WidthTables, ControlCodesAreEmptyCode127IsFiveAndCourierIsFixed) {
  // Courier is not in this list because its control codes are 6 wide like the rest of its codes;
  // the last loop checks it on its own.
  for (const auto* t : {&peltalib::kTimesRomanWidths, &peltalib::kTimesBoldWidths,
                        &peltalib::kTimesItalicWidths, &peltalib::kTimesBoldItalicWidths,
                        &peltalib::kHelveticaWidths, &peltalib::kHelveticaBoldWidths}) {
    for (int code = 1; code <= 31; ++code) EXPECT_EQ((*t)[code - 1], 0.0f) << code;
    EXPECT_EQ((*t)[126], 5.0f);
    for (int code = 32; code <= 255; ++code) EXPECT_GT((*t)[code - 1], 0.0f) << code;
  }
  for (float w : peltalib::kCourierWidths) EXPECT_EQ(w, 6.0f);
}

// Which base table and which factor each font's widths come from.
struct FontSource {
  int first, last;  // fonts
  // The base is looked up in the same filled table as the font itself, already in cm, so the
  // factor carries no change of unit.
  int base;         // font holding the base table
  float num, den;   // factor; 0, 0 for the base as it is
};

// The rows cover fonts 1 to 43 without a gap, so a new font needs a row here. A base may itself be
// a copy: font 24 is scaled from 11, which is font 9 as it stands.
constexpr std::array<FontSource, 34> kSources = {{
    {1, 4, 1, 0, 0},      {5, 5, 5, 0, 0},       {6, 6, 6, 0, 0},      {7, 7, 7, 0, 0},
    {8, 8, 8, 0, 0},      {9, 9, 9, 0, 0},       {10, 10, 10, 0, 0},   {11, 11, 9, 0, 0},
    {12, 12, 10, 0, 0},   {13, 13, 5, 97, 80},   {14, 17, 1, 96, 122}, {18, 18, 5, 99, 80},
    {19, 19, 5, 95, 81},  {20, 20, 5, 104, 85},  {21, 21, 5, 107, 83}, {22, 22, 9, 72, 88},
    {23, 23, 10, 72, 88}, {24, 24, 11, 78, 95},  {25, 25, 12, 78, 95}, {26, 29, 1, 0, 0},
    {30, 30, 5, 93, 80},  {31, 31, 5, 92, 81},   {32, 32, 5, 104, 85}, {33, 33, 5, 88, 80},
    {34, 34, 5, 88, 80},  {35, 35, 5, 80, 81},   {36, 36, 5, 91, 85},  {37, 37, 5, 88, 83},
    {38, 38, 5, 69, 80},  {39, 39, 1, 137, 122}, {40, 40, 9, 0, 0},    {41, 41, 10, 0, 0},
    {42, 42, 11, 0, 0},   {43, 43, 12, 0, 0},
}};

TEST(WidthTables, EveryFontIsItsBaseTableInCmOrAScaledCopy) {
  // No width is negative, so an entry that was not written stays apart from a true zero width.
  std::vector<float> fonwid(255 * 43, -1.0f);
  std::int32_t nbfon = 0;
  peltalib::sdr_gfonwid(fonwid, nbfon);
  EXPECT_EQ(nbfon, 43);
  // Each font takes a run of 255 entries, one after the other: code 65 of font 5 is at 64 + 255 *
  // 4 = 1084.
  auto at = [&](int code, int font) { return fonwid[(code - 1) + 255 * (font - 1)]; };
  // The base tables converted from points to cm.
  EXPECT_EQ(at(65, 5), 7.22f * 0.035277776f);
  // The factor is 2.54 / 72, the centimetres in a point, so a 2.78 point blank becomes about 0.098
  // cm.
  EXPECT_EQ(at(32, 10), 2.78f * 0.035277776f);
  EXPECT_EQ(at(1, 2), 6.0f * 0.035277776f);
  EXPECT_EQ(at(1, 5), 0.0f);
  for (const auto& src : kSources) {
    for (int font = src.first; font <= src.last; ++font) {
      for (int code = 1; code <= 255; ++code) {
        const float base = at(code, src.base);
        // Multiplying before dividing matters, since the result is compared bit for bit and
        // another order could round differently. Code 65 of font 13 is 97 * 0.2547 / 80, about
        // 0.309 cm.
        const float expected = src.den == 0 ? base : src.num * base / src.den;
        // A wrong factor would fail for nearly 255 codes at once, so the test stops at the first
        // one and names it.
        ASSERT_EQ(at(code, font), expected) << "font " << font << " code " << code;
      }
    }
  }
}

TEST(WidthTables, ShortTableIsFilledOnlyAsFarAsItGoes) {
  // 300 entries hold the 255 codes of font 1 and the first 45 of font 2. The font count still
  // comes back as 43, whatever the room given.
  std::vector<float> fonwid(300, -1.0f);
  std::int32_t nbfon = 0;
  peltalib::sdr_gfonwid(fonwid, nbfon);
  EXPECT_EQ(nbfon, 43);
  EXPECT_EQ(fonwid[299], 6.0f * 0.035277776f);  // font 2, code 45: Courier
}

TEST(TextWidth, ABInTimesAtOneCentimetre) {
  float width = 0;
  // Each width is given for a 10-point body, hence 41.91 / 10 = 4.191. The product is about
  // 2.0536, and the tolerance covers the rounding of the figures used here.
  peltalib::cchawid_("AB", 5, 1.0f, 1.0f, width);
  // body 41.91 points: 4.191 * (7.22 + 6.67) * 0.035277776
  EXPECT_NEAR(width, 2.054f, 5e-4f);

  float wide = 0, padded = 0, with_nul = 0, blank = 0, empty = 0;
  // Only the first of the two sizes is doubled, which shows that the width follows it in
  // proportion while the height stays at 1.
  peltalib::cchawid_("AB", 5, 2.0f, 1.0f, wide);
  EXPECT_FLOAT_EQ(wide, 2.0f * width);
  // Trailing blanks are dropped before measuring, so a blank-padded text is as wide as the bare
  // one, and a text of blanks alone measures 0.
  peltalib::cchawid_("AB   ", 5, 1.0f, 1.0f, padded);
  EXPECT_EQ(padded, width);
  // The length is given explicitly because a plain literal would end at the zero byte and only "A"
  // would be measured.
  peltalib::cchawid_(std::string_view("A\0B", 3), 5, 1.0f, 1.0f, with_nul);
  peltalib::cchawid_("A B", 5, 1.0f, 1.0f, blank);
  EXPECT_EQ(with_nul, blank);  // code 0 counts as a blank
  peltalib::cchawid_("    ", 5, 1.0f, 1.0f, empty);
  EXPECT_EQ(empty, 0.0f);
  // Starting from -1 proves that the routine stores the zero itself and does not just return early
  // with the argument untouched.
  float flat = -1, flat_wide = -1;
  peltalib::cchawid_("AB", 5, 0.0f, 0.0f, flat);
  peltalib::cchawid_("AB", 5, 1.0f, 0.0f, flat_wide);
  EXPECT_EQ(flat, 0.0f);  // no height, no width
  EXPECT_EQ(flat_wide, 0.0f);
}

TEST(TextWidth, ExtendedCodesUseTheirGlyphWidths) {
  float agrave = 0, a = 0;
  // Byte C0 is code 192, whose Helvetica sample is 6.67 like that of "A", so the two results must
  // be equal to the last bit.
  peltalib::cchawid_("\xC0", 9, 1.0f, 1.0f, agrave);  // Agrave in Helvetica
  peltalib::cchawid_("A", 9, 1.0f, 1.0f, a);
  EXPECT_EQ(agrave, a);
  float oe = 0;
  // Byte A0 is code 160, 9.44 wide in Helvetica, which gives about 1.291 cm. Reading the byte as a
  // signed char would make the code negative and miss the entry.
  peltalib::cchawid_("\xA0", 9, 1.0f, 1.0f, oe);
  EXPECT_NEAR(oe, 10.0f / 0.258f / 10.0f * 9.44f * 0.035277776f, 1e-6f);
}

TEST(TextWidth, FontNumberOutOfRangeIsFatal) {
  // These are the nearest numbers on either side of the valid range 1 to 43. The call ends the
  // process, so each one runs in a child.
  for (int bad : {0, 44}) {
    const auto r = testing_support::run_in_child([bad] {
      float w = 0;
      peltalib::cchawid_("A", bad, 1.0f, 1.0f, w);
    });
    EXPECT_EQ(r.status, 1);
    // Finding the message at position 0 also shows that nothing was printed before it.
    EXPECT_EQ(r.out.find(common::list_text("*** cchawid_: numfon= ", bad) + "\n"), 0u) << r.out;
    EXPECT_NE(r.out.find("\n     cchawid_: numfon must be GT 1 and LE 43\n"), std::string::npos);
  }
}

// Font numbers of names, looked up in a run with a document open (the
// aliases are known only from then on).
TEST(FontNames, AliasesByDeclaredLengthAndLegacyNames) {
  const auto run = run_document("names.ps", [] {
    const std::vector<std::pair<std::string_view, int>> cases = {
        {"Times", 5},   {"Times-I", 7}, {"Times     ", 5}, {"Arial-BI", 43}, {"HelveNarr", 21},
        {"Symbol", 39}, {"couri", 1},   {"cbold", 2},      {"cobli", 3},     {"cbobl", 4},
        {"times", 5},   {"tbold", 6},   {"tital", 7},      {"tbita", 8},     {"helve", 9},
        {"hbold", 10},  {"hobli", 11},  {"hbobl", 12},
    };
    for (const auto& [name, number] : cases) {
      // 0 is no font number, so a name that leaves the result unset is reported as a mismatch too.
      std::int32_t numfon = 0;
      peltalib::cfonnum_(name, numfon);
      if (numfon != number)
        std::printf("MISMATCH %.*s %d\n", int(name.size()), name.data(), numfon);
    }
  });
  // The status comes first in importance: a run that died early would print no mismatch and look
  // like a success.
  EXPECT_EQ(run.child.status, 0);
  EXPECT_EQ(run.child.out.find("MISMATCH"), std::string::npos) << run.child.out;
  EXPECT_EQ(run.child.out.find("WARNING"), std::string::npos);
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(FontNames, UnknownNameWarnsListsTheFontsAndGivesArial) {
  const auto run = run_document("garamond.ps", [] {
    std::int32_t numfon = 0;
    peltalib::cfonnum_("Garamond", numfon);
    std::printf("NUMFON %d\n", numfon);
  });
  const std::string expected =
      " ** cfonnum_: fontyp=Garamond\n"
      "\n"
      " PELTALIB: *** WARNING cfonnum_: Unknowed fontyp type, set to Arial\n"
      " *** possible fontyps: \n"
      " Courier          for Quillon_Courier\n";
  EXPECT_NE(run.child.out.find(expected), std::string::npos) << run.child.out;
  // The list's last entry is followed at once by the number, so the run went on after the warning,
  // with font 40 as the fallback.
  EXPECT_NE(run.child.out.find(" Arial-BI         for Quillon_Arial-BoldItalic\nNUMFON 40\n"),
            std::string::npos);
}

TEST(FontNames, BeforeAnyDocumentOnlyLegacyNamesAreKnown) {
  const auto r = testing_support::run_in_child([] {
    std::int32_t legacy = 0, alias = 0;
    peltalib::cfonnum_("hbold", legacy);
    peltalib::cfonnum_("Times", alias);
    std::printf("NUMFON %d %d\n", legacy, alias);
  });
  EXPECT_NE(r.out.find("WARNING cfonnum_: Unknowed fontyp type"), std::string::npos);
  // "hbold" gives its usual 10, but "Times", which is 5 once a document is open, falls back to 40
  // here.
  EXPECT_NE(r.out.find("NUMFON 10 40\n"), std::string::npos) << r.out;
}

}  // namespace
