// The time library over arrays: instants (whole microseconds since
// 1970-01-01 UTC, which the package holds as numpy datetime64) to ISO 8601
// strings, the check of ISO strings, day counts and seconds of the day.
// Each element goes through the library's own routine.
#include <string>
#include <vector>

#include "bindings.hpp"
#include "time/libtime.hpp"

namespace fieldplot_python {
namespace {

// Runs the scalar routines of libtime over one-dimensional arrays of instants, one element at a
// time. Each array function first passes its input through values, which checks shape and range
// and copies the elements, and then lets split break each copy into UTC calendar fields inside a
// callable handed to call_library. Results go to storage set up before that call, and element_done
// follows each element that the library routine returned from. check_iso starts from strings
// instead and hands back no value.
constexpr std::int64_t kMicro = 1000000;

// ms and us are separate three-digit parts of the fraction, so us runs from 0 to 999 and is not
// the whole count of microseconds.
struct Instant {
  std::int32_t year, month, day, hour, minute, second, ms, us;
};

Instant split(std::int64_t us) {
  std::int64_t s = us / kMicro;
  std::int64_t f = us % kMicro;
  // C++ division truncates toward zero, so an instant before 1970 leaves a negative remainder.
  // Borrowing one second turns this into a floor: -1 gives s = 0, f = -1, then f = 999999, s = -1,
  // which is 1969-12-31 23:59:59.999999.
  if (f < 0) {
    f += kMicro;
    s -= 1;
  }
  const CivilTime c = civil_time(s);
  return {static_cast<std::int32_t>(c.year),   static_cast<std::int32_t>(c.month),
          static_cast<std::int32_t>(c.day),    static_cast<std::int32_t>(c.hour),
          static_cast<std::int32_t>(c.minute), static_cast<std::int32_t>(c.second),
          static_cast<std::int32_t>(f / 1000), static_cast<std::int32_t>(f % 1000)};
}

// Microseconds since the epoch that the library's year range keeps in
// 32-bit fields.
constexpr std::int64_t kMaxMicro = std::int64_t{1} << 58;

std::vector<std::int64_t> values(const Int64Array& a) {
  if (a.ndim() != 1) throw py::value_error("instants must be one-dimensional");
  std::vector<std::int64_t> v(a.data(), a.data() + a.shape(0));
  for (std::int64_t x : v) {
    // One bad element refuses the whole array before any library call. The limit is about 9133
    // years either side of 1970, and the limits themselves pass. numpy's NaT, stored as the
    // smallest int64, falls outside.
    if (x > kMaxMicro || x < -kMaxMicro) throw py::value_error("instant out of range");
  }
  return v;
}

py::list to_iso(const Int64Array& micro, bool microseconds) {
  const std::vector<std::int64_t> t = values(micro);
  std::vector<std::string> out(t.size());
  call_library(
      [&] {
        for (std::size_t i = 0; i < t.size(); ++i) {
          const Instant c = split(t[i]);
          // Sized for the finished text: 2000-01-01T00:00:00.000Z has 24 characters, and three
          // more digits make 27.
          std::string s(microseconds ? 27 : 24, ' ');
          // When microseconds are not wanted, -1 is passed in their place, a value split cannot
          // yield for us.
          libtime::encode_datiso(c.year, c.month, c.day, c.hour, c.minute, c.second, c.ms,
                                 microseconds ? c.us : -1, s);
          out[i] = s;
          element_done();
        }
      },
      CallReports::Kind::warnings);
  // The callable fills plain strings; the Python list is built here, after call_library has
  // returned.
  py::list r;
  for (const std::string& s : out) r.append(s);
  return r;
}

void check_iso(const std::vector<std::string>& texts) {
  call_library(
      [&] {
        for (const std::string& t : texts) {
          libtime::check_datiso(t);
          element_done();
        }
      },
      CallReports::Kind::warnings);
}

// Day counts from 1950-01-01 (from2000: from 2000-01-01) of each instant.
py::array_t<std::int32_t> day_counts(const Int64Array& micro, bool from2000) {
  const std::vector<std::int64_t> t = values(micro);
  py::array_t<std::int32_t> out(static_cast<py::ssize_t>(t.size()));
  std::int32_t* o = out.mutable_data();
  call_library(
      [&] {
        for (std::size_t i = 0; i < t.size(); ++i) {
          const Instant c = split(t[i]);
          // Just the date goes in, so all instants of one UTC day get the same count. The floor in
          // split matters here: -1 microsecond counts as 1969-12-31, not 1970-01-01.
          if (from2000) {
            libtime::cojd00(c.year, c.month, c.day, o[i]);
          } else {
            libtime::cojd50(c.year, c.month, c.day, o[i]);
          }
          element_done();
        }
      },
      CallReports::Kind::warnings);
  return out;
}

py::array_t<double> seconds_of_day(const Int64Array& micro) {
  const std::vector<std::int64_t> t = values(micro);
  py::array_t<double> out(static_cast<py::ssize_t>(t.size()));
  double* o = out.mutable_data();
  call_library(
      [&] {
        for (std::size_t i = 0; i < t.size(); ++i) {
          const Instant c = split(t[i]);
          // The first argument is a constant 0 and the date fields of c are not passed, so the
          // same time on two dates gives the same result.
          libtime::codecsecdbl(0, c.hour, c.minute, c.second, c.ms, c.us, o[i]);
          element_done();
        }
      },
      CallReports::Kind::warnings);
  return out;
}

}  // namespace

void bind_time_strings(py::module_& m) {
  m.def("iso_from_instants", &to_iso, py::arg("microseconds"), py::arg("with_microseconds"));
  m.def("check_iso", &check_iso, py::arg("texts"));
  m.def("day_counts", &day_counts, py::arg("microseconds"), py::arg("from2000"));
  m.def("seconds_of_day", &seconds_of_day, py::arg("microseconds"));
}

}  // namespace fieldplot_python
