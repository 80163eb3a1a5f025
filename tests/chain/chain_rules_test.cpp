// The chain's own rules, which every front calls: how many latitudes a
// FROM,TO,STEP gives (the last one kept when the step is not exact in
// binary), and the field-line writer refusing what the plotter's reader
// refuses, before anything is written.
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

struct LatitudeCase {
  float from, to, step;
  std::int32_t count;
};

TEST(ChainRules, LatitudeCountKeepsTheLastLatitude) {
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
  EXPECT_FALSE(fieldchain::latitudes_in_range(30.0f, 85.0f, std::nanf("")));
  EXPECT_FALSE(fieldchain::latitudes_in_range(50.0f, 40.0f, 1.0f));
  EXPECT_FALSE(fieldchain::latitudes_in_range(30.0f, 90.0f, 1.0f));
}

TEST(ChainRules, DefaultSeedsStopOnWhatTheProgramRefuses) {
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
  const std::vector<float> good(12, 1.0f);
  std::vector<float> nan_line = good;
  nan_line[10] = std::nanf("");  // point 2, BY
  const std::vector<float> long_line(6 * 2001, 1.0f);
  struct Case {
    std::vector<std::span<const float>> lines;
    std::string message;
  };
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
    EXPECT_FALSE(std::filesystem::exists(path)) << c.message;
  }
  fieldchain::write_field_lines(path, std::vector<std::span<const float>>(5000, good));
  EXPECT_EQ(testing_support::read_file(path).substr(0, 26), "2\n1 1 1 1 1 1\n1 1 1 1 1 1\n");
  std::filesystem::remove(path);
}

}  // namespace
