// trace_field_lines on the analytic models, as a user runs it: the file is
// named as the plotter reads it and drawn, the summary tells open lines from
// closed ones, the point limit is counted, and the model options are
// checked.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "chain/fieldchain.hpp"
#include "coords/zencalib.hpp"
#include "support/test_support.hpp"

namespace {

using testing_support::read_file;
using testing_support::scratch_dir;

using testing_support::ProgramRun;
using testing_support::quoted;
using testing_support::run_program;

// The summary as rows of named columns.
std::vector<std::map<std::string, std::string>> read_summary(const std::string& path) {
  std::vector<std::map<std::string, std::string>> rows;
  // A file that splits into no lines gives no rows, so the row-count assertions in the callers
  // fail instead of lines[0] being read out of bounds.
  const std::vector<std::string> lines = testing_support::split_lines(read_file(path));
  if (lines.empty()) return rows;
  auto fields = [](const std::string& line) {
    std::vector<std::string> f;
    std::stringstream in(line);
    // getline keeps an empty field between two tabs but drops one after a final tab, so a row
    // whose last column is empty comes out one field short and fails the size check below.
    for (std::string v; std::getline(in, v, '\t');) f.push_back(v);
    return f;
  };
  const std::vector<std::string> names = fields(lines[0]);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const std::vector<std::string> values = fields(lines[i]);
    // EXPECT rather than ASSERT, since ASSERT returns without a value and this function returns
    // the rows.
    EXPECT_EQ(values.size(), names.size()) << path << " row " << i;
    std::map<std::string, std::string> row;
    // Stopping at the shorter of the two sizes keeps a damaged row in bounds. A column it lacks is
    // absent from the map, and row.at() then throws in the test that asks for it.
    for (std::size_t k = 0; k < names.size() && k < values.size(); ++k) row[names[k]] = values[k];
    rows.push_back(row);
  }
  return rows;
}

// Both thread counts write to the same directory, because the report is compared along with the
// file and may quote the path. The second run has to reproduce the first byte for byte.
TEST(TraceFieldLinesModels, FilesAreNamedForThePlotterSameOnAnyThreadsAndDrawn) {
  const std::string dir = scratch_dir();
  std::string first;
  for (const char* threads : {"1", "2"}) {
    const ProgramRun r =
        run_program(TRACE_FIELD_LINES, "--model dipole --tilt -20 --threads " +
                                           std::string(threads) + " --output-dir " + quoted(dir));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(" lines written:          48\n"), std::string::npos) << r.out;
    // The tilt of -20 appears as m20, a positive one as p and its digits. No --label is given
    // here, so DIP is what the program supplies itself.
    const std::string file = read_file(dir + "/FL_BXZ_DIPOLE____m20_DIP.dat");
    if (first.empty()) {
      first = file + r.out;
    } else {
      EXPECT_EQ(first, file + r.out) << "1 and 2 threads differ";
    }
  }
  std::string out, err;
  ASSERT_EQ(testing_support::run_command(PLOT_FIELD_LINES_XZ,
                                         dir + "/FL_BXZ_DIPOLE____m20_DIP.dat\n", out, err),
            0)
      << err;
  EXPECT_NE(out.find(" nb lus    ="), std::string::npos) << out;
  testing_support::expect_ghostscript_accepts(dir + "/FL_BXZ_DIPOLE____m20_DIP.ps");

  // IGRF-14: the tilt of the instant, rounded, in the name.
  zencalib::Igrf14GsmFrame frame{};
  // The same instant as --time below. The expected name is built from the tilt the library
  // computes, not from a number typed here.
  zencalib::cp_igrf14_gsm_frame(2026, 6, 21, 17, 0, 0.0, frame);
  const long tilt = std::lround(frame.tilt * 180.0 / 3.14159265358979323846);
  // The name built below is p followed directly by the digits, so the tilt must be positive and
  // have two of them.
  ASSERT_GT(tilt, 9);
  const ProgramRun igrf = run_program(TRACE_FIELD_LINES,
                                      "--model igrf --time 2026-06-21T17:00Z --label IGR "
                                      "--output-dir " +
                                          quoted(dir));
  ASSERT_EQ(igrf.status, 0) << igrf.err;
  const std::string name = dir + "/FL_BXZ_IGRF14____p" + std::to_string(tilt) + "_IGR.dat";
  EXPECT_NE(igrf.out.find("field-line file: " + name), std::string::npos) << igrf.out;
  ASSERT_EQ(testing_support::run_command(PLOT_FIELD_LINES_XZ, name + "\n", out, err), 0) << err;
  // Dropping the four characters of ".dat" leaves the stem that the plotter's .ps file shares.
  testing_support::expect_ghostscript_accepts(name.substr(0, name.size() - 4) + ".ps");
}

TEST(TraceFieldLinesModels, TheSummaryTellsOpenFromClosedLinesUnderASouthwardField) {
  const std::string dir = scratch_dir();
  const std::string tsv = dir + "/lines.tsv";
  const ProgramRun r = run_program(TRACE_FIELD_LINES,
                                   "--model dipole --time 2026-03-20T12:00 --imf 0,0,-10 "
                                   "--box -60,60,-60,60,-60,60 --latitudes 50,85,5 --summary " +
                                       quoted(tsv) + " --output-dir " + quoted(dir));
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = read_summary(tsv);
  // Latitudes 50 to 85 in steps of 5 are 8 values, with 4 seeds each: 32 lines.
  ASSERT_EQ(rows.size(), 32u);
  int closed = 0, open = 0;
  for (const auto& row : rows) {
    const int seed = std::stoi(row.at("seed"));
    // Seeds count from 1 and four in a row share a latitude: seed 13 gives 12 / 4 = 3, hence 65
    // degrees. Within each four, the odd seeds are northern and the even ones southern.
    const double latitude = 50.0 + 5.0 * ((seed - 1) / 4);
    const bool north = (seed - 1) % 2 == 0;
    const std::string& topology = row.at("topology");
    if (latitude <= 65.0) {
      EXPECT_EQ(topology, "closed") << "seed " << seed;
      // A pure dipole line leaving the surface at this latitude crosses the equator at
      // 1/cos^2(latitude) Earth radii, 4.0 for 60 degrees. The added field distorts the lines,
      // hence the 10 percent margin.
      const double l = 1.0 / std::pow(std::cos(latitude * 3.14159265358979323846 / 180.0), 2);
      EXPECT_NEAR(std::stod(row.at("bmin_l")), l, 0.1 * l) << "seed " << seed;
      EXPECT_EQ(row.at("first_reason"), "earth");
      EXPECT_EQ(row.at("last_reason"), "earth");
      ++closed;
    } else if (latitude >= 80.0) {
      // At 80 and 85 degrees a line keeps one foot on the Earth, and the topology names that
      // hemisphere. Nothing is asserted about the topology at 70 and 75 degrees, between the two
      // groups.
      EXPECT_EQ(topology, north ? "open_north" : "open_south") << "seed " << seed;
      ++open;
    }
    // An instant gives the geographic columns.
    EXPECT_NE(row.at("first_glat"), "nan");
    // The range is half open, so midnight must read 0 and not 24. A "nan" in the column fails too,
    // as its comparisons are false.
    const double mlt = std::stod(row.at("first_mlt"));
    EXPECT_TRUE(mlt >= 0.0 && mlt < 24.0) << mlt;
  }
  // Four latitudes (50 to 65) times four seeds; the open count is two latitudes times four. The
  // totals show that both branches above really ran.
  EXPECT_EQ(closed, 16);
  EXPECT_EQ(open, 8);
}

// On a grid as coarse as 16 cells the lines near the Earth crawl, and some
// reach the 999 points of a trace: the report counts them, the summary flags
// them, and a lower limit stops every line.
TEST(TraceFieldLinesModels, LinesStoppedByThePointLimitAreCountedAndFlagged) {
  const std::string dir = scratch_dir();
  const std::string grid = dir + "/grid.dat";
  ASSERT_EQ(run_program(MAKE_DIPOLE_GRID, "--cells 16 " + quoted(grid)).status, 0);
  const std::string tsv = dir + "/grid.tsv";
  for (const std::string limit : {"999", "5"}) {
    const ProgramRun r = run_program(
        TRACE_FIELD_LINES, "--tilt 0 --max-points " + limit + " --summary " + quoted(tsv) +
                               " --output-dir " + quoted(dir) + " " + quoted(grid));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = read_summary(tsv);
    ASSERT_EQ(rows.size(), 48u);
    int stopped = 0;
    for (const auto& row : rows) {
      const int points = std::stoi(row.at("points"));
      // A line is traced both ways from its seed, and the limit may end either part; one such end
      // is enough to make the whole line "stopped".
      const bool at_limit = row.at("first_reason") == "points" || row.at("last_reason") == "points";
      EXPECT_EQ(row.at("topology") == "stopped", at_limit) << "seed " << row.at("seed");
      if (at_limit) {
        ++stopped;
        EXPECT_GE(points, std::stoi(limit)) << "seed " << row.at("seed");
      }
      // The two parts share the seed point, so a line holds at most twice the limit less one: 1997
      // points for 999, and 9 for 5.
      EXPECT_LE(points, 2 * std::stoi(limit) - 1);
      EXPECT_EQ(row.at("first_glat"), "nan");  // no instant
    }
    if (limit == "5") {
      EXPECT_EQ(stopped, 48);
    }
    // Without a stopped line at limit 999 the flag and count checks would prove nothing for that
    // run.
    ASSERT_GT(stopped, 0) << "limit " << limit;
    const std::string count = std::to_string(stopped);
    // Both numbers are right-aligned in 11 columns: 999 gets 8 spaces before it, and a count of 48
    // gets 9.
    EXPECT_NE(r.out.find(" lines stopped at " + std::string(11 - limit.size(), ' ') + limit +
                         " points: " + std::string(11 - count.size(), ' ') + count + "\n"),
              std::string::npos)
        << r.out;
  }
}

TEST(TraceFieldLinesModels, ModelOptionErrors) {
  const std::string usage = "\nTry 'trace_field_lines --help'.";
  struct Case {
    std::string args, message;
  };
  // The g stands where the grid file name goes. This test never creates it, so the option error
  // must come ahead of any complaint about reading it. Several values sit just past a limit, such
  // as 1000 points against 999, or 1001 Earth radii against 1000. February 30 is well formed but
  // not a real day, and so has a different message from "noon".
  const Case cases[] = {
      {"--model torus", "--model: \"torus\" is not grid, dipole or igrf"},
      {"--model igrf", "--model igrf needs --time"},
      {"--model igrf --time 2026-01-01 --tilt 3",
       "--model igrf takes the tilt of --time, not --tilt"},
      {"--model dipole", "--model dipole needs --tilt or --time, one of them"},
      {"--model dipole --tilt 0 --time 2026-01-01",
       "--model dipole needs --tilt or --time, one of them"},
      {"--model dipole --tilt 0 g", "--model dipole reads no grid file"},
      {"--model dipole --tilt 0 --interpolation trilinear", "--interpolation is for --model grid"},
      {"--tilt 0 --imf 0,0,-5 g", "--imf is for --model dipole or igrf"},
      {"--tilt 0 --tolerance 1e-8 g", "--tolerance is for --model dipole or igrf"},
      {"--model igrf --time 2026-02-30", "--time: \"2026-02-30\" is not a valid date and time"},
      {"--model igrf --time noon",
       "--time: \"noon\" is not a UT date and time YYYY-MM-DD[Thh:mm[:ss[.fff]]][Z]"},
      {"--model dipole --tilt 0 --tolerance 0",
       "--tolerance: \"0\" is not an error from 1e-12 to 0.01 Earth radii"},
      {"--model dipole --tilt 0 --box 5,-5,-1,1,-1,1",
       "--box: \"5,-5,-1,1,-1,1\" is not X1,X2,Y1,Y2,Z1,Z2 with each lower limit below the "
       "upper, within 1000 Earth radii"},
      {"--model dipole --tilt 0 --box -1,1,1,-1,-1,1",
       "--box: \"-1,1,1,-1,-1,1\" is not X1,X2,Y1,Y2,Z1,Z2 with each lower limit below the "
       "upper, within 1000 Earth radii"},
      {"--model dipole --tilt 0 --box -1,1,-1,1,-1,1001",
       "--box: \"-1,1,-1,1,-1,1001\" is not X1,X2,Y1,Y2,Z1,Z2 with each lower limit below the "
       "upper, within 1000 Earth radii"},
      {"--tilt 0 --max-points 1000 g",
       "--max-points: \"1000\" is not a whole number from 2 to 999"},
      {"--tilt 0 --interpolation cubic g",
       "--interpolation: \"cubic\" is not averaging or trilinear"},
  };
  for (const Case& c : cases) {
    const ProgramRun r = run_program(TRACE_FIELD_LINES, c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    // The whole error text is compared, so an additional warning would fail the case as well.
    EXPECT_EQ(r.err, "trace_field_lines: " + c.message + usage + "\n") << c.args;
  }
  // An instant the model does not cover stops the run.
  const ProgramRun early = run_program(
      TRACE_FIELD_LINES, "--model igrf --time 1899-12-31 --output-dir " + quoted(scratch_dir()));
  // Status 1 marks a run that failed on a well-formed request, here one day before 1900.0; the
  // option errors above end with 2.
  EXPECT_EQ(early.status, 1);
  EXPECT_NE(early.err.find("outside the IGRF-14 range 1900.0-2030.0"), std::string::npos)
      << early.err;
}

}  // namespace
