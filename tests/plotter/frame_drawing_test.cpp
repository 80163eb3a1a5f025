// Drawing inside the frame only: polygons cut to the frame keep exactly the
// area inside it, and field lines keep the inside part of every segment,
// even one that crosses a corner with both ends outside, without a stroke
// along the frame's edges.
#include "plotter/frame_drawing.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/peltalib.hpp"
#include "grid/fieldmodel.hpp"
#include "plotter/fieldplot.hpp"
#include "support/test_support.hpp"

namespace {

void frame_of(float low, float high) {
  auto& g = fieldmodel::dim_grid;
  g.x1 = g.y1 = low;
  g.x2 = g.y2 = high;
}

float area(const std::vector<float>& x, const std::vector<float>& z) {
  float twice = 0.0f;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const std::size_t j = (i + 1) % x.size();
    twice += x[i] * z[j] - x[j] * z[i];
  }
  return std::fabs(twice) / 2.0f;
}

TEST(ClipToFrame, KeepsTheAreaInsideTheFrame) {
  frame_of(-10.0f, 10.0f);
  struct Case {
    const char* what;
    std::vector<float> x, z;
    float area;
  };
  const Case cases[] = {
      {"inside", {-2, 2, 2, -2}, {-2, -2, 2, 2}, 16.0f},
      {"over a corner", {5, 15, 15, 5}, {5, 5, 15, 15}, 25.0f},
      {"outside", {11, 15, 15}, {11, 11, 15}, 0.0f},
      {"around the frame", {-50, 50, 50, -50}, {-50, -50, 50, 50}, 400.0f},
      // Its slanted side passes beyond the corner (10, 10): the whole
      // quarter of the frame is kept.
      {"across two edges", {0, 20, 0}, {0, 0, 20}, 100.0f},
      // Concave: a notch cut into the frame from the right, 10 deep and 5
      // wide at the edge.
      {"concave", {-20, 20, 20, 0, 20, 20, -20}, {-20, -20, -5, 0, 5, 20, 20}, 400.0f - 25.0f},
  };
  for (const Case& c : cases) {
    std::vector<float> x = c.x, z = c.z;
    fieldplot::clip_to_frame(x, z);
    EXPECT_NEAR(x.empty() ? 0.0f : area(x, z), c.area, 1e-3f) << c.what;
    for (std::size_t i = 0; i < x.size(); ++i) {
      EXPECT_TRUE(x[i] >= -10 && x[i] <= 10 && z[i] >= -10 && z[i] <= 10) << c.what;
    }
  }
}

struct Move {
  std::string command;  // moveto or lineto
  double x, z;          // figure coordinates
};

// The pen moves of one field line drawn inside the frame -10..10, back in
// figure coordinates.
std::vector<Move> moves_of(const std::vector<float>& x, const std::vector<float>& z) {
  const std::string path = testing_support::scratch_path("frame.ps");
  const auto r = testing_support::run_in_child([&] {
    peltalib::dopegra_(17, path);
    frame_of(-10.0f, 10.0f);
    fieldplot::set_up_figure();
    peltalib::sdr_wfilcom("lines");
    const std::vector<float> b(x.size(), 5.0f);
    fieldplot::plot_line_in_frame(x, z, b, static_cast<std::int32_t>(x.size()));
    peltalib::dclogra_();
  });
  EXPECT_EQ(r.status, 0) << r.err;
  testing_support::expect_ghostscript_accepts(path);
  std::vector<Move> moves;
  bool on = false;
  for (const auto& line : testing_support::split_lines(testing_support::read_file(path))) {
    if (line == "%PELTALIB: lines") on = true;
    if (!on) continue;
    if (line.rfind("%PELTALIB: begin", 0) == 0 && line != "%PELTALIB: lines") break;
    std::istringstream in(line);
    double px = 0, py = 0;
    std::string stp, command;
    if (in >> px >> py >> stp >> command && stp == "STP") {
      // Points to page cm, then to figure units (18 cm for 20 at 1.7, 4.5).
      const double cx = px / 28.346457 - 0.8, cy = py / 28.346457 - 0.8;
      moves.push_back({command, (cx - 1.7) * 20 / 18 - 10, (cy - 4.5) * 20 / 18 - 10});
    }
  }
  return moves;
}

void expect_moves(const std::vector<Move>& actual, const std::vector<Move>& expected,
                  const char* what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].command, expected[i].command) << what << " " << i;
    EXPECT_NEAR(actual[i].x, expected[i].x, 0.02) << what << " " << i;
    EXPECT_NEAR(actual[i].z, expected[i].z, 0.02) << what << " " << i;
  }
}

TEST(PlotLineInFrame, KeepsTheInsidePartOfEverySegment) {
  // Leaving through the right edge: drawn to the edge only.
  expect_moves(moves_of({5, 15}, {0, 0}), {{"moveto", 5, 0}, {"lineto", 10, 0}}, "leaving");
  // Leaving beyond the corner: to the edge it crosses, nothing along the edge.
  expect_moves(moves_of({5, 15}, {5, 12}), {{"moveto", 5, 5}, {"lineto", 10, 8.5}}, "corner");
  // Both ends outside, across a corner of the frame: the inside part.
  expect_moves(moves_of({-15, 5}, {5, -15}), {{"moveto", -10, 0}, {"lineto", 0, -10}}, "across");
  // Out and back in: the pen is lifted to the point where it comes back.
  expect_moves(moves_of({0, 0, 0, 0}, {5, 15, 12, 5}),
               {{"moveto", 0, 5}, {"lineto", 0, 10}, {"moveto", 0, 10}, {"lineto", 0, 5}},
               "out and back");
  // Wholly outside: nothing.
  expect_moves(moves_of({11, 15}, {11, 15}), {}, "outside");
}

}  // namespace
