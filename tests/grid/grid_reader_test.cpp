/*
 * Checks how a grid file becomes the process-wide dim_grid, and what is printed on the way. The
 * usual path is that grid_file writes a small text file, a child process reads it with
 * read_3d_grid and prints the resulting state, and the parent compares output, error text and exit
 * status. The children are needed because a process refuses a second grid until release_grid is
 * called, and because a bad header ends the process. alloc_grid1d needs the grid sizes in place
 * first, from a reading or set by hand. Files list cells with the Z index fastest, while the
 * arrays hold the X index fastest, so many checks are about which cell a record reaches.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/fixed_text.hpp"
#include "common/units.hpp"
#include "grid/fieldmodel.hpp"
#include "grid_fixture.hpp"
#include "support/test_support.hpp"

namespace {

using fieldmodel::dim_grid;
using testing_support::run_in_child;

using grid_fixture::dump_cells;
using grid_fixture::kGridUnit;

// The name matters to tests that compare whole outputs, because the reader prints the path in its
// report.
std::string grid_file(const std::string& name, const std::string& content) {
  const std::string path = testing_support::scratch_path(name);
  testing_support::write_file(path, content);
  return path;
}

// Returns the reader's report followed by the cell dump, so one string comparison covers both. It
// also demands status 0 and nothing on standard error, so it only suits files whose header is
// accepted; a record that cannot be read still passes, since that is reported on standard output.
std::string read_and_dump(const std::string& path) {
  const auto r = run_in_child([&] {
    fieldmodel::read_3d_grid(kGridUnit, path + "    ");  // trailing blanks are not part of the name
    dump_cells();
  });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  return r.out;
}

// Eight records for a 2x2x2 grid, each with four values and an integer count, in deliberately
// mixed notations: 1e1, 2D0, -3.5E-1 and +4 must read as 10, 2, -0.35 and 4. The counts add up to
// 12+9+0+4+1+2-5+6 = 29, the nvt of the report. Other tests rely on record 2 taking two lines, so
// a change to the layout shifts their line numbers.
const char* const kEightRecords =
    "2 2 2 4\n"
    "1.5 -0.2 3.0 3.4 12\n"
    "1.4 -0.2\n"  // a record may go on over the next line
    "  2.9 3.3 9\n"
    "0.0 0.0 0.0 0.0 0 extra\n"  // the rest of a record's last line is skipped
    "1.1,0.1,2.5,2.7,4\n"
    "1e1 2D0 -3.5E-1 +4 1\n"
    "6 7 8 9 2\n"
    "-1 -2 -3 -4 -5\n"
    "0.5 0.25 0.125 1 6\n";

// The dump walks the cells in file order, so 111, 112, 121 and so on must show the records one
// after another. With two X indices the first ends at 50 %, shown as 48 because percentages go
// down to a multiple of 4. The step is 20 because the axes run from -20 to 20 and hold two cells
// each.
TEST(ReadGrid, CompleteFileFillsEveryCellInFileOrder) {
  const std::string path = grid_file("g222.dat", kEightRecords);
  EXPECT_EQ(
      read_and_dump(path),
      " --------------------------------\n"
      " reading " +
          path +
          "\n"
          " nx,ny,nz,nbvec=           2           2           2           4  ie ntot=           8\n"
          "\n"
          "reading...          8 points\n"
          "reading...   48 %\n"
          "reading...  100 %\n"
          "read !!!     100 %\n"
          "\n"
          " " +
          path +
          " read, nvt,ntot=          29           8\n"
          " -----------------------------------------------------\n"
          "== dx 20 20 20\n"
          "== 111 1.5 -0.2 3 3.4 n=12\n"
          "== 112 1.4 -0.2 2.9 3.3 n=9\n"
          "== 121 0 0 0 0 n=0\n"
          "== 122 1.1 0.1 2.5 2.7 n=4\n"
          "== 211 10 2 -0.35 4 n=1\n"
          "== 212 6 7 8 9 n=2\n"
          "== 221 -1 -2 -3 -4 n=-5\n"
          "== 222 0.5 0.25 0.125 1 n=6\n"
          "== unit closed\n");
}

// Here ny is 1, so the Y step is the whole axis, 40, while X and Z have two cells of 20. The count
// is the eighth number of a record and stays out of the three extra arrays; the counts 1 to 4 give
// nvt 10.
TEST(ReadGrid, SevenValuesPerCellFillTheThreeExtraArrays) {
  const std::string path = grid_file("g7.dat",
                                     "2 1 2 7\n"
                                     "1 2 3 4 5 6 7 1\n"
                                     "11 12 13 14 15 16 17 2\n"
                                     "21 22 23 24 25 26 27 3\n"
                                     "31 32 33 34 35 36 37 4\n");
  const std::string out = read_and_dump(path);
  EXPECT_NE(out.find(" read, nvt,ntot=          10           4\n"), std::string::npos) << out;
  EXPECT_NE(out.find("== dx 20 40 20\n"
                     "== 111 1 2 3 4 5 6 7 n=1\n"
                     "== 112 11 12 13 14 15 16 17 n=2\n"
                     "== 211 21 22 23 24 25 26 27 n=3\n"
                     "== 212 31 32 33 34 35 36 37 n=4\n"),
            std::string::npos)
      << out;
}

// The lines of the output from the first percentage line on.
std::string tail_from_reading(const std::string& out) {
  // The search starts at " points" because the line announcing the number of points also begins
  // with "reading...  ". If nothing matches, the whole output comes back, so that a failed
  // comparison shows it.
  const auto at = out.find("reading...  ", out.find(" points\n"));
  return at == std::string::npos ? out : out.substr(at);
}

// Reading stops at the first record that is cut or unreadable. Nothing of that record is stored,
// and good records after it are not read either: in the letter case the line "-1 -2 -3 -4 -5"
// leaves cell 221 at zero. The five records kept have counts 12+9+0+4+1 = 26. A plain end of file
// prints no message, while an unreadable record does.
TEST(ReadGrid, EarlyEndOrUnreadableRecordKeepsTheRestEmpty) {
  std::string first5;
  {
    std::string s = kEightRecords;
    std::size_t pos = 0;
    for (int line = 0; line < 7; ++line)
      pos = s.find('\n', pos) + 1;  // header + 5 records (6 lines)
    first5 = s.substr(0, pos);
  }
  // Record 5 fills cell 211, so in file order the cells left at zero begin with 212.
  const std::string unread_cells =
      "== 212 0 0 0 0 n=0\n"
      "== 221 0 0 0 0 n=0\n"
      "== 222 0 0 0 0 n=0\n";
  struct Case {
    const char* name;
    std::string rest;      // what follows the first five records
    const char* messages;  // printed between the last percentage and "read !!!"
  };
  // The number after "record #" is the count of records read whole, so a fault in record 6 is
  // reported as 5. The count must be an integer that fits 32 bits: 2.5 and 3000000000 are both
  // refused, the second being above 2147483647.
  const Case cases[] = {
      {"ends after record 5", "", ""},
      {"record 6 cut by the end", "6 7 8\n", ""},
      {"letter in record 6", "6 7 x 9 2\n-1 -2 -3 -4 -5\n",
       " iosta2=        5010\n record #           5  cannot be read\n"},
      {"nan in record 6", "6 nan 8 9 2\n",
       " iosta2=        5010\n record #           5  cannot be read\n"},
      {"real count in record 6", "6 7 8 9 2.5\n",
       " iosta2=        5010\n record #           5  cannot be read\n"},
      {"count beyond 32 bits in record 6", "6 7 8 9 3000000000\n",
       " iosta2=        5010\n record #           5  cannot be read\n"},
  };
  // Both percentages appear even though the file stops early, since record 5 already belongs to
  // the second and last X index.
  for (const Case& c : cases) {
    const std::string path = grid_file("early.dat", first5 + c.rest);
    const std::string out = read_and_dump(path);
    EXPECT_EQ(tail_from_reading(out), std::string("reading...   48 %\n"
                                                  "reading...  100 %\n") +
                                          c.messages +
                                          "read !!!     100 %\n"
                                          "\n"
                                          " " +
                                          path +
                                          " read, nvt,ntot=          26           5\n"
                                          " -----------------------------------------------------\n"
                                          "== dx 20 20 20\n"
                                          "== 111 1.5 -0.2 3 3.4 n=12\n"
                                          "== 112 1.4 -0.2 2.9 3.3 n=9\n"
                                          "== 121 0 0 0 0 n=0\n"
                                          "== 122 1.1 0.1 2.5 2.7 n=4\n"
                                          "== 211 10 2 -0.35 4 n=1\n" +
                                          unread_cells + "== unit closed\n")
        << c.name;
  }
}

// Status is 0 for a whole grid, -1 when the file ends first and 5010 when a record cannot be read;
// only the last leaves the offending text.
TEST(ReadGrid, GridReadTellsHowAndWhereTheReadingEnded) {
  struct Case {
    const char* name;
    std::string content;
    const char* expected;  // records status line "text" null
  };
  const std::string header_and_4 = "2 2 2 4\n1 1 1 1 1\n1 1 1 1 1\n\n1 1 1 1 1\n1 1 1 1 1\n";
  const Case cases[] = {
      {"whole", kEightRecords, "8 0 10 \"\" 0"},
      {"ends after record 4", header_and_4, "4 -1 6 \"\" 0"},
      {"record 5 cut", header_and_4 + "1 1\n 1", "4 -1 8 \"\" 0"},
      {"letter in record 5", header_and_4 + "1 1 1\n 1 x\n1 1 1 1 1\n", "4 5010 8 \"x\" 0"},
      {"null in record 5", header_and_4 + "1 1 1\n 1,,2\n1 1 1 1 1\n", "4 5010 8 \",,\" 1"},
  };
  for (const Case& c : cases) {
    const std::string path = grid_file("ends.dat", c.content);
    const auto r = run_in_child([&] {
      fieldmodel::read_3d_grid(kGridUnit, path);
      const fieldmodel::GridRead& e = fieldmodel::grid_read;
      std::printf("== %lld %d %lld \"%s\" %d\n", static_cast<long long>(e.records), e.status,
                  static_cast<long long>(e.line), e.text.c_str(), e.null_value ? 1 : 0);
    });
    // Skips the reader's own report, which comes before the marked line on the same output.
    const auto at = r.out.find("== ");
    ASSERT_NE(at, std::string::npos) << c.name << r.err;
    EXPECT_EQ(r.out.substr(at), std::string("== ") + c.expected + "\n") << c.name;
  }
}

// A grid file whose writer compressed repeated values reads as the file
// written out in full; a null value is an unreadable record, and its place
// is named.
TEST(ReadGrid, RepeatCountsAndNullValues) {
  const std::string full = read_and_dump(grid_file("full.dat", kEightRecords));
  // The file name is the same as for the full version on purpose: the report contains the path, so
  // the two outputs can only be equal if the paths are. The full file must be read before this
  // call replaces it. A count such as 4*0.0 stands for four values, and the 2*1 after the last
  // record is skipped like any other text there.
  const std::string compressed = grid_file("full.dat",
                                           "2*2 2 4\n"
                                           "1.5 -0.2 3.0 3.4 12\n"
                                           "1.4 -0.2\n"
                                           "  2.9 3.3 9\n"
                                           "4*0.0 0 extra\n"
                                           "1.1,0.1,2.5,2.7,4\n"
                                           "1e1 2D0 -3.5E-1 +4 1\n"
                                           "6 7 8 9 2\n"
                                           "-1 -2 -3 -4 -5\n"
                                           "0.5 0.25 0.125 1 6 2*1\n");
  EXPECT_EQ(read_and_dump(compressed), full);

  const std::string path = grid_file("null.dat",
                                     "2 2 2 4\n"
                                     "4*1 1\n"
                                     "1 2 3 4 5\n"
                                     "6,7,,8 9 2\n"
                                     "1 2 3 4 5\n");
  const std::string out = read_and_dump(path);
  EXPECT_NE(out.find("reading...   48 %\n"
                     " " +
                     path +
                     ", line 4: null value \",,\" (no value between two commas); "
                     "every value must be given\n"
                     " iosta2=        5010\n"
                     " record #           2  cannot be read\n"
                     "read !!!     100 %\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("== 111 1 1 1 1 n=1\n== 112 1 2 3 4 n=5\n== 121 0 0 0 0 n=0\n"),
            std::string::npos)
      << out;
}

// Grids of several sizes, each cell holding values made from its indices, the
// file cut after `records` records: every cell read must sit where the index
// says, every other cell must be empty.
TEST(ReadGrid, EveryCellLandsAtItsIndexWhateverTheGridShape) {
  struct Case {
    int nx, ny, nz, records;
  };
  // Several cuts fall inside an X index: 35 * 6 - 2 = 208 records on the 37x3x2 grid fill 34 X
  // indices and four of the six cells of the next, and 17 records on 16x2x2 stop one cell into X
  // index 5. Sizes of 1 check axes that add nothing to the index.
  const Case cases[] = {{37, 3, 2, 37 * 6},     {37, 3, 2, 35 * 6 - 2}, {16, 2, 2, 17},
                        {1, 4, 3, 12},          {1, 4, 3, 7},           {5, 1, 1, 5},
                        {32, 3, 2, 32 * 6 - 5}, {48, 2, 3, 20 * 6 + 1}, {64, 1, 1, 64}};
  for (const Case& c : cases) {
    std::string content =
        std::to_string(c.nx) + " " + std::to_string(c.ny) + " " + std::to_string(c.nz) + " 7\n";
    int written = 0;
    for (int i = 1; i <= c.nx; ++i)
      for (int j = 1; j <= c.ny; ++j)
        for (int k = 1; k <= c.nz; ++k)
          if (written++ < c.records) {
            // The number is different for each cell, as j and k stay below 100. The largest,
            // 640101 for i = 64, is below 2^24, so a float holds it exactly and the comparison can
            // use equality.
            const int id = 10000 * i + 100 * j + k;
            content += std::to_string(id) + " " + std::to_string(-id) + " 1 2 3 4 " +
                       std::to_string(id + 1) + " " + std::to_string(id % 1000) + "\n";
          }
    const std::string path = grid_file("shape.dat", content);
    const auto r = run_in_child([&] {
      fieldmodel::read_3d_grid(kGridUnit, path);
      const auto& g = dim_grid;
      int bad = 0, seen = 0;
      for (int i = 1; i <= c.nx; ++i)
        for (int j = 1; j <= c.ny; ++j)
          for (int k = 1; k <= c.nz; ++k) {
            // The array index has X fastest, unlike the loops around it, which follow the file
            // with Z fastest. Using the file's order here would point at the wrong cell on most
            // shapes.
            const std::size_t at =
                static_cast<std::size_t>((i - 1) + c.nx * ((j - 1) + c.ny * (k - 1)));
            // The loops visit the cells in the order they were written, so the running count tells
            // whether a cell's record was in the file. For the others id becomes 0, which makes
            // the expected values zero too.
            const bool read = seen++ < c.records;
            const int id = read ? 10000 * i + 100 * j + k : 0;
            if (g.grid_vx[at] != float(id) || g.grid_vy[at] != float(-id) ||
                g.gri_abj[at] != float(read ? id + 1 : 0) || g.nval[at] != id % 1000 ||
                g.grid_vz[at] != (read ? 1.0f : 0.0f) || g.gri_dsc[at] != (read ? 4.0f : 0.0f)) {
              if (bad++ == 0) std::printf("== first wrong cell %d %d %d\n", i, j, k);
            }
          }
      std::printf("== %d wrong cells\n", bad);
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("== 0 wrong cells\n"), std::string::npos)
        << c.nx << "x" << c.ny << "x" << c.nz << " " << c.records << " records:\n"
        << r.out;
  }
}

// With ny and nz at 1 each record is one X index, so the percentages can be followed step by step.
// The test on the final '%' drops the line with the number of points, which has the same
// beginning.
std::vector<std::string> percentage_lines(int nx) {
  std::string content = std::to_string(nx) + " 1 1 4\n";
  for (int i = 0; i < nx; ++i) content += "1 2 3 4 1\n";
  const std::string path = grid_file("pc.dat", content);
  const auto r = run_in_child([&] { fieldmodel::read_3d_grid(kGridUnit, path); });
  EXPECT_EQ(r.status, 0);
  std::vector<std::string> lines;
  for (const auto& line : testing_support::split_lines(r.out)) {
    if (line.size() > 2 && line.compare(0, 12, "reading...  ") == 0 && line.back() == '%') {
      lines.push_back(line.substr(12));
    }
  }
  return lines;
}

// Each percentage is rounded down to a multiple of 4 and printed once. Ten X indices move by 10 %,
// so 30 shows as 28 and 50 as 48; 160 move by 0.625 %, so every multiple from 4 to 100 gets its
// own line.
TEST(ReadGrid, PercentageLinesFollowTheXIndex) {
  EXPECT_EQ(percentage_lines(10),
            (std::vector<std::string>{"  8 %", " 20 %", " 28 %", " 40 %", " 48 %", " 60 %", " 68 %",
                                      " 80 %", " 88 %", "100 %"}));
  std::vector<std::string> by4;
  for (int p = 4; p <= 100; p += 4) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%3d %%", p);
    by4.emplace_back(buf);
  }
  EXPECT_EQ(percentage_lines(160), by4);
}

// Each count fits 32 bits, but the sum, 4000000000, is above 2147483647, so the total needs a
// wider type than the counts.
TEST(ReadGrid, CountsBeyondThirtyTwoBitsAreSummedWithoutOverflow) {
  const std::string path = grid_file("big.dat",
                                     "1 1 2 4\n"
                                     "1 2 3 4 2000000000\n"
                                     "1 2 3 4 2000000000\n");
  const auto r = run_in_child([&] { fieldmodel::read_3d_grid(kGridUnit, path); });
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find(" read, nvt,ntot=           4000000000           2\n"), std::string::npos)
      << r.out;
}

TEST(ReadGrid, BadHeadersStopBeforeAnythingIsAllocated) {
  struct Case {
    const char* header;
    std::string err;  // after the file name where it appears
  };
  // The line in a message is the one where the header ends, such as 2 for "4 -2" followed by "4
  // 7". Order matters too: "2 2 2 1" is also too short for eight cells, yet the nbvec message must
  // win. The 300000000 cells with seven four-byte values take 8.4e9 bytes, just under 8 GiB
  // (8589934592); a four-byte count per cell brings them to 9.6e9, over the limit.
  const Case cases[] = {
      {"2 2 2 1\n", "nbvec only 4 or 7\n"},
      {"2 2 2 5\n", "nbvec only 4 or 7\n"},
      {"0 4 4 4\n", ", line 1: the grid sizes must be positive, nx,ny,nz= 0 4 4\n"},
      {"4 -2\n4 7\n", ", line 2: the grid sizes must be positive, nx,ny,nz= 4 -2 4\n"},
      {"2000 2000 2000 4\n",
       ", line 1: a grid of 8000000000 cells with 4 values is larger than the 8 GiB allowed\n"},
      {"1000 1000 300 7\n",
       ", line 1: a grid of 300000000 cells with 7 values is larger than the 8 GiB allowed\n"},
      // Sizes whose product needs more than 64 bits (a fuzzing find).
      {"2137121\n-7371201\n-737120\n4\n",
       ", line 4: the grid sizes must be positive, nx,ny,nz= 2137121 -7371201 -737120\n"},
      {"2000000000 2000000000 2000000000 4\n",
       ", line 1: a grid of 8000000000000000000000000000 cells with 4 values is larger than the "
       "8 GiB allowed\n"},
      // Each record needs a line of at least two bytes: 14 bytes hold at most 7.
      {"2 2 2 4\n1 2 3\n",
       ", line 1: the header announces 8 cells, more records than the 14 "
       "bytes of the file can hold\n"},
  };
  for (const Case& c : cases) {
    const std::string path = grid_file("bad-header.dat", c.header);
    const auto r = run_in_child([&] {
      fieldmodel::read_3d_grid(kGridUnit, path);
      // Reached only if the reader wrongly accepts the header; the extra line would then break the
      // check for exactly three lines of output.
      std::printf("returned\n");
    });
    EXPECT_EQ(r.status, 1) << c.header;
    // The nbvec message carries neither routine name nor path, so it is compared as it stands; the
    // others get both in front.
    EXPECT_EQ(r.err, c.err.find("nbvec") == 0 ? c.err : "read_3d_grid: " + path + c.err)
        << c.header;
    const auto lines = testing_support::split_lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;  // dashes, file name, header
    EXPECT_EQ(lines[2].compare(0, 16, " nx,ny,nz,nbvec="), 0) << r.out;
  }
  const auto r = run_in_child(
      [&] { fieldmodel::read_3d_grid(kGridUnit, grid_file("huge.dat", "2000 2000 2000 4\n")); });
  EXPECT_NE(r.out.find(" ie ntot=           8000000000\n"), std::string::npos) << r.out;
  // One negative size makes the product negative and larger in size than a signed 64-bit integer
  // can hold. The report must still print it exactly, before the sizes are refused.
  const auto wide = run_in_child([&] {
    fieldmodel::read_3d_grid(kGridUnit, grid_file("wide.dat", "2137121 -7371201 737120 4\n"));
  });
  EXPECT_NE(wide.out.find(" ie ntot= -11611960787174855520\n"), std::string::npos) << wide.out;
}

// These fail before the sizes are known, so the output stops after the file name, without the
// nx,ny,nz line. An unreadable header names the line and the text, an empty file only its end.
TEST(ReadGrid, UnreadableHeaderOrMissingFileStops) {
  const std::string letters = grid_file("letters.dat", "2 2\n  x 4\n");
  const std::string empty = grid_file("empty.dat", "");
  const std::string missing = testing_support::scratch_path("no-such-grid.dat");
  const std::string null = grid_file("null.dat", "2,,2 4\n");
  const std::pair<std::string, std::string> cases[] = {
      {letters, "read_3d_grid: cannot read the header of " + letters +
                    ", line 2: \"x\" is not an integer\n"},
      {null, "read_3d_grid: cannot read the header of " + null +
                 ", line 1: null value \",,\" (no value between two commas); every value must be "
                 "given\n"},
      {empty, "read_3d_grid: cannot read the header of " + empty + ": end of file\n"},
      {missing, "read_3d_grid: cannot open " + missing + ": No such file or directory\n"},
  };
  for (const auto& [path, err] : cases) {
    // A lambda cannot capture a structured binding before C++20, so the path is copied to an
    // ordinary variable.
    const std::string name = path;
    const auto r = run_in_child([&] { fieldmodel::read_3d_grid(kGridUnit, name); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, err);
    EXPECT_EQ(r.out, " --------------------------------\n reading " + path + "\n");
  }
}

TEST(ReadGrid, EachRoutineRunsOncePerProcess) {
  const std::string path = grid_file("once.dat", "1 1 1 4\n1 2 3 4 5\n");
  auto r = run_in_child([&] {
    fieldmodel::read_3d_grid(kGridUnit, path);
    // Marks where the second call starts: nothing may follow it on the output, so the refusal has
    // to come before the reader prints its first dashes.
    std::printf("== second\n");
    fieldmodel::read_3d_grid(kGridUnit, path);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.substr(r.out.find("== second")), "== second\n");
  EXPECT_EQ(r.err, "read_3d_grid: a grid is already loaded (one per run)\n");

  r = run_in_child([&] {
    fieldmodel::read_3d_grid(kGridUnit, path);
    fieldmodel::alloc_grid1d();
    fieldmodel::alloc_grid1d();
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "alloc_grid1d: the cell centres already exist (one grid per run)\n");

  // Works only while the parent process holds no grid itself, which is one more reason for the
  // other tests to load theirs in children.
  r = run_in_child([] { fieldmodel::alloc_grid1d(); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "alloc_grid1d: no grid loaded, read_3d_grid must come first\n");
}

// Four cells between -20 and 20 are 10 wide, so the first centre is -20 + 5 = -15. Empty cells
// still count in ntot, 64, while nvt is 0.
TEST(AllocGrid1d, CentresOfFourCellsPerAxis) {
  std::string records;
  for (int i = 0; i < 64; ++i) records += "0 0 0 0 0\n";  // every cell empty
  const std::string path = grid_file("g444.dat", "4 4 4 4\n" + records);
  const auto r = run_in_child([&] {
    fieldmodel::read_3d_grid(kGridUnit, path);
    fieldmodel::alloc_grid1d();
    const auto& g = dim_grid;
    std::printf("== %g %g %g |", g.dx, g.dy, g.dz);
    for (const auto* p : {&g.gri_px, &g.gri_py, &g.gri_pz})
      for (float v : *p) std::printf(" %g", v);
    std::printf("\n");
  });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(" read, nvt,ntot=           0          64\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("== 10 10 10 | -15 -5 5 15 -15 -5 5 15 -15 -5 5 15\n"), std::string::npos)
      << r.out;
}

// Sets the limits and sizes by hand, so no file is needed. The step is 40 / 160 = 0.25 and a
// centre is -20 + 0.25 * i + 0.125: index 80 gives 0.125 and index 159 gives 19.875.
TEST(AllocGrid1d, CentresOfTheStandardGrid) {
  const auto r = run_in_child([] {
    dim_grid = fieldmodel::DimGrid{};
    dim_grid.x1 = dim_grid.y1 = dim_grid.z1 = -20.0f;
    dim_grid.x2 = dim_grid.y2 = dim_grid.z2 = 20.0f;
    dim_grid.nx = dim_grid.ny = dim_grid.nz = 160;
    fieldmodel::alloc_grid1d();
    std::printf("%g %.9g %.9g %.9g\n", dim_grid.dx, dim_grid.gri_px[0], dim_grid.gri_px[80],
                dim_grid.gri_pz[159]);
  });
  EXPECT_EQ(r.out, "0.25 -19.875 0.125 19.875\n");
}

}  // namespace

// Shows that release_grid lifts both refusals, of a second reading and of a second alloc_grid1d.
// The second grid has another size, so values left from the first would show. Its centres, -10 and
// 10, also need the axis limits to be -20 and 20 again after the release.
TEST(ReleaseGrid, AnotherGridLoadsAfterIt) {
  const std::string first = grid_file("release1.dat", "1 1 1 4\n1 2 3 4 5\n");
  const std::string second = grid_file("release2.dat", "2 1 1 4\n6 7 8 9 1\n0 0 0 0 0\n");
  const auto r = run_in_child([&] {
    fieldmodel::read_3d_grid(kGridUnit, first);
    fieldmodel::alloc_grid1d();
    fieldmodel::release_grid();
    const auto& g = dim_grid;
    std::printf("== released %d %d %d %zu %zu %g\n", g.nx, g.ny, g.nz, g.nval.size(),
                g.gri_px.size(), g.dx);
    fieldmodel::read_3d_grid(kGridUnit, second);
    fieldmodel::alloc_grid1d();
    std::printf("== %d %d %d %g %g %g\n", g.nx, g.nval[0], g.nval[1], g.grid_vx[0], g.gri_px[0],
                g.gri_px[1]);
  });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("== released 0 0 0 0 0 0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("== 2 1 0 6 -10 10\n"), std::string::npos) << r.out;
}
