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
#include "graphics/raster.hpp"
#include "graphics/text/stroke_font.hpp"

namespace {

const char* const kCodes[] = {"tria", "carr", "plus", "croi", "octo", "dode",
                              "diam", "star", "pota", "circ", "hmar", "vmar"};

void draw_gallery_page() {
  using namespace peltalib;
  ppagcha_(9.7f, 27.2f, 0, 0.5f, 0.5f, 0.0f, "Symbols, legends and stroke characters");

  // Every symbol: outline above, filled in blue below, its code between.
  for (int i = 0; i < 12; ++i) {
    const float x = 1.2f + 1.55f * static_cast<float>(i);
    ppagsym_(x, 25.6f, 0, 0.8f, 0.8f, kCodes[i]);
    ppagcha_(x, 24.8f, 0, 0.3f, 0.3f, 0.0f, kCodes[i]);
    dlincol_("b");
    ppagsym_(x, 24.0f, 0, 0.8f, 0.8f, kCodes[i]);
    pfilzon_();
    dlincol_("n");
    ppagsym_(x, 24.0f, 0, 0.8f, 0.8f, kCodes[i]);
  }

  // Two curves with markers, in a figure whose limits and steps come from
  // the data.
  const float x[] = {0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f};
  const float y1[] = {1.2f, 2.9f, 4.1f, 4.6f, 4.4f, 3.6f, 2.2f};
  const float y2[] = {0.4f, 0.9f, 1.7f, 2.6f, 3.4f, 4.9f, 6.8f};
  float xa = 0, xb = 0, ya = 0, yb = 0, big = 0, small = 0;
  std::string fx(8, ' ');
  cfiggraa(x, 7, xa, xb, big, small, fx);
  const float both[] = {1.2f, 2.9f, 4.1f, 4.6f, 4.4f, 3.6f, 2.2f,
                        0.4f, 0.9f, 1.7f, 2.6f, 3.4f, 4.9f, 6.8f};
  cfiggraa(both, 14, ya, yb, big, small, fx);
  dfigsiz_(8.0f, 7.0f);
  dfigori_(1.0f, 14.5f);
  dfiglim_(xa, xb, ya, yb);
  pfigfra_();
  pfigcurs(x, y1, 7, 0, 0.35f, 0.35f, "circ", "r");
  pfigcurs(x, y2, 7, 0, 0.35f, 0.35f, "tria", "g");
  const float lx = xa + 0.06f * (xb - xa);
  pfigleg_(lx, ya + 0.92f * (yb - ya), 0, 0.35f, 0.35f, "circ", "r", 0.3f, 0.3f, "first run");
  pfigleg_(lx, ya + 0.84f * (yb - ya), 0, 0.35f, 0.35f, "tria", "g", 0.3f, 0.3f, "second run");

  // A histogram filled in cyan with a thick red level bar at its mean.
  const float counts[] = {1, 3, 6, 9, 7, 4, 2, 1};
  dfigsiz_(8.0f, 7.0f);
  dfigori_(10.4f, 14.5f);
  dfiglim_(0.0f, 8.0f, 0.0f, 10.0f);
  pfigfra_();
  pfighis_(0.5f, 1.0f, counts, 8, "c");
  pfigsta_(33.0f / 8.0f, 0.0f, 8.0f, 6, "r");

  // Circular arrows, turned by 0 and 90 degrees.
  dfigsiz_(8.0f, 4.0f);
  dfigori_(1.0f, 9.0f);
  dfiglim_(0.0f, 4.0f, 0.0f, 2.0f);
  pfigros_(1.0f, 1.0f, 0.7f, 0.0f);
  dlincol_("m");
  pfigros_(3.0f, 1.0f, 0.7f, 90.0f);
  dlincol_("n");

  // The stroke font, 15 characters a row.
  const auto& font = stroke_font::kFont;
  dlinwid_(3);
  for (std::int32_t g = 0; g < font.nglyphs; ++g) {
    const char c[1] = {font.glyphs[static_cast<std::size_t>(g)].character};
    const float cx = 10.4f + 0.55f * static_cast<float>(g % 15);
    const float cy = 12.2f - 1.1f * static_cast<float>(g / 15);
    upchael_(std::string_view(c, 1), cx, cy, 0.45f, 0.6f, 0.0f);
  }
  const char* const turned = "Turned 30";
  for (int i = 0; turned[i] != '\0'; ++i) {
    upchael_(std::string_view(turned + i, 1), 12.0f + 0.55f * static_cast<float>(i) * 0.866f,
             5.0f + 0.55f * static_cast<float>(i) * 0.5f, 0.5f, 0.7f, 30.0f);
  }
}

TEST(SymbolGallery, PageRendersWithItsFills) {
  const auto run = graphics_test::run_document("symbols.ps", draw_gallery_page);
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
