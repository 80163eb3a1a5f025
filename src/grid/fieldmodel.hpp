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

// Loads the grid file into dim_grid through input unit ifc, printing progress
// on standard output. Runs once per process.
void read_3d_grid(std::int32_t ifc, std::string_view grid_name);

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

// Fills geopack1 (but ds3 and ba) and geopack2 for a date and time (UT).
// Years outside 1965-2005 are clamped, with a warning.
void recalc(std::int32_t iyear, std::int32_t iday, std::int32_t ihour, std::int32_t min,
            std::int32_t isec);

// Greenwich mean sidereal time, ecliptic longitude, right ascension and
// declination of the Sun, radians. Outside 1901-2099 the outputs are unchanged.
void sun(std::int32_t iyear, std::int32_t iday, std::int32_t ihour, std::int32_t min,
         std::int32_t isec, float& gst, float& slong, float& srasn, float& sdec);

}  // namespace fieldmodel
