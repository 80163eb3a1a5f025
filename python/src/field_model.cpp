// The gridded field model over arrays: a grid object that owns a grid loaded
// by the chain's grid reader, the field at N points, field lines traced from
// N seeds by the chain's tracer, and the chain's file writers and seeds. The
// model reads the grid of its state; a grid object lends its own to that
// state for the length of a call, so that any number of grid objects live
// side by side.
#include <algorithm>
#include <cmath>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "bindings.hpp"
#include "chain/fieldchain.hpp"
#include "grid/fieldmodel.hpp"

namespace fieldplot_python {
namespace {

class Grid {
 public:
  explicit Grid(const std::string& path) : path_(path) {
    call_library([&] {
      fieldmodel::release_grid();
      fieldchain::load_grid(path, fieldchain::available_cores());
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
      // The grid is only read; a trace under way on another thread has it
      // lent to that thread's state.
      std::lock_guard<std::mutex> hold(lending_);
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

  // The lines trace_field_lines writes for these seeds, each (n, 6) with the
  // model field at every point, and the seed each came from.
  py::tuple trace(const FloatArray& seeds, float step, float r0, float rint, std::int32_t threads) {
    check_points(seeds, "seeds");
    const float* s = seeds.data();
    std::vector<fieldchain::SeedPoint> points(static_cast<std::size_t>(seeds.shape(0)));
    for (std::size_t i = 0; i < points.size(); ++i)
      points[i] = {s[3 * i], s[3 * i + 1], s[3 * i + 2]};
    fieldchain::TraceSettings settings;
    settings.rint = rint;
    settings.step = step;
    settings.r0 = r0;
    settings.threads = threads;
    std::vector<std::vector<float>> lines;
    std::vector<std::int32_t> from;
    call_library([&] {
      const fieldmodel::GridField model(grid_, rint);
      // The tracer's step carries from one trace to the next: start as a run does.
      // The chain's tracer reads the grid of the calling thread's model
      // state: this grid is lent to it for the call, so calls on one Grid
      // that trace take turns (other Grid objects trace at the same time).
      std::lock_guard<std::mutex> hold(lending_);
      Lent lent(grid_, rint);
      fieldmodel::geopack1.ds3 = 0.0f;
      fieldchain::trace_seeds(points, settings, [&](const fieldchain::TracedLine& line) {
        if (line.values.empty()) return;
        lines.emplace_back(line.values.begin(), line.values.end());
        from.push_back(static_cast<std::int32_t>(line.seed));
      });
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

  // Lines traced as trace_field_lines traces them, with their summary.
  py::tuple trace_lines(std::int32_t tilt, std::optional<std::int64_t> time,
                        const std::optional<FloatArray>& seeds, const std::string& seed_file,
                        const std::vector<float>& latitudes, float seed_radius, float step,
                        float r0, float rint, std::int32_t max_points,
                        const std::string& interpolation, std::int32_t threads) {
    auto run = [this](const fieldchain::TraceSettings& settings,
                      std::span<const fieldchain::SeedPoint> points,
                      const std::function<void(const fieldchain::TracedLine&)>& each) {
      // The grid lent to this thread's model state for the call (see trace).
      std::lock_guard<std::mutex> hold(lending_);
      Lent lent(grid_, settings.rint > 0.0f ? settings.rint : default_rint());
      fieldmodel::geopack1.ds3 = 0.0f;
      fieldchain::trace_seeds(points, settings, each);
    };
    return trace_grid_lines(run, tilt, time, seeds, seed_file, latitudes, seed_radius, step, r0,
                            rint, max_points, interpolation, threads);
  }

 private:
  // The grid lent to the calling thread's model state, with the radius, for
  // one call.
  struct Lent {
    Lent(fieldmodel::DimGrid& own, float rint) : own_(own) {
      std::swap(fieldmodel::dim_grid, own_);
      fieldmodel::rweigh.rint = rint;
    }
    ~Lent() { std::swap(fieldmodel::dim_grid, own_); }
    fieldmodel::DimGrid& own_;
  };

  static void check_points(const FloatArray& a, const char* what) {
    if (a.ndim() != 2 || a.shape(1) != 3) {
      throw py::value_error(std::string(what) + " must be an array of shape (N, 3)");
    }
  }

  std::string path_;
  fieldmodel::DimGrid grid_;
  std::mutex lending_;
};

void write_field_lines(const std::string& path, const std::vector<FloatArray>& lines) {
  std::vector<std::span<const float>> v;
  v.reserve(lines.size());
  for (const FloatArray& a : lines) v.emplace_back(a.data(), static_cast<std::size_t>(a.size()));
  call_library([&] { fieldchain::write_field_lines(path, v); });
}

}  // namespace

void bind_field_model(py::module_& m) {
  py::class_<Grid>(m, "Grid")
      .def(py::init<const std::string&>(), py::arg("path"))
      .def_property_readonly("path", &Grid::path)
      .def_property_readonly(
          "shape",
          [](const Grid& g) { return py::make_tuple(g.grid().nx, g.grid().ny, g.grid().nz); })
      .def_property_readonly("values_per_cell", [](const Grid& g) { return g.grid().nbvec; })
      .def_property_readonly(
          "cell_size",
          [](const Grid& g) { return py::make_tuple(g.grid().dx, g.grid().dy, g.grid().dz); })
      .def_property_readonly("default_rint", &Grid::default_rint)
      .def("field", &Grid::field, py::arg("points"), py::arg("rint"))
      .def("trace", &Grid::trace, py::arg("seeds"), py::arg("step"), py::arg("r0"), py::arg("rint"),
           py::arg("threads"))
      .def("trace_lines", &Grid::trace_lines, py::arg("tilt"), py::arg("time"), py::arg("seeds"),
           py::arg("seed_file"), py::arg("latitudes"), py::arg("seed_radius"), py::arg("step"),
           py::arg("r0"), py::arg("rint"), py::arg("max_points"), py::arg("interpolation"),
           py::arg("threads"));

  m.def("write_field_lines", &write_field_lines, py::arg("path"), py::arg("lines"));
  m.def(
      "write_dipole_grid",
      [](const std::string& path, std::int32_t cells, std::int32_t tilt, float bx, float by,
         float bz) {
        const float imf[3] = {bx, by, bz};
        call_library([&] { fieldchain::write_dipole_grid(path, cells, tilt, imf); });
      },
      py::arg("path"), py::arg("cells"), py::arg("tilt"), py::arg("bx"), py::arg("by"),
      py::arg("bz"));
  m.def(
      "footpoint_seeds",
      [](std::int32_t tilt, float from, float to, float step, float radius) {
        const auto seeds =
            call_library([&] { return fieldchain::default_seeds(tilt, from, to, step, radius); });
        py::array_t<float> a({static_cast<py::ssize_t>(seeds.size()), py::ssize_t{3}});
        float* o = a.mutable_data();
        for (std::size_t i = 0; i < seeds.size(); ++i) {
          o[3 * i] = seeds[i].x;
          o[3 * i + 1] = seeds[i].y;
          o[3 * i + 2] = seeds[i].z;
        }
        return a;
      },
      py::arg("tilt"), py::arg("lat_from"), py::arg("lat_to"), py::arg("lat_step"),
      py::arg("radius"));
  m.def("field_line_file_name", &fieldchain::field_line_file_name, py::arg("nx"), py::arg("ny"),
        py::arg("nz"), py::arg("tilt"), py::arg("label"));
}

}  // namespace fieldplot_python
