// The extension fieldplot._core: the exception a stop of the run becomes,
// the recovery after it, and the module's parts. The package fieldplot
// (python/fieldplot/) wraps it with argument handling and documentation.
#include <pybind11/pybind11.h>

#include <cstdio>

#include "bindings.hpp"
#include "common/output_file.hpp"
#include "common/units.hpp"
#include "graphics/peltalib.hpp"
#include "grid/fieldmodel.hpp"

namespace fieldplot_python {
namespace {

PyObject* stop_error_type = nullptr;

}  // namespace

void recover_libraries() {
  // A stop has closed the files already. After any other failure the files
  // still open are ended validly and kept under their unfinished names, as a
  // stop would have done (the notices would otherwise join the next stop's).
  common::close_all_units(false);
  common::take_unfinished_notices();
  peltalib::recover_after_stop();
  fieldmodel::release_grid();
}

void raise_stop(const std::string& message, int status) {
  py::gil_scoped_acquire gil;
  py::object type = py::reinterpret_borrow<py::object>(stop_error_type);
  py::object error = type(message);
  error.attr("status") = status;
  PyErr_SetObject(stop_error_type, error.ptr());
  throw py::error_already_set();
}

CivilTime civil_time(std::int64_t t) {
  std::int64_t days = t / 86400;
  std::int64_t sod = t % 86400;
  if (sod < 0) {
    sod += 86400;
    days -= 1;
  }
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t doe = days - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day, sod / 3600, sod / 60 % 60, sod % 60};
}

std::int64_t days_from_civil(std::int64_t y, std::int64_t m, std::int64_t d) {
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void flush_python_stdout() {
  py::object out = py::module_::import("sys").attr("stdout");
  if (!out.is_none() && py::hasattr(out, "flush")) out.attr("flush")();
}

}  // namespace fieldplot_python

PYBIND11_MODULE(_core, m) {
  namespace fp = fieldplot_python;
  m.doc() = "The compiled core of fieldplot; use the package fieldplot.";
  fp::stop_error_type = PyErr_NewExceptionWithDoc(
      "fieldplot.StopError",
      "A library stopped the call: the message is the one the programs print\n"
      "on standard error, `status` the exit status they would end with (1 for\n"
      "an error). The libraries are usable again after it.",
      PyExc_RuntimeError, nullptr);
  m.add_object("StopError", pybind11::handle(fp::stop_error_type));
  m.def("flush_stdout", [] { std::fflush(stdout); });
  fp::bind_coordinates(m);
  fp::bind_time_strings(m);
  fp::bind_field_model(m);
  fp::bind_page(m);
}
