// The colour bar of the plotter's page: the colour law's seven bands made
// the library's colour map and drawn by its vertical colour-bar routine,
// framed, with the bounds of the bands (nT) at their borders. The bar and
// its texts stand right of the figure and inside the page. The colours of
// a file of J (quantity letter J) are those of 50 times its magnitudes: its
// bar gives the bounds in the file's own magnitudes and says so.
#include <array>
#include <string_view>

#include "graphics/peltalib.hpp"
#include "plotter/fieldplot.hpp"
#include "plotter/page_parts.hpp"

namespace fieldplot {

void draw_colour_bar(const FigurePlacement& figure, bool j_file) {
  // One magnitude inside each band gives the band's hue through the law
  // itself, so that the bar cannot drift from the lines.
  constexpr std::array<float, 7> kInside = {5.0f, 20.0f, 45.0f, 90.0f, 200.0f, 400.0f, 600.0f};
  constexpr std::array<std::string_view, 6> kFieldBounds = {"10", "30", "60", "125", "250", "500"};
  // The same bounds divided by 50.
  constexpr std::array<std::string_view, 6> kJBounds = {"0.2", "0.6", "1.2", "2.5", "5", "10"};
  const auto& kBounds = j_file ? kJBounds : kFieldBounds;
  std::array<float, 7> hue{}, saturation{}, brightness{};
  for (std::size_t i = 0; i < kInside.size(); ++i) {
    cocoul(kInside[i], hue[i]);
    saturation[i] = 1.0f;
    brightness[i] = 1.0f;
  }
  peltalib::dcolmapu("fieldbands", 7, hue, saturation, brightness);

  constexpr float kWidth = 0.6f, kHeight = 10.5f, kText = 0.35f;
  const float x = figure.x0 + figure.width + 0.9f;
  const float y = figure.y0 + (figure.height - kHeight) / 2.0f;
  // The vertical bar stands left of and above the point given: level 1
  // (the weakest field) at the bottom.
  peltalib::ppagcmav(x + kWidth + kHeight, y, kHeight, kWidth, 0);
  peltalib::dlincol_("n");
  peltalib::dlinwid_(1);
  peltalib::ppagrec_(x, y, kWidth, kHeight);
  for (std::size_t k = 1; k <= kBounds.size(); ++k) {
    const float at = y + static_cast<float>(k) * kHeight / 7.0f;
    peltalib::ppaglin_(x + kWidth, at, x + kWidth + 0.15f, at);
    peltalib::ppagcha_(x + kWidth + 0.25f, at - 0.4f * kText, -1, kText, kText, 0.0f,
                       kBounds[k - 1]);
  }
  if (j_file) {
    peltalib::ppagcha_(x + kWidth / 2.0f, y + kHeight + 0.6f, 0, 0.4f, 0.4f, 0.0f, "|J|");
    // Under the bar, where the page has room for it.
    peltalib::ppagcha_(x, y - 0.6f, -1, 0.3f, 0.3f, 0.0f, "colours:");
    peltalib::ppagcha_(x, y - 1.05f, -1, 0.3f, 0.3f, 0.0f, "50 |J|");
  } else {
    peltalib::ppagcha_(x + kWidth / 2.0f, y + kHeight + 0.6f, 0, 0.4f, 0.4f, 0.0f, "|B| (nT)");
  }
}

}  // namespace fieldplot
