// The chain from a field model to a page, as a user runs it: make_dipole_grid
// writes a grid, trace_field_lines traces it into a field-line file, and the
// plotter draws that file. The dipole gives the physics check: a dipole line
// through latitude λ at radius R crosses the magnetic equator at R / cos²λ.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::scratch_dir;
using testing_support::write_file;

struct ProgramRun {
  int status;
  std::string out, err;
};

ProgramRun run(const std::string& program, const std::string& args) {
  ProgramRun r;
  r.status = testing_support::run_command("'" + program + "' " + args, "", r.out, r.err);
  return r;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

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
  const ProgramRun r = run(MAKE_DIPOLE_GRID, args + " " + quoted(path));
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
  const ProgramRun r = run(MAKE_DIPOLE_GRID, "--cells 40 --tilt 35 " + quoted(path));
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
  const ProgramRun help = run(MAKE_DIPOLE_GRID, "--help");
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
      {"--tilt 100", "--tilt: \"100\" is not a whole number of degrees from -99 to 99"},
      {"--tilt -100", "--tilt: \"-100\" is not a whole number of degrees from -99 to 99"},
      {"--tilt 1.5", "--tilt: \"1.5\" is not a whole number of degrees from -99 to 99"},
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
    const ProgramRun r = run(MAKE_DIPOLE_GRID, c.args + (c.with_file ? " " + quoted(path) : ""));
    EXPECT_EQ(r.status, 2) << c.args;  // a usage error
    EXPECT_EQ(r.err, "make_dipole_grid: " + c.message + "\nTry 'make_dipole_grid --help'.\n")
        << c.args;
    EXPECT_FALSE(fs::exists(path)) << c.args;
  }
  const ProgramRun bad_dir = run(MAKE_DIPOLE_GRID, quoted(scratch_dir() + "/none/grid.dat"));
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
  const ProgramRun version = run(MAKE_DIPOLE_GRID, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("make_dipole_grid (fieldplot) ")) << version.out;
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
        run(TRACE_FIELD_LINES, "--tilt=" + std::to_string(tilt) +
                                   " --seed-radius 4 --latitudes 20,45,5 --output-dir " +
                                   quoted(dir) + " " + quoted(grid));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string name =
        tilt == 0 ? "FL_BXZ_064064064_p00_DIP.dat" : "FL_BXZ_064064064_m20_DIP.dat";
    EXPECT_NE(r.out.find(" field-line file: " + dir + "/" + name + "\n"), std::string::npos);
    const auto lines = read_lines(dir + "/" + name);
    ASSERT_EQ(lines.size(), 48u);  // 6 latitudes, 4 seeds each, 2 directions

    const double st = std::sin(tilt * std::numbers::pi / 180),
                 ct = std::cos(tilt * std::numbers::pi / 180);
    auto z_sm = [&](const Point& p) { return p[0] * st + p[2] * ct; };
    auto x_sm = [&](const Point& p) { return p[0] * ct - p[2] * st; };
    int crossings = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const auto& line = lines[n];
      ASSERT_GE(line.size(), 2u);
      const double lat = std::atan2(z_sm(line[0]), std::fabs(x_sm(line[0])));
      const double expected = kSeedRadius / (std::cos(lat) * std::cos(lat));
      std::size_t p = 1;
      while (p < line.size() && (z_sm(line[p - 1]) < 0) == (z_sm(line[p]) < 0)) ++p;
      if (p == line.size()) {
        // Towards the pole: down to the Earth in the seed's hemisphere.
        EXPECT_LT(radius(line.back()), 1.0) << "line " << n + 1;
      } else {
        ++crossings;
        const double f = z_sm(line[p - 1]) / (z_sm(line[p - 1]) - z_sm(line[p]));
        Point c{};
        for (int a = 0; a < 3; ++a) c[a] = line[p - 1][a] + f * (line[p][a] - line[p - 1][a]);
        EXPECT_NEAR(radius(c), expected, kTolerance * expected)
            << "line " << n + 1 << ", latitude " << lat * 180 / std::numbers::pi;
      }
      // Each point carries the field there: the odd lines are traced against
      // it, the even ones along it.
      const double sense = n % 2 == 0 ? -1 : 1;
      for (std::size_t q = 1; q < line.size(); ++q) {
        double step[3], b[3], ls = 0, lb = 0, dot = 0;
        for (int a = 0; a < 3; ++a) {
          step[a] = line[q][a] - line[q - 1][a];
          b[a] = line[q][3 + a] + line[q - 1][3 + a];
          ls += step[a] * step[a];
          lb += b[a] * b[a];
          dot += step[a] * b[a];
        }
        ASSERT_GT(sense * dot / std::sqrt(ls * lb), 0.9) << "line " << n + 1 << ", point " << q;
      }
    }
    EXPECT_EQ(crossings, 24);
  }
}

TEST(TraceFieldLines, FootpointLinesAreReadBackByThePlotter) {
  const std::string grid = make_grid("--cells 48 --tilt 15 --imf 0,0,-5");
  const std::string dir = scratch_dir();
  ProgramRun r;
  r.status = testing_support::run_command(
      "cd " + quoted(dir) + " && " + quoted(TRACE_FIELD_LINES) + " --tilt 15 --label AKp grid.dat",
      "", r.out, r.err);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string path = dir + "/FL_BXZ_048048048_p15_AKp.dat";
  EXPECT_NE(r.out.find(" field-line file: ./FL_BXZ_048048048_p15_AKp.dat\n"), std::string::npos);
  EXPECT_NE(r.out.find(" tracing          48 seed points against the field, then along it\n"),
            std::string::npos);
  const auto lines = read_lines(path);
  const std::size_t at = r.out.find(" lines written:");
  ASSERT_NE(at, std::string::npos);
  const std::size_t written = std::stoul(r.out.substr(at + 15, 12));
  EXPECT_EQ(written, lines.size());
  // Every footpoint, on the Earth's surface and not a hair below it as the
  // tracer measures it, starts at least one line; none is a mere step into
  // the Earth.
  auto float_radius = [](const Point& p) {
    const auto x = static_cast<float>(p[0]), y = static_cast<float>(p[1]),
               z = static_cast<float>(p[2]);
    return std::sqrt(x * x + (y * y + z * z));
  };
  std::vector<std::array<double, 3>> starts;
  for (const auto& line : lines) {
    ASSERT_GE(line.size(), 2u);
    EXPECT_FALSE(line.size() == 2 && radius(line[1]) < 1.0);
    EXPECT_GE(float_radius(line[0]), 1.0f);
    EXPECT_LT(radius(line[0]), 1.0 + 1e-6);
    const std::array<double, 3> s{line[0][0], line[0][1], line[0][2]};
    if (std::find(starts.begin(), starts.end(), s) == starts.end()) starts.push_back(s);
  }
  EXPECT_EQ(starts.size(), 48u);
  EXPECT_EQ(plot(path), static_cast<int>(lines.size()));
}

TEST(TraceFieldLines, SeedFileGivesTwoLinesPerSeedInsideTheGrid) {
  const std::string grid = make_grid("--cells 32 --tilt -35");
  const std::string dir = scratch_dir();
  write_file(dir + "/seeds.txt", "5 0 3\n-8, 0, -2   extra text\n25 0\n0\n");
  const ProgramRun r =
      run(TRACE_FIELD_LINES, "--tilt -35 --seeds " + quoted(dir + "/seeds.txt") + " --output-dir " +
                                 quoted(dir) + " " + quoted(grid));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(" seed 3 of 3 at (  25.000,   0.000,   0.000): against the field 0 points "
                       "(skipped), along it 0 points (skipped)\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(" lines written:           4\n traces skipped:           2 (fewer than 2 "
                       "points, or straight into the inner sphere)\n"),
            std::string::npos)
      << r.out;
  const std::string path = dir + "/FL_BXZ_032032032_m35_DIP.dat";
  const auto lines = read_lines(path);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0][0], (Point{5, 0, 3, lines[0][0][3], lines[0][0][4], lines[0][0][5]}));
  EXPECT_EQ(lines[2][0], (Point{-8, 0, -2, lines[2][0][3], lines[2][0][4], lines[2][0][5]}));
  EXPECT_EQ(plot(path), 4);
}

TEST(TraceFieldLines, HelpAndErrors) {
  const ProgramRun help = run(TRACE_FIELD_LINES, "-h");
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
  write_file(dir + "/empty.txt", "\n");
  const std::string usage = "\nTry 'trace_field_lines --help'.";
  struct Case {
    std::string args, message;
  };
  const Case cases[] = {
      {quoted(grid), "--tilt is required: the grid file does not carry the dipole tilt" + usage},
      {"--tilt 100 g", "--tilt: \"100\" is not a whole number of degrees from -99 to 99" + usage},
      {"--tilt x g", "--tilt: \"x\" is not a whole number of degrees from -99 to 99" + usage},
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
      {"--tilt 0 --latitudes 0,80,0.1 g",
       "--latitudes: 0,80,0.1 gives more than 625 latitudes (the plotter reads at most 5000 "
       "lines)" +
           usage},
      {"--tilt 0 --label AB g", "--label: \"AB\" is not 3 letters or digits" + usage},
      {"--tilt 0 --label A/B g", "--label: \"A/B\" is not 3 letters or digits" + usage},
      {"--tilt 0 --seeds s --seed-radius 2 g",
       "--latitudes and --seed-radius place the default seeds, not those of --seeds" + usage},
      {"--tilt 0", "no grid file given" + usage},
      {"--tilt 0 a b", "more than one grid file given" + usage},
      {"--tilt 0 --seeds " + quoted(dir + "/bad.txt") + " g",
       dir + "/bad.txt, line 2: \"x\" is not a number"},
      {"--tilt 0 --seeds " + quoted(dir + "/cut.txt") + " g",
       dir + "/cut.txt: end of file inside seed point 2"},
      {"--tilt 0 --seeds " + quoted(dir + "/empty.txt") + " g", dir + "/empty.txt: no seed point"},
      {"--tilt 0 --seeds " + quoted(dir + "/none.txt") + " g",
       dir + "/none.txt: cannot open: No such file or directory"},
      {"--tilt 0 --output-dir " + quoted(dir + "/none") + " " + quoted(grid),
       "cannot write " + dir + "/none/FL_BXZ_004004004_p00_DIP.dat: No such file or directory"},
      {"--tilt 0 --output-dir " + quoted(dir) + " " + quoted(dir + "/wide.dat"),
       dir + "/wide.dat: a grid of 1000 x 1 x 1 cells does not fit the field-line file name (at "
             "most 999 per axis)"},
  };
  for (const Case& c : cases) {
    const ProgramRun r = run(TRACE_FIELD_LINES, c.args);
    EXPECT_EQ(r.status, c.message.ends_with(usage) ? 2 : 1) << c.args;
    EXPECT_EQ(r.err, "trace_field_lines: " + c.message + "\n") << c.args;
  }
  const ProgramRun missing = run(TRACE_FIELD_LINES, "--tilt 0 " + quoted(dir + "/none.dat"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            "trace_field_lines: " + dir + "/none.dat: cannot open: No such file or directory\n");
}

}  // namespace
