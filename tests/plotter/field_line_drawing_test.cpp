// The colour law and the drawing of the field lines.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/peltalib.hpp"
#include "grid/fieldmodel.hpp"
#include "plotter/fieldplot.hpp"
#include "support/test_support.hpp"

namespace {

TEST(Cocoul, BandsStartAtTheirLowerBounds) {
  // A bound belongs to the band above it: 9.99 gives 12/18 but 10 gives 13/18. Negative values
  // fall in the lowest band, and NaN gets the same hue as 500 and above.
  const std::pair<float, float> cases[] = {
      {0.0f, 12.0f / 18},    {9.99f, 12.0f / 18}, {10.0f, 13.0f / 18},  {30.0f, 14.0f / 18},
      {59.9f, 14.0f / 18},   {60.0f, 15.0f / 18}, {125.0f, 16.0f / 18}, {250.0f, 17.0f / 18},
      {499.99f, 17.0f / 18}, {500.0f, 1.0f},      {1e30f, 1.0f},        {NAN, 1.0f},
      {-5.0f, 12.0f / 18}};
  for (auto [b, expected] : cases) {
    float hue = -1;
    fieldplot::cocoul(b, hue);
    // Compared exactly, so cocoul has to return the same single-precision quotient as the table,
    // not a rounded decimal.
    EXPECT_EQ(hue, expected) << b;
  }
}

// Draws the given lines (x, z, magnitude triples) in the plotter's figure
// and returns the lines of the document between the set-up and the close.
std::vector<std::string> draw(const std::vector<std::vector<float>>& lines) {
  const std::string path = testing_support::scratch_path("lines.ps");
  // The child keeps the open page and the changed dim_grid away from the other tests; the result
  // comes back only through the file at path.
  auto r = testing_support::run_in_child([&] {
    peltalib::dopegra_(17, path);
    auto& g = fieldmodel::dim_grid;
    g.x1 = g.y1 = -20;
    g.x2 = g.y2 = 20;
    fieldplot::set_up_figure();
    // Writes the marker that the loop below searches for. It comes after set_up_figure so that the
    // set-up's own output stays in front of it; the text here and the one in the loop must change
    // together.
    peltalib::sdr_wfilcom("lines");
    for (const auto& l : lines) {
      std::vector<float> x, z, b;
      // Three numbers make one point; an incomplete triple at the end is ignored.
      for (std::size_t i = 0; i + 2 < l.size(); i += 3) {
        x.push_back(l[i]);
        z.push_back(l[i + 1]);
        b.push_back(l[i + 2]);
      }
      fieldplot::plot_line(x, z, b, static_cast<std::int32_t>(x.size()));
    }
    peltalib::dclogra_();
  });
  EXPECT_EQ(r.status, 0) << r.err;
  testing_support::expect_ghostscript_accepts(path);
  const auto all = testing_support::split_lines(testing_support::read_file(path));
  std::vector<std::string> out;
  bool on = false;
  // Collects only between the marker and the closing comment, both excluded, and drops empty
  // lines.
  for (const auto& l : all) {
    if (l == "%PELTALIB: lines")
      on = true;
    else if (l.rfind("% PELTALIB / sps_dclogra", 0) == 0)
      break;
    else if (on && !l.empty())
      out.push_back(l);
  }
  return out;
}

TEST(PlotLine, ColourOnlyWhereTheBandChanges) {
  // Figure point (0, 0) is page (10.7, 13.5), sheet (11.5, 14.3).
  const auto out = draw({
      {0, 0, 1, 1, 0, 600, 2, 0, 700},  // the first segment drawn sets its colour
      {0, 1, 5, 1, 1, 5},               // a line of hue 12/18
      {0, 2, 5, 1, 2, 5, 2, 2, 40},     // continues the band, then changes it
      {5, 5, 100},                      // one point: only places the pen
  });
  // One figure unit is 0.45 cm or 12.76 points, so x=0 is 325.98 and x=1 is 338.74. A segment
  // takes the colour of its end point: the first line starts at magnitude 1 but is drawn in hue
  // 1.00 because of the 600. In the third line the band changes at 40, hue 14/18 or 0.78. The path
  // is stroked before that change, because PostScript paints a whole path in the colour current at
  // the stroke, and the pen then returns to the last point.
  const std::vector<std::string> expected = {" 1.00 1.00 1.00 sethsbcolor",
                                             "325.98 405.35 STP moveto",
                                             "338.74 405.35 STP lineto",
                                             "351.50 405.35 STP lineto",
                                             "stroke",
                                             "",
                                             "325.98 418.11 STP moveto",
                                             "325.98 418.11 STP moveto",
                                             " 0.67 1.00 1.00 sethsbcolor",
                                             "338.74 418.11 STP lineto",
                                             "stroke",
                                             "",
                                             "325.98 430.87 STP moveto",
                                             "338.74 430.87 STP lineto",
                                             "stroke",
                                             "",
                                             "338.74 430.87 STP moveto",
                                             " 0.78 1.00 1.00 sethsbcolor",
                                             "351.50 430.87 STP lineto",
                                             "stroke",
                                             "",
                                             "389.76 469.13 STP moveto"};
  std::vector<std::string> got;
  for (const auto& l : out)
    if (l != "") got.push_back(l);
  // The empty strings in expected only separate the strokes for the reader; they are removed here,
  // so blank lines in the document are not checked.
  std::vector<std::string> want;
  for (const auto& l : expected)
    if (l != "") want.push_back(l);
  EXPECT_EQ(got, want);
}

// Each figure starts in black, which is no band's colour: its first segment
// sets the colour even when the previous figure ended in the same band.
TEST(PlotLine, EveryFigureSetsTheColourOfItsFirstSegment) {
  const std::string first = testing_support::scratch_path("first.ps");
  const std::string second = testing_support::scratch_path("second.ps");
  // Both figures are drawn in one child, so colour state left by the first can reach the second.
  // With draw, each figure would have its own process and nothing could carry over.
  const auto r = testing_support::run_in_child([&] {
    for (const auto& path : {first, second}) {
      peltalib::dopegra_(17, path);
      auto& g = fieldmodel::dim_grid;
      g.x1 = g.y1 = -20;
      g.x2 = g.y2 = 20;
      fieldplot::set_up_figure();
      // Both magnitudes are 5, hue 12/18, printed as 0.67. The first figure therefore ends in the
      // very band in which the second begins, the case where a remembered colour would suppress
      // the setting.
      const std::vector<float> x{0, 1}, z{0, 0}, b{5, 5};
      fieldplot::plot_line(x, z, b, 2);
      peltalib::dclogra_();
    }
  });
  // Stops the test here on failure, since the files may then be incomplete or absent.
  ASSERT_EQ(r.status, 0) << r.err;
  for (const auto& path : {first, second}) {
    EXPECT_NE(testing_support::read_file(path).find(" 0.67 1.00 1.00 sethsbcolor\n"),
              std::string::npos)
        << path;
  }
}

}  // namespace
