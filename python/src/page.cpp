// The plotter's page for lines held in arrays or read from a field-line file,
// drawn by the plotter's own routines (open_page, finish_page) with the page
// options of its command line, and the field-line file read into arrays by
// the plotter's own reader: the rules and messages are the program's.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "bindings.hpp"
#include "common/free_form_reader.hpp"
#include "common/stop.hpp"
#include "graphics/peltalib.hpp"
#include "plotter/fieldplot.hpp"

namespace fieldplot_python {
namespace {

using fieldplot::FieldLineStore;

// The page's options as the package hands them over (each checked there
// against the plotter's rules is checked again by the library).
struct Options {
  std::optional<std::string> title;
  bool legend = false;
  std::optional<std::vector<float>> extent;      // XMIN XMAX ZMIN ZMAX
  std::optional<std::vector<float>> solar_wind;  // PDYN BZ [MACH]
  std::optional<std::int32_t> dpi;
};

fieldplot::PageOptions page_options(const std::string& document, const Options& o) {
  fieldplot::PageOptions p;
  p.output = document;
  p.title = o.title;
  p.legend = o.legend;
  p.dpi = o.dpi;
  if (o.extent) {
    const std::vector<float>& e = *o.extent;
    if (e.size() != 4) throw py::value_error("extent is four numbers XMIN, XMAX, ZMIN, ZMAX");
    p.extent = fieldplot::Extent{e[0], e[1], e[2], e[3]};
  }
  if (o.solar_wind) {
    const std::vector<float>& w = *o.solar_wind;
    if (w.size() != 2 && w.size() != 3) {
      throw py::value_error("solar_wind is PDYN, BZ or PDYN, BZ, MACH");
    }
    p.solar_wind = fieldplot::SolarWind{w[0], w[1], w.size() == 3 ? w[2] : 8.0f};
  }
  return p;
}

// Opens a field-line file for reading, or stops naming it.
void open_lines(common::FreeFormReader& reader, const std::string& path) {
  if (!reader.open(path)) {
    common::stop_run(path + ": cannot open: " + std::strerror(reader.error()));
  }
}

void draw(const std::string& document, FieldLineStore* given, const std::string* path, float tilt,
          const std::string& label, const std::string& quantity, const Options& options) {
  if (quantity.size() != 1) throw py::value_error("the quantity is one letter");
  const fieldplot::PageOptions page = page_options(document, options);
  call_library([&] {
    const fieldplot::NameFields f = fieldplot::page_fields(document, tilt, label, quantity[0]);
    if (page.extent) {
      const std::string fault = fieldplot::extent_fault(*page.extent);
      if (!fault.empty()) common::stop_run("extent" + fault);
    }
    if (page.solar_wind) {
      const std::string fault = fieldplot::solar_wind_fault(*page.solar_wind);
      if (!fault.empty()) common::stop_run("solar_wind" + fault);
    }
    FieldLineStore read;
    if (path != nullptr) {
      common::FreeFormReader reader;
      open_lines(reader, *path);
      std::string error;
      if (!fieldplot::read_field_lines(reader, *path, read, error)) common::stop_run(error);
    }
    FieldLineStore& store = path != nullptr ? read : *given;
    fieldplot::open_page(f, page);
    fieldplot::finish_page(f, store, page);
  });
}

std::vector<std::span<const float>> spans(const std::vector<FloatArray>& lines) {
  std::vector<std::span<const float>> v;
  v.reserve(lines.size());
  for (const FloatArray& a : lines) {
    v.emplace_back(a.data(), static_cast<std::size_t>(a.size()));
  }
  return v;
}

void draw_lines(const std::string& document, const std::vector<FloatArray>& lines, float tilt,
                const std::string& label, const std::string& quantity, const Options& options) {
  const std::vector<std::span<const float>> v = spans(lines);
  FieldLineStore store;
  call_library([&] { fieldplot::add_field_lines(store, v, "draw_page"); });
  draw(document, &store, nullptr, tilt, label, quantity, options);
}

// The page drawn into memory, never into a file: the bytes of each file the
// document would have (one, or one per page for SVG and PNG).
py::list render_lines(const std::string& document, const std::vector<FloatArray>& lines, float tilt,
                      const std::string& label, const std::string& quantity,
                      const Options& options) {
  std::vector<std::string> files;
  {
    const peltalib::MemoryDocument memory;
    draw_lines(document, lines, tilt, label, quantity, options);
    files.assign(memory.files().begin(), memory.files().end());
  }
  py::list out;
  for (const std::string& f : files) out.append(py::bytes(f));
  return out;
}

// The field-line file as arrays (n, 6), read by the plotter's reader.
py::list read_lines(const std::string& path) {
  fieldplot::FieldLineValues whole;
  call_library([&] {
    common::FreeFormReader reader;
    open_lines(reader, path);
    FieldLineStore store;
    std::string error;
    if (!fieldplot::read_field_lines(reader, path, store, error, &whole)) common::stop_run(error);
  });
  py::list out;
  const float* v = whole.values.data();
  for (const std::int32_t count : whole.counts) {
    py::array_t<float> a({static_cast<py::ssize_t>(count), py::ssize_t{6}});
    std::copy(v, v + 6 * static_cast<std::size_t>(count), a.mutable_data());
    v += 6 * static_cast<std::size_t>(count);
    out.append(a);
  }
  return out;
}

}  // namespace

void bind_page(py::module_& m) {
  py::class_<Options>(m, "PageOptions")
      .def(py::init<>())
      .def_readwrite("title", &Options::title)
      .def_readwrite("legend", &Options::legend)
      .def_readwrite("extent", &Options::extent)
      .def_readwrite("solar_wind", &Options::solar_wind)
      .def_readwrite("dpi", &Options::dpi);
  m.def("draw_lines", &draw_lines, py::arg("document"), py::arg("lines"), py::arg("tilt"),
        py::arg("label"), py::arg("quantity"), py::arg("options"));
  m.def(
      "draw_file",
      [](const std::string& document, const std::string& path, float tilt, const std::string& label,
         const std::string& quantity, const Options& options) {
        draw(document, nullptr, &path, tilt, label, quantity, options);
      },
      py::arg("document"), py::arg("path"), py::arg("tilt"), py::arg("label"), py::arg("quantity"),
      py::arg("options"));
  m.def("read_field_lines", &read_lines, py::arg("path"));
  m.def("render_lines", &render_lines, py::arg("document"), py::arg("lines"), py::arg("tilt"),
        py::arg("label"), py::arg("quantity"), py::arg("options"));
}

}  // namespace fieldplot_python
