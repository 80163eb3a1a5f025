// The gallery page of docs/gallery.png (tools/update-gallery-png renders it):
// page header and footer, the logo, a leaf framing a label, the sun, every
// symbol, a quick plot of three curves, curves with markers and their legend,
// a histogram, decade axes and a time axis. The rendered page is checked
// where the logo, the sun and the fills must have painted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/document_fixture.hpp"
#include "graphics/gallery_pages.hpp"
#include "graphics/raster.hpp"

namespace {

using namespace peltalib;
using namespace gallery;

TEST(GalleryPage, PageRendersWithLogoSunAndFills) {
  // Opened by its bare name from its own directory, so that the footer
  // shows "gallery.ps" rather than a scratch path.
  const std::string path = testing_support::scratch_path("gallery.ps");
  const auto child = testing_support::run_in_child([&] {
    if (chdir(path.substr(0, path.rfind('/')).c_str()) != 0) std::_Exit(3);
    set_clock_function(graphics_test::fixed_clock);
    dopegra_(17, "gallery.ps");
    gallery::draw_decorations_page();
    dclogra_();
  });
  ASSERT_EQ(child.status, 0) << child.out;
  EXPECT_EQ(child.out.find("WARNING"), std::string::npos) << child.out;
  testing_support::expect_ghostscript_accepts(path);
  const std::string ps = testing_support::read_file(path);
  for (const char* name : {"ppaghea_", "ppagfoo_", "ppagcor_", "ppagima_", "pfiggrlx", "pfiggrah"})
    EXPECT_NE(ps.find(std::string("%PELTALIB: end   ") + name), std::string::npos) << name;
  EXPECT_NE(ps.find("(Gallery of decorations, symbols and axes - gallery.ps) "), std::string::npos);
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";

  const graphics_test::Raster page = graphics_test::render(path);
  const auto colour = [&](float x, float y) { return page.at_page_cm(x, y); };
  using graphics_test::Rgb;
  // A logo pixel (column, row from the bottom) on the page.
  const auto logo = [&](float column, float row) {
    return colour(kLogoX + (column - 0.5f) / 368.0f * kLogoW,
                  kLogoY + (row - 0.5f) / 100.0f * kLogoH);
  };
  // The bar under the word in hue 0.6: no red, full blue; white above it.
  const Rgb bar = logo(184, 15.5f);
  EXPECT_EQ(bar[0], 0);
  EXPECT_NEAR(bar[1], 102, 2);
  EXPECT_EQ(bar[2], 255);
  EXPECT_EQ(logo(184, 21.5f), graphics_test::kWhite);
  // The disc in hue 0.15 (yellow), a ray in hue 0.08 (orange), both full.
  const Rgb disc = colour(kSunX, kSunY);
  EXPECT_EQ(disc[0], 255);
  EXPECT_GT(disc[1], 200);
  EXPECT_EQ(disc[2], 0);
  const Rgb ray = colour(kSunX, kSunY + 0.5f * (kSunR + kRayR));
  EXPECT_EQ(ray[0], 255);
  EXPECT_LT(ray[1], 150);
  EXPECT_EQ(ray[2], 0);
  // Inside the fourth bar of the histogram, below the level bar.
  EXPECT_EQ(colour(kHistX + 3.5f * 7.0f / 8.0f, kHistY + 1.0f), (Rgb{0, 255, 255}));
}

}  // namespace
