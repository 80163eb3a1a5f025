// A check that fails on a worker thread stops nothing there: the worker hands
// the stop to the thread that owns the run, whose files stay open until it
// stops the run itself, with the message and status one thread gives. Also
// built under ThreadSanitizer (make test-tsan).
#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <thread>

#include "common/output_file.hpp"
#include "common/stop.hpp"
#include "common/text_writer.hpp"
#include "common/units.hpp"
#include "grid/fieldmodel.hpp"
#include "grid_fixture.hpp"
#include "support/test_support.hpp"

namespace {

// A field with no interpolation radius: a query stops the run.
void query_unusable_field() {
  grid_fixture::set_grid(4, -2.0f, 2.0f, [](int, int, int, float, float, float) {
    return grid_fixture::Cell{0.0f, 0.0f, 1.0f, 1};
  });
  const fieldmodel::GridField field(fieldmodel::dim_grid, 0.0f);
  float vx = 0.0f, vy = 0.0f, vz = 0.0f;
  std::int32_t iout = 0;
  field.field(0.5f, 0.5f, 0.5f, vx, vy, vz, iout);
}

void open_output(const std::string& path) {
  common::TextWriter* out = common::open_unit_for_writing(23, path);
  ASSERT_NE(out, nullptr);
  out->buffer() += "written before the stop\n";
}

TEST(WorkerStop, TheOwnerStopsTheRunWithTheWorkersMessage) {
  const std::string path = testing_support::scratch_path("worker-stop.txt");
  const auto alone = testing_support::run_in_child([&] {
    testing_support::exit_as_program([&] {
      open_output(path);
      query_unusable_field();
    });
  });
  const auto handed = testing_support::run_in_child([&] {
    testing_support::exit_as_program([&] {
      open_output(path);
      std::exception_ptr failure;
      bool stopped_nothing = false;
      std::thread([&] {
        const common::WorkerThread worker;
        try {
          query_unusable_field();
        } catch (...) {
          failure = std::current_exception();
        }
        // The worker's own units: none, and it closed none of the owner's.
        stopped_nothing = common::unit_writer(23) == nullptr;
      }).join();
      if (!failure || !stopped_nothing || common::unit_writer(23) == nullptr) {
        common::stop_run("the worker stopped the run itself", 3);
      }
      common::stop_run_for_worker(failure, "worker: ");
    });
  });
  EXPECT_EQ(alone.status, 1);
  EXPECT_EQ(handed.status, alone.status) << handed.err;
  EXPECT_EQ(handed.err, alone.err);
  EXPECT_NE(alone.err.find("give_model_b: the interpolation radius rint must be positive"),
            std::string::npos)
      << alone.err;
  EXPECT_NE(alone.err.find(common::unfinished_name(path)), std::string::npos) << alone.err;
}

TEST(WorkerStop, AnotherFailureStopsWithThePrefix) {
  const auto child = testing_support::run_in_child([] {
    testing_support::exit_as_program([] {
      common::stop_run_for_worker(std::make_exception_ptr(std::runtime_error("no memory")),
                                  "trace_field_lines: ");
    });
  });
  EXPECT_EQ(child.status, 1);
  EXPECT_EQ(child.err, "trace_field_lines: no memory\n");
}

}  // namespace
