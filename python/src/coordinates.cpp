// The coordinate library over arrays: frame changes of N positions at one
// instant or one instant per position, the Sun and dipole directions and
// the tilt at instants, and the calendar conversions. cp_time_param runs
// once per distinct instant (equal instants are grouped), then the library's
// own routine transforms each position: the results are those of the
// single calls, bit for bit.
#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <vector>

#include "bindings.hpp"
#include "coords/zencalib.hpp"

namespace fieldplot_python {
namespace {

// The frames in the order of the Python module's frame codes.
enum Frame { kGei, kGeo, kMag, kSm, kGsm, kGse, kGseq, kFrames };

using Change = void (*)(float, float, float, float&, float&, float&);

// The library's direct frame changes; the pairs it does not join directly
// (GSE and GSEQ with MAG and SM) go through GSM, which joins all four.
struct Route {
  Change first = nullptr;
  Change second = nullptr;
};

std::array<std::array<Route, kFrames>, kFrames> make_routes() {
  using namespace zencalib;
  std::array<std::array<Change, kFrames>, kFrames> d{};
  auto pair = [&](Frame a, Frame b, Change ab, Change ba) {
    d[a][b] = ab;
    d[b][a] = ba;
  };
  pair(kGei, kGeo, t_gei_to_geo, t_geo_to_gei);
  pair(kGei, kGse, t_gei_to_gse, t_gse_to_gei);
  pair(kGei, kGsm, t_gei_to_gsm, t_gsm_to_gei);
  pair(kGei, kGseq, t_gei_to_gseq, t_gseq_to_gei);
  pair(kGei, kMag, t_gei_to_mag, t_mag_to_gei);
  pair(kGei, kSm, t_gei_to_sm, t_sm_to_gei);
  pair(kGeo, kGse, t_geo_to_gse, t_gse_to_geo);
  pair(kGeo, kGsm, t_geo_to_gsm, t_gsm_to_geo);
  pair(kGeo, kGseq, t_geo_to_gseq, t_gseq_to_geo);
  pair(kGeo, kMag, t_geo_to_mag, t_mag_to_geo);
  pair(kGeo, kSm, t_geo_to_sm, t_sm_to_geo);
  pair(kGse, kGsm, t_gse_to_gsm, t_gsm_to_gse);
  pair(kGse, kGseq, t_gse_to_gseq, t_gseq_to_gse);
  pair(kGsm, kSm, t_gsm_to_sm, t_sm_to_gsm);
  pair(kSm, kMag, t_sm_to_mag, t_mag_to_sm);
  pair(kMag, kGsm, t_mag_to_gsm, t_gsm_to_mag);
  pair(kGsm, kGseq, t_gsm_to_gseq, t_gseq_to_gsm);
  std::array<std::array<Route, kFrames>, kFrames> r{};
  for (int a = 0; a < kFrames; ++a) {
    for (int b = 0; b < kFrames; ++b) {
      if (a == b) continue;
      if (d[a][b] != nullptr) {
        r[a][b] = {d[a][b], nullptr};
      } else {
        r[a][b] = {d[a][kGsm], d[kGsm][b]};
      }
    }
  }
  return r;
}

const std::array<std::array<Route, kFrames>, kFrames>& routes() {
  static const auto r = make_routes();
  return r;
}

// cp_time_param for an instant in whole seconds since 1970-01-01 UTC.
void run_time_param(std::int64_t t) {
  const CivilTime c = civil_time(t);
  zencalib::cp_time_param(static_cast<std::int32_t>(c.year), static_cast<std::int32_t>(c.month),
                          static_cast<std::int32_t>(c.day), static_cast<std::int32_t>(c.hour),
                          static_cast<std::int32_t>(c.minute), static_cast<std::int32_t>(c.second));
}

// Years the day arithmetic above holds without overflow; the library itself
// accepts 1901 to 2099 and stops on the others.
constexpr std::int64_t kMaxSeconds = std::int64_t{1} << 40;

std::vector<std::int64_t> instants(const Int64Array& seconds, py::ssize_t n) {
  if (seconds.ndim() != 1 || (seconds.shape(0) != 1 && seconds.shape(0) != n)) {
    throw py::value_error("one instant for all points or one per point: " + std::to_string(n) +
                          " points");
  }
  std::vector<std::int64_t> t(seconds.data(), seconds.data() + seconds.shape(0));
  for (std::int64_t v : t) {
    if (v > kMaxSeconds || v < -kMaxSeconds) throw py::value_error("instant out of range");
  }
  return t;
}

// Calls each(i) for every point i, with cp_time_param run for its instant:
// once for all points, or once per distinct instant.
void for_each_instant(const std::vector<std::int64_t>& t, std::size_t n,
                      const std::function<void(std::size_t)>& each) {
  if (n == 0) return;
  if (t.size() == 1) {
    run_time_param(t[0]);
    for (std::size_t i = 0; i < n; ++i) each(i);
    element_done();
    return;
  }
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (!std::is_sorted(t.begin(), t.end())) {
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return t[a] < t[b]; });
  }
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = order[k];
    if (k == 0 || t[i] != t[order[k - 1]]) {
      element_done();
      run_time_param(t[i]);
    }
    each(i);
  }
}

py::array_t<float> transform(const FloatArray& positions, int from, int to,
                             const Int64Array& seconds) {
  if (positions.ndim() != 2 || positions.shape(1) != 3) {
    throw py::value_error("positions must be an array of shape (N, 3)");
  }
  if (from < 0 || from >= kFrames || to < 0 || to >= kFrames) {
    throw py::value_error("unknown frame code");
  }
  const py::ssize_t n = positions.shape(0);
  const std::vector<std::int64_t> t = instants(seconds, n);
  py::array_t<float> out({n, py::ssize_t{3}});
  const float* in = positions.data();
  float* o = out.mutable_data();
  const Route route = routes()[static_cast<std::size_t>(from)][static_cast<std::size_t>(to)];
  call_library(
      [&] {
        if (from == to) {
          std::copy(in, in + 3 * n, o);
          return;
        }
        for_each_instant(t, static_cast<std::size_t>(n), [&](std::size_t i) {
          const float* p = in + 3 * i;
          float* q = o + 3 * i;
          if (route.second == nullptr) {
            route.first(p[0], p[1], p[2], q[0], q[1], q[2]);
          } else {
            float a = 0, b = 0, c = 0;
            route.first(p[0], p[1], p[2], a, b, c);
            route.second(a, b, c, q[0], q[1], q[2]);
          }
        });
      },
      CallReports::Kind::warnings);
  return out;
}

// What cp_time_param leaves for each instant: the Sun and the dipole in GEI
// and GEO, the dipole tilt, the sidereal time and the Sun's coordinates.
constexpr py::ssize_t kParameters = 18;

py::array_t<float> time_parameters(const Int64Array& seconds) {
  if (seconds.ndim() != 1) throw py::value_error("instants must be one-dimensional");
  const py::ssize_t n = seconds.shape(0);
  const std::vector<std::int64_t> t = instants(seconds, n);
  py::array_t<float> out({n, kParameters});
  float* o = out.mutable_data();
  call_library(
      [&] {
        for_each_instant(t, static_cast<std::size_t>(n), [&](std::size_t i) {
          float* q = o + kParameters * static_cast<py::ssize_t>(i);
          zencalib::g_gei_geo_sun_dir(q[0], q[1], q[2], q[3], q[4], q[5]);
          zencalib::g_gei_geo_dipole_dir(q[6], q[7], q[8], q[9], q[10], q[11]);
          zencalib::g_gsm_dipole_tilt_angle(q[12]);
          zencalib::g_gei_sun_param(q[13], q[14], q[15], q[16], q[17]);
        });
      },
      CallReports::Kind::warnings);
  return out;
}

// A calendar routine mapped over equal-length integer arrays.
py::list map_integers(const std::vector<IntArray>& in, int outputs,
                      const std::function<void(const std::int32_t*, std::int32_t*)>& f) {
  const py::ssize_t n = in.empty() ? 0 : in[0].size();
  for (const IntArray& a : in) {
    if (a.ndim() != 1 || a.size() != n) throw py::value_error("arrays of one length expected");
  }
  std::vector<py::array_t<std::int32_t>> out;
  std::vector<std::int32_t*> o;
  for (int k = 0; k < outputs; ++k) {
    out.emplace_back(n);
    o.push_back(out.back().mutable_data());
  }
  std::vector<const std::int32_t*> p;
  for (const IntArray& a : in) p.push_back(a.data());
  call_library(
      [&] {
        std::array<std::int32_t, 4> args{}, res{};
        for (py::ssize_t i = 0; i < n; ++i) {
          for (std::size_t k = 0; k < p.size(); ++k) args[k] = p[k][i];
          f(args.data(), res.data());
          for (int k = 0; k < outputs; ++k)
            o[static_cast<std::size_t>(k)][i] = res[static_cast<std::size_t>(k)];
          element_done();
        }
      },
      CallReports::Kind::warnings);
  py::list result;
  for (auto& a : out) result.append(a);
  return result;
}

}  // namespace

void bind_coordinates(py::module_& m) {
  m.def("transform", &transform, py::arg("positions"), py::arg("from_frame"), py::arg("to_frame"),
        py::arg("seconds"));
  m.def("time_parameters", &time_parameters, py::arg("seconds"));

  using namespace zencalib;
  using Fn = std::function<void(const std::int32_t*, std::int32_t*)>;
  auto def = [&](const char* name, int inputs, int outputs, Fn f) {
    m.def(name, [inputs, outputs, f](const std::vector<IntArray>& in) {
      if (static_cast<int>(in.size()) != inputs) throw py::value_error("wrong argument count");
      return map_integers(in, outputs, f);
    });
  };
  def("cal_leap_year", 1, 1,
      [](const std::int32_t* a, std::int32_t* r) { cp_leap_year(a[0], r[0]); });
  def("cal_days_in_month", 2, 1,
      [](const std::int32_t* a, std::int32_t* r) { cp_nbday_in_month(a[0], a[1], r[0]); });
  def("cal_day_of_year", 3, 1,
      [](const std::int32_t* a, std::int32_t* r) { cv_date_to_doty(a[0], a[1], a[2], r[0]); });
  def("cal_date_of_day_of_year", 2, 2,
      [](const std::int32_t* a, std::int32_t* r) { cv_doty_to_date(a[0], a[1], r[0], r[1]); });
  def("cal_days_since_1950", 3, 1,
      [](const std::int32_t* a, std::int32_t* r) { cv_date_to_jul1950(a[0], a[1], a[2], r[0]); });
  def("cal_date_of_days_since_1950", 1, 3,
      [](const std::int32_t* a, std::int32_t* r) { cv_jul1950_to_date(a[0], r[0], r[1], r[2]); });
  def("cal_days_since_2000", 3, 1,
      [](const std::int32_t* a, std::int32_t* r) { cv_date_to_jul2000(a[0], a[1], a[2], r[0]); });
  def("cal_date_of_days_since_2000", 1, 3,
      [](const std::int32_t* a, std::int32_t* r) { cv_jul2000_to_date(a[0], r[0], r[1], r[2]); });
  def("cal_day_of_week", 3, 1,
      [](const std::int32_t* a, std::int32_t* r) { cv_date_to_dotw(a[0], a[1], a[2], r[0]); });
  def("cal_week_number", 3, 1,
      [](const std::int32_t* a, std::int32_t* r) { cv_date_to_weekn(a[0], a[1], a[2], r[0]); });
  def("cal_monday_of_week", 2, 3, [](const std::int32_t* a, std::int32_t* r) {
    r[0] = a[1];
    cv_weekn_to_date(a[0], r[0], r[1], r[2]);
  });
}

}  // namespace fieldplot_python
