// The gridded field model and its field-line tracer. A program loads a grid
// (read_3d_grid, then alloc_grid1d), sets rweigh.rint to a positive radius,
// then asks for the field (give_model_b) or traces lines (trace_kv).
// recalc and sun give the geodipole and sun parameters of a date.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "grid/fieldmodel_state.hpp"

namespace fieldmodel {

// The dipole tilt angle, the angle of the dipole axis from the Z axis of
// the GSM frame, lies within this many degrees either way: the one range
// of every program and front that takes a tilt.
constexpr std::int32_t kMaxDipoleTilt = 90;

// Loads the grid file into dim_grid through input unit ifc, printing progress
// on standard output. Runs once per process.
void read_3d_grid(std::int32_t ifc, std::string_view grid_name);
// The same on up to `threads` threads (2 at most are used): the same grid,
// report and grid_read whatever their number.
void read_3d_grid(std::int32_t ifc, std::string_view grid_name, std::int32_t threads);

// Empties dim_grid as it is at the start of a run, so that read_3d_grid can
// load another grid. For hosts that read several grids in one process (the
// Python module); the programs load one grid per run.
void release_grid();

// Creates the cell-centre arrays gri_px, gri_py, gri_pz and recomputes the
// cell sizes. After read_3d_grid; runs once per process.
void alloc_grid1d();

// Field at (x, y, z): the average of the cells holding data within rint of the
// point, each component weighted by the closeness along its own axis.
// iout = 0: found; 1: outside the grid (outputs unchanged) or a component
// without data around the point.
void give_model_b(float x, float y, float z, float& vx, float& vy, float& vz, std::int32_t& iout);

// Field at (x, y, z) interpolated trilinearly between the centres of the
// eight cells around the point, those without data left out (the others
// weighted again to a sum of 1); within half a cell of the grid's edge the
// nearest centres' values. iout as give_model_b.
void give_model_b_trilinear(float x, float y, float z, float& vx, float& vy, float& vz,
                            std::int32_t& iout);

// ds3 times the unit field vector at (x, y, z); iout as give_model_b, and 1
// also where the field is zero or not a number (r1, r2, r3 then unchanged).
void rhand_kv(float x, float y, float z, float& r1, float& r2, float& r3, std::int32_t& iout);

// One Runge-Kutta-Merson step of length about ds against the field (along it
// for a negative ds), halving ds until the error is below errin and enlarging
// it after an easy step. iout = 1 leaves the point where it was.
void step_kv(float& x, float& y, float& z, float& ds, float errin, std::int32_t& iout);

// Traces the field line from (xi, yi, zi) with nominal step dir (positive:
// against the field) until it enters the sphere of radius r0, leaves the
// data, or holds 999 points. xx, yy, zz hold at least 999 values.
void trace_kv(float xi, float yi, float zi, float dir, float r0, std::span<float> xx,
              std::span<float> yy, std::span<float> zz, std::int32_t& l);

// The re-entrant core under give_model_b, rhand_kv, step_kv and trace_kv,
// which are this core run on dim_grid, rweigh.rint and geopack1.ds3. A
// GridField only reads the grid, so any number of threads may query and trace
// through one at once, each with its own TraceState and its own arrays.

// How a GridField finds the field between cell centres: give_model_b's
// average of the cells within rint (each component along its own axis), or
// a trilinear interpolation of the eight centres around the point (second
// order, for grids sampled from a smooth model; rint is then unused).
enum class Interpolation { averaging, trilinear };

class GridField {
 public:
  // The grid must stay as it is while the field is in use. A field that
  // cannot answer (rint not positive or not a number, cell arrays or centres
  // missing) stops the run at its first query inside the grid, as
  // give_model_b does; check() stops at once instead.
  GridField(const DimGrid& grid, float rint, Interpolation mode = Interpolation::averaging);
  void check() const;
  // The point lies in a cell of the grid (a point less than one cell below a
  // lower limit falls in the first cell).
  bool contains(float x, float y, float z) const;
  // give_model_b's answer (or the trilinear one).
  void field(float x, float y, float z, float& vx, float& vy, float& vz, std::int32_t& iout) const;

 private:
  [[noreturn]] void stop_unusable() const;
  void trilinear(float x, float y, float z, float& vx, float& vy, float& vz,
                 std::int32_t& iout) const;

  float x1_, y1_, z1_, dx_, dy_, dz_, rint_;
  std::int32_t nx_, ny_, nz_;
  bool usable_ = false;
  Interpolation mode_ = Interpolation::averaging;
  const std::int32_t* nval_ = nullptr;
  const float *vx_ = nullptr, *vy_ = nullptr, *vz_ = nullptr;
  const float *px_ = nullptr, *py_ = nullptr, *pz_ = nullptr;
};

// The tracer's own state, one per thread.
struct TraceState {
  float ds3 = 0.0f;  // -(step)/3 of the last step tried; the next trace starts with it
};

// What a trace took from the one before it and leaves to the next. The
// margin is the only thing a trace takes from the ds3 it starts with: two
// starts with the same margin give the same points.
struct TraceStart {
  float margin = 0.0f;   // radial margin it started with, 0.01 or -0.01 (0: no field at the start)
  bool stepped = false;  // it tried a step, so the ds3 it leaves is its own
};

void rhand_kv(const GridField& field, const TraceState& state, float x, float y, float z, float& r1,
              float& r2, float& r3, std::int32_t& iout);
void step_kv(const GridField& field, TraceState& state, float& x, float& y, float& z, float& ds,
             float errin, std::int32_t& iout);
TraceStart trace_kv(const GridField& field, TraceState& state, float xi, float yi, float zi,
                    float dir, float r0, std::span<float> xx, std::span<float> yy,
                    std::span<float> zz, std::int32_t& l);

// The margin a trace from (x, y, z) starts with after a trace that left ds3.
float trace_start_margin(const GridField& field, float ds3, float x, float y, float z);

// Fills geopack1 (but ds3 and ba) and geopack2 for a date and time (UT).
// Years outside 1965-2005 are clamped, with a warning.
void recalc(std::int32_t iyear, std::int32_t iday, std::int32_t ihour, std::int32_t min,
            std::int32_t isec);

// Greenwich mean sidereal time, ecliptic longitude, right ascension and
// declination of the Sun, radians. Outside 1901-2099 the outputs are unchanged.
void sun(std::int32_t iyear, std::int32_t iday, std::int32_t ihour, std::int32_t min,
         std::int32_t isec, float& gst, float& slong, float& srasn, float& sdec);

}  // namespace fieldmodel
