// Decade axes and time axes: ticks and powers of ten read back from the
// document and compared with positions worked out by hand, the clock steps
// and labels of the time graduations, and every message with its exact text.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "graphics/document_fixture.hpp"
#include "graphics/drawn_items.hpp"

namespace {

using graphics_test::body_lines;
using graphics_test::DrawnText;
using graphics_test::parse_drawing;
using graphics_test::placed;
using graphics_test::run_document;
using graphics_test::section;
using graphics_test::Segment;

// Ticks of a decade axis starting at `origin`, `decades` decades of `step`
// cm: a big tick at every power of ten, and at log10(j) of each decade for
// j = 1..10 a small one (j = 1 and 10 fall on the big ticks, and are drawn
// again). `tick` makes the segment of a tick at a position.
void decade_ticks(std::vector<Segment>& out, double origin, double step, int decades, double big,
                  double small, const std::function<Segment(double, double)>& tick) {
  for (int d = 0; d <= decades; ++d) {
    out.push_back(tick(origin + d * step, big));
    for (int j = 1; j <= (d < decades ? 10 : 1); ++j)
      out.push_back(tick(origin + step * (d + std::log10(j)), small));
  }
}

// "10" at `x`, `y` (left-aligned, width 0.55 of the size) and its exponent
// raised after it (0.4 of the size), shifted 1.3 instead of 1.4 "10" widths
// when negative.
void power_of_ten(std::vector<DrawnText>& out, double x, double y, double size, int e) {
  out.push_back({"10", x, y, 0});
  out.push_back({std::to_string(e), x + (e >= 0 ? 1.4 : 1.3) * 0.55 * size, y + 0.6 * size, 0});
}

TEST(DecadeAxes, PageAxisFromOneToAThousand) {
  // The powers of ten stand dga + 0.7 of their height below the axis,
  // whatever the sign of dga.
  for (const float dga : {0.5f, 0.0f, -0.5f}) {
    const auto run = run_document(
        "decades.ps", [dga] { peltalib::ppagaxlx(2, 5, 9, 1, 1000, 0.3f, 0.15f, 0.4f, dga); });
    ASSERT_EQ(run.child.status, 0);
    testing_support::expect_ghostscript_accepts(run.path);
    // Three decades of 3 cm; the powers of ten of height 0.4 centred half a
    // size left of the tick and dga + 0.7 * 0.4 below the axis: "10" starts
    // 0.4 left and 0.2 lower still.
    std::vector<Segment> ticks;
    decade_ticks(ticks, 2, 3, 3, 0.3, 0.15, [](double x, double l) {
      return Segment{x, 5, x, 5 - l};
    });
    ticks.push_back({2, 5, 11, 5});
    std::vector<DrawnText> texts;
    for (int e = 0; e <= 3; ++e) power_of_ten(texts, 2 + 3 * e - 0.4, 5 - dga - 0.28 - 0.2, 0.4, e);
    const auto d = parse_drawing(body_lines(run));
    graphics_test::expect_same_segments(d.segments, ticks);
    graphics_test::expect_same_texts(d.texts, texts);
  }
}

TEST(DecadeAxes, FigureAxesOnAllFourSides) {
  const auto run = run_document("log_figure.ps", [] {
    peltalib::dfigsiz_(9, 6);
    peltalib::dfigori_(3, 10);
    peltalib::dgrasty_(1, 1);
    peltalib::dfiglim_(1, 1000, 0.01f, 100);
    peltalib::pfiggrlx(1);
    peltalib::pfiggrly(1);
    common::list_print("state", peltalib::grasiz.dgxax, peltalib::grasiz.dgyay,
                       peltalib::grasiz.ncgrax, peltalib::grasiz.ncgray);
  });
  ASSERT_EQ(run.child.status, 0);
  testing_support::expect_ghostscript_accepts(run.path);
  const auto lines = body_lines(run);
  // Diagonal sqrt(117); ticks 1/60 and 1/120 of it, logarithmic values 1/30.
  const double u = std::sqrt(117.0), tgm = u / 60, tpm = u / 120, tg = u / 30;
  {
    // Bottom outside with the values 1.4 big ticks below it, top inside.
    const auto d = parse_drawing(section(lines, "pfiggrlx"));
    std::vector<Segment> ticks;
    decade_ticks(ticks, 3, 3, 3, tgm, tpm, [](double x, double l) {
      return Segment{x, 16, x, 16 - l};
    });
    ticks.push_back({3, 16, 12, 16});
    decade_ticks(ticks, 3, 3, 3, tgm, tpm, [](double x, double l) {
      return Segment{x, 10, x, 10 - l};
    });
    ticks.push_back({3, 10, 12, 10});
    graphics_test::expect_same_segments(d.segments, ticks);
    std::vector<DrawnText> texts;
    for (int e = 0; e <= 3; ++e)
      power_of_ten(texts, 3 + 3 * e - tg, 10 - 1.4 * tgm - 0.7 * tg - 0.5 * tg, tg, e);
    graphics_test::expect_same_texts(d.texts, texts);
  }
  {
    // Four decades of 1.5 cm; both sides inside; values right-aligned half
    // a big tick left of the axis, 0.3 of their height below the tick.
    const auto d = parse_drawing(section(lines, "pfiggrly"));
    std::vector<Segment> ticks;
    decade_ticks(ticks, 10, 1.5, 4, tgm, tpm, [](double y, double l) {
      return Segment{12, y, 12 - l, y};
    });
    ticks.push_back({12, 10, 12, 16});
    decade_ticks(ticks, 10, 1.5, 4, tgm, tpm, [](double y, double l) {
      return Segment{3, y, 3 + l, y};
    });
    ticks.push_back({3, 10, 3, 16});
    graphics_test::expect_same_segments(d.segments, ticks);
    std::vector<DrawnText> texts;
    for (int e = -2; e <= 2; ++e)
      power_of_ten(texts, 3 - 0.5 * tgm - 1.55 * tg, 10 + 1.5 * (e + 2) - 0.3 * tg, tg, e);
    graphics_test::expect_same_texts(d.texts, texts);
  }
  EXPECT_NE(run.child.out.find(
                common::list_text("state", static_cast<float>(1.4f * (std::sqrt(117.0f) / 60.0f)),
                                  static_cast<float>(0.5f * (std::sqrt(117.0f) / 60.0f)), 2, 3)),
            std::string::npos)
      << run.child.out;
}

TEST(DecadeAxes, ValuesOnTopAndRight) {
  const auto run = run_document("log_top_right.ps", [] {
    peltalib::dfigsiz_(9, 6);
    peltalib::dfigori_(3, 10);
    peltalib::dgrasty_(1, 1);
    peltalib::dfiglim_(1, 1000, 0.01f, 100);
    peltalib::dgrapos_("t", "r");
    peltalib::dstipos_("io", "io");
    peltalib::pfiggrlx(1);
    peltalib::pfiggrly(1);
  });
  ASSERT_EQ(run.child.status, 0);
  testing_support::expect_ghostscript_accepts(run.path);
  const auto lines = body_lines(run);
  const double u = std::sqrt(117.0), tgm = u / 60, tpm = u / 120, tg = u / 30;
  {
    // Bottom inside and top outside, both pointing up; the powers of ten
    // at the top, 1.4 big ticks above it less 0.7 of their height, as below
    // a bottom axis (the block thus reaches across the axis line).
    const auto d = parse_drawing(section(lines, "pfiggrlx"));
    std::vector<Segment> ticks;
    decade_ticks(ticks, 3, 3, 3, tgm, tpm, [](double x, double l) {
      return Segment{x, 10, x, 10 + l};
    });
    ticks.push_back({3, 10, 12, 10});
    decade_ticks(ticks, 3, 3, 3, tgm, tpm, [](double x, double l) {
      return Segment{x, 16, x, 16 + l};
    });
    ticks.push_back({3, 16, 12, 16});
    graphics_test::expect_same_segments(d.segments, ticks);
    std::vector<DrawnText> texts;
    for (int e = 0; e <= 3; ++e)
      power_of_ten(texts, 3 + 3 * e - tg, 16 + 1.4 * tgm - 0.7 * tg - 0.5 * tg, tg, e);
    graphics_test::expect_same_texts(d.texts, texts);
  }
  {
    // Right ticks outside; values left-aligned 1.4 big ticks right of it.
    const auto d = parse_drawing(section(lines, "pfiggrly"));
    std::vector<Segment> ticks;
    decade_ticks(ticks, 10, 1.5, 4, tgm, tpm, [](double y, double l) {
      return Segment{3, y, 3 + l, y};
    });
    ticks.push_back({3, 10, 3, 16});
    decade_ticks(ticks, 10, 1.5, 4, tgm, tpm, [](double y, double l) {
      return Segment{12, y, 12 + l, y};
    });
    ticks.push_back({12, 10, 12, 16});
    graphics_test::expect_same_segments(d.segments, ticks);
    std::vector<DrawnText> texts;
    for (int e = -2; e <= 2; ++e)
      power_of_ten(texts, 12 + 1.4 * tgm, 10 + 1.5 * (e + 2) - 0.3 * tg, tg, e);
    graphics_test::expect_same_texts(d.texts, texts);
  }
}

TEST(DecadeAxes, WithoutValuesOrSticks) {
  const auto run = run_document("log_bare.ps", [] {
    peltalib::dfigsiz_(9, 6);
    peltalib::dfigori_(3, 10);
    peltalib::dgrasty_(1, 1);
    peltalib::dfiglim_(1, 1000, 0.01f, 100);
    peltalib::dstipos_("o ", "  ");
    peltalib::pfiggrlx(0);  // bottom ticks only
    peltalib::pfiggrly(1);  // no sticks: nothing, not even values
  });
  ASSERT_EQ(run.child.status, 0);
  testing_support::expect_ghostscript_accepts(run.path);
  const auto lines = body_lines(run);
  const double u = std::sqrt(117.0);
  std::vector<Segment> ticks;
  decade_ticks(ticks, 3, 3, 3, u / 60, u / 120, [](double x, double l) {
    return Segment{x, 10, x, 10 - l};
  });
  ticks.push_back({3, 10, 12, 10});
  const auto x = parse_drawing(section(lines, "pfiggrlx"));
  graphics_test::expect_same_segments(x.segments, ticks);
  EXPECT_TRUE(x.texts.empty());
  const auto y = parse_drawing(section(lines, "pfiggrly"));
  EXPECT_TRUE(y.segments.empty());
  EXPECT_TRUE(y.texts.empty());
}

std::string power_message(const std::string& message, float mantissa) {
  return common::list_text(message) + "\n" +
         common::list_text("mantisse=", mantissa, " mant-0.1=", mantissa - 0.1f, " > 1.e-6") + "\n";
}

TEST(DecadeAxes, Messages) {
  graphics_test::expect_document_stop(
      [] { peltalib::ppagaxlx(2, 5, 9, 2, 1000, 0.3f, 0.15f, 0.4f, 0.5f); },
      "ppagaxlx: x1 must be a power of 10",
      power_message("ppagaxlx: x1 must be a power of 10", 0.2f));
  graphics_test::expect_document_stop(
      [] { peltalib::ppagaxlx(2, 5, 9, 1, 500, 0.3f, 0.15f, 0.4f, 0.5f); },
      "ppagaxlx: x2 must be a power of 10",
      power_message("ppagaxlx: x2 must be a power of 10", 0.5f));
  graphics_test::expect_document_stop(
      [] { peltalib::ppagaxly(2, 5, 9, 3, 100, 0.3f, 0.15f, 0.4f, 0.5f); },
      "ppagaxly: y1 must be a power of 10",
      power_message("ppagaxly: y1 must be a power of 10", 0.3f));
  graphics_test::expect_document_stop(
      [] { peltalib::ppagaxly(2, 5, 9, 1, 300, 0.3f, 0.15f, 0.4f, 0.5f); },
      "ppagaxly: y2 must be a power of 10",
      power_message("ppagaxly: y2 must be a power of 10", 0.3f));
  const auto figure = [](float x1, float y1, int style) {
    peltalib::dfigsiz_(9, 6);
    peltalib::dgrasty_(style, style);
    peltalib::dfiglim_(x1, 100, y1, 100);
  };
  // The lower bound is tested before the style.
  graphics_test::expect_document_stop(
      [&] {
        figure(0, 1, 0);
        peltalib::pfiggrlx(1);
      },
      "pfiggrlx: lower bound x1<0. Not with log. plot.", "");
  graphics_test::expect_document_stop(
      [&] {
        figure(1, 1, 0);
        peltalib::pfiggrlx(1);
      },
      "pfiggrlx: grad. style not defines as log", "");
  graphics_test::expect_document_stop(
      [&] {
        figure(1, -1, 0);
        peltalib::pfiggrly(1);
      },
      "pfiggrly: lower bound y1<0. Not with log plot.", "");
  graphics_test::expect_document_stop(
      [&] {
        figure(1, 1, 0);
        peltalib::pfiggrly(1);
      },
      "pfiggrly: grad. style not defines as log", "");
}

// cfiggrah in a child: what it prints, its results, and the labels.
std::string time_graduations(float t1, float t2, int capacity = 20) {
  const auto r = testing_support::run_in_child([=] {
    float a = t1, b = t2, valdt = 0;
    std::vector<float> valgra(static_cast<std::size_t>(capacity));
    std::vector<std::string> titgra(static_cast<std::size_t>(capacity), std::string(8, '#'));
    std::int32_t nbgma = capacity, nbpma = 0;
    peltalib::cfiggrah(a, b, valgra, titgra, valdt, nbgma, nbpma);
    common::list_print("times", a, b);
    common::list_print("steps", valdt, nbgma, nbpma);
    std::string labels = "labels";
    for (int i = 0; i < nbgma; ++i) labels += " [" + titgra[static_cast<std::size_t>(i)] + "]";
    common::print_line(labels);
    common::list_print("values", valgra[0], valgra[static_cast<std::size_t>(nbgma - 1)]);
  });
  EXPECT_EQ(r.status, 0) << r.out;
  return r.out;
}

TEST(TimeGraduations, OneHourInTenMinuteSteps) {
  const std::string out = time_graduations(10.0f, 11.0f);
  const float tol = (11.0f - 10.0f) * 0.1f / 15.0f;
  EXPECT_EQ(out, common::list_text("roundt1t2: t1,t2 initial=", 10.0f, 11.0f) + "\n" +
                     common::list_text("    tol= ", tol, " soit   ", tol * 3600.0f, " sec") + "\n" +
                     common::list_text("roundt1t2: t1,t2 rounded=", 10.0f, 11.0f) + "\n" +
                     common::list_text("times", 10.0f, 11.0f) + "\n" +
                     common::list_text("steps", 10.0f / 60.0f, 8, 5) + "\n" +
                     "labels [ 10     ] [10:10   ] [10:20   ] [10:30   ] [10:40   ] [10:50   ] [ "
                     "11     ] [11:10   ]\n" +
                     common::list_text("values", 10.0f, 10.0f + 7.0f * (10.0f / 60.0f)) + "\n");
}

TEST(TimeGraduations, StepsFromSecondsToHours) {
  // 20 hours: 3-hour steps, six small steps, one graduation past the end.
  // Over such a span the end, already a whole minute, still moves up to the
  // next one (it lies within the rounding tolerance of 8 minutes).
  std::string out = time_graduations(0.0f, 20.0f);
  EXPECT_NE(out.find(common::list_text("times", 0.0f, 20.0f + 1.0f / 60.0f) + "\n" +
                     common::list_text("steps", 3.0f, 8, 6)),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("labels [ 00     ] [ 03     ] [ 06     ] [ 09     ] [ 12     ] [ 15     ] [ "
                     "18     ] [ 21     ]"),
            std::string::npos);
  // 12 hours: 2-hour steps with four small steps; 30 minutes: 10 minutes.
  out = time_graduations(6.0f, 18.0f);
  EXPECT_NE(out.find(common::list_text("steps", 2.0f, 8, 4)), std::string::npos) << out;
  out = time_graduations(9.5f, 10.0f);
  EXPECT_NE(out.find("labels [09:30   ] [09:40   ] [09:50   ] [ 10     ] [10:10   ]"),
            std::string::npos)
      << out;
  // The step is the coarsest that leaves two intervals; beyond eight hours
  // it grows by the count of whole hours (the end first moves up a minute).
  struct Case {
    float t1, t2, step;
    int count, small;
  };
  for (const Case& c :
       {Case{10.0f, 10.1f, 2.0f / 60.0f, 5, 4},
        Case{10.0f, 10.0f + 3.0f / 60.0f, 1.0f / 60.0f, 5, 6}, Case{0.0f, 16.0f, 2.0f, 10, 4},
        Case{0.0f, 17.0f, 3.0f, 7, 6}, Case{0.0f, 30.0f, 6.0f, 7, 6},
        Case{0.0f, 60.0f, 12.0f, 7, 6}, Case{0.0f, 200.0f, 24.0f, 10, 6}}) {
    out = time_graduations(c.t1, c.t2);
    EXPECT_NE(out.find(common::list_text("steps", c.step, c.count, c.small)), std::string::npos)
        << out;
  }
  // Ends within a tenth of a fifteenth of the span from a whole minute are
  // moved onto it.
  out = time_graduations(10.0001f, 10.9999f);
  EXPECT_NE(out.find(common::list_text("roundt1t2: t1,t2 rounded=", 10.0f, 11.0f)),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(common::list_text("times", 10.0f, 11.0f)), std::string::npos) << out;
}

// Labels are the integer parts of the hours, minutes and seconds, the last
// two with a tolerance of 0.001.
TEST(TimeGraduations, ClockLabels) {
  // 40 seconds from 10:30 in 10-second steps. 10:30:20 is held as
  // 10.5055552 h, 1.5 ms short, beyond the tolerance: it reads 10:30:19.
  std::string out = time_graduations(10.5f, 10.5f + 40.0f / 3600.0f);
  EXPECT_NE(out.find("labels [10:30   ] [10:30:10] [10:30:19] [10:30:30] [10:30:40] [10:30:50]"),
            std::string::npos)
      << out;
  // At 512 hours a float is known to 0.11 s: 512:06 is held as 512.099976 h,
  // 0.09 s short of the minute, and is labelled with that minute, not as
  // 512:05:59.
  out = time_graduations(512.0f, 512.0f + 4.0f / 60.0f);
  EXPECT_NE(out.find("labels [ 512    ] [512:02  ] [512:04  ] [512:06  ]\n"), std::string::npos)
      << out;
  // Negative times keep their sign, and their minutes are those of their
  // magnitude: 5-minute steps from -10:10.
  out = time_graduations(-10.25f, -10.0f);
  EXPECT_NE(out.find("labels [-10:10  ] [-10:05  ] [ -10    ] [-09:55  ] [-09:50  ]\n"),
            std::string::npos)
      << out;
}

TEST(TimeGraduations, TooShortADurationStopsAfterClosingTheDocument) {
  const float t2 = 10.0f + 1.0f / 3600.0f;
  const auto run = run_document(
      "short.ps",
      [&] {
        float a = 10.0f, b = t2, valdt = 0;
        std::vector<float> valgra(20);
        std::vector<std::string> titgra(20, std::string(8, ' '));
        std::int32_t nbgma = 20, nbpma = 0;
        peltalib::pfigfra_();
        peltalib::cfiggrah(a, b, valgra, titgra, valdt, nbgma, nbpma);
      },
      false);
  EXPECT_EQ(run.child.status, 1);
  EXPECT_EQ(run.child.err,
            graphics_test::stopped_with(run, "COGRATIM        *** ABORTED ! T2-T1 < 2S      ***"));
  const std::string tail = common::list_text("***  cfiggrah: duration.lt.2 s.") + "\n" +
                           common::list_text("   t1,t2 (hours)=", 10.0f, t2) + "\n" +
                           common::list_text("   duration (mn)=", (t2 - 10.0f) * 60.0f) + "\n" +
                           common::list_text("***   arret brutal, pas de .ps") + "\n";
  ASSERT_GE(run.child.out.size(), tail.size());
  EXPECT_EQ(run.child.out.substr(run.child.out.size() - tail.size()), tail);
  // Closed all the same: what was drawn stays readable.
  EXPECT_NE(run.ps.find("%PELTALIB: end   pfigfra_"), std::string::npos);
  EXPECT_TRUE(run.ps.ends_with("%%EOF\n"));
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(TimeGraduations, ArraysTooSmallAreFatal) {
  const auto r = testing_support::run_in_child([] {
    float a = 10.0f, b = 11.0f, valdt = 0;
    std::vector<float> valgra(20);
    std::vector<std::string> titgra(7, std::string(8, ' '));  // eight needed
    std::int32_t nbgma = 20, nbpma = 0;
    peltalib::cfiggrah(a, b, valgra, titgra, valdt, nbgma, nbpma);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(common::list_text("*** cfiggrah: graduations=", 8, " room for=", 7) +
                       "\n\n *** PELTALIB: ERROR !!!\n     cfiggrah: valgra or titgra too small\n"),
            std::string::npos)
      << r.out;
  // Nor does the axis read past the arrays it is given.
  const auto run = run_document(
      "short_arrays.ps",
      [] {
        peltalib::dfiglim_(10, 11, 0, 1);
        const std::vector<float> valgra = {10, 10.5f, 11};
        const std::vector<std::string> titgra = {" 10", "10:30"};
        peltalib::pfiggrah(valgra, titgra, 0.5f, 3, 5);
      },
      false);
  EXPECT_EQ(run.child.status, 1);
  EXPECT_NE(run.child.out.find("     pfiggrah: nbgma larger than valgra or titgra\n"),
            std::string::npos)
      << run.child.out;
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(TimeAxis, TicksAndClockLabels) {
  const auto run = run_document("time_axis.ps", [] {
    peltalib::dfigsiz_(11, 4);
    peltalib::dfigori_(2, 10);
    peltalib::dfiglim_(9.95f, 11.05f, 0, 1);
    float t1 = 10, t2 = 11, valdt = 0;
    std::vector<float> valgra(20);
    std::vector<std::string> titgra(20, std::string(8, ' '));
    std::int32_t nbgma = 20, nbpma = 0;
    peltalib::cfiggrah(t1, t2, valgra, titgra, valdt, nbgma, nbpma);
    peltalib::pfiggrah(valgra, titgra, valdt, nbgma, nbpma);
    peltalib::dgrasizx(0.0005f);
    peltalib::pfiggrah(valgra, titgra, valdt, nbgma, nbpma);  // ticks only
    // Graduations that start right of the frame: the small ticks before
    // them stop at its right edge.
    const std::vector<float> late = {11.2f, 11.4f};
    peltalib::pfiggrah(late, titgra, 0.2f, 2, 5);
  });
  ASSERT_EQ(run.child.status, 0);
  testing_support::expect_ghostscript_accepts(run.path);
  const auto lines = body_lines(run);
  // 10 cm per hour from 9.95 h at x = 2: graduations every 10 minutes
  // (5/3 cm) from x = 2.5 to 12.5, small ticks every 2 minutes (1/3 cm)
  // from 2.5 - 1/3 to 12.5 + 1/3. Bottom ticks outside, top ticks inside.
  const double u = std::sqrt(137.0), tgm = u / 60, tpm = u / 120, tg = u / 60;
  std::vector<Segment> ticks;
  const auto pair = [&](double x, double l) {
    ticks.push_back({x, 10, x, 10 - l});
    ticks.push_back({x, 14, x, 14 - l});
  };
  for (int i = 0; i <= 6; ++i) pair(2.5 + i * 5.0 / 3, tgm);
  for (int k = -1; k <= 31; ++k)
    if (k != 0) pair(2.5 + k / 3.0, tpm);
  std::vector<DrawnText> labels;
  const char* texts[] = {" 10", "10:10", "10:20", "10:30", "10:40", "10:50", " 11"};
  for (int i = 0; i <= 6; ++i)
    labels.push_back(placed(texts[i], 2.5 + i * 5.0 / 3, 10 - (0.5 * tg + tgm) - 0.5 * tg, 0, tg));
  const auto first = parse_drawing(section(lines, "pfiggrah", 0));
  graphics_test::expect_same_segments(first.segments, ticks);
  graphics_test::expect_same_texts(first.texts, labels);
  const auto second = parse_drawing(section(lines, "pfiggrah", 1));
  graphics_test::expect_same_segments(second.segments, ticks);
  EXPECT_TRUE(second.texts.empty());
  const auto third = parse_drawing(section(lines, "pfiggrah", 2));
  ticks.clear();
  for (double x : {12.9, 12.5}) pair(x, tpm);
  graphics_test::expect_same_segments(third.segments, ticks);
}

}  // namespace
