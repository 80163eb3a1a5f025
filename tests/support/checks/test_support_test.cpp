// The helpers every suite leans on: a golden comparison that fails on a
// difference and, when rewriting the file, reports the test skipped rather
// than passed; a Ghostscript check that skips the test when gs is missing,
// and its batch form for hundreds of documents; the documents of a test
// checked when it ends, as they stood when handed over.
// Each case runs in a child process, so that the outcome it provokes is
// read there and does not become this test's own.
#include "support/test_support.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::read_file;
using testing_support::run_in_child;
using testing_support::scratch_path;
using testing_support::write_file;

// What `check` made of the running test, as "skipped=<0|1> failed=<0|1>":
// the results it added, whatever this test recorded before.
std::string outcome_of(const std::function<void()>& check) {
  const auto r = run_in_child([&] {
    const auto* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    const int before = result->total_part_count();
    check();
    bool skipped = false, failed = false;
    for (int i = before; i < result->total_part_count(); ++i) {
      skipped = skipped || result->GetTestPartResult(i).skipped();
      failed = failed || result->GetTestPartResult(i).failed();
    }
    std::printf("\nskipped=%d failed=%d\n", skipped ? 1 : 0, failed ? 1 : 0);
  });
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  const auto at = r.out.rfind("skipped=");
  return at == std::string::npos ? r.out : r.out.substr(at, r.out.size() - at - 1);
}

// The comparison as a test makes it outside tools/update-golden.
std::string compared(const std::string& actual, const std::string& golden) {
  return outcome_of([&] {
    ::unsetenv("FIELDPLOT_UPDATE_GOLDEN");
    testing_support::expect_matches_golden(actual, golden);
  });
}

TEST(GoldenFiles, ComparedWithoutTheUpdateVariable) {
  const std::string golden = scratch_path("golden.txt");
  write_file(golden, "line 1\nline 2\n");
  EXPECT_EQ(compared("line 1\nline 2\n", golden), "skipped=0 failed=0");
  EXPECT_EQ(compared("line 1\nline 3\n", golden), "skipped=0 failed=1");
  EXPECT_EQ(compared("x\n", scratch_path("missing.txt")), "skipped=0 failed=1");
}

TEST(GoldenFiles, RewritingReportsTheTestSkipped) {
  const std::string golden = scratch_path("new/golden.txt");
  EXPECT_EQ(outcome_of([&] {
              ::setenv("FIELDPLOT_UPDATE_GOLDEN", "1", 1);
              testing_support::expect_matches_golden("fresh\n", golden);
            }),
            "skipped=1 failed=0");
  EXPECT_EQ(read_file(golden), "fresh\n");
}

TEST(Ghostscript, MissingProgramSkipsTheTest) {
  const std::string ps = scratch_path("page.ps");
  write_file(ps, "%!PS\nshowpage\n");
  const std::string empty_dir = scratch_path("no-programs");
  std::filesystem::create_directories(empty_dir);
  EXPECT_EQ(outcome_of([&] {
              ::setenv("PATH", empty_dir.c_str(), 1);
              testing_support::expect_ghostscript_accepts(ps);
            }),
            "skipped=1 failed=0");
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  EXPECT_EQ(outcome_of([&] { testing_support::expect_ghostscript_accepts(ps); }),
            "skipped=0 failed=0");
  write_file(ps, "%!PS\nnot_an_operator\nshowpage\n");
  EXPECT_EQ(outcome_of([&] { testing_support::expect_ghostscript_accepts(ps); }),
            "skipped=0 failed=1");
}

// Many documents in one run of Ghostscript: each error is told apart, and a
// document's error or leftovers do not spill into the next one.
TEST(Ghostscript, BatchReportsEachDocumentsError) {
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  const std::string good = scratch_path("good (1).ps"), bad = scratch_path("bad.ps"),
                    messy = scratch_path("messy.ps");
  write_file(good, "%!PS\nnewpath 1 1 moveto 2 2 lineto stroke showpage\n");
  write_file(bad, "%!PS\nnewpath 3 3 lineto showpage\n");
  write_file(messy, "%!PS\nsave 1 2 3 gsave 0 dict begin not_an_operator\n");
  EXPECT_EQ(testing_support::ghostscript_errors({good, bad, messy, good}),
            (std::vector<std::string>{"", "/nocurrentpoint in lineto",
                                      "/undefined in not_an_operator", ""}));
}

// Registered only in the run that TheDocumentsOfATestAreCheckedWhenItEnds
// starts: a test handing over a document (bad or good, per the variable)
// then overwriting it with the other.
class HandsOverADocument : public ::testing::Test {
 public:
  void TestBody() override {
    const bool bad = std::string(std::getenv("FIELDPLOT_GS_PROBE")) == "bad";
    const std::string ps = scratch_path("page.ps");
    const std::string good_page = "%!PS\nshowpage\n", bad_page = "%!PS\nnot_an_operator\n";
    write_file(ps, bad ? bad_page : good_page);
    testing_support::expect_ghostscript_accepts(ps);
    write_file(ps, bad ? good_page : bad_page);
  }
};
const bool kProbeRegistered = [] {
  if (std::getenv("FIELDPLOT_GS_PROBE") != nullptr)
    ::testing::RegisterTest("GhostscriptProbe", "HandsOverADocument", nullptr, nullptr, __FILE__,
                            __LINE__, []() -> ::testing::Test* { return new HandsOverADocument; });
  return true;
}();

TEST(Ghostscript, TheDocumentsOfATestAreCheckedWhenItEnds) {
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  for (const std::string probe : {"bad", "good"}) {
    std::string out, err;
    const int status = testing_support::run_command(
        "FIELDPLOT_GS_PROBE=" + probe + " /proc/" + std::to_string(::getpid()) +
            "/exe --gtest_filter=GhostscriptProbe.HandsOverADocument",
        "", out, err);
    if (probe == "bad") {
      EXPECT_EQ(status, 1) << out << err;
      EXPECT_NE(out.find("Ghostscript rejected "), std::string::npos) << out;
      EXPECT_NE(out.find("/page.ps\n"), std::string::npos) << out;
      EXPECT_NE(out.find("[  FAILED  ] GhostscriptProbe.HandsOverADocument ("), std::string::npos)
          << out;
    } else {
      EXPECT_EQ(status, 0) << out << err;
      EXPECT_NE(out.find("[       OK ] GhostscriptProbe.HandsOverADocument ("), std::string::npos)
          << out;
    }
  }
}

}  // namespace
