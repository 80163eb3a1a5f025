// What every part of the extension shares: the way a library call runs (GIL
// released, on the calling thread's own library state, a stop of the run
// turned into fieldplot.StopError after the thread's libraries are made
// usable again), and the binders of each part.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

#include "common/stop.hpp"

namespace fieldplot_python {

namespace py = pybind11;

using FloatArray = py::array_t<float, py::array::c_style | py::array::forcecast>;
using IntArray = py::array_t<std::int32_t, py::array::c_style | py::array::forcecast>;
using Int64Array = py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>;

// Re-arms the calling thread's figure library (a document left open closed
// validly, its run state reset), closes its units left open and empties its
// gridded model's grid: the state a new call needs after a stop.
void recover_libraries();

// Raises fieldplot.StopError carrying the stop's text and status.
[[noreturn]] void raise_stop(const std::string& message, int status);

// Flushes Python's sys.stdout, so that what Python printed comes before what
// the libraries print on the process's standard output.
void flush_python_stdout();

// Runs `body` (C++ only: no Python object may be touched in it) with the GIL
// released; standard output is flushed after it. The libraries' state,
// units and driver are the calling thread's: Python threads run their calls
// at once, each on its own documents and grids.
template <class F>
auto call_library(F&& body) -> decltype(body()) {
  flush_python_stdout();
  std::string message;
  int status = 0;
  {
    py::gil_scoped_release release;
    struct FlushAfter {
      ~FlushAfter() { std::fflush(stdout); }
    } flush_after;
    try {
      return body();
    } catch (const common::RunStopped& stop) {
      recover_libraries();
      message = stop.what();
      status = stop.status();
    } catch (...) {
      // Anything else (memory exhausted) reaches Python as it is, the
      // libraries recovered all the same.
      recover_libraries();
      throw;
    }
  }
  raise_stop(message, status);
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

}  // namespace fieldplot_python
