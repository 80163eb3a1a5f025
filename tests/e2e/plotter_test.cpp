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

// Copies the fixture into a scratch directory and runs the plotter on it.
PlotterRun run_plotter(const std::string& fixture_name, const std::string& content = "") {
  const std::string dir = testing_support::scratch_dir();
  const std::string path = dir + "/" + fixture_name;
  if (content.empty())
    fs::copy_file(std::string(FIELDPLOT_SOURCE_DIR) + "/tests/e2e/fixtures/" + fixture_name, path,
                  fs::copy_options::overwrite_existing);
  else
    testing_support::write_file(path, content);
  PlotterRun r;
  r.status = testing_support::run_command(PLOT_FIELD_LINES_XZ, path + "\n", r.out, r.err);
  r.ps_path = path.substr(0, path.size() - 4) + ".ps";
  return r;
}

// Output with the scratch directory replaced by a marker and the clock
// masked. The echo of the typed name is padded to 255 characters, so its
// padding depends on the directory: it is cut after the name.
std::string normalised(const std::string& text) {
  std::string s = testing_support::mask_clock(text);
  const std::string dir = testing_support::scratch_dir();
  std::string out;
  for (auto line : testing_support::split_lines(s)) {
    const bool echo = line.size() == 256 && line.rfind(" " + dir, 0) == 0;
    for (std::size_t p; (p = line.find(dir)) != std::string::npos;)
      line.replace(p, dir.size(), "@DIR@");
    if (echo) line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  }
  return out;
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
    const std::string path = r.ps_path.substr(0, r.ps_path.size() - 3) + ".dat";
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_EQ(r.err, path + c.message + "\n");
    const std::string ps = read_file(r.ps_path);
    EXPECT_NE(ps.find("%%EOF"), std::string::npos);
    testing_support::expect_ghostscript_accepts(r.ps_path);
  }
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
