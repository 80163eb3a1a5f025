// The field of the gridded model at any point: a weighted average over the
// cells holding data within rint of the point, each component weighted along
// its own axis only. Single precision, sums in the loop order i, j, k. The
// grid is only read here: GridField is shared by the tracing threads.
#include <algorithm>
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

}  // namespace

GridField::GridField(const DimGrid& g, float rint, Interpolation mode)
    : x1_(g.x1),
      y1_(g.y1),
      z1_(g.z1),
      dx_(g.dx),
      dy_(g.dy),
      dz_(g.dz),
      rint_(rint),
      nx_(g.nx),
      ny_(g.ny),
      nz_(g.nz),
      mode_(mode) {
  // Every cell of the grid is in the arrays: no query reads past them.
  const auto cells = static_cast<std::size_t>(std::max(g.nx, 0)) *
                     static_cast<std::size_t>(std::max(g.ny, 0)) *
                     static_cast<std::size_t>(std::max(g.nz, 0));
  const bool centres = g.gri_px.size() >= static_cast<std::size_t>(std::max(g.nx, 0)) &&
                       g.gri_py.size() >= static_cast<std::size_t>(std::max(g.ny, 0)) &&
                       g.gri_pz.size() >= static_cast<std::size_t>(std::max(g.nz, 0));
  const bool arrays = g.nval.size() >= cells && g.grid_vx.size() >= cells &&
                      g.grid_vy.size() >= cells && g.grid_vz.size() >= cells;
  usable_ = (mode == Interpolation::trilinear || rint > 0.0f) && centres && arrays;
  nval_ = g.nval.data();
  vx_ = g.grid_vx.data();
  vy_ = g.grid_vy.data();
  vz_ = g.grid_vz.data();
  px_ = g.gri_px.data();
  py_ = g.gri_py.data();
  pz_ = g.gri_pz.data();
  if (!centres) px_ = nullptr;  // tells stop_unusable which fault it is
}

void GridField::stop_unusable() const {
  if (mode_ == Interpolation::averaging && !(rint_ > 0.0f)) {
    common::stop_run("give_model_b: the interpolation radius rint must be positive, rint=" +
                     common::list_field(rint_));
  }
  if (px_ == nullptr) {
    common::stop_run("give_model_b: no cell centres, alloc_grid1d must run before the first query");
  }
  common::stop_run("give_model_b: the cell arrays do not cover the grid");
}

void GridField::check() const {
  if (!usable_) stop_unusable();
}

bool GridField::contains(float x, float y, float z) const {
  std::int32_t ix = 0, jy = 0, kz = 0;
  return cell_index((x - x1_) / dx_, nx_, ix) && cell_index((y - y1_) / dy_, ny_, jy) &&
         cell_index((z - z1_) / dz_, nz_, kz);
}

void GridField::field(float x, float y, float z, float& vx, float& vy, float& vz,
                      std::int32_t& iout) const {
  // The radius is checked before anything else, the arrays only for a point
  // inside the grid.
  if (mode_ == Interpolation::averaging && !(rint_ > 0.0f)) stop_unusable();
  if (!contains(x, y, z)) {
    iout = 1;
    return;
  }
  if (!usable_) stop_unusable();
  if (mode_ == Interpolation::trilinear) {
    trilinear(x, y, z, vx, vy, vz, iout);
    return;
  }
  const float rint = rint_;
  const std::int32_t ixr1 = box_index(((x - rint) - x1_) / dx_, nx_);
  const std::int32_t ixr2 = box_index(((x + rint) - x1_) / dx_, nx_);
  const std::int32_t jyr1 = box_index(((y - rint) - y1_) / dy_, ny_);
  const std::int32_t jyr2 = box_index(((y + rint) - y1_) / dy_, ny_);
  const std::int32_t kzr1 = box_index(((z - rint) - z1_) / dz_, nz_);
  const std::int32_t kzr2 = box_index(((z + rint) - z1_) / dz_, nz_);

  float somvx = 0.0f, somvy = 0.0f, somvz = 0.0f;
  float somwx = 0.0f, somwy = 0.0f, somwz = 0.0f;
  const auto sy = static_cast<std::size_t>(nx_);
  const std::size_t sz = sy * static_cast<std::size_t>(ny_);
  for (std::int32_t i = ixr1; i <= ixr2; ++i) {
    const float wx = std::fmax(1.0f - std::fabs(px_[i - 1] - x) / rint, 0.0f);
    for (std::int32_t j = jyr1; j <= jyr2; ++j) {
      const float wy = std::fmax(1.0f - std::fabs(py_[j - 1] - y) / rint, 0.0f);
      std::size_t c = static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * sy +
                      static_cast<std::size_t>(kzr1 - 1) * sz;
      for (std::int32_t k = kzr1; k <= kzr2; ++k, c += sz) {
        if (nval_[c] == 0) continue;
        const float wz = std::fmax(1.0f - std::fabs(pz_[k - 1] - z) / rint, 0.0f);
        somvx += wx * vx_[c];
        somvy += wy * vy_[c];
        somvz += wz * vz_[c];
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

namespace {

// Lower centre index (0-based) and weight of the upper one along an axis of
// n cells, for a point q cells above the lower limit; clamped at the edges.
void bracket(float q, std::int32_t n, std::int32_t& i0, float& t) {
  const float u = q - 0.5f;
  if (n < 2 || !(u > 0.0f)) {
    i0 = 0;
    t = 0.0f;
    return;
  }
  if (!(u < static_cast<float>(n - 1))) {
    i0 = n - 2;
    t = 1.0f;
    return;
  }
  i0 = static_cast<std::int32_t>(u);
  t = u - static_cast<float>(i0);
}

}  // namespace

void GridField::trilinear(float x, float y, float z, float& vx, float& vy, float& vz,
                          std::int32_t& iout) const {
  std::int32_t i0 = 0, j0 = 0, k0 = 0;
  float tx = 0.0f, ty = 0.0f, tz = 0.0f;
  bracket((x - x1_) / dx_, nx_, i0, tx);
  bracket((y - y1_) / dy_, ny_, j0, ty);
  bracket((z - z1_) / dz_, nz_, k0, tz);
  const auto sy = static_cast<std::size_t>(nx_);
  const std::size_t sz = sy * static_cast<std::size_t>(ny_);
  float sx = 0.0f, sy_ = 0.0f, szv = 0.0f, sw = 0.0f;
  for (std::int32_t c = 0; c < 8; ++c) {
    const std::int32_t di = c & 1, dj = (c >> 1) & 1, dk = (c >> 2) & 1;
    if (i0 + di >= nx_ || j0 + dj >= ny_ || k0 + dk >= nz_) continue;
    const float w =
        (di != 0 ? tx : 1.0f - tx) * (dj != 0 ? ty : 1.0f - ty) * (dk != 0 ? tz : 1.0f - tz);
    const std::size_t cell = static_cast<std::size_t>(i0 + di) +
                             static_cast<std::size_t>(j0 + dj) * sy +
                             static_cast<std::size_t>(k0 + dk) * sz;
    if (w == 0.0f || nval_[cell] == 0) continue;
    sx += w * vx_[cell];
    sy_ += w * vy_[cell];
    szv += w * vz_[cell];
    sw += w;
  }
  if (!(sw > 0.0f)) {
    vx = vy = vz = 0.0f;
    iout = 1;
    return;
  }
  vx = sx / sw;
  vy = sy_ / sw;
  vz = szv / sw;
  iout = 0;
}

void give_model_b_trilinear(float x, float y, float z, float& vx, float& vy, float& vz,
                            std::int32_t& iout) {
  GridField(dim_grid, rweigh.rint, Interpolation::trilinear).field(x, y, z, vx, vy, vz, iout);
}

void give_model_b(float x, float y, float z, float& vx, float& vy, float& vz, std::int32_t& iout) {
  GridField(dim_grid, rweigh.rint).field(x, y, z, vx, vy, vz, iout);
}

}  // namespace fieldmodel
