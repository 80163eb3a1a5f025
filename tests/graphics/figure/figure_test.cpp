// The figure frame: settings and their checks, the mapping to the page, and
// the segment clipped at the frame, checked against an independent
// computation of where each segment crosses the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "graphics/document_fixture.hpp"

namespace {

using graphics_test::body_lines;
using graphics_test::run_document;

// A figure of 10 x 10 cm at page (2, 2) with limits 0..10: one unit is 1 cm.
void unit_figure() {
  peltalib::dfigsiz_(10, 10);
  peltalib::dfigori_(2, 2);
  peltalib::dfiglim_(0, 10, 0, 10);
}

struct Move {
  std::string command;  // "moveto" or "lineto"
  double x, y;          // figure coordinates of the unit figure
};

// Keeps the lines of the form "x y STP command", in document order. Strokes, comments and empty
// lines fail the read or the STP test and are skipped.
std::vector<Move> parse_moves(const std::vector<std::string>& lines) {
  std::vector<Move> moves;
  for (const auto& l : lines) {
    std::istringstream in(l);
    double px = 0, py = 0;
    std::string stp, cmd;
    if (!(in >> px >> py >> stp >> cmd) || stp != "STP") continue;
    // Undoes the mapping to the page: 28.346457 points make a centimetre, the page starts 0.8 cm
    // in and unit_figure puts its origin 2 cm further. A written 22.68, page 0, comes back as -2.
    // This holds only for the unit figure, where one unit is 1 cm.
    moves.push_back({cmd, px / 28.346457 - 0.8 - 2.0, py / 28.346457 - 0.8 - 2.0});
  }
  return moves;
}

TEST(Figure, MappingExamples) {
  const auto r = testing_support::run_in_child([] {
    peltalib::dopegra_(17, testing_support::scratch_path("map.ps"));
    peltalib::dfigsiz_(14, 7);
    peltalib::dfigori_(3, 18);
    peltalib::dfiglim_(-10, 10, -5, 5);
    // 14 cm for 20 units and 7 cm for 10 make 0.7 cm a unit in both directions, so (0, 0) lands at
    // page (3 + 7, 18 + 3.5) = (10, 21.5). The other two points are corners of the frame.
    for (auto [fx, fy] : {std::pair{0.0f, 0.0f}, {-10.0f, -5.0f}, {10.0f, 5.0f}}) {
      float px = 0, py = 0;
      peltalib::cfigpag_(fx, fy, px, py);
      common::list_print(px, py);
    }
    peltalib::dfigsiz_(15, 7);
    // On a decade axis the limits 1 to 1000 span three decades over 15 cm, so figsca.ex is 3 / 15
    // = 0.2 decade per cm. x = 10 then lies 5 cm from the left edge, and cpagfig_ must turn that
    // page point back into 10.
    peltalib::dgrastyx(1);
    peltalib::dfiglim_(1, 1000, -5, 5);
    float px = 0, py = 0, fx = 0, fy = 0;
    peltalib::cfigpag_(10, 0, px, py);
    peltalib::cpagfig_(px, py, fx, fy);
    common::list_print(peltalib::figsca.ex, px - 3.0f, fx);
    // Starts at 7, which is neither answer, so a cfigout_ that left it unset would show. A point
    // on the limits counts as inside (0), one just beyond as outside (1).
    std::int32_t iout = 7;
    peltalib::cfigout_(1000, 5, iout);
    common::list_print(iout);
    peltalib::cfigout_(1000.5f, 5, iout);
    common::list_print(iout);
  });
  // Compares only what follows the opening banner line; whatever is printed up to there is
  // skipped.
  EXPECT_EQ(r.out.substr(r.out.find('\n', r.out.find(" PELTALIB / Begin")) + 1),
            common::list_text(10.0f, 21.5f) + "\n" + common::list_text(3.0f, 18.0f) + "\n" +
                common::list_text(17.0f, 25.0f) + "\n" + common::list_text(0.2f, 5.0f, 10.0f) +
                "\n" + common::list_text(0) + "\n" + common::list_text(1) + "\n");
}

TEST(Figure, SizeChecksAndDefaults) {
  const auto ok = testing_support::run_in_child([] {
    peltalib::dopegra_(17, testing_support::scratch_path("size.ps"));
    // Tick sizes set by hand do not survive a change of figure size: dfigsiz_ puts tgm back to
    // unifig / 60. The size asked for sits on two bounds, the full page width and a hundredth of
    // the page height, and both are accepted.
    peltalib::dstisiz_(1, 1);
    peltalib::dfigsiz_(peltalib::pagsiz.tpx, peltalib::pagsiz.tpy / 100.0f);
    common::list_print("tgm", peltalib::stisiz.tgm, peltalib::biggra.unifig / 60.0f);
  });
  EXPECT_EQ(ok.status, 0);
  EXPECT_NE(ok.out.find(" tgm "), std::string::npos);
  const std::string tgm_line = ok.out.substr(ok.out.find(" tgm "));
  // The comparison is made on text: each printed number fills 17 characters, and the first field
  // starts after the 4 characters of " tgm".
  const std::string value = tgm_line.substr(4, 17);
  EXPECT_EQ(tgm_line.substr(4 + 17, 17), value);  // back at unifig/60 after the size change

  const auto small = testing_support::run_in_child([] {
    peltalib::dopegra_(17, testing_support::scratch_path("small.ps"));
    // 0.1 cm is below a hundredth of the page width, 19.4 / 100 = 0.194, so the run prints the two
    // values compared and ends with status 1.
    peltalib::dfigsiz_(0.1f, 5);
  });
  EXPECT_EQ(small.status, 1);
  EXPECT_NE(small.out.find("\n PELTALIB: *** WARNING !!!\n" + common::list_text("figsix=", 0.1f) +
                           "\n" + common::list_text("tpx=   ", 19.4f) +
                           "\n\n *** PELTALIB: ERROR "
                           "!!!\n     dfigsiz_: taille x de la fig. inf. a tpagx/100\n"),
            std::string::npos);
}

TEST(Figure, SetterMessages) {
  struct Case {
    std::function<void()> call;
    const char* message;
  };
  // Some entries sit on the edge of a rule: an origin at 19.4, the page width itself, is already
  // refused. dfiglim_(1, 1, 5, 0) is wrong on both axes and must name x, so x has to be checked
  // first. gfigsca_ stops because its run has set no limits.
  const Case cases[] = {
      {[] { peltalib::dfigsiz_(5, 0.2f); }, "dfigsiz_: taille y de la fig. inf. a tpagy/100"},
      {[] { peltalib::dfigsiz_(20, 5); }, "dfigsiz_: taille x de la fig. sup. a tapagx"},
      {[] { peltalib::dfigsiz_(5, 29); }, "dfigsiz_: taille y de la fig. sup. a tapagy"},
      {[] { peltalib::dfigorix(19.4f); }, "dfigorix: ox > size of page x"},
      {[] { peltalib::dfigoriy(28.1f); }, "dfigoriy: oy > size of page y"},
      {[] { peltalib::dfiglim_(1, 1, 5, 0); }, "dfiglimx: bornes x identiques"},
      {[] { peltalib::dfiglim_(2, 1, 0, 1); }, "dfiglimx: x1 plus grand que x2"},
      {[] { peltalib::dfiglim_(0, 1, 1, 1); }, "dfiglimy: bornes y identiques"},
      {[] { peltalib::dfiglim_(0, 1, 3, 1); }, "dfiglimy: y1 plus grand que y2"},
      {[] { peltalib::dfigrad_(-1, 0); }, "dfigrad_: irevx only 0 or 1"},
      {[] { peltalib::dfigrad_(0, 2); }, "dfigrad_: irevy only 0 or 1"},
      {[] {
         float x, y;
         peltalib::gfigsca_(x, y);
       },
       "gfigsca_: scale x undefined"},
  };
  for (const auto& c : cases) {
    const auto run = run_document("setter.ps", c.call, false);
    EXPECT_EQ(run.child.status, 1) << c.message;
    EXPECT_NE(run.child.out.find(std::string("\n     ") + c.message + "\n"), std::string::npos)
        << c.message << "\n"
        << run.child.out;
    // A fatal stop still closes the document: the PostScript end marker must be its last line.
    EXPECT_EQ(run.lines.back(), "%%EOF");
  }
}

// Visible part of the segment F->T in [0,10]^2 by the Liang-Barsky method,
// in double precision: returns false when no part is inside.
bool visible_part(double xf, double yf, double xt, double yt, double& t0, double& t1) {
  t0 = 0;
  t1 = 1;
  const double dx = xt - xf, dy = yt - yf;
  // The entries stand for the left, right, bottom and top edges. q is how far F lies inside an
  // edge and p how far the segment moves towards it, so the crossing is at t = q / p. A negative p
  // enters and can only raise t0; a positive p leaves and can only lower t1. From (5, 5) to (15,
  // 7) the right edge gives 5 / 10 = 0.5 and the top 5 / 2 = 2.5, so the exit is at (10, 6).
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {xf - 0, 10 - xf, yf - 0, 10 - yf};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge there is no crossing to compute, and dividing by p would be
    // meaningless: the segment is either wholly beyond the edge or not limited by it.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
    } else {
      const double r = q[i] / p[i];
      if (p[i] < 0)
        t0 = std::max(t0, r);
      else
        t1 = std::min(t1, r);
    }
  }
  // Equality counts as visible: (10, 10) to (12, 12) touches the frame in one point, with t0 = t1
  // = 0.
  return t0 <= t1;
}

TEST(Figure, ClippedSegmentsAgreeWithAnIndependentClipping) {
  struct Segment {
    float xf, yf, xt, yt;
  };
  const Segment segments[] = {
      {2, 2, 8, 5},     {5, 5, 15, 7},  {5, 5, -5, 3},  {5, 5, 7, 15},  {5, 5, 3, -5},
      {5, 5, 15, 20},   {5, 5, 25, 11}, {5, 5, 15, 15}, {15, 7, 5, 5},  {-5, 3, 5, 5},
      {7, 15, 5, 5},    {15, 20, 5, 5}, {-5, -5, 5, 5}, {12, 3, 15, 4}, {-5, 5, 15, 5},
      {5, 5, 5, 15},    {5, -5, 5, 5},  {5, 5, 15, 5},  {-4, 12, 3, 4}, {1, 9, -30, 10.5f},
      {10, 10, 12, 12}, {0, 0, 10, 10}, {9, 1, 12, -8}, {-2, 14, 4, 6}, {3, -1, 3, 10}};
  const auto run = run_document("clip.ps", [&] {
    unit_figure();
    for (const auto& s : segments) {
      // The marker keeps the cases apart even when a segment writes nothing.
      peltalib::sdr_wfilcom("case");
      std::int32_t iout = 0;
      peltalib::cfigout_(s.xf, s.yf, iout);
      // The pen is placed only when F is inside; otherwise pfigpmoc has to write its own moveto at
      // the point of entry.
      if (iout == 0) peltalib::dfigppo_(s.xf, s.yf);
      peltalib::pfigpmoc(s.xf, s.yf, s.xt, s.yt);
    }
  });
  // Split the drawing into the cases.
  std::vector<std::vector<std::string>> per_case;
  for (const auto& l : body_lines(run)) {
    if (l == "%PELTALIB: case")
      per_case.emplace_back();
    else if (!per_case.empty())
      per_case.back().push_back(l);
  }
  ASSERT_EQ(per_case.size(), std::size(segments));
  for (std::size_t i = 0; i < std::size(segments); ++i) {
    const auto& s = segments[i];
    auto moves = parse_moves(per_case[i]);
    const bool from_in = s.xf >= 0 && s.xf <= 10 && s.yf >= 0 && s.yf <= 10;
    const bool to_in = s.xt >= 0 && s.xt <= 10 && s.yt >= 0 && s.yt <= 10;
    if (from_in) {
      ASSERT_FALSE(moves.empty()) << "case " << i;
      moves.erase(moves.begin());  // the pen placed at F
    }
    double t0 = 0, t1 = 0;
    const bool seen = visible_part(s.xf, s.yf, s.xt, s.yt, t0, t1);
    auto at = [&](double t) {
      return std::pair{s.xf + t * (s.xt - s.xf), s.yf + t * (s.yt - s.yf)};
    };
    // Stays empty when both ends are outside. That includes (-5, 5) to (15, 5), which crosses the
    // whole frame and is still expected to write nothing.
    std::vector<Move> expected;
    if (from_in && to_in) {
      expected = {{"lineto", s.xt, s.yt}};
    } else if (from_in) {
      ASSERT_TRUE(seen);
      const auto [ex, ey] = at(t1);
      expected = {{"lineto", ex, ey}};
      const bool out_x = s.xt < 0 || s.xt > 10, out_y = s.yt < 0 || s.yt > 10;
      // With T beyond the limits in both directions, the pen goes on from the exit point to the
      // corner on T's side. (9, 1) to (12, -8) leaves at t = 1/9, near (9.33, 0), and then runs to
      // (10, 0).
      if (out_x && out_y)
        expected.push_back({"lineto", s.xt < 0 ? 0.0 : 10.0, s.yt < 0 ? 0.0 : 10.0});
    } else if (to_in) {
      ASSERT_TRUE(seen);
      const auto [ex, ey] = at(t0);
      expected = {{"moveto", ex, ey}, {"lineto", s.xt, s.yt}};
    }
    // The counts must agree before the loop uses the same index in both vectors.
    ASSERT_EQ(moves.size(), expected.size()) << "case " << i;
    for (std::size_t k = 0; k < moves.size(); ++k) {
      EXPECT_EQ(moves[k].command, expected[k].command) << "case " << i;
      EXPECT_NEAR(moves[k].x, expected[k].x, 2e-3) << "case " << i << " move " << k;
      EXPECT_NEAR(moves[k].y, expected[k].y, 2e-3) << "case " << i << " move " << k;
    }
  }
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(Figure, SegmentGrazingTheCornerEndsAtTheCorner) {
  // In single precision both crossings of this segment fall just outside the
  // frame, although it leaves through the corner (10, 10).
  const float xf = 9.29083252f, yf = 7.57546043f, xt = 10.262392f, yt = 10.8970795f;
  const auto run = run_document("graze.ps", [&] {
    unit_figure();
    peltalib::dfigppo_(xf, yf);
    peltalib::pfigpmoc(xf, yf, xt, yt);
    peltalib::pfigpmoc(xt, yt, xf, yf);
  });
  const auto moves = parse_moves(body_lines(run));
  // The four moves are the pen placed at F, the line out to the corner, the moveto back at the
  // corner and the line to F. Unlike the general case, no second lineto to the corner follows the
  // exit.
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_EQ(moves[1].command, "lineto");
  EXPECT_NEAR(moves[1].x, 10, 1e-3);
  EXPECT_NEAR(moves[1].y, 10, 1e-3);
  EXPECT_EQ(moves[2].command, "moveto");
  EXPECT_NEAR(moves[2].x, 10, 1e-3);
  EXPECT_NEAR(moves[2].y, 10, 1e-3);
}

TEST(Figure, ClippingOffDrawsSegmentsInFull) {
  const auto run = run_document("noclip.ps", [] {
    unit_figure();
    peltalib::dfigout_("yes");
    peltalib::dfigppo_(5, 5);
    peltalib::pfigpmoc(5, 5, 15, 7);
    peltalib::dfigout_("no");
    // With clipping on again and both ends outside, this call adds nothing, which is why two moves
    // remain: the start and the unclipped end at (15, 7).
    peltalib::pfigpmoc(15, 7, 20, 9);
  });
  const auto moves = parse_moves(body_lines(run));
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_NEAR(moves[1].x, 15, 1e-3);
  EXPECT_NEAR(moves[1].y, 7, 1e-3);
}

}  // namespace
