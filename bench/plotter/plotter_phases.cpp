// Times the three phases of the plotter (read, select, draw) on one
// field-line file, through the same routines the program runs.
//
//   plotter_phases <file.dat>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/free_form_reader.hpp"
#include "common/list_output.hpp"
#include "graphics/peltalib.hpp"
#include "grid/fieldmodel.hpp"
#include "plotter/fieldplot.hpp"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  using clock = std::chrono::steady_clock;
  auto seconds = [](clock::time_point a, clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
  };
  const std::string path = argv[1];
  // The progress lines and the run report are not part of what is timed.
  std::freopen("/dev/null", "w", stdout);
  auto& g = fieldmodel::dim_grid;
  g.x1 = g.y1 = -20;
  g.x2 = g.y2 = 20;
  peltalib::dopegra_(17, path + ".phases.ps");
  fieldplot::set_up_figure();

  const auto t0 = clock::now();
  fieldplot::FieldLineStore store;
  common::FreeFormReader reader;
  std::string error;
  if (!reader.open(path)) error = path + ": cannot open";
  if (!error.empty() || !fieldplot::read_field_lines(reader, path, store, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const auto t1 = clock::now();
  std::vector<std::int32_t> iplot;
  std::int32_t nbeli = 0;
  fieldplot::select_field_lines(store, 0.6f, iplot, nbeli);
  const auto t2 = clock::now();
  std::int32_t drawn = 0, points = 0;
  for (std::int32_t n = 0; n < store.size(); ++n) {
    if (iplot[static_cast<std::size_t>(n)] == 1 && store.count(n) >= 1) {
      fieldplot::plot_line(store.x(n), store.z(n), store.b0(n), store.count(n));
      ++drawn;
      points += store.count(n);
    }
  }
  peltalib::dclogra_();
  const auto t3 = clock::now();
  std::fprintf(stderr,
               "lines %d, kept %d (%d points)\nread   %8.3f s\nselect %8.3f s\ndraw   %8.3f s\n",
               store.size(), drawn, points, seconds(t0, t1), seconds(t1, t2), seconds(t2, t3));
  std::remove((path + ".phases.ps").c_str());
  return 0;
}
