// One page of four figures that between them use every axis option: tick
// sides inside, outside and none, values on each side, reversed axes, blank
// and integer formats, label alignments and directions, titles on both
// sides, grids, decade axes, a time axis, and page axes with the best
// format. tools/render-axes-page renders it to docs/axes.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/document_fixture.hpp"
#include "graphics/gallery_pages.hpp"

namespace {

using namespace peltalib;

TEST(AxesPage, FourFiguresWithEveryOption) {
  const auto run = graphics_test::run_document("axes_page.ps", gallery::draw_axes_page);
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  EXPECT_EQ(run.child.out.find("WARNING"), std::string::npos) << run.child.out;
  testing_support::expect_ghostscript_accepts(run.path);
  for (const char* name : {"pfiggrax", "pfiggray", "pfiglabx", "pfiglaby", "pfigtit_", "pfiggrlx",
                           "pfiggrly", "pfiggrah"})
    EXPECT_NE(run.ps.find(std::string("%PELTALIB: end   ") + name), std::string::npos) << name;
}

}  // namespace
