// One page of four figures that between them use every axis option: tick
// sides inside, outside and none, values on each side, reversed axes, blank
// and integer formats, label alignments and directions, titles on both
// sides, grids, decade axes, a time axis, and page axes with the best
// format. tools/render-axes-page renders it to docs/axes.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/document_fixture.hpp"

namespace {

using namespace peltalib;

void draw_axes_page() {
  // Top left: the plotter's kind of figure, with a dashed grid.
  dfigsiz_(6, 7);
  dfigori_(2.5f, 17);
  dfiglim_(-20, 20, -20, 20);
  dlabsiz_(0.35f, 0.35f);
  dstipos_("oi", "oi");
  dlindas_(0.1f, 0.1f, 0.1f, 0.1f);
  pfiggri_(10, 10);
  dlincon_();
  pfiggrax(0, 10, 2, "(f4.0)");
  pfiggray(0, 10, 2, "(f4.0)");
  pfiglab_("X GSM", "Z GSM");
  pfigtit_("Linear, values bottom-left");
  pfigfra_();

  // Top right: values on top and on the right, both axes reversed, labels
  // at the ends, the y label horizontal, the title below.
  dfigsiz_(6, 7);
  dfigori_(11.5f, 16);
  dfiglim_(0, 1, -5, 5);
  dfigrad_(1, 1);
  dgrapos_("t", "r");
  dstipos_("io", "io");
  dlabpos_("l", "t");
  dlabseny("h");
  dtitpos_("b");
  pfiggrax(0, 0.25f, 0.05f, "(f5.2)");
  pfiggray(0, 2, 0.5f, "(i3)");
  pfiglab_("Reversed x", "y");
  pfigtit_("Reversed, values top-right");
  pfigfra_();
  dfigrad_(0, 0);

  // Bottom left: decade axes.
  dfigsiz_(6, 7);
  dfigori_(2.5f, 5);
  dgrasty_(1, 1);
  dfiglim_(1, 10000, 0.01f, 100);
  dlabpos_("r", "b");
  pfiggrlx(1);
  pfiggrly(1);
  pfiglab_("Frequency", "Power");
  pfigtit_("Decades");
  pfigfra_();
  dgrasty_(0, 0);

  // Bottom right: a time axis, y ticks without values and no right ticks.
  dfigsiz_(6, 7);
  dfigori_(11.5f, 5);
  dfiglim_(10, 10.5f, 0, 5);
  dstipos_("oo", "i ");
  float t1 = 10, t2 = 10.5f, valdt = 0;
  std::vector<float> valgra(20);
  std::vector<std::string> titgra(20, std::string(8, ' '));
  std::int32_t nbgma = 20, nbpma = 0;
  cfiggrah(t1, t2, valgra, titgra, valdt, nbgma, nbpma);
  pfiggrah(valgra, titgra, valdt, nbgma, nbpma);
  pfiggray(0, 1, 0.25f, " ");
  pfiglab_("UT", "Ticks only");
  pfigtit_("Time");
  pfigfra_();

  // Page axes along the foot and the top of the page.
  float big = 0.1f, small = 0.02f;
  ppagaxex(2, 1.5f, 15.5f, 0, 1, 0, big, small, 0.3f, 0.15f, 0.3f, 0.5f, "(*)");
  ppagaxlx(2, 26.5f, 15.5f, 0.001f, 1000, -0.3f, -0.15f, 0.3f, -0.3f);
}

TEST(AxesPage, FourFiguresWithEveryOption) {
  const auto run = graphics_test::run_document("axes_page.ps", draw_axes_page);
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  EXPECT_EQ(run.child.out.find("WARNING"), std::string::npos) << run.child.out;
  testing_support::expect_ghostscript_accepts(run.path);
  for (const char* name : {"pfiggrax", "pfiggray", "pfiglabx", "pfiglaby", "pfigtit_", "pfiggrlx",
                           "pfiggrly", "pfiggrah"})
    EXPECT_NE(run.ps.find(std::string("%PELTALIB: end   ") + name), std::string::npos) << name;
}

}  // namespace
