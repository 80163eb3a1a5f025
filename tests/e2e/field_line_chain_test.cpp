// The chain from a field model to a page, as a user runs it: make_dipole_grid
// writes a grid, trace_field_lines traces it into a field-line file, and the
// plotter draws that file. The dipole gives the physics check: a dipole line
// through latitude λ at radius R crosses the magnetic equator at R / cos²λ.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "chain/fieldchain.hpp"
#include "support/test_support.hpp"

namespace field_line_chain_test {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::scratch_dir;
using testing_support::write_file;

using testing_support::ProgramRun;
using testing_support::quoted;
using testing_support::run_program;

// The cell records of a grid file, in file order (VX VY VZ V0 N).
struct Grid {
  int nx = 0, ny = 0, nz = 0, nbvec = 0;
  std::vector<std::array<double, 5>> cells;
};

Grid read_grid(const std::string& path) {
  Grid g;
  std::ifstream in(path);
  in >> g.nx >> g.ny >> g.nz >> g.nbvec;
  std::array<double, 5> c{};
  while (in >> c[0] >> c[1] >> c[2] >> c[3] >> c[4]) g.cells.push_back(c);
  return g;
}

// Points of each line of a field-line file: X Y Z BX BY BZ.
using Point = std::array<double, 6>;
std::vector<std::vector<Point>> read_lines(const std::string& path) {
  std::vector<std::vector<Point>> lines;
  std::ifstream in(path);
  int count = 0;
  while (in >> count) {
    std::vector<Point> line(static_cast<std::size_t>(count));
    for (Point& p : line) {
      for (double& v : p) in >> v;
    }
    if (!in) ADD_FAILURE() << path << ": cut inside line " << lines.size() + 1;
    lines.push_back(std::move(line));
  }
  EXPECT_TRUE(in.eof()) << path << ": not a field-line file after line " << lines.size();
  return lines;
}

double radius(const Point& p) { return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]); }

std::string make_grid(const std::string& args) {
  const std::string path = scratch_dir() + "/grid.dat";
  const ProgramRun r = run_program(MAKE_DIPOLE_GRID, args + " " + quoted(path));
  EXPECT_EQ(r.status, 0) << r.err;
  return path;
}

// Runs the plotter on a field-line file; returns the number of lines read.
int plot(const std::string& path) {
  std::string out, err;
  EXPECT_EQ(testing_support::run_command(PLOT_FIELD_LINES_XZ, path + "\n", out, err), 0) << err;
  const std::size_t at = out.find(" nb lus    =");
  if (at == std::string::npos) return -1;
  testing_support::expect_ghostscript_accepts(path.substr(0, path.size() - 4) + ".ps");
  return std::stoi(out.substr(at + 12, 12));
}

TEST(MakeDipoleGrid, FieldAtCellCentres) {
  // Five cells per axis: centres at -16, -8, 0, 8 and 16 Earth radii. At 8
  // Earth radii the dipole gives 30000 / 512 on the equator, twice that at
  // the poles, pointing down into the north and out of the south.
  struct Case {
    std::string args;
    double x, y, z;
    double bx, by, bz;
  };
  const double eq = 30000.0 / 512.0;
  const double r5 = std::pow(128.0, 2.5);  // at (8, 0, 8)
  const Case cases[] = {
      {"--tilt 0", 8, 0, 0, 0, 0, eq},
      {"--tilt 0", 0, 0, 8, 0, 0, -2 * eq},
      {"--tilt 0", 0, 0, -8, 0, 0, -2 * eq},
      {"--tilt 0", 8, 0, 8, -3 * 30000.0 * 64 / r5, 0, -30000.0 * 64 / r5},
      {"--tilt 0", 8, 8, 0, 0, 0, 30000.0 / std::pow(128.0, 1.5)},
      // The tilt turns the northern magnetic pole towards the Sun (+X).
      {"--tilt 90", 8, 0, 0, -2 * eq, 0, 0},
      {"--tilt -90", 8, 0, 0, 2 * eq, 0, 0},
      {"--tilt 90", 0, 0, 8, eq, 0, 0},
      {"--imf 1.5,-2,-5", 8, 0, 0, 1.5, -2, eq - 5},
  };
  for (const Case& c : cases) {
    const std::string path = make_grid("--cells 5 " + c.args);
    const Grid g = read_grid(path);
    ASSERT_EQ(g.nx, 5);
    ASSERT_EQ(g.ny, 5);
    ASSERT_EQ(g.nz, 5);
    ASSERT_EQ(g.nbvec, 4);
    ASSERT_EQ(g.cells.size(), 125u);
    auto index = [](double v) { return static_cast<std::size_t>((v + 16) / 8); };
    const auto& cell = g.cells[(index(c.x) * 5 + index(c.y)) * 5 + index(c.z)];  // Z fastest
    const double scale = std::sqrt(c.bx * c.bx + c.by * c.by + c.bz * c.bz);
    EXPECT_NEAR(cell[0], c.bx, 1e-5 * scale) << c.args << " at " << c.x << " " << c.y << " " << c.z;
    EXPECT_NEAR(cell[1], c.by, 1e-5 * scale) << c.args;
    EXPECT_NEAR(cell[2], c.bz, 1e-5 * scale) << c.args;
    EXPECT_NEAR(cell[3], scale, 1e-5 * scale) << c.args;
    EXPECT_EQ(cell[4], 1) << c.args;
  }
}

TEST(MakeDipoleGrid, CellsCentredInsideTheEarthHoldNoData) {
  // Forty cells per axis: centres at ±0.5, ±1.5, ...; only the eight around
  // the origin lie inside the Earth.
  const std::string path = scratch_dir() + "/grid40.dat";
  const ProgramRun r = run_program(MAKE_DIPOLE_GRID, "--cells 40 --tilt 35 " + quoted(path));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(
      r.out.find(" written:       64000 cells,           8 without data (inside the Earth)\n"),
      std::string::npos)
      << r.out;
  const Grid g = read_grid(path);
  ASSERT_EQ(g.cells.size(), 64000u);
  for (std::size_t c = 0; c < g.cells.size(); ++c) {
    const std::size_t i = c / 1600, j = c / 40 % 40, k = c % 40;
    const bool inside = (i == 19 || i == 20) && (j == 19 || j == 20) && (k == 19 || k == 20);
    const auto& v = g.cells[c];
    if (inside) {
      EXPECT_EQ(v, (std::array<double, 5>{0, 0, 0, 0, 0})) << "cell " << i << " " << j << " " << k;
    } else {
      ASSERT_EQ(v[4], 1) << "cell " << i << " " << j << " " << k;
      ASSERT_GT(v[3], 0) << "cell " << i << " " << j << " " << k;
    }
  }
}

TEST(MakeDipoleGrid, HelpAndCommandLineErrors) {
  const ProgramRun help = run_program(MAKE_DIPOLE_GRID, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: make_dipole_grid [OPTIONS] GRID_FILE\n", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("dipole"), std::string::npos);
  EXPECT_NE(help.out.find("interplanetary field"), std::string::npos);
  EXPECT_EQ(help.err, "");

  const std::string path = scratch_dir() + "/grid.dat";
  struct Case {
    std::string args, message;
    bool with_file = true;
  };
  const Case cases[] = {
      {"--cells abc", "--cells: \"abc\" is not a whole number from 2 to 400"},
      {"--cells 1", "--cells: \"1\" is not a whole number from 2 to 400"},
      {"--cells=401", "--cells: \"401\" is not a whole number from 2 to 400"},
      {"--tilt 91", "--tilt: \"91\" is not a whole number of degrees from -90 to 90"},
      {"--tilt -91", "--tilt: \"-91\" is not a whole number of degrees from -90 to 90"},
      {"--tilt 1.5", "--tilt: \"1.5\" is not a whole number of degrees from -90 to 90"},
      {"--imf 1,2", "--imf: \"1,2\" is not three numbers BX,BY,BZ (nT)"},
      {"--imf 1,x,3", "--imf: \"1,x,3\" is not three numbers BX,BY,BZ (nT)"},
      {"--imf 1,2,3,4", "--imf: \"1,2,3,4\" is not three numbers BX,BY,BZ (nT)"},
      {"--size 4", "unknown option --size"},
      {"-c 4", "unknown option -c"},
      {"--tilt", "option --tilt needs a value", false},
      {"--cells 8", "no grid file given", false},
      {"a.dat", "more than one grid file given"},
  };
  for (const Case& c : cases) {
    const ProgramRun r =
        run_program(MAKE_DIPOLE_GRID, c.args + (c.with_file ? " " + quoted(path) : ""));
    EXPECT_EQ(r.status, 2) << c.args;  // a usage error
    EXPECT_EQ(r.err, "make_dipole_grid: " + c.message + "\nTry 'make_dipole_grid --help'.\n")
        << c.args;
    EXPECT_FALSE(fs::exists(path)) << c.args;
  }
  const ProgramRun bad_dir =
      run_program(MAKE_DIPOLE_GRID, quoted(scratch_dir() + "/none/grid.dat"));
  EXPECT_EQ(bad_dir.status, 1);
  EXPECT_EQ(bad_dir.err, "make_dipole_grid: cannot write " + scratch_dir() +
                             "/none/grid.dat: No such file or directory\n");
}

// Numbers read as in the files (a leading zero is not octal), a later
// option overrides an earlier one, and "--" lets a name begin with "-".
TEST(MakeDipoleGrid, CommandLineConventions) {
  const std::string dir = scratch_dir();
  std::string out, err;
  ASSERT_EQ(testing_support::run_command("cd " + quoted(dir) + " && '" + MAKE_DIPOLE_GRID +
                                             "' --cells 08 --cells=010 -- -grid.dat",
                                         "", out, err),
            0)
      << err;
  EXPECT_EQ(read_grid(dir + "/-grid.dat").nx, 10);
  const ProgramRun version = run_program(MAKE_DIPOLE_GRID, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("make_dipole_grid (fieldplot) ")) << version.out;
}

// Where each seed lies on its line: the report's "the seed at point k", in
// seed order (0 for a seed without a line).
std::vector<std::size_t> seed_positions(const std::string& report, std::size_t seeds) {
  std::vector<std::size_t> at;
  for (const std::string& line : testing_support::split_lines(report)) {
    if (line.rfind(" seed ", 0) != 0) continue;
    const std::size_t k = line.find("the seed at point ");
    at.push_back(k == std::string::npos ? 0 : std::stoul(line.substr(k + 18)));
  }
  EXPECT_EQ(at.size(), seeds) << report;
  return at;
}

// The file holds the shortest text of each float: it reads back exactly.
void expect_point_is_seed(const Point& p, const fieldchain::SeedPoint& s, std::size_t n) {
  EXPECT_EQ(static_cast<float>(p[0]), s.x) << "line " << n + 1;
  EXPECT_EQ(static_cast<float>(p[1]), s.y) << "line " << n + 1;
  EXPECT_EQ(static_cast<float>(p[2]), s.z) << "line " << n + 1;
}

// Seeds at 4 Earth radii, where the cells are small next to the distance
// from the Earth: the gridded model then follows the dipole within a few
// percent (near the Earth, a grid this coarse cannot).
TEST(TraceFieldLines, DipoleLinesCrossTheEquatorAtRadiusOverCosSquaredLatitude) {
  constexpr double kSeedRadius = 4.0;
  constexpr double kTolerance = 0.05;  // relative, on the crossing radius
  for (const int tilt : {0, -20}) {
    SCOPED_TRACE("tilt " + std::to_string(tilt));
    const std::string grid = make_grid("--cells 64 --tilt " + std::to_string(tilt));
    const std::string dir = scratch_dir() + "/t" + std::to_string(-tilt);
    fs::create_directories(dir);
    const ProgramRun r =
        run_program(TRACE_FIELD_LINES, "--tilt=" + std::to_string(tilt) +
                                           " --seed-radius 4 --latitudes 20,45,5 --output-dir " +
                                           quoted(dir) + " " + quoted(grid));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string name =
        tilt == 0 ? "FL_BXZ_064064064_p00_DIP.dat" : "FL_BXZ_064064064_m20_DIP.dat";
    EXPECT_NE(r.out.find(" field-line file: " + dir + "/" + name + "\n"), std::string::npos);
    const auto lines = read_lines(dir + "/" + name);
    ASSERT_EQ(lines.size(), 24u);  // 6 latitudes, 4 seeds each, one line per seed
    const auto seeds = fieldchain::footpoint_seeds(tilt, 20.0f, 5.0f, 6, 4.0f);
    const auto at = seed_positions(r.out, seeds.size());

    const double st = std::sin(tilt * std::numbers::pi / 180),
                 ct = std::cos(tilt * std::numbers::pi / 180);
    auto z_sm = [&](const Point& p) { return p[0] * st + p[2] * ct; };
    auto x_sm = [&](const Point& p) { return p[0] * ct - p[2] * st; };
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const auto& line = lines[n];
      ASSERT_GE(at[n], 2u);
      ASSERT_LT(at[n], line.size());
      expect_point_is_seed(line[at[n] - 1], seeds[n], n);
      // A whole line: from the Earth in one hemisphere to the Earth in the
      // other, crossing the magnetic equator once.
      EXPECT_LT(radius(line.front()), 1.0) << "line " << n + 1;
      EXPECT_LT(radius(line.back()), 1.0) << "line " << n + 1;
      const double lat = std::atan2(z_sm(line[at[n] - 1]), std::fabs(x_sm(line[at[n] - 1])));
      const double expected = kSeedRadius / (std::cos(lat) * std::cos(lat));
      int crossings = 0;
      for (std::size_t p = 1; p < line.size(); ++p) {
        if ((z_sm(line[p - 1]) < 0) == (z_sm(line[p]) < 0)) continue;
        ++crossings;
        const double f = z_sm(line[p - 1]) / (z_sm(line[p - 1]) - z_sm(line[p]));
        Point c{};
        for (int a = 0; a < 3; ++a) c[a] = line[p - 1][a] + f * (line[p][a] - line[p - 1][a]);
        EXPECT_NEAR(radius(c), expected, kTolerance * expected)
            << "line " << n + 1 << ", latitude " << lat * 180 / std::numbers::pi;
      }
      EXPECT_EQ(crossings, 1) << "line " << n + 1;
      // Each point carries the field there, and the line runs along it: the
      // trace against the field backwards, then the trace along it.
      for (std::size_t q = 1; q < line.size(); ++q) {
        double step[3], b[3], ls = 0, lb = 0, dot = 0;
        for (int a = 0; a < 3; ++a) {
          step[a] = line[q][a] - line[q - 1][a];
          b[a] = line[q][3 + a] + line[q - 1][3 + a];
          ls += step[a] * step[a];
          lb += b[a] * b[a];
          dot += step[a] * b[a];
        }
        ASSERT_GT(dot / std::sqrt(ls * lb), 0.9) << "line " << n + 1 << ", point " << q;
      }
    }
  }
}

// Footpoints on the Earth and on a sphere of 2 Earth radii (the README's
// advice for coarse grids): every seed gives one line through it, and no line
// stops in mid-space: each end lies in the Earth or at the edge of the grid,
// where a southward interplanetary field opens the lines of high latitudes.
TEST(TraceFieldLines, FootpointLinesEndInTheEarthOrAtTheGridEdgeAndAreReadBackByThePlotter) {
  const std::string grid = make_grid("--cells 48 --tilt 15 --imf 0,0,-5");
  for (const char* radius_option : {"", " --seed-radius 2"}) {
    SCOPED_TRACE(radius_option);
    const std::string dir = scratch_dir() + (*radius_option ? "/r2" : "/r1");
    fs::create_directories(dir);
    ProgramRun r;
    r.status =
        testing_support::run_command("cd " + quoted(dir) + " && " + quoted(TRACE_FIELD_LINES) +
                                         " --tilt 15 --label AKp" + radius_option + " ../grid.dat",
                                     "", r.out, r.err);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string path = dir + "/FL_BXZ_048048048_p15_AKp.dat";
    EXPECT_NE(r.out.find(" field-line file: ./FL_BXZ_048048048_p15_AKp.dat\n"), std::string::npos);
    EXPECT_NE(r.out.find(" tracing          48 seed points, one line each: from the end reached "
                         "against the field, through the seed, to the end reached along it\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(" lines written:          48\n seeds without a line:           0\n"),
              std::string::npos)
        << r.out;
    const auto lines = read_lines(path);
    ASSERT_EQ(lines.size(), 48u);
    const auto seeds =
        fieldchain::footpoint_seeds(15, 30.0f, 5.0f, 12, *radius_option ? 2.0f : 1.0f);
    const auto at = seed_positions(r.out, seeds.size());
    auto float_radius = [](const Point& p) {
      const auto x = static_cast<float>(p[0]), y = static_cast<float>(p[1]),
                 z = static_cast<float>(p[2]);
      return std::sqrt(x * x + (y * y + z * z));
    };
    auto at_an_end = [](const Point& p) {
      return radius(p) < 1.0 ||
             std::max({std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2])}) > 18.0;
    };
    int open = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const auto& line = lines[n];
      ASSERT_GE(line.size(), 3u) << "line " << n + 1;
      ASSERT_GE(at[n], 1u);
      ASSERT_LE(at[n], line.size());
      expect_point_is_seed(line[at[n] - 1], seeds[n], n);
      // The footpoint is on the sphere, not a hair below it as the tracer
      // measures it.
      EXPECT_GE(float_radius(line[at[n] - 1]), *radius_option ? 2.0f : 1.0f);
      EXPECT_TRUE(at_an_end(line.front()))
          << "line " << n + 1 << " starts at radius " << radius(line.front());
      EXPECT_TRUE(at_an_end(line.back()))
          << "line " << n + 1 << " ends at radius " << radius(line.back());
      open += radius(line.front()) >= 1.0 || radius(line.back()) >= 1.0;
    }
    EXPECT_GT(open, 0);
    EXPECT_LT(open, 48);
    EXPECT_EQ(plot(path), 48);
  }
}

TEST(TraceFieldLines, SeedFileGivesOneLinePerSeedInsideTheGrid) {
  const std::string grid = make_grid("--cells 32 --tilt -35");
  const std::string dir = scratch_dir();
  write_file(dir + "/seeds.txt", "5 0 3\n\n-8, 0, -2\n25 0 0\r\n");
  const ProgramRun r =
      run_program(TRACE_FIELD_LINES, "--tilt -35 --seeds " + quoted(dir + "/seeds.txt") +
                                         " --output-dir " + quoted(dir) + " " + quoted(grid));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(" seed 3 of 3 at (  25.000,   0.000,   0.000): no line, outside the grid\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(" lines written:           2\n seeds without a line:           1\n"),
            std::string::npos)
      << r.out;
  const std::string path = dir + "/FL_BXZ_032032032_m35_DIP.dat";
  const auto lines = read_lines(path);
  ASSERT_EQ(lines.size(), 2u);
  const auto at = seed_positions(r.out, 3);
  expect_point_is_seed(lines[0][at[0] - 1], {5, 0, 3}, 0);
  expect_point_is_seed(lines[1][at[1] - 1], {-8, 0, -2}, 1);
  EXPECT_EQ(at[2], 0u);
  EXPECT_EQ(plot(path), 2);
}

// Seeds that give no line, each with its reason, in a grid of 4 x 4 x 4 cells
// of 10 Earth radii: a uniform field along +Z where X > 0, no data where
// X < 0 but in the layer of cells at the top, whose field is zero.
TEST(TraceFieldLines, TheReportSaysWhyASeedGaveNoLine) {
  const std::string dir = scratch_dir();
  std::string grid = "4 4 4 4\n";
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      for (int k = 0; k < 4; ++k) {
        grid += i >= 2 ? "0 0 1 1 1\n" : k == 3 ? "0 0 0 0 1\n" : "0 0 0 0 0\n";
      }
    }
  }
  write_file(dir + "/grid.dat", grid);
  write_file(dir + "/seeds.txt",
             "0.5 0 0\n"     // inside the Earth, at the first trace of the run
             "-15 -15 -5\n"  // no data within rint (10) along X
             "-15 0 15\n"    // data, but a zero field
             "10 0 0\n"      // a line
             "20 0 0\n");    // on the upper limit: outside
  const ProgramRun r = run_program(
      TRACE_FIELD_LINES, "--tilt 0 --seeds " + quoted(dir + "/seeds.txt") + " --output-dir " +
                             quoted(dir) + " " + quoted(dir + "/grid.dat"));
  ASSERT_EQ(r.status, 0) << r.err;
  const char* const expected[] = {
      " seed 1 of 5 at (   0.500,   0.000,   0.000): no line, inside the inner sphere\n",
      " seed 2 of 5 at ( -15.000, -15.000,  -5.000): no line, no data in the cells around it\n",
      " seed 3 of 5 at ( -15.000,   0.000,  15.000): no line, no field direction there (zero or "
      "not a number)\n",
      " seed 5 of 5 at (  20.000,   0.000,   0.000): no line, outside the grid\n",
      " lines written:           1\n seeds without a line:           4\n",
  };
  for (const char* e : expected) EXPECT_NE(r.out.find(e), std::string::npos) << e << r.out;
  EXPECT_EQ(read_lines(dir + "/FL_BXZ_004004004_p00_DIP.dat").size(), 1u);
}

TEST(TraceFieldLines, HelpAndErrors) {
  const ProgramRun help = run_program(TRACE_FIELD_LINES, "-h");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: trace_field_lines [OPTIONS] --tilt DEG GRID_FILE\n", 0), 0u);
  EXPECT_NE(help.out.find("FL_BXZ_064064064_m20_DIP.dat"), std::string::npos);

  const std::string dir = scratch_dir();
  const std::string grid = make_grid("--cells 4");
  std::string wide = "1000 1 1 4\n";
  for (int i = 0; i < 1000; ++i) wide += "0 0 1 1 1\n";
  write_file(dir + "/wide.dat", wide);
  write_file(dir + "/bad.txt", "1 2 3\n4 x 6\n");
  write_file(dir + "/cut.txt", "1 2 3\n4 5\n");
  write_file(dir + "/split.txt", "1 2\n3 4 5\n");
  write_file(dir + "/four.txt", "1 2 3\n\n1 2 3 4\n");
  write_file(dir + "/extra.txt", "1 2 3 extra\n");
  write_file(dir + "/null.txt", "1,,2,3\n");
  write_file(dir + "/comma.txt", "1,2,3,\n");
  write_file(dir + "/repeat.txt", "3*1\n1 3*2\n");
  write_file(dir + "/empty.txt", "\n");
  std::string many;
  for (int i = 0; i <= 5000; ++i) many += "1 2 3\n";
  write_file(dir + "/many.txt", many);
  const std::string usage = "\nTry 'trace_field_lines --help'.";
  struct Case {
    std::string args, message;
  };
  const Case cases[] = {
      {quoted(grid), "--tilt is required: the grid file does not carry the dipole tilt" + usage},
      {"--tilt 91 g", "--tilt: \"91\" is not a whole number of degrees from -90 to 90" + usage},
      {"--tilt x g", "--tilt: \"x\" is not a whole number of degrees from -90 to 90" + usage},
      {"--tilt 0 --rint 0 g",
       "--rint: \"0\" is not a radius above 0 and at most 20 Earth radii" + usage},
      {"--tilt 0 --step -0.1 g",
       "--step: \"-0.1\" is not a step above 0 and at most 2 Earth radii" + usage},
      {"--tilt 0 --step 3 g",
       "--step: \"3\" is not a step above 0 and at most 2 Earth radii" + usage},
      {"--tilt 0 --seed-radius 0.5 g",
       "--seed-radius: \"0.5\" is not a radius from 1 to 20 Earth radii" + usage},
      {"--tilt 0 --latitudes 50,40,5 g",
       "--latitudes: \"50,40,5\" is not FROM,TO,STEP in degrees with 0 <= FROM <= TO < 90, STEP > "
       "0" +
           usage},
      {"--tilt 0 --latitudes 0,90,5 g",
       "--latitudes: \"0,90,5\" is not FROM,TO,STEP in degrees with 0 <= FROM <= TO < 90, STEP > "
       "0" +
           usage},
      {"--tilt 0 --latitudes 0,80,0 g",
       "--latitudes: \"0,80,0\" is not FROM,TO,STEP in degrees with 0 <= FROM <= TO < 90, STEP > "
       "0" +
           usage},
      {"--tilt 0 --latitudes 0,80,0.05 g",
       "--latitudes: 0,80,0.05 gives more than 1250 latitudes (the plotter reads at most 5000 "
       "lines)" +
           usage},
      {"--tilt 0 --label AB g", "--label: \"AB\" is not 3 letters or digits" + usage},
      {"--tilt 0 --label A/B g", "--label: \"A/B\" is not 3 letters or digits" + usage},
      {"--tilt 0 --seeds s --seed-radius 2 g",
       "--latitudes and --seed-radius place the default seeds, not those of --seeds" + usage},
      {"--tilt 0 --latitudes 10,20,5 --seeds s g",
       "--latitudes and --seed-radius place the default seeds, not those of --seeds" + usage},
      {"--tilt 0", "no grid file given" + usage},
      {"--tilt 0 a b", "more than one grid file given" + usage},
      {"--tilt 0 --seeds " + quoted(dir + "/bad.txt") + " g",
       dir + "/bad.txt, line 2: \"x\" is not a number"},
      {"--tilt 0 --seeds " + quoted(dir + "/cut.txt") + " g",
       dir + "/cut.txt, line 2: 2 numbers where a seed point is three, X Y Z on one line"},
      {"--tilt 0 --seeds " + quoted(dir + "/split.txt") + " g",
       dir + "/split.txt, line 1: 2 numbers where a seed point is three, X Y Z on one line"},
      {"--tilt 0 --seeds " + quoted(dir + "/four.txt") + " g",
       dir + "/four.txt, line 3: 4 numbers where a seed point is three, X Y Z on one line"},
      {"--tilt 0 --seeds " + quoted(dir + "/extra.txt") + " g",
       dir + "/extra.txt, line 1: \"extra\" is not a number"},
      {"--tilt 0 --seeds " + quoted(dir + "/null.txt") + " g",
       dir + "/null.txt, line 1: null value \",,\" (no value between two commas); every value "
             "must be given"},
      {"--tilt 0 --seeds " + quoted(dir + "/repeat.txt") + " g",
       dir + "/repeat.txt, line 2: 4 numbers where a seed point is three, X Y Z on one line"},
      {"--tilt 0 --seeds " + quoted(dir + "/comma.txt") + " g",
       dir + "/comma.txt, line 1: an empty value after the last comma"},
      {"--tilt 0 --seeds " + quoted(dir + "/many.txt") + " g",
       dir + "/many.txt, line 5001: more than 5000 seed points (the plotter reads at most 5000 "
             "lines)"},
      {"--tilt 0 --threads 0 g", "--threads: \"0\" is not a whole number from 1 to 256" + usage},
      {"--tilt 0 --threads 257 g",
       "--threads: \"257\" is not a whole number from 1 to 256" + usage},
      {"--tilt 0 --threads two g",
       "--threads: \"two\" is not a whole number from 1 to 256" + usage},
      {"--tilt 0 --seeds " + quoted(dir + "/empty.txt") + " g", dir + "/empty.txt: no seed point"},
      {"--tilt 0 --seeds " + quoted(dir + "/none.txt") + " g",
       dir + "/none.txt: cannot open: No such file or directory"},
      {"--tilt 0 --output-dir " + quoted(dir + "/none") + " " + quoted(grid),
       "cannot write the field-line file in " + dir + "/none: No such file or directory"},
      {"--tilt 0 --output-dir " + quoted(dir + "/bad.txt") + " " + quoted(grid),
       "cannot write the field-line file in " + dir + "/bad.txt: Not a directory"},
      {"--tilt 0 --output-dir " + quoted(dir) + " " + quoted(dir + "/wide.dat"),
       dir + "/wide.dat: a grid of 1000 x 1 x 1 cells does not fit the field-line file name (at "
             "most 999 per axis)"},
  };
  for (const Case& c : cases) {
    const ProgramRun r = run_program(TRACE_FIELD_LINES, c.args);
    EXPECT_EQ(r.status, c.message.ends_with(usage) ? 2 : 1) << c.args;
    EXPECT_EQ(r.err, "trace_field_lines: " + c.message + "\n") << c.args;
  }
  const ProgramRun missing =
      run_program(TRACE_FIELD_LINES, "--tilt 0 " + quoted(dir + "/none.dat"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            "trace_field_lines: " + dir + "/none.dat: cannot open: No such file or directory\n");
}

// A grid file cut short or holding a record that cannot be read stops the run
// with status 1, naming the file and the place, before any field-line file
// is created; so does a header the reader refuses, with a line of the
// program's own. The output directory is checked before the grid is read.
TEST(TraceFieldLines, ACutOrCorruptGridStopsNamingTheFileAndThePlace) {
  const std::string dir = scratch_dir();
  const std::string out_dir = dir + "/out";
  fs::create_directories(out_dir);
  const std::string five = "2 2 2 4\n0 0 1 1 1\n0 0 1 1 1\n0 0 1 1 1\n0 0 1 1 1\n0 0 1 1 1\n";
  // The first 10 kB of a grid of 32 cells per axis: the header announces
  // more records than the bytes left can hold, so nothing is read past it.
  const std::string whole = read_file(make_grid("--cells 32"));
  const std::string cut = whole.substr(0, whole.find(' ', 10240));  // after a whole value
  struct Case {
    std::string name, content, message;
  };
  const Case cases[] = {
      {"five.dat", five, "five.dat, line 6: the file ends after 5 of 8 cell records"},
      {"five_cut.dat", five + "0 0\n",
       "five_cut.dat, line 7: the file ends after 5 of 8 cell records"},
      {"cut32.dat", cut,
       "read_3d_grid: " + dir +
           "/cut32.dat, line 1: the header announces 32768 cells, more "
           "records than the " +
           std::to_string(cut.size()) +
           " bytes of the file can hold\n"
           "trace_field_lines: " +
           dir + "/cut32.dat: not a grid file that can be read"},
      {"letter.dat", "2 2 2 4\n0 0 1 1 1\n0 0 1 1 1\n0 x 1 1 1\n",
       "letter.dat, line 4: cell record 3 of 8: \"x\" is not a number"},
      {"null.dat", "2 2 2 4\n0 0 1 1 1\n0,,1 1 1\n",
       "null.dat, line 3: cell record 2 of 8: null value \",,\" (no value between two commas); "
       "every value must be given"},
      {"nbvec.dat", "2 2 2 5\n",
       "nbvec only 4 or 7\ntrace_field_lines: " + dir +
           "/nbvec.dat: its header gives 5 values per cell, a grid file "
           "has 4 or 7"},
      {"empty.dat", "",
       "read_3d_grid: cannot read the header of " + dir +
           "/empty.dat: end of file\ntrace_field_lines: " + dir +
           "/empty.dat: not a grid file that can be read"},
  };
  for (const Case& c : cases) {
    write_file(dir + "/" + c.name, c.content);
    const ProgramRun r = run_program(TRACE_FIELD_LINES, "--tilt 0 --output-dir " + quoted(out_dir) +
                                                            " " + quoted(dir + "/" + c.name));
    EXPECT_EQ(r.status, 1) << c.name;
    const std::string expected =
        c.message.rfind("nbvec", 0) == 0 || c.message.rfind("read_3d_grid", 0) == 0
            ? c.message + "\n"
            : "trace_field_lines: " + dir + "/" + c.message + "\n";
    EXPECT_EQ(r.err, expected) << c.name;
    EXPECT_TRUE(fs::is_empty(out_dir)) << c.name;
  }
  // The cut grid is not read at all when the output directory is wrong.
  const ProgramRun r =
      run_program(TRACE_FIELD_LINES, "--tilt 0 --output-dir " + quoted(dir + "/none") + " " +
                                         quoted(dir + "/cut32.dat"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "trace_field_lines: cannot write the field-line file in " + dir +
                       "/none: No such file or directory\n");
}

// The field-line file is never written over the grid it is traced from,
// whatever name reaches it (the same name, another path, a link), and a
// grid that is not a regular file is refused before it is read.
TEST(TraceFieldLines, NeitherItsOwnGridNorADeviceIsTraced) {
  const std::string dir = scratch_dir() + "/own";
  fs::create_directories(dir);
  const std::string name = "FL_BXZ_008008008_p00_DIP.dat";
  const std::string grid_text = read_file(make_grid("--cells 8"));
  write_file(dir + "/" + name, grid_text);
  fs::create_symlink(dir + "/" + name, dir + "/link.dat");
  struct Case {
    std::string grid, output_dir;
  };
  for (const Case& c : {Case{dir + "/" + name, dir}, Case{dir + "/../own/" + name, dir + "/"},
                        Case{dir + "/link.dat", dir}}) {
    const ProgramRun r = run_program(
        TRACE_FIELD_LINES, "--tilt 0 --output-dir " + quoted(c.output_dir) + " " + quoted(c.grid));
    EXPECT_EQ(r.status, 1) << c.grid;
    EXPECT_TRUE(r.err.ends_with("trace_field_lines: " + c.grid + ": the field-line file " +
                                c.output_dir + (c.output_dir.ends_with("/") ? "" : "/") + name +
                                " would be written over the grid itself\n"))
        << r.err;
  }
  EXPECT_EQ(read_file(dir + "/" + name), grid_text);

  for (const std::string& device : std::vector<std::string>{"/dev/zero", "/dev/null", dir}) {
    const ProgramRun r = run_program(TRACE_FIELD_LINES,
                                     "--tilt 0 --output-dir " + quoted(dir) + " " + quoted(device));
    EXPECT_EQ(r.status, 1) << device;
    EXPECT_EQ(r.err, "trace_field_lines: " + device +
                         (device == dir ? ": is a directory" : ": is not a regular file") +
                         ", not a grid file\n");
  }
}

// The output directory removed while the grid is read: the message says
// the directory is gone. The directory is removed once the tracer has the
// grid open, which it opens only after checking the directory.
TEST(TraceFieldLines, AnOutputDirectoryGoneDuringTheRunIsNamed) {
  const std::string dir = scratch_dir() + "/gone";
  const std::string out_dir = dir + "/out";
  fs::create_directories(out_dir);
  const std::string grid = make_grid("--cells 100");
  const std::string err_path = dir + "/err.txt";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = open("/dev/null", O_WRONLY);
    dup2(err, 2);
    dup2(null, 1);
    execl(TRACE_FIELD_LINES, TRACE_FIELD_LINES, "--tilt", "0", "--output-dir", out_dir.c_str(),
          grid.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Wait until the grid is open, then take the directory away.
  bool open_seen = false;
  for (int i = 0; i < 20000 && !open_seen; ++i) {
    std::error_code error;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
      std::error_code link_error;
      if (fs::read_symlink(fd.path(), link_error) == grid) open_seen = true;
    }
    if (!open_seen) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  fs::remove(out_dir);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(open_seen);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  EXPECT_EQ(read_file(err_path), "trace_field_lines: cannot write " + out_dir +
                                     "/FL_BXZ_100100100_p00_DIP.dat: the directory " + out_dir +
                                     " is gone\n");
}

// One line per seed, in seed order, whatever the number of threads: the
// file and the report are those of one thread.
TEST(TraceFieldLines, OneTwoAndThreeThreadsWriteTheSameFileAndReport) {
  const std::string grid = make_grid("--cells 40 --tilt 25 --imf 1,0,-3");
  const std::string dir = scratch_dir();
  std::string first_out, first_file;
  for (const char* threads : {"1", "2", "3"}) {
    const std::string out_dir = dir + "/threads" + threads;
    fs::create_directories(out_dir);
    ProgramRun r;
    r.status = testing_support::run_command(
        "cd " + quoted(out_dir) + " && " + quoted(TRACE_FIELD_LINES) +
            " --tilt 25 --seed-radius 1.5 --latitudes 10,80,10 --threads " + threads + " " +
            quoted(grid),
        "", r.out, r.err);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string file = read_file(out_dir + "/FL_BXZ_040040040_p25_DIP.dat");
    if (first_out.empty()) {
      first_out = r.out;
      first_file = file;
      EXPECT_EQ(read_lines(out_dir + "/FL_BXZ_040040040_p25_DIP.dat").size(), 32u);
    } else {
      EXPECT_EQ(r.out, first_out) << threads << " threads";
      EXPECT_TRUE(file == first_file) << threads << " threads: the files differ";
    }
  }
}

}  // namespace field_line_chain_test
