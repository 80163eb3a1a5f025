// Grids put straight into dim_grid for the interpolation and tracer tests:
// the reader and alloc_grid1d run once per process, so these tests build the
// state by hand, with the cell centres where alloc_grid1d puts them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

#include "common/units.hpp"
#include "grid/fieldmodel.hpp"

namespace grid_fixture {

// The unit the tests read grid files on.
inline constexpr int kGridUnit = 21;

// After a reading: the steps, the cells in file order, then whether the unit
// is closed, on standard output.
inline void dump_cells() {
  const auto& g = fieldmodel::dim_grid;
  std::printf("== dx %g %g %g\n", g.dx, g.dy, g.dz);
  for (int i = 1; i <= g.nx; ++i)
    for (int j = 1; j <= g.ny; ++j)
      for (int k = 1; k <= g.nz; ++k) {
        const std::size_t c = static_cast<std::size_t>((i - 1) + g.nx * ((j - 1) + g.ny * (k - 1)));
        std::printf("== %d%d%d %g %g %g %g", i, j, k, g.grid_vx[c], g.grid_vy[c], g.grid_vz[c],
                    g.grid_v0[c]);
        if (g.nbvec == 7) std::printf(" %g %g %g", g.gri_div[c], g.gri_dsc[c], g.gri_abj[c]);
        std::printf(" n=%d\n", g.nval[c]);
      }
  std::printf("== unit %s\n", common::unit_reader(kGridUnit) == nullptr ? "closed" : "open");
}

struct Cell {
  float vx = 0.0f, vy = 0.0f, vz = 0.0f;
  std::int32_t n = 1;  // 0: no data
};

// Cube [lo, hi) on each axis, n cells per axis; fill(i, j, k, xc, yc, zc)
// gives each cell (indices from 1, centre coordinates).
inline void set_grid(std::int32_t n, float lo, float hi,
                     const std::function<Cell(int, int, int, float, float, float)>& fill) {
  fieldmodel::DimGrid& g = fieldmodel::dim_grid;
  g = fieldmodel::DimGrid{};
  g.x1 = g.y1 = g.z1 = lo;
  g.x2 = g.y2 = g.z2 = hi;
  g.nx = g.ny = g.nz = n;
  g.nbvec = 4;
  g.dx = g.dy = g.dz = (hi - lo) / static_cast<float>(n);
  const auto cells = static_cast<std::size_t>(n) * n * n;
  g.nval.assign(cells, 0);
  g.grid_vx.assign(cells, 0.0f);
  g.grid_vy.assign(cells, 0.0f);
  g.grid_vz.assign(cells, 0.0f);
  g.grid_v0.assign(cells, 0.0f);
  g.gri_px.resize(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    g.gri_px[static_cast<std::size_t>(i)] = (static_cast<float>(i) * g.dx + lo) + g.dx * 0.5f;
  }
  g.gri_py = g.gri_px;
  g.gri_pz = g.gri_px;
  for (int k = 1; k <= n; ++k) {
    for (int j = 1; j <= n; ++j) {
      for (int i = 1; i <= n; ++i) {
        const std::size_t c = static_cast<std::size_t>((i - 1) + n * ((j - 1) + n * (k - 1)));
        const Cell v = fill(i, j, k, g.gri_px[static_cast<std::size_t>(i - 1)],
                            g.gri_py[static_cast<std::size_t>(j - 1)],
                            g.gri_pz[static_cast<std::size_t>(k - 1)]);
        g.grid_vx[c] = v.vx;
        g.grid_vy[c] = v.vy;
        g.grid_vz[c] = v.vz;
        g.nval[c] = v.n;
      }
    }
  }
}

}  // namespace grid_fixture
