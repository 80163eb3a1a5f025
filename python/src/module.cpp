// The extension fieldplot._core: the exception a stop of the run becomes,
// the recovery after it, and the module's parts. The package fieldplot
// (python/fieldplot/) wraps it with argument handling and documentation.
#include <pybind11/pybind11.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "bindings.hpp"
#include "common/output_file.hpp"
#include "common/units.hpp"
#include "graphics/peltalib.hpp"
#include "grid/fieldmodel.hpp"

namespace fieldplot_python {
namespace {

PyObject* stop_error_type = nullptr;
PyObject* warning_type = nullptr;
// The package's function that takes each progress line (logging or a file).
py::object* report_function = nullptr;

thread_local CallReports* reports_of_thread = nullptr;

// A list line without the blank it begins with.
std::string_view unindented(std::string_view line) {
  if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  return line;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) {
    if (!text.empty()) text += '\n';
    text += unindented(l);
  }
  return text;
}

// Lines kept as the context of a stop whose text points at the report.
constexpr std::size_t kRecentLines = 6;

}  // namespace

CallReports* current_reports() { return reports_of_thread; }
void set_current_reports(CallReports* reports) { reports_of_thread = reports; }

void CallReports::line(std::string_view text) {
  if (kind_ == Kind::warnings) {
    element_.emplace_back(text);
    return;
  }
  if (recent_.size() == kRecentLines) recent_.erase(recent_.begin());
  recent_.emplace_back(text);
  py::gil_scoped_acquire gil;
  if (report_function == nullptr || report_function->is_none()) return;
  try {
    (*report_function)(py::str(text.data(), text.size()));
  } catch (py::error_already_set& e) {
    // A report that cannot be given must not stop the library halfway.
    e.discard_as_unraisable("fieldplot report");
  }
}

void CallReports::element_done() {
  if (kind_ != Kind::warnings || element_.empty()) return;
  std::string text = joined(element_);
  element_.clear();
  if (std::find(warnings_.begin(), warnings_.end(), text) == warnings_.end()) {
    warnings_.push_back(std::move(text));
  }
}

std::string CallReports::stop_message(const std::string& stop_text) const {
  // The figure library's fatal error prints its message and stops with
  // "see outpout"; the coordinate library's year check stops with no text.
  const bool points_at_report =
      stop_text.empty() || stop_text.find("see outpout") != std::string::npos;
  std::string text = kind_ == Kind::warnings ? joined(element_)
                     : points_at_report      ? joined(recent_)
                                             : std::string();
  if (!stop_text.empty()) {
    if (!text.empty()) text += '\n';
    text += stop_text;
  }
  return text;
}

void CallReports::deliver() {
  for (const std::string& w : warnings_) {
    // Level 2: the line of the caller of the package's function.
    if (PyErr_WarnEx(warning_type, w.c_str(), 2) != 0) throw py::error_already_set();
  }
  warnings_.clear();
}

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

}  // namespace fieldplot_python

PYBIND11_MODULE(_core, m) {
  namespace fp = fieldplot_python;
  m.doc() = "The compiled core of fieldplot; use the package fieldplot.";
  m.attr("__version__") = FIELDPLOT_VERSION;
  fp::stop_error_type = PyErr_NewExceptionWithDoc(
      "fieldplot.StopError",
      "A library stopped the call: the message is the one the programs print\n"
      "on standard error, `status` the exit status they would end with (1 for\n"
      "an error). The libraries are usable again after it.",
      PyExc_RuntimeError, nullptr);
  m.add_object("StopError", pybind11::handle(fp::stop_error_type));
  fp::warning_type = PyErr_NewExceptionWithDoc(
      "fieldplot.FieldplotWarning",
      "A warning of a library (a year beyond the coordinate library's table of\n"
      "poles, a value corrected): the library goes on with the value it says.",
      PyExc_UserWarning, nullptr);
  m.add_object("FieldplotWarning", pybind11::handle(fp::warning_type));
  // Leaked on purpose: a Python object must not be released after the
  // interpreter has gone.
  fp::report_function = new pybind11::object(pybind11::none());
  m.def(
      "set_report_function", [](pybind11::object f) { *fp::report_function = std::move(f); },
      pybind11::arg("function"));
  fp::bind_coordinates(m);
  fp::bind_time_strings(m);
  fp::bind_field_model(m);
  fp::bind_page(m);
  fp::bind_tracing(m);
}
