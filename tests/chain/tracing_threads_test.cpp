// trace_field_lines on several threads writes the file and the report that
// one thread writes, byte for byte, whatever the seeds. Also built under
// ThreadSanitizer (make test-tsan).
#include <gtest/gtest.h>

#include <filesystem>
#include <latch>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "chain/fieldchain.hpp"
#include "common/context.hpp"
#include "grid/fieldmodel.hpp"
#include "support/test_support.hpp"

namespace {

using fieldchain::SeedPoint;
using testing_support::read_file;
using testing_support::scratch_dir;

struct Traced {
  std::string file;    // the field-line file
  std::string report;  // standard output but its last line, which names the file
  float ds3 = 0.0f;    // what the tracing leaves in geopack1
};

class TracingThreads : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    grid_ = scratch_dir() + "/dipole32.dat";
    const float imf[3] = {0.0f, 0.0f, -5.0f};
    testing_support::CapturedStdout quiet;
    fieldchain::write_dipole_grid(grid_, 32, -35, imf);
  }
  void TearDown() override { fieldmodel::dim_grid = fieldmodel::DimGrid{}; }

  static fieldchain::TraceSettings settings_for(int threads, const std::string& dir) {
    fieldchain::TraceSettings settings;
    settings.tilt = -35;
    settings.step = 0.1f;
    settings.label = "THR";
    settings.threads = threads;
    settings.output_dir = scratch_dir() + "/" + dir;
    std::filesystem::create_directories(settings.output_dir);
    return settings;
  }

  // A run on the calling thread, its report through the thread's sink.
  static Traced trace_here(const std::vector<SeedPoint>& seeds, int threads,
                           const std::string& dir) {
    Traced r;
    const common::ScopedReportSink sink([&](std::string_view line) {
      r.report += line;
      r.report += '\n';
    });
    const std::string path =
        fieldchain::trace_field_lines(grid_, seeds, settings_for(threads, dir));
    r.report.erase(r.report.rfind(" field-line file: "));
    r.file = read_file(path);
    r.ds3 = fieldmodel::geopack1.ds3;
    return r;
  }

  static Traced trace(const std::vector<SeedPoint>& seeds, int threads) {
    // One grid per run: the state is emptied for each run.
    fieldmodel::dim_grid = fieldmodel::DimGrid{};
    fieldmodel::geopack1.ds3 = 0.0f;
    const fieldchain::TraceSettings settings =
        settings_for(threads, "t" + std::to_string(threads) + "_" + std::to_string(seeds.size()));
    Traced r;
    std::string path;
    {
      testing_support::CapturedStdout out;
      path = fieldchain::trace_field_lines(grid_, seeds, settings);
      r.report = out.text();
    }
    r.report.erase(r.report.rfind(" field-line file: "));
    r.file = read_file(path);
    r.ds3 = fieldmodel::geopack1.ds3;
    return r;
  }

  static void expect_same_for_1_2_3_threads(const std::vector<SeedPoint>& seeds) {
    const Traced one = trace(seeds, 1);
    ASSERT_FALSE(one.file.empty());
    for (int threads : {2, 3}) {
      const Traced many = trace(seeds, threads);
      EXPECT_TRUE(many.file == one.file) << threads << " threads: the files differ";
      EXPECT_EQ(many.report, one.report) << threads << " threads";
      EXPECT_EQ(many.ds3, one.ds3) << threads << " threads";
    }
  }

  static std::string grid_;
};

std::string TracingThreads::grid_;

TEST_F(TracingThreads, FootpointSeedsGiveTheSameFileOnOneTwoOrThreeThreads) {
  expect_same_for_1_2_3_threads(fieldchain::footpoint_seeds(-35, 20.0f, 10.0f, 5, 1.5f));
}

// Each trace starts from the ds3 the one before it left, which the threads
// tracing ahead can only guess (what a trace along the field leaves, step/3).
// A seed without a line tries no step and passes on what it found; inside the
// inner sphere the step changes sign. Seeds after those start from a ds3 of
// the other sign: the chain must trace them again.
TEST_F(TracingThreads, SeedsAfterSeedsWithoutStepsGiveTheSameFile) {
  const std::vector<SeedPoint> seeds = {
      {5.0f, 0.0f, 3.0f},  {-8.0f, 0.0f, -2.0f}, {25.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f},
      {0.5f, 0.0f, 0.0f},  {3.0f, 0.0f, 0.0f},   {30.0f, 0.0f, 0.0f}, {0.2f, 0.1f, 0.0f},
      {-4.0f, 0.0f, 1.0f}, {2.0f, 0.0f, -3.0f},  {6.0f, 0.0f, 0.0f},  {-3.0f, 0.0f, -0.5f},
  };
  const Traced one = trace(seeds, 1);
  EXPECT_NE(one.report.find(" seed  3 of 12 at (  25.000,   0.000,   0.000): no line, outside "
                            "the grid\n"),
            std::string::npos)
      << one.report;
  EXPECT_NE(one.report.find(" seed  4 of 12 at (   0.000,   0.000,   0.000): no line, inside "
                            "the inner sphere\n"),
            std::string::npos)
      << one.report;

  // The seeds include some whose start the guess gets wrong.
  const fieldmodel::GridField field(fieldmodel::dim_grid, fieldmodel::rweigh.rint);
  fieldmodel::TraceState state;
  std::vector<float> x(1000), y(1000), z(1000);
  int wrong = 0;
  for (const SeedPoint& s : seeds) {
    const float guess = 0.1f / 3.0f;
    if (fieldmodel::trace_start_margin(field, state.ds3, s.x, s.y, s.z) !=
        fieldmodel::trace_start_margin(field, guess, s.x, s.y, s.z)) {
      ++wrong;
    }
    for (float dir : {0.1f, -0.1f}) {
      std::int32_t l = 0;
      fieldmodel::trace_kv(field, state, s.x, s.y, s.z, dir, 1.0f, x, y, z, l);
    }
  }
  EXPECT_GE(wrong, 1);
  EXPECT_EQ(state.ds3, one.ds3);

  expect_same_for_1_2_3_threads(seeds);
}

// Many more seeds than the threads' ring of lines holds, in a seeded random
// mix of seeds inside the inner sphere, outside the grid and with a line: a
// step carried wrongly from a seed without a line would show in the file.
TEST_F(TracingThreads, SeededMixOfSeedsManyMoreThanTheRingHolds) {
  std::mt19937 random(20261218);
  std::uniform_int_distribution<int> kind(0, 3);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::vector<SeedPoint> seeds;
  int without = 0;
  while (seeds.size() < 160) {
    switch (kind(random)) {
      case 0:  // inside the inner sphere
        seeds.push_back({0.5f * unit(random), 0.5f * unit(random), 0.5f * unit(random)});
        ++without;
        break;
      case 1:  // outside the grid
        seeds.push_back({30.0f + 5.0f * unit(random), 0.0f, 10.0f * unit(random)});
        ++without;
        break;
      default: {
        const SeedPoint s{12.0f * unit(random), 0.0f, 8.0f * unit(random)};
        if (s.x * s.x + s.z * s.z > 2.25f) seeds.push_back(s);
      }
    }
  }
  ASSERT_GT(without, 20);
  expect_same_for_1_2_3_threads(seeds);
}

TEST_F(TracingThreads, MoreThreadsThanSeeds) {
  expect_same_for_1_2_3_threads({{4.0f, 0.0f, 1.0f}});
  expect_same_for_1_2_3_threads({{4.0f, 0.0f, 1.0f}, {-5.0f, 0.0f, 1.0f}});
}

// Each thread has its own grid, geodipole and units: two runs at once, each
// with its tracing threads, write what each writes alone.
TEST_F(TracingThreads, TwoRunsAtOnceOnTwoThreads) {
  const std::vector<SeedPoint> a = fieldchain::footpoint_seeds(-35, 20.0f, 10.0f, 5, 1.5f);
  const std::vector<SeedPoint> b = {{5.0f, 0.0f, 3.0f},
                                    {-8.0f, 0.0f, -2.0f},
                                    {0.5f, 0.0f, 0.0f},
                                    {3.0f, 0.0f, 0.0f},
                                    {-4.0f, 0.0f, 1.0f}};
  const Traced a_alone = trace(a, 2);
  const Traced b_alone = trace(b, 1);
  Traced a_together, b_together;
  std::latch start(2);
  std::thread ta([&] {
    start.arrive_and_wait();
    a_together = trace_here(a, 2, "together_a");
  });
  std::thread tb([&] {
    start.arrive_and_wait();
    b_together = trace_here(b, 1, "together_b");
  });
  ta.join();
  tb.join();
  EXPECT_TRUE(a_together.file == a_alone.file);
  EXPECT_EQ(a_together.report, a_alone.report);
  EXPECT_EQ(a_together.ds3, a_alone.ds3);
  EXPECT_TRUE(b_together.file == b_alone.file);
  EXPECT_EQ(b_together.report, b_alone.report);
  EXPECT_EQ(b_together.ds3, b_alone.ds3);
}

}  // namespace

namespace {

// Through IGRF-14 (no grid), with the summary: the file, the report and the
// summary of 3 threads are those of 1, over several chunks of seeds.
TEST(ModelTracingThreads, IgrfFileReportAndSummaryAreThoseOfOneThread) {
  const double imf[3] = {0.0, 0.0, -5.0};
  const fieldchain::AnalyticModel model =
      fieldchain::AnalyticModel::igrf(fieldchain::Instant{2026, 6, 21, 17, 0, 0.0}, imf);
  const std::vector<SeedPoint> seeds = fieldchain::footpoint_seeds(33, 20.0f, 2.5f, 28, 1.0f);
  std::string first;
  for (int threads : {1, 3}) {
    fieldchain::TraceSettings settings;
    settings.label = "THR";
    settings.threads = threads;
    settings.output_dir = scratch_dir() + "/model" + std::to_string(threads);
    std::filesystem::create_directories(settings.output_dir);
    settings.summary_path = settings.output_dir + "/lines.tsv";
    settings.summary_frame = model.summary_frame();
    std::string report, path;
    {
      testing_support::CapturedStdout out;
      path = fieldchain::trace_model_field_lines(model, seeds, settings,
                                                 fieldchain::ModelTraceSettings{});
      report = out.text();
    }
    report.erase(report.rfind(" line summary: "));
    const std::string all = read_file(path) + report + read_file(settings.summary_path);
    if (first.empty()) {
      first = all;
    } else {
      EXPECT_EQ(all, first);
    }
  }
}

}  // namespace
