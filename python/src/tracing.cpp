// IGRF-14 at positions and instants, and field lines traced through the
// analytic models (a tilted dipole, IGRF-14) by the chain's Runge-Kutta
// tracer, with the summary table of trace_field_lines as arrays. Every check
// is the libraries'; what is built here is only the arrays.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "bindings.hpp"
#include "chain/fieldchain.hpp"
#include "coords/zencalib.hpp"

namespace fieldplot_python {
namespace {

using DoubleArray = py::array_t<double, py::array::c_style | py::array::forcecast>;

// The UT instant of microseconds since 1970, as the chain takes it.
fieldchain::Instant instant_of(std::int64_t microseconds) {
  std::int64_t seconds = microseconds / 1000000;
  std::int64_t rest = microseconds % 1000000;
  // The remainder takes the sign of the instant, so times before 1970 borrow a second: -500000
  // gives seconds = 0, rest = -500000, then rest = 500000, seconds = -1, which is 23:59:59.5 on
  // 1969-12-31.
  if (rest < 0) {
    rest += 1000000;
    seconds -= 1;
  }
  const CivilTime c = civil_time(seconds);
  fieldchain::Instant t;
  // Years far outside the model's are refused by the library, not wrapped.
  t.year = static_cast<std::int32_t>(std::clamp<std::int64_t>(c.year, -99999, 99999));
  t.month = static_cast<std::int32_t>(c.month);
  t.day = static_cast<std::int32_t>(c.day);
  t.hour = static_cast<std::int32_t>(c.hour);
  t.minute = static_cast<std::int32_t>(c.minute);
  // The fraction is joined to the second instead of being kept as separate fields: second 59 with
  // rest 250000 becomes 59.25.
  t.second = static_cast<double>(c.second) + static_cast<double>(rest) / 1e6;
  return t;
}

// B of IGRF-14 (nT, GEO) at each GEO position (Earth radii of 6371.2 km),
// each with its own instant (one instant for all when a single one is given).
py::array_t<double> igrf(const DoubleArray& positions, const Int64Array& microseconds) {
  if (positions.ndim() != 2 || positions.shape(1) != 3) {
    throw py::value_error("positions must be an array of shape (N, 3)");
  }
  const py::ssize_t n = positions.shape(0);
  // With no positions, an empty array of instants or a single instant both pass, and the result
  // has shape (0, 3).
  if (microseconds.ndim() != 1 || (microseconds.size() != n && microseconds.size() != 1)) {
    throw py::value_error("one instant, or one per position");
  }
  py::array_t<double> b({n, py::ssize_t{3}});
  // DoubleArray is forced to C order, so position i lies at p[3 * i] to p[3 * i + 2]; the output
  // is indexed in the same way.
  const double* p = positions.data();
  const std::int64_t* t = microseconds.data();
  const bool one = microseconds.size() == 1;
  double* o = b.mutable_data();
  call_library([&] {
    double year = 0.0;
    for (py::ssize_t i = 0; i < n; ++i) {
      // With a single instant the decimal year is worked out on the first pass and kept for the
      // rest; otherwise it is renewed for each position.
      if (i == 0 || !one) {
        const fieldchain::Instant at = instant_of(t[one ? 0 : i]);
        year =
            zencalib::igrf14_decimal_year(at.year, at.month, at.day, at.hour, at.minute, at.second);
      }
      zencalib::igrf14_geo_field(year, p[3 * i], p[3 * i + 1], p[3 * i + 2], o[3 * i], o[3 * i + 1],
                                 o[3 * i + 2]);
    }
  });
  return b;
}

// Checks just the shape and copies each row of three. The coordinates themselves are judged later,
// by check_seed_points in SeedChoice::points.
std::vector<fieldchain::SeedPoint> seed_points(const FloatArray& seeds) {
  if (seeds.ndim() != 2 || seeds.shape(1) != 3) {
    throw py::value_error("seeds must be an array of shape (N, 3)");
  }
  const float* s = seeds.data();
  std::vector<fieldchain::SeedPoint> points(static_cast<std::size_t>(seeds.shape(0)));
  for (std::size_t i = 0; i < points.size(); ++i) {
    points[i] = {s[3 * i], s[3 * i + 1], s[3 * i + 2]};
  }
  return points;
}

// The seeds of a trace, found as trace_field_lines finds them: given, read
// from a file, or the default footpoints of the tilt.
struct SeedChoice {
  // An empty list of seeds still counts as given: it goes to check_seed_points and does not fall
  // back to the file or the defaults.
  std::optional<std::vector<fieldchain::SeedPoint>> given;
  std::string file;
  // seed_choice overwrites all four of these, so the initial values do not reach a trace that goes
  // through it.
  float from = 30.0f, to = 85.0f, step = 5.0f, radius = 1.0f;

  // Given seeds win over a file, and a file wins over the default footpoints; tilt matters for the
  // defaults alone. Since this may read a file, both traces call it inside call_library.
  std::vector<fieldchain::SeedPoint> points(std::int32_t tilt) const {
    if (given) {
      fieldchain::check_seed_points(*given);
      return *given;
    }
    if (!file.empty()) return fieldchain::read_seed_file(file);
    return fieldchain::default_seeds(tilt, from, to, step, radius);
  }
};

SeedChoice seed_choice(const std::optional<FloatArray>& seeds, const std::string& file,
                       const std::vector<float>& latitudes, float radius) {
  SeedChoice c;
  if (seeds) c.given = seed_points(*seeds);
  c.file = file;
  // Three latitudes are required even when seeds or a file make them unused.
  if (latitudes.size() != 3) throw py::value_error("latitudes are FROM, TO, STEP");
  c.from = latitudes[0];
  c.to = latitudes[1];
  c.step = latitudes[2];
  c.radius = radius;
  return c;
}

// What a trace gives Python: its lines, the seed of each and the summary.
struct Traced {
  // take adds to lines, from and summary together, so the same index refers to the same line in
  // all three.
  std::vector<std::vector<float>> lines;
  std::vector<std::int32_t> from;
  fieldchain::LineSummary summary;

  void take(const fieldchain::TracedLine& line) {
    // A line without points is dropped from all three members, so seed numbers may skip: if seed 1
    // of 0, 1, 2 gives nothing, from holds 0, 2.
    if (line.values.empty()) return;
    // The values are copied, so the line need not outlive the callback.
    lines.emplace_back(line.values.begin(), line.values.end());
    from.push_back(static_cast<std::int32_t>(line.seed));
    // The summary is dereferenced without a test, which is why both traces set keep_summary before
    // they start.
    summary.append(*line.summary);
  }
};

// Creates Python objects throughout, so both traces call it after call_library has returned.
py::tuple traced_to_python(const Traced& t) {
  py::list out;
  for (const auto& line : t.lines) {
    // Each point takes six consecutive floats, so a line of 120 values becomes 20 rows. The copy
    // below writes the whole line, which relies on its length being a multiple of 6.
    py::array_t<float> a({static_cast<py::ssize_t>(line.size() / 6), py::ssize_t{6}});
    std::copy(line.begin(), line.end(), a.mutable_data());
    out.append(a);
  }
  py::array_t<std::int32_t> index(static_cast<py::ssize_t>(t.from.size()));
  std::copy(t.from.begin(), t.from.end(), index.mutable_data());
  py::dict summary;
  for (const fieldchain::SummaryColumn& c : fieldchain::summary_columns(t.summary)) {
    // A column carries its values in one of three places: integers is looked at first, then reals,
    // and with both null the column is taken as texts.
    if (c.integers != nullptr) {
      py::array_t<std::int32_t> a(static_cast<py::ssize_t>(c.integers->size()));
      std::copy(c.integers->begin(), c.integers->end(), a.mutable_data());
      summary[py::str(c.name)] = a;
    } else if (c.reals != nullptr) {
      py::array_t<double> a(static_cast<py::ssize_t>(c.reals->size()));
      std::copy(c.reals->begin(), c.reals->end(), a.mutable_data());
      summary[py::str(c.name)] = a;
    } else {
      py::list texts;
      // A string_view need not end in a null character, so the length is passed along.
      for (std::string_view s : c.texts) texts.append(py::str(s.data(), s.size()));
      summary[py::str(c.name)] = texts;  // numpy str array made by the package
    }
  }
  return py::make_tuple(out, index, summary);
}

// Lines traced through an analytic model, as trace_field_lines --model
// dipole|igrf traces them: (lines, seed of each, summary columns, the
// model's tilt in radians, the name of the program's field-line file).
py::tuple trace_model(const std::string& model, std::optional<std::int32_t> tilt,
                      std::optional<std::int64_t> time, const std::vector<float>& imf,
                      const std::optional<FloatArray>& seeds, const std::string& seed_file,
                      const std::vector<float>& latitudes, float seed_radius, float tolerance,
                      float inner_radius, float max_length, float step,
                      const std::vector<float>& box, std::int32_t max_points, std::int32_t threads,
                      const std::string& label) {
  using fieldchain::AnalyticModel;
  // kind_of reports whether the name is known and fills kind, so kind means something only past
  // this test.
  AnalyticModel::Kind kind{};
  if (!AnalyticModel::kind_of(model, kind)) {
    throw py::value_error("model \"" + model + "\" is not dipole or igrf");
  }
  // Only the presence of tilt and time is judged here; their values are looked at inside
  // call_library.
  switch (AnalyticModel::choice_fault(kind, tilt.has_value(), time.has_value())) {
    case AnalyticModel::ChoiceFault::igrf_with_tilt:
      throw py::value_error("model \"igrf\" takes the tilt of time, not tilt");
    case AnalyticModel::ChoiceFault::igrf_without_time:
      throw py::value_error("model \"igrf\" needs time");
    case AnalyticModel::ChoiceFault::dipole_needs_one:
      throw py::value_error("model \"dipole\" needs tilt or time, one of them");
    case AnalyticModel::ChoiceFault::none:
      break;
  }
  // The lengths must be settled before the callable runs, because it reads imf[0] to imf[2] and
  // copies all of box into ms.box.
  if (imf.size() != 3) throw py::value_error("imf is BX, BY, BZ");
  if (box.size() != 6) throw py::value_error("box is X1, X2, Y1, Y2, Z1, Z2");
  const SeedChoice choice = seed_choice(seeds, seed_file, latitudes, seed_radius);
  Traced traced;
  double model_tilt = 0.0;
  std::string name;
  call_library([&] {
    const double field[3] = {imf[0], imf[1], imf[2]};
    fieldchain::check_uniform_field(field);
    fieldchain::ModelTraceSettings ms;
    ms.tolerance = tolerance;
    ms.inner_radius = inner_radius;
    ms.max_length = max_length;
    ms.max_step = step;
    std::copy(box.begin(), box.end(), ms.box);
    // The settings are checked before a seed file is read or a line is traced, so a bad value
    // stops the call early.
    fieldchain::check_model_trace_settings(ms, max_points);
    // Checked only when the caller gave a tilt; with a time instead, the tilt comes from the
    // model.
    if (tilt) fieldchain::check_dipole_tilt(*tilt);
    const std::optional<fieldchain::Instant> at =
        time ? std::optional(instant_of(*time)) : std::nullopt;
    const AnalyticModel m = AnalyticModel::chosen(kind, tilt, at, field);
    fieldchain::TraceSettings settings;
    settings.summary_frame = m.summary_frame();
    // Taken from the model and not from the argument, so that the default seeds below also follow
    // a tilt derived from time. This one is in degrees, while m.tilt, returned to Python, is in
    // radians.
    settings.tilt = m.tilt_degrees();
    // inner_radius and step each go into both ms and settings; a change to one copy has to be made
    // to the other as well.
    settings.r0 = inner_radius;
    settings.step = step;
    settings.max_points = max_points;
    settings.threads = threads;
    settings.label = label;
    settings.keep_summary = true;
    const std::vector<fieldchain::SeedPoint> points = choice.points(settings.tilt);
    fieldchain::trace_model_seeds(m, points, settings, ms,
                                  [&](const fieldchain::TracedLine& line) { traced.take(line); });
    // m exists only inside the callable, so what Python needs from it is copied out here.
    model_tilt = m.tilt;
    name = fieldchain::model_field_line_file_name(m, label);
  });
  py::tuple t = traced_to_python(traced);
  return py::make_tuple(t[0], t[1], t[2], model_tilt, name);
}

}  // namespace

// Prepares settings and seeds for a grid trace and leaves the tracing to run, which hands each
// line back through the callback. time has no part in the tracing settings except through the
// summary frame.
py::tuple trace_grid_lines(const GridRun& run, std::int32_t tilt, std::optional<std::int64_t> time,
                           const std::optional<FloatArray>& seeds, const std::string& seed_file,
                           const std::vector<float>& latitudes, float seed_radius, float step,
                           float r0, float rint, std::int32_t max_points,
                           const std::string& interpolation, std::int32_t threads) {
  const SeedChoice choice = seed_choice(seeds, seed_file, latitudes, seed_radius);
  Traced traced;
  call_library([&] {
    fieldchain::TraceSettings settings;
    // On success this also stores the choice in settings. An unknown name ends in stop_run within
    // call_library, unlike the model name in trace_model, which raises a ValueError directly.
    if (!fieldchain::interpolation_of(interpolation, settings.interpolation)) {
      common::stop_run("interpolation \"" + interpolation +
                       "\": " + std::string(fieldchain::kInterpolationRule));
    }
    settings.tilt = tilt;
    settings.step = step;
    settings.r0 = r0;
    settings.rint = rint;
    settings.max_points = max_points;
    settings.threads = threads;
    settings.keep_summary = true;
    fieldchain::check_dipole_tilt(tilt);
    fieldchain::check_trace_settings(settings);
    const std::optional<fieldchain::Instant> at =
        time ? std::optional(instant_of(*time)) : std::nullopt;
    // A null pointer stands for no time given. Otherwise the pointer refers to at, which lives
    // until the callable ends.
    settings.summary_frame = fieldchain::grid_summary_frame(tilt, at ? &*at : nullptr);
    // Comes after the checks above, so a bad tilt or setting is reported before any seed file is
    // read.
    const std::vector<fieldchain::SeedPoint> points = choice.points(tilt);
    run(settings, points, [&](const fieldchain::TracedLine& line) { traced.take(line); });
  });
  return traced_to_python(traced);
}

void bind_tracing(py::module_& m) {
  m.def("igrf", &igrf, py::arg("positions"), py::arg("microseconds"));
  // No argument has a default, so Python must pass every one, with None for an absent tilt, time
  // or seeds.
  m.def("trace_model", &trace_model, py::arg("model"), py::arg("tilt"), py::arg("time"),
        py::arg("imf"), py::arg("seeds"), py::arg("seed_file"), py::arg("latitudes"),
        py::arg("seed_radius"), py::arg("tolerance"), py::arg("inner_radius"),
        py::arg("max_length"), py::arg("step"), py::arg("box"), py::arg("max_points"),
        py::arg("threads"), py::arg("label"));
}

}  // namespace fieldplot_python
