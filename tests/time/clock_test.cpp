/*
 * Runs the libtime clock, time-stamp and processor-time routines against fixed inputs and compares
 * the text they produce. Tests plug in leap_day_evening and cpu_seconds through the setter
 * functions, mostly inside run_in_child, and then check the exit status and captured output in the
 * parent. The replaced clocks, the TZ variable and the date_time_stamp counters belong to the
 * whole process, so working in a child keeps them out of later tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "common/list_output.hpp"
#include "stop_check.hpp"
#include "support/test_support.hpp"
#include "time/libtime.hpp"

namespace {

using timetest::expect_stop;

// 2024-02-29T23:59:59.999 UTC.
libtime::ClockReading leap_day_evening() { return {1709251199, 999}; }

double cpu_seconds() {
  // The increment comes before the product, so the first call gives 0.75 * 2 = 1.5. Later calls
  // rise by 0.75, which makes the first delta differ from the others.
  static int calls = 0;
  ++calls;
  return 0.75 * (calls + 1);  // 1.5, 2.25, 3.0, ...
}

// In a POSIX TZ string the offset counts hours west of UTC, so "<+05>-5" is five hours ahead.
// tzset applies the new value to later local conversions.
void use_time_zone(const char* tz) {
  setenv("TZ", tz, 1);
  tzset();
}

std::string fields_text(std::int32_t y, std::int32_t mo, std::int32_t d, std::int32_t h,
                        std::int32_t mi, std::int32_t s, std::int32_t ms) {
  return common::list_text(y, mo, d, h, mi, s, ms);
}

TEST(Clock, GdatisoWritesUtcWhateverTheLocalZone) {
  const auto r = testing_support::run_in_child([] {
    libtime::set_clock_function(leap_day_evening);
    use_time_zone("<+05>-5");
    // Two characters more than the stamp needs: the result must end in blanks, with no '?' left.
    std::string s(26, '?');
    libtime::gdatiso(s);
    common::print_line(s);
    use_time_zone("<-08>8");
    s.assign(24, '?');
    libtime::gdatiso(s);
    common::print_line(s);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "2024-02-29T23:59:59.999Z  \n2024-02-29T23:59:59.999Z\n");
}

TEST(Clock, GdatimeGivesTheLocalDateAndTime) {
  const auto r = testing_support::run_in_child([] {
    libtime::set_clock_function(leap_day_evening);
    std::int32_t y, mo, d, h, mi, s, ms;
    use_time_zone("<+05>-5");
    // 23:59:59 plus five hours crosses midnight on the leap day, so hour, day and month all have
    // to change.
    libtime::gdatime(y, mo, d, h, mi, s, ms);
    common::print_line(fields_text(y, mo, d, h, mi, s, ms));
    use_time_zone("UTC0");
    libtime::gdatime(y, mo, d, h, mi, s, ms);
    common::print_line(fields_text(y, mo, d, h, mi, s, ms));
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, fields_text(2024, 3, 1, 4, 59, 59, 999) + "\n" +
                       fields_text(2024, 2, 29, 23, 59, 59, 999) + "\n");
}

TEST(Clock, SystemClockIsRestoredAndRunning) {
  EXPECT_EQ(libtime::set_clock_function(leap_day_evening), nullptr);
  EXPECT_EQ(libtime::read_clock().seconds, 1709251199);
  // The setter returns the function it replaces, with nullptr standing for the system clock. This
  // test runs in the parent process, so putting nullptr back matters to whatever runs next.
  EXPECT_EQ(libtime::set_clock_function(nullptr), &leap_day_evening);
  const std::int64_t now = libtime::read_clock().seconds;
  EXPECT_NEAR(static_cast<double>(now), static_cast<double>(std::time(nullptr)), 2.0);
  std::string s(24, ' ');
  libtime::gdatiso(s);
  libtime::check_datiso(s);  // a well-formed current instant
}

TEST(Clock, GdatisoTooShortStops) {
  expect_stop(
      [] {
        std::string s(23, ' ');
        libtime::gdatiso(s);
      },
      {" *** error in gdatiso", " *** ABORTED !",
       " gdatiso *** ABORTED ! DATISO < 24 CHARACTERS     ***"},
      "lib_time.o/gdatiso               : *** ERROR !! Program aborted !");
}

TEST(PrintDateTime, TenStampsThenSilence) {
  const auto r = testing_support::run_in_child([] {
    libtime::set_clock_function(leap_day_evening);
    libtime::set_cpu_time_function(cpu_seconds);
    use_time_zone("UTC0");
    for (int i = 0; i < 12; ++i) libtime::print_date_time("phase 1   ");
  });
  EXPECT_EQ(r.status, 0);
  const auto lines = testing_support::split_lines(r.out);
  ASSERT_EQ(lines.size(), 50u);
  const std::string tildes(51, '~');
  EXPECT_EQ(lines[0], " _________________________________");
  EXPECT_EQ(lines[1], " phase 1   ");
  EXPECT_EQ(lines[2], " clock time= 20240229 / 235959.999");
  // The first delta is the processor time itself.
  EXPECT_EQ(lines[3], " cpu   time=   1.50000000       delta CPU =   1.50000000    ");
  EXPECT_EQ(lines[4], " " + tildes);
  EXPECT_EQ(lines[8], " cpu   time=   2.25000000       delta CPU =  0.750000000    ");
  EXPECT_EQ(lines[48], " cpu   time=   8.25000000       delta CPU =  0.750000000    ");
}

TEST(PrintDateTime, StateCountsCalls) {
  const auto r = testing_support::run_in_child([] {
    libtime::set_cpu_time_function(cpu_seconds);
    libtime::print_date_time("x");
    // Printed in the child, because its changes to date_time_stamp do not reach the parent.
    common::list_print(libtime::date_time_stamp.iter, libtime::date_time_stamp.secprev);
  });
  EXPECT_EQ(testing_support::split_lines(r.out).back(), common::list_text(1, 1.5f));
}

}  // namespace
