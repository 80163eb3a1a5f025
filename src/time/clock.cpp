// The library's only access to the system clock and to the processor time,
// replaceable by tests, and the routines that report them: the local date and
// time (gdatime) and the progress stamp (print_date_time).
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>

#include "common/list_output.hpp"
#include "common/number_format.hpp"
#include "time/libtime.hpp"
#include "time/time_internal.hpp"

namespace libtime {

// The ten-print limit and the CPU delta of print_date_time are counted per thread, because each
// thread has its own instance. Context::exchange_with_thread swaps this whole struct, so any new
// member travels with a ScopedContext.
thread_local print_date_time_state date_time_stamp;

namespace {

// The clock is the process's, shared by every thread.
std::atomic<ClockFunction> installed_clock = nullptr;
std::atomic<CpuTimeFunction> installed_cpu_time = nullptr;

ClockReading system_clock() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  // Integer division truncates: 999999999 ns gives 999, so the milliseconds stay within 0..999 and
  // never carry into the seconds.
  return {static_cast<std::int64_t>(ts.tv_sec), static_cast<std::int32_t>(ts.tv_nsec / 1000000)};
}

double system_cpu_time() {
  timespec ts{};
  // This clock sums the processor time of all threads of the process, so a delta printed by one
  // thread includes work done by others.
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

// The exchange is one atomic step, so the returned pointer is exactly the one replaced and can be
// passed back to restore it.
ClockFunction set_clock_function(ClockFunction f) { return installed_clock.exchange(f); }

CpuTimeFunction set_cpu_time_function(CpuTimeFunction f) { return installed_cpu_time.exchange(f); }

ClockReading read_clock() {
  // The pointer is loaded once; testing and calling the atomic separately could call null if
  // another thread reset it in between.
  const ClockFunction f = installed_clock.load();
  return f != nullptr ? f() : system_clock();
}

double read_cpu_time() {
  const CpuTimeFunction f = installed_cpu_time.load();
  return f != nullptr ? f() : system_cpu_time();
}

namespace detail {

ClockFields clock_fields(bool utc) {
  const ClockReading now = read_clock();
  const time_t t = static_cast<time_t>(now.seconds);
  tm parts{};
  const bool ok = utc ? gmtime_r(&t, &parts) != nullptr : localtime_r(&t, &parts) != nullptr;
  if (!ok) parts = tm{};  // only a replaced clock can give an instant out of range
  ClockFields f{};
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become year 2024, month 1.
  f.year = parts.tm_year + 1900;
  f.month = parts.tm_mon + 1;
  f.day = parts.tm_mday;
  f.hour = parts.tm_hour;
  f.minute = parts.tm_min;
  f.second = parts.tm_sec;
  f.millisecond = std::clamp(now.milliseconds, 0, 999);
  return f;
}

}  // namespace detail

void gdatime(std::int32_t& iyear, std::int32_t& imon, std::int32_t& iday, std::int32_t& ih,
             std::int32_t& im, std::int32_t& is, std::int32_t& ims) {
  const detail::ClockFields f = detail::clock_fields(false);
  iyear = f.year;
  imon = f.month;
  iday = f.day;
  ih = f.hour;
  im = f.minute;
  is = f.second;
  ims = f.millisecond;
}

void print_date_time(std::string_view com) {
  print_date_time_state& st = date_time_stamp;
  // The count stops at the largest 32-bit value instead of overflowing.
  if (st.iter < 2147483647) ++st.iter;
  if (st.iter > 10) return;
  const detail::ClockFields f = detail::clock_fields(false);
  const auto two = [](std::int32_t v) { return common::format_i(v, 2, 2); };
  const std::string date = common::format_i(f.year, 4, 4) + two(f.month) + two(f.day);
  const std::string time =
      two(f.hour) + two(f.minute) + two(f.second) + "." + common::format_i(f.millisecond, 3, 3);
  const float seccpu = static_cast<float>(read_cpu_time());
  common::list_print("_________________________________");
  common::print_line(std::string(" ") + std::string(com));
  common::print_line(" clock time= " + date + " / " + time);
  // On the first printing call secprev is still 0, so the delta equals the total.
  common::list_print("cpu   time=", seccpu, "  delta CPU =", seccpu - st.secprev);
  common::list_print("~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~");
  st.secprev = seccpu;
}

}  // namespace libtime
