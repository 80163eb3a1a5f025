// Page header and footer, paper summary, corner marks, parallelogram, leaf
// and its label area, sun and logo: placement read back from the document,
// exact texts and messages, and the logo bitmap's layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "graphics/document_fixture.hpp"
#include "graphics/drawn_items.hpp"
#include "graphics/path_checks.hpp"
#include "graphics/shapes/logo_bitmap.hpp"

namespace {

using namespace peltalib;
using graphics_test::PenMove;

const std::string kDate = "2026, Dec. 05 - 07:04 UT";  // gasdati_ at the fixed clock

// The texts drawn between the begin and end comments of a routine.
std::vector<graphics_test::DrawnText> texts_of(const graphics_test::DocumentRun& run,
                                               const std::string& name, int n = 0) {
  // Occurrences of a routine's section are numbered from 0, so a document that calls the same
  // routine three times is read with n = 0, 1 and 2, as the footer test does.
  return graphics_test::parse_drawing(graphics_test::section(run.lines, name, n)).texts;
}

// Width in cm of a text in the Times-Italic of the header and footer, 0.3 cm high.
float header_width(const std::string& text) {
  float w = 0;
  // Font 7 is the number the header and footer switch to, as the dfonnum_ lines in their sections
  // show. The width comes from the library's own tables and is measured in the test process, with
  // no document needed.
  cchawid_(text, 7, 0.3f, 0.3f, w);
  return w;
}

// The expected positions follow from a page of 19.4 x 28.1 cm. Case 1 ends 0.2 cm inside the right
// edge (19.4 - 0.2 = 19.2) and lies 0.54 below the top (28.1 - 0.54 = 27.56). Case 0 is centred on
// 9.7 and drops by half of the 0.3 cm text height as well. Case -1 starts at 0.2, at 28.1 - 2.0 =
// 26.1.
TEST(PageHeader, PlacedByAlignmentAndDistanceInItsOwnFont) {
  struct Case {
    std::int32_t ipos;
    float distance;
    double x, y;  // expected start of the base line, page cm
  };
  // The text is passed with four trailing blanks but must appear with exactly two before the date,
  // so the width is measured on that trimmed form.
  const double w = header_width("Run 12  " + kDate);
  const Case cases[] = {
      {1, 0.54f, 19.2 - w, 27.56},          // the defaults: ends 0.2 cm from the right edge
      {0, 1.0f, 9.7 - w / 2, 27.1 - 0.15},  // centred on the page, half a height lower
      {-1, 2.0f, 0.2, 26.1},
  };
  for (const auto& c : cases) {
    const auto run = graphics_test::run_document("header.ps", [&] {
      // The first case leaves dheapos_ uncalled, so its row checks the built-in alignment and
      // distance rather than values set here.
      if (c.ipos != 1) dheapos_(c.ipos, c.distance);
      // A font other than 7 must be current before the call. Otherwise the last line of the
      // section could not show that the caller's font was restored.
      dfonnum_(5);
      ppaghea_("Run 12    ");
    });
    ASSERT_EQ(run.child.status, 0) << run.child.out;
    testing_support::expect_ghostscript_accepts(run.path);
    const auto lines = graphics_test::section(run.lines, "ppaghea_");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "%PELTALIB: dfonnum_:   7   ");
    EXPECT_EQ(lines[1].substr(0, 30), "/Quillon_Times-Italic findfont");
    EXPECT_EQ(lines[3], "%PELTALIB: dfonnum_:   5   ");  // the caller's font is back
    graphics_test::expect_same_texts(texts_of(run, "ppaghea_"), {{"Run 12  " + kDate, c.x, c.y, 0}},
                                     0.005);
  }
}

// 250 letters and the two separating blanks leave room for three characters of the date, so "2026,
// ..." is reduced to "202" and the total is 255.
TEST(PageHeader, LongTextIsCutAt255Characters) {
  const auto run = graphics_test::run_document("header_long.ps", [] {
    dheapos_(-1, 1.0f);
    ppaghea_(std::string(250, 'a'));
  });
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  const auto texts = texts_of(run, "ppaghea_");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, std::string(250, 'a') + "  202");
}

// One document holds three footers: page one without a number, page two with the number
// right-aligned in three places ("Page  2"), and a number too wide for that field.
TEST(PageFooter, FileNameAndPageNumberFromPageTwo) {
  const auto run = graphics_test::run_document("footer.ps", [] {
    ppagfoo_("Figure 3  ");
    dpagnew_();
    dfonnum_(9);
    ppagfoo_("Figure 3");
    // The counter is overwritten directly in the library's shared page state. The four digits must
    // come out whole, as "Page1234", with neither a blank nor a cut.
    pagnum.npage = 1234;  // beyond the three digits of the field
    ppagfoo_("Figure 3");
  });
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  testing_support::expect_ghostscript_accepts(run.path);
  graphics_test::expect_same_texts(texts_of(run, "ppagfoo_", 0),
                                   {{"Figure 3 " + run.path, 0.2, 0.2, 0}});
  graphics_test::expect_same_texts(texts_of(run, "ppagfoo_", 1),
                                   {{"Figure 3 " + run.path + " - Page  2", 0.2, 0.2, 0}});
  graphics_test::expect_same_texts(texts_of(run, "ppagfoo_", 2),
                                   {{"Figure 3 " + run.path + " - Page1234", 0.2, 0.2, 0}});
  // The second footer was called with font 9 current, so its section has to open with the switch
  // to 7 and close with the return to 9.
  const auto second = graphics_test::section(run.lines, "ppagfoo_", 1);
  EXPECT_EQ(second.front(), "%PELTALIB: dfonnum_:   7   ");
  EXPECT_EQ(second.back(), "%PELTALIB: dfonnum_:   9   ");
}

// 240 letters, one blank and the path reach 255 once the path has 14 characters. The " - Page  2"
// that page two adds then falls wholly beyond the cut, which is why the expected text can leave it
// out.
TEST(PageFooter, LongTextIsCutAt255Characters) {
  const auto run = graphics_test::run_document("footer_long.ps", [] {
    dpagnew_();
    ppagfoo_(std::string(240, 'f'));
  });
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  const auto texts = texts_of(run, "ppagfoo_");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, (std::string(240, 'f') + " " + run.path).substr(0, 255));
}

TEST(PageInfo, FourLinesOfPaperAndPage) {
  const auto run = graphics_test::run_document("info.ps", [] {
    // Moving the origin must change the last line of the summary and nothing else: the page size
    // is still reported as 19.40 x 28.10.
    dpagori_(1.5f, 2.25f);
    common::list_print("<info>");
    ppaginfo();
    common::list_print("</info>");
  });
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  // The printed marker has a leading blank and a line end, 1 + 6 + 1 = 8 characters, so adding 8
  // lands on the first character of the summary.
  const auto from = run.child.out.find(" <info>\n") + 8;
  const auto to = run.child.out.find(" </info>\n");
  EXPECT_EQ(run.child.out.substr(from, to - from),
            "          / paper type: A4       \n"
            "          / paper size:       20.99   29.70\n"
            "          / page  size:       19.40   28.10\n"
            "          / page origin:       1.50    2.25\n");
}

// The four L-shaped marks of a rectangle at (0, 0), each a move and two draws.
std::vector<PenMove> corner_marks(double sx, double sy, double c) {
  // The marks run counterclockwise from the lower left corner, and c is the length of a leg. The
  // order matters because expect_moves compares move by move.
  return {{false, 0, c},      {true, 0, 0},   {true, c, 0},        {false, sx - c, 0},
          {true, sx, 0},      {true, sx, c},  {false, sx, sy - c}, {true, sx, sy},
          {true, sx - c, sy}, {false, c, sy}, {true, 0, sy},       {true, 0, sy - c}};
}

// In both rectangles the leg is a twentieth of the height: 28.1 / 20 = 1.405 cm for the page and 8
// / 20 = 0.4 cm for the figure, although the figure is wider than it is high.
TEST(CornerMarks, PageAndFigureSizedRectangles) {
  const auto run = graphics_test::run_document("corners.ps", [] {
    ppagcor_();
    // The expected figure marks still start at page point (0, 0): pfigcor_ takes the size of the
    // figure, and this origin does not shift the marks.
    dfigori_(3, 4);
    dfigsiz_(10, 8);
    // section finds its lines by a begin and an end comment of the same name, so the test writes
    // the pair itself around the call. The three blanks after "end" belong to the format.
    sdr_wfilcom("begin figure corners");
    pfigcor_();
    sdr_wfilcom("end   figure corners");
  });
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  testing_support::expect_ghostscript_accepts(run.path);
  graphics_test::expect_moves(
      graphics_test::pen_moves(graphics_test::section(run.lines, "ppagcor_")),
      corner_marks(19.4, 28.1, 28.1 / 20), "page");
  graphics_test::expect_moves(
      graphics_test::pen_moves(graphics_test::section(run.lines, "figure corners")),
      corner_marks(10, 8, 0.4), "figure");
}

// The top side is shifted by height / tan(angle). With a height of 2 this gives 0 at 90 degrees, 2
// at 45, -2 at 135 (leaning left) and 1 at 63.43, whose tangent is 2.
TEST(Parallelogram, SlantedSidesAtTheGivenAngle) {
  struct Case {
    float angle;
    double shift;  // of the top side
  };
  const Case cases[] = {{90.0f, 0.0}, {45.0f, 2.0}, {135.0f, -2.0}, {63.434948f, 1.0}};
  for (const auto& c : cases) {
    const auto run = graphics_test::run_document("parallelogram.ps", [&] {
      sdr_wfilcom("begin par");
      ppagpar_(5, 6, 4, 2, c.angle);
      sdr_wfilcom("end   par");
    });
    ASSERT_EQ(run.child.status, 0) << run.child.out;
    graphics_test::expect_moves(
        graphics_test::pen_moves(graphics_test::section(run.lines, "par")),
        {{false, 5, 6}, {true, 9, 6}, {true, 9 + c.shift, 8}, {true, 5 + c.shift, 8}, {true, 5, 6}},
        "angle " + std::to_string(c.angle));
  }
}

// The pen moves of a drawing, split where the pen is lifted.
std::vector<std::vector<PenMove>> pieces(const std::vector<PenMove>& moves) {
  std::vector<std::vector<PenMove>> out;
  for (const auto& m : moves) {
    // A moveto opens a new piece and is its first point. Draws that come before the first moveto
    // have no piece to join and are dropped.
    if (!m.draw) out.emplace_back();
    if (!out.empty()) out.back().push_back(m);
  }
  return out;
}

// Draws one leaf in a document of its own and returns its moves in page centimetres. The results
// of two calls can therefore be compared point by point, which the mirror and figure tests rely
// on.
std::vector<PenMove> leaf_moves(float x0, float y0, float sx, float sy, std::int32_t ipos) {
  const auto run = graphics_test::run_document("leaf.ps", [&] {
    sdr_wfilcom("begin leaf");
    ppaglea_(x0, y0, sx, sy, ipos);
    sdr_wfilcom("end   leaf");
  });
  EXPECT_EQ(run.child.status, 0) << run.child.out;
  testing_support::expect_ghostscript_accepts(run.path);
  return graphics_test::pen_moves(graphics_test::section(run.lines, "leaf"));
}

// The leaf must consist of 11 pieces, each starting where the one before ended, with the last one
// back at the first point. Its tips are (15, 5) and, for ipos -1, the diagonally opposite (15 -
// 9.1, 5 + 8.9) = (5.9, 13.9).
TEST(Leaf, LeftLeafIsOneClosedPathBetweenItsTips) {
  const auto parts = pieces(leaf_moves(15, 5, 9.1f, 8.9f, -1));
  ASSERT_EQ(parts.size(), 11u);
  // Arcs stop within half an angular step (1.5 degrees of a 2 cm radius) of
  // their end point; segments and the start are exact.
  const double step = 2 * 1.5 * 3.14159 / 180;
  EXPECT_NEAR(parts.front().front().x, 15, 2e-4);
  EXPECT_NEAR(parts.front().front().y, 5, 2e-4);
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const auto& end = parts[i - 1].back();
    const auto& start = parts[i].front();
    EXPECT_LT(std::hypot(start.x - end.x, start.y - end.y), step) << "piece " << i;
  }
  EXPECT_LT(std::hypot(parts.back().back().x - 15, parts.back().back().y - 5), step);
  // Segments are the straight sides; the fifth piece, arc 4, leaves the upper tip.
  EXPECT_EQ(parts[1].size(), 2u);
  // The first straight side runs away from the starting tip, from x = 13.8 to x = 8.7.
  EXPECT_NEAR(parts[1][0].x, 15 - 1.2, 2e-4);
  EXPECT_NEAR(parts[1][1].x, 15 - 6.3, 2e-4);
  EXPECT_NEAR(parts[5].front().x, 15 - 9.1, 2e-4);
  EXPECT_NEAR(parts[5].front().y, 5 + 8.9, 2e-4);
  // No point may leave the box spanned by the two tips, except by the same 0.052 cm that the arc
  // ends are allowed.
  for (const auto& part : parts)
    for (const auto& m : part) {
      EXPECT_GT(m.x, 15 - 9.1 - step);
      EXPECT_LT(m.x, 15 + step);
      EXPECT_GT(m.y, 5 - step);
      EXPECT_LT(m.y, 5 + 8.9 + step);
    }
}

// The mirror axis is the vertical line through the starting tip, x = 10, so a left point x
// corresponds to 20 - x on the right. Arcs keep their point order in the mirrored leaf, while
// segments are drawn from their other end.
TEST(Leaf, RightLeafIsTheMirrorWithSegmentsReversed) {
  const auto left = pieces(leaf_moves(10, 4, 4.55f, 6.0f, -1));
  const auto right = pieces(leaf_moves(10, 4, 4.55f, 6.0f, 1));
  ASSERT_EQ(left.size(), 11u);
  ASSERT_EQ(right.size(), 11u);
  // Both drawings round their own arc centres: 4e-4 cm covers that and the
  // two decimals of a point in the document.
  for (std::size_t i = 0; i < left.size(); ++i) {
    auto expected = left[i];
    if (expected.size() == 2) std::swap(expected[0], expected[1]);  // a segment, other way
    // Asserted before the inner loop, which indexes both pieces with the same k.
    ASSERT_EQ(right[i].size(), expected.size()) << "piece " << i;
    for (std::size_t k = 0; k < expected.size(); ++k) {
      // The flag is checked against the position in the piece, not against expected[k].draw:
      // swapping a segment's points also swapped their flags, so the moveto now sits second in
      // expected.
      EXPECT_EQ(right[i][k].draw, k > 0) << "piece " << i;
      EXPECT_NEAR(right[i][k].x, 20 - expected[k].x, 4e-4) << "piece " << i << " move " << k;
      EXPECT_NEAR(right[i][k].y, expected[k].y, 4e-4) << "piece " << i << " move " << k;
    }
  }
}

TEST(Leaf, FromFigureCoordinatesUnclipped) {
  // 2 x units and 0.5 y units per cm: the leaf runs far outside the frame.
  const auto run = graphics_test::run_document("figure_leaf.ps", [] {
    dfigori_(10, 3);
    dfigsiz_(5, 4);
    dfiglim_(0, 10, 0, 2);
    sdr_wfilcom("begin leaf");
    // Figure x = 10 is 5 cm right of the origin, so the tip is at page (15, 3). The size 18.2 / 2
    // = 9.1 by 4.45 / 0.5 = 8.9 cm matches the page leaf it is compared with. That leaf reaches x
    // = 5.9 and y = 11.9, while the frame covers 10 to 15 and 3 to 7.
    pfiglea_(10, 0, 18.2f, 4.45f, -1);
    sdr_wfilcom("end   leaf");
  });
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  graphics_test::expect_moves(graphics_test::pen_moves(graphics_test::section(run.lines, "leaf")),
                              leaf_moves(15, 3, 9.1f, 8.9f, -1), "figure leaf");
}

// x1 is the end of the label area near the starting tip and x2 the far end, so x1 is the larger
// one on the left leaf. The width stays positive: 8.8 - 0.87 = 7.93. The right leaf mirrors both
// about x = 10: 20 - 8.8 = 11.2 and 20 - 0.87 = 19.13.
TEST(Leaf, LabelAreaOnEitherSide) {
  float sxe = 0, sye = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0, yt = 0;
  gleadim_(10, 2, 10, 5, -1, sxe, sye, x1, x2, y1, y2, yt);
  EXPECT_FLOAT_EQ(x1, 8.8f);
  EXPECT_FLOAT_EQ(x2, 0.87f);
  EXPECT_FLOAT_EQ(y1, 2.225f);
  EXPECT_FLOAT_EQ(y2, 6.725f);
  EXPECT_FLOAT_EQ(yt, 0.35f);
  EXPECT_FLOAT_EQ(sxe, 7.93f);
  EXPECT_FLOAT_EQ(sye, 4.5f);
  gleadim_(10, 2, 10, 5, 1, sxe, sye, x1, x2, y1, y2, yt);
  EXPECT_FLOAT_EQ(x1, 11.2f);
  EXPECT_FLOAT_EQ(x2, 19.13f);
  EXPECT_FLOAT_EQ(sxe, 7.93f);
}

// The suffix "color" matches setrgbcolor as well as sethsbcolor, so the two kinds are returned
// together in the order of the document.
std::vector<std::string> colour_lines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.ends_with("color")) out.push_back(l);
  return out;
}

// The colour sequence fixes the painting order: rays filled, rays outlined in black, disc filled
// over them, disc outlined in black, and finally the caller's colour again.
TEST(Sun, StarOfRaysAndDiscFilledThenOutlined) {
  const auto run = graphics_test::run_document("sun.ps", [] {
    // Magenta is neither black nor one of the sun's hues, so the closing " 1.00 0.00 1.00" can
    // only be the restored line colour.
    dlincol_("m");
    sdr_wfilcom("begin sun");
    ppagsun_(6, 10, 1, 2, 4, 0.15f, 0.5f, 0.05f, 1);
    sdr_wfilcom("end   sun");
  });
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  testing_support::expect_ghostscript_accepts(run.path);
  const auto lines = graphics_test::section(run.lines, "sun");
  EXPECT_EQ(colour_lines(lines),
            (std::vector<std::string>{" 0.05 1.00 1.00 sethsbcolor", " 0.00 0.00 0.00 setrgbcolor",
                                      " 0.15 0.50 1.00 sethsbcolor", " 0.00 0.00 0.00 setrgbcolor",
                                      " 1.00 0.00 1.00 setrgbcolor"}));
  std::int32_t fills = 0;
  for (const auto& l : lines) fills += l == "fill" ? 1 : 0;
  EXPECT_EQ(fills, 2);

  // 9 star points, outer ones (radius 2) from straight up, clockwise every
  // 45 degrees, the last on the first; then the disc of 360 points, twice.
  const auto moves = graphics_test::pen_moves(lines);
  ASSERT_EQ(moves.size(), 9u + 9u + 360u + 360u);
  // An inner star point is 1 cm from the centre at 45 degrees, which makes both its offsets
  // sqrt(0.5). With 4 rays there are 2 * 4 + 1 = 9 points.
  const double s = std::sqrt(0.5);
  const std::vector<PenMove> star = {
      {false, 6, 12},        {true, 6 + s, 10 + s}, {true, 8, 10},
      {true, 6 + s, 10 - s}, {true, 6, 8},          {true, 6 - s, 10 - s},
      {true, 4, 10},         {true, 6 - s, 10 + s}, {true, 6, 12}};
  graphics_test::expect_moves({moves.begin(), moves.begin() + 9}, star, "filled rays");
  graphics_test::expect_moves({moves.begin() + 9, moves.begin() + 18}, star, "outlined rays");
  // The disc starts at 1 degree, not at 0, so its 360th point falls on 360 degrees, level with the
  // centre.
  EXPECT_NEAR(moves[18].x, 6 + std::cos(3.14159265 / 180), 2e-4);
  EXPECT_NEAR(moves[18 + 359].y, 10, 2e-4);  // 360 degrees
}

TEST(Sun, HundredRaysFitAndImpossibleCountsStop) {
  const auto run = graphics_test::run_document("sun100.ps", [] {
    sdr_wfilcom("begin sun");
    ppagsun_(10, 14, 3, 5, 100, 0.15f, 1, 0.1f, 1);
    sdr_wfilcom("end   sun");
  });
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  testing_support::expect_ghostscript_accepts(run.path);
  const auto moves = graphics_test::pen_moves(graphics_test::section(run.lines, "sun"));
  // 100 rays give 2 * 100 + 1 = 201 star points, filled and then outlined, followed by the two
  // discs. Point 200 closes the star at the top, 14 + 5 = 19.
  ASSERT_EQ(moves.size(), 2u * 201u + 2u * 360u);
  EXPECT_NEAR(moves[200].x, 10, 2e-4);
  EXPECT_NEAR(moves[200].y, 19, 2e-4);

  struct Case {
    std::int32_t nray;
    std::string message, detail;
  };
  // A count of 100 was drawn above and 101 stops. Counts of 0 or less also print the offending
  // value before the fatal message, while the upper limit prints no such line.
  const Case cases[] = {
      {101, "ppagsun_: nray must be < 100", ""},
      {0, "ppagsun_: nray must be > 0", " *** ppagsun_: nray=           0\n"},
      {-3, "ppagsun_: nray must be > 0", " *** ppagsun_: nray=          -3\n"},
  };
  for (const auto& c : cases) {
    graphics_test::expect_fatal([&] { ppagsun_(10, 14, 3, 5, c.nray, 0.15f, 1, 0.1f, 1); },
                                c.message, c.detail);
  }
}

TEST(Logo, BitmapLayout) {
  ASSERT_EQ(kLogoBitmap.size(), 36800u);
  EXPECT_EQ(kLogoBitmap.find_first_not_of("01"), std::string_view::npos);
  // Pixel (column, row), rows counted from the bottom.
  const auto pixel = [](int column, int row) {
    // The bitmap is stored column after column, 100 characters each from bottom to top, with both
    // indices counted from 1. Pixel (184, 15), for example, is character 183 * 100 + 14 = 18314.
    return kLogoBitmap[static_cast<std::size_t>((column - 1) * 100 + row - 1)];
  };
  EXPECT_EQ(pixel(1, 1), '0');
  EXPECT_EQ(pixel(368, 100), '0');
  EXPECT_EQ(pixel(26, 50), '1');   // the stem of the P
  EXPECT_EQ(pixel(43, 68), '0');   // inside the bowl of the P
  EXPECT_EQ(pixel(294, 50), '1');  // the I
  EXPECT_EQ(pixel(288, 50), '0');  // beside it
  EXPECT_EQ(pixel(184, 15), '1');  // the bar under the word
  EXPECT_EQ(pixel(184, 22), '0');  // between bar and letters
}

TEST(Logo, DrawnAsAnImageOfTheBitmapInItsColourOnWhite) {
  const auto run = graphics_test::run_document(
      "logo.ps", [] { ppagptl_(2, 3, -1, 7.36f, 2.0f, 0, 0.0f, 0.5f); });
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  testing_support::expect_ghostscript_accepts(run.path);
  // ppagptl_ emits its picture through ppagima_, so the image is found in that routine's section.
  const auto lines = graphics_test::section(run.lines, "ppagima_");
  EXPECT_NE(std::find(lines.begin(), lines.end(), " /w   368 def"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), " /h   100 def"), lines.end());
  std::string hex;
  bool in_pixels = false;
  // The pixel data begins after the "  dump" line and ends at the first empty line. The lines
  // between are joined, so the check does not depend on where the document breaks them.
  for (const auto& l : lines) {
    if (l == "  dump")
      in_pixels = true;
    else if (in_pixels && l.empty())
      break;
    else if (in_pixels)
      hex += l;
  }
  ASSERT_EQ(hex.size(), 36800u * 6u);
  // Rows from the top; hue 0, saturation 0.5: 0.75 and 0.25 of 255, truncated.
  std::set<std::string> colours;
  for (int row = 100; row >= 1; --row) {
    for (int column = 1; column <= 368; ++column) {
      // The document stores rows from the top, the bitmap stores columns from the bottom. The top
      // left pixel (1, 100) is thus at hex digit 0 here but at character 99 of the bitmap.
      const auto at = static_cast<std::size_t>(((100 - row) * 368 + column - 1) * 6);
      const std::string p = hex.substr(at, 6);
      colours.insert(p);
      const bool on = kLogoBitmap[static_cast<std::size_t>((column - 1) * 100 + row - 1)] == '1';
      // 0.75 * 255 = 191.25 becomes bf and 0.25 * 255 = 63.75 becomes 3f; rounding instead of
      // truncating would give 40. An assertion ends the test at the first wrong pixel instead of
      // reporting thousands.
      ASSERT_EQ(p, on ? "bf3f3f" : "ffffff") << "column " << column << " row " << row;
    }
  }
  // Exactly two colours also proves that set and unset pixels both occurred.
  EXPECT_EQ(colours.size(), 2u);
}

}  // namespace
