// The plotter as a user runs it: the real binary, a file name on standard
// input, a field-line file beside which the page is written. Standard output
// and the document are compared with reviewed golden files (clock masked).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/test_support.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;

struct PlotterRun {
  int status;
  std::string out, err, ps_path;
};

// Copies the fixture (or writes `content`) into a scratch directory and runs
// the plotter there, the file name typed without its directory, so that the
// output does not depend on where the scratch directory lies.
PlotterRun run_plotter(const std::string& fixture_name, const std::string& content = "") {
  const std::string dir = testing_support::scratch_dir();
  const std::string path = dir + "/" + fixture_name;
  if (content.empty())
    fs::copy_file(std::string(FIELDPLOT_SOURCE_DIR) + "/tests/e2e/fixtures/" + fixture_name, path,
                  fs::copy_options::overwrite_existing);
  else
    testing_support::write_file(path, content);
  PlotterRun r;
  r.status = testing_support::run_command("cd '" + dir + "' && " + PLOT_FIELD_LINES_XZ,
                                          fixture_name + "\n", r.out, r.err);
  r.ps_path = path.substr(0, path.size() - 4) + ".ps";
  return r;
}

// Output with the clock masked.
std::string normalised(const std::string& text) { return testing_support::mask_clock(text); }

// The pen moves of a document, in PostScript points.
struct Point {
  double x, y;
};
std::vector<Point> path_points(const std::string& ps, const std::string& command) {
  std::vector<Point> points;
  std::istringstream in(ps);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    double x = 0, y = 0;
    std::string stp, cmd;
    if ((l >> x >> y >> stp >> cmd) && stp == "STP" && cmd == command) points.push_back({x, y});
  }
  return points;
}

// Page point of a figure point of the plotter's figure, in PostScript points.
Point figure_to_points(double fx, double fz) {
  const double px = 1.7 + (fx + 20) * 18 / 40, py = 4.5 + (fz + 20) * 18 / 40;
  return {(px + 0.8) * 28.346457, (py + 0.8) * 28.346457};
}

TEST(EndToEnd, FileFormatCasesGolden) {
  const PlotterRun r = run_plotter("FL_BXZ_160160160_p15_fmt.dat");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The typed name is echoed with all its 255 characters.
  EXPECT_EQ(testing_support::split_lines(r.out).at(3).size(), 256u);
  testing_support::expect_matches_golden(normalised(r.out), "tests/e2e/golden/fmt.out");
  testing_support::expect_matches_golden(normalised(read_file(r.ps_path)),
                                         "tests/e2e/golden/fmt.ps");
  testing_support::expect_ghostscript_accepts(r.ps_path);
}

TEST(EndToEnd, EmptyFileGivesZeroCounts) {
  const PlotterRun r = run_plotter("FL_BXZ_160160160_p00_AKp.dat", " \n\n   \t  \n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\n nb lus    =           0\n nb elimine=           0\n"
                       " nb plot   =           0\n"),
            std::string::npos);
  EXPECT_EQ(r.out.find("% n="), std::string::npos);
  testing_support::expect_ghostscript_accepts(r.ps_path);
}

// Every kept line is counted in "nb plot", with or without points, so that
// nb lus - nb elimine = nb plot; a line without points draws nothing.
TEST(EndToEnd, KeptLinesWithoutPointsAreCounted) {
  const std::string two_lines = "3\n-10 0 0 5 0 0\n-10 0 1 5 0 0\n-10 0 2 5 0 0\n"
                                "3\n10 0 0 5 0 0\n10 0 1 5 0 0\n10 0 2 5 0 0\n";
  const PlotterRun r = run_plotter("FL_BXZ_160160160_p00_AKp.dat", "0\n" + two_lines);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\n nb lus    =           3\n nb elimine=           0\n"
                       " nb plot   =           3\n"),
            std::string::npos)
      << r.out;
  testing_support::expect_ghostscript_accepts(r.ps_path);
  const std::string with_empty_line = normalised(read_file(r.ps_path));
  const PlotterRun without = run_plotter("FL_BXZ_160160160_p00_AKp.dat", two_lines);
  ASSERT_EQ(without.status, 0) << without.err;
  EXPECT_EQ(with_empty_line, normalised(read_file(without.ps_path)));
}

TEST(EndToEnd, MissingFileIsAnErrorAndCreatesNothing) {
  const std::string dir = testing_support::scratch_dir();
  const std::string path = dir + "/FL_BXZ_160160160_p00_AKp.dat";
  std::string out, err;
  const int status = testing_support::run_command(PLOT_FIELD_LINES_XZ, path + "\n", out, err);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, "plot_field_lines_xz: " + path + ": cannot open: No such file or directory\n");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(fs::exists(dir + "/FL_BXZ_160160160_p00_AKp.ps"));
  EXPECT_NE(out.find(" valdip=  0.0\n"), std::string::npos);
  EXPECT_EQ(out.find("PELTALIB"), std::string::npos);
}

TEST(EndToEnd, TiltThatIsNotAnIntegerStopsBeforeTheDocument) {
  const PlotterRun r = run_plotter("FL_BXZ_160160160_pab_AKp.dat", "0\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "plot_field_lines_xz: FL_BXZ_160160160_pab_AKp.dat: characters 19-20 of the "
                   "file name, \"ab\", are not the tilt angle in whole degrees\n");
  EXPECT_FALSE(fs::exists(r.ps_path));
}

TEST(EndToEnd, NoAnswerOnStandardInput) {
  std::string out, err;
  const int status = testing_support::run_command(PLOT_FIELD_LINES_XZ, "", out, err);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, "plot_field_lines_xz: no field-line file name on standard input\n");
}

// Input errors name the file and the line; the document already begun is
// closed so that it stays valid PostScript.
TEST(EndToEnd, InputErrorsNameFileAndLine) {
  struct Case {
    std::string content;
    std::string message;  // after "<path>"
  };
  const Case cases[] = {
      {"2\n1 0 2 10 0 0\n1 0 x2 10 0 0\n", ", line 3: \"x2\" is not a number"},
      {"2\n1 0 2 10 0 0\n1 0 2\n", ": end of file after line 3, inside field line 1 (point 2 of 2)"},
      {"1\n1 0 2 10 0 0\n2001\n", ", line 3: field line 2 has 2001 points, more than the 2000 a line "
                                  "may hold"},
      {"1.5\n1 0 2 10 0 0\n", ", line 1: \"1.5\" is not a point count"},
      {"1\n1 0 1e40 10 0 0\n", ", line 2: \"1e40\" is not a number"},
      {"1\n1 0 nan 10 0 0\n", ", line 2: \"nan\" is not a number"},
      {"1\n1 0 inf 10 0 0\n", ", line 2: \"inf\" is not a number"},
      {std::string("1\n1 0 2\0 10 0 0\n", 17), ", line 2: \"2\\x00\" is not a number"},
      {"1\n" + std::string(100000, '7') + " 0 0 0 0 0\n",
       ", line 2: \"" + std::string(64, '7') + "...\" is not a number"},
  };
  for (const auto& c : cases) {
    const PlotterRun r = run_plotter("FL_BXZ_160160160_p00_bad.dat", c.content);
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_EQ(r.err, "FL_BXZ_160160160_p00_bad.dat" + c.message + "\n");
    const std::string ps = read_file(r.ps_path);
    EXPECT_NE(ps.find("%%EOF"), std::string::npos);
    testing_support::expect_ghostscript_accepts(r.ps_path);
  }
}

// A line holds at most 2000 points: 2000 are read and drawn (2001 is an
// input error, above).
TEST(EndToEnd, FieldLineOfTwoThousandPointsIsRead) {
  std::string line = "2000\n";
  for (int i = 0; i < 2000; ++i) line += std::to_string(i % 40 - 20) + " 0 1 20 0 0\n";
  const PlotterRun r = run_plotter("FL_BXZ_160160160_p00_max.dat", line + "1\n0 0 0 0 0 0\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(" nb lus    =           2\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" nb plot   =           2\n"), std::string::npos) << r.out;
  testing_support::expect_ghostscript_accepts(r.ps_path);
}

TEST(EndToEnd, FiveThousandLinesAreReadAndOneMoreStops) {
  std::string lines;
  for (int i = 0; i < 5000; ++i) lines += "1\n0.5 0 0.5 20 0 0\n";
  const PlotterRun ok = run_plotter("FL_BXZ_160160160_p00_max.dat", lines);
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_NE(ok.out.find(" nb lus    =        5000\n"), std::string::npos);
  const PlotterRun over = run_plotter("FL_BXZ_160160160_p00_max.dat", lines + "1\n0 0 0 0 0 0\n");
  EXPECT_EQ(over.status, 1);
  EXPECT_EQ(over.err, "***pb\n");
  EXPECT_EQ(over.out.find("nb lus"), std::string::npos);
  testing_support::expect_ghostscript_accepts(over.ps_path);
}

TEST(EndToEnd, ExtremeValuesNeverReachTheDocumentAsNonNumbers) {
  const PlotterRun r = run_plotter("FL_BXZ_160160160_p00_AKp.dat",
                                   "3\n-0 -0 -0 -0 -0 -0\n1e30 0 -1e30 3e38 3e38 3e38\n"
                                   "1e-50 0 5 1e20 0 0\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string ps = read_file(r.ps_path);
  for (const char* bad : {"nan", "NaN", "inf", "Inf", "**"}) EXPECT_EQ(ps.find(bad), std::string::npos) << bad;
  testing_support::expect_ghostscript_accepts(r.ps_path);
}

TEST(EndToEnd, QuantityLetterJScalesTheMagnitudes) {
  const std::string line = "2\n0 0 1 5 0 0\n1 0 1 5 0 0\n";
  const PlotterRun b = run_plotter("FL_BXZ_160160160_p00_AKp.dat", line);
  const PlotterRun j = run_plotter("FL_JXZ_160160160_p00_AKp.dat", line);
  ASSERT_EQ(b.status, 0);
  ASSERT_EQ(j.status, 0);
  // 5 nT is the weakest band; 250 nT (5 x 50) the next to strongest.
  EXPECT_NE(read_file(b.ps_path).find(" 0.67 1.00 1.00 sethsbcolor"), std::string::npos);
  EXPECT_NE(read_file(j.ps_path).find(" 0.94 1.00 1.00 sethsbcolor"), std::string::npos);
}

}  // namespace

namespace {

std::string common_field(int value) {
  std::string s = std::to_string(value);
  return std::string(12 - s.size(), ' ') + s;
}

std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST(EndToEnd, BundledExampleGolden) {
  const std::string name = "FL_BXZ_160160160_m20_AKp.dat";
  const std::string dir = testing_support::scratch_dir();
  fs::copy_file(std::string(FIELDPLOT_SOURCE_DIR) + "/examples/" + name, dir + "/" + name,
                fs::copy_options::overwrite_existing);
  PlotterRun r;
  r.status = testing_support::run_command("cd '" + dir + "' && " + PLOT_FIELD_LINES_XZ,
                                          name + "\n", r.out, r.err);
  ASSERT_EQ(r.status, 0) << r.err;
  testing_support::expect_matches_golden(normalised(r.out), "tests/e2e/golden/example.out");
  testing_support::expect_matches_golden(
      normalised(read_file(dir + "/FL_BXZ_160160160_m20_AKp.ps")), "tests/e2e/golden/example.ps");
  testing_support::expect_ghostscript_accepts(dir + "/FL_BXZ_160160160_m20_AKp.ps");
}

// The selection and the colour changes recomputed from the file by a reader
// and rules written independently of the program.
TEST(EndToEnd, BundledExampleCountsAgreeWithAnIndependentRecount) {
  std::ifstream in(std::string(FIELDPLOT_SOURCE_DIR) + "/examples/FL_BXZ_160160160_m20_AKp.dat");
  struct Line {
    std::vector<float> x, z, b;
  };
  std::vector<Line> lines;
  int count = 0;
  while (in >> count) {
    Line l;
    for (int i = 0; i < count; ++i) {
      float v[6];
      for (float& value : v) in >> value;
      l.x.push_back(v[0]);
      l.z.push_back(v[2]);
      l.b.push_back(std::sqrt((v[3] * v[3] + v[4] * v[4]) + v[5] * v[5]));
    }
    lines.push_back(l);
  }
  // A line is dropped when its two-thirds point lies within 0.6 (0.3 far out
  // on the day side) of that of an earlier kept line.
  auto two_thirds = [](const Line& l) {
    const std::size_t k = (2 * l.x.size()) / 3 - 1;
    return std::pair{l.x[k], l.z[k]};
  };
  std::vector<bool> kept(lines.size(), true);
  int dropped = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (lines[n].x.size() < 3) continue;
    const auto [xn, zn] = two_thirds(lines[n]);
    for (std::size_t l = 0; l < n; ++l) {
      if (!kept[l] || lines[l].x.size() < 3) continue;
      const auto [xl, zl] = two_thirds(lines[l]);
      float d = std::hypot(xl - xn, zl - zn);
      const float mean_r = (std::hypot(xl, zl) + std::hypot(xn, zn)) * 0.5f;
      if (mean_r > 11.5f && (xl + xn) * 0.5f > 3.0f) d = 2 * d;
      if (d <= 0.6f) {
        kept[n] = false;
        ++dropped;
        break;
      }
    }
  }
  // Colour commands: one per change of band along the kept lines, the hue
  // of the previous segment starting at 1.0.
  auto band = [](float b) {
    const float edges[] = {10, 30, 60, 125, 250, 500};
    int k = 0;
    while (k < 6 && b >= edges[k]) ++k;
    return k;
  };
  int changes = 0, previous = 6, drawn = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (!kept[n]) continue;
    ++drawn;
    for (std::size_t i = 1; i < lines[n].x.size(); ++i) {
      const int k = band(lines[n].b[i]);
      if (k != previous) ++changes;
      previous = k;
    }
  }
  const std::string name = "FL_BXZ_160160160_m20_AKp.dat";
  const std::string dir = testing_support::scratch_dir();
  fs::copy_file(std::string(FIELDPLOT_SOURCE_DIR) + "/examples/" + name, dir + "/" + name,
                fs::copy_options::overwrite_existing);
  std::string out, err;
  ASSERT_EQ(testing_support::run_command("cd '" + dir + "' && " + PLOT_FIELD_LINES_XZ, name + "\n",
                                         out, err),
            0);
  EXPECT_NE(out.find("\n nb elimine=" + common_field(dropped) + "\n nb plot   =" +
                     common_field(drawn) + "\n"),
            std::string::npos)
      << dropped << " " << drawn;
  // The fixed parts set one colour by hue: the magnetopause.
  EXPECT_EQ(count_of(read_file(dir + "/FL_BXZ_160160160_m20_AKp.ps"), "sethsbcolor"),
            static_cast<std::size_t>(changes) + 1);
}

TEST(EndToEnd, PageWithoutFieldLinesHoldsEveryFixedPart) {
  const PlotterRun r = run_plotter("FL_BXZ_160160160_p00_AKp.dat", "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string ps = read_file(r.ps_path);
  const char* parts[] = {
      "(FL_BXZ_160160160_p00_AKp.ps)",  // title
      " 0.90 0.90 0.90 setrgbcolor",      // inside the magnetopause
      " 1.00 1.00 0.90 setrgbcolor",      // outside
      " 0.11 1.00 1.00 sethsbcolor",      // the magnetopause, orange
      " 0.00 1.00 0.00 setrgbcolor",      // the bow shock, green
      "%PELTALIB: begin pfiggrax",        "%PELTALIB: begin pfiggray",
      "(X GSM)",                          "(Z GSM)",
      "( theta=  0.0)",                   // caption
      " 0.00 0.00 1.00 setrgbcolor",      // dipole-axis arrow, blue
      " 1.00 0.00 0.00 setrgbcolor",      // equator arrow, red
      " 0.00 1.00 1.00 setrgbcolor",      // night half of the Earth, cyan
      " 1.00 1.00 0.00 setrgbcolor",      // day half, yellow
  };
  for (const char* part : parts) EXPECT_NE(ps.find(part), std::string::npos) << part;
  EXPECT_EQ(count_of(ps, "%PELTALIB: begin pfigfra_"), 2u);
  EXPECT_EQ(count_of(ps, "\nfill\n"), 6u);  // two zones, two arrows, two halves of the Earth
  testing_support::expect_ghostscript_accepts(r.ps_path);
}

TEST(EndToEnd, ArrowsPointAlongTheDipoleAxisAndTheEquator) {
  for (const auto& [name, tilt] : {std::pair{"FL_BXZ_160160160_p00_AKp.dat", 0.0},
                                   {"FL_BXZ_160160160_m35_AKp.dat", -35.0}}) {
    const PlotterRun r = run_plotter(name, "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto points = path_points(read_file(r.ps_path), "lineto");
    for (const double angle : {90.0 - tilt, -tilt}) {
      const double a = angle * M_PI / 180;
      const Point tip = figure_to_points(11 * std::cos(a), 11 * std::sin(a));
      // The tip is drawn twice: in the filled arrow and in its outline.
      int found = 0;
      for (const auto& p : points)
        if (std::fabs(p.x - tip.x) < 0.02 && std::fabs(p.y - tip.y) < 0.02) ++found;
      EXPECT_EQ(found, 2) << name << " arrow at " << angle << " degrees";
    }
  }
}

}  // namespace
