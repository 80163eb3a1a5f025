// Field lines through fields given by a formula (a tilted dipole, IGRF-14)
// instead of a grid: an adaptive Dormand-Prince 5(4) integration along the
// unit field direction in double precision, each step's error estimate below
// the tolerance, and ends placed exactly on the inner sphere or the outer box
// by cutting the step that crosses them. The file and the report are laid out
// as for a grid; seeds are traced in chunks on several threads and written in
// seed order, so the file is the same for any number of threads.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "chain/fieldchain.hpp"
#include "chain/output_dir.hpp"
#include "common/list_output.hpp"
#include "common/number_format.hpp"
#include "common/stop.hpp"
#include "common/units.hpp"
#include "coords/zencalib.hpp"

namespace fieldchain {
namespace {

constexpr double kPi = 3.14159265358979323846;

using Vec = std::array<double, 3>;

// A seed this close to the inner sphere lies on it (a few single-precision
// roundings of a point on the unit sphere).
constexpr double kOnSphere = 1e-6;

double norm(const Vec& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Dormand-Prince 5(4): nodes, stages, the fifth-order weights (the last
// stage's row, so its derivative starts the next step) and the differences
// of the two orders' weights.
constexpr double c2 = 1.0 / 5, c3 = 3.0 / 10, c4 = 4.0 / 5, c5 = 8.0 / 9;
constexpr double a21 = 1.0 / 5;
constexpr double a31 = 3.0 / 40, a32 = 9.0 / 40;
constexpr double a41 = 44.0 / 45, a42 = -56.0 / 15, a43 = 32.0 / 9;
constexpr double a51 = 19372.0 / 6561, a52 = -25360.0 / 2187, a53 = 64448.0 / 6561,
                 a54 = -212.0 / 729;
constexpr double a61 = 9017.0 / 3168, a62 = -355.0 / 33, a63 = 46732.0 / 5247, a64 = 49.0 / 176,
                 a65 = -5103.0 / 18656;
constexpr double b1 = 35.0 / 384, b3 = 500.0 / 1113, b4 = 125.0 / 192, b5 = -2187.0 / 6784,
                 b6 = 11.0 / 84;
constexpr double e1 = 71.0 / 57600, e3 = -71.0 / 16695, e4 = 71.0 / 1920, e5 = -17253.0 / 339200,
                 e6 = 22.0 / 525, e7 = -1.0 / 40;

// The direction field of one trace: sign times the unit field vector.
class Direction {
 public:
  Direction(const AnalyticModel& model, int sign) : model_(model), sign_(sign) {}
  // False where the field has no direction.
  bool operator()(const Vec& p, Vec& d, Vec* b = nullptr) const {
    Vec f{};
    model_.field(p[0], p[1], p[2], f[0], f[1], f[2]);
    const double m = norm(f);
    if (!(m > 0.0) || !std::isfinite(m)) return false;
    for (int k = 0; k < 3; ++k) d[k] = sign_ * f[k] / m;
    if (b != nullptr) *b = f;
    return true;
  }

 private:
  const AnalyticModel& model_;
  int sign_;
};

// One Dormand-Prince step of length h from p, whose direction is k1: the
// fifth-order point, its direction k7, and the error estimate. False where
// a stage finds no field.
bool dp_step(const Direction& f, const Vec& p, const Vec& k1, double h, Vec& q, Vec& k7,
             double& error) {
  Vec k2{}, k3{}, k4{}, k5{}, k6{}, y{};
  auto stage = [&](auto weights, Vec& k) {
    for (int i = 0; i < 3; ++i) y[i] = p[i] + h * weights(i);
    return f(y, k);
  };
  if (!stage([&](int i) { return a21 * k1[i]; }, k2)) return false;
  if (!stage([&](int i) { return a31 * k1[i] + a32 * k2[i]; }, k3)) return false;
  if (!stage([&](int i) { return a41 * k1[i] + a42 * k2[i] + a43 * k3[i]; }, k4)) return false;
  if (!stage([&](int i) { return a51 * k1[i] + a52 * k2[i] + a53 * k3[i] + a54 * k4[i]; }, k5)) {
    return false;
  }
  if (!stage(
          [&](int i) {
            return a61 * k1[i] + a62 * k2[i] + a63 * k3[i] + a64 * k4[i] + a65 * k5[i];
          },
          k6)) {
    return false;
  }
  for (int i = 0; i < 3; ++i) {
    q[i] = p[i] + h * (b1 * k1[i] + b3 * k3[i] + b4 * k4[i] + b5 * k5[i] + b6 * k6[i]);
  }
  if (!f(q, k7)) return false;
  Vec e{};
  for (int i = 0; i < 3; ++i) {
    e[i] = h * (e1 * k1[i] + e3 * k3[i] + e4 * k4[i] + e5 * k5[i] + e6 * k6[i] + e7 * k7[i]);
  }
  error = norm(e);
  (void)c2, (void)c3, (void)c4, (void)c5;  // the field does not depend on the arc length
  return true;
}

// Distance inside the inner sphere's outside and inside the box: both
// non-negative where a trace may go.
double above_sphere(const Vec& p, double r0) { return norm(p) - r0; }
double inside_box(const Vec& p, const double* box) {
  return std::min(
      {p[0] - box[0], box[1] - p[0], p[1] - box[2], box[3] - p[1], p[2] - box[4], box[5] - p[2]});
}

// The step length in (0, h] at which g, positive at 0 and negative at h,
// crosses zero, found by the Illinois variant of the false position on whole
// fifth-order steps from p, so the end lies on the line as exactly as any
// other point; q is that end.
template <class G>
double crossing(const Direction& f, const Vec& p, const Vec& k1, double h, double g0, double gh,
                G g, Vec& q) {
  double lo = 0.0, hi = h, glo = g0, ghi = gh;
  int side = 0;
  double s = h;
  for (int it = 0; it < 60; ++it) {
    s = (lo * ghi - hi * glo) / (ghi - glo);
    if (!(s > lo && s < hi)) s = 0.5 * (lo + hi);
    Vec k7{};
    double err = 0.0;
    if (!dp_step(f, p, k1, s, q, k7, err)) return s;
    const double gs = g(q);
    if (std::fabs(gs) < 1e-12 || hi - lo < 1e-14) return s;
    if ((gs > 0.0) == (glo > 0.0)) {
      lo = s;
      glo = gs;
      if (side == -1) ghi *= 0.5;
      side = -1;
    } else {
      hi = s;
      ghi = gs;
      if (side == 1) glo *= 0.5;
      side = 1;
    }
  }
  return s;
}

void push_point(ModelTrace& t, const AnalyticModel& model, const Vec& p) {
  double bx = 0.0, by = 0.0, bz = 0.0;
  model.field(p[0], p[1], p[2], bx, by, bz);
  t.points.insert(t.points.end(), {p[0], p[1], p[2], bx, by, bz});
}

std::string tilt_part(std::int32_t degrees) {
  const std::int32_t t = std::clamp(degrees, -99, 99);
  std::string s = t < 0 ? "m" : "p";
  common::append_zero_padded(s, t < 0 ? -t : t, 2);
  return s;
}

// One seed's line: the text of the file, the report line, its summary row.
struct ModelLine {
  std::string text, report;
  std::vector<float> values;  // X Y Z BX BY BZ of each point; empty: no line
  bool stopped = false;       // an end was stopped by the point limit
  LineSummary summary;        // one row, or none
};

void trace_seed(const AnalyticModel& model, const TraceSettings& settings,
                const ModelTraceSettings& ms, std::size_t s, const SeedPoint& seed,
                const std::string& count, ModelLine& out) {
  out.text.clear();
  out.values.clear();
  out.stopped = false;
  out.summary = LineSummary{};
  out.report = seed_report_head(s, count, seed);
  const Vec p{seed.x, seed.y, seed.z};
  // Seeds given in single precision may lie a rounding inside the sphere.
  if (above_sphere(p, ms.inner_radius) < -kOnSphere) {
    out.report += "no line, inside the inner sphere";
    return;
  }
  if (inside_box(p, ms.box) < 0.0) {
    out.report += "no line, outside the box";
    return;
  }
  ModelTrace against, along;
  trace_model_line(model, ms, p[0], p[1], p[2], -1, settings.max_points, against);
  trace_model_line(model, ms, p[0], p[1], p[2], 1, settings.max_points, along);
  const std::size_t points = against.size() + along.size() - 1;
  if (against.size() == 0 || points < 2) {
    out.report += "no line, no field direction there (zero or not a number)";
    return;
  }
  out.report +=
      std::to_string(points) + " points, the seed at point " + std::to_string(against.size());
  out.stopped = against.reason == LineEndReason::points || along.reason == LineEndReason::points;
  // The file holds single-precision values, as the grid's lines.
  std::vector<float>& xyzb = out.values;
  xyzb.reserve(points * 6);
  for (std::size_t k = against.size(); k-- > 0;) {
    for (int i = 0; i < 6; ++i) xyzb.push_back(static_cast<float>(against.points[k * 6 + i]));
  }
  for (std::size_t k = 1; k < along.size(); ++k) {
    for (int i = 0; i < 6; ++i) xyzb.push_back(static_cast<float>(along.points[k * 6 + i]));
  }
  out.text += std::to_string(points);
  out.text += '\n';
  for (std::size_t k = 0; k < points; ++k) {
    for (int i = 0; i < 6; ++i) {
      append_value(out.text, xyzb[k * 6 + i]);
      out.text += i < 5 ? ' ' : '\n';
    }
  }
  if (settings.wants_summary()) {
    out.summary.add(s, seed, xyzb, against.reason, along.reason, settings.summary_frame);
  }
}

}  // namespace

AnalyticModel AnalyticModel::dipole(double tilt_degrees, const double (&imf)[3]) {
  AnalyticModel m;
  m.kind = Kind::dipole;
  m.tilt = tilt_degrees * (kPi / 180.0);
  std::copy(imf, imf + 3, m.imf);
  return m;
}

AnalyticModel AnalyticModel::dipole_at(const Instant& t, const double (&imf)[3]) {
  AnalyticModel m = igrf(t, imf);
  m.kind = Kind::dipole;
  return m;
}

bool AnalyticModel::kind_of(std::string_view name, Kind& kind) {
  if (name != "dipole" && name != "igrf") return false;
  kind = name == "igrf" ? Kind::igrf : Kind::dipole;
  return true;
}

AnalyticModel::ChoiceFault AnalyticModel::choice_fault(Kind kind, bool has_tilt, bool has_time) {
  if (kind == Kind::igrf) {
    if (has_tilt) return ChoiceFault::igrf_with_tilt;
    if (!has_time) return ChoiceFault::igrf_without_time;
  } else if (has_tilt == has_time) {
    return ChoiceFault::dipole_needs_one;
  }
  return ChoiceFault::none;
}

AnalyticModel AnalyticModel::chosen(Kind kind, std::optional<std::int32_t> tilt,
                                    const std::optional<Instant>& instant, const double (&imf)[3]) {
  if (kind == Kind::igrf) return igrf(*instant, imf);
  return tilt ? dipole(*tilt, imf) : dipole_at(*instant, imf);
}

AnalyticModel AnalyticModel::igrf(const Instant& t, const double (&imf)[3]) {
  zencalib::Igrf14GsmFrame frame{};
  zencalib::cp_igrf14_gsm_frame(t.year, t.month, t.day, t.hour, t.minute, t.second, frame);
  AnalyticModel m;
  m.kind = Kind::igrf;
  m.tilt = frame.tilt;
  m.year = frame.year;
  std::copy(imf, imf + 3, m.imf);
  for (int k = 0; k < 3; ++k) {
    m.gsm_in_geo[0][k] = frame.x[k];
    m.gsm_in_geo[1][k] = frame.y[k];
    m.gsm_in_geo[2][k] = frame.z[k];
  }
  return m;
}

void AnalyticModel::field(double x, double y, double z, double& bx, double& by, double& bz) const {
  if (kind == Kind::dipole) {
    const double st = std::sin(tilt), ct = std::cos(tilt);
    const double xs = x * ct - z * st;
    const double zs = x * st + z * ct;
    const double r2 = xs * xs + y * y + zs * zs;
    const double q = kDipoleEquatorialField / (r2 * r2 * std::sqrt(r2));
    const double bxs = -3.0 * xs * zs * q;
    const double bzs = -(3.0 * zs * zs - r2) * q;
    bx = bxs * ct + bzs * st + imf[0];
    by = -3.0 * y * zs * q + imf[1];
    bz = -bxs * st + bzs * ct + imf[2];
    return;
  }
  const auto& m = gsm_in_geo;
  const double gx = m[0][0] * x + m[1][0] * y + m[2][0] * z;
  const double gy = m[0][1] * x + m[1][1] * y + m[2][1] * z;
  const double gz = m[0][2] * x + m[1][2] * y + m[2][2] * z;
  double fx = 0.0, fy = 0.0, fz = 0.0;
  zencalib::igrf14_geo_field(year, gx, gy, gz, fx, fy, fz);
  bx = m[0][0] * fx + m[0][1] * fy + m[0][2] * fz + imf[0];
  by = m[1][0] * fx + m[1][1] * fy + m[1][2] * fz + imf[1];
  bz = m[2][0] * fx + m[2][1] * fy + m[2][2] * fz + imf[2];
}

std::string AnalyticModel::file_name_part() const {
  return kind == Kind::dipole ? "DIPOLE___" : "IGRF14___";
}

SummaryFrame AnalyticModel::summary_frame() const {
  SummaryFrame f;
  f.sin_tilt = std::sin(tilt);
  f.cos_tilt = std::cos(tilt);
  f.geographic = year != 0.0;
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) f.gsm_in_geo[i][k] = gsm_in_geo[i][k];
  }
  return f;
}

void trace_model_line(const AnalyticModel& model, const ModelTraceSettings& ms, double x, double y,
                      double z, int sign, std::int32_t max_points, ModelTrace& t) {
  t.points.clear();
  t.length = 0.0;
  const Direction f(model, sign);
  Vec p{x, y, z};
  Vec k1{};
  if (!f(p, k1)) {
    t.reason = LineEndReason::no_field;
    return;
  }
  push_point(t, model, p);
  const double r0 = ms.inner_radius;
  // A seed on the inner sphere whose direction leads into it ends there.
  const double dr = p[0] * k1[0] + p[1] * k1[1] + p[2] * k1[2];
  if (above_sphere(p, r0) < kOnSphere && dr < 0.0) {
    t.reason = LineEndReason::earth;
    return;
  }
  double h = std::min(ms.max_step, 0.01);
  for (;;) {
    if (static_cast<std::int32_t>(t.size()) >= max_points) {
      t.reason = LineEndReason::points;
      return;
    }
    const double left = ms.max_length - t.length;
    if (left <= 0.0) {
      t.reason = LineEndReason::length;
      return;
    }
    bool last = false;
    if (h >= left) {
      h = left;
      last = true;
    }
    Vec q{}, k7{};
    double err = 0.0;
    if (!dp_step(f, p, k1, h, q, k7, err) || !std::isfinite(err)) {
      h *= 0.25;
      if (h < 1e-12) {
        t.reason = LineEndReason::no_field;
        return;
      }
      continue;
    }
    if (err > ms.tolerance) {
      h *= std::max(0.2, 0.9 * std::pow(ms.tolerance / err, 0.2));
      continue;
    }
    // Cut the step where it leaves the space between the sphere and the box.
    const double gs0 = above_sphere(p, r0), gs1 = above_sphere(q, r0);
    const double gb0 = inside_box(p, ms.box), gb1 = inside_box(q, ms.box);
    if (gs1 < 0.0 || gb1 < 0.0) {
      Vec qs = q, qb = q;
      double hs = h, hb = h;
      if (gs1 < 0.0) {
        hs = crossing(
            f, p, k1, h, gs0, gs1, [&](const Vec& v) { return above_sphere(v, r0); }, qs);
      }
      if (gb1 < 0.0) {
        hb = crossing(
            f, p, k1, h, gb0, gb1, [&](const Vec& v) { return inside_box(v, ms.box); }, qb);
      }
      const bool sphere = gs1 < 0.0 && (gb1 >= 0.0 || hs <= hb);
      push_point(t, model, sphere ? qs : qb);
      t.length += sphere ? hs : hb;
      t.reason = sphere ? LineEndReason::earth : LineEndReason::outer_box;
      return;
    }
    p = q;
    k1 = k7;
    push_point(t, model, p);
    t.length += h;
    if (last) {
      t.reason = LineEndReason::length;
      return;
    }
    const double grow = err > 0.0 ? 0.9 * std::pow(ms.tolerance / err, 0.2) : 5.0;
    h = std::min(ms.max_step, h * std::clamp(grow, 0.2, 5.0));
  }
}

std::int32_t AnalyticModel::tilt_degrees() const {
  return static_cast<std::int32_t>(std::lround(tilt * (180.0 / kPi)));
}

std::string model_field_line_file_name(const AnalyticModel& model, std::string_view label) {
  return "FL_BXZ_" + model.file_name_part() + "_" + tilt_part(model.tilt_degrees()) + "_" +
         std::string(label) + ".dat";
}

void trace_model_seeds(const AnalyticModel& model, std::span<const SeedPoint> seeds,
                       const TraceSettings& settings, const ModelTraceSettings& ms,
                       const std::function<void(const TracedLine&)>& each) {
  if (model.kind == AnalyticModel::Kind::igrf) {
    common::list_print("model: IGRF-14 at", model.year, "tilt=", model.tilt * (180.0 / kPi),
                       "degrees");
  } else {
    common::list_print("model: dipole, tilt=", model.tilt * (180.0 / kPi), "degrees");
  }
  common::list_print("uniform field (nT)=", model.imf[0], model.imf[1], model.imf[2]);
  common::list_print("tolerance=", ms.tolerance, "inner radius=", ms.inner_radius,
                     "max length=", ms.max_length);
  common::list_print("tracing", static_cast<std::int32_t>(seeds.size()),
                     "seed points, one line each: from the end reached against the field, "
                     "through the seed, to the end reached along it");

  const std::size_t threads = std::max<std::size_t>(
      1, std::min<std::size_t>(
             static_cast<std::size_t>(settings.threads > 0 ? settings.threads : available_cores()),
             seeds.size()));
  const std::string count = std::to_string(seeds.size());
  // Chunks keep memory bounded whatever the number of seeds.
  const std::size_t chunk = 32 * threads;
  std::vector<ModelLine> lines(std::min(chunk, seeds.size()));
  for (std::size_t first = 0; first < seeds.size(); first += chunk) {
    const std::size_t n = std::min(chunk, seeds.size() - first);
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    auto work = [&] {
      try {
        for (std::size_t i = next++; i < n && !failed; i = next++) {
          trace_seed(model, settings, ms, first + i, seeds[first + i], count, lines[i]);
        }
      } catch (...) {
        if (!failed.exchange(true)) failure = std::current_exception();
      }
    };
    std::vector<std::thread> crew;
    try {
      for (std::size_t t = 1; t < threads; ++t) {
        crew.emplace_back([&] {
          // A check that fails here is handed to this thread, which stops
          // the run.
          const common::WorkerThread worker;
          work();
        });
      }
    } catch (const std::system_error& e) {
      failed = true;
      for (std::thread& w : crew) w.join();
      common::stop_run(std::string("trace_field_lines: cannot start the tracing threads: ") +
                       e.what());
    }
    work();
    for (std::thread& w : crew) w.join();
    if (failure) common::stop_run_for_worker(failure, "trace_field_lines: ");
    for (std::size_t i = 0; i < n; ++i) {
      const ModelLine& line = lines[i];
      each(TracedLine{first + i, line.values, line.text, line.stopped, &line.summary});
      common::list_print(line.report);
    }
  }
}

std::string trace_model_field_lines(const AnalyticModel& model, std::span<const SeedPoint> seeds,
                                    const TraceSettings& settings, const ModelTraceSettings& ms) {
  check_output_dir(settings.output_dir);
  std::string path = settings.output_dir;
  if (!path.empty() && path.back() != '/') path += '/';
  path += model_field_line_file_name(model, settings.label);
  common::TextWriter* out = common::open_unit_for_writing(kLineUnit, path);
  if (out == nullptr) {
    common::stop_run("trace_field_lines: cannot write " + path + ": " +
                     std::strerror(common::unit_error()));
  }
  LineFile file(*out, path);
  trace_model_seeds(model, seeds, settings, ms, [&](const TracedLine& line) { file.add(line); });
  file.finish(settings);
  return path;
}

}  // namespace fieldchain
