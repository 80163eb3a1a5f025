// The trilinear interpolation of a grid sampled from a smooth field, against
// the field itself: exact for a linear field, second order for the dipole,
// where the average of give_model_b is first order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "grid/fieldmodel.hpp"
#include "grid_fixture.hpp"

namespace {

using fieldmodel::GridField;
using fieldmodel::Interpolation;

// The strength falls as 1 / r^3. At (3, 0, 0) q is about 123.46 and bz about 1111.1, with bx and
// by zero. The origin would divide by zero, so callers must keep away from it.
void dipole(float x, float y, float z, float& bx, float& by, float& bz) {
  const double r2 = double{x} * x + double{y} * y + double{z} * z;
  const double q = 30000.0 / (r2 * r2 * std::sqrt(r2));
  bx = static_cast<float>(-3.0 * x * z * q);
  by = static_cast<float>(-3.0 * y * z * q);
  bz = static_cast<float>(-(3.0 * z * z - r2) * q);
}

TEST(TrilinearInterpolation, ExactForALinearFieldAndHeldAtTheEdges) {
  grid_fixture::set_grid(10, -5.0f, 5.0f, [](int, int, int, float x, float y, float z) {
    return grid_fixture::Cell{2.0f * x + 1.0f, y - z, 3.0f * z, 1};
  });
  // The radius 0 is deliberate: check() must accept it in trilinear mode, where the averaging
  // needs a positive one.
  const GridField field(fieldmodel::dim_grid, 0.0f, Interpolation::trilinear);
  field.check();  // no radius needed
  float vx = 0.0f, vy = 0.0f, vz = 0.0f;
  std::int32_t iout = -1;
  // Cells are 1 wide with centres from -4.5 to 4.5, so both points lie between centres on every
  // axis and no edge rule applies yet.
  for (const auto& p : {std::array{0.3f, -1.7f, 2.2f}, std::array{-4.4f, 4.4f, 0.0f}}) {
    field.field(p[0], p[1], p[2], vx, vy, vz, iout);
    EXPECT_EQ(iout, 0);
    EXPECT_NEAR(vx, 2.0f * p[0] + 1.0f, 1e-5f);
    EXPECT_NEAR(vy, p[1] - p[2], 1e-5f);
    EXPECT_NEAR(vz, 3.0f * p[2], 1e-5f);
  }
  // Within half a cell of the edge: the edge centres' value; outside: none.
  field.field(4.9f, 0.0f, 0.0f, vx, vy, vz, iout);
  EXPECT_EQ(iout, 0);
  // Beyond the last centre the value is held, not extrapolated: 2 * 4.5 + 1 = 10, where the linear
  // field itself would give 10.8.
  EXPECT_NEAR(vx, 2.0f * 4.5f + 1.0f, 1e-5f);
  field.field(5.1f, 0.0f, 0.0f, vx, vy, vz, iout);
  EXPECT_EQ(iout, 1);
}

TEST(TrilinearInterpolation, CellsWithoutDataAreLeftOutAndAllMissingIsNoField) {
  grid_fixture::set_grid(4, 0.0f, 4.0f, [](int i, int, int, float, float, float) {
    return grid_fixture::Cell{static_cast<float>(i), 0.0f, 0.0f, i == 2 ? 0 : 1};
  });
  fieldmodel::rweigh.rint = 1.0f;
  float vx = 0.0f, vy = 0.0f, vz = 0.0f;
  std::int32_t iout = -1;
  // Between centres 1.5 (no data) and 2.5 (value 3): only the second counts.
  fieldmodel::give_model_b_trilinear(2.0f, 2.0f, 2.0f, vx, vy, vz, iout);
  EXPECT_EQ(iout, 0);
  // Both columns weigh one half. The sum 0.5 * 3 is divided by the weight that has data, 0.5,
  // which gives 3; without that division it would be 1.5.
  EXPECT_FLOAT_EQ(vx, 3.0f);
  grid_fixture::set_grid(4, 0.0f, 4.0f, [](int, int, int, float, float, float) {
    return grid_fixture::Cell{1.0f, 0.0f, 0.0f, 0};
  });
  fieldmodel::give_model_b_trilinear(2.0f, 2.0f, 2.0f, vx, vy, vz, iout);
  EXPECT_EQ(iout, 1);
}

TEST(TrilinearInterpolation, DipoleOn80CellsWithinOnePercentAtThreeToFiveEarthRadii) {
  // Cells are 0.5 wide. The cells within radius 1 carry no data, which also keeps the steep centre
  // of the dipole out of the grid.
  grid_fixture::set_grid(80, -20.0f, 20.0f, [](int, int, int, float x, float y, float z) {
    grid_fixture::Cell c;
    if (std::sqrt(x * x + y * y + z * z) < 1.0f) return grid_fixture::Cell{0.0f, 0.0f, 0.0f, 0};
    dipole(x, y, z, c.vx, c.vy, c.vz);
    return c;
  });
  const fieldmodel::DimGrid& g = fieldmodel::dim_grid;
  const GridField trilinear(g, g.dx, Interpolation::trilinear);
  const GridField averaging(g, g.dx);
  // The fixed seed repeats the same points on each run with one standard library; another library
  // may map the same random numbers to other points.
  std::mt19937 random(37);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f), radius(3.0f, 5.0f);
  std::vector<double> errors[2];
  for (int n = 0; n < 2000; ++n) {
    float x = unit(random), y = unit(random), z = unit(random);
    // Scales the random direction to a length between 3 and 5, well inside the grid limits of 20.
    const float s = radius(random) / std::sqrt(x * x + y * y + z * z);
    x *= s;
    y *= s;
    z *= s;
    float bx = 0.0f, by = 0.0f, bz = 0.0f;
    dipole(x, y, z, bx, by, bz);
    const double b = std::sqrt(double{bx} * bx + double{by} * by + double{bz} * bz);
    int k = 0;
    // The order of this list decides the index: errors[0] is trilinear, errors[1] averaging.
    for (const GridField* f : {&trilinear, &averaging}) {
      float vx = 0.0f, vy = 0.0f, vz = 0.0f;
      std::int32_t iout = 1;
      f->field(x, y, z, vx, vy, vz, iout);
      ASSERT_EQ(iout, 0);
      // Relative error of the field strength only; a wrong direction with the right length would
      // not show here.
      errors[k++].push_back(
          std::fabs(std::sqrt(double{vx} * vx + double{vy} * vy + double{vz} * vz) - b) / b);
    }
  }
  // Puts the median at index size / 2, here 1000 of 2000, without a full sort. Reading that index
  // before this step would give an arbitrary error.
  for (auto& e : errors) std::nth_element(e.begin(), e.begin() + e.size() / 2, e.end());
  const double median_trilinear = errors[0][errors[0].size() / 2];
  const double median_averaging = errors[1][errors[1].size() / 2];
  // The limit is on the median, so single points may err by more than 1%.
  EXPECT_LT(median_trilinear, 0.01);
  EXPECT_GT(median_averaging, 3.0 * median_trilinear);  // what the option is for
}

}  // namespace
