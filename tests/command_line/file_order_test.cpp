// The batch's scheduler: every file worked once, never more at once than
// asked, reports in file order whichever ends first.
#include "command_line/file_order.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace {

TEST(FileOrder, AtMostNAtOnceEachOnceReportedInOrder) {
  for (const std::int32_t threads : {1, 2, 3, 8}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    const std::size_t count = 40;
    // A slow first file, then files of random short lengths.
    std::vector<int> micros(count);
    std::mt19937 random(7);
    for (int& m : micros) m = static_cast<int>(random() % 2000);
    micros[0] = 30000;
    std::atomic<int> alive{0}, most{0};
    std::vector<std::atomic<int>> worked(count);
    std::vector<std::size_t> reported;
    command_line::run_in_file_order(
        count, threads,
        [&](std::size_t k) {
          const int now = ++alive;
          int seen = most.load();
          while (now > seen && !most.compare_exchange_weak(seen, now)) {
          }
          std::this_thread::sleep_for(std::chrono::microseconds(micros[k]));
          ++worked[k];
          --alive;
        },
        [&](std::size_t k) {
          EXPECT_EQ(worked[k].load(), 1) << k;
          reported.push_back(k);
        });
    EXPECT_LE(most.load(), threads);
    if (threads > 1) EXPECT_GE(most.load(), 2);  // the slow first file lets others run
    ASSERT_EQ(reported.size(), count);
    for (std::size_t k = 0; k < count; ++k) EXPECT_EQ(reported[k], k);
    for (std::size_t k = 0; k < count; ++k) EXPECT_EQ(worked[k].load(), 1) << k;
  }
}

TEST(FileOrder, NoFilesNoWork) {
  int calls = 0;
  command_line::run_in_file_order(
      0, 4, [&](std::size_t) { ++calls; }, [&](std::size_t) { ++calls; });
  EXPECT_EQ(calls, 0);
}

}  // namespace
