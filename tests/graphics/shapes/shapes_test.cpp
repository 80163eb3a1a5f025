// Stroked shapes drawn into real documents (polylines clipped at the frame,
// arcs, arrows, rectangles, frames), and the plane and spherical geometry
// routines with the arc solvers and their failures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/number_format.hpp"
#include "graphics/document_fixture.hpp"
#include "graphics/fatal_message.hpp"
#include "graphics/peltalib.hpp"

namespace {

using graphics_test::body_lines;
using graphics_test::run_document;

// The path line of a page point with the default page origin (0.8 cm).
std::string path_line(float px, float py, const char* op) {
  // Formats one coordinate as the document does. ucomfor_ chooses formats for a pair of values;
  // the second value is a dummy, and the digit at fx[1] is taken as the field width. For 2 cm,
  // 28.346457 * 2.8 gives "79.37".
  auto field = [](float cm) {
    float v = 28.346457f * (cm + 0.8f), other = 0.0f;
    std::string fx(4, ' '), fy(4, ' ');
    peltalib::ucomfor_(v, other, fx, fy);
    return common::format_f(v, fx[1] - '0', 2);
  };
  return field(px) + " " + field(py) + " " + op;
}
std::string mv(float px, float py) { return path_line(px, py, "STP moveto"); }
std::string ln(float px, float py) { return path_line(px, py, "STP lineto"); }

// The moveto and lineto lines a body drew, after checking the document.
std::vector<std::string> drawn(const std::string& name, const std::function<void()>& body) {
  const auto run = run_document(name, body);
  EXPECT_EQ(run.child.status, 0) << run.child.out << run.child.err;
  testing_support::expect_ghostscript_accepts(run.path);
  std::vector<std::string> out;
  // Strokes, colours and comments are left out here, so tests that care where a path is stroked
  // compare body_lines directly.
  for (const auto& l : body_lines(run))
    if (l.ends_with("STP moveto") || l.ends_with("STP lineto")) out.push_back(l);
  return out;
}

// A 10 x 10 cm frame at (2, 2) with limits 0..10: page = figure + 2.
void unit_figure() {
  peltalib::dfigsiz_(10.0f, 10.0f);
  peltalib::dfigori_(2.0f, 2.0f);
  peltalib::dfiglim_(0.0f, 10.0f, 0.0f, 10.0f);
}

// A stop before anything is drawn: no document needed.
using graphics_test::expect_fatal;
using graphics_test::fatal_tail;

// For stops that happen while a document is open. The process must exit with status 1, end its
// output with the message, and still leave a file that Ghostscript accepts.
void expect_fatal_document(const std::string& name, const std::function<void()>& body,
                           const std::string& message, const std::string& detail = "") {
  const auto run = run_document(name, body, false);
  EXPECT_EQ(run.child.status, 1);
  const std::string tail = detail + fatal_tail(message);
  // Without this size check the subtraction below would wrap around when the output is shorter
  // than the expected tail.
  ASSERT_GE(run.child.out.size(), tail.size()) << run.child.out;
  EXPECT_EQ(run.child.out.substr(run.child.out.size() - tail.size()), tail);
  EXPECT_EQ(run.child.err, graphics_test::stopped_with(run));
  testing_support::expect_ghostscript_accepts(run.path);
}

// The last leg goes from (20, 5) to (5, 8) and falls 0.2 in y per unit of x. At x = 10 it is at y
// = 7, page point (12, 9). The leg from 15 to 20 lies wholly outside and leaves no trace. With
// dfigout_("y") the same five points are drawn unclipped.
TEST(Curves, ClippedCurveEntersAndLeavesTheFrame) {
  const std::vector<float> ax = {-5, 5, 15, 20, 5}, ay = {5, 5, 5, 5, 8};
  const auto run = run_document("curve.ps", [&] {
    unit_figure();
    peltalib::pfigcur_(ax, ay, 5);
  });
  ASSERT_EQ(run.child.status, 0);
  // Enters at x = 0, leaves at x = 10, skips the part outside, comes back
  // in on x = 10 where the line through (20, 5) and (5, 8) crosses it.
  EXPECT_EQ(body_lines(run), (std::vector<std::string>{mv(2, 7), ln(7, 7), ln(12, 7), "stroke", "",
                                                       mv(12, 9), ln(7, 10), "stroke"}));
  // Ties the helper to a literal line. The other expectations are built with mv and ln, which use
  // the library's own ucomfor_, so a change of format there could otherwise go unnoticed.
  EXPECT_EQ(mv(2, 7), "79.37 221.10 STP moveto");
  testing_support::expect_ghostscript_accepts(run.path);

  const auto full = drawn("curve-out.ps", [&] {
    unit_figure();
    peltalib::dfigout_("y");
    peltalib::pfigcur_(ax, ay, 5);
  });
  EXPECT_EQ(full, (std::vector<std::string>{mv(-3, 7), ln(7, 7), ln(17, 7), ln(22, 7), ln(7, 10)}));
}

TEST(Curves, StepsLinesAndUnclippedCurves) {
  const std::vector<float> ax = {1, 2, 3, 4, 5}, ay = {1, 9, 2, 8, 3};
  EXPECT_EQ(drawn("step.ps",
                  [&] {
                    // The arguments after the arrays are first point, last point and step, counted
                    // from 1. Points 1, 3 and 5 are (1, 1), (3, 2) and (5, 3), each 2 cm further
                    // on the page.
                    unit_figure();
                    peltalib::pfigcurl(ax, ay, 1, 5, 2);
                  }),
            (std::vector<std::string>{mv(3, 3), ln(5, 4), ln(7, 5)}));
  // A line between two points outside the frame is not drawn even though it
  // crosses the frame.
  EXPECT_EQ(drawn("outside.ps",
                  [] {
                    unit_figure();
                    peltalib::pfiglin_(-5, 5, 15, 5);
                  }),
            std::vector<std::string>{});
  EXPECT_EQ(drawn("curd.ps",
                  [&] {
                    // The abscissas are -1, 1 and 3, from the start -1 and the spacing 2. The
                    // first lies left of the frame and is drawn all the same, since pfigcurd does
                    // not clip.
                    unit_figure();
                    peltalib::pfigcurd(-1.0f, 2.0f, ay, 3);
                  }),
            (std::vector<std::string>{mv(1, 3), ln(3, 11), ln(5, 4)}));
  // Every second point, each at its own abscissa.
  EXPECT_EQ(drawn("culd.ps",
                  [&] {
                    unit_figure();
                    // The start abscissa belongs to the first point drawn, number 2, and the
                    // spacing counts points, not steps. Point 4 is therefore at 1 + 2 * 0.5 = 2
                    // here, and at the same place in the next call with step 1.
                    peltalib::pfigculd(1.0f, 0.5f, ay, 2, 5, 2);
                  }),
            (std::vector<std::string>{mv(3, 11), ln(4, 10)}));
  EXPECT_EQ(drawn("culd1.ps",
                  [&] {
                    unit_figure();
                    peltalib::pfigculd(1.0f, 0.5f, ay, 2, 4, 1);
                  }),
            (std::vector<std::string>{mv(3, 11), ln(3.5f, 4), ln(4, 10)}));
}

TEST(Curves, LinesAcrossFrameAndPage) {
  EXPECT_EQ(drawn("across.ps",
                  [] {
                    // Figure lines stop at the frame, 2 to 12 cm on the page, and vanish when
                    // their value is outside the limits 0 to 10. Page lines span the full 19.4 or
                    // 28.1 cm.
                    unit_figure();
                    peltalib::pfighli_(5);
                    peltalib::pfigvli_(3);
                    peltalib::pfighli_(11);  // outside: nothing
                    peltalib::pfigvli_(-1);
                    peltalib::ppaglin_(1, 2, 3, 4);
                    peltalib::ppaghli_(3);
                    peltalib::ppagvli_(4);
                  }),
            (std::vector<std::string>{mv(2, 7), ln(12, 7), mv(5, 2), ln(5, 12), mv(1, 2), ln(3, 4),
                                      mv(0, 3), ln(19.4f, 3), mv(4, 0), ln(4, 28.1f)}));
}

// pfigcur_ reports its errors under the name of pfigcurl. Points are counted from 1, so a first
// point of 0 is already outside the array, and both arrays must be long enough, not just the
// first.
TEST(Curves, BadCountsStop) {
  const std::vector<float> one = {1}, five = {1, 2, 3, 4, 5};
  expect_fatal([&] { peltalib::pfigcur_(one, one, 1); }, "pfigcurl: n1.ge.n2");
  expect_fatal([&] { peltalib::pfigcurl(five, five, 1, 5, 0); }, "pfigcurl: nstep.lt.1");
  expect_fatal([&] { peltalib::pfigcur_(five, one, 5); }, "pfigcurl: n1 or n2 outside the arrays");
  expect_fatal([&] { peltalib::pfigcurd(0, 1, five, 6); }, "pfigcurd: n outside the array");
  expect_fatal([&] { peltalib::pfigculd(0, 1, five, 0, 3, 1); },
               "pfigculd: n1 or n2 outside the array");
}

// 360 / 5 + 1 = 73 points, so index 18 is at 90 degrees, 36 at 180 and 54 at 270. The last line
// must equal the first to the printed digit.
TEST(Arcs, CircleOf73PointsClosesOnItsStart) {
  const auto circle = drawn("circle.ps", [] { peltalib::ppagcir_(10, 10, 2, 0, 360, 5); });
  ASSERT_EQ(circle.size(), 73u);
  EXPECT_EQ(circle[0], "362.83 306.14 STP moveto");
  EXPECT_EQ(circle[18], ln(10, 12));
  EXPECT_EQ(circle[36], ln(8, 10));
  EXPECT_EQ(circle[54], ln(10, 8));
  EXPECT_EQ(circle[72], "362.83 306.14 STP lineto");

  // The same circle in figure units on a figure where page = figure.
  const auto figure_circle = drawn("figcircle.ps", [] {
    // A 10 cm figure with its origin at 5 and limits 5 to 15 makes figure and page coordinates
    // equal, so the two circles can be compared line by line.
    peltalib::dfigsiz_(10, 10);
    peltalib::dfigori_(5, 5);
    peltalib::dfiglim_(5, 15, 5, 15);
    peltalib::pfigcir_(10, 10, 2, 0, 360, 5);
  });
  EXPECT_EQ(figure_circle, circle);
}

TEST(Arcs, ReversedArcAndDegenerateSteps) {
  // With a negative step the arc runs from 90 degrees down through 0 to -90, which is the same
  // direction as 270. That is 180 / 5 + 1 = 37 points, with index 18 at 0 degrees.
  const auto arc = drawn("reversed.ps", [] { peltalib::ppagcir_(10, 10, 2, 90, 270, -5); });
  ASSERT_EQ(arc.size(), 37u);
  EXPECT_EQ(arc[0], mv(10, 12));
  EXPECT_EQ(arc[18], ln(12, 10));
  EXPECT_EQ(arc[36], ln(10, 8));
  // A zero step draws only the first move.
  EXPECT_EQ(drawn("zero.ps", [] { peltalib::ppagcir_(10, 10, 2, 0, 90, 0); }),
            std::vector<std::string>{mv(12, 10)});
}

TEST(Arcs, FigureCircleIsClippedAtTheFrame) {
  const auto arc = drawn("figclip.ps", [] {
    unit_figure();
    peltalib::pfigcir_(9, 5, 2, 0, 360, 5);
  });
  // Starts outside (at x = 11): the first move is the entry point on x = 10.
  ASSERT_FALSE(arc.empty());
  // The frame's right edge is page x = 12, and (12 + 0.8) * 28.346457 = 362.83.
  EXPECT_TRUE(arc[0].ends_with("moveto"));
  EXPECT_TRUE(arc[0].starts_with("362.83 ")) << arc[0];
  // stof reads the first number of the line, the x coordinate, so this checks that no point lies
  // right of the frame.
  for (const auto& l : arc) EXPECT_LE(std::stof(l), 362.83f) << l;
  // Without figure limits there is no scale to convert with, and the stop comes from gfigsca_,
  // which is the name in the message.
  expect_fatal_document(
      "noscale.ps", [] { peltalib::pfigcir_(0, 0, 1, 0, 90, 5); }, "gfigsca_: scale x undefined");
}

TEST(Arcs, Ellipses) {
  // Semi-axes 3 and 1, a quarter turn per step.
  EXPECT_EQ(drawn("ellipse.ps", [] { peltalib::ppagell_(10, 10, 3, 1, 0, 0, 360, 90); }),
            (std::vector<std::string>{mv(13, 10), ln(10, 11), ln(7, 10), ln(10, 9), ln(13, 10)}));
  // A step against the direction draws the first move only; tilted by 30.
  EXPECT_EQ(drawn("backwards.ps", [] { peltalib::ppagell_(10, 10, 3, 1, 30, 90, 0, 10); }),
            std::vector<std::string>{"291.97 330.69 STP moveto"});
  // In figure units the semi-axes follow each axis's scale.
  EXPECT_EQ(drawn("figellipse.ps",
                  [] {
                    peltalib::dfigsiz_(10, 10);
                    peltalib::dfigori_(2, 2);
                    peltalib::dfiglim_(0, 20, 0, 5);
                    peltalib::pfigell_(10, 2.5f, 4, 1, 0, 0, 180, 90);
                  }),
            (std::vector<std::string>{mv(9, 7), ln(7, 9), ln(5, 7)}));
}

TEST(Arrows, OutlinePlacedByTailTipOrMiddle) {
  // Tip at (5, 5), pointing up: the tail is bodyl = 4 below it.
  EXPECT_EQ(drawn("arrow.ps", [] { peltalib::ppagarr_(5, 5, 1, 4, 0.5f, 1, 1, 90); }),
            (std::vector<std::string>{mv(5, 1), ln(5.25f, 1), ln(5.25f, 4), ln(5.5f, 4), ln(5, 5),
                                      ln(4.5f, 4), ln(4.75f, 4), ln(4.75f, 1), ln(5, 1)}));
  const auto tail = drawn("tail.ps", [] { peltalib::ppagarr_(5, 5, -1, 4, 0.5f, 1, 1, 0); });
  ASSERT_EQ(tail.size(), 9u);
  EXPECT_EQ(tail[0], mv(5, 5));
  EXPECT_EQ(tail[4], ln(9, 5));
  const auto middle = drawn("middle.ps", [] { peltalib::ppagarr_(5, 5, 0, 4, 0.5f, 1, 1, 0); });
  ASSERT_EQ(middle.size(), 9u);
  EXPECT_EQ(middle[0], mv(3, 5));
  EXPECT_EQ(middle[4], ln(7, 5));
  EXPECT_EQ(drawn("none.ps", [] { peltalib::ppagarr_(5, 5, 1, 0, 0, 1, 1, 0); }),
            std::vector<std::string>{});
  // In figure units: lengths on the x scale, widths on the y scale.
  const auto fig = drawn("figarrow.ps", [] {
    peltalib::dfigsiz_(10, 10);
    peltalib::dfigori_(2, 2);
    peltalib::dfiglim_(0, 20, 0, 5);
    peltalib::pfigarr_(0, 2.5f, -1, 8, 1, 2, 2, 0);
  });
  EXPECT_EQ(fig, (std::vector<std::string>{mv(2, 7), ln(2, 6), ln(5, 6), ln(5, 5), ln(6, 7),
                                           ln(5, 9), ln(5, 8), ln(2, 8), ln(2, 7)}));
}

TEST(Rectangles, RectangleCornerMarksAndRoundedCorners) {
  EXPECT_EQ(drawn("rect.ps", [] { peltalib::ppagrec_(1, 2, 3, 4); }),
            (std::vector<std::string>{mv(1, 2), ln(4, 2), ln(4, 6), ln(1, 6), ln(1, 2)}));
  EXPECT_EQ(drawn("corners.ps", [] { peltalib::ppagrco_(1, 2, 3, 4, 0.5f); }),
            (std::vector<std::string>{mv(1, 2.5f), ln(1, 2), ln(1.5f, 2), mv(3.5f, 2), ln(4, 2),
                                      ln(4, 2.5f), mv(4, 5.5f), ln(4, 6), ln(3.5f, 6), mv(1.5f, 6),
                                      ln(1, 6), ln(1, 5.5f)}));
  // Radius 0: the plain rectangle, each corner a degenerate arc on itself.
  const auto sharp = drawn("sharp.ps", [] { peltalib::ppagrro_(1, 2, 3, 4, 0); });
  ASSERT_EQ(sharp.size(), 4u * 19u + 4u);
  for (const auto& l : sharp) {
    const std::string xy = l.substr(0, l.size() - 11);
    EXPECT_TRUE(xy == "51.02 79.37" || xy == "51.02 192.76" || xy == "136.06 192.76" ||
                xy == "136.06 79.37")
        << l;
  }
  const auto round = drawn("round.ps", [] { peltalib::ppagrro_(1, 2, 3, 4, 1); });
  ASSERT_EQ(round.size(), 80u);
  EXPECT_EQ(round[0], mv(2, 2));   // bottom-left arc starts at 270 degrees
  EXPECT_EQ(round[18], ln(1, 3));  // and ends at 180
  EXPECT_EQ(round[19], ln(1, 5));  // up the left side
  EXPECT_EQ(round[20], mv(1, 5));  // the next arc starts where the pen stands
  EXPECT_EQ(round[39], ln(3, 6));  // along the top
  EXPECT_EQ(round[59], ln(4, 3));  // down the right side
  EXPECT_EQ(round[79], ln(2, 2));  // back along the bottom
}

TEST(Rectangles, FramesOfFigureAndPage) {
  const auto run = run_document("frames.ps", [] {
    unit_figure();
    peltalib::pfigfra_();
    peltalib::ppagfra_();
  });
  ASSERT_EQ(run.child.status, 0);
  EXPECT_EQ(body_lines(run),
            (std::vector<std::string>{"", "%PELTALIB: begin pfigfra_", mv(2, 2), ln(12, 2),
                                      ln(12, 12), ln(2, 12), ln(2, 2), "%PELTALIB: end   pfigfra_",
                                      "", "%PELTALIB: begin ppagfra_", "stroke", "", mv(0, 0),
                                      ln(19.4f, 0), ln(19.4f, 28.1f), ln(0, 28.1f), ln(0, 0),
                                      "%PELTALIB: end   ppagfra_", "stroke"}));
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(Geometry, RotationAndConversions) {
  float x = 0, y = 0;
  peltalib::cplarot_(1, 1, 90, 2, 1, x, y);
  EXPECT_NEAR(x, 1.0f, 1e-6f);
  EXPECT_NEAR(y, 2.0f, 1e-6f);
  // On the centre, or so near that the distance underflows: unchanged.
  peltalib::cplarot_(1, 1, 90, 1, 1, x, y);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 1.0f);
  peltalib::cplarot_(0, 0, 90, 1.0e-30f, 0, x, y);
  EXPECT_EQ(x, 1.0e-30f);
  EXPECT_EQ(y, 0.0f);

  const struct {
    float x, y, r, teta;
  } polar[] = {{0, -1, 1, 270}, {0, 0, 0, 0}, {1, 1, std::sqrt(2.0f), 45}, {-1, 0, 1, 180}};
  for (const auto& c : polar) {
    float r = -1, teta = -1;
    peltalib::ccarpol_(c.x, c.y, r, teta);
    EXPECT_FLOAT_EQ(r, c.r);
    EXPECT_FLOAT_EQ(teta, c.teta) << c.x << " " << c.y;
  }
  peltalib::cpolcar_(2, 90, x, y);
  EXPECT_NEAR(x, 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(y, 2.0f);

  const struct {
    float x, y, z, r, teta, phi;
  } spherical[] = {{0, 0, -2, 2, 180, 0},         {0, 0, 3, 3, 0, 0},
                   {1, 0, 0, 1, 90, 0},           {0, 1, 0, 1, 90, 90},
                   {-1, -1.0e-5f, 0, 1, 90, 180}, {0, 0, 0, 0, 0, 0}};
  for (const auto& c : spherical) {
    float r = -1, teta = -1, phi = -1;
    peltalib::ccarsph_(c.x, c.y, c.z, r, teta, phi);
    EXPECT_FLOAT_EQ(r, c.r);
    EXPECT_FLOAT_EQ(teta, c.teta) << c.x << " " << c.y << " " << c.z;
    EXPECT_FLOAT_EQ(phi, c.phi) << c.x << " " << c.y << " " << c.z;
  }
  float z = 0;
  peltalib::csphcar_(2, 60, 30, x, y, z);
  float r = 0, teta = 0, phi = 0;
  peltalib::ccarsph_(x, y, z, r, teta, phi);
  EXPECT_FLOAT_EQ(r, 2);
  EXPECT_NEAR(teta, 60, 1e-4);
  EXPECT_NEAR(phi, 30, 1e-4);
  peltalib::cvecmod_(3, 4, 12, r);
  EXPECT_EQ(r, 13.0f);
}

TEST(Geometry, Clamping) {
  const struct {
    float x, x1, x2, result;
  } cases[] = {{5, 0, 3, 3}, {-1, 0, 3, 0}, {2, 0, 3, 2}, {1, 3, 2, 2}};
  for (const auto& c : cases) {
    float x = c.x;
    peltalib::ubounds_(x, c.x1, c.x2);
    EXPECT_EQ(x, c.result);
    std::int32_t ix = static_cast<std::int32_t>(c.x);
    peltalib::uboundi_(ix, static_cast<std::int32_t>(c.x1), static_cast<std::int32_t>(c.x2));
    EXPECT_EQ(ix, static_cast<std::int32_t>(c.result));
  }
}

TEST(ArcThroughTwoPoints, CircleAndEllipse) {
  const float k = 0.017453292f;
  const struct {
    float x1, y1, x2, y2, a, b, xc, yc, tet1, tet2;
  } cases[] = {
      // Horizontal chords: the upper and the lower half.
      {1, 0, -1, 0, 1, 1, 0, 0, 0, 180},
      {-1, 0, 1, 0, 1, 1, 0, 0, 180, 360},
      {2, 0, -2, 0, 2, 1, 0, 0, 0, 180},
      // Centre (1, 1), from 30 to 100 degrees.
      {1 + 2 * std::cos(30 * k), 1 + 2 * std::sin(30 * k), 1 + 2 * std::cos(100 * k),
       1 + 2 * std::sin(100 * k), 2, 2, 1, 1, 30, 100},
      {1 + 2 * std::cos(30 * k), 1 + std::sin(30 * k), 1 + 2 * std::cos(100 * k),
       1 + std::sin(100 * k), 2, 1, 1, 1, 30, 100},
  };
  for (const auto& c : cases) {
    float xc = 0, yc = 0, tet1 = 0, tet2 = 0;
    if (c.a == c.b)
      peltalib::ccirarc_(c.x1, c.y1, c.x2, c.y2, c.a, xc, yc, tet1, tet2);
    else
      peltalib::cellarc_(c.x1, c.y1, c.x2, c.y2, c.a, c.b, xc, yc, tet1, tet2);
    EXPECT_NEAR(xc, c.xc, 1e-5f) << c.x1 << " " << c.y1;
    EXPECT_NEAR(yc, c.yc, 1e-5f) << c.x1 << " " << c.y1;
    EXPECT_NEAR(tet1, c.tet1, 1e-3f) << c.x1 << " " << c.y1;
    EXPECT_NEAR(tet2, c.tet2, 1e-3f) << c.x1 << " " << c.y1;
  }
}

// The same quarter circle and quarter ellipse at every scale: the centres
// found from the two ends agree only to the precision of the coordinates.
TEST(ArcThroughTwoPoints, SolvedAtEveryScale) {
  for (const float s : {1.0f, 10.0f, 100.0f, 1000.0f, 1.0e4f, 1.0e5f}) {
    float xc = -1, yc = -1, tet1 = 0, tet2 = 0;
    peltalib::ccirarc_(s, 0, 0, s, s, xc, yc, tet1, tet2);
    EXPECT_NEAR(xc, 0, 1e-5f * s) << s;
    EXPECT_NEAR(yc, 0, 1e-5f * s) << s;
    EXPECT_NEAR(tet1, 0, 1e-3f) << s;
    EXPECT_NEAR(tet2, 90, 1e-3f) << s;
    peltalib::cellarc_(2 * s + 3 * s, s, 2 * s, s + s, 3 * s, s, xc, yc, tet1, tet2);
    EXPECT_NEAR(xc, 2 * s, 1e-5f * s) << s;
    EXPECT_NEAR(yc, s, 1e-5f * s) << s;
    EXPECT_NEAR(tet1, 0, 1e-3f) << s;
    EXPECT_NEAR(tet2, 90, 1e-3f) << s;
  }
}

TEST(ArcThroughTwoPoints, NoArcOrSeveralArcsStop) {
  const auto circle = [](float x1, float y1, float x2, float y2, float r) {
    return [=] {
      float xc, yc, t1, t2;
      peltalib::ccirarc_(x1, y1, x2, y2, r, xc, yc, t1, t2);
    };
  };
  const auto ellipse = [](float x1, float y1, float x2, float y2, float a, float b) {
    return [=] {
      float xc, yc, t1, t2;
      peltalib::cellarc_(x1, y1, x2, y2, a, b, xc, yc, t1, t2);
    };
  };
  expect_fatal(circle(0, 0, 4, 0, 1), "ccirarc_:pas de solution !!!",
               " *** ccirarc_: radius below half the chord, r=   1.00000000     "
               "d/2=   2.00000000    \n");
  expect_fatal(circle(0, 0, 3, 4, -2), "ccirarc_:pas de solution !!!",
               " *** ccirarc_: radius below half the chord, r=  -2.00000000     "
               "d/2=   2.50000000    \n");
  expect_fatal(circle(1, 2, 1, 2, 1), "ccirarc_:pas de solution !!!",
               " *** ccirarc_: the two points are the same\n");
  expect_fatal(circle(0, 0, 0, 2.0e-5f, 2.0e-5f), "ccirarc_:plusieurs solutions !!! ");
  expect_fatal(ellipse(0, 0, 10, 0, 2, 1), "cellarc_:pas de solution !!!",
               " *** cellarc_: radius below half the chord, R=   2.00000000     "
               "d/2=   5.00000000    \n");
  expect_fatal(ellipse(0, 0, 1, 1, 0, 1), "cellarc_:pas de solution !!!",
               " *** cellarc_: a semi-axis is 0\n");
  expect_fatal(ellipse(1, 2, 1, 2, 1, 1), "cellarc_:pas de solution !!!",
               " *** cellarc_: the two points are the same\n");
  expect_fatal(ellipse(0, 0, 0, 2.0e-5f, 2.0e-5f, 1.0e-5f), "cellarc_:plusieurs solutions !!! ");
}

}  // namespace
