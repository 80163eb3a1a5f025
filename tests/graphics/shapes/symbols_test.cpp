// Marker symbols (every shape, placement, default sizes, code matching and
// its messages), symbols at figure points with clipping, curves with filled
// markers, legend entries, histograms, level bars and the circular arrow.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graphics/document_fixture.hpp"
#include "graphics/path_checks.hpp"

namespace {

using graphics_test::body_lines;
using graphics_test::expect_fatal;
using graphics_test::expect_moves;
using graphics_test::pen_moves;
using graphics_test::PenMove;
using graphics_test::run_document;

// A figure of 10 x 10 cm at page (2, 2) with limits 0..10: figure point
// (x, y) is page point (x + 2, y + 2).
void unit_figure() {
  peltalib::dfigsiz_(10, 10);
  peltalib::dfigori_(2, 2);
  peltalib::dfiglim_(0, 10, 0, 10);
}

// The drawing commands of a document, one letter each: M moveto, L lineto,
// S stroke, C closepath, F fill, and for a colour or width command its
// letter (r, g, b, k for black) or W; text is T. Other lines are skipped.
std::string commands(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) {
    if (l.ends_with("STP moveto"))
      out += 'M';
    else if (l.ends_with("STP lineto"))
      out += 'L';
    else if (l == "stroke")
      out += 'S';
    else if (l == "closepath")
      out += 'C';
    else if (l == "fill")
      out += 'F';
    else if (l.ends_with("setlinewidth"))
      out += 'W';
    else if (l.ends_with("MTS") || l.ends_with("MTRS"))
      out += 'T';
    else if (l == " 1.00 0.00 0.00 setrgbcolor")
      out += 'r';
    else if (l == " 0.00 1.00 0.00 setrgbcolor")
      out += 'g';
    else if (l == " 0.00 0.00 1.00 setrgbcolor")
      out += 'b';
    else if (l == " 0.00 0.00 0.00 setrgbcolor")
      out += 'k';
  }
  return out;
}

// A path through points relative to (x0, y0): a move, then draws.
std::vector<PenMove> path(double x0, double y0, std::vector<std::pair<double, double>> points) {
  std::vector<PenMove> moves;
  for (const auto& [u, v] : points) moves.push_back({!moves.empty(), x0 + u, y0 + v});
  return moves;
}

void append(std::vector<PenMove>& to, const std::vector<PenMove>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// Each shape in a box of 0.4 x 0.2 cm whose lower-left corner is (x0, y0).
std::vector<PenMove> expected_symbol(const std::string& code, double x0, double y0) {
  const double sx = 0.4, sy = 0.2, xm = x0 + sx / 2, ym = y0 + sy / 2;
  const double q = sx / 4, p = sy / 4, e = sx / 8, f = sy / 8;
  std::vector<PenMove> m;
  if (code == "tria") m = path(x0, y0, {{0, 0}, {sx, 0}, {sx / 2, sy}, {0, 0}});
  if (code == "carr") m = path(x0, y0, {{0, 0}, {sx, 0}, {sx, sy}, {0, sy}, {0, 0}});
  if (code == "plus") {
    m = path(x0, y0, {{0, sy / 2}, {sx, sy / 2}});
    append(m, path(x0, y0, {{sx / 2, 0}, {sx / 2, sy}}));
  }
  if (code == "croi") {
    m = path(x0, y0, {{0, 0}, {sx, sy}});
    append(m, path(x0, y0, {{0, sy}, {sx, 0}}));
  }
  if (code == "octo") {
    m = path(x0, y0,
             {{q, 0},
              {0, p},
              {0, 3 * p},
              {q, 4 * p},
              {3 * q, 4 * p},
              {4 * q, 3 * p},
              {4 * q, p},
              {3 * q, 0},
              {q, 0}});
  }
  if (code == "dode") {
    m = path(xm, ym,
             {{-e, 4 * f},
              {-3 * e, 3 * f},
              {-4 * e, f},
              {-4 * e, -f},
              {-3 * e, -3 * f},
              {-e, -4 * f},
              {e, -4 * f},
              {3 * e, -3 * f},
              {4 * e, -f},
              {4 * e, f},
              {3 * e, 3 * f},
              {e, 4 * f},
              {-e, 4 * f}});
  }
  if (code == "diam")
    m = path(x0, y0, {{0, sy / 2}, {sx / 2, 0}, {sx, sy / 2}, {sx / 2, sy}, {0, sy / 2}});
  if (code == "star") {
    m = path(x0, y0,
             {{0, 0}, {sx / 2, sy}, {sx, 0}, {0, sy / 2 + sy / 6}, {sx, sy / 2 + sy / 6}, {0, 0}});
  }
  if (code == "pota") {
    const double k[][2] = {{0, 2},   {0.2, 3}, {0.5, 4}, {1, 5},   {2, 6},   {3, 7},
                           {4, 7.5}, {5, 7.8}, {6, 8},   {7, 7.8}, {7.8, 7}, {8, 6},
                           {7.8, 5}, {7.5, 4}, {7, 3},   {6, 2},   {5, 1},   {4, 0.5},
                           {3, 0.2}, {2, 0},   {1, 0.2}, {0.2, 1}};
    std::vector<std::pair<double, double>> pts;
    for (const auto& kk : k) pts.push_back({kk[0] * e, kk[1] * f});
    m = path(x0, y0, pts);
  }
  if (code == "circ") {
    // Radius (0.4 + 0.2) / 4 = 0.15, 120 steps of 3 degrees.
    for (int i = 0; i <= 120; ++i) {
      const double t = i * 3.0 * 3.14159265358979 / 180.0;
      m.push_back({i > 0, xm + 0.15 * std::cos(t), ym + 0.15 * std::sin(t)});
    }
  }
  if (code == "hmar") m = path(x0, y0, {{0, sy / 2}, {sx, sy / 2}});
  if (code == "vmar") m = path(x0, y0, {{sx / 2, 0}, {sx / 2, sy}});
  return m;
}

const char* const kCodes[] = {"tria", "carr", "plus", "croi", "octo", "dode",
                              "diam", "star", "pota", "circ", "hmar", "vmar"};

TEST(Symbols, EveryShapeInItsBox) {
  const auto run = run_document("symbols.ps", [] {
    for (int i = 0; i < 12; ++i) {
      // Left column by the lower-left corner, right column centred.
      peltalib::ppagsym_(2.0f, 1.0f + static_cast<float>(i), -1, 0.4f, 0.2f, kCodes[i]);
      peltalib::ppagsym_(5.0f, 1.0f + static_cast<float>(i), 0, 0.4f, 0.2f, kCodes[i]);
    }
  });
  EXPECT_EQ(run.child.status, 0);
  testing_support::expect_ghostscript_accepts(run.path);
  const auto moves = pen_moves(body_lines(run));
  std::vector<PenMove> expected;
  for (int i = 0; i < 12; ++i) {
    append(expected, expected_symbol(kCodes[i], 2.0, 1.0 + i));
    append(expected, expected_symbol(kCodes[i], 5.0 - 0.2, 1.0 + i - 0.1));
  }
  expect_moves(moves, expected, "all symbols");
}

TEST(Symbols, SizesAndCodeMatching) {
  const auto run = run_document("symbol-sizes.ps", [] {
    peltalib::ppagsym_(3.0f, 3.0f, 0, 0.0f, 0.0f, "nothing at all");  // no size: nothing, no check
    peltalib::ppagsym_(3.0f, 3.0f, 0, -1.0f, 0.3f, "carr");           // width 0.05 unifig
    peltalib::ppagsym_(6.0f, 3.0f, 1, 0.4f, 0.2f, "triangle");        // only 4 characters count
  });
  EXPECT_EQ(run.child.status, 0);
  const double w = 0.05 * 15.652476;  // unifig of the default 14 x 7 cm figure
  std::vector<PenMove> expected =
      path(3.0 - w / 2, 3.0 - 0.15, {{0, 0}, {w, 0}, {w, 0.3}, {0, 0.3}, {0, 0}});
  append(expected, expected_symbol("tria", 6.0, 3.0));
  expect_moves(pen_moves(body_lines(run)), expected, "sizes");

  expect_fatal([] { peltalib::ppagsym_(3.0f, 3.0f, 0, 0.4f, 0.2f, "CIRC"); },
               "ppagsym_: CIRC# de  tria carr plus croi octo dode diam star pota circ hmar vmar");
  expect_fatal([] { peltalib::ppagsym_(3.0f, 3.0f, 0, 0.4f, 0.2f, "tri"); },
               "ppagsym_: length of symb must be ge 4");
}

TEST(Symbols, AtFigurePointsClippedUnlessClippingIsOff) {
  const auto run = run_document("symbol-figure.ps", [] {
    unit_figure();
    peltalib::pfigsym_(3.0f, 4.0f, -1, 0.4f, 0.2f, "hmar");
    peltalib::pfigsym_(11.0f, 4.0f, -1, 0.4f, 0.2f, "hmar");   // outside: skipped
    peltalib::pfigsym_(10.0f, 10.0f, -1, 0.4f, 0.2f, "vmar");  // on the corner: inside
    peltalib::dfigout_("y");
    peltalib::pfigsym_(11.0f, 4.0f, -1, 0.4f, 0.2f, "hmar");
  });
  std::vector<PenMove> expected = expected_symbol("hmar", 5.0, 6.0);
  append(expected, expected_symbol("vmar", 12.0, 12.0));
  append(expected, expected_symbol("hmar", 13.0, 6.0));
  expect_moves(pen_moves(body_lines(run)), expected, "figure symbols");
}

TEST(Symbols, CurveWithFilledMarkers) {
  const auto run = run_document("symbol-curve.ps", [] {
    unit_figure();
    peltalib::dlincol_("blue");
    const float x[] = {1.0f, 4.0f, 12.0f};
    const float y[] = {1.0f, 3.0f, 3.0f};
    peltalib::pfigcurs(x, y, 3, 0, 0.4f, 0.2f, "carr", "red");
  });
  EXPECT_EQ(run.child.status, 0);
  testing_support::expect_ghostscript_accepts(run.path);
  // The curve (clipped at x = 10), then for each point the symbol filled in
  // red and outlined in blue; the third point lies outside and has none,
  // but the colours are still set and the empty path closed.
  EXPECT_EQ(commands(body_lines(run)),
            "bMLL"
            "SrMLLLLCFbMLLLL"
            "SrMLLLLCFbMLLLL"
            "SrCFb");
  const auto moves = pen_moves(body_lines(run));
  ASSERT_EQ(moves.size(), 23u);
  expect_moves({moves.begin() + 3, moves.begin() + 8},
               expected_symbol("carr", 3.0 - 0.2, 3.0 - 0.1), "first marker");
  expect_moves({moves.begin() + 18, moves.end()}, expected_symbol("carr", 6.0 - 0.2, 5.0 - 0.1),
               "second marker outline");
}

TEST(Symbols, LegendTextBesideTheSymbol) {
  // Symbol 0.4 x 0.2 at figure (3, 4) = page (5, 6); characters 0.3 cm.
  const struct {
    std::int32_t ipos;
    double x, y;
  } cases[] = {
      {0, 5.0 + 0.2 + 0.3, 6.0 - 0.15},
      {-1, 5.0 + 0.4 + 0.3, 6.0 + 0.1 - 0.15},
      {1, 5.0 + 0.3, 6.0 + 0.1 - 0.15},
  };
  for (const auto& c : cases) {
    const auto run = run_document("legend.ps", [&] {
      unit_figure();
      peltalib::dlincol_("g");
      peltalib::pfigleg_(3.0f, 4.0f, c.ipos, 0.4f, 0.2f, "diam    ", "r", 0.3f, 0.3f,
                         "data (run 2)  ");
    });
    testing_support::expect_ghostscript_accepts(run.path);
    const auto lines = body_lines(run);
    EXPECT_EQ(commands(lines), "grMLLLLCFgMLLLLST") << c.ipos;
    const std::string& text = lines[lines.size() - 1];
    ASSERT_TRUE(text.starts_with("(data \\(run 2\\)) ")) << text;
    double px = 0, py = 0;
    ASSERT_EQ(std::sscanf(text.c_str() + 17, "%lf %lf", &px, &py), 2) << text;
    EXPECT_NEAR(px / 28.346457 - 0.8, c.x, 2e-4) << c.ipos;
    EXPECT_NEAR(py / 28.346457 - 0.8, c.y, 2e-4) << c.ipos;
  }
}

TEST(Symbols, Histogram) {
  const auto run = run_document("histogram.ps", [] {
    unit_figure();
    peltalib::dfiglim_(0, 10, -2, 8);  // bars stand on -2, page y 2
    peltalib::dlincol_("b");
    const float one[] = {5.0f};
    peltalib::pfighis_(2.0f, 1.0f, one, 1, "    ");  // blank colour: outline only
    const float three[] = {3.0f, -1.0f, 9.0f};
    peltalib::pfighis_(5.0f, 2.0f, three, 3, "g");  // filled in green, outlined in blue
  });
  EXPECT_EQ(run.child.status, 0);
  testing_support::expect_ghostscript_accepts(run.path);
  EXPECT_EQ(commands(body_lines(run)),
            "bMLLLL"
            "SgMLLLLLLLLCFbMLLLLLLLL"
            "S");  // the close strokes the last outline
  std::vector<PenMove> expected = path(0, 2, {{3.5, 0}, {3.5, 7}, {4.5, 7}, {4.5, 0}, {3.5, 0}});
  const auto bars =
      path(0, 2, {{6, 0}, {6, 5}, {8, 5}, {8, 1}, {10, 1}, {10, 11}, {12, 11}, {12, 0}, {6, 0}});
  append(expected, bars);
  append(expected, bars);
  expect_moves(pen_moves(body_lines(run)), expected, "histogram");

  expect_fatal(
      [] {
        const float none[] = {1.0f};
        peltalib::pfighis_(0.0f, 1.0f, none, 2, "g");
      },
      "pfighis_: n outside the array");
}

TEST(Symbols, LevelBarInItsOwnWidthAndColour) {
  const auto run = run_document("level.ps", [] {
    unit_figure();
    peltalib::dlinwid_(2);
    peltalib::dlincol_("g");
    peltalib::pfigsta_(5.0f, 1.0f, 9.0f, 6, "r");
  });
  EXPECT_EQ(run.child.status, 0);
  testing_support::expect_ghostscript_accepts(run.path);
  const auto lines = body_lines(run);
  EXPECT_EQ(commands(lines), "WgWrMLSWg");
  std::vector<std::string> widths;
  for (const auto& l : lines)
    if (l.ends_with("setlinewidth")) widths.push_back(l);
  EXPECT_EQ(widths, (std::vector<std::string>{"   0.48 setlinewidth", "   1.44 setlinewidth",
                                              "   0.48 setlinewidth"}));
  expect_moves(pen_moves(lines), path(0, 0, {{3, 7}, {11, 7}}), "level bar");
}

TEST(Symbols, CircularArrow) {
  const auto run = run_document("rose.ps", [] {
    unit_figure();
    peltalib::pfigros_(5.0f, 5.0f, 2.0f, 0.0f);
  });
  EXPECT_EQ(run.child.status, 0);
  testing_support::expect_ghostscript_accepts(run.path);
  const auto moves = pen_moves(body_lines(run));
  // The arc from 45 to 315 degrees in 27 steps, then two strokes of the head.
  ASSERT_EQ(moves.size(), 28u + 4u);
  const double deg = 3.14159265358979 / 180.0;
  for (int i = 0; i <= 27; ++i) {
    const double a = (45.0 + 10.0 * i) * deg;
    EXPECT_NEAR(moves[i].x, 7.0 + 2.0 * std::cos(a), 2e-4) << i;
    EXPECT_NEAR(moves[i].y, 7.0 + 2.0 * std::sin(a), 2e-4) << i;
  }
  const double ex = 7.0 + 2.0 * std::cos(315 * deg), ey = 7.0 + 2.0 * std::sin(315 * deg);
  const double t = 385 * deg, bx = ex - 1.0 * std::cos(t), by = ey - 1.0 * std::sin(t), w = 0.6;
  expect_moves({moves.begin() + 28, moves.end()},
               {{false, ex, ey},
                {true, bx + w * std::sin(t), by - w * std::cos(t)},
                {false, ex, ey},
                {true, bx - w * std::sin(t), by + w * std::cos(t)}},
               "arrow head");
}

}  // namespace
