// Graduated axes, labels, title and grids. The ticks and values drawn are
// read back from the document and compared with positions worked out by
// hand for each case (tick spacing in cm, value texts and their alignment),
// not with the routines' own arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "graphics/document_fixture.hpp"
#include "graphics/drawn_items.hpp"

namespace {

using graphics_test::arial_width;
using graphics_test::body_lines;
using graphics_test::DrawnText;
using graphics_test::parse_drawing;
using graphics_test::placed;
using graphics_test::run_document;
using graphics_test::section;
using graphics_test::Segment;

std::string int_field(int v, int w) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%*d", w, v);
  return buf;
}

std::string fixed_field(double v, int w, int d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*.*f", w, d, v);
  return buf;
}

// Ticks of a horizontal axis at y: positions x0 + i * step, i = 0..n, big
// (length big) every `every` positions, small otherwise; a positive length
// points down. Then the axis line from x0 to x0 + n * step.
void horizontal_ticks(std::vector<Segment>& out, double x0, double y, double step, int n, int every,
                      double big, double small) {
  for (int i = 0; i <= n; ++i) {
    const double x = x0 + i * step;
    out.push_back({x, y, x, y - (i % every == 0 ? big : small)});
  }
  out.push_back({x0, y, x0 + n * step, y});
}

// The same for a vertical axis at x; a positive length points to +x. Big
// ticks where (i - offset) is a multiple of `every`.
void vertical_ticks(std::vector<Segment>& out, double x, double y0, double step, int n, int every,
                    double big, double small, int offset = 0) {
  for (int i = 0; i <= n; ++i) {
    const double y = y0 + i * step;
    out.push_back({x, y, x + ((i - offset) % every == 0 ? big : small), y});
  }
  out.push_back({x, y0, x, y0 + n * step});
}

// The plotter's figure, exactly as it sets it up and draws its axes.
void plotter_axes() {
  peltalib::dfigsiz_(18, 18);
  peltalib::dfigori_(1.7f, 4.5f);
  peltalib::dfiglim_(-20, 20, -20, 20);
  peltalib::dlabsiz_(0.4f, 0.4f);
  peltalib::dstipos_("oi", "oi");
  peltalib::pfiggrax(0, 5, 1, "(f4.0)");
  peltalib::pfiggray(0, 5, 1, "(f4.0)");
  peltalib::pfiglabx("X GSM");
  peltalib::pfiglaby("Z GSM");
  peltalib::pfigfra_();
}

TEST(Axes, PlotterFigure) {
  const auto run = run_document("plotter_axes.ps", plotter_axes);
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  testing_support::expect_ghostscript_accepts(run.path);
  const auto lines = body_lines(run);

  // Diagonal 18 * sqrt(2); ticks and value heights are 1/60 and 1/120 of it.
  const double u = 18.0 * std::sqrt(2.0);
  const double tgm = u / 60, tpm = u / 120, tg = u / 60;
  // 40 units over 18 cm: small ticks every 0.45 cm, big every 2.25 cm.
  {
    const auto d = parse_drawing(section(lines, "pfiggrax"));
    std::vector<Segment> ticks;
    horizontal_ticks(ticks, 1.7, 22.5, 0.45, 40, 5, tgm, tpm);  // top: inside, pointing down
    horizontal_ticks(ticks, 1.7, 4.5, 0.45, 40, 5, tgm, tpm);   // bottom: outside, pointing down
    graphics_test::expect_same_segments(d.segments, ticks);
    std::vector<DrawnText> values;
    for (int i = 0; i <= 8; ++i) {
      // "(i3)" fields, centred a quarter character left of the tick, their
      // centre 1.5 big ticks plus half a value below the axis.
      values.push_back(placed(int_field(-20 + 5 * i, 3), 1.7 + 2.25 * i - 0.25 * tg,
                              4.5 - 1.5 * tgm - tg / 2, 0, tg));
    }
    graphics_test::expect_same_texts(d.texts, values);
  }
  {
    const auto d = parse_drawing(section(lines, "pfiggray"));
    std::vector<Segment> ticks;
    vertical_ticks(ticks, 19.7, 4.5, 0.45, 40, 5, -tgm, -tpm);  // right: inside
    vertical_ticks(ticks, 1.7, 4.5, 0.45, 40, 5, -tgm, -tpm);   // left: outside
    graphics_test::expect_same_segments(d.segments, ticks);
    std::vector<DrawnText> values;
    for (int i = 0; i <= 8; ++i)
      values.push_back(
          placed(int_field(-20 + 5 * i, 3), 1.7 - 1.5 * tgm, 4.5 + 2.25 * i - 0.5 * tg, 1, tg));
    graphics_test::expect_same_texts(d.texts, values);
  }
  {
    // Centred under the frame, below the values: 1.5 big ticks + value
    // height + label height, base line one label height lower.
    const auto d = parse_drawing(section(lines, "pfiglabx"));
    const double w = arial_width("X GSM", 0.4);
    graphics_test::expect_same_texts(
        d.texts, {{"X GSM", 1.7 + 9 - w / 2, 4.5 - (1.5 * tgm + tg + 0.4) - 0.4, 0}});
  }
  {
    // Vertical, centred on the left side, beyond three value characters
    // ("(f4.0)" drawn as "(i3)") plus one, and the value distance.
    const auto d = parse_drawing(section(lines, "pfiglaby"));
    const double w = arial_width("Z GSM", 0.4), c = arial_width("1", tg);
    graphics_test::expect_same_texts(
        d.texts, {{"Z GSM", 1.7 - (3 * c + 1.5 * tgm + c), 4.5 + 9 - w / 2, 90}});
  }
}

TEST(Axes, PageAxisHalvesStepsThatLeaveNoInterval) {
  // Limits from 10 (left) to 0 (right) with a positive step: less than one
  // big interval, so 5 and 1 become 2.5 and 0.5, in the caller's variables.
  const auto run = run_document("halving.ps", [] {
    float bgx = 5, sgx = 1;
    peltalib::ppagaxex(2, 5, 10, 10, 0, 0, bgx, sgx, 0.3f, 0.15f, 0.3f, 0.5f, "(f4.1)");
    common::list_print("steps", bgx, sgx);
    float bgy = 5, sgy = 1;
    peltalib::ppagaxey(2, 5, 10, 10, 0, 0, bgy, sgy, 0.3f, 0.15f, 0.3f, 0.5f, "(f4.1)");
    common::list_print("steps", bgy, sgy);
  });
  ASSERT_EQ(run.child.status, 0);
  testing_support::expect_ghostscript_accepts(run.path);
  EXPECT_NE(run.child.out.find(common::list_text("steps", 2.5f, 0.5f) + "\n" +
                               common::list_text("steps", 2.5f, 0.5f)),
            std::string::npos);
  // Reference 0 sits at the right end (x = 12); the new steps run leftwards
  // 2.5 cm and 0.5 cm. Big ticks after the reference only (x = 9.5, 7), small
  // ticks four per interval from the reference; the value size is negative,
  // so no values.
  std::vector<Segment> expected;
  for (double x : {9.5, 7.0}) expected.push_back({x, 5, x, 4.7});
  for (int k = 0; k < 3; ++k)
    for (int j = 1; j <= 4; ++j)
      expected.push_back({12 - 2.5 * k - 0.5 * j, 5, 12 - 2.5 * k - 0.5 * j, 4.85});
  expected.push_back({2, 5, 12, 5});
  // The same along y from 10 (bottom) to 0 (top): reference at y = 15,
  // ticks towards +x. There the value height stays 0.3, so the two values
  // are drawn, right-aligned 0.5 cm left of the axis.
  for (double y : {12.5, 10.0}) expected.push_back({2, y, 2.3, y});
  for (int k = 0; k < 3; ++k)
    for (int j = 1; j <= 4; ++j)
      expected.push_back({2, 15 - 2.5 * k - 0.5 * j, 2.15, 15 - 2.5 * k - 0.5 * j});
  expected.push_back({2, 5, 2, 15});
  const auto d = parse_drawing(body_lines(run));
  graphics_test::expect_same_segments(d.segments, expected);
  graphics_test::expect_same_texts(
      d.texts, {placed(" 2.5", 1.5, 12.35, 1, 0.3), placed(" 5.0", 1.5, 9.85, 1, 0.3)});
}

TEST(Axes, PageAxisYWithBestFormatAndReducedValues) {
  const auto run = run_document("page_y.ps", [] {
    float bgy = 0.5f, sgy = 0.25f;
    peltalib::ppagaxey(5, 3, 4, 0, 2, 0, bgy, sgy, 0.3f, 0.15f, 0.8f, -0.4f, "(*)");
    float one = 1, half = 0.5f;
    peltalib::ppagaxex(1, 1, 5, 0, 1, 0, one, half, 0, 0.1f, 0.3f, 0.5f,
                       "(f4.1)");  // no big ticks: nothing
  });
  ASSERT_EQ(run.child.status, 0);
  testing_support::expect_ghostscript_accepts(run.path);
  // 2 units over 4 cm: big ticks every 1 cm from y = 3,
  // small halfway; values in the best format of 0.5, "(f3.1)", at 0.6 of the
  // spacing (0.8 is too large), left-aligned 0.4 cm right of the axis.
  std::vector<Segment> expected;
  vertical_ticks(expected, 5, 3, 0.5, 8, 2, 0.3, 0.15);
  std::vector<DrawnText> values;
  for (int i = 0; i <= 4; ++i)
    values.push_back(placed(fixed_field(0.5 * i, 3, 1), 5.4, 3 + i - 0.3, -1, 0.6));
  const auto d = parse_drawing(body_lines(run));
  graphics_test::expect_same_segments(d.segments, expected);
  graphics_test::expect_same_texts(d.texts, values);
}

// A 10 x 5 cm figure at (3, 10) with default decorations.
void small_figure(float x1, float x2, float y1, float y2) {
  peltalib::dfigsiz_(10, 5);
  peltalib::dfigori_(3, 10);
  peltalib::dfiglim_(x1, x2, y1, y2);
}

const double kSmallU = std::sqrt(125.0);
const double kSmallTgm = kSmallU / 60, kSmallTpm = kSmallU / 120;

TEST(Axes, ReversedAxes) {
  const auto run = run_document("reversed.ps", [] {
    small_figure(0, 20, 0, 10);
    peltalib::dfigrad_(1, 1);
    peltalib::pfiggrax(0, 5, 1, "(f4.1)");
    peltalib::pfiggray(0, 2, 0.5f, "(f4.1)");
  });
  ASSERT_EQ(run.child.status, 0);
  testing_support::expect_ghostscript_accepts(run.path);
  const auto lines = body_lines(run);
  const double tgm = kSmallTgm, tpm = kSmallTpm, tg = kSmallTgm;
  {
    // Ticks at the same places on both sides (every 0.5 cm, big every
    // 2.5 cm); the bottom values read 20 at the left down to 0 at the right.
    const auto d = parse_drawing(section(lines, "pfiggrax"));
    std::vector<Segment> ticks;
    horizontal_ticks(ticks, 3, 15, 0.5, 20, 5, tgm, tpm);
    horizontal_ticks(ticks, 3, 10, 0.5, 20, 5, tgm, tpm);
    graphics_test::expect_same_segments(d.segments, ticks);
    std::vector<DrawnText> values;
    for (int i = 0; i <= 4; ++i)
      values.push_back(
          placed(fixed_field(20 - 5 * i, 4, 1), 3 + 2.5 * i, 10 - 1.5 * tgm - tg / 2, 0, tg));
    graphics_test::expect_same_texts(d.texts, values);
  }
  {
    // Left and right ticks inside (defaults); left values read 10 at the
    // bottom up to 0 at the top, right-aligned half a big tick off the axis.
    const auto d = parse_drawing(section(lines, "pfiggray"));
    std::vector<Segment> ticks;
    vertical_ticks(ticks, 13, 10, 0.25, 20, 4, -tgm, -tpm);
    vertical_ticks(ticks, 3, 10, 0.25, 20, 4, tgm, tpm);
    graphics_test::expect_same_segments(d.segments, ticks);
    std::vector<DrawnText> values;
    for (int i = 0; i <= 5; ++i)
      values.push_back(
          placed(fixed_field(10 - 2 * i, 4, 1), 3 - 0.5 * tgm, 10 + i - 0.5 * tg, 1, tg));
    graphics_test::expect_same_texts(d.texts, values);
  }
}

TEST(Axes, ValuesOnTopAndRightWithLabelsAndTitle) {
  const auto run = run_document("top_right.ps", [] {
    small_figure(-10, 10, -5, 5);
    peltalib::dgrapos_("t", "r");
    peltalib::dstipos_("io", "io");
    peltalib::pfiggrax(0, 5, 1, "(i3)");
    peltalib::pfiggray(0, 2, 0.5f, "(f4.1)");
    peltalib::pfiglab_("X GSM", "Z GSM");
    peltalib::pfigtit_("Title");
  });
  ASSERT_EQ(run.child.status, 0);
  testing_support::expect_ghostscript_accepts(run.path);
  const auto lines = body_lines(run);
  const double tgm = kSmallTgm, tpm = kSmallTpm, tg = kSmallTgm;
  {
    // Bottom inside (pointing up), top outside (pointing up); values above
    // the top, shifted left a quarter character (negative lower limit).
    const auto d = parse_drawing(section(lines, "pfiggrax"));
    std::vector<Segment> ticks;
    horizontal_ticks(ticks, 3, 10, 0.5, 20, 5, -tgm, -tpm);
    horizontal_ticks(ticks, 3, 15, 0.5, 20, 5, -tgm, -tpm);
    graphics_test::expect_same_segments(d.segments, ticks);
    std::vector<DrawnText> values;
    for (int i = 0; i <= 4; ++i)
      values.push_back(placed(int_field(-10 + 5 * i, 3), 3 + 2.5 * i - 0.25 * tg,
                              15 + 1.5 * tgm + tg / 2, 0, tg));
    graphics_test::expect_same_texts(d.texts, values);
  }
  {
    // Graduations at -4, -2, ..., 4: y = 10.5, 11.5, ...; small every
    // 0.25 cm. Left inside, right outside; values left-aligned right of it.
    const auto d = parse_drawing(section(lines, "pfiggray"));
    std::vector<Segment> ticks;
    vertical_ticks(ticks, 3, 10, 0.25, 20, 4, tgm, tpm, 2);
    vertical_ticks(ticks, 13, 10, 0.25, 20, 4, tgm, tpm, 2);
    graphics_test::expect_same_segments(d.segments, ticks);
    std::vector<DrawnText> values;
    for (int i = 0; i <= 4; ++i)
      values.push_back(
          placed(fixed_field(-4 + 2 * i, 4, 1), 13 + 1.5 * tgm, 10.5 + i - 0.5 * tg, -1, tg));
    graphics_test::expect_same_texts(d.texts, values);
  }
  // Labels at the default height U/40: x above the top values, y beyond the
  // right values ("(f4.1)": four characters plus one).
  const double tl = kSmallU / 40, dlx = 1.5 * tgm + tg + tl;
  const double wx = arial_width("X GSM", tl), wy = arial_width("Z GSM", tl),
               c = arial_width("1", tg);
  graphics_test::expect_same_texts(parse_drawing(section(lines, "pfiglabx")).texts,
                                   {{"X GSM", 8 - wx / 2, 15 + dlx, 0}});
  graphics_test::expect_same_texts(
      parse_drawing(section(lines, "pfiglaby")).texts,
      {{"Z GSM", 13 + (4 * c + 1.5 * tgm + c) + tl, 12.5 - wy / 2, 90}});
  // The title on the same side as the x values: 1.5 title heights beyond
  // the label band, centred.
  const double tt = kSmallU / 30;
  const auto title = parse_drawing(section(lines, "pfigtit_")).texts;
  graphics_test::expect_same_texts(title, {placed("Title", 8, 15 + dlx + tl + 1.5 * tt, 0, tt)});
}

TEST(Axes, BlankFormatAndBlankStickSides) {
  const auto run = run_document("blank.ps", [] {
    small_figure(-10, 10, -5, 5);
    peltalib::dstipos_("o ", "  ");
    peltalib::pfiggrax(0, 5, 1, " ");          // ticks only
    peltalib::pfiggray(0, 2, 0.5f, "(f4.1)");  // no sticks on either side: nothing
    peltalib::dstipos_(" i", "ii");
    peltalib::pfiggrax(0, 5, 1, "(f4.1)");  // values side without sticks: no values
  });
  ASSERT_EQ(run.child.status, 0);
  testing_support::expect_ghostscript_accepts(run.path);
  const auto lines = body_lines(run);
  const double tgm = kSmallTgm, tpm = kSmallTpm;
  std::vector<Segment> bottom, top;
  horizontal_ticks(bottom, 3, 10, 0.5, 20, 5, tgm, tpm);
  horizontal_ticks(top, 3, 15, 0.5, 20, 5, tgm, tpm);
  const auto first = parse_drawing(section(lines, "pfiggrax", 0));
  graphics_test::expect_same_segments(first.segments, bottom);
  EXPECT_TRUE(first.texts.empty());
  const auto y = parse_drawing(section(lines, "pfiggray"));
  EXPECT_TRUE(y.segments.empty());
  EXPECT_TRUE(y.texts.empty());
  const auto second = parse_drawing(section(lines, "pfiggrax", 1));
  graphics_test::expect_same_segments(second.segments, top);
  EXPECT_TRUE(second.texts.empty());
}

TEST(Axes, WideLabelsAndBottomTitle) {
  const auto run = run_document("labels.ps", [] {
    small_figure(-10, 10, -5, 5);
    peltalib::dlabsiz_(1.0f, 0.5f);
    peltalib::dlabpos_("l", "t");
    peltalib::dlabseny("h");
    peltalib::dtitpos_("b");
    peltalib::dtitsiz_(4.0f);
    peltalib::pfiggrax(0, 5, 1, " ");
    peltalib::pfiggray(0, 2, 0.5f, "(f4.1)");
    peltalib::pfiglabx("MMMMMMMMMMMM");  // wider than the frame at height 1
    peltalib::dlabpos_("c", "t");
    peltalib::pfiglabx("XX");  // drawn at the height the first label left
    peltalib::pfiglaby("Z");
    peltalib::pfigtit_("Time");
    float tlax = 0, tlay = 0, ttit = 0;
    peltalib::glabsiz_(tlax, tlay);
    peltalib::gtitsiz_(ttit);
    std::printf("sizes %.6f %.6f %.6f\n", tlax, tlay, ttit);
  });
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  testing_support::expect_ghostscript_accepts(run.path);
  const auto lines = body_lines(run);
  const double tgm = kSmallTgm, tg = kSmallTgm;
  // 12 M at height 1 are 12 * 8.33 * 0.035277776 / 0.255 = 13.83 cm > 10:
  // height 10 / 13.83, starting at the left of the frame even if it were centred.
  const double w1 = arial_width("MMMMMMMMMMMM", 1.0), h = 10.0 / w1;
  const double dlx = 1.5 * tgm + tg + h;
  graphics_test::expect_same_texts(parse_drawing(section(lines, "pfiglabx", 0)).texts,
                                   {{"MMMMMMMMMMMM", 3, 10 - dlx - h, 0}});
  const double w2 = arial_width("XX", h);
  graphics_test::expect_same_texts(parse_drawing(section(lines, "pfiglabx", 1)).texts,
                                   {{"XX", 8 - w2 / 2, 10 - dlx - h, 0}});
  // Horizontal y label on the left: ends its own width further left; "top"
  // puts it one label width below the top (the same rule as vertical).
  const double wz = arial_width("Z", 0.5), c = arial_width("1", tg);
  graphics_test::expect_same_texts(parse_drawing(section(lines, "pfiglaby")).texts,
                                   {{"Z", 3 - (4 * c + 0.5 * tgm + c) - wz, 15 - wz, 0}});
  // Title below, wider than the frame: drawn at 10 * 4 / width (its own
  // height stays 4), beyond the x label band.
  const double wt = arial_width("Time", 4.0), ht = 10.0 * 4.0 / wt;
  graphics_test::expect_same_texts(parse_drawing(section(lines, "pfigtit_")).texts,
                                   {placed("Time", 8, 10 - (dlx + h + 1.5 * ht) - ht, 0, ht)});
  // The lowered x label height stays in the state; the others do not change.
  double tlax = 0, tlay = 0, ttit = 0;
  ASSERT_EQ(std::sscanf(run.child.out.substr(run.child.out.find("sizes")).c_str(),
                        "sizes %lf %lf %lf", &tlax, &tlay, &ttit),
            3);
  EXPECT_NEAR(tlax, h, 1e-5);
  EXPECT_EQ(tlay, 0.5);
  EXPECT_EQ(ttit, 4.0);
}

TEST(Axes, YLabelBesideAxisWithoutValues) {
  // Values of height 0 take no room: the label sits at the value distance.
  const auto run = run_document("label_no_values.ps", [] {
    small_figure(-10, 10, -5, 5);
    peltalib::dgrasizy(0);
    peltalib::pfiggray(0, 2, 0.5f, "(f4.1)");
    peltalib::pfiglaby("Z");
  });
  ASSERT_EQ(run.child.status, 0);
  EXPECT_EQ(run.child.out.find("WARNING"), std::string::npos) << run.child.out;
  testing_support::expect_ghostscript_accepts(run.path);
  const double tl = kSmallU / 40;
  graphics_test::expect_same_texts(
      parse_drawing(section(body_lines(run), "pfiglaby")).texts,
      {{"Z", 3 - 0.5 * kSmallTgm, 12.5 - arial_width("Z", tl) / 2, 90}});
}

TEST(Axes, Grids) {
  const auto run = run_document("grids.ps", [] {
    small_figure(-10, 10, -5, 5);
    peltalib::pfiggri_(5, 2.5f);
    peltalib::pfiggrix(-12, 2, 7, -1, 1);  // the line at -12 lies outside: clipped away
    peltalib::ppaggrix(1, 2, 0.5f, 0, 1);
    peltalib::ppaggri_();
  });
  ASSERT_EQ(run.child.status, 0);
  testing_support::expect_ghostscript_accepts(run.path);
  std::vector<Segment> expected;
  for (int i = 0; i <= 4; ++i) expected.push_back({3 + 2.5 * i, 10, 3 + 2.5 * i, 15});
  for (int i = 0; i <= 4; ++i) expected.push_back({3, 10 + 1.25 * i, 13, 10 + 1.25 * i});
  for (double x : {-5.0, 2.0}) expected.push_back({8 + x / 2, 12, 8 + x / 2, 13});
  for (double x : {1.0, 1.5, 2.0}) expected.push_back({x, 0, x, 1});
  for (int i = 1; i <= 19; ++i) expected.push_back({double(i), 0, double(i), 28.1});
  for (int i = 1; i <= 28; ++i) expected.push_back({0, double(i), 19.4, double(i)});
  graphics_test::expect_same_segments(parse_drawing(body_lines(run)).segments, expected);
}

TEST(Axes, SetterMessages) {
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[] { peltalib::dstipos_("x ", "ii"); }, "dstipos_: stipox(1:1)=\"i\",\"o\" or \" \" only"},
      {[] { peltalib::dstipos_("oI", "xi"); }, "dstipos_: stipox(2:2)=\"i\",\"o\" or \" \" only"},
      {[] { peltalib::dstipos_("oi", "Oi"); }, "dstipos_: stipoy(1:1)=\"i\",\"o\" or \" \" only"},
      {[] { peltalib::dstipos_("oi", "i-"); }, "dstipos_: stipoy(2:2)=\"i\",\"o\" or \" \" only"},
      {[] { peltalib::dstisiz_(-1, 1); }, "dstisiz_: taille des grandes marques negative"},
      {[] { peltalib::dstisiz_(1, -0.1f); }, "dstisiz_: taille des petites marques negative"},
      {[] { peltalib::dgrasiz_(-1, -1); }, "dgrasizx: taille des graduations X negative"},
      {[] { peltalib::dgrasiz_(1, -1); }, "dgrasizy: taille des graduations Y negative"},
      {[] { peltalib::dgrapos_("x", "q"); }, "dgrapos_: grapox=b or t only"},
      {[] { peltalib::dgrapos_("t", "t"); }, "dgrapos_: grapoy=l or r only"},
      {[] { peltalib::dgrasty_(2, 0); }, "dgrastyx: only 0 (lin) or 1 (log)"},
      {[] { peltalib::dgrasty_(0, -1); }, "dgrastyy: only 0 (lin) or 1 (log)"},
      {[] { peltalib::dlabsiz_(-1, 1); }, "dlabsiz_: taille du label X negative"},
      {[] { peltalib::dlabsiz_(1, -1); }, "dlabsiz_: taille du label Y negative"},
      {[] { peltalib::dlabpos_("b", "b"); }, "dlabpos_: labpox=l,c or r only"},
      {[] { peltalib::dlabpos_("r", "l"); }, "dlabpos_: labpoy=b,c or t only"},
      {[] { peltalib::dlabseny("x"); }, "dlabseny: labsey= v or h only"},
      {[] { peltalib::dtitpos_("c"); }, "dtitpos_:  titpo t or b only"},
      {[] { peltalib::dtitsiz_(-0.5f); }, "dtitsiz_: taille du titre negative"},
  };
  for (const auto& [call, message] : cases) graphics_test::expect_document_stop(call, message);
}

TEST(Axes, DrawingMessages) {
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[] {
         small_figure(1, 100, 0, 1);
         peltalib::dgrastyx(1);
         peltalib::pfiggrax(0, 5, 1, "(f4.0)");
       },
       "pfiggrax: grad. style not defines as lin"},
      {[] {
         small_figure(0, 1, 0, 1);
         peltalib::pfiggrax(0, 0, 1, "(f4.0)");
       },
       "pfiggrax: big graduation <epsi"},
      {[] {
         small_figure(0, 1, 0, 1);
         peltalib::pfiggrax(0, 1, 0, "(f4.0)");
       },
       "pfiggrax: small graduation <epsi"},
      {[] {
         small_figure(0, 1, 0, 1);
         peltalib::pfiggrax(0, 1, 0, "f4.0");
       },
       "pfiggrax: le format ne commence pas par ("},
      {[] {
         small_figure(0, 1, 0, 1);
         peltalib::pfiggrax(0, 1, 0.5f, "(f1.0)");
       },
       "ppagaxex: abnormal format"},
      {[] {
         small_figure(0, 1, 1, 100);
         peltalib::dgrastyy(1);
         peltalib::pfiggray(0, 5, 1, "(f4.0)");
       },
       "pfiggray: grad. style not defines as lin"},
      {[] {
         small_figure(0, 1, 0, 1);
         peltalib::pfiggray(0, -1, 1, "(f4.0)");
       },
       "pfiggray: big graduation <epsi"},
      {[] {
         small_figure(0, 1, 0, 1);
         peltalib::pfiggray(0, 1, 0, " ");
       },
       "pfiggray: small graduations <epsi"},
      {[] {
         small_figure(0, 1, 0, 1);
         peltalib::pfiggray(0, 1, 0.5f, "(x4.0)");
       },
       "pfiggray: format type i,f,e ou I,F,E seulement"},
      {[] {
         float b = 1, s = 0.5f;
         peltalib::ppagaxex(1, 1, 5, 0, 2, 0, b, s, 0.3f, 0.1f, 0.3f, 0.5f, "(f0.1)");
       },
       "ppagaxex: abnormal format"},
      {[] {
         float b = 1, s = 0.5f;
         peltalib::ppagaxex(1, 1, 5, 0, 2, 0, b, s, 0.3f, 0.1f, 0.3f, 0.5f, "(f4.1");
       },
       "ppagaxex: le format ne se termine pas par )"},
      {[] {
         float b = 1, s = 0.5f;
         peltalib::ppagaxey(1, 1, 5, 0, 2, 0, b, s, 0.3f, 0.1f, 0.3f, 0.5f, "(i0)");
       },
       "ppagaxey: abnormal format"},
  };
  for (const auto& [call, message] : cases) graphics_test::expect_document_stop(call, message);
}

TEST(Axes, GettersForEveryStoredCode) {
  const auto r = testing_support::run_in_child([] {
    std::string x(4, '#'), y(4, '#'), one(3, '#');
    const auto show = [&](const char* what) {
      common::print_line(std::string(what) + "[" + x + "][" + y + "]");
    };
    for (int code : {1, -1, 0, 7}) {
      peltalib::stipos = {code, 1, -1, code};
      peltalib::gstipos_(x, y);
      show("sti");
    }
    peltalib::dstipos_("  ", "  ");
    peltalib::gstipos_(x, y);
    show("sti");
    for (int code : {0, 1}) {
      peltalib::grapos = {code, code};
      peltalib::ggrapos_(x, y);
      show("gra");
    }
    for (int code : {-1, 0, 1, 2, -5}) {
      peltalib::labpos = {code, code};
      peltalib::glabpos_(x, y);
      show("lab");
    }
    for (int code : {1, 0}) {
      peltalib::titpos.ipotit = code;
      peltalib::gtitpos_(one);
      common::print_line("tit[" + one + "]");
    }
    peltalib::biggra.unifig = 12;
    peltalib::dgrastyx(1);
    peltalib::dgrastyy(0);
    float gx = 0, gy = 0;
    peltalib::ggrasiz_(gx, gy);
    peltalib::dstisiz_(0.3f, 0.2f);
    float sl = 0, ss = 0;
    peltalib::gstisiz_(sl, ss);
    common::list_print(gx, gy, sl, ss);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "sti[ii  ][oi  ]\n"
            "sti[oi  ][oo  ]\n"
            "sti[oi  ][oo  ]\n"
            "sti[oi  ][oo  ]\n"
            "sti[oo  ][oo  ]\n"
            "gra[b   ][l   ]\n"
            "gra[t   ][r   ]\n"
            "lab[l   ][b   ]\n"
            "lab[c   ][c   ]\n"
            "lab[r   ][t   ]\n"
            "lab[?   ][?   ]\n"
            "lab[?   ][?   ]\n"
            "tit[t  ]\n"
            "tit[b  ]\n" +
                common::list_text(0.4f, 0.2f, 0.3f, 0.2f) + "\n");
}

}  // namespace
