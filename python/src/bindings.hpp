// What every part of the extension shares: the way a library call runs (GIL
// released, on the calling thread's own library state, the libraries'
// reports caught by the thread's report sink, a stop of the run turned into
// fieldplot.StopError after the thread's libraries are made usable again),
// and the binders of each part.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "chain/fieldchain.hpp"
#include "common/context.hpp"
#include "common/stop.hpp"

namespace fieldplot_python {

namespace py = pybind11;

using FloatArray = py::array_t<float, py::array::c_style | py::array::forcecast>;
using IntArray = py::array_t<std::int32_t, py::array::c_style | py::array::forcecast>;
using Int64Array = py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>;

// Re-arms the figure library (a document left open closed validly, its run
// state reset), closes any unit left open and empties the gridded model's
// global grid: the state a new call needs after a stop.
void recover_libraries();

// What the libraries print during one call, caught by the calling thread's
// report sink (the process's standard output is never touched). Lines of a
// call that reports its progress (loading a grid, tracing, a page) go on at
// once to the package's report function (Python's logging, or the file of
// report_to). Lines of a call that works element by element (frames, times,
// calendar) are the library's warnings: each element's lines make one
// message, given to Python's warnings once per distinct message per call.
// When a library stops the call, the lines of the element at fault come
// before the stop's text in the StopError's message.
class CallReports {
 public:
  enum class Kind { progress, warnings };
  explicit CallReports(Kind kind) : kind_(kind) {}

  void line(std::string_view text);
  // The element whose lines were caught so far ended well.
  void element_done();
  // The StopError's message for a stop with this text.
  std::string stop_message(const std::string& stop_text) const;
  // Gives the warnings to Python (GIL held); throws when a filter made one
  // an error.
  void deliver();

 private:
  Kind kind_;
  std::vector<std::string> element_;   // lines of the element under way
  std::vector<std::string> warnings_;  // distinct, in order of first sight
  std::vector<std::string> recent_;    // last progress lines (a stop's context)
};

// The CallReports of the call under way on this thread, or null.
CallReports* current_reports();
void set_current_reports(CallReports* reports);

// Raises fieldplot.StopError carrying the stop's text and status.
[[noreturn]] void raise_stop(const std::string& message, int status);

// Runs `body` (C++ only: no Python object may be touched in it) with the GIL
// released, the library reports caught as `kind` says. The libraries' state,
// units and driver are the calling thread's: Python threads run their calls
// at once, each on its own documents and grids. A stop becomes StopError
// with the library's message.
template <class F>
auto call_library(F&& body, CallReports::Kind kind = CallReports::Kind::progress)
    -> decltype(body()) {
  using Result = decltype(body());
  CallReports reports(kind);
  std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> result{};
  std::string message;
  int status = 0;
  bool stopped = false;
  {
    py::gil_scoped_release release;
    CallReports* const outer = current_reports();
    set_current_reports(&reports);
    common::ScopedReportSink sink([&reports](std::string_view line) { reports.line(line); });
    struct Restore {
      CallReports* outer;
      ~Restore() { set_current_reports(outer); }
    } restore{outer};
    try {
      if constexpr (std::is_void_v<Result>) {
        body();
      } else {
        result.emplace(body());
      }
      reports.element_done();
    } catch (const common::RunStopped& stop) {
      recover_libraries();
      message = reports.stop_message(stop.what());
      status = stop.status();
      stopped = true;
    } catch (...) {
      // Anything else (memory exhausted) reaches Python as it is, the
      // libraries recovered all the same.
      recover_libraries();
      throw;
    }
  }
  if (stopped) raise_stop(message, status);
  reports.deliver();
  if constexpr (!std::is_void_v<Result>) return std::move(*result);
}

// Ends one element of a warnings call (see CallReports).
inline void element_done() {
  if (CallReports* r = current_reports()) r->element_done();
}

// Calendar date and time of day of an instant given in whole seconds since
// 1970-01-01 UTC (proleptic Gregorian calendar), and the day count back.
struct CivilTime {
  std::int64_t year, month, day, hour, minute, second;
};
CivilTime civil_time(std::int64_t seconds);
std::int64_t days_from_civil(std::int64_t year, std::int64_t month, std::int64_t day);

void bind_coordinates(py::module_& m);
void bind_time_strings(py::module_& m);
void bind_field_model(py::module_& m);
void bind_page(py::module_& m);
void bind_tracing(py::module_& m);

// Lines traced through a grid as trace_field_lines traces them: the settings
// and the seeds made and checked by the libraries, `run` tracing them (with
// the grid lent to the thread's model state) inside the library call.
// Returns (lines, seed of each, summary columns).
using GridRun =
    std::function<void(const fieldchain::TraceSettings&, std::span<const fieldchain::SeedPoint>,
                       const std::function<void(const fieldchain::TracedLine&)>&)>;
py::tuple trace_grid_lines(const GridRun& run, std::int32_t tilt, std::optional<std::int64_t> time,
                           const std::optional<FloatArray>& seeds, const std::string& seed_file,
                           const std::vector<float>& latitudes, float seed_radius, float step,
                           float r0, float rint, std::int32_t max_points,
                           const std::string& interpolation, std::int32_t threads);

}  // namespace fieldplot_python
