// The chain's own rules, which every front calls: how many latitudes a
// FROM,TO,STEP gives (the last one kept when the step is not exact in
// binary), and the field-line writer refusing what the plotter's reader
// refuses, before anything is written; which tilt and instant go with each
// analytic model.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "chain/fieldchain.hpp"
#include "common/stop.hpp"
#include "support/test_support.hpp"

namespace {

// One FROM,TO,STEP range and the number of latitudes it must give, both ends included: 30 to 31 by
// 0.1 gives 11, not 10, and 45 to 45 still gives one.
struct LatitudeCase {
  float from, to, step;
  std::int32_t count;
};

TEST(ChainRules, LatitudeCountKeepsTheLastLatitude) {
  // Steps such as 0.1, 0.3 and 0.01 have no exact float, so truncating (to - from) / step could
  // lose the last latitude; 0.7 to 0.9 by 0.1 must give 3. The last row would make 8991 latitudes,
  // but the count stops at one past the limit, enough to show that there are too many.
  const LatitudeCase cases[] = {
      {30.0f, 31.0f, 0.1f, 11},
      {0.0f, 1.0f, 0.1f, 11},
      {10.0f, 10.3f, 0.1f, 4},
      {0.7f, 0.9f, 0.1f, 3},
      {30.0f, 85.0f, 5.0f, 12},
      {45.0f, 45.0f, 1.0f, 1},
      {0.0f, 89.9f, 0.3f, 300},
      {80.0f, 89.99f, 0.01f, 1000},
      {0.0f, 89.9f, 0.01f, fieldchain::kMaxLatitudes + 1},
  };
  for (const LatitudeCase& c : cases) {
    EXPECT_EQ(fieldchain::latitude_count(c.from, c.to, c.step), c.count)
        << c.from << "," << c.to << "," << c.step;
  }
  // Every ordered comparison with NaN is false, so the range check must treat a failed comparison
  // as a refusal.
  EXPECT_FALSE(fieldchain::latitudes_in_range(30.0f, 85.0f, std::nanf("")));
  EXPECT_FALSE(fieldchain::latitudes_in_range(50.0f, 40.0f, 1.0f));
  // 90 itself is refused, although the 61 latitudes of this range are within the limit; the table
  // above goes up to 89.99.
  EXPECT_FALSE(fieldchain::latitudes_in_range(30.0f, 90.0f, 1.0f));
}

TEST(ChainRules, DefaultSeedsStopOnWhatTheProgramRefuses) {
  // The range holds 11 latitudes, so 44 seeds means four for each. The same factor ties together
  // the two limits in the message below: 1250 latitudes times 4 is 5000 lines.
  EXPECT_EQ(fieldchain::default_seeds(-20, 30.0f, 31.0f, 0.1f, 1.0f).size(), 44u);
  try {
    fieldchain::default_seeds(0, 0.0f, 89.9f, 0.01f, 1.0f);
    FAIL() << "no stop";
  } catch (const common::RunStopped& stop) {
    EXPECT_STREQ(stop.what(),
                 "latitudes 0,89.9,0.01: more than 1250 latitudes (the plotter reads at most "
                 "5000 lines)");
  }
}

TEST(ChainRules, WriterRefusesWhatTheReaderRefuses) {
  const std::string path = testing_support::scratch_dir() + "/FL_BXZ_010010010_p00_DIP.dat";
  // Twelve floats make a line of two points with six values each. Index 10 below is 6 + 4, the
  // fifth value of the second point, which the message must call BY.
  const std::vector<float> good(12, 1.0f);
  std::vector<float> nan_line = good;
  nan_line[10] = std::nanf("");  // point 2, BY
  const std::vector<float> long_line(6 * 2001, 1.0f);
  struct Case {
    // Spans own nothing, so the vectors above must outlive the cases and the calls that use them.
    std::vector<std::span<const float>> lines;
    std::string message;
  };
  // The NaN is in the second line, so a writer that checked each line just before writing it would
  // already have put the first one on disk. The other cases are one point over 2000 and one line
  // over 5000.
  const Case cases[] = {
      {{good, nan_line}, ": field line 2, point 2: BY is NaN, not a finite number"},
      {{long_line}, ": field line 1 has 2001 points, more than the 2000 a line may hold"},
      {std::vector<std::span<const float>>(5001, good),
       ": more than 5000 field lines, the most the plotter reads"},
  };
  for (const Case& c : cases) {
    try {
      fieldchain::write_field_lines(path, c.lines);
      FAIL() << c.message;
    } catch (const common::RunStopped& stop) {
      EXPECT_EQ(stop.what(), "write_field_lines: " + path + c.message);
    }
    // The accepted write has to stay after this loop: it creates the same path, and a file found
    // here must mean that a refused call left it.
    EXPECT_FALSE(std::filesystem::exists(path)) << c.message;
  }
  // Exactly 5000 lines are still accepted. The 26 characters compared are the point count with its
  // line end, 2 characters, and two points of 12 characters each.
  fieldchain::write_field_lines(path, std::vector<std::span<const float>>(5000, good));
  EXPECT_EQ(testing_support::read_file(path).substr(0, 26), "2\n1 1 1 1 1 1\n1 1 1 1 1 1\n");
  std::filesystem::remove(path);
}

// The message a check stops with, or "" when it accepts.
template <class F>
std::string stop_text(F&& check) {
  // Only RunStopped becomes text; any other exception passes through and fails the calling test. A
  // stop with an empty message would look like acceptance.
  try {
    check();
  } catch (const common::RunStopped& stop) {
    return stop.what();
  }
  return "";
}

TEST(ChainRules, TracerSettingsAreCheckedAtTheirLimits) {
  struct Case {
    void (*change)(fieldchain::ModelTraceSettings&, std::int32_t&);
    std::string message;  // empty: accepted
  };
  using S = fieldchain::ModelTraceSettings;
  // The box needs each lower limit strictly below the upper, so Y2 set equal to Y1 is refused. The
  // float nearest 1e-12 is slightly smaller than 1e-12, and the tolerance check must still admit
  // it.
  const Case cases[] = {
      {[](S&, std::int32_t&) {}, ""},
      {[](S& s, std::int32_t&) { s.tolerance = 1e-12f; }, ""},
      {[](S& s, std::int32_t&) { s.tolerance = 0.02f; },
       "tolerance 0.02: an error from 1e-12 to 0.01 Earth radii"},
      {[](S& s, std::int32_t&) { s.inner_radius = 10.0f; }, ""},
      {[](S& s, std::int32_t&) { s.inner_radius = 0.99f; },
       "inner radius 0.99: a radius from 1 to 10 Earth radii"},
      {[](S& s, std::int32_t&) { s.max_length = std::nan(""); },
       "max length nan: a length above 0 and at most 10000 Earth radii"},
      {[](S& s, std::int32_t&) { s.box[3] = s.box[2]; },
       "box -20,20,-20,-20,-20,20: X1,X2,Y1,Y2,Z1,Z2 with each lower limit below the upper, "
       "within 1000 Earth radii"},
      {[](S& s, std::int32_t&) { s.box[5] = 1001.0; },
       "box -20,20,-20,20,-20,1001: X1,X2,Y1,Y2,Z1,Z2 with each lower limit below the upper, "
       "within 1000 Earth radii"},
      {[](S& s, std::int32_t&) { s.max_step = 0.0; },
       "step 0: a step above 0 and at most 2 Earth radii"},
      {[](S&, std::int32_t& n) { n = 2; }, ""},
      {[](S&, std::int32_t& n) { n = 1000; }, "max points 1000: a whole number from 2 to 999"},
  };
  for (const Case& c : cases) {
    // Settings and points start afresh for each case, so one case's change cannot reach the next;
    // 999 is itself the highest number accepted.
    S settings;
    std::int32_t points = 999;
    c.change(settings, points);
    EXPECT_EQ(stop_text([&] { fieldchain::check_model_trace_settings(settings, points); }),
              c.message);
  }
  fieldchain::TraceSettings grid;
  // Grid tracing has its own limit: rint may go up to 20, where the model's inner radius above
  // stops at 10.
  grid.rint = 25.0f;
  EXPECT_EQ(stop_text([&] { fieldchain::check_trace_settings(grid); }),
            "rint 25: a radius above 0 and at most 20 Earth radii");
}

TEST(ChainRules, SeedsAndFieldsGivenByAHostMustBeFinite) {
  std::vector<fieldchain::SeedPoint> seeds(3, {2.0f, 0.0f, 0.0f});
  EXPECT_EQ(stop_text([&] { fieldchain::check_seed_points(seeds); }), "");
  seeds[2].y = std::nanf("");
  EXPECT_EQ(stop_text([&] { fieldchain::check_seed_points(seeds); }),
            "seed 3 (2,nan,0): three finite numbers X,Y,Z");
  // The assignment also replaces the NaN seed, which leaves the count as the only fault.
  seeds.assign(fieldchain::kMaxSeeds + 1, {2.0f, 0.0f, 0.0f});
  EXPECT_EQ(stop_text([&] { fieldchain::check_seed_points(seeds); }),
            "5001 seed points: at most 5000 (the plotter reads at most 5000 lines)");
  const double imf[3] = {0.0, -INFINITY, 1.0};
  EXPECT_EQ(stop_text([&] { fieldchain::check_uniform_field(imf); }),
            "uniform field 0,-inf,1: three finite numbers BX,BY,BZ (nT)");
  EXPECT_EQ(stop_text([] { fieldchain::check_dipole_tilt(-91); }),
            "tilt -91: a whole number of degrees from -90 to 90");
  fieldchain::GridInterpolation i{};
  EXPECT_TRUE(fieldchain::interpolation_of("trilinear", i));
  EXPECT_EQ(i, fieldchain::GridInterpolation::trilinear);
  EXPECT_FALSE(fieldchain::interpolation_of("average", i));
}

// The program and the Python module both say these faults, each in its own
// words, from this one rule.
TEST(ChainRules, EachAnalyticModelTakesItsTiltOrInstant) {
  using M = fieldchain::AnalyticModel;
  M::Kind kind{};
  EXPECT_TRUE(M::kind_of("igrf", kind));
  EXPECT_EQ(kind, M::Kind::igrf);
  EXPECT_TRUE(M::kind_of("dipole", kind));
  EXPECT_EQ(kind, M::Kind::dipole);
  // A grid is not an analytic model, and the next line shows that upper and lower case matter in a
  // name.
  EXPECT_FALSE(M::kind_of("grid", kind));
  EXPECT_FALSE(M::kind_of("IGRF", kind));
  struct Case {
    M::Kind kind;
    bool tilt, time;
    M::ChoiceFault fault;
  };
  // These are all eight combinations of two models and two yes/no choices. With igrf, a tilt is
  // reported before a missing time, so the third row names the tilt. A dipole takes exactly one of
  // the two, and both or neither give the same fault.
  const Case cases[] = {
      {M::Kind::igrf, false, true, M::ChoiceFault::none},
      {M::Kind::igrf, true, true, M::ChoiceFault::igrf_with_tilt},
      {M::Kind::igrf, true, false, M::ChoiceFault::igrf_with_tilt},
      {M::Kind::igrf, false, false, M::ChoiceFault::igrf_without_time},
      {M::Kind::dipole, true, false, M::ChoiceFault::none},
      {M::Kind::dipole, false, true, M::ChoiceFault::none},
      {M::Kind::dipole, true, true, M::ChoiceFault::dipole_needs_one},
      {M::Kind::dipole, false, false, M::ChoiceFault::dipole_needs_one},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(M::choice_fault(c.kind, c.tilt, c.time), c.fault)
        << static_cast<int>(c.kind) << ' ' << c.tilt << ' ' << c.time;
  }
}

}  // namespace
