// Images on the page: the exact PostScript of an image, its placement codes
// and rotation, rows and lines of pixel data, the clipping outline, the
// driver's checks, and where Ghostscript really paints each pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "common/list_output.hpp"
#include "graphics/document_fixture.hpp"
#include "graphics/fatal_message.hpp"
#include "graphics/raster.hpp"

namespace {

using graphics_test::body_lines;
using graphics_test::ends_with;
using graphics_test::fatal_tail;
using graphics_test::run_document;

// A pixel is one integer packed as 0xRRGGBB, and the document holds it as six hexadecimal digits
// in that order: kRed, kBlue give "ff00000000ff".
constexpr std::int32_t kRed = 0xff0000, kGreen = 0x00ff00, kBlue = 0x0000ff, kWhite = 0xffffff;

// Takes the lines from the first match of `first` through the next match of `last`, both included.
// Without `first` the result is empty; without `last` it runs to the end of the lines.
std::vector<std::string> between(const std::vector<std::string>& lines, const std::string& first,
                                 const std::string& last) {
  auto from = std::find(lines.begin(), lines.end(), first);
  auto to = std::find(from, lines.end(), last);
  // The end iterator is exclusive, so it moves one further to keep the line `last` itself. It must
  // not move when nothing was found, since stepping past end() is undefined.
  if (to != lines.end()) ++to;
  return {from, to};
}

TEST(Images, TwoByOneImageIsWrittenExactly) {
  const auto run = run_document("image.ps", [] {
    const std::array<std::int32_t, 2> image = {kRed, kBlue};
    // The corner (2, 3) lies at (2.8, 3.8) cm on the sheet, because the page origin is at (0.8,
    // 0.8). At 72/2.54 points per cm that gives 79.37 and 107.72, and the size of 4 x 2 cm gives
    // the scale 113.39 by 56.69.
    peltalib::ppagima_(2, 3, -1, 4, 2, 0, image, 2, 1);
    float x = 0, y = 0;
    peltalib::gpagppo_(x, y);
    common::list_print("pen=", x, y, "up=", peltalib::numvec.nbppo);
  });
  // A failed run stops the test here, with the output of the child shown, before its document is
  // compared.
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  EXPECT_EQ(body_lines(run), (std::vector<std::string>{
                                 "",
                                 "%PELTALIB: begin ppagima_",
                                 "gsave",
                                 " ",
                                 " /w     2 def",
                                 " /h     1 def",
                                 " /bpp 8 def",
                                 " /chaine w 3 mul string def",
                                 " /dump",
                                 " {",
                                 " w h bpp [w 0 0 h neg 0 h]",
                                 " { currentfile chaine readhexstring pop } false 3 colorimage",
                                 " } def",
                                 "  ",
                                 "   79.37   107.72 translate",
                                 "  113.39    56.69 scale",
                                 "  dump",
                                 "ff00000000ff",
                                 "",
                                 "grestore",
                                 "",
                                 "%PELTALIB: end   ppagima_"}));
  // The pen stands at the corner (sheet cm) and the image counts as one move.
  EXPECT_NE(run.child.out.find(" pen=   2.79999995       3.79999995     up=           1\n"),
            std::string::npos)
      << run.child.out;
  // The box is rounded outward to whole points: 79.37 + 113.39 = 192.76 becomes 193, and 107.72 +
  // 56.69 = 164.41 becomes 165.
  EXPECT_NE(std::find(run.lines.begin(), run.lines.end(),
                      "%%PageBoundingBox:        0       0     193     165"),
            run.lines.end());
  testing_support::expect_ghostscript_accepts(run.path);
}

// The array starts with the bottom row, but the top row is written first, which suits the matrix
// [w 0 0 h neg 0 h]. A row of 33 pixels is one more than a line holds, so each row must wrap.
TEST(Images, RowsFromTheTopThirtyTwoPixelsPerLine) {
  const auto run = run_document("rows.ps", [] {
    std::vector<std::int32_t> image(33 * 2, kBlue);
    std::fill(image.begin() + 33, image.end(), kWhite);  // row 2, the top one
    image[32] = kRed;                                    // last pixel of row 1
    peltalib::ppagima_(1, 1, -1, 5, 1, 0, image, 33, 2);
  });
  const auto body = body_lines(run);
  // The pixel data begin on the line after the call of dump, so the search for that line gives the
  // place to count from.
  auto it = std::find(body.begin(), body.end(), "  dump");
  ASSERT_NE(it, body.end());
  std::string white32, blue32;
  for (int i = 0; i < 32; ++i) white32 += "ffffff", blue32 += "0000ff";
  // Five lines are compared: 32 + 1 pixels of the white row, 32 + 1 of the blue row, and the blank
  // line that ends the data. The 33rd pixel stands alone on its line, so a new row always starts a
  // new line here. The lone "ff0000" shows that the last pixel of row 1 comes at the very end.
  EXPECT_EQ(std::vector<std::string>(it + 1, it + 6),
            (std::vector<std::string>{white32, "ffffff", blue32, "ff0000", ""}));
  testing_support::expect_ghostscript_accepts(run.path);
}

// The code says which point of the lower edge or of the image lies at the given position: -1 the
// lower left corner, 0 the centre, +1 the lower right corner. The expected translation is that of
// the lower left corner in all three cases.
TEST(Images, PlacementCodesMoveTheCorner) {
  auto translate_line = [](std::int32_t ipos) {
    const auto run = run_document("place.ps", [ipos] {
      // One pixel is enough, because the corner depends on the size in cm and not on the number of
      // pixels.
      const std::array<std::int32_t, 1> image = {kRed};
      peltalib::ppagima_(10, 10, ipos, 4, 2, 0, image, 1, 1);
    });
    for (const auto& l : body_lines(run))
      if (l.find(" translate") != std::string::npos) return l;
    // With no translate line the empty string makes the comparison fail with a readable
    // difference.
    return std::string();
  };
  EXPECT_EQ(translate_line(-1), "  306.14   306.14 translate");  // (10.8, 10.8) cm
  // Code 0 moves the corner by half the size in both directions, 4/2 = 2 cm left and 2/2 = 1 cm
  // down. Code +1 moves it by the whole width of 4 cm and leaves the height alone.
  EXPECT_EQ(translate_line(0), "  249.45   277.80 translate");   // (8.8, 9.8)
  EXPECT_EQ(translate_line(1), "  192.76   306.14 translate");   // (6.8, 10.8)
}

// The limit applies to the total angle, page orientation included. The same 0.005 degrees
// therefore writes no rotation on an upright page, but does on a landscape page, where the total
// is 90.005.
TEST(Images, RotationLinesOnlyAboveAHundredthOfADegree) {
  auto rotate_lines = [](bool landscape, float angle) {
    const auto run = run_document("rotate.ps", [=] {
      if (landscape) peltalib::dpagfor_("l");
      const std::array<std::int32_t, 2> image = {kRed, kBlue};
      peltalib::ppagima_(2, 3, -1, 4, 2, angle, image, 2, 1);
    });
    // This has to be an EXPECT: an ASSERT returns without a value, which does not compile in a
    // lambda that returns a vector.
    EXPECT_EQ(run.child.status, 0);
    testing_support::expect_ghostscript_accepts(run.path);
    std::vector<std::string> out;
    // The lines keep their order in the document, so the comparison also proves that the
    // translation precedes the rotation and that the opposite rotation comes last.
    for (const auto& l : body_lines(run))
      if (l.find("rotate") != std::string::npos || l.find("translate") != std::string::npos)
        out.push_back(l);
    return out;
  };
  EXPECT_EQ(rotate_lines(false, 0.005f), (std::vector<std::string>{"   79.37   107.72 translate"}));
  // Landscape: the corner (2.8, 3.8) goes to (20.99 - 3.8, 2.8), the angle to 90.005.
  EXPECT_EQ(rotate_lines(true, 0.005f),
            (std::vector<std::string>{"  487.28    79.37 translate", "   90.00 rotate",
                                      "  -90.00 rotate"}));
  // A negative angle passes the limit too, so it is the size of the angle that counts, not its
  // sign. The second rotation undoes the first, hence +30 after -30.
  EXPECT_EQ(rotate_lines(false, -30.0f),
            (std::vector<std::string>{"   79.37   107.72 translate", "  -30.00 rotate",
                                      "   30.00 rotate"}));
}

TEST(Images, FigureUnitsAreMappedToThePage) {
  const auto run = run_document("figure.ps", [] {
    // Ten units in x span 14 cm and five in y span 7 cm, so both directions have 1.4 cm per unit.
    peltalib::dfiglim_(0, 10, 0, 5);
    const std::array<std::int32_t, 1> image = {kGreen};
    // The whole default frame: 14 x 7 cm at (3, 18).
    peltalib::pfigima_(0, 0, -1, 10, 5, 0, image, 1, 1);
  });
  const auto body = body_lines(run);
  // The frame corner (3, 18) is at (3.8, 18.8) cm on the sheet, that is 107.72 and 532.91 points.
  // The image covers the frame, 14 x 7 cm or 396.85 x 198.43 points.
  EXPECT_NE(std::find(body.begin(), body.end(), "  107.72   532.91 translate"), body.end());
  EXPECT_NE(std::find(body.begin(), body.end(), "  396.85   198.43 scale"), body.end());
}

// After dimasha_ the pen moves describe an outline instead of a drawn line, and the next image
// closes that outline with clip. The graphics state must be saved before the outline, since a
// clipping path can only shrink until it is restored.
TEST(Images, OutlineClipsTheNextImage) {
  const auto run = run_document("clip.ps", [] {
    peltalib::dpagppo_(1, 1);
    // This segment has not been stroked when the outline starts. It must be stroked first, or it
    // would be lost to newpath.
    peltalib::ppagpmo_(2, 1);  // a pending stroke
    peltalib::dimasha_();
    peltalib::dpagppo_(3, 3);
    peltalib::ppagpmo_(6, 3);
    peltalib::ppagpmo_(4.5f, 6);
    const std::array<std::int32_t, 4> image = {kRed, kGreen, kBlue, kWhite};
    peltalib::ppagima_(3, 3, -1, 3, 3, 0, image, 2, 2);
    peltalib::dpagppo_(1, 8);  // the path afterwards is independent of the outline
    peltalib::ppagpmo_(2, 8);
  });
  const auto body = body_lines(run);
  // The search stops at the first "stroke", the one that ends the pending segment, so the list
  // shows that nothing of the segment is left in the outline. Its corners are (3.8, 3.8), (6.8,
  // 3.8) and (5.3, 6.8) cm on the sheet, the last giving 150.24 and 192.76 points.
  EXPECT_EQ(between(body, "stroke", "clip"),
            (std::vector<std::string>{
                "stroke", "", "", "% PELTALIB / sps_dimasha: system_drv, define_image_shape",
                "gsave", "newpath", "107.72 107.72 STP moveto", "192.76 107.72 STP lineto",
                "150.24 192.76 STP lineto", "", "%PELTALIB: begin ppagima_", "clip"}));
  // One pair serves the outline and the image together: the image writes no gsave of its own when
  // an outline is open, and its grestore ends the clipping as well.
  EXPECT_EQ(std::count(body.begin(), body.end(), "gsave"), 1);
  EXPECT_EQ(std::count(body.begin(), body.end(), "grestore"), 1);
  EXPECT_EQ(peltalib::sdrcom.is, 0);
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(Images, ClippedImageInARotatedFigureRenders) {
  const auto run = run_document("rotated.ps", [] {
    peltalib::dfigsiz_(8, 6);
    peltalib::dfigori_(5, 10);
    // The frame of 8 x 6 cm spans 8 by 6 units, so one unit is one cm in both directions.
    peltalib::dfiglim_(-4, 4, -3, 3);
    peltalib::dimasha_();
    // Steps of 10 degrees, turned into radians, go once round an ellipse with half axes 3 and 2.5.
    // The 37th point falls back on the first, up to rounding, so the outline is closed.
    for (int k = 0; k <= 36; ++k) {
      const float a = static_cast<float>(k) * 10.0f * 0.017453292f;
      const float x = 3.0f * std::cos(a), y = 2.5f * std::sin(a);
      // The first point has to start the path; the other 36 extend it by line segments.
      if (k == 0)
        peltalib::dfigppo_(x, y);
      else
        peltalib::pfigpmo_(x, y);
    }
    std::vector<std::int32_t> image(16 * 12);
    // The largest value, 191 * 40000 = 7640000, stays below 0xffffff, so each pixel remains a
    // valid 24-bit colour.
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::int32_t>(i * 40000);
    peltalib::pfigima_(0, 0, 0, 6, 4, 30, image, 16, 12);
  });
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  const auto body = body_lines(run);
  EXPECT_NE(std::find(body.begin(), body.end(), "clip"), body.end());
  EXPECT_NE(std::find(body.begin(), body.end(), "   30.00 rotate"), body.end());
  testing_support::expect_ghostscript_accepts(run.path);
}

// One faulty call of ppagima_ and the message it must stop with.
struct ImageError {
  const char* name;
  float orix, oriy, sizx, sizy;
  std::int32_t ipos, nx, ny;
  // Kept apart from nx * ny so that a case can hand over fewer pixels than it announces, such as 5
  // for 3 x 2.
  std::size_t array_size;
  std::string message;
};

TEST(Images, ChecksStopTheRunAndCloseTheDocument) {
  // Each row breaks one rule and keeps the other arguments acceptable, so the message identifies
  // the check. The limits on position and size are reported under the name sps_ppagima, the others
  // under ppagima_. An origin that is not a number is caught as too big, not as negative.
  const std::vector<ImageError> cases = {
      {"ipos", 1, 1, 2, 2, 2, 1, 1, 1, "ppagima_: ipos # of -1,0,+1"},
      {"nx too large", 1, 1, 2, 2, -1, 300001, 1, 300001, "ppagima_:nb. points en x >300000"},
      {"empty", 1, 1, 2, 2, -1, 0, 3, 3, "ppagima_: nx or ny < 1"},
      {"negative ny", 1, 1, 2, 2, -1, 3, -1, 3, "ppagima_: nx or ny < 1"},
      {"array too small", 1, 1, 2, 2, -1, 3, 2, 5, "ppagima_: image array smaller than nx*ny"},
      {"origin x negative", -2, 1, 2, 2, -1, 1, 1, 1, "sps_ppagima: origine x negative"},
      {"origin y negative", 1, -2, 2, 2, -1, 1, 1, 1, "sps_ppagima: origine y negative"},
      {"origin x too big", 400, 1, 2, 2, -1, 1, 1, 1, "sps_ppagima: origine x too big"},
      {"origin y too big", 1, 400, 2, 2, -1, 1, 1, 1, "sps_ppagima: origine y too big"},
      {"origin not a number", std::nanf(""), 1, 2, 2, -1, 1, 1, 1,
       "sps_ppagima: origine x too big"},
      {"scale x negative", 5, 5, -1, 2, -1, 1, 1, 1, "sps_ppagima: scale x negative"},
      {"scale y negative", 5, 5, 1, -2, -1, 1, 1, 1, "sps_ppagima: scale y negative"},
      {"scale x too big", 5, 5, 400, 2, -1, 1, 1, 1, "sps_ppagima: scale x too big"},
      {"scale y too big", 5, 5, 2, 400, -1, 1, 1, 1, "sps_ppagima: scale y too big"},
  };
  // A failing check ends the run, so each case needs a run of its own.
  for (const auto& c : cases) {
    const auto run = run_document(
        "check.ps",
        [&c] {
          std::vector<std::int32_t> image(c.array_size, kRed);
          peltalib::ppagima_(c.orix, c.oriy, c.ipos, c.sizx, c.sizy, 0, image, c.nx, c.ny);
        },
        false);
    EXPECT_EQ(run.child.status, 1) << c.name;
    EXPECT_TRUE(ends_with(run.child.out, fatal_tail(c.message))) << c.name << "\n" << run.child.out;
    // A stop must still leave a complete document: the trailer is its last line, and Ghostscript
    // reads the file below.
    EXPECT_EQ(run.lines.back(), "%%EOF") << c.name;
    testing_support::expect_ghostscript_accepts(run.path);
  }
}

TEST(Images, ByteToHexadecimal) {
  // Values outside a byte are held at its ends instead of wrapping: 256 gives "ff", not "00", and
  // -1 gives "00", not "ff". Within the range, 171 = 10 * 16 + 11 gives "ab".
  const std::vector<std::pair<std::int32_t, std::string>> cases = {
      {0, "00"}, {9, "09"}, {10, "0a"}, {171, "ab"}, {255, "ff"}, {256, "ff"}, {-1, "00"}};
  for (const auto& [value, hex] : cases) {
    std::string out(2, ' ');
    peltalib::cdechex_(value, out);
    EXPECT_EQ(out, hex) << value;
  }
  // The digits go to the front of a longer string and blanks replace the rest, so no '?' may
  // survive.
  std::string longer(4, '?');
  peltalib::cdechex_(128, longer);
  EXPECT_EQ(longer, "80  ");
}

using graphics_test::Raster;
using graphics_test::render;

TEST(Images, GhostscriptPaintsEachPixelWhereItsCodeSays) {
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  // Bottom row red, green; top row blue, white; 4 x 4 cm at page (2, 2);
  // the same turned by 90 degrees about its corner at page (12, 2).
  const auto run = run_document("pixels.ps", [] {
    const std::array<std::int32_t, 4> image = {kRed, kGreen, kBlue, kWhite};
    peltalib::ppagima_(2, 2, -1, 4, 4, 0, image, 2, 2);
    peltalib::ppagima_(12, 2, -1, 4, 4, 90, image, 2, 2);
  });
  const Raster r = render(run.path);
  // A width of 595 is one pixel per point across a sheet of 20.99 cm.
  ASSERT_EQ(r.width, 595);
  const std::array<int, 3> red = {255, 0, 0}, green = {0, 255, 0}, blue = {0, 0, 255},
                           white = {255, 255, 255};
  // Sheet centres of the quadrants: the page origin is at (0.8, 0.8).
  EXPECT_EQ(r.at_cm(3.8f, 3.8f), red);
  // The image covers 2.8 to 6.8 cm in both directions and each pixel is a square of 2 cm, so the
  // samples at 3.8 and 5.8 lie 1 cm from the nearest edge, away from any blending there.
  EXPECT_EQ(r.at_cm(5.8f, 3.8f), green);
  EXPECT_EQ(r.at_cm(3.8f, 5.8f), blue);
  EXPECT_EQ(r.at_cm(5.8f, 5.8f), white);
  // Turned counter-clockwise: the x axis of the image points up.
  EXPECT_EQ(r.at_cm(11.8f, 3.8f), red);
  // The corner stays at (12.8, 2.8) and the image now extends left to 8.8. Green, right of red
  // before the turn, is above it; blue, above red before, is to its left.
  EXPECT_EQ(r.at_cm(11.8f, 5.8f), green);
  EXPECT_EQ(r.at_cm(9.8f, 3.8f), blue);
  EXPECT_EQ(r.at_cm(9.8f, 5.8f), white);
}

}  // namespace
