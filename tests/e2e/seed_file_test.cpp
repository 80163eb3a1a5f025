// The seed file of trace_field_lines is free-form input like the others: a
// repeat r*c stands for r values, and a null value is refused, naming the
// file, the line and the text.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.hpp"

namespace {

using testing_support::read_file;
using testing_support::scratch_dir;
using testing_support::write_file;

using testing_support::quoted;

// Only the program is quoted here; `args` reaches the command line as given, so callers quote each
// path in it.
int run(const std::string& program, const std::string& args, std::string& out, std::string& err) {
  return testing_support::run_command(quoted(program) + " " + args, "", out, err);
}

TEST(SeedFile, RepeatCountsAndNullValues) {
  const std::string dir = scratch_dir();
  const std::string grid = dir + "/grid.dat";
  std::string out, err;
  ASSERT_EQ(run(MAKE_DIPOLE_GRID, "--cells 16 " + quoted(grid), out, err), 0) << err;

  write_file(dir + "/full.txt", "5 0 0\n-8 0 -2\n");
  // `2*0` expands to the two zeros of `5 0 0`, and commas separate like blanks, so both files give
  // the same two seeds.
  write_file(dir + "/compressed.txt", "5 2*0\n-8,0,-2\n");
  std::string traced[2];
  for (int n = 0; n < 2; ++n) {
    // `sub` names both the seed file and the output directory; the two runs write the same file
    // name and would otherwise overwrite each other.
    const std::string sub = dir + (n == 0 ? "/full" : "/compressed");
    ASSERT_EQ(testing_support::run_command("mkdir -p " + quoted(sub), "", out, err), 0);
    ASSERT_EQ(run(TRACE_FIELD_LINES,
                  "--tilt 0 --seeds " + quoted(sub + ".txt") + " --output-dir " + quoted(sub) +
                      " " + quoted(grid),
                  out, err),
              0)
        << err;
    traced[n] = read_file(sub + "/FL_BXZ_016016016_p00_DIP.dat");
  }
  // Two empty texts would also compare equal, so the first must hold something.
  EXPECT_FALSE(traced[0].empty());
  EXPECT_EQ(traced[1], traced[0]);

  const std::pair<std::string, std::string> nulls[] = {{"5 0 0\n-8,,-2\n", "\",,\""},
                                                       {"5 0 0\n-8 0 2*\n", "\"2*\""}};
  for (const auto& [content, text] : nulls) {
    write_file(dir + "/null.txt", content);
    const int status = run(TRACE_FIELD_LINES,
                           "--tilt 0 --seeds " + quoted(dir + "/null.txt") + " --output-dir " +
                               quoted(dir) + " " + quoted(grid),
                           out, err);
    EXPECT_EQ(status, 1) << content;
    // `rfind` from position 0 matches only a prefix: nothing may precede the message.
    EXPECT_EQ(err.rfind("trace_field_lines: " + dir + "/null.txt, line 2: ", 0), 0u) << err;
    EXPECT_NE(err.find(text), std::string::npos) << err;
  }
}

}  // namespace
