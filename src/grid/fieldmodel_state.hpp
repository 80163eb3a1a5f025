// The state of the gridded field model and the tracer: the grid (dim_grid),
// the interpolation radius (rweigh) and the geodipole blocks (geopack1,
// geopack2), and how the last grid read ended (grid_read). One instance per
// thread, grouped in the library's Context; members keep their declared
// order. The tracing threads of one run share the grid of the thread that
// owns the run through a GridField, never through these names.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "common/context_scope.hpp"

namespace fieldmodel {

// The grid. Cell arrays are column-major (nx, ny, nz): cell (i, j, k), counted
// from 1, is element (i - 1) + nx * ((j - 1) + ny * (k - 1)).
struct DimGrid {
  float x1 = 0.0f;  // lower X limit, Earth radii (read_3d_grid sets -20; the plotter stores figure
                    // limits here)
  float x2 = 0.0f;  // upper X limit, Earth radii (read_3d_grid sets 20)
  float y1 = 0.0f;  // lower Y limit, Earth radii (read_3d_grid sets -20)
  float y2 = 0.0f;  // upper Y limit, Earth radii (read_3d_grid sets 20)
  float z1 = 0.0f;  // lower Z limit, Earth radii (read_3d_grid sets -20)
  float z2 = 0.0f;  // upper Z limit, Earth radii (read_3d_grid sets 20)
  std::int32_t nx = 0;     // cells along X, from the file header (read_3d_grid)
  std::int32_t ny = 0;     // cells along Y, from the file header (read_3d_grid)
  std::int32_t nz = 0;     // cells along Z, from the file header (read_3d_grid)
  std::int32_t nbvec = 0;  // reals per cell record, 4 or 7 (read_3d_grid)
  float dx = 0.0f;         // cell size along X, (x2 - x1) / nx (read_3d_grid, alloc_grid1d)
  float dy = 0.0f;         // cell size along Y, (y2 - y1) / ny (read_3d_grid, alloc_grid1d)
  float dz = 0.0f;         // cell size along Z, (z2 - z1) / nz (read_3d_grid, alloc_grid1d)
  std::vector<std::int32_t>
      nval;                    // (nx, ny, nz) count read with each cell; 0 = no data (read_3d_grid)
  std::vector<float> grid_vx;  // (nx, ny, nz) field X component (read_3d_grid)
  std::vector<float> grid_vy;  // (nx, ny, nz) field Y component (read_3d_grid)
  std::vector<float> grid_vz;  // (nx, ny, nz) field Z component (read_3d_grid)
  std::vector<float> grid_v0;  // (nx, ny, nz) fourth value of each record (read_3d_grid)
  std::vector<float> gri_div;  // (nx, ny, nz) fifth value, only when nbvec is 7 (read_3d_grid)
  std::vector<float> gri_dsc;  // (nx, ny, nz) sixth value, only when nbvec is 7 (read_3d_grid)
  std::vector<float> gri_abj;  // (nx, ny, nz) seventh value, only when nbvec is 7 (read_3d_grid)
  std::vector<float> gri_px;   // (nx) cell-centre X, Earth radii (alloc_grid1d)
  std::vector<float> gri_py;   // (ny) cell-centre Y, Earth radii (alloc_grid1d)
  std::vector<float> gri_pz;   // (nz) cell-centre Z, Earth radii (alloc_grid1d)
  std::vector<float> grid_2d;  // 2-D real array of the interface; nothing creates it
  std::vector<std::int32_t> nval_2d;  // 2-D integer array of the interface; nothing creates it
  std::vector<std::int32_t> imagexy;  // 2-D integer image of the interface; nothing creates it
  std::vector<std::int32_t> imagexz;  // 2-D integer image of the interface; nothing creates it
  std::vector<std::int32_t> imageyz;  // 2-D integer image of the interface; nothing creates it
};

// Interpolation radius of give_model_b.
struct Rweigh {
  float rint = 0.0f;  // half-width of the averaging box, Earth radii; set by the caller, > 0
};

// Geodipole and sun parameters of the last recalc, and the tracer's step.
struct Geopack1 {
  float st0 = 0.0f;           // sine of the dipole-axis colatitude (recalc)
  float ct0 = 0.0f;           // cosine of the dipole-axis colatitude (recalc)
  float sl0 = 0.0f;           // sine of the dipole-axis longitude (recalc)
  float cl0 = 0.0f;           // cosine of the dipole-axis longitude (recalc)
  float ctcl = 0.0f;          // ct0 * cl0 (recalc)
  float stcl = 0.0f;          // st0 * cl0 (recalc)
  float ctsl = 0.0f;          // ct0 * sl0 (recalc)
  float stsl = 0.0f;          // st0 * sl0 (recalc)
  float sfi = 0.0f;           // first component of the angle that gives xmut (recalc)
  float cfi = 0.0f;           // second component of the angle that gives xmut (recalc)
  float sps = 0.0f;           // sine of the dipole tilt angle (recalc)
  float cps = 0.0f;           // cosine of the dipole tilt angle (recalc)
  float shi = 0.0f;           // sine of the GSM-GSE angle hi (recalc)
  float chi = 0.0f;           // cosine of the GSM-GSE angle hi (recalc)
  float hi = 0.0f;            // angle between the GSM and GSE frames, radians (recalc)
  float psi = 0.0f;           // dipole tilt angle, radians (recalc)
  float xmut = 0.0f;          // angle of (sfi, cfi) in hours, 0 to 24 (recalc)
  float a11 = 0.0f;           // geographic to GSM rotation, row X column X (recalc)
  float a21 = 0.0f;           // geographic to GSM rotation, row Y column X (recalc)
  float a31 = 0.0f;           // geographic to GSM rotation, row Z column X (recalc)
  float a12 = 0.0f;           // geographic to GSM rotation, row X column Y (recalc)
  float a22 = 0.0f;           // geographic to GSM rotation, row Y column Y (recalc)
  float a32 = 0.0f;           // geographic to GSM rotation, row Z column Y (recalc)
  float a13 = 0.0f;           // geographic to GSM rotation, row X column Z (recalc)
  float a23 = 0.0f;           // geographic to GSM rotation, row Y column Z (recalc)
  float a33 = 0.0f;           // geographic to GSM rotation, row Z column Z (recalc)
  float ds3 = 0.0f;           // tracer step parameter, -(step)/3 (step_kv writes, rhand_kv reads)
  float cgst = 0.0f;          // cosine of the Greenwich sidereal time (recalc)
  float sgst = 0.0f;          // sine of the Greenwich sidereal time (recalc)
  std::array<float, 6> ba{};  // six reals of the interface; no routine uses them
};

// IGRF coefficients of the date of the last recalc.
struct Geopack2 {
  std::array<float, 66> g{};    // g coefficients, nT, normalised for field computation (recalc)
  std::array<float, 66> h{};    // h coefficients, nT, normalised for field computation (recalc)
  std::array<float, 66> rec{};  // recursion coefficients of the Legendre functions (recalc)
};

// How the last read_3d_grid ended. The reader goes on with a grid read in
// part; a program that must not can tell from this, and say where.
struct GridRead {
  std::int64_t records = 0;  // cell records read (read_3d_grid)
  std::int32_t status = 0;   // 0: every record read; -1: the file ended before the last; else the
                             // status printed after "iosta2=" (read_3d_grid)
  std::int64_t line =
      0;  // line of the last value read, or of the value that could not be read (read_3d_grid)
  std::string text;  // the value that is not a number, when that stopped the reading (read_3d_grid)
  bool null_value = false;  // that value is a null one (",," or "r*") (read_3d_grid)
};

extern thread_local DimGrid dim_grid;
extern thread_local GridRead grid_read;
extern thread_local Rweigh rweigh;
extern thread_local Geopack1 geopack1;
extern thread_local Geopack2 geopack2;

// A complete set of the library's state: a grid and the geodipole of one
// run. Each thread starts on its own state; a ScopedContext makes a Context
// the current one for a scope (common/context_scope.hpp).
struct Context {
  static constexpr const char* kName = "fieldmodel::ScopedContext";

  DimGrid dim_grid;
  GridRead grid_read;
  Rweigh rweigh;
  Geopack1 geopack1;
  Geopack2 geopack2;

  std::atomic<bool> in_use{false};  // current on a thread

  // Exchanges every block with the calling thread's instance.
  void exchange_with_thread() {
    using std::swap;
    swap(dim_grid, fieldmodel::dim_grid);
    swap(grid_read, fieldmodel::grid_read);
    swap(rweigh, fieldmodel::rweigh);
    swap(geopack1, fieldmodel::geopack1);
    swap(geopack2, fieldmodel::geopack2);
  }
};

using ScopedContext = common::ContextScope<Context>;

// The context of the calling thread's innermost ScopedContext; nullptr while
// the thread works on its own state.
inline Context* current_context() { return ScopedContext::current(); }

}  // namespace fieldmodel
