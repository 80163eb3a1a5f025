/*
 * Checks how a run ends: stopping and ending both throw common::RunStopped with a text and a
 * status, and when run as a program this becomes text on standard error and an exit status. Tests
 * that need a real exit use a child process; the others catch the exception in place. The last
 * group checks the capture helpers themselves.
 */
#include "common/stop.hpp"

#include <gtest/gtest.h>

#include "common/list_output.hpp"
#include "common/units.hpp"
#include "support/test_support.hpp"

namespace {

TEST(StopRun, ErrorStopsWithStatusOneAndMessageOnStandardError) {
  EXPECT_EXIT(testing_support::exit_as_program([] { common::stop_run("***pb"); }),
              ::testing::ExitedWithCode(1), "^\\*\\*\\*pb\n$");
}

TEST(StopRun, StopIsAnExceptionTheCallerMayCatch) {
  try {
    common::stop_run("gone", 3);
    FAIL() << "stop_run returned";
  } catch (const common::RunStopped& stop) {
    EXPECT_STREQ(stop.what(), "gone");
    EXPECT_EQ(stop.status(), 3);
  }
  try {
    common::end_run();
  } catch (const common::RunStopped& stop) {
    EXPECT_STREQ(stop.what(), "");
    EXPECT_EQ(stop.status(), 0);
  }
  EXPECT_EQ(common::run_program([] { return 7; }), 7);
}

TEST(StopRun, UnitsAreFlushedBeforeTheProcessEnds) {
  const std::string path = testing_support::scratch_path("kept.txt");
  EXPECT_EXIT(testing_support::exit_as_program([&] {
                common::TextWriter* w = common::open_unit_for_writing(17, path);
                w->line("written before the stop");
                common::stop_run("bye", 0);
              }),
              ::testing::ExitedWithCode(0), "bye");
  // The child neither closes nor flushes the unit, so the line is in the file only if ending the
  // run wrote it out.
  EXPECT_EQ(testing_support::read_file(path), "written before the stop\n");
}

}  // namespace

namespace {

TEST(TestSupport, ChildCapturesBothStreamsAndStatus) {
  const auto r = testing_support::run_in_child([] {
    common::list_print("nb lus    =", 3);
    common::stop_run("gone");
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, " nb lus    =           3\n");
  EXPECT_EQ(r.err, "gone\n");
}

TEST(TestSupport, CapturedStdoutSeesListOutput) {
  testing_support::CapturedStdout cap;
  common::list_print("x=", 1.5f);
  EXPECT_EQ(cap.text(), " x=   1.50000000    \n");
}

}  // namespace
