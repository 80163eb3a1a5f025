// Loading a grid file into dim_grid, and the cell centres. The header is
// checked before anything is allocated; the cell arrays are allocated once at
// full size and filled in one pass, in file order (Z index fastest).
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "common/fixed_text.hpp"
#include "common/free_form_reader.hpp"
#include "common/list_output.hpp"
#include "common/number_format.hpp"
#include "common/stop.hpp"
#include "common/units.hpp"
#include "grid/fieldmodel.hpp"

namespace fieldmodel {
namespace {

// Read statuses printed after "iosta2=": the codes of the Fortran runtime.
constexpr int kReadOk = 0;
constexpr int kReadEnd = -1;
constexpr int kReadBadValue = 5010;
constexpr int kReadSystemError = 5000;

// No grid may take more memory than this, whatever its header says.
constexpr std::int64_t kMaxGridBytes = std::int64_t{8} << 30;

// A free-form integer field, widened when the value needs more than 32 bits.
std::string int_field(std::int64_t v) {
  if (v >= std::numeric_limits<std::int32_t>::min() &&
      v <= std::numeric_limits<std::int32_t>::max()) {
    return common::list_field(static_cast<std::int32_t>(v));
  }
  return common::format_i(v, 20);
}

[[noreturn]] void stop_header(std::string_view name, const common::FreeFormReader& in,
                              std::string_view found) {
  std::string msg = "read_3d_grid: cannot read the header of " + std::string(name);
  if (found.empty()) {
    msg += ": end of file";
  } else {
    msg += ", line " + std::to_string(in.line()) + ": \"" + std::string(found) +
           "\" is not an integer";
  }
  common::stop_run(msg);
}

// One cell record: nreal reals and one integer. Nothing is kept of a record
// that is cut by the end of the file or holds a value that is not a number.
int read_record(common::FreeFormReader& in, int nreal, float* v, std::int32_t& n) {
  std::string_view tok;
  for (int m = 0; m <= nreal; ++m) {
    if (in.next(tok) == common::FreeFormReader::Next::end_of_file) {
      return in.error() != 0 ? kReadSystemError : kReadEnd;
    }
    const bool ok = m < nreal ? common::parse_real(tok, v[m]) : common::parse_int(tok, n);
    if (!ok) {
      in.end_statement();
      return kReadBadValue;
    }
  }
  in.end_statement();
  return kReadOk;
}

void print_dashes(std::size_t n) { common::list_print(std::string(n, '-')); }

}  // namespace

void read_3d_grid(std::int32_t ifc, std::string_view grid_name) {
  DimGrid& g = dim_grid;
  if (!g.nval.empty()) common::stop_run("read_3d_grid: a grid is already loaded (one per run)");
  g.x1 = -20.0f;
  g.x2 = 20.0f;
  g.y1 = -20.0f;
  g.y2 = 20.0f;
  g.z1 = -20.0f;
  g.z2 = 20.0f;
  const std::string name(common::trimmed(grid_name));
  print_dashes(32);
  common::list_print("reading ", name);

  common::FreeFormReader* in = common::open_unit_for_reading(ifc, name);
  if (in == nullptr) {
    common::stop_run("read_3d_grid: cannot open " + name + ": " +
                     std::strerror(common::unit_error()));
  }
  std::int32_t header[4] = {};
  for (std::int32_t& v : header) {
    std::string_view tok;
    if (in->next(tok) == common::FreeFormReader::Next::end_of_file) stop_header(name, *in, "");
    if (!common::parse_int(tok, v)) stop_header(name, *in, tok);
  }
  in->end_statement();
  g.nx = header[0];
  g.ny = header[1];
  g.nz = header[2];
  g.nbvec = header[3];
  const std::int64_t ncells = std::int64_t{g.nx} * g.ny * g.nz;  // cannot overflow 64 bits
  common::print_line(common::list_text("nx,ny,nz,nbvec=", g.nx, g.ny, g.nz, g.nbvec, " ie ntot=") +
                     " " + int_field(ncells));
  if (g.nbvec != 4 && g.nbvec != 7) common::stop_run("nbvec only 4 or 7");
  if (g.nx <= 0 || g.ny <= 0 || g.nz <= 0) {
    common::stop_run("read_3d_grid: the grid sizes must be positive, nx,ny,nz= " +
                     std::to_string(g.nx) + " " + std::to_string(g.ny) + " " +
                     std::to_string(g.nz));
  }
  const std::int64_t arrays = g.nbvec + 1;
  if (ncells > std::numeric_limits<std::int32_t>::max() ||
      ncells > kMaxGridBytes / (arrays * 4)) {
    common::stop_run("read_3d_grid: a grid of " + std::to_string(ncells) + " cells with " +
                     std::to_string(g.nbvec) + " values is larger than the " +
                     std::to_string(kMaxGridBytes >> 30) + " GiB allowed");
  }
  g.dx = (g.x2 - g.x1) / static_cast<float>(g.nx);
  g.dy = (g.y2 - g.y1) / static_cast<float>(g.ny);
  g.dz = (g.z2 - g.z1) / static_cast<float>(g.nz);

  const auto n = static_cast<std::size_t>(ncells);
  try {
    g.nval.assign(n, 0);
    g.grid_vx.assign(n, 0.0f);
    g.grid_vy.assign(n, 0.0f);
    g.grid_vz.assign(n, 0.0f);
    g.grid_v0.assign(n, 0.0f);
    if (g.nbvec == 7) {
      g.gri_div.assign(n, 0.0f);
      g.gri_dsc.assign(n, 0.0f);
      g.gri_abj.assign(n, 0.0f);
    }
  } catch (const std::bad_alloc&) {
    common::stop_run("read_3d_grid: not enough memory for a grid of " + std::to_string(ncells) +
                     " cells");
  }

  common::list_print();
  common::print_line("reading...  " + common::format_i(ncells, 9) + " points");

  std::int32_t ntot = 0;  // records read
  std::int64_t nvt = 0;   // sum of their counts
  std::int32_t ipcp = 0;
  const std::size_t sx = 1;
  const std::size_t sy = static_cast<std::size_t>(g.nx);
  const std::size_t sz = sy * static_cast<std::size_t>(g.ny);
  const int nreal = g.nbvec;
  auto read_cells = [&] {
    float v[7] = {};
    std::int32_t count = 0;
    for (std::int32_t i = 1; i <= g.nx; ++i) {
      const auto ipc =
          static_cast<std::int32_t>((static_cast<float>(i) * 25.0f) / static_cast<float>(g.nx));
      if (ipc != ipcp) common::print_line("reading...  " + common::format_i(4 * ipc, 3) + " %");
      ipcp = ipc;
      for (std::int32_t j = 1; j <= g.ny; ++j) {
        std::size_t c = (i - 1) * sx + (j - 1) * sy;
        for (std::int32_t k = 1; k <= g.nz; ++k, c += sz) {
          const int status = read_record(*in, nreal, v, count);
          if (status == kReadEnd) return;
          if (status != kReadOk) {
            common::list_print("iosta2=", status);
            common::list_print("record #", ntot, " cannot be read");
            return;
          }
          g.grid_vx[c] = v[0];
          g.grid_vy[c] = v[1];
          g.grid_vz[c] = v[2];
          g.grid_v0[c] = v[3];
          if (nreal == 7) {
            g.gri_div[c] = v[4];
            g.gri_dsc[c] = v[5];
            g.gri_abj[c] = v[6];
          }
          g.nval[c] = count;
          ++ntot;
          nvt += count;
        }
      }
    }
  };
  read_cells();

  common::print_line("read !!!     " + common::format_i(100, 3) + " %");
  common::list_print();
  common::close_unit(ifc);
  common::print_line(common::list_text(name, " read, nvt,ntot=") + " " + int_field(nvt) + " " +
                     int_field(ntot));
  print_dashes(53);
}

void alloc_grid1d() {
  DimGrid& g = dim_grid;
  if (!g.gri_px.empty()) common::stop_run("alloc_grid1d: the cell centres already exist (one grid per run)");
  if (g.nx <= 0 || g.ny <= 0 || g.nz <= 0) {
    common::stop_run("alloc_grid1d: no grid loaded, read_3d_grid must come first");
  }
  g.gri_px.resize(static_cast<std::size_t>(g.nx));
  g.gri_py.resize(static_cast<std::size_t>(g.ny));
  g.gri_pz.resize(static_cast<std::size_t>(g.nz));
  g.dx = (g.x2 - g.x1) / static_cast<float>(g.nx);
  g.dy = (g.y2 - g.y1) / static_cast<float>(g.ny);
  g.dz = (g.z2 - g.z1) / static_cast<float>(g.nz);
  auto centres = [](std::vector<float>& p, float lo, float d) {
    for (std::size_t i = 0; i < p.size(); ++i) {
      p[i] = (static_cast<float>(i) * d + lo) + d * 0.5f;
    }
  };
  centres(g.gri_px, g.x1, g.dx);
  centres(g.gri_py, g.y1, g.dy);
  centres(g.gri_pz, g.z1, g.dz);
}

}  // namespace fieldmodel
