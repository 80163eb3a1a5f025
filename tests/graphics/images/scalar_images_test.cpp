// Scalar fields to colour images: ranges and their warnings, histogram and
// trimmed range, logarithm, the colour of each value on the current map,
// mirroring and repacking, and the stops.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "common/list_output.hpp"
#include "graphics/document_fixture.hpp"
#include "graphics/fatal_message.hpp"

namespace {

using graphics_test::ends_with;
using graphics_test::fatal_tail;
using testing_support::run_in_child;

TEST(ScalarImages, RangeOfAField) {
  // x runs fastest, so the rows are {3, -1, 7} and {7, -1, 2}. Both extremes occur twice, which
  // lets the positions below show the order of the search.
  const std::vector<float> f = {3, -1, 7, 7, -1, 2};  // 3 x 2
  float lo = 0, hi = 0;
  peltalib::cmatlim_(f, 3, 2, lo, hi);
  EXPECT_EQ(lo, -1.0f);
  EXPECT_EQ(hi, 7.0f);
  // First occurrences with x in the outer loop: of the least value (2, 1)
  // before (2, 2); of the greatest (1, 2) before (3, 1).
  std::int32_t ixmi, iymi, ixma, iyma;
  // Positions count from 1. A search in memory order would meet the 7 at (3, 1) first; going down
  // column 1 before the others finds it at (1, 2).
  peltalib::cmatlimp(f, 3, 2, lo, hi, ixmi, iymi, ixma, iyma);
  EXPECT_EQ(std::vector<std::int32_t>({ixmi, iymi, ixma, iyma}),
            std::vector<std::int32_t>({2, 1, 1, 2}));
}

// The maximum is raised to 1.01 times the minimum, here 5 * 1.01 = 5.05, so that a later division
// by the range is possible.
TEST(ScalarImages, ConstantFieldIsWidenedWithAWarning) {
  const auto r = run_in_child([] {
    const std::vector<float> five(6, 5.0f);
    float lo = 0, hi = 0;
    peltalib::cmatlim_(five, 2, 3, lo, hi);
    // The range is computed in the child, so it is printed there and compared as part of the
    // output, after the warning.
    common::list_print(lo, hi);
  });
  EXPECT_EQ(r.out,
            "\n PELTALIB: *** WARNING cmatlim_: min & max of array identical\n"
            " min=   5.00000000      max=   5.00000000    \n"
            " tooked values min=   5.00000000      max=   5.05000019    \n"
            "\n"
            "   5.00000000       5.05000019    \n");
  // A field of zeros gives 0 and 0, which no image can be made from.
  graphics_test::select_colour_map("greylev008");
  // Widening by a factor leaves 0 * 1.01 = 0, so the range stays empty and cscaima_ has to refuse
  // it. The colour map is selected beforehand so that the refusal comes from the range and not
  // from a missing map.
  const auto zeros = run_in_child([] {
    const std::vector<float> z(4, 0.0f);
    float lo = 1, hi = 1;
    std::int32_t ixmi, iymi, ixma, iyma;
    peltalib::cmatlimp(z, 2, 2, lo, hi, ixmi, iymi, ixma, iyma);
    common::list_print(lo, hi);
    std::vector<std::int32_t> ima(4);
    peltalib::cscaima_(z, 2, 2, lo, hi, ima, 0, 0);
  });
  EXPECT_EQ(zeros.status, 1);
  EXPECT_EQ(zeros.out,
            "\n PELTALIB: *** WARNING cmatlimp: min & max of array identical\n"
            " min=   0.00000000      max=   0.00000000    \n"
            " tooked values min=   0.00000000      max=   0.00000000    \n"
            "\n"
            "   0.00000000       0.00000000    \n" +
                fatal_tail("cscaima_: max .le. min"));
}

// With no values to look at, the starting limits of +1e35 and -1e35 remain. The widening still
// runs and gives 1.01e35, then the unchanged minimum stops the run. Either dimension may be zero:
// nx in the first call, ny in the second.
TEST(ScalarImages, EmptyFieldHasNoRange) {
  const auto r = run_in_child([] {
    float lo = 0, hi = 0;
    peltalib::cmatlim_({}, 0, 3, lo, hi);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "\n PELTALIB: *** WARNING cmatlim_: min greater than max\n"
            " min=   1.00000004E+35  max=  -1.00000004E+35\n"
            " tooked values min=   1.00000004E+35  max=   1.01000002E+35\n"
            "\n" +
                fatal_tail("cmatlim_: xmin unknowed"));
  const auto p = run_in_child([] {
    float lo = 0, hi = 0;
    std::int32_t a, b, c, d;
    peltalib::cmatlimp({}, 2, 0, lo, hi, a, b, c, d);
  });
  EXPECT_TRUE(ends_with(p.out, fatal_tail("cmatlimp : xmin unknowed")));
}

TEST(ScalarImages, ValuesTakeTheColoursOfTheMapReversed) {
  graphics_test::select_colour_map("greylev008");  // white at level 1, black at level 8
  const std::vector<float> f = {0, 7, 3.5f, -3, 100, 1};
  // Starting from -1, which is no colour of the map, reveals a pixel that was not written.
  std::vector<std::int32_t> ima(6, -1);
  // Two zeros switch the thresholds off: with a white threshold of 0 in force, 3.5 would come out
  // white. For n levels, k is 1 plus the whole part of (value - min) * (n - 1) / (max - min), and
  // the level is n + 1 - k. So 3.5 gives 1 + 3 = 4 and level 5.
  peltalib::cscaima_(f, 6, 1, 0, 7, ima, 0, 0);
  // 0: level 8; 7: level 1; 3.5: k = 4, level 5 (brightness 3/7... of 255 = 0x6d);
  // below and above the range: the ends; 1: k = 2, level 7.
  EXPECT_EQ(
      ima, (std::vector<std::int32_t>{0x000000, 0xffffff, 0x6d6d6d, 0x000000, 0xffffff, 0x242424}));
  // With a black and a white threshold.
  peltalib::cscaima_(f, 6, 1, 0, 7, ima, 0.5f, 6);
  EXPECT_EQ(
      ima, (std::vector<std::int32_t>{0x000000, 0xffffff, 0x6d6d6d, 0x000000, 0xffffff, 0x242424}));
  const std::vector<float> g = {0.4f, 0.6f, 6.5f, 5.9f};
  // 6.5 shows the white threshold at work, since by its level alone (k = 7, level 2) it would be
  // light grey. 5.9 is under the threshold and keeps its own colour: k = 6, level 3, 5/7 of 255 =
  // 0xb6.
  peltalib::cscaima_(g, 2, 2, 0, 7, ima, 0.5f, 6);
  // The image array still has six elements from the calls above; this field fills only the first
  // four.
  EXPECT_EQ(std::vector<std::int32_t>(ima.begin(), ima.begin() + 4),
            (std::vector<std::int32_t>{0x000000, 0x000000, 0xffffff, 0xb6b6b6}));
  // Not a number takes the lowest colour.
  const std::vector<float> nan = {std::nanf("")};
  peltalib::cscaima_(nan, 1, 1, 0, 7, ima, 0, 0);
  EXPECT_EQ(ima[0], 0);
}

TEST(ScalarImages, HistogramAndTrimmedRange) {
  // 0..19 once each, and 40 values of 10: bins of width 19/19 over 0..19.
  std::vector<float> f;
  for (int i = 0; i < 20; ++i) f.push_back(static_cast<float>(i));
  for (int i = 0; i < 40; ++i) f.push_back(10.0f);
  std::vector<std::int32_t> isto(20, -1);
  // With bins of width 1 the value i falls in element i, and the maximum 19 belongs to the last
  // bin instead of running past it. Element 10 counts its own value and the 40 extra ones. The
  // counts must start from zero, not from the -1 left in the array.
  peltalib::cscahis_(f, 60, 1, 0, 19, isto, 20);
  std::vector<std::int32_t> expected(20, 1);
  expected[10] = 41;
  EXPECT_EQ(isto, expected);
  // Each end bin holds 1 of 60 values: below 2 percent (1 value) it is not,
  // below 5 percent (3 values) it is, until the bin of 41.
  float lo = 0, hi = 0;
  // One percent of 60 values is 0.6, and an end bin with one value is above that, so the full
  // range is kept.
  peltalib::cscasli_(f, 60, 1, lo, hi, 1, 1);
  EXPECT_EQ(lo, 0.0f);
  EXPECT_EQ(hi, 19.0f);
  peltalib::cscasli_(f, 60, 1, lo, hi, 5, 5);
  // The limits move in steps of 19/20 = 0.95, ten up from 0 to 9.5 and nine down from 19 to 10.45,
  // leaving the step that holds the value 10. Bins are judged one by one: the ten cut from the low
  // end hold ten values together, more than the 3 allowed for one.
  EXPECT_FLOAT_EQ(lo, 10 * 0.95f);
  EXPECT_FLOAT_EQ(hi, 19 - 9 * 0.95f);
  const auto r = run_in_child([] {
    std::vector<std::int32_t> bins(3);
    peltalib::cscahis_(std::vector<float>{1, 2}, 2, 1, 2, 2, bins, 3);
  });
  EXPECT_TRUE(ends_with(r.out, fatal_tail("cscahis_: max .le. min")));
}

TEST(ScalarImages, LogarithmAndScaling) {
  std::vector<float> f = {0, -2, 100, 1.0e-31f};
  // The logarithm is to base 10 and replaces the values in place. Zero is taken as 1e-3 and gives
  // -3, a negative value as 1e-6 and gives -6. The tiny 1e-31 counts as zero too, otherwise it
  // would give -31.
  peltalib::cscalog_(f, 2, 2, 1.0e-3f, 1.0e-6f);
  EXPECT_FLOAT_EQ(f[0], -3.0f);
  EXPECT_FLOAT_EQ(f[1], -6.0f);
  EXPECT_FLOAT_EQ(f[2], 2.0f);
  EXPECT_FLOAT_EQ(f[3], -3.0f);
  peltalib::cscamul_(f, 4, 1, -2.0f);
  EXPECT_FLOAT_EQ(f[2], -4.0f);
  for (auto [valzer, valneg, message] : {std::tuple{0.0f, 1.0f, "cscalog_: valzer < 1.e-35"},
                                         std::tuple{1.0f, 1.0e-36f, "cscalog_: valneg < 1.e-35"}}) {
    // Structured bindings cannot be captured by a lambda in C++17, hence the plain copies.
    const float zero_value = valzer, negative_value = valneg;
    const auto r = run_in_child([&] {
      std::vector<float> g = {1};
      peltalib::cscalog_(g, 1, 1, zero_value, negative_value);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(ends_with(r.out, fatal_tail(message))) << r.out;
  }
}

TEST(ScalarImages, MirrorAndRepack) {
  std::vector<std::int32_t> rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // Each row is reversed on its own and the order of the rows stays; the middle elements 3 and 8
  // keep their places.
  peltalib::cimahsy_(rows, 5, 2);
  EXPECT_EQ(rows, (std::vector<std::int32_t>{5, 4, 3, 2, 1, 10, 9, 8, 7, 6}));
  // Three rows held with 4 columns, of which 2 are used.
  std::vector<std::int32_t> held = {11, 12, -1, -1, 21, 22, -1, -1, 31, 32, -1, -1};
  // Works in place: row r moves from offset (r - 1) * 4 to (r - 1) * 2, so the rows must be moved
  // from the first on, or a later one would overwrite one not yet moved. Only the first nx * ny =
  // 6 elements have a meaning afterwards.
  peltalib::cimasizi(held, 4, 2, 3);
  EXPECT_EQ(std::vector<std::int32_t>(held.begin(), held.begin() + 6),
            (std::vector<std::int32_t>{11, 12, 21, 22, 31, 32}));
  std::vector<float> reals = {1, 2, 0, 3, 4, 0};
  peltalib::cimasizr(reals, 3, 2, 2);
  EXPECT_EQ(std::vector<float>(reals.begin(), reals.begin() + 4), (std::vector<float>{1, 2, 3, 4}));
  std::vector<std::string> texts = {"ab", "cd", "ef", "gh", "ijk", "l"};
  // With one used column out of three, the second row starts at the fourth element, so "gh" moves
  // to the second place.
  peltalib::cimasizc(texts, 3, 1, 2);
  EXPECT_EQ(texts[0], "ab");
  EXPECT_EQ(texts[1], "gh");  // the declared length of element 2 is kept
  const auto r = run_in_child([] {
    std::vector<std::int32_t> a(6);
    // The array is long enough for this call, (2 - 1) * 2 + 3 = 5 of 6 elements, so the stop comes
    // from the column counts alone.
    peltalib::cimasizi(a, 2, 3, 2);
  });
  EXPECT_TRUE(ends_with(r.out, " nxmax,nx=           2           3\n" +
                                   fatal_tail("cimasizi: nx greater than nxmax")));
}

TEST(ScalarImages, ArraysSmallerThanTheFieldStop) {
  struct Case {
    const char* name;
    std::function<void()> call;
    std::string message;
  };
  // For cimasizr the last row needs only its used columns: (3 - 1) * 3 + 2 = 8 elements are
  // required, not 9, and 6 are given. In the image case the field itself is long enough and only
  // the result array is one short.
  const std::vector<Case> cases = {
      {"cmatlim_",
       [] {
         float a, b;
         peltalib::cmatlim_(std::vector<float>(5), 2, 3, a, b);
       },
       "cmatlim_: array smaller than nx*ny"},
      {"cscaima_ image",
       [] {
         std::vector<std::int32_t> ima(5);
         peltalib::cscaima_(std::vector<float>(6), 2, 3, 0, 1, ima, 0, 0);
       },
       "cscaima_: array smaller than nx*ny"},
      {"cscahis_ bins",
       [] {
         std::vector<std::int32_t> bins(19);
         peltalib::cscahis_(std::vector<float>(6), 2, 3, 0, 1, bins, 20);
       },
       "cscahis_: array isto smaller than n"},
      {"cimasizr",
       [] {
         std::vector<float> a(6);
         peltalib::cimasizr(a, 3, 2, 3);
       },
       "cimasizr: array smaller than (ny-1)*nxmax+nx"},
      {"cscaima_ without a map",
       [] {
         // The map is cleared inside the child, so the one selected in the test process stays as
         // it is.
         peltalib::colmap.nbcolu = 0;
         std::vector<std::int32_t> ima(1);
         peltalib::cscaima_(std::vector<float>(1), 1, 1, 0, 1, ima, 0, 0);
       },
       "cscaima_: no colour map defined"},
  };
  for (const auto& c : cases) {
    const auto r = run_in_child(c.call);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_TRUE(ends_with(r.out, fatal_tail(c.message))) << c.name << "\n" << r.out;
  }
}

}  // namespace
