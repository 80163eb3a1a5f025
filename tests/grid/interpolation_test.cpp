/*
 * Checks how give_model_b averages the grid cells around a point into one vector, and which points
 * it answers with iout 1. Each test fills the global dim_grid through set_grid, then sets the
 * global rweigh.rint, and only then queries; both outlive a test, so a new test must set them
 * itself. The plain queries go through ask, which starts from marker values, so outputs left alone
 * can be told from outputs set to zero. The last two tests call give_model_b inside EXPECT_EXIT,
 * because there it has to end the process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "grid/fieldmodel.hpp"
#include "grid_fixture.hpp"
#include "support/test_support.hpp"

namespace {

using fieldmodel::dim_grid;
using fieldmodel::give_model_b;
using fieldmodel::rweigh;
using grid_fixture::Cell;
using grid_fixture::set_grid;

// Every cell different, so any mix-up of cells or axes shows.
Cell distinct(int i, int j, int k, float, float, float) {
  // Cell numbers count from 1 and the data flag is 1 everywhere. For i=4, j=5, k=3 the cell holds
  // vx=453, vy=11 and vz=13.
  return {static_cast<float>(100 * i + 10 * j + k), static_cast<float>(i * j - 3 * k),
          static_cast<float>(7 * i - j * k), 1};
}

// The start values are not zero, and iout=-1 is neither of the expected answers 0 and 1, so an
// output that was not written shows.
struct Query {
  float vx = 111.0f, vy = 222.0f, vz = 333.0f;
  std::int32_t iout = -1;
};

Query ask(float x, float y, float z) {
  Query q;
  give_model_b(x, y, z, q.vx, q.vy, q.vz, q.iout);
  return q;
}

TEST(GiveModelB, PointsOnTheUpperLimitsOrNotNumbersAreOutsideAndLeaveTheOutputs) {
  set_grid(8, -20.0f, 20.0f, distinct);
  rweigh.rint = 5.0f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // With cells 5 wide, 20 is already outside, and so is -25, exactly one cell below the lower
  // limit. The huge and infinite values give a cell number that no 32-bit integer holds, so they
  // must be refused before any conversion; a NaN makes every ordered comparison false, so a test
  // for "too low or too high" alone would let it through.
  const float points[][3] = {{20.0f, 0.0f, 0.0f},  {0.0f, 20.0f, 0.0f},  {0.0f, 0.0f, 20.0f},
                             {-25.1f, 0.0f, 0.0f}, {0.0f, -25.0f, 0.0f}, {nan, 0.0f, 0.0f},
                             {0.0f, nan, 0.0f},    {0.0f, 0.0f, nan},    {inf, 0.0f, 0.0f},
                             {-inf, 0.0f, 0.0f},   {1e30f, 0.0f, 0.0f},  {-1e30f, 0.0f, 0.0f}};
  for (const auto& p : points) {
    const Query q = ask(p[0], p[1], p[2]);
    EXPECT_EQ(q.iout, 1) << p[0] << " " << p[1] << " " << p[2];
    EXPECT_EQ(q.vx, 111.0f);
    EXPECT_EQ(q.vy, 222.0f);
    EXPECT_EQ(q.vz, 333.0f);
  }
}

TEST(GiveModelB, LessThanOneCellBelowALowerLimitFallsInCellOne) {
  // Uniform field, so any answer is the field itself; cells 0.25 wide.
  set_grid(40, -20.0f, -10.0f, [](int, int, int, float, float, float) {
    return Cell{1.0f, 2.0f, 3.0f, 1};
  });
  rweigh.rint = 0.25f;
  // These x lie -0.4 and 0 cells from the lower limit and must be answered; the two queries after
  // the loop lie -1 and -1.04 cells from it and must not.
  for (float x : {-20.1f, -20.0f}) {
    const Query q = ask(x, -15.0f, -15.0f);
    EXPECT_EQ(q.iout, 0) << x;
    EXPECT_EQ(q.vx, 1.0f) << x;
    EXPECT_EQ(q.vy, 2.0f) << x;
    EXPECT_EQ(q.vz, 3.0f) << x;
  }
  EXPECT_EQ(ask(-20.25f, -15.0f, -15.0f).iout, 1);  // exactly one cell below
  EXPECT_EQ(ask(-15.0f, -15.0f, -20.26f).iout, 1);
}

TEST(GiveModelB, AtACellCentreEachComponentIsTheMeanOfItsOwnNineCells) {
  set_grid(8, -20.0f, 20.0f, distinct);  // cells 5 wide, centres exact
  rweigh.rint = 5.0f;
  const int i = 4, j = 5, k = 3;
  // The centre arrays count from 0, hence the -1. The neighbours along a component's own axis lie
  // exactly rint away and weigh nothing, which leaves 3 by 3 cells: the expected means are 453, 11
  // and 13.
  const Query q = ask(dim_grid.gri_px[i - 1], dim_grid.gri_py[j - 1], dim_grid.gri_pz[k - 1]);
  double mx = 0, my = 0, mz = 0;
  for (int a = -1; a <= 1; ++a) {
    for (int b = -1; b <= 1; ++b) {
      mx += distinct(i, j + a, k + b, 0, 0, 0).vx / 9.0;  // column i
      my += distinct(i + a, j, k + b, 0, 0, 0).vy / 9.0;  // row j
      mz += distinct(i + a, j + b, k, 0, 0, 0).vz / 9.0;  // layer k
    }
  }
  EXPECT_EQ(q.iout, 0);
  EXPECT_NEAR(q.vx, mx, 1e-4);
  EXPECT_NEAR(q.vy, my, 1e-4);
  EXPECT_NEAR(q.vz, mz, 1e-4);
}

TEST(GiveModelB, WithRintOfOneCellAFieldLinearAlongItsAxisIsInterpolatedExactly) {
  // vx depends on x only, vy on y, vz on z: the hat weights of half-width one
  // cell make the average the linear interpolation between the two nearest
  // centres, so the field comes back at any point of the interior.
  set_grid(16, -20.0f, 20.0f, [](int, int, int, float x, float y, float z) {
    return Cell{2.0f * x + 1.0f, -0.5f * y, 3.0f * z - 4.0f, 1};
  });
  // One cell is 40 / 16 = 2.5 wide. For x=0.3 the centres -1.25 and 1.25 get weights 0.38 and
  // 0.62, whose average position is 0.3 again, so vx is 1.6.
  rweigh.rint = 2.5f;
  const float points[][3] = {{0.3f, -7.1f, 4.4f}, {-12.0f, 13.7f, -0.01f}, {16.0f, 1.0f, 9.99f}};
  for (const auto& p : points) {
    const Query q = ask(p[0], p[1], p[2]);
    EXPECT_EQ(q.iout, 0);
    // The tolerances grow with the size of each component, as rounding in single precision does.
    EXPECT_NEAR(q.vx, 2.0f * p[0] + 1.0f, 2e-5f * 40);
    EXPECT_NEAR(q.vy, -0.5f * p[1], 2e-5f * 10);
    EXPECT_NEAR(q.vz, 3.0f * p[2] - 4.0f, 2e-5f * 60);
  }
}

TEST(GiveModelB, ABoxOfEmptyCellsGivesZeroAndIoutOne) {
  // Data only in the octant x, y, z > 0.
  set_grid(8, -20.0f, 20.0f, [](int, int, int, float x, float y, float z) {
    return Cell{5.0f, 6.0f, 7.0f, (x > 0 && y > 0 && z > 0) ? 1 : 0};
  });
  rweigh.rint = 5.0f;
  const Query empty = ask(-10.0f, -10.0f, -10.0f);
  EXPECT_EQ(empty.iout, 1);
  // Zeros, not the markers: unlike a point outside the grid, an empty box does write its outputs.
  EXPECT_EQ(empty.vx, 0.0f);
  EXPECT_EQ(empty.vy, 0.0f);
  EXPECT_EQ(empty.vz, 0.0f);
  const Query full = ask(10.0f, 10.0f, 10.0f);
  EXPECT_EQ(full.iout, 0);
  EXPECT_EQ(full.vx, 5.0f);
}

TEST(GiveModelB, AComponentWithoutWeightIsZeroWhileTheOthersAreAveraged) {
  // Point at the centre of column 4; data only in columns 3 and 5, which lie
  // exactly rint away along X: no X weight, full Y and Z weights.
  set_grid(8, -20.0f, 20.0f, [](int i, int, int, float, float, float) {
    return Cell{9.0f, 3.0f, -2.0f, (i == 3 || i == 5) ? 1 : 0};
  });
  rweigh.rint = 5.0f;
  const Query q = ask(dim_grid.gri_px[3], dim_grid.gri_py[4], dim_grid.gri_pz[4]);
  // One component without weight is enough for iout 1, although vy and vz are still usable.
  EXPECT_EQ(q.iout, 1);
  EXPECT_EQ(q.vx, 0.0f);
  EXPECT_EQ(q.vy, 3.0f);
  EXPECT_EQ(q.vz, -2.0f);
}

TEST(GiveModelB, AHugeRadiusAveragesTheWholeGrid) {
  set_grid(4, -20.0f, 20.0f, distinct);
  // Distance divided by infinity is 0, so each of the 64 cells weighs the same and the mean of vx
  // is 277.5.
  rweigh.rint = std::numeric_limits<float>::infinity();
  double mx = 0;
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j)
      for (int k = 1; k <= 4; ++k) mx += distinct(i, j, k, 0, 0, 0).vx / 64.0;
  const Query q = ask(1.0f, 2.0f, 3.0f);
  EXPECT_EQ(q.iout, 0);
  EXPECT_NEAR(q.vx, mx, 1e-3);
}

TEST(GiveModelB, ARadiusThatIsNotPositiveStopsAtTheFirstQuery) {
  set_grid(4, -20.0f, 20.0f, distinct);
  // NaN is listed because a check written as rint <= 0 would accept it. The query point x=50 is
  // outside the grid, so the radius has to be checked before the position.
  for (float r : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    rweigh.rint = r;
    float vx = 0, vy = 0, vz = 0;
    std::int32_t iout = 0;
    EXPECT_EXIT(testing_support::exit_as_program(
                    [&] { give_model_b(50.0f, 0.0f, 0.0f, vx, vy, vz, iout); }),
                ::testing::ExitedWithCode(1),
                "^give_model_b: the interpolation radius rint must be positive, rint=");
  }
}

TEST(GiveModelB, AQueryBeforeTheCellCentresExistStops) {
  set_grid(4, -20.0f, 20.0f, distinct);
  dim_grid.gri_px.clear();
  dim_grid.gri_py.clear();
  dim_grid.gri_pz.clear();
  // A valid radius, so that the stop can only come from the missing centres.
  rweigh.rint = 10.0f;
  float vx = 0, vy = 0, vz = 0;
  std::int32_t iout = 0;
  EXPECT_EXIT(
      testing_support::exit_as_program([&] { give_model_b(1.0f, 0.0f, 0.0f, vx, vy, vz, iout); }),
      ::testing::ExitedWithCode(1),
      "^give_model_b: no cell centres, alloc_grid1d must run before the first query\n$");
}

}  // namespace
