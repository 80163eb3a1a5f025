// The ranges of the tracers' settings, the seeds a host gives and the
// uniform field, checked once here for every front: the programs' options
// test a value with the predicates, the Python module calls the check_*
// routines, which stop the run naming the value and the rule.
#include <cmath>
#include <string>

#include "chain/fieldchain.hpp"
#include "common/stop.hpp"
#include "grid/fieldmodel.hpp"

namespace fieldchain {
namespace {

// A value in a message, as the files write it.
std::string shortest(double v) {
  std::string out;
  // A float 0.1 held in a double is 0.100000001490116; narrowing it back passes on the
  // single-precision value.
  append_value(out, static_cast<float>(v));
  return out;
}

// Builds messages of the form "step 3: rule" and stops the run.
void refuse(std::string_view setting, const std::string& value, std::string_view rule) {
  common::stop_run(std::string(setting) + " " + value + ": " + std::string(rule));
}

}  // namespace

// NaN fails both comparisons and is refused, as in the other floating-point range tests here.
bool step_in_range(float step) { return step > 0.0f && step <= 2.0f; }
// Zero is out of range here; check_trace_settings lets it through by a test of its own.
bool rint_in_range(float rint) { return rint > 0.0f && rint <= 20.0f; }
bool inner_radius_in_range(float radius) { return radius >= 1.0f && radius <= 10.0f; }
bool tolerance_in_range(float tolerance) { return tolerance >= 1e-12f && tolerance <= 0.01f; }
bool max_length_in_range(float length) { return length > 0.0f && length <= 10000.0f; }
bool max_points_in_range(std::int32_t points) {
  return points >= kMinTracePoints && points <= kMaxTracePoints;
}

// The size is tested first so that the indexing is valid. The six values are low and high pairs
// for x, y and z, and each low must be strictly less than its high; given that order, limiting the
// lows from below and the highs from above bounds them all.
bool box_in_range(std::span<const float> b) {
  return b.size() == 6 && b[0] < b[1] && b[2] < b[3] && b[4] < b[5] && b[0] >= -1000.0f &&
         b[1] <= 1000.0f && b[2] >= -1000.0f && b[3] <= 1000.0f && b[4] >= -1000.0f &&
         b[5] <= 1000.0f;
}

// The message spells out 99, so it has to be changed together with kMaxTilt.
void check_tilt(std::int32_t tilt) {
  if (tilt < -kMaxTilt || tilt > kMaxTilt) {
    common::stop_run("tilt " + std::to_string(tilt) + ": a whole number of degrees from -99 to 99");
  }
}

// The dipole has its own limit, and the message is built from that constant.
void check_dipole_tilt(std::int32_t tilt) {
  if (tilt < -fieldmodel::kMaxDipoleTilt || tilt > fieldmodel::kMaxDipoleTilt) {
    common::stop_run("tilt " + std::to_string(tilt) + ": a whole number of degrees from " +
                     std::to_string(-fieldmodel::kMaxDipoleTilt) + " to " +
                     std::to_string(fieldmodel::kMaxDipoleTilt));
  }
}

// The first setting out of range ends the run, so only one is reported.
void check_trace_settings(const TraceSettings& s) {
  if (!step_in_range(s.step)) refuse("step", shortest(s.step), kStepRule);
  if (s.rint != 0.0f && !rint_in_range(s.rint)) refuse("rint", shortest(s.rint), kRintRule);
  if (!inner_radius_in_range(s.r0)) refuse("inner radius", shortest(s.r0), kInnerRadiusRule);
  if (!max_points_in_range(s.max_points)) {
    refuse("max points", std::to_string(s.max_points), kMaxPointsRule);
  }
}

// max_points comes separately because the model settings do not carry it.
void check_model_trace_settings(const ModelTraceSettings& s, std::int32_t max_points) {
  // The settings come from single-precision values; the checks are theirs.
  auto f = [](double v) { return static_cast<float>(v); };
  // Without narrowing, a double 0.01 would exceed the limit 0.01f, which is about 0.0099999998,
  // and the permitted end value would be refused.
  if (!tolerance_in_range(f(s.tolerance))) {
    refuse("tolerance", shortest(s.tolerance), kToleranceRule);
  }
  if (!inner_radius_in_range(f(s.inner_radius))) {
    refuse("inner radius", shortest(s.inner_radius), kInnerRadiusRule);
  }
  if (!max_length_in_range(f(s.max_length))) {
    refuse("max length", shortest(s.max_length), kMaxLengthRule);
  }
  const float box[6] = {f(s.box[0]), f(s.box[1]), f(s.box[2]),
                        f(s.box[3]), f(s.box[4]), f(s.box[5])};
  if (!box_in_range(box)) {
    std::string text;
    // The comma goes before every value but the first, giving text such as "-60,20,-30,30,-30,30".
    for (double v : s.box) text += (text.empty() ? "" : ",") + shortest(v);
    refuse("box", text, kBoxRule);
  }
  if (!step_in_range(f(s.max_step))) refuse("step", shortest(s.max_step), kStepRule);
  if (!max_points_in_range(max_points)) {
    refuse("max points", std::to_string(max_points), kMaxPointsRule);
  }
}

// One infinite or NaN component is enough to refuse the field, and the message then shows all
// three.
void check_uniform_field(const double (&imf)[3]) {
  for (double v : imf) {
    if (!std::isfinite(v)) {
      refuse("uniform field", shortest(imf[0]) + "," + shortest(imf[1]) + "," + shortest(imf[2]),
             "three finite numbers BX,BY,BZ (nT)");
    }
  }
}

// The count is checked before the coordinates. Seeds are numbered from 1 in the message, as in the
// summary's seed column.
void check_seed_points(std::span<const SeedPoint> seeds) {
  if (seeds.size() > static_cast<std::size_t>(kMaxSeeds)) {
    common::stop_run(std::to_string(seeds.size()) + " seed points: at most " +
                     std::to_string(kMaxSeeds) + " (the plotter reads at most 5000 lines)");
  }
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    const SeedPoint& s = seeds[i];
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z)) {
      common::stop_run("seed " + std::to_string(i + 1) + " (" + shortest(s.x) + "," +
                       shortest(s.y) + "," + shortest(s.z) + "): three finite numbers X,Y,Z");
    }
  }
}

// Prepares what angles() needs for a grid: the sine and cosine of the tilt and, when an instant is
// given, the GSM axes in GEO. With a null instant the geographic members keep their defaults.
SummaryFrame grid_summary_frame(std::int32_t tilt, const Instant* instant) {
  SummaryFrame frame;
  const double t = tilt * (3.14159265358979323846 / 180.0);
  frame.sin_tilt = std::sin(t);
  frame.cos_tilt = std::cos(t);
  if (instant != nullptr) {
    // The geographic columns: the GSM frame of that instant.
    const double none[3] = {0.0, 0.0, 0.0};
    // Only the axes are taken from this model, so the second argument is left at zero.
    const AnalyticModel at = AnalyticModel::igrf(*instant, none);
    frame.geographic = true;
    for (int i = 0; i < 3; ++i) {
      for (int k = 0; k < 3; ++k) frame.gsm_in_geo[i][k] = at.gsm_in_geo[i][k];
    }
  }
  return frame;
}

// Any value other than trilinear is named "averaging".
std::string_view interpolation_name(GridInterpolation interpolation) {
  return interpolation == GridInterpolation::trilinear ? "trilinear" : "averaging";
}

// Searches by way of interpolation_name, so each spelling is kept in one place; a new kind must be
// added to this list to be found. An unknown name returns false and leaves interpolation as it
// was.
bool interpolation_of(std::string_view name, GridInterpolation& interpolation) {
  for (GridInterpolation i : {GridInterpolation::averaging, GridInterpolation::trilinear}) {
    if (name == interpolation_name(i)) {
      interpolation = i;
      return true;
    }
  }
  return false;
}

}  // namespace fieldchain
