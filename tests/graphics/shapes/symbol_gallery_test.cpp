// The gallery page of docs/symbols.png (tools/update-symbols-png renders it):
// every symbol as outline and filled, curves with markers and their legend
// in a figure whose limits were chosen automatically, a histogram with a
// level bar, circular arrows and the whole stroke font. The rendered page is
// checked where fills must have painted and where outlines must not.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graphics/document_fixture.hpp"
#include "graphics/gallery_pages.hpp"
#include "graphics/raster.hpp"

namespace {

TEST(SymbolGallery, PageRendersWithItsFills) {
  const auto run = graphics_test::run_document("symbols.ps", gallery::draw_symbols_page);
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  testing_support::expect_ghostscript_accepts(run.path);
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";

  const graphics_test::Raster page = graphics_test::render(run.path);
  const auto colour = [&](float x, float y) { return page.at_page_cm(x, y); };
  const graphics_test::Rgb white = graphics_test::kWhite, blue = {0, 0, 255}, red = {255, 0, 0},
                           cyan = {0, 255, 255};
  // The square: empty as an outline, blue when filled.
  EXPECT_EQ(colour(2.75f, 25.6f), white);
  EXPECT_EQ(colour(2.75f, 24.0f), blue);
  // A red disc on the first curve at its fourth point, (3.5, 4.6), in the
  // 8 x 7 cm figure at (1, 14.5) with the limits chosen for the data.
  const float x[] = {0.5f, 6.5f};
  const float y[] = {0.4f, 6.8f};
  float xa = 0, xb = 0, ya = 0, yb = 0, big = 0, small = 0;
  std::string fx(8, ' ');
  peltalib::cfiggraa(x, 2, xa, xb, big, small, fx);
  peltalib::cfiggraa(y, 2, ya, yb, big, small, fx);
  EXPECT_EQ(colour(1.0f + (3.5f - xa) / (xb - xa) * 8.0f, 14.5f + (4.6f - ya) / (yb - ya) * 7.0f),
            red);
  // Inside the fourth bar of the histogram, below the level bar.
  EXPECT_EQ(colour(10.4f + 3.5f, 14.5f + 2.0f), cyan);
}

}  // namespace
