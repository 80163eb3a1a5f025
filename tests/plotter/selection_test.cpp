// Selection of the field lines and the progress display.
#include <gtest/gtest.h>

#include <vector>

#include "common/list_output.hpp"
#include "plotter/fieldplot.hpp"
#include "support/test_support.hpp"

namespace {

// A straight line of n points whose two-thirds point (point 2n/3) is (x, z).
struct TestLine {
  std::vector<float> x, z;
  std::int32_t n;
};

TestLine line_through(float x, float z, std::int32_t n = 3) {
  TestLine l{std::vector<float>(static_cast<std::size_t>(n), 0.0f),
             std::vector<float>(static_cast<std::size_t>(n), 0.0f), n};
  const std::size_t k = static_cast<std::size_t>((2 * n) / 3 - 1);
  if (n >= 3) {
    l.x[k] = x;
    l.z[k] = z;
  }
  return l;
}

std::int32_t compare(const TestLine& a, const TestLine& b) {
  std::int32_t idiff = -1;
  fieldplot::compare_line(a.x, a.z, a.n, b.x, b.z, b.n, 0.6f, idiff);
  return idiff;
}

TEST(CompareLine, DistanceOfTheTwoThirdsPoints) {
  EXPECT_EQ(compare(line_through(1, 2), line_through(1, 2)), 0);
  EXPECT_EQ(compare(line_through(1, 2), line_through(1.6f, 2)), 0);    // exactly 0.6: alike
  EXPECT_EQ(compare(line_through(1, 2), line_through(1.61f, 2)), 1);   // 0.61 near the Earth
  EXPECT_EQ(compare(line_through(8, 9), line_through(8.5f, 9)), 1);    // far sunward: counts 1.0
  EXPECT_EQ(compare(line_through(-8, 9), line_through(-8.5f, 9)), 0);  // far on the night side
  EXPECT_EQ(compare(line_through(5, 1, 100), line_through(5, 1.3f, 7)), 0);
  EXPECT_EQ(compare(line_through(0, 0, 2), line_through(0, 0, 2)), 2);
  EXPECT_EQ(compare(line_through(0, 0, 3), line_through(0, 0, 1)), 2);
}

// The distance counts double only when the mean distance from the Earth is
// above 11.5 and the mean X above 3.0, both strictly: rows on each limit
// and just past it.
TEST(CompareLine, FarSunwardLimitsAreStrict) {
  struct Case {
    float x1, z1, x2, z2;
    std::int32_t idiff;
  } cases[] = {
      {3, 12, 3, 12.4f, 0},         // mean X exactly 3.0: 0.4 apart, not doubled
      {3, 12, 3.0625f, 12.4f, 1},   // mean X above 3.0: doubled to about 0.81
      {11.25f, 0, 11.75f, 0, 0},    // mean distance exactly 11.5: 0.5 apart, not doubled
      {11.25f, 0, 11.8125f, 0, 1},  // mean distance above 11.5: doubled to 1.125
  };
  for (const auto& c : cases)
    EXPECT_EQ(compare(line_through(c.x1, c.z1), line_through(c.x2, c.z2)), c.idiff)
        << c.x1 << "," << c.z1 << " " << c.x2 << "," << c.z2;
}

TEST(Selection, LaterLinesLoseOnlyToKeptOnes) {
  fieldplot::FieldLineStore store;
  auto add = [&](const TestLine& t) {
    store.add_line(t.n);
    for (std::size_t i = 0; i < t.x.size(); ++i) store.add_point(t.x[i], t.z[i], 1.0f);
  };
  add(line_through(1, 0));     // A
  add(line_through(1.5f, 0));  // B: like A, dropped
  add(line_through(2.0f, 0));  // C: like B but not like A, kept
  add(line_through(0, 0, 2));  // two points: never dropped
  add(line_through(0, 0, 2));
  add(line_through(1, 0));  // like A again
  std::vector<std::int32_t> iplot;
  std::int32_t nbeli = 0;
  testing_support::CapturedStdout out;
  fieldplot::select_field_lines(store, 0.6f, iplot, nbeli);
  out.text();
  EXPECT_EQ(iplot, (std::vector<std::int32_t>{1, 0, 1, 1, 1, 0}));
  EXPECT_EQ(nbeli, 2);
}

std::string progress(std::int32_t ntot) {
  testing_support::CapturedStdout out;
  for (std::int32_t n = 1; n <= ntot; ++n) fieldplot::sablier(ntot, n);
  return out.text();
}

TEST(Sablier, ProgressLines) {
  std::string expected;
  const std::pair<const char*, int> lines137[] = {
      {"  5 % n=", 6},   {" 10 % n=", 13},  {" 20 % n=", 27}, {" 30 % n=", 41},
      {" 40 % n=", 54},  {" 50 % n=", 68},  {" 60 % n=", 82}, {" 70 % n=", 95},
      {" 80 % n=", 109}, {" 90 % n=", 123}, {"100 % n=", 137}};
  for (auto [text, n] : lines137) expected += common::list_text(text, n) + "\n";
  EXPECT_EQ(progress(137), expected);

  expected.clear();
  const std::pair<const char*, int> lines5[] = {{" 20 % n=", 1}, {" 30 % n=", 1}, {" 40 % n=", 2},
                                                {" 50 % n=", 2}, {" 60 % n=", 3}, {" 70 % n=", 3},
                                                {" 80 % n=", 4}, {" 90 % n=", 4}, {"100 % n=", 5}};
  for (auto [text, n] : lines5) expected += common::list_text(text, n) + "\n";
  EXPECT_EQ(progress(5), expected);
  EXPECT_EQ(progress(0), "");
}

}  // namespace
