// The plotter's page for lines held in arrays or read from a field-line file,
// drawn by the plotter's own routines (open_page, finish_page): the page the
// program draws for the same lines. Also the field-line file read into
// arrays, with the plotter's rules and messages.
#include <cstring>
#include <string>
#include <vector>

#include "bindings.hpp"
#include "common/free_form_reader.hpp"
#include "common/number_format.hpp"
#include "common/stop.hpp"
#include "plotter/fieldplot.hpp"

namespace fieldplot_python {
namespace {

using fieldplot::FieldLineStore;

fieldplot::NameFields fields(const std::string& document, float tilt, const std::string& label,
                             const std::string& quantity) {
  if (document.size() > 255) throw py::value_error("the document name is longer than 255 characters");
  if (quantity.size() != 1) throw py::value_error("the quantity is one letter");
  return fieldplot::page_fields(document, tilt, label, quantity[0]);
}

void draw_lines(const std::string& document, const std::vector<FloatArray>& lines, float tilt,
                const std::string& label, const std::string& quantity) {
  const fieldplot::NameFields f = fields(document, tilt, label, quantity);
  if (lines.size() > static_cast<std::size_t>(FieldLineStore::kMaxLines)) {
    throw py::value_error(std::to_string(lines.size()) + " field lines, more than the " +
                          std::to_string(FieldLineStore::kMaxLines) + " a page holds");
  }
  FieldLineStore store;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const FloatArray& a = lines[n];
    if (a.ndim() != 2 || a.shape(1) != 6) {
      throw py::value_error("field line " + std::to_string(n + 1) +
                            ": an array of shape (n, 6) expected: X Y Z BX BY BZ");
    }
    if (a.shape(0) > FieldLineStore::kMaxPoints) {
      throw py::value_error("field line " + std::to_string(n + 1) + " has " +
                            std::to_string(a.shape(0)) + " points, more than the " +
                            std::to_string(FieldLineStore::kMaxPoints) + " a line may hold");
    }
    const auto count = static_cast<std::int32_t>(a.shape(0));
    store.add_line(count);
    const float* p = a.data();
    for (std::int32_t i = 0; i < count; ++i, p += 6) store.add_point(p[0], p[1], p[2], p[3], p[4], p[5]);
  }
  call_library([&] {
    fieldplot::open_page(f);
    fieldplot::finish_page(f, store);
  });
}

void draw_file(const std::string& document, const std::string& path, float tilt,
               const std::string& label, const std::string& quantity) {
  const fieldplot::NameFields f = fields(document, tilt, label, quantity);
  call_library([&] {
    common::FreeFormReader reader;
    if (!reader.open(path)) {
      common::stop_run("draw_page: " + path + ": cannot open: " + std::strerror(reader.error()));
    }
    FieldLineStore store;
    std::string error;
    if (!fieldplot::read_field_lines(reader, path, store, error)) common::stop_run(error);
    fieldplot::open_page(f);
    fieldplot::finish_page(f, store);
  });
}

// The field-line file as arrays, with the plotter's rules: a count record,
// then six values per point, each point from a new record.
py::list read_lines(const std::string& path) {
  std::vector<std::vector<float>> lines;
  call_library([&] {
    common::FreeFormReader in;
    if (!in.open(path)) {
      common::stop_run("read_field_lines: " + path + ": cannot open: " + std::strerror(in.error()));
    }
    auto at_line = [&] { return path + ", line " + std::to_string(in.line()) + ": "; };
    std::string_view token;
    while (in.next(token) != common::FreeFormReader::Next::end_of_file) {
      std::int32_t count = 0;
      if (!common::parse_int(token, count)) {
        common::stop_run(at_line() + "\"" + std::string(token) + "\" is not a point count");
      }
      in.end_statement();
      const std::size_t number = lines.size() + 1;
      if (count > FieldLineStore::kMaxPoints) {
        common::stop_run(at_line() + "field line " + std::to_string(number) + " has " +
                         std::to_string(count) + " points, more than the " +
                         std::to_string(FieldLineStore::kMaxPoints) + " a line may hold");
      }
      std::vector<float> line;
      for (std::int32_t p = 0; p < count; ++p) {
        for (int k = 0; k < 6; ++k) {
          float v = 0.0f;
          if (in.next(token) == common::FreeFormReader::Next::end_of_file) {
            common::stop_run(path + ": end of file after line " + std::to_string(in.line()) +
                             ", inside field line " + std::to_string(number) + " (point " +
                             std::to_string(p + 1) + " of " + std::to_string(count) + ")");
          }
          if (!common::parse_real(token, v)) {
            common::stop_run(at_line() + "\"" + std::string(token) + "\" is not a number");
          }
          line.push_back(v);
        }
        in.end_statement();
      }
      lines.push_back(std::move(line));
    }
    if (in.error() != 0) common::stop_run(path + ": cannot read: " + std::strerror(in.error()));
  });
  py::list out;
  for (const auto& line : lines) {
    py::array_t<float> a({static_cast<py::ssize_t>(line.size() / 6), py::ssize_t{6}});
    std::copy(line.begin(), line.end(), a.mutable_data());
    out.append(a);
  }
  return out;
}

}  // namespace

void bind_page(py::module_& m) {
  m.def("draw_lines", &draw_lines, py::arg("document"), py::arg("lines"), py::arg("tilt"),
        py::arg("label"), py::arg("quantity"));
  m.def("draw_file", &draw_file, py::arg("document"), py::arg("path"), py::arg("tilt"),
        py::arg("label"), py::arg("quantity"));
  m.def("read_field_lines", &read_lines, py::arg("path"));
}

}  // namespace fieldplot_python
