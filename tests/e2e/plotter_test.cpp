// The plotter as a user runs it: the real binary, a file name on standard
// input, a field-line file beside which the page is written. Standard output
// and the document are compared with reviewed golden files (clock masked).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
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

// The name under which a stopped run keeps its unfinished page.
std::string unfinished(const std::string& ps_path) {
  return ps_path.substr(0, ps_path.size() - 3) + ".partial.ps";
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
  const std::string two_lines =
      "3\n-10 0 0 5 0 0\n-10 0 1 5 0 0\n-10 0 2 5 0 0\n"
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
  EXPECT_EQ(r.err,
            "plot_field_lines_xz: FL_BXZ_160160160_pab_AKp.dat: characters 19-20 of the "
            "file name, \"ab\", are not the tilt angle in whole degrees\n");
  EXPECT_FALSE(fs::exists(r.ps_path));
}

TEST(EndToEnd, NoAnswerOnStandardInput) {
  std::string out, err;
  const int status = testing_support::run_command(PLOT_FIELD_LINES_XZ, "", out, err);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, "plot_field_lines_xz: no field-line file name on standard input\n");
}

// A failed run whose name maps to an existing page leaves that page as it
// was and keeps its own, closed and valid, under a name that says so.
TEST(EndToEnd, FailedRunLeavesTheExistingPageUntouched) {
  const PlotterRun good =
      run_plotter("FL_BXZ_160160160_p00_NBZ.dat", "2\n1 0 2 10 0 0\n3 0 2 20 0 0\n");
  ASSERT_EQ(good.status, 0) << good.err;
  const std::string page = read_file(good.ps_path);
  const PlotterRun bad =
      run_plotter("FL_BXZ_160160160_p00_NBZ.txt", "2\n1 0 2 10 0 0\n1 0 x 1 0 0\n");
  ASSERT_EQ(bad.ps_path, good.ps_path);
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err,
            "FL_BXZ_160160160_p00_NBZ.txt, line 3: \"x\" is not a number\n"
            "the unfinished file is kept as FL_BXZ_160160160_p00_NBZ.partial.ps; "
            "FL_BXZ_160160160_p00_NBZ.ps is left as it was\n");
  EXPECT_EQ(read_file(good.ps_path), page);
  const std::string partial = read_file(unfinished(good.ps_path));
  EXPECT_NE(partial.find("%%Title: FL_BXZ_160160160_p00_NBZ.ps\n"), std::string::npos);
  EXPECT_TRUE(partial.ends_with("%%EOF\n"));
  testing_support::expect_ghostscript_accepts(unfinished(good.ps_path));
  // Nothing else is left beside them.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(fs::path(good.ps_path).parent_path()))
    if (e.path().extension() == ".ps") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"FL_BXZ_160160160_p00_NBZ.partial.ps",
                                             "FL_BXZ_160160160_p00_NBZ.ps"}));
}

// Only a readable regular file is a field-line file: anything else is
// refused, by name, before any output is created.
TEST(EndToEnd, InputThatIsNotARegularFileIsRefusedBeforeAnyOutput) {
  const std::string dir = testing_support::scratch_dir() + "/top";
  fs::create_directories(dir + "/work");
  fs::create_directories(dir + "/runs");
  const std::pair<const char*, const char*> cases[] = {
      {"work/", "plot_field_lines_xz: work/: is a directory, not a field-line file\n"},
      {"runs", "plot_field_lines_xz: runs: is a directory, not a field-line file\n"},
      {"/dev/null",
       "plot_field_lines_xz: /dev/null: is not a regular file, not a field-line file\n"},
  };
  for (const auto& [typed, message] : cases) {
    std::string out, err;
    const int status = testing_support::run_command("cd '" + dir + "' && " + PLOT_FIELD_LINES_XZ,
                                                    std::string(typed) + "\n", out, err);
    EXPECT_EQ(status, 1) << typed;
    EXPECT_EQ(err, message);
    EXPECT_EQ(out.find("PELTALIB"), std::string::npos) << typed;
  }
  // work/ once gave w.ps beside it, runs a file named .ps: nothing now.
  std::vector<std::string> created;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file()) created.push_back(e.path().string());
  }
  EXPECT_EQ(created, std::vector<std::string>{});
}

TEST(EndToEnd, EmptyNameSaysNoNameWasGiven) {
  for (const char* typed : {"\n", "    \n"}) {
    std::string out, err;
    const int status = testing_support::run_command(
        "cd '" + testing_support::scratch_dir() + "' && " + PLOT_FIELD_LINES_XZ, typed, out, err);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "plot_field_lines_xz: no field-line file name was given\n");
    EXPECT_EQ(out.find("PELTALIB"), std::string::npos);
  }
}

// A name that does not carry the tilt as the pattern says still gives a
// page; a warning names the tilt taken.
TEST(EndToEnd, NameFieldsThatDoNotFollowThePatternAreNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {"FL_BXZ_160160160_M15_AKp.dat",
       "character 18 of the file name, \"M\", is not the sign letter p or m: the tilt is taken as "
       "+15 degrees\n"},
      {"FL_BXZ_160160160_m-5_AKp.dat",
       "characters 19-20 of the file name, \"-5\", are not two digits: the tilt is taken as +5 "
       "degrees\n"},
      {"FL_BXZ_160160160_p 7_AKp.dat",
       "characters 19-20 of the file name, \" 7\", are not two digits: the tilt is taken as +7 "
       "degrees\n"},
      {"lines.dat",
       "the file name, 9 characters long, ends before the tilt at characters 18-20 (p or m, then "
       "two digits): the tilt is taken as 0 degrees\n"},
      {"FL_BXZ_160160160_m20_AKp.dat", ""},
  };
  for (const auto& [name, warning] : cases) {
    // One line of one point, at the Earth's centre: a file that holds a line.
    const PlotterRun r = run_plotter(name, "1\n0 0 0 1 1 1\n");
    EXPECT_EQ(r.status, 0) << name;
    EXPECT_EQ(r.err, *warning == '\0'
                         ? std::string()
                         : "plot_field_lines_xz: warning: " + std::string(name) + ": " + warning);
  }
}

// A title wider than the page (a long path) would run off both sides and
// lose the tilt and the label: the page then shows the last component.
TEST(EndToEnd, TitleTooWideForThePageIsItsLastComponent) {
  std::string dir = testing_support::scratch_dir();
  while (dir.size() < 90) dir += "/a_rather_long_directory_name";
  fs::create_directories(dir);
  const std::string name = "FL_BXZ_160160160_m20_AKp";
  testing_support::write_file(dir + "/" + name + ".dat", "\n");
  std::string out, err;
  ASSERT_EQ(
      testing_support::run_command(PLOT_FIELD_LINES_XZ, dir + "/" + name + ".dat\n", out, err), 0)
      << err;
  const std::string ps = read_file(dir + "/" + name + ".ps");
  EXPECT_NE(ps.find("(" + name + ".ps) "), std::string::npos);
  EXPECT_EQ(ps.find("(" + dir), std::string::npos);
  EXPECT_NE(ps.find("%%Title: " + dir + "/" + name + ".ps\n"), std::string::npos);
  // The title's box lies within the page.
  for (const auto& l : testing_support::split_lines(ps)) {
    if (l.rfind("%%BoundingBox: ", 0) == 0) {
      std::istringstream box(l.substr(15));
      int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
      box >> x1 >> y1 >> x2 >> y2;
      EXPECT_GE(x1, 0) << l;
      EXPECT_LE(x2, 595) << l;
    }
  }
  testing_support::expect_ghostscript_accepts(dir + "/" + name + ".ps");
}

// Input errors name the file and the line; the document already begun is
// closed so that it stays valid PostScript, and kept under its unfinished
// name.
TEST(EndToEnd, InputErrorsNameFileAndLine) {
  struct Case {
    std::string content;
    std::string message;  // after "<path>"
  };
  const Case cases[] = {
      {"2\n1 0 2 10 0 0\n1 0 x2 10 0 0\n", ", line 3: \"x2\" is not a number"},
      {"2\n1 0 2 10 0 0\n1 0 2\n",
       ": end of file after line 3, inside field line 1 (point 2 of 2)"},
      {"1\n1 0 2 10 0 0\n2001\n",
       ", line 3: field line 2 has 2001 points, more than the 2000 a line "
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
    EXPECT_EQ(r.err, "FL_BXZ_160160160_p00_bad.dat" + c.message +
                         "\nthe unfinished file is kept as FL_BXZ_160160160_p00_bad.partial.ps\n");
    EXPECT_FALSE(fs::exists(r.ps_path));
    const std::string partial = unfinished(r.ps_path);
    EXPECT_TRUE(read_file(partial).ends_with("%%EOF\n"));
    testing_support::expect_ghostscript_accepts(partial);
    fs::remove(partial);
  }
}

// A field-line file whose writer compressed repeated values (r*c) draws the
// page of the file written out in full; a null value stops the run, naming
// the file, the line and the text, where it used to shift every later value.
TEST(EndToEnd, RepeatCountsAndNullValues) {
  const PlotterRun full = run_plotter("FL_BXZ_160160160_p00_rep.dat",
                                      "3\n1 0 2 10 0 0\n1 0 2 10 0 0\n0.5 0.5 0 0 0 20\n"
                                      "2\n-3 0 0 0 0 0\n-3 1 0 0 0 0\n");
  ASSERT_EQ(full.status, 0) << full.err;
  const std::string full_out = normalised(full.out), full_ps = normalised(read_file(full.ps_path));
  const PlotterRun compressed = run_plotter("FL_BXZ_160160160_p00_rep.dat",
                                            "3\n1 0 2 10 2*0\n1,0,2,10,0,0\n2*0.5 3*0 20\n"
                                            "2 2*7\n-3 5*0 9\n-3 1 4*0\n");
  ASSERT_EQ(compressed.status, 0) << compressed.err;
  EXPECT_EQ(normalised(compressed.out), full_out);
  EXPECT_EQ(normalised(read_file(compressed.ps_path)), full_ps);

  const std::string nulls = "; every value must be given";
  const std::pair<std::string, std::string> cases[] = {
      {"1\n0.5,0.0,,1.25 0 0\n",
       ", line 2: null value \",,\" (no value between two commas)" + nulls},
      {"1\n0.5 0.0 1, ,1.25 0\n",
       ", line 2: null value \", ,\" (no value between two commas)" + nulls},
      {"1\n0.5 0.0 1 2*\n",
       ", line 2: null value \"2*\" (a repeat count without its value)" + nulls},
      {"1\n0.5 0 1 2 3 4\n,2\n",
       ", line 3: null value \",\" (a comma before the first value)" + nulls},
  };
  for (const auto& [content, message] : cases) {
    const PlotterRun r = run_plotter("FL_BXZ_160160160_p00_bad.dat", content);
    EXPECT_EQ(r.status, 1) << content;
    EXPECT_EQ(r.err, "FL_BXZ_160160160_p00_bad.dat" + message +
                         "\nthe unfinished file is kept as FL_BXZ_160160160_p00_bad.partial.ps\n");
    EXPECT_FALSE(fs::exists(r.ps_path));
    const std::string partial = unfinished(r.ps_path);
    testing_support::expect_ghostscript_accepts(partial);
    fs::remove(partial);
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
  const std::string ok_page = read_file(ok.ps_path);
  const PlotterRun over = run_plotter("FL_BXZ_160160160_p00_max.dat", lines + "1\n0 0 0 0 0 0\n");
  EXPECT_EQ(over.status, 1);
  EXPECT_EQ(over.err,
            "***pb\n"
            "FL_BXZ_160160160_p00_max.dat, line 10001: the file holds more than 5000 "
            "field lines, the most the plotter reads\n"
            "the unfinished file is kept as FL_BXZ_160160160_p00_max.partial.ps; "
            "FL_BXZ_160160160_p00_max.ps is left as it was\n");
  EXPECT_EQ(over.out.find("nb lus"), std::string::npos);
  EXPECT_EQ(read_file(over.ps_path), ok_page);
  testing_support::expect_ghostscript_accepts(unfinished(over.ps_path));
}

TEST(EndToEnd, ExtremeValuesNeverReachTheDocumentAsNonNumbers) {
  const PlotterRun r = run_plotter("FL_BXZ_160160160_p00_AKp.dat",
                                   "3\n-0 -0 -0 -0 -0 -0\n1e30 0 -1e30 3e38 3e38 3e38\n"
                                   "1e-50 0 5 1e20 0 0\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string ps = read_file(r.ps_path);
  for (const char* bad : {"nan", "NaN", "inf", "Inf", "**"})
    EXPECT_EQ(ps.find(bad), std::string::npos) << bad;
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
  r.status = testing_support::run_command("cd '" + dir + "' && " + PLOT_FIELD_LINES_XZ, name + "\n",
                                          r.out, r.err);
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
  // Colour commands: one for the first segment drawn, then one per change of
  // band along the kept lines.
  auto band = [](float b) {
    const float edges[] = {10, 30, 60, 125, 250, 500};
    int k = 0;
    while (k < 6 && b >= edges[k]) ++k;
    return k;
  };
  int changes = 0, previous = -1, drawn = 0;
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
  EXPECT_NE(out.find("\n nb elimine=" + common_field(dropped) +
                     "\n nb plot   =" + common_field(drawn) + "\n"),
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
      " 0.90 0.90 0.90 setrgbcolor",    // inside the magnetopause
      " 1.00 1.00 0.90 setrgbcolor",    // outside
      " 0.11 1.00 1.00 sethsbcolor",    // the magnetopause, orange
      " 0.00 1.00 0.00 setrgbcolor",    // the bow shock, green
      "%PELTALIB: begin pfiggrax",
      "%PELTALIB: begin pfiggray",
      "(X GSM)",
      "(Z GSM)",
      "( theta=  0.0)",               // caption
      " 0.00 0.00 1.00 setrgbcolor",  // dipole-axis arrow, blue
      " 1.00 0.00 0.00 setrgbcolor",  // equator arrow, red
      " 0.00 1.00 1.00 setrgbcolor",  // night half of the Earth, cyan
      " 1.00 1.00 0.00 setrgbcolor",  // day half, yellow
  };
  for (const char* part : parts) EXPECT_NE(ps.find(part), std::string::npos) << part;
  EXPECT_EQ(count_of(ps, "%PELTALIB: begin pfigfra_"), 2u);
  EXPECT_EQ(count_of(ps, "\nfill\n"), 6u);  // two zones, two arrows, two halves of the Earth
  testing_support::expect_ghostscript_accepts(r.ps_path);
}

TEST(EndToEnd, ArrowsPointAlongTheDipoleAxisAndTheEquator) {
  for (const auto& [name, tilt] :
       {std::pair{"FL_BXZ_160160160_p00_AKp.dat", 0.0}, {"FL_BXZ_160160160_m35_AKp.dat", -35.0}}) {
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
