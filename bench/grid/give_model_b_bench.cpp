// Field queries on the standard 160 x 160 x 160 grid (cells 0.25 Earth radii,
// every cell holding data) at random points, for an interpolation radius of
// one and of two cell sizes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "grid/fieldmodel.hpp"

namespace {

void load_grid_once() {
  static const bool loaded = [] {
    fieldmodel::DimGrid& g = fieldmodel::dim_grid;
    g.x1 = g.y1 = g.z1 = -20.0f;
    g.x2 = g.y2 = g.z2 = 20.0f;
    g.nx = g.ny = g.nz = 160;
    g.nbvec = 4;
    const std::size_t n = 160u * 160u * 160u;
    g.nval.assign(n, 1);
    g.grid_vx.resize(n);
    g.grid_vy.resize(n);
    g.grid_vz.resize(n);
    g.grid_v0.assign(n, 0.0f);
    for (std::size_t c = 0; c < n; ++c) {
      g.grid_vx[c] = static_cast<float>(c % 97);
      g.grid_vy[c] = static_cast<float>(c % 89);
      g.grid_vz[c] = static_cast<float>(c % 83);
    }
    fieldmodel::alloc_grid1d();
    return true;
  }();
  (void)loaded;
}

void BM_give_model_b(benchmark::State& state) {
  load_grid_once();
  fieldmodel::rweigh.rint = 0.25f * static_cast<float>(state.range(0));
  std::mt19937 rng(12345);
  std::uniform_real_distribution<float> pos(-19.0f, 19.0f);
  std::vector<float> pts(3 * 4096);
  for (float& p : pts) p = pos(rng);
  std::size_t i = 0;
  for (auto _ : state) {
    float vx, vy, vz;
    std::int32_t iout;
    fieldmodel::give_model_b(pts[i], pts[i + 1], pts[i + 2], vx, vy, vz, iout);
    benchmark::DoNotOptimize(vx);
    benchmark::DoNotOptimize(vy);
    benchmark::DoNotOptimize(vz);
    i = (i + 3) % pts.size();
  }
  state.SetItemsProcessed(state.iterations());
}

// Argument: rint in cell sizes.
BENCHMARK(BM_give_model_b)->Arg(1)->Arg(2);

}  // namespace
