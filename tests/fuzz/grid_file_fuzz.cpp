// Fuzz target: any bytes as a grid file. The reader loads the grid within
// what the header announces and the file can hold, or stops with a message;
// it never allocates from a header before checking it against the file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.hpp"
#include "grid/fieldmodel.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::quiet_stdout();
  static fuzz_support::InputFile file;
  file.write(data, size);
  fieldmodel::dim_grid = fieldmodel::DimGrid{};  // one grid per run: each input is a run
  fuzz_support::expect_valid_outcome([&] {
    fieldmodel::read_3d_grid(21, file.path());
    fieldmodel::alloc_grid1d();
    const fieldmodel::DimGrid& g = fieldmodel::dim_grid;
    const auto cells = static_cast<std::size_t>(g.nx) * static_cast<std::size_t>(g.ny) *
                       static_cast<std::size_t>(g.nz);
    // Each record takes a line of its own: at least two bytes (one on the last line).
    if (cells > size / 2 + 1) std::abort();
    if (g.nval.size() != cells || g.grid_vx.size() != cells || g.grid_v0.size() != cells)
      std::abort();
    if (g.nbvec == 7 && g.gri_abj.size() != cells) std::abort();
    if (g.gri_px.size() != static_cast<std::size_t>(g.nx)) std::abort();
    for (std::size_t c = 0; c < cells; ++c) {
      if (!std::isfinite(g.grid_vx[c]) || !std::isfinite(g.grid_v0[c])) std::abort();
    }
  });
  return 0;
}
