// Field-line tracing through the gridded model: adaptive Runge-Kutta-Merson
// steps along the unit field vector. Every loop ends: a zero field, a field
// or step that is not a number, or a step that cannot be halved any more ends
// the step with iout = 1, and so the trace, with the points stored so far.
// The core works on a GridField and a TraceState of the caller's, so threads
// trace at once; the public routines run it on the process-wide state.
#include <cmath>
#include <string>

#include "common/stop.hpp"
#include "grid/fieldmodel.hpp"

namespace fieldmodel {
namespace {

constexpr std::int32_t kMaxPoints = 999;

// The public routines' view of geopack1.ds3: read on entry, written back on
// every way out, a stop included.
class Geopack1Step {
 public:
  Geopack1Step() : state_{geopack1.ds3} {}
  ~Geopack1Step() { geopack1.ds3 = state_.ds3; }
  Geopack1Step(const Geopack1Step&) = delete;
  Geopack1Step& operator=(const Geopack1Step&) = delete;
  TraceState& state() { return state_; }

 private:
  TraceState state_;
};

void check_arrays(std::span<float> xx, std::span<float> yy, std::span<float> zz) {
  if (xx.size() < kMaxPoints || yy.size() < kMaxPoints || zz.size() < kMaxPoints) {
    common::stop_run("trace_kv: xx, yy, zz hold fewer than 999 values");
  }
}

}  // namespace

void rhand_kv(const GridField& field, const TraceState& state, float x, float y, float z, float& r1,
              float& r2, float& r3, std::int32_t& iout) {
  iout = 0;
  float bx = 0.0f, by = 0.0f, bz = 0.0f;
  field.field(x, y, z, bx, by, bz, iout);
  if (iout == 1) return;
  const float bmag = std::sqrt(bx * bx + by * by + bz * bz);
  // No direction to follow where the field vanishes or is not a number.
  if (!(bmag > 0.0f) || !std::isfinite(bmag)) {
    iout = 1;
    return;
  }
  const float b = state.ds3 / bmag;
  r1 = bx * b;
  r2 = by * b;
  r3 = bz * b;
}

void step_kv(const GridField& field, TraceState& state, float& x, float& y, float& z, float& ds,
             float errin, std::int32_t& iout) {
  float r11 = 0.0f, r12 = 0.0f, r13 = 0.0f, r21 = 0.0f, r22 = 0.0f, r23 = 0.0f;
  float r31 = 0.0f, r32 = 0.0f, r33 = 0.0f, r41 = 0.0f, r42 = 0.0f, r43 = 0.0f;
  float r51 = 0.0f, r52 = 0.0f, r53 = 0.0f;
  float errcur = 0.0f;
  for (;;) {
    state.ds3 = -ds / 3.0f;
    rhand_kv(field, state, x, y, z, r11, r12, r13, iout);
    if (iout == 1) return;
    rhand_kv(field, state, x + r11, y + r12, z + r13, r21, r22, r23, iout);
    if (iout == 1) return;
    rhand_kv(field, state, x + 0.5f * (r11 + r21), y + 0.5f * (r12 + r22), z + 0.5f * (r13 + r23),
             r31, r32, r33, iout);
    if (iout == 1) return;
    rhand_kv(field, state, x + 0.375f * (r11 + 3.0f * r31), y + 0.375f * (r12 + 3.0f * r32),
             z + 0.375f * (r13 + 3.0f * r33), r41, r42, r43, iout);
    if (iout == 1) return;
    rhand_kv(field, state, x + 1.5f * (r11 - 3.0f * r31 + 4.0f * r41),
             y + 1.5f * (r12 - 3.0f * r32 + 4.0f * r42), z + 1.5f * (r13 - 3.0f * r33 + 4.0f * r43),
             r51, r52, r53, iout);
    if (iout == 1) return;
    errcur = std::fabs(r11 - 4.5f * r31 + 4.0f * r41 - 0.5f * r51) +
             std::fabs(r12 - 4.5f * r32 + 4.0f * r42 - 0.5f * r52) +
             std::fabs(r13 - 4.5f * r33 + 4.0f * r43 - 0.5f * r53);
    if (errin > errcur) break;
    // A rejection that halving cannot cure would repeat for ever.
    if (std::isnan(errcur) || ds == 0.0f) {
      iout = 1;
      return;
    }
    ds = 0.5f * ds;
  }
  x = x + 0.5f * (r11 + 4.0f * r41 + r51);
  y = y + 0.5f * (r12 + 4.0f * r42 + r52);
  z = z + 0.5f * (r13 + 4.0f * r43 + r53);
  if (errcur < errin * 0.04f && std::fabs(ds) < 1.33f) ds = 1.5f * ds;
}

float trace_start_margin(const GridField& field, float ds3, float x, float y, float z) {
  float r1 = 0.0f, r2 = 0.0f, r3 = 0.0f;
  std::int32_t iout = 0;
  rhand_kv(field, TraceState{ds3}, x, y, z, r1, r2, r3, iout);
  if (iout == 1) return 0.0f;
  return (x * r1 + y * r2 + z * r3 < 0.0f) ? -0.01f : 0.01f;
}

TraceStart trace_kv(const GridField& field, TraceState& state, float xi, float yi, float zi,
                    float dir, float r0, std::span<float> xx, std::span<float> yy,
                    std::span<float> zz, std::int32_t& l) {
  check_arrays(xx, yy, zz);
  const float err = 1.0E-4f;
  l = 0;
  float ds = 0.5f * dir;
  float x = xi, y = yi, z = zi;
  TraceStart start;
  start.margin = trace_start_margin(field, state.ds3, x, y, z);
  if (start.margin == 0.0f) return start;
  float rr = std::sqrt(x * x + y * y + z * z) + start.margin;  // distance of the previous point
  for (;;) {
    l = l + 1;
    if (l > kMaxPoints) {
      l = kMaxPoints;
      return start;
    }
    const auto p = static_cast<std::size_t>(l - 1);
    xx[p] = x;
    yy[p] = y;
    zz[p] = z;
    const float r = std::sqrt(x * x + (y * y + z * z));
    if (r < r0 && rr > r) return start;  // just entered the inner sphere
    if (!(r >= rr || r > 5.0f)) {
      if (r >= 3.0f) {
        ds = dir;
      } else {
        const float fc = (r - r0 < 0.05f) ? 0.05f : 0.2f;
        ds = dir * fc * (r - r0 + 0.2f);
      }
    }
    rr = r;
    start.stepped = true;
    std::int32_t iout = 0;
    step_kv(field, state, x, y, z, ds, err, iout);
    if (iout == 1) return start;
  }
}

void rhand_kv(float x, float y, float z, float& r1, float& r2, float& r3, std::int32_t& iout) {
  rhand_kv(GridField(dim_grid, rweigh.rint), TraceState{geopack1.ds3}, x, y, z, r1, r2, r3, iout);
}

void step_kv(float& x, float& y, float& z, float& ds, float errin, std::int32_t& iout) {
  Geopack1Step step;
  step_kv(GridField(dim_grid, rweigh.rint), step.state(), x, y, z, ds, errin, iout);
}

void trace_kv(float xi, float yi, float zi, float dir, float r0, std::span<float> xx,
              std::span<float> yy, std::span<float> zz, std::int32_t& l) {
  check_arrays(xx, yy, zz);
  Geopack1Step step;
  trace_kv(GridField(dim_grid, rweigh.rint), step.state(), xi, yi, zi, dir, r0, xx, yy, zz, l);
}

}  // namespace fieldmodel
