// Grid lines: vertical and horizontal lines at a fixed step in figure units
// (drawn as figure lines, so clipped at the frame) or in page centimetres,
// and the 1 cm grid of the whole page.
#include <cstdint>

#include "graphics/numerics/integer_part.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

// Lines from x1 at step dx up to x2 (a zero step gives the first line only).
std::int64_t line_count(float x1, float x2, float dx) {
  return static_cast<std::int64_t>(integer_part((x2 - x1) / dx)) + 1;
}

}  // namespace

void pfiggrix(float x1, float x2, float dx, float y1, float y2) {
  const std::int64_t n = line_count(x1, x2, dx);
  for (std::int64_t i = 1; i <= n; ++i) {
    const float x = x1 + static_cast<float>(i - 1) * dx;
    pfiglin_(x, y1, x, y2);
  }
}

void pfiggriy(float y1, float y2, float dy, float x1, float x2) {
  const std::int64_t n = line_count(y1, y2, dy);
  for (std::int64_t i = 1; i <= n; ++i) {
    const float y = y1 + static_cast<float>(i - 1) * dy;
    pfiglin_(x1, y, x2, y);
  }
}

void pfiggri_(float dx, float dy) {
  pfiggrix(figlim.x1, figlim.x2, dx, figlim.y1, figlim.y2);
  pfiggriy(figlim.y1, figlim.y2, dy, figlim.x1, figlim.x2);
}

void ppaggrix(float x1, float x2, float dx, float y1, float y2) {
  const std::int64_t n = line_count(x1, x2, dx);
  for (std::int64_t i = 1; i <= n; ++i) {
    const float x = x1 + static_cast<float>(i - 1) * dx;
    ppaglin_(x, y1, x, y2);
  }
}

void ppaggriy(float y1, float y2, float dy, float x1, float x2) {
  const std::int64_t n = line_count(y1, y2, dy);
  for (std::int64_t i = 1; i <= n; ++i) {
    const float y = y1 + static_cast<float>(i - 1) * dy;
    ppaglin_(x1, y, x2, y);
  }
}

void ppaggri_() {
  const std::int64_t nx = line_count(0.0f, pagsiz.tpx, 1.0f) - 1;
  for (std::int64_t i = 1; i <= nx; ++i) ppagvli_(static_cast<float>(i));
  const std::int64_t ny = line_count(0.0f, pagsiz.tpy, 1.0f) - 1;
  for (std::int64_t i = 1; i <= ny; ++i) ppaghli_(static_cast<float>(i));
}

}  // namespace peltalib
