// The gridded field model over arrays: a grid object that owns its loaded
// grid, the field at N points, field lines traced from N seeds as the
// chain traces them, and the chain's file writers. The model reads one
// process-wide grid; a grid object lends its own to that state for the
// length of a call, so that any number of grid objects live side by side.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bindings.hpp"
#include "chain/fieldchain.hpp"
#include "common/stop.hpp"
#include "common/text_writer.hpp"
#include "grid/fieldmodel.hpp"

namespace fieldplot_python {
namespace {

constexpr std::int32_t kGridUnit = 21;
constexpr std::size_t kTraceSize = 1000;  // trace_kv stores at most 999 points

class Grid {
 public:
  explicit Grid(const std::string& path) : path_(path) {
    call_library([&] {
      fieldmodel::release_grid();
      fieldmodel::read_3d_grid(kGridUnit, path);
      fieldmodel::alloc_grid1d();
      grid_ = std::exchange(fieldmodel::dim_grid, fieldmodel::DimGrid{});
    });
  }

  const std::string& path() const { return path_; }
  const fieldmodel::DimGrid& grid() const { return grid_; }
  // The chain's default interpolation radius: the largest cell size.
  float default_rint() const { return std::max({grid_.dx, grid_.dy, grid_.dz}); }

  // The field at each point; NaN where the point lies outside the grid,
  // `found` false where a component had no data around the point.
  py::tuple field(const FloatArray& points, float rint) {
    check_points(points, "points");
    const py::ssize_t n = points.shape(0);
    py::array_t<float> b({n, py::ssize_t{3}});
    py::array_t<bool> found(n);
    const float* p = points.data();
    float* o = b.mutable_data();
    bool* f = found.mutable_data();
    call_library([&] {
      // The grid is only read: threads may query one Grid at once.
      const fieldmodel::GridField model(grid_, rint);
      for (py::ssize_t i = 0; i < n; ++i) {
        float* q = o + 3 * i;
        q[0] = q[1] = q[2] = std::nanf("");
        std::int32_t iout = 0;
        model.field(p[3 * i], p[3 * i + 1], p[3 * i + 2], q[0], q[1], q[2], iout);
        f[i] = iout == 0;
      }
    });
    return py::make_tuple(b, found);
  }

  // Each seed traced against the field and then along it with trace_kv, as
  // trace_field_lines traces them: the lines it would write, one a seed in
  // seed order, each (n, 6) with the model field at every point, and the
  // seed each came from.
  py::tuple trace(const FloatArray& seeds, float step, float r0, float rint) {
    check_points(seeds, "seeds");
    const py::ssize_t n = seeds.shape(0);
    const float* s = seeds.data();
    std::vector<std::vector<float>> lines;
    std::vector<std::int32_t> from;
    call_library([&] {
      const fieldmodel::GridField model(grid_, rint);
      // The tracer's step carries from one trace to the next: start as a run does.
      fieldmodel::TraceState state{0.0f};
      // Each half: the points of one trace, up to the first without field.
      struct Half {
        std::vector<float> x = std::vector<float>(kTraceSize), y = x, z = x;
        std::vector<float> b = std::vector<float>(3 * kTraceSize);
        std::size_t n = 0;
      } against, along;
      for (py::ssize_t i = 0; i < n; ++i) {
        for (Half* h : {&against, &along}) {
          const float dir = h == &against ? step : -step;
          std::int32_t l = 0;
          fieldmodel::trace_kv(model, state, s[3 * i], s[3 * i + 1], s[3 * i + 2], dir, r0, h->x,
                               h->y, h->z, l);
          for (h->n = 0; h->n < static_cast<std::size_t>(l); ++h->n) {
            const std::size_t p = h->n;
            std::int32_t iout = 0;
            model.field(h->x[p], h->y[p], h->z[p], h->b[3 * p], h->b[3 * p + 1], h->b[3 * p + 2],
                        iout);
            if (iout != 0) break;
          }
        }
        // One whole line a seed: the trace against the field back to the
        // seed, then the trace along it from the point after the seed. A
        // line of fewer than two points, or whose one step enters the inner
        // sphere, is not written.
        const std::size_t from_along = against.n > 0 && along.n > 0 ? 1 : 0;
        const std::size_t points = against.n + along.n - from_along;
        if (points < 2) continue;
        if (points == 2) {
          const Half& h = against.n == 2 ? against : along;
          if (std::sqrt(h.x[1] * h.x[1] + (h.y[1] * h.y[1] + h.z[1] * h.z[1])) < r0) continue;
        }
        std::vector<float> line;
        line.reserve(6 * points);
        auto append = [&line](const Half& h, std::size_t p) {
          line.insert(line.end(), {h.x[p], h.y[p], h.z[p], h.b[3 * p], h.b[3 * p + 1], h.b[3 * p + 2]});
        };
        for (std::size_t p = against.n; p-- > 0;) append(against, p);
        for (std::size_t p = from_along; p < along.n; ++p) append(along, p);
        lines.push_back(std::move(line));
        from.push_back(static_cast<std::int32_t>(i));
      }
    });
    py::list out;
    for (const auto& line : lines) {
      py::array_t<float> a({static_cast<py::ssize_t>(line.size() / 6), py::ssize_t{6}});
      std::copy(line.begin(), line.end(), a.mutable_data());
      out.append(a);
    }
    py::array_t<std::int32_t> index(static_cast<py::ssize_t>(from.size()));
    std::copy(from.begin(), from.end(), index.mutable_data());
    return py::make_tuple(out, index);
  }

 private:
  static void check_points(const FloatArray& a, const char* what) {
    if (a.ndim() != 2 || a.shape(1) != 3) {
      throw py::value_error(std::string(what) + " must be an array of shape (N, 3)");
    }
  }

  std::string path_;
  fieldmodel::DimGrid grid_;
};

// Lines as the chain writes them: the count, then X Y Z BX BY BZ per point,
// each number the shortest text that reads back as the same float.
void write_field_lines(const std::string& path, const std::vector<FloatArray>& lines) {
  for (const FloatArray& a : lines) {
    if (a.ndim() != 2 || a.shape(1) != 6) {
      throw py::value_error("each field line must be an array of shape (n, 6): X Y Z BX BY BZ");
    }
  }
  std::vector<std::pair<const float*, py::ssize_t>> data;
  for (const FloatArray& a : lines) data.emplace_back(a.data(), a.shape(0));
  call_library([&] {
    common::TextWriter out;
    if (!out.open(path)) {
      common::stop_run("write_field_lines: cannot write " + path + ": " +
                       std::strerror(out.error()));
    }
    for (const auto& [p, n] : data) {
      std::string& buf = out.buffer();
      buf += std::to_string(n);
      buf += '\n';
      for (py::ssize_t i = 0; i < n; ++i) {
        for (int c = 0; c < 6; ++c) {
          fieldchain::append_value(buf, p[6 * i + c]);
          buf += c < 5 ? ' ' : '\n';
        }
      }
      out.maybe_flush();
    }
    if (!out.close()) {
      common::stop_run("write_field_lines: cannot write " + path + ": " +
                       std::strerror(out.error()));
    }
  });
}

}  // namespace

void bind_field_model(py::module_& m) {
  py::class_<Grid>(m, "Grid")
      .def(py::init<const std::string&>(), py::arg("path"))
      .def_property_readonly("path", &Grid::path)
      .def_property_readonly("shape", [](const Grid& g) {
        return py::make_tuple(g.grid().nx, g.grid().ny, g.grid().nz);
      })
      .def_property_readonly("values_per_cell", [](const Grid& g) { return g.grid().nbvec; })
      .def_property_readonly("cell_size", [](const Grid& g) {
        return py::make_tuple(g.grid().dx, g.grid().dy, g.grid().dz);
      })
      .def_property_readonly("default_rint", &Grid::default_rint)
      .def("field", &Grid::field, py::arg("points"), py::arg("rint"))
      .def("trace", &Grid::trace, py::arg("seeds"), py::arg("step"), py::arg("r0"),
           py::arg("rint"));

  m.def("write_field_lines", &write_field_lines, py::arg("path"), py::arg("lines"));
  m.def("write_dipole_grid",
        [](const std::string& path, std::int32_t cells, std::int32_t tilt, float bx, float by,
           float bz) {
          const float imf[3] = {bx, by, bz};
          call_library([&] { fieldchain::write_dipole_grid(path, cells, tilt, imf); });
        },
        py::arg("path"), py::arg("cells"), py::arg("tilt"), py::arg("bx"), py::arg("by"),
        py::arg("bz"));
  m.def("footpoint_seeds",
        [](std::int32_t tilt, float lat_from, float lat_step, std::int32_t count, float radius) {
          const auto seeds = call_library(
              [&] { return fieldchain::footpoint_seeds(tilt, lat_from, lat_step, count, radius); });
          py::array_t<float> a({static_cast<py::ssize_t>(seeds.size()), py::ssize_t{3}});
          float* o = a.mutable_data();
          for (std::size_t i = 0; i < seeds.size(); ++i) {
            o[3 * i] = seeds[i].x;
            o[3 * i + 1] = seeds[i].y;
            o[3 * i + 2] = seeds[i].z;
          }
          return a;
        },
        py::arg("tilt"), py::arg("lat_from"), py::arg("lat_step"), py::arg("count"),
        py::arg("radius"));
  m.def("field_line_file_name", &fieldchain::field_line_file_name, py::arg("nx"), py::arg("ny"),
        py::arg("nz"), py::arg("tilt"), py::arg("label"));
}

}  // namespace fieldplot_python
