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
#include "graphics/raster.hpp"

namespace {

using namespace peltalib;

const char* const kCodes[] = {"tria", "carr", "plus", "croi", "octo", "dode",
                              "diam", "star", "pota", "circ", "hmar", "vmar"};

// Where the pieces stand, page cm.
constexpr float kLogoX = 0.8f, kLogoY = 24.0f, kLogoW = 7.36f, kLogoH = 2.0f;
constexpr float kSunX = 16.8f, kSunY = 24.8f, kSunR = 0.75f, kRayR = 1.5f;
constexpr float kHistX = 1.8f, kHistY = 6.2f;

void draw_gallery_page() {
  ppaghea_("Peltalib gallery");
  ppagfoo_("Gallery of decorations, symbols and axes -");
  ppagcor_();

  // The logo, a leaf with its label, the sun.
  ppagptl_(kLogoX, kLogoY, -1, kLogoW, kLogoH, 0.0f, 0.6f, 1.0f);
  dlincol_("g");
  dlinwid_(3);
  ppaglea_(13.2f, 23.0f, 4.6f, 3.0f, -1);
  dlinwid_(1);
  dlincol_("n");
  float sxe = 0, sye = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0, yt = 0;
  gleadim_(13.2f, 23.0f, 4.6f, 3.0f, -1, sxe, sye, x1, x2, y1, y2, yt);
  ppagcha_(0.5f * (x1 + x2), 0.5f * (y1 + y2), 0, 2.0f * yt, 2.0f * yt, 0.0f, "Leaf");
  ppagsun_(kSunX, kSunY, kSunR, kRayR, 12, 0.15f, 1.0f, 0.08f, 1.0f);

  // Every symbol with its code.
  for (int i = 0; i < 12; ++i) {
    const float x = 1.2f + 1.55f * static_cast<float>(i);
    ppagsym_(x, 21.5f, 0, 0.7f, 0.7f, kCodes[i]);
    ppagcha_(x, 20.7f, 0, 0.3f, 0.3f, 0.0f, kCodes[i]);
  }

  // A quick plot of three curves.
  const float t[] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f};
  float c1[11], c2[11], c3[11];
  for (int i = 0; i < 11; ++i) {
    c1[i] = std::sin(t[i]);
    c2[i] = 0.5f * std::cos(1.5f * t[i]);
    c3[i] = 0.3f * t[i] - 0.8f;
  }
  ppagfig3(1.8f, 14.2f, 7.0f, 5.0f, "Time", "Signal", "Quick plot (ppagfig3)", t, c1, c2, c3, 11);

  // Curves with markers and their legend.
  const float x[] = {0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f};
  const float m1[] = {1.2f, 2.9f, 4.1f, 4.6f, 4.4f, 3.6f, 2.2f};
  const float m2[] = {0.4f, 0.9f, 1.7f, 2.6f, 3.4f, 4.9f, 6.8f};
  dfigori_(11.2f, 14.2f);
  dfigsiz_(7.0f, 5.0f);
  dfiglim_(0.0f, 7.0f, 0.0f, 8.0f);
  pfiggrax(0.0f, 1.0f, 0.5f, "(i1)");
  pfiggray(0.0f, 2.0f, 1.0f, "(i1)");
  pfigtit_("Legend");
  pfigcurs(x, m1, 7, 0, 0.3f, 0.3f, "circ", "r");
  pfigcurs(x, m2, 7, 0, 0.3f, 0.3f, "tria", "b");
  pfigleg_(0.5f, 7.2f, 0, 0.3f, 0.3f, "circ", "r", 0.3f, 0.3f, "first run");
  pfigleg_(0.5f, 6.3f, 0, 0.3f, 0.3f, "tria", "b", 0.3f, 0.3f, "second run");

  // A histogram filled in cyan with its mean as a level bar.
  const float counts[] = {1, 3, 6, 9, 7, 4, 2, 1};
  dfigori_(kHistX, kHistY);
  dfigsiz_(7.0f, 5.0f);
  dfiglim_(0.0f, 8.0f, 0.0f, 10.0f);
  pfiggrax(0.0f, 1.0f, 1.0f, "(i1)");
  pfiggray(0.0f, 2.0f, 1.0f, "(i2)");
  pfigtit_("Histogram");
  pfighis_(0.5f, 1.0f, counts, 8, "c");
  pfigsta_(33.0f / 8.0f, 0.0f, 8.0f, 6, "r");

  // Decade axes with a power law.
  dfigori_(11.2f, 6.2f);
  dfigsiz_(7.0f, 5.0f);
  dgrasty_(1, 1);
  dfiglim_(1.0f, 1.0e4f, 1.0e-2f, 1.0e2f);
  pfiggrlx(1);
  pfiggrly(1);
  pfiglab_("Frequency", "Power");
  pfigtit_("Decade axes");
  float f[41], p[41];
  for (int i = 0; i <= 40; ++i) {
    f[i] = std::pow(10.0f, 0.1f * static_cast<float>(i));
    p[i] = 50.0f / std::pow(f[i], 0.7f);
  }
  dlincol_("m");
  pfigcur_(f, p, 41);
  dlincol_("n");
  dgrasty_(0, 0);

  // A time axis along a strip, ticks on both sides.
  dfigori_(1.8f, 2.2f);
  dfigsiz_(16.4f, 1.0f);
  dgrasiz_(0.3f, 0.3f);
  dlabsiz_(0.35f, 0.35f);
  dtitsiz_(0.35f);
  dfiglim_(10.0f, 11.5f, 0.0f, 1.0f);
  float t1 = 10.0f, t2 = 11.5f, valdt = 0;
  std::vector<float> valgra(40);
  std::vector<std::string> titgra(40, std::string(8, ' '));
  std::int32_t nbgma = 40, nbpma = 0;
  cfiggrah(t1, t2, valgra, titgra, valdt, nbgma, nbpma);
  pfiggrah(valgra, titgra, valdt, nbgma, nbpma);
  pfiglabx("UT");
  pfigtit_("Time axis");
  pfigfra_();
}

TEST(GalleryPage, PageRendersWithLogoSunAndFills) {
  // Opened by its bare name from its own directory, so that the footer
  // shows "gallery.ps" rather than a scratch path.
  const std::string path = testing_support::scratch_path("gallery.ps");
  const auto child = testing_support::run_in_child([&] {
    if (chdir(path.substr(0, path.rfind('/')).c_str()) != 0) std::_Exit(3);
    set_clock_function(graphics_test::fixed_clock);
    dopegra_(17, "gallery.ps");
    draw_gallery_page();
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
