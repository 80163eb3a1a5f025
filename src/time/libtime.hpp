// Public interface of the time library: leap years, days of year, day counts
// from 1950-01-01 and 2000-01-01, seconds and milliseconds of the day, the
// clock, the interactive readers, and the fixed-layout ISO 8601 strings
// (`datiso`) built on them. Every failure prints its lines on standard output
// and stops the run with status 1; the library reads the clock through one
// replaceable function.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/context_scope.hpp"

namespace libtime {

// ---- Leap years, days of year, day counts -------------------------------

// ileap = 1 for a leap year, else 0; years before 1900 stop the run.
void coleapyear(std::int32_t iyear, std::int32_t& ileap);
// Day of year (1 for January 1).
void codoty(std::int32_t imonth, std::int32_t iday, std::int32_t iyear, std::int32_t& idoty);
// Month and day of a day of year.
void cdatdoty(std::int32_t idoy, std::int32_t iyear, std::int32_t& imonth, std::int32_t& iday);
// Days since 1950-01-01.
void cojd50(std::int32_t iyear, std::int32_t imonth, std::int32_t iday, std::int32_t& jd50);
// Days since 2000-01-01.
void cojd00(std::int32_t iyear, std::int32_t imonth, std::int32_t iday, std::int32_t& jd00);
// Date of a day count from 1950-01-01 (up to the year 3000).
void cdatjd50(std::int32_t jd50, std::int32_t& iyear, std::int32_t& imonth, std::int32_t& iday);

// ---- Seconds and milliseconds of the day --------------------------------

// nbday*86400 + ih*3600 + im*60 + is + ims/1000 + imc/1000000 seconds.
void codecsec(std::int32_t nbday, std::int32_t ih, std::int32_t im, std::int32_t is,
              std::int32_t ims, std::int32_t imc, float& decsec);
void codecsecdbl(std::int32_t nbday, std::int32_t ih, std::int32_t im, std::int32_t is,
                 std::int32_t ims, std::int32_t imc, double& secdbl);
// Split of a number of seconds; a negative value borrows whole days and is
// overwritten with the shifted value.
void codecsecinv(float& decsec, std::int32_t& nbday, std::int32_t& ih, std::int32_t& im,
                 std::int32_t& is, std::int32_t& ims, std::int32_t& imc);
void codecsecdblinv(double& secdbl, std::int32_t& nbday, std::int32_t& ih, std::int32_t& im,
                    std::int32_t& is, std::int32_t& ims, std::int32_t& imc);
// Milliseconds of the day and back (no range test).
void comilday(std::int32_t ih, std::int32_t im, std::int32_t is, std::int32_t ims,
              std::int32_t& milday);
void comildayinv(std::int32_t milday, std::int32_t& ih, std::int32_t& im, std::int32_t& is,
                 std::int32_t& ims);

// ---- Clock, progress stamp, interactive readers, line formats -----------

// Local date and time of the clock.
void gdatime(std::int32_t& iyear, std::int32_t& imon, std::int32_t& iday, std::int32_t& ih,
             std::int32_t& im, std::int32_t& is, std::int32_t& ims);
// Five-line stamp with clock and processor time; only the first ten calls print.
void print_date_time(std::string_view com);
// Ask on standard output and read from standard input until the answer is valid.
void read_date(std::string_view prompt, std::int32_t& iday, std::int32_t& imonth,
               std::int32_t& iyear);
void read_time(std::string_view prompt, std::int32_t& ih, std::int32_t& im, std::int32_t& is);
// Format description, such as "(1I4,2F6.2)", of a line of blank-separated numbers.
void coforstr(std::string_view str, std::string& format);

// ---- ISO strings: YYYY-MM-DDThh:mm:ss.sssZ (24) or ...ss.ssssssZ (27) ----

// Microsecond form when imc >= 0 (needs 27 characters), else millisecond form.
void encode_datiso(std::int32_t iyear, std::int32_t imon, std::int32_t iday, std::int32_t ih,
                   std::int32_t im, std::int32_t is, std::int32_t ims, std::int32_t imc,
                   std::string& datiso);
void decode_datiso(std::string_view datiso, std::int32_t& iyear, std::int32_t& imon,
                   std::int32_t& iday, std::int32_t& ih, std::int32_t& im, std::int32_t& is,
                   std::int32_t& ims, std::int32_t& imc);
// Returns when every field is within its bound, else shows the faulty field and stops.
void check_datiso(std::string_view datiso);
// Copy with "T" and "Z" blanked (warns and copies plainly when one is missing).
void clean_datiso(std::string_view datiso, std::string& datpat);
void encode_datpat(std::int32_t iyear, std::int32_t imon, std::int32_t iday, std::int32_t ih,
                   std::int32_t im, std::int32_t is, std::int32_t ims, std::int32_t imus,
                   std::string& datpat);
// datiso1 shifted by sec seconds, in the microsecond form (27 characters).
void addsec_datiso(std::string_view datiso1, float sec, std::string& datiso2);
// datiso1 shifted by secdbl seconds; a millisecond input gives a millisecond output.
void addsecdbl_datiso(std::string_view datiso1, double secdbl, std::string& datiso2);
// Seconds from date1 to date2.
void diff_datiso(std::string_view date1, std::string_view date2, double& secdif);
// icomp = 1 when datiso1 is earlier, -1 when later, 0 when equal to the millisecond.
void compare_datiso(std::string_view datiso1, std::string_view datiso2, std::int32_t& icomp);
// Current clock time in UTC, millisecond form.
void gdatiso(std::string& datiso);

// ---- Clock source ---------------------------------------------------------

// An instant of the clock: whole seconds since 1970-01-01 UTC and the
// milliseconds of that second (0..999).
struct ClockReading {
  std::int64_t seconds = 0;
  std::int32_t milliseconds = 0;
};
using ClockFunction = ClockReading (*)();
// Processor time used by the process, in seconds.
using CpuTimeFunction = double (*)();

// The one place the library reads the clock and the processor time. Tests
// install their own functions to fix them; nullptr restores the system's.
// Each setter returns the function it replaces (nullptr for the system's).
ClockFunction set_clock_function(ClockFunction f);
CpuTimeFunction set_cpu_time_function(CpuTimeFunction f);
ClockReading read_clock();
double read_cpu_time();

// ---- State ----------------------------------------------------------------

// Progress stamp of print_date_time, kept for the whole run.
struct print_date_time_state {
  std::int32_t iter = 0;  // calls of print_date_time so far (written by it)
  float secprev = 0.0f;   // processor time in s at the last printing call
};
extern thread_local print_date_time_state date_time_stamp;  // one per thread

// A complete set of the library's state. Each thread starts on its own; a
// ScopedContext makes a Context the current one for a scope
// (common/context_scope.hpp).
struct Context {
  static constexpr const char* kName = "libtime::ScopedContext";

  print_date_time_state date_time_stamp;

  std::atomic<bool> in_use{false};  // current on a thread

  // Exchanges every block with the calling thread's instance.
  void exchange_with_thread() {
    using std::swap;
    swap(date_time_stamp, libtime::date_time_stamp);
  }
};

using ScopedContext = common::ContextScope<Context>;

// The context of the calling thread's innermost ScopedContext; nullptr while
// the thread works on its own state.
inline Context* current_context() { return ScopedContext::current(); }

}  // namespace libtime
