// The field of the gridded model at any point: a weighted average over the
// cells holding data within rint of the point, each component weighted along
// its own axis only. Single precision, sums in the loop order i, j, k.
#include <cmath>
#include <string>

#include "common/number_format.hpp"
#include "common/stop.hpp"
#include "grid/fieldmodel.hpp"

namespace fieldmodel {
namespace {

// Cell index (integer part of q, plus 1) of a coordinate whose offset from the
// lower limit is q cells; false when that cell is not in 1..n. A q that is
// not a number is outside; the conversion never sees an out-of-range value.
bool cell_index(float q, std::int32_t n, std::int32_t& index) {
  if (!(q > -1.0f && q < static_cast<float>(n))) return false;
  const std::int64_t c = static_cast<std::int64_t>(q) + 1;
  if (c < 1 || c > n) return false;
  index = static_cast<std::int32_t>(c);
  return true;
}

// Box limit: integer part of q plus 1, clamped first to at most n, then to at
// least 1.
std::int32_t box_index(float q, std::int32_t n) {
  if (!(q < static_cast<float>(n))) return n;
  if (!(q > -1.0f)) return 1;
  const std::int64_t c = static_cast<std::int64_t>(q) + 1;
  return static_cast<std::int32_t>(c > n ? n : (c < 1 ? 1 : c));
}

// The arrays must cover the grid before any cell is read.
void require_grid(const DimGrid& g) {
  const auto cells = static_cast<std::size_t>(g.nx) * static_cast<std::size_t>(g.ny) *
                     static_cast<std::size_t>(g.nz);
  if (g.gri_px.size() < static_cast<std::size_t>(g.nx) ||
      g.gri_py.size() < static_cast<std::size_t>(g.ny) ||
      g.gri_pz.size() < static_cast<std::size_t>(g.nz)) {
    common::stop_run("give_model_b: no cell centres, alloc_grid1d must run before the first query");
  }
  if (g.nval.size() < cells || g.grid_vx.size() < cells || g.grid_vy.size() < cells ||
      g.grid_vz.size() < cells) {
    common::stop_run("give_model_b: the cell arrays do not cover the grid");
  }
}

}  // namespace

void give_model_b(float x, float y, float z, float& vx, float& vy, float& vz, std::int32_t& iout) {
  const DimGrid& g = dim_grid;
  const float rint = rweigh.rint;
  if (!(rint > 0.0f)) {
    common::stop_run("give_model_b: the interpolation radius rint must be positive, rint=" +
                     common::list_field(rint));
  }
  std::int32_t ix = 0, jy = 0, kz = 0;
  if (!cell_index((x - g.x1) / g.dx, g.nx, ix) || !cell_index((y - g.y1) / g.dy, g.ny, jy) ||
      !cell_index((z - g.z1) / g.dz, g.nz, kz)) {
    iout = 1;
    return;
  }
  require_grid(g);
  const std::int32_t ixr1 = box_index(((x - rint) - g.x1) / g.dx, g.nx);
  const std::int32_t ixr2 = box_index(((x + rint) - g.x1) / g.dx, g.nx);
  const std::int32_t jyr1 = box_index(((y - rint) - g.y1) / g.dy, g.ny);
  const std::int32_t jyr2 = box_index(((y + rint) - g.y1) / g.dy, g.ny);
  const std::int32_t kzr1 = box_index(((z - rint) - g.z1) / g.dz, g.nz);
  const std::int32_t kzr2 = box_index(((z + rint) - g.z1) / g.dz, g.nz);

  float somvx = 0.0f, somvy = 0.0f, somvz = 0.0f;
  float somwx = 0.0f, somwy = 0.0f, somwz = 0.0f;
  const auto sy = static_cast<std::size_t>(g.nx);
  const std::size_t sz = sy * static_cast<std::size_t>(g.ny);
  for (std::int32_t i = ixr1; i <= ixr2; ++i) {
    const float wx = std::fmax(1.0f - std::fabs(g.gri_px[static_cast<std::size_t>(i - 1)] - x) / rint, 0.0f);
    for (std::int32_t j = jyr1; j <= jyr2; ++j) {
      const float wy = std::fmax(1.0f - std::fabs(g.gri_py[static_cast<std::size_t>(j - 1)] - y) / rint, 0.0f);
      std::size_t c = static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * sy +
                      static_cast<std::size_t>(kzr1 - 1) * sz;
      for (std::int32_t k = kzr1; k <= kzr2; ++k, c += sz) {
        if (g.nval[c] == 0) continue;
        const float wz = std::fmax(1.0f - std::fabs(g.gri_pz[static_cast<std::size_t>(k - 1)] - z) / rint, 0.0f);
        somvx += wx * g.grid_vx[c];
        somvy += wy * g.grid_vy[c];
        somvz += wz * g.grid_vz[c];
        somwx += wx;
        somwy += wy;
        somwz += wz;
      }
    }
  }
  vx = somwx > 0.0f ? somvx / somwx : 0.0f;
  vy = somwy > 0.0f ? somvy / somwy : 0.0f;
  vz = somwz > 0.0f ? somvz / somwz : 0.0f;
  iout = (somwx <= 0.0f || somwy <= 0.0f || somwz <= 0.0f) ? 1 : 0;
}

}  // namespace fieldmodel
