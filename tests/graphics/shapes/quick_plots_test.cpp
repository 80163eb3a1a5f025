// Quick plots: the figure they set up, limits that cover every curve, the
// decorations in order, each curve in its colour at its data points, and
// black left behind after two or three curves.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/document_fixture.hpp"
#include "graphics/path_checks.hpp"

namespace {

using namespace peltalib;

const float kX[] = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
const float kY1[] = {0.0f, 0.2f, 0.5f, 0.9f, 1.0f, 0.7f};
const float kY2[] = {-5.0f, -3.0f, -1.0f, 0.0f, 2.0f, 1.5f};
const float kY3[] = {1.0f, 1.5f, 2.5f, 3.0f, 2.0f, 0.5f};

struct Plot {
  graphics_test::DocumentRun run;
  float x1, x2, y1, y2;  // the limits chosen
};

// Draws the quick plot of `curves` curves and reads back the limits it chose.
Plot quick_plot(int curves) {
  Plot p{};
  p.run = graphics_test::run_document("quick.ps", [curves] {
    if (curves == 1) ppagfig1(3, 4, 12, 9, "Time", "Value", "One curve", kX, kY2, 6);
    if (curves == 2) ppagfig2(3, 4, 12, 9, "Time", "Value", "Two curves", kX, kY1, kY2, 6);
    if (curves == 3) ppagfig3(3, 4, 12, 9, "Time", "Value", "Three curves", kX, kY1, kY2, kY3, 6);
    common::list_print("limits", figlim.x1, figlim.x2, figlim.y1, figlim.y2);
  });
  const auto at = p.run.child.out.find(" limits");
  EXPECT_NE(at, std::string::npos) << p.run.child.out;
  std::istringstream in(p.run.child.out.substr(at + 7));
  in >> p.x1 >> p.x2 >> p.y1 >> p.y2;
  return p;
}

// The pen moves of a curve drawn inside the 12 x 9 cm frame at (3, 4).
std::vector<graphics_test::PenMove> curve(const Plot& p, const float* y) {
  std::vector<graphics_test::PenMove> moves;
  for (int i = 0; i < 6; ++i)
    moves.push_back({i > 0, 3 + (kX[i] - p.x1) / (p.x2 - p.x1) * 12.0,
                     4 + (y[i] - p.y1) / (p.y2 - p.y1) * 9.0});
  return moves;
}

TEST(QuickPlots, LimitsCoverEveryCurveAndEachCurveHasItsColour) {
  struct Case {
    int curves;
    std::vector<std::string> colours;  // set after the title
    std::vector<const float*> ys;
    float low, high;  // the y range of the data
  };
  const Case cases[] = {
      {1, {}, {kY2}, -5, 2},
      {2,
       {" 1.00 0.00 0.00 setrgbcolor", " 0.00 1.00 0.00 setrgbcolor",
        " 0.00 0.00 0.00 setrgbcolor"},
       {kY1, kY2},
       -5,
       2},
      {3,
       {" 1.00 0.00 0.00 setrgbcolor", " 0.00 1.00 0.00 setrgbcolor", " 0.00 0.00 1.00 setrgbcolor",
        " 0.00 0.00 0.00 setrgbcolor"},
       {kY1, kY2, kY3},
       -5,
       3},
  };
  for (const auto& c : cases) {
    const Plot p = quick_plot(c.curves);
    ASSERT_EQ(p.run.child.status, 0) << p.run.child.out;
    EXPECT_EQ(p.run.child.out.find("WARNING"), std::string::npos) << p.run.child.out;
    testing_support::expect_ghostscript_accepts(p.run.path);
    EXPECT_LE(p.x1, 0.0f);
    EXPECT_GE(p.x2, 5.0f);
    EXPECT_LE(p.y1, c.low);
    EXPECT_GE(p.y2, c.high);

    // Axes, labels and title in this order, then the curves.
    const auto& lines = p.run.lines;
    std::size_t last = 0;
    for (const char* name : {"pfiggrax", "pfiggray", "pfiglabx", "pfiglaby", "pfigtit_"}) {
      const auto it =
          std::find(lines.begin(), lines.end(), std::string("%PELTALIB: end   ") + name);
      ASSERT_NE(it, lines.end()) << name;
      const auto at = static_cast<std::size_t>(it - lines.begin());
      EXPECT_GT(at, last) << name;
      last = at;
    }
    const std::vector<std::string> after(lines.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                                         lines.end());
    std::vector<std::string> colours;
    for (const auto& l : after)
      if (l.ends_with("setrgbcolor") && l.find("PELTALIB") == std::string::npos)
        colours.push_back(l);
    EXPECT_EQ(colours, c.colours) << c.curves;

    std::vector<graphics_test::PenMove> expected;
    for (const float* y : c.ys)
      for (const auto& m : curve(p, y)) expected.push_back(m);
    const auto moves = graphics_test::pen_moves(after);
    ASSERT_GE(moves.size(), expected.size());
    graphics_test::expect_moves(
        {moves.begin(), moves.begin() + static_cast<std::ptrdiff_t>(expected.size())}, expected,
        std::to_string(c.curves) + " curves");
  }
}

TEST(QuickPlots, FigurePlacedAndSized) {
  const auto run = graphics_test::run_document("quick_frame.ps", [] {
    ppagfig1(2.5f, 6, 10, 7, "x", "y", "t", kX, kY3, 6);
    common::list_print("frame", figori.xz, figori.yz, figsiz.rx, figsiz.ry);
  });
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  EXPECT_NE(run.child.out.find(common::list_text("frame", 2.5f, 6.0f, 10.0f, 7.0f)),
            std::string::npos)
      << run.child.out;
}

}  // namespace
