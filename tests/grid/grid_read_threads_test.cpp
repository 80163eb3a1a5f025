// The grid read on two threads: the same cells, report and grid_read as on
// one, whether the second thread's wager on one record a line holds or the
// records are read again in order. Also built under ThreadSanitizer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "grid/fieldmodel.hpp"
#include "grid_fixture.hpp"
#include "support/test_support.hpp"

namespace {

using fieldmodel::dim_grid;
using testing_support::run_in_child;

using grid_fixture::dump_cells;
using grid_fixture::kGridUnit;

// Two threads read a grid file as one does: the same cells, report and
// grid_read, whether the second half is read at once (every record one
// line) or, when the file is laid out otherwise, in order after the first.
TEST(ReadGridThreads, TwoThreadsReadWhatOneReads) {
  constexpr int nx = 48, ny = 2, nz = 3;  // the second thread starts at X index 17
  auto records = [](int nbvec) {
    std::vector<std::string> lines;
    for (int r = 0; r < nx * ny * nz; ++r) {
      std::string line = std::to_string(r) + ".5 -" + std::to_string(r % 7) + " 2.5e-1 1D1";
      if (nbvec == 7) line += " 5 6 " + std::to_string(r * 3);
      lines.push_back(line + " " + std::to_string(r % 5));
    }
    return lines;
  };
  auto file = [&](int nbvec, const std::vector<std::string>& lines, const std::string& end) {
    std::string content = std::to_string(nx) + " " + std::to_string(ny) + " " + std::to_string(nz) +
                          " " + std::to_string(nbvec) + "\n";
    for (std::size_t n = 0; n < lines.size(); ++n)
      content += lines[n] + (n + 1 < lines.size() ? "\n" : end);
    return content;
  };
  struct Case {
    const char* name;
    int nbvec;
    int record;        // the record changed (-1: none), in the first half below 96
    std::string text;  // its line(s) in place of its own
    std::string end = "\n";
  };
  const Case cases[] = {
      {"one record a line", 4, -1, ""},
      {"seven values, no last line end", 7, -1, "", ""},
      {"values after the record", 4, 200, "200.5 -4 2.5e-1 1D1 0 and more, even 1,,2"},
      {"tabs", 4, 150, "150.5\t-3 2.5e-1\t1D1 0"},
      {"record over two lines, first half", 4, 40, "40.5 -5\n 2.5e-1 1D1 0"},
      {"record over two lines, second half", 4, 200, "200.5 -4\n 2.5e-1 1D1 0"},
      {"blank line, first half", 4, 10, "\n10.5 -3 2.5e-1 1D1 0"},
      {"blank line, second half", 4, 287, "\n287.5 -0 2.5e-1 1D1 2"},
      {"commas", 4, 250, "250.5,-5,2.5e-1,1D1,0"},
      {"repeat", 7, 120, "120.5 -1 2*2.5e-1 5 6 360 0"},
      {"carriage returns", 4, 130, "130.5 -4 2.5e-1 1D1 0\r"},
      {"letter, second half", 4, 200, "200.5 -4 x 1D1 0"},
      {"letter, first half", 4, 50, "50.5 -1 x 1D1 0"},
      {"null value, second half", 4, 200, "200.5 -4,,1D1 0"},
      {"ends early, second half", 4, 286, "286.5 -6 2.5e-1"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = records(c.nbvec);
    if (c.record >= 0) lines[static_cast<std::size_t>(c.record)] = c.text;
    if (std::string(c.name) == "ends early, second half") lines.pop_back();
    const std::string path = testing_support::scratch_path("threads.dat");
    testing_support::write_file(path, file(c.nbvec, lines, c.end));
    std::string outs[2];
    for (int threads : {1, 2}) {
      const auto r = run_in_child([&] {
        fieldmodel::read_3d_grid(kGridUnit, path, threads);
        const fieldmodel::GridRead& e = fieldmodel::grid_read;
        std::printf("== %lld %d %lld \"%s\" %d\n", static_cast<long long>(e.records), e.status,
                    static_cast<long long>(e.line), e.text.c_str(), e.null_value ? 1 : 0);
        dump_cells();
      });
      EXPECT_EQ(r.status, 0) << c.name << r.err;
      outs[threads - 1] = r.out;
    }
    EXPECT_EQ(outs[1], outs[0]) << c.name;
  }
}

}  // namespace
