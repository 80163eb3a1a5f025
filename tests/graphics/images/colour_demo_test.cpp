// The demonstration page of docs/colour-maps.png (tools/update-colour-maps-png
// renders it): a bar of every built-in colour map, and a field drawn as an
// image turned in a figure and clipped to an ellipse, with its colour bar.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graphics/document_fixture.hpp"
#include "graphics/gallery_pages.hpp"
#include "graphics/raster.hpp"

namespace {

TEST(ColourMapDemo, PageRendersAndTheOutlineClipsTheImage) {
  const auto run = graphics_test::run_document("colour-maps.ps", gallery::draw_colour_maps_page);
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  testing_support::expect_ghostscript_accepts(run.path);
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";

  const graphics_test::Raster page = graphics_test::render(run.path);
  auto white = [&](float x, float y) { return page.at_cm(x, y) == graphics_test::kWhite; };
  // The centre of the image (page 14.5, 18) is painted; a point of the
  // turned image rectangle outside the ellipse is not.
  EXPECT_FALSE(white(15.3f, 18.8f));
  EXPECT_TRUE(white(17.28f, 21.92f));
  EXPECT_FALSE(white(19.8f, 15.0f));  // the vertical bar
  // A bar of the first map, "classic022".
  EXPECT_FALSE(white(2.0f, 27.6f));
}

}  // namespace
