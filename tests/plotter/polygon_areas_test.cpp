// Triangle and polygon areas.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plotter/fieldplot.hpp"

namespace {

// The arguments are the three side lengths. Sides 1, 1 and 3 cannot close a triangle, and the area
// must then be exactly 0. Starting s at -1 shows that the call has set it.
TEST(PolygonAreas, Triangle) {
  float s = -1;
  fieldplot::surftri(3, 4, 5, s);
  EXPECT_FLOAT_EQ(s, 6.0f);
  fieldplot::surftri(1, 1, 3, s);
  EXPECT_EQ(s, 0.0f);
}

// Each side of the unit square spans a triangle of 0.25 with the centre (0.5, 0.5), so four sides
// give 1 and three give 0.75. The first vertex must be repeated at the end for the last side to
// count.
TEST(PolygonAreas, FanAroundTheMeanOfTheVertices) {
  const std::vector<float> x = {0, 1, 1, 0, 0}, y = {0, 0, 1, 1, 0};
  float s = -1;
  fieldplot::surf_poly(x, y, 5, s);
  EXPECT_NEAR(s, 1.0f, 1e-6f);
  fieldplot::surf_poly(x, y, 4, s);  // not closed: the last triangle is missing
  EXPECT_NEAR(s, 0.75f, 1e-6f);
  fieldplot::surf_poly(x, y, 0, s);
  EXPECT_EQ(s, 0.0f);
  fieldplot::surf_poly(x, y, 4000, s);  // a count beyond the arrays reads only what is there
  EXPECT_NEAR(s, 1.0f, 1e-6f);
}

// Reference area, computed independently of the tested code; the modulo closes the polygon and
// fabs drops the direction of travel.
double shoelace(const std::vector<float>& x, const std::vector<float>& y) {
  double a = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const std::size_t j = (i + 1) % x.size();
    a += static_cast<double>(x[i]) * y[j] - static_cast<double>(x[j]) * y[i];
  }
  return std::fabs(a) / 2;
}

// The notched polygon has area 36 - 12 = 24 and the U shape 100 - 48 = 52, which a convex outline
// would miss.
TEST(PolygonAreas, CoordinateDifferencesGiveTheAreaOfAnySimplePolygon) {
  struct Polygon {
    std::vector<float> x, y;
  };
  const Polygon polygons[] = {
      {{0, 4, 4, 0}, {0, 0, 3, 3}},                                // rectangle
      {{0, 5, 2}, {0, 1, 4}},                                      // triangle, anticlockwise
      {{2, 5, 0}, {4, 1, 0}},                                      // the same, clockwise
      {{0, 6, 6, 3, 0}, {0, 0, 6, 2, 6}},                          // non-convex (a notch)
      {{0, 10, 10, 8, 8, 2, 2, 0}, {0, 0, 10, 10, 2, 2, 10, 10}},  // U shape
      {{1, 2, 1.5f, 3, 2.5f, 1.2f}, {0.5f, 0.7f, 2, 2.2f, 3.1f, 2.9f}},
  };
  for (const auto& p : polygons) {
    // The caller sizes dx and dy to one entry per vertex.
    std::vector<float> dx(p.x.size()), dy(p.x.size());
    float s = -1;
    fieldplot::aera(p.x, p.y, static_cast<std::int32_t>(p.x.size()), dx, dy, s);
    EXPECT_NEAR(s, shoelace(p.x, p.y), 1e-4);
  }
  std::vector<float> none;
  float s = -1;
  fieldplot::aera(none, none, 0, none, none, s);
  EXPECT_EQ(s, 0.0f);
}

}  // namespace
