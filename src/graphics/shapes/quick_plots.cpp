// Quick plots: one call sets a figure up, chooses its limits, steps and
// formats from the data, draws the graduated axes, labels and title, and
// the curves clipped at the frame. Curves share the x values; the y range
// covers every curve.
#include <algorithm>
#include <span>
#include <string>

#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

// Figure, limits, axes, labels and title for x against the y range ymin..ymax.
void set_up(std::string_view labx, std::string_view laby, std::string_view tit, float xmin,
            float xmax, float ymin, float ymax) {
  float x1 = 0, x2 = 0, bgx = 0, sgx = 0, y1 = 0, y2 = 0, bgy = 0, sgy = 0;
  std::string fx(8, ' '), fy(8, ' ');
  cfiggra_(xmin, xmax, x1, x2, bgx, sgx, fx);
  cfiggra_(ymin, ymax, y1, y2, bgy, sgy, fy);
  dfiglim_(x1, x2, y1, y2);
  pfiggrax(0.0f, bgx, sgx, fx);
  pfiggray(0.0f, bgy, sgy, fy);
  pfiglabx(labx);
  pfiglaby(laby);
  pfigtit_(tit);
}

void place(float ox, float oy, float sx, float sy) {
  dfigori_(ox, oy);
  dfigsiz_(sx, sy);
}

}  // namespace

void ppagfig1(float ox, float oy, float sx, float sy, std::string_view labx, std::string_view laby,
              std::string_view tit, std::span<const float> x, std::span<const float> y,
              std::int32_t n) {
  place(ox, oy, sx, sy);
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  cminmax_(x, n, xmin, xmax);
  cminmax_(y, n, ymin, ymax);
  set_up(labx, laby, tit, xmin, xmax, ymin, ymax);
  pfigcur_(x, y, n);
}

void ppagfig2(float ox, float oy, float sx, float sy, std::string_view labx, std::string_view laby,
              std::string_view tit, std::span<const float> x, std::span<const float> y1,
              std::span<const float> y2, std::int32_t n) {
  place(ox, oy, sx, sy);
  float xmin = 0, xmax = 0, min1 = 0, max1 = 0, min2 = 0, max2 = 0;
  cminmax_(x, n, xmin, xmax);
  cminmax_(y1, n, min1, max1);
  cminmax_(y2, n, min2, max2);
  set_up(labx, laby, tit, xmin, xmax, std::min(min1, min2), std::max(max1, max2));
  dlincol_("r");
  pfigcur_(x, y1, n);
  dlincol_("g");
  pfigcur_(x, y2, n);
  dlincol_("n");
}

void ppagfig3(float ox, float oy, float sx, float sy, std::string_view labx, std::string_view laby,
              std::string_view tit, std::span<const float> x, std::span<const float> y1,
              std::span<const float> y2, std::span<const float> y3, std::int32_t n) {
  place(ox, oy, sx, sy);
  float xmin = 0, xmax = 0, min1 = 0, max1 = 0, min2 = 0, max2 = 0, min3 = 0, max3 = 0;
  cminmax_(x, n, xmin, xmax);
  cminmax_(y1, n, min1, max1);
  cminmax_(y2, n, min2, max2);
  cminmax_(y3, n, min3, max3);
  set_up(labx, laby, tit, xmin, xmax, std::min({min1, min2, min3}), std::max({max1, max2, max3}));
  dlincol_("r");
  pfigcur_(x, y1, n);
  dlincol_("g");
  pfigcur_(x, y2, n);
  dlincol_("b");
  pfigcur_(x, y3, n);
  dlincol_("n");
}

}  // namespace peltalib
