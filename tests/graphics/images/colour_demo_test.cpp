// The demonstration page of docs/colour-maps.png (tools/update-colour-maps-png
// renders it): a bar of every built-in colour map, and a field drawn as an
// image turned in a figure and clipped to an ellipse, with its colour bar.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graphics/document_fixture.hpp"
#include "graphics/raster.hpp"

namespace {

void draw_demo_page() {
  using namespace peltalib;
  // Every built-in map, in the order of their names, top to bottom.
  const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& name : allmapc.comaps) n.push_back(name.str());
    return n;
  }();
  for (std::size_t k = 0; k < names.size(); ++k) {
    dcolmap_(names[k]);
    ppagcmah(0.5f, 26.6f - 0.8f * static_cast<float>(k), 8.0f, 0.5f, 0);
  }

  // A field of 120 x 100 values on the map spectro256.
  constexpr std::int32_t nx = 120, ny = 100;
  std::vector<float> field(nx * ny);
  for (std::int32_t iy = 0; iy < ny; ++iy)
    for (std::int32_t ix = 0; ix < nx; ++ix) {
      const float x = static_cast<float>(ix) / 20.0f - 3.0f,
                  y = static_cast<float>(iy) / 20.0f - 2.5f;
      field[static_cast<std::size_t>(iy * nx + ix)] =
          std::sin(x * 1.7f) * std::cos(y * 2.1f) + 0.3f * x - 0.2f * y * y;
    }
  float lo = 0, hi = 0;
  cmatlim_(field, nx, ny, lo, hi);
  dcolmap_("spectro256");
  std::vector<std::int32_t> image(field.size());
  cscaima_(field, nx, ny, lo, hi, image, 0, 0);

  // The figure: 8 x 8 cm, limits -4..4, its frame drawn with the pen.
  dfigsiz_(8, 8);
  dfigori_(10.5f, 14);
  dfiglim_(-4, 4, -4, 4);
  dfigppo_(-4, -4);
  pfigpmo_(4, -4);
  pfigpmo_(4, 4);
  pfigpmo_(-4, 4);
  pfigpmo_(-4, -4);
  // The outline that clips the image: an ellipse of 3.7 by 3.
  dimasha_();
  for (int k = 0; k <= 72; ++k) {
    const float a = static_cast<float>(k) * 5.0f * 0.017453292f;
    const float x = 3.7f * std::cos(a), y = 3.0f * std::sin(a);
    if (k == 0)
      dfigppo_(x, y);
    else
      pfigpmo_(x, y);
  }
  pfigima_(0, 0, 0, 6.5f, 5, 20, image, nx, ny);
  // Its colour bar right of the figure (page x 18.7 to 19.3), low values
  // at the bottom as in the image.
  ppagcmav(27.3f, 14, 8, 0.6f, 1);
}

TEST(ColourMapDemo, PageRendersAndTheOutlineClipsTheImage) {
  const auto run = graphics_test::run_document("colour-maps.ps", draw_demo_page);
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
