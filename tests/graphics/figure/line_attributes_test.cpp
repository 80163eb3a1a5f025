// Line widths, colours and dashes: the commands written, the stored forms of
// the colour and the library's own colour conversions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "graphics/document_fixture.hpp"

namespace {

using graphics_test::body_lines;
using graphics_test::run_document;
using Lines = std::vector<std::string>;

TEST(LineAttributes, CommandsWritten) {
  const auto run = run_document("attr.ps", [] {
    peltalib::dlinwid_(3);
    // "i" and "noir" follow one another and together give a single colour line, the black one.
    peltalib::dlincol_("green");
    peltalib::dlincol_("pink");
    peltalib::dlincol_("i");
    peltalib::dlincol_("noir");
    // Components are brought into 0..1 before they are written: 2 becomes 1.00 and -1 becomes
    // 0.00. The grey level 1.5 below is limited to 1.00 in the same way.
    peltalib::dlinrgb_(2, -1, 0.5f);
    peltalib::dlinhsb_(0, 1, 1);
    peltalib::dlindas_(0.2f, 0.1f, 0.2f, 0.1f);
    // A negative length is replaced by its absolute value with a warning, so this call writes the
    // same pattern as the one before it.
    peltalib::dlindas_(-0.2f, 0.1f, 0.2f, 0.1f);
    peltalib::dlincon_();
    peltalib::sdr_dlingle(1.5f);
    // One unit of width is 0.24 point: 3 gives 0.72 and 200000 gives 48000.00.
    peltalib::dlinwidr(200000);
    // The page of 19.4 x 28.1 cm has a diagonal of about 34.15 cm, so each 50 becomes 8.54 cm, or
    // 242.0 points. The two short lengths stay as they are.
    peltalib::dlindas_(50, 50, 0.2f, 0.1f);
  });
  EXPECT_EQ(body_lines(run),
            (Lines{"   0.72 setlinewidth", " 0.00 1.00 0.00 setrgbcolor",
                   " 1.00 0.60 0.60 setrgbcolor", " 0.00 0.00 0.00 setrgbcolor",
                   " 1.00 0.00 0.50 setrgbcolor", " 0.00 1.00 1.00 sethsbcolor",
                   "[ 5.7  2.8  5.7  2.8] 0 setdash", "[ 5.7  2.8  5.7  2.8] 0 setdash",
                   "[] 0 setdash", " 1.00 setgray", "48000.00 setlinewidth",
                   // Lengths beyond the page diagonal become a quarter of it, in
                   // the width they need.
                   "[242.0 242.0  5.7  2.8] 0 setdash"}));
  EXPECT_NE(run.child.out.find("\n PELTALIB: *** WARNING dlindas_: size1  <0, abs() taken\n"),
            std::string::npos);
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(LineAttributes, PendingStrokeBeforeWidthButNotBeforeDash) {
  const auto run = run_document("stroke.ps", [] {
    peltalib::dpagppo_(0, 0);
    peltalib::ppagpmo_(1, 1);
    // PostScript's stroke uses the dash and width in force when it runs. The dash is set with the
    // path still open, so it applies to the line already drawn; the width change strokes first, so
    // that line keeps its old width.
    peltalib::dlindas_(0.2f, 0.1f, 0.2f, 0.1f);
    peltalib::dlinwid_(3);
  });
  EXPECT_EQ(body_lines(run),
            (Lines{"22.68 22.68 STP moveto", "51.02 51.02 STP lineto",
                   "[ 5.7  2.8  5.7  2.8] 0 setdash", "stroke", "", "   0.72 setlinewidth"}));
}

// No NaN and no infinite width reaches the document: such a call warns and
// changes nothing. A negative zero is written as 0, not as "-0.00", which
// would run into the number before it.
TEST(LineAttributes, ValuesThatAreNotNumbersChangeNothing) {
  const auto run = run_document("nan_attr.ps", [] {
    peltalib::dlinrgb_(0.5f, NAN, 0.2f);
    // Two components are NaN here and each gets its own warning; the valid saturation between them
    // does not let the call through.
    peltalib::dlinhsb_(NAN, 1, NAN);
    peltalib::dlinwidr(INFINITY);
    peltalib::dlinwidr(NAN);
    peltalib::dlindas_(0.2f, NAN, 0.2f, 0.1f);
    peltalib::dlinrgb_(0.59f, 0.17f, -0.0f);
    common::list_print("rgb", peltalib::lincol.rc, peltalib::lincol.gc, peltalib::lincol.bc);
  });
  EXPECT_EQ(body_lines(run), (Lines{" 0.59 0.17 0.00 setrgbcolor"}));
  for (const char* warning :
       {"dlinrgb_: g is NaN", "dlinhsb_: h is NaN", "dlinhsb_: b is NaN",
        "dlinwidr: width is not a finite number, width unchanged", "dlindas_: blank1 is NaN"}) {
    EXPECT_NE(run.child.out.find(std::string(" PELTALIB: *** WARNING ") + warning + "\n"),
              std::string::npos)
        << warning;
  }
  // Six warnings of three asterisks each: one for g, two for the hsb call, two for the widths and
  // one for the dash. The searches above would be satisfied by a single width warning; this count
  // requires both, and no others.
  EXPECT_EQ(std::count(run.child.out.begin(), run.child.out.end(), '*'), 3 * 6) << run.child.out;
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(LineAttributes, StoredColourAndLetters) {
  const auto r = testing_support::run_in_child([] {
    // Three characters wide, because the one-letter code comes back padded with blanks: "g  ".
    std::string letter(3, ' ');
    peltalib::dlincol_("green");
    peltalib::glincol_(letter);
    common::list_print(letter, peltalib::lincol.icol, peltalib::lincol.hue, peltalib::lincol.sat,
                       peltalib::lincol.bri);
    peltalib::dlincol_("noir");
    peltalib::glincol_(letter);
    common::list_print(letter);
    peltalib::dlinrgb_(0.5f, 0.5f, 0.5f);
    common::list_print(peltalib::lincol.hue, peltalib::lincol.sat, peltalib::lincol.bri);
    // The library's hue, saturation and brightness are not the textbook ones, which would give
    // saturation 0.4 and brightness 1 for this pink. Here 1 and 1.6 are expected, so brightness
    // may exceed 1.
    peltalib::dlinrgb_(1, 0.6f, 0.6f);
    common::list_print(peltalib::lincol.hue, peltalib::lincol.sat, peltalib::lincol.bri);
  });
  EXPECT_EQ(r.out, common::list_text("g  ", 2, 1.0f / 3.0f, 1.0f, 1.0f) + "\n" +
                       common::list_text("n  ") + "\n" + common::list_text(0.0f, 0.0f, 0.5f) +
                       "\n" + common::list_text(0.0f, 1.0f, 1.6f) + "\n");
  float red = 0, green = 0, blue = 0;
  // The opposite direction also follows the library's own rule: the usual formula would give 1,
  // 0.5, 0.5 for these arguments, not 0.75, 0.25, 0.25.
  peltalib::chsbrgb_(0, 0.5f, 1, red, green, blue);
  EXPECT_FLOAT_EQ(red, 0.75f);
  EXPECT_NEAR(green, 0.25f, 1e-6f);
  EXPECT_NEAR(blue, 0.25f, 1e-6f);
}

// A pattern whose lengths all write as 0.0 point is refused by an
// interpreter: it stops as an all-zero one does.
TEST(LineAttributes, DashWrittenAllZeroIsFatal) {
  // Lengths are written in points with one decimal: 0.0017 cm is 0.048 point and becomes 0.0, even
  // when all four have that length.
  const float fatal[][4] = {{0, 0, 0, 0}, {0.001f, 0, 0, 0}, {0.0017f, 0.0017f, 0.0017f, 0.0017f}};
  for (const auto& d : fatal) {
    const auto run = run_document(
        "dash.ps", [&] { peltalib::dlindas_(d[0], d[1], d[2], d[3]); }, false);
    EXPECT_EQ(run.child.status, 1) << d[0];
    EXPECT_NE(run.child.out.find(" PELTALIB/dlindas_: size or blank too small\n" +
                                 common::list_text("size1 = ", d[0]) + "\n"),
              std::string::npos)
        << run.child.out;
    EXPECT_NE(run.child.out.find("     dlindas_: size or blank too small\n"), std::string::npos);
    // The check comes before the output, so the refused pattern never reaches the document.
    EXPECT_EQ(run.ps.find("setdash"), std::string::npos);
  }
  // The smallest length that writes as 0.1 point is a valid pattern.
  const auto run = run_document("dash.ps", [] {
    // 0.002 cm is 0.057 point and rounds up to 0.1. The line drawn afterwards makes the
    // interpreter really use the pattern.
    peltalib::dlindas_(0.002f, 0, 0, 0);
    peltalib::dpagppo_(1, 1);
    peltalib::ppagpmo_(5, 5);
  });
  EXPECT_EQ(run.child.status, 0);
  EXPECT_NE(run.ps.find("[ 0.1  0.0  0.0  0.0] 0 setdash"), std::string::npos);
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(LineAttributes, ColourCodes) {
  std::int32_t r = 300, g = -5, b = 12, code = 0;
  // The components are limited to 0..255 in the caller's own variables, then packed as r * 65536 +
  // g * 256 + b. 300, -5, 12 become 255, 0, 12.
  peltalib::crgbico_(r, g, b, code);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(code, 255 * 65536 + 12);
  // Unpacking takes one byte for each component, red from the highest, and overwrites the values
  // left by the call above.
  peltalib::cicorgb_(0x123456, r, g, b);
  EXPECT_EQ(r, 0x12);
  EXPECT_EQ(g, 0x34);
  EXPECT_EQ(b, 0x56);
}

TEST(LineAttributes, HueConversionsRoundTripOnSaturatedColours) {
  for (float h = 0.0f; h < 1.0f; h += 0.05f) {
    float r = 0, g = 0, b = 0, h2 = 0, s2 = 0, v2 = 0;
    peltalib::chsbrgb_(h, 1, 1, r, g, b);
    peltalib::crgbhsb_(r, g, b, h2, s2, v2);
    // Hue is a circle, so 0 and values just below 1 are neighbours. Taking the shorter way round
    // keeps a hue of 0 that returns as 0.999999 from counting as an error of nearly 1.
    const float d = std::fabs(h2 - h);
    EXPECT_LT(std::fmin(d, 1.0f - d), 2e-6f) << h;
    EXPECT_FLOAT_EQ(s2, 1.0f);
    EXPECT_FLOAT_EQ(v2, 1.0f);
  }
}

}  // namespace
