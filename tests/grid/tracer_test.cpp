#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "grid/fieldmodel.hpp"
#include "grid_fixture.hpp"
#include "support/test_support.hpp"

namespace {

using fieldmodel::geopack1;
using fieldmodel::rweigh;
using fieldmodel::trace_kv;
using grid_fixture::Cell;
using grid_fixture::set_grid;

struct Line {
  std::vector<float> x = std::vector<float>(1000, 0.0f), y = x, z = x;
  std::int32_t l = -1;
};

Line trace(float xi, float yi, float zi, float dir, float r0) {
  Line t;
  trace_kv(xi, yi, zi, dir, r0, t.x, t.y, t.z, t.l);
  return t;
}

Cell uniform_z(int, int, int, float, float, float) { return {0.0f, 0.0f, 1.0f, 1}; }

TEST(RhandKv, StepParameterTimesTheUnitField) {
  set_grid(4, -20.0f, 20.0f, [](int, int, int, float, float, float) {
    return Cell{3.0f, 0.0f, -4.0f, 1};
  });
  rweigh.rint = 10.0f;
  geopack1.ds3 = -0.5f;
  float r1 = 9, r2 = 9, r3 = 9;
  std::int32_t iout = -1;
  fieldmodel::rhand_kv(1.0f, 1.0f, 1.0f, r1, r2, r3, iout);
  EXPECT_EQ(iout, 0);
  EXPECT_FLOAT_EQ(r1, -0.3f);
  EXPECT_FLOAT_EQ(r2, 0.0f);
  EXPECT_FLOAT_EQ(r3, 0.4f);
  fieldmodel::rhand_kv(30.0f, 1.0f, 1.0f, r1, r2, r3, iout);  // outside: unchanged
  EXPECT_EQ(iout, 1);
  EXPECT_FLOAT_EQ(r1, -0.3f);
}

TEST(TraceKv, StartOutsideTheGridGivesNoPoint) {
  set_grid(8, -20.0f, 20.0f, uniform_z);
  rweigh.rint = 5.0f;
  EXPECT_EQ(trace(25.0f, 0.0f, 0.0f, 1.0f, 1.0f).l, 0);
}

TEST(TraceKv, StartInsideTheInnerSphereAtTheFirstTraceGivesOnePoint) {
  set_grid(8, -20.0f, 20.0f, uniform_z);
  rweigh.rint = 5.0f;
  geopack1.ds3 = 0.0f;  // as at the first trace of the process: ad = +0.01
  const Line t = trace(0.5f, 0.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_EQ(t.l, 1);
  EXPECT_EQ(t.x[0], 0.5f);
}

TEST(TraceKv, UniformFieldStepsGrowByOneAndAHalfUntilTheyPass1_33) {
  set_grid(8, -20.0f, 20.0f, uniform_z);
  rweigh.rint = 5.0f;
  const Line t = trace(10.0f, 2.0f, 10.0f, 1.0f, 1.0f);
  // Steps of 0.5, 0.75, 1.125, then 1.6875 for good, towards -Z.
  const float expected_z[] = {10.0f, 9.5f, 8.75f, 7.625f, 5.9375f, 4.25f, 2.5625f};
  ASSERT_GE(t.l, 7);
  for (int p = 0; p < 7; ++p) {
    EXPECT_FLOAT_EQ(t.z[p], expected_z[p]) << "point " << p + 1;
    EXPECT_EQ(t.x[p], 10.0f);
    EXPECT_EQ(t.y[p], 2.0f);
  }
  // It leaves the grid towards -Z: the model still answers at the last point,
  // and no longer at the end of the step that would follow.
  EXPECT_LT(t.l, 999);
  const float last = t.z[static_cast<std::size_t>(t.l - 1)];
  float bx = 0, by = 0, bz = 0;
  std::int32_t iout = -1;
  fieldmodel::give_model_b(10.0f, 2.0f, last, bx, by, bz, iout);
  EXPECT_EQ(iout, 0) << last;
  fieldmodel::give_model_b(10.0f, 2.0f, last - 1.6875f, bx, by, bz, iout);
  EXPECT_EQ(iout, 1) << last;
}

TEST(TraceKv, ALineThatStaysInTheGridStopsAtExactly999Points) {
  // Circles around the Z axis: the line from (10, 0, 0) goes round and round.
  set_grid(40, -20.0f, 20.0f, [](int, int, int, float x, float y, float) {
    return Cell{-y, x, 0.0f, 1};
  });
  rweigh.rint = 1.0f;
  const Line t = trace(10.0f, 0.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_EQ(t.l, 999);
  for (int p = 0; p < t.l; ++p) {
    EXPECT_NEAR(std::hypot(t.x[p], t.y[p]), 10.0f, 0.5f) << "point " << p + 1;
  }
}

TEST(TraceKv, FollowsTheFieldLinesOfADipole) {
  // A dipole pointing to -Z, as the Earth's, sampled at the cell centres. Its
  // field lines keep r = L cos^2(latitude); the traced points may stray from
  // that only by the error of averaging over cells: within 1% of L on cells
  // of 0.1 Earth radii, 4% on cells of 0.2.
  struct Case {
    float half_width;
    std::int32_t cells;
    float shells[2];
    double tolerance;
  };
  const Case cases[] = {{4.0f, 80, {2.5f, 3.5f}, 0.01}, {8.0f, 80, {3.0f, 6.0f}, 0.04}};
  for (const Case& c : cases) {
    set_grid(c.cells, -c.half_width, c.half_width, [](int, int, int, float x, float y, float z) {
      const double r2 = double(x) * x + double(y) * y + double(z) * z;
      const double r5 = std::pow(r2, 2.5);
      return Cell{static_cast<float>(-3.0 * x * z / r5), static_cast<float>(-3.0 * y * z / r5),
                  static_cast<float>((r2 - 3.0 * z * z) / r5), r2 < 0.25 ? 0 : 1};
    });
    rweigh.rint = 2.0f * c.half_width / static_cast<float>(c.cells);
    for (float L : c.shells) {
      for (float dir : {0.5f, -0.5f}) {
        const Line t = trace(L, 0.0f, 0.0f, dir, 1.5f);
        ASSERT_GT(t.l, 20);
        ASSERT_LT(t.l, 999);
        for (int p = 0; p < t.l; ++p) {
          const double r = std::hypot(double(t.x[p]), double(t.z[p]));
          const double cos_lat = t.x[p] / r;
          EXPECT_NEAR(r / (cos_lat * cos_lat), L, c.tolerance * L)
              << "L=" << L << " dir=" << dir << " point " << p + 1;
          EXPECT_NEAR(t.y[p], 0.0f, 1e-5f);
        }
        // Against the field (dir > 0) the line runs south, along it north,
        // and it ends with its first point inside the inner sphere.
        const auto last = static_cast<std::size_t>(t.l - 1);
        EXPECT_EQ(t.z[last]<0.0f, dir> 0.0f) << "L=" << L;
        EXPECT_LT(std::hypot(t.x[last], t.z[last]), 1.5f);
        EXPECT_GE(std::hypot(t.x[last - 1], t.z[last - 1]), 1.5f);
      }
    }
  }
}

// Runs the trace in a child with an alarm: a trace that never ends is killed.
testing_support::ChildResult bounded_trace(float zi, float dir) {
  return testing_support::run_in_child([=] {
    ::alarm(10);
    const Line t = trace(5.0f, 5.0f, zi, dir, 1.0f);
    std::printf("l=%d last z=%g\n", t.l, t.l > 0 ? t.z[static_cast<std::size_t>(t.l - 1)] : 0.0f);
  });
}

TEST(TraceKv, AZeroOrNotANumberFieldEndsTheTraceWithThePointsSoFar) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float below : {0.0f, nan}) {
    // Uniform field along +Z above z = 0, zero (or not a number) below.
    set_grid(8, -20.0f, 20.0f, [=](int, int, int, float, float, float z) {
      return Cell{0.0f, 0.0f, z > 0.0f ? 1.0f : below, 1};
    });
    rweigh.rint = 5.0f;
    const auto r = bounded_trace(15.0f, 1.0f);
    EXPECT_EQ(r.status, 0) << "field below " << below;
    int l = 0;
    float z = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str(), "l=%d last z=%g", &l, &z), 2) << r.out;
    EXPECT_GT(l, 3);
    EXPECT_LT(l, 999);
    EXPECT_GT(z, -5.0f);  // stopped near the end of the field, not at the grid's edge
    // A start in the zero field stores nothing.
    EXPECT_EQ(bounded_trace(-15.0f, 1.0f).out, "l=0 last z=0\n");
  }
}

TEST(TraceKv, AStepThatIsNotANumberEndsTheTrace) {
  set_grid(8, -20.0f, 20.0f, uniform_z);
  rweigh.rint = 5.0f;
  const auto r = bounded_trace(15.0f, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "l=1 last z=15\n");
}

TEST(StepKv, AToleranceNoStepCanMeetEndsWithIoutOne) {
  set_grid(8, -20.0f, 20.0f, [](int, int, int, float x, float y, float) {
    return Cell{-y, x, 0.5f, 1};
  });
  rweigh.rint = 5.0f;
  for (float errin : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    const auto r = testing_support::run_in_child([=] {
      ::alarm(10);
      float x = 10, y = 0, z = 0, ds = 1;
      std::int32_t iout = 0;
      fieldmodel::step_kv(x, y, z, ds, errin, iout);
      std::printf("iout=%d at %g %g %g\n", iout, x, y, z);
    });
    EXPECT_EQ(r.out, "iout=1 at 10 0 0\n") << "errin " << errin;
  }
}

TEST(TraceKv, ArraysTooShortStopTheRun) {
  std::vector<float> a(998), b(1000), c(1000);
  std::int32_t l = 0;
  EXPECT_EXIT(testing_support::exit_as_program([&] { trace_kv(0, 0, 0, 1, 1, a, b, c, l); }),
              ::testing::ExitedWithCode(1), "^trace_kv: xx, yy, zz hold fewer than 999 values\n$");
}

}  // namespace
