// The manual pages made from the programs' --help at build time: groff
// formats them without a single warning, man shows every option the help
// lists, and `cmake --install` puts them under share/man/man1.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/test_support.hpp"

namespace {

namespace fs = std::filesystem;

#ifdef FIELDPLOT_MANUAL_PAGES
// Each row pairs a program's name, which is also the file name of its page before ".1", with the
// path of the binary that is run for --help. Both tests loop over this table, so a program added
// here is checked by both.
const char* const kPrograms[][2] = {{"plot_field_lines_xz", PLOT_FIELD_LINES_XZ},
                                    {"make_dipole_grid", MAKE_DIPOLE_GRID},
                                    {"trace_field_lines", TRACE_FIELD_LINES}};

// The long option names of a help text: "--name" at the start of an option
// line ("  -o, --output PATH ..." or "  --tilt DEG ...").
std::vector<std::string> long_options(const std::string& help) {
  std::vector<std::string> names;
  std::istringstream in(help);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with("  -")) continue;
    // For "  -o, --output PATH" the dashes are found at 6 and the next space at 14, so 8
    // characters are taken: "--output". A name that ends its line gives npos as the end, and
    // substr then stops at the end of the line.
    const std::size_t at = line.find("--");
    if (at == std::string::npos) continue;
    names.push_back(line.substr(at, line.find_first_of(" =", at) - at));
  }
  return names;
}
#endif

TEST(ManualPages, FormatCleanlyAndListEveryOption) {
#ifndef FIELDPLOT_MANUAL_PAGES
  GTEST_SKIP() << "help2man is not installed: no manual pages were built";
#else
  if (!testing_support::have_program("groff") || !testing_support::have_program("man"))
    GTEST_SKIP() << "groff or man is not installed";
  for (const auto& [name, binary] : kPrograms) {
    const std::string page = std::string(FIELDPLOT_MANUAL_PAGES) + "/" + name + ".1";
    ASSERT_TRUE(fs::exists(page)) << page;
    std::string out, err;
    // Every warning groff knows of, each an error here.
    EXPECT_EQ(testing_support::run_command("groff -man -Tutf8 -ww -z '" + page + "'", "", out, err),
              0);
    // groff can warn and still exit with 0, so the text is checked too; with -z no formatted page
    // is printed that could mix with it.
    EXPECT_EQ(out + err, "") << name;

    std::string shown;
    // The fixed width keeps the line breaks independent of the terminal, and cat stands in for a
    // pager that would wait for keys.
    ASSERT_EQ(
        testing_support::run_command("MANWIDTH=80 man -P cat -l '" + page + "'", "", shown, err), 0)
        << err;
    EXPECT_EQ(err, "") << name;
    // The newlines on both sides accept a heading only when it stands alone and unindented, not
    // the same word in running text.
    for (const char* section :
         {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXAMPLES", "SEE ALSO"})
      EXPECT_NE(shown.find("\n" + std::string(section) + "\n"), std::string::npos)
          << name << " " << section;
    EXPECT_NE(shown.find("NAME\n       " + std::string(name) + " - "), std::string::npos) << shown;

    std::string help;
    ASSERT_EQ(testing_support::run_command(std::string("'") + binary + "' --help", "", help, err),
              0);
    const auto options = long_options(help);
    // Without this floor, a help text in another layout would give an empty list and the loop
    // below would pass having checked nothing.
    EXPECT_GE(options.size(), 3u) << help;
    // Searching from here keeps an option named only in the synopsis from counting. If the heading
    // is missing, the position is npos and every search fails.
    const std::size_t options_section = shown.find("\nOPTIONS\n");
    for (const std::string& option : options)
      EXPECT_NE(shown.find(option, options_section), std::string::npos) << name << " " << option;
  }
#endif
}

TEST(ManualPages, InstalledUnderShareManMan1) {
#ifndef FIELDPLOT_MANUAL_PAGES
  GTEST_SKIP() << "help2man is not installed: no manual pages were built";
#else
  const std::string prefix = testing_support::scratch_dir() + "/prefix";
  std::string out, err;
  // The prefix in the scratch directory keeps the install out of the system's own directories.
  ASSERT_EQ(testing_support::run_command(std::string("'") + CMAKE_COMMAND + "' --install '" +
                                             FIELDPLOT_BINARY_DIR + "' --prefix '" + prefix +
                                             "' --component manual_pages",
                                         "", out, err),
            0)
      << out << err;
  for (const auto& [name, binary] : kPrograms)
    EXPECT_TRUE(fs::exists(prefix + "/share/man/man1/" + name + ".1")) << name;
#endif
}

}  // namespace
