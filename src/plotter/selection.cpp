// Selection of the field lines: a line is dropped when its two-thirds point
// lies too close to that of an earlier kept line (twice as strict far out on
// the sunward side). The earlier line always wins, and the cost of a
// comparison does not depend on the lengths of the lines.
#include <cmath>

#include "common/list_output.hpp"
#include "common/signals.hpp"
#include "plotter/fieldplot.hpp"

namespace fieldplot {

void compare_line(std::span<const float> x1, std::span<const float> z1, std::int32_t n1,
                  std::span<const float> x2, std::span<const float> z2, std::int32_t n2,
                  float seuil, std::int32_t& idiff) {
  if (n1 < 3 || n2 < 3) {
    idiff = 2;
    return;
  }
  const std::int32_t k1 = (2 * n1) / 3;
  const std::int32_t k2 = (2 * n2) / 3;
  const float px1 = x1[static_cast<std::size_t>(k1 - 1)],
              pz1 = z1[static_cast<std::size_t>(k1 - 1)];
  const float px2 = x2[static_cast<std::size_t>(k2 - 1)],
              pz2 = z2[static_cast<std::size_t>(k2 - 1)];
  const float ddx = px1 - px2, ddz = pz1 - pz2;
  float dist = std::sqrt(ddx * ddx + ddz * ddz);
  const float radi = (std::sqrt(px1 * px1 + pz1 * pz1) + std::sqrt(px2 * px2 + pz2 * pz2)) * 0.5f;
  const float xmax = (px1 + px2) * 0.5f;
  if (radi > 11.5f && xmax > 3.0f) dist = dist + dist;
  idiff = dist > seuil ? 1 : 0;
}

void sablier(std::int32_t ntot, std::int32_t n) {
  struct Step {
    std::int32_t numerator, denominator;
    const char* text;
  };
  static constexpr Step kSteps[] = {{1, 20, "  5 % n="}, {1, 10, " 10 % n="}, {2, 10, " 20 % n="},
                                    {3, 10, " 30 % n="}, {4, 10, " 40 % n="}, {5, 10, " 50 % n="},
                                    {6, 10, " 60 % n="}, {7, 10, " 70 % n="}, {8, 10, " 80 % n="},
                                    {9, 10, " 90 % n="}, {1, 1, "100 % n="}};
  for (const auto& step : kSteps) {
    if (n == static_cast<std::int64_t>(step.numerator) * ntot / step.denominator)
      common::list_print(step.text, n);
  }
}

void select_field_lines(const FieldLineStore& store, float seuil, std::vector<std::int32_t>& iplot,
                        std::int32_t& nbeli) {
  const std::int32_t nl = store.size();
  iplot.assign(static_cast<std::size_t>(nl), 1);
  for (std::int32_t n = 0; n < nl; ++n) {
    iplot[static_cast<std::size_t>(n)] = 1;
    common::stop_if_interrupted();
    sablier(nl, n + 1);
    for (std::int32_t l = 0; l < n; ++l) {
      if (iplot[static_cast<std::size_t>(l)] != 1) continue;
      std::int32_t idiff = 1;
      compare_line(store.x(l), store.z(l), store.count(l), store.x(n), store.z(n), store.count(n),
                   seuil, idiff);
      if (idiff == 0) {
        iplot[static_cast<std::size_t>(n)] = 0;
        nbeli += 1;
        break;
      }
    }
  }
}

}  // namespace fieldplot
