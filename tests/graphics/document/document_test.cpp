// The document as a whole: the minimal document, pages, duplex, the name
// suffix, bounding boxes, the run report and the fatal-error path.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>

#include "common/output_file.hpp"
#include "common/stop.hpp"
#include "graphics/document_fixture.hpp"

namespace {

using graphics_test::body_lines;
using graphics_test::run_document;
using testing_support::read_file;

// The path starts at the source tree and not at the working directory, so the reference files are
// found wherever the test is started from.
std::string golden(const std::string& name) {
  return read_file(std::string(FIELDPLOT_SOURCE_DIR) + "/tests/graphics/golden/" + name);
}

// Compares the whole document byte for byte with a reference. Only the path in the title differs
// between runs, so it is put into the reference before the comparison. An intended change to the
// prolog or the trailer therefore needs a new minimal.ps.
TEST(Document, MinimalDocumentIsExactlyTheReviewedOne) {
  const auto run = run_document("plot.ps", [] {});
  ASSERT_EQ(run.child.status, 0) << run.child.err;
  std::string expected = golden("minimal.ps");
  // The title line carries the scratch path of this run.
  const std::string title = "%%Title: " + run.path;
  const auto pos = expected.find("%%Title: plot.ps");
  // Calling replace with npos would throw, so a reference without this title line has to end the
  // test here.
  ASSERT_NE(pos, std::string::npos);
  expected.replace(pos, std::string("%%Title: plot.ps").size(), title);
  EXPECT_EQ(run.ps, expected);
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(Document, RunReportOfAMinimalDocument) {
  const auto run = run_document("plot.ps", [] {});
  std::string expected = golden("minimal.report");
  const std::string marker = "@PATH@";
  // Each pass searches from the start again, so the loop ends only as long as the scratch path
  // does not contain the marker itself.
  for (std::size_t p; (p = expected.find(marker)) != std::string::npos;)
    expected.replace(p, marker.size(), run.path);
  EXPECT_EQ(run.child.out, expected);
  EXPECT_EQ(run.child.err, "");
}

// run.path already carries the added suffix. Cutting its last three characters gives back the name
// that was passed in, which the closing report still shows while the title shows the full one.
TEST(Document, NameWithoutPsSuffixGetsOneAndAWarning) {
  const auto run = run_document("fig", [] {});
  EXPECT_NE(run.child.out.find("\n PELTALIB: *** WARNING name of graphical file must be a .ps "
                               "file, suffix .ps added\n"),
            std::string::npos);
  EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), "%%Title: " + run.path), run.lines.end());
  // The report names the file as it was given.
  EXPECT_NE(
      run.child.out.find("Close PostScript file " + run.path.substr(0, run.path.size() - 3) + "\n"),
      std::string::npos);

  // The suffix check is case sensitive: .PS does not count as .ps, so this name ends up with both.
  const auto upper = run_document("x.PS", [] {});
  EXPECT_NE(upper.child.out.find("suffix .ps added"), std::string::npos);
  EXPECT_EQ(upper.path.substr(upper.path.size() - 8), "/x.PS.ps");
  const auto plain = run_document("plot.ps", [] {});
  EXPECT_EQ(plain.child.out.find("WARNING"), std::string::npos);
}

TEST(Document, DuplexLinesFollowTheBeginningOfTheProlog) {
  auto find_duplex = [](const std::vector<std::string>& lines) {
    return std::find(lines.begin(), lines.end(), "% Impression recto-verso");
  };
  const auto simplex = run_document("simplex.ps", [] {});
  EXPECT_EQ(find_duplex(simplex.lines), simplex.lines.end());

  // The child is written out by hand because run_document opens the document itself before it runs
  // its body, while drecver_ has to come before dopegra_: the line it adds belongs to the prolog.
  graphics_test::DocumentRun duplex;
  duplex.path = testing_support::scratch_path("duplex.ps");
  duplex.child = testing_support::run_in_child([&] {
    peltalib::set_clock_function(graphics_test::fixed_clock);
    peltalib::drecver_();
    peltalib::dopegra_(17, duplex.path);
    peltalib::dclogra_();
  });
  const auto lines = testing_support::split_lines(read_file(duplex.path));
  auto it = find_duplex(lines);
  // The checks below step up to two lines back and three forward from this iterator, so it must
  // point at a real line first.
  ASSERT_NE(it, lines.end());
  EXPECT_EQ(*(it - 2), "%%BeginProlog");
  EXPECT_EQ(*(it - 1), " ");
  EXPECT_EQ(*(it + 1), "<< /Duplex true >> setpagedevice");
  EXPECT_EQ(*(it + 2), " ");
  EXPECT_EQ(*(it + 3), "%%BeginResource: new fonts for extra ascii characters (128-255)");
  testing_support::expect_ghostscript_accepts(duplex.path);
}

// Two calls of dpagnew_ make three pages, the last one left empty. The boxes follow from the
// points drawn, with 0.8 cm added to each coordinate and 72 points to 2.54 cm, rounded outwards:
// on page 2 the x values 3 and 4 become 107.72 and 136.06 points, hence 107 and 137.
TEST(Document, ThreePages) {
  const auto run = run_document("pages.ps", [] {
    peltalib::dpagppo_(1, 1);
    peltalib::ppagpmo_(2, 2);
    peltalib::dpagnew_();
    peltalib::dpagppo_(3, 3);
    peltalib::ppagpmo_(4, 5);
    peltalib::dpagnew_();
  });
  std::vector<std::string> page_lines, boxes;
  for (const auto& l : run.lines) {
    if (l.rfind("%%Page: ", 0) == 0) page_lines.push_back(l);
    // A page can announce its box with "(atend)" and give the values later; only the lines with
    // values are wanted.
    if (l.rfind("%%PageBoundingBox: ", 0) == 0 && l != "%%PageBoundingBox: (atend)")
      boxes.push_back(l);
  }
  EXPECT_EQ(page_lines, (std::vector<std::string>{"%%Page:    1    1", "%%Page:    2    2",
                                                  "%%Page:    3    3"}));
  // Page 1 includes the sheet corner; page 3 drew nothing and gets an empty box.
  EXPECT_EQ(boxes,
            (std::vector<std::string>{"%%PageBoundingBox:        0       0      80      80",
                                      "%%PageBoundingBox:      107     107     137     165",
                                      "%%PageBoundingBox:        0       0       0       0"}));
  // The box of the document is the union of the page boxes. Page 1 gives the lower corner, page 2
  // the upper one, and the empty page 3 changes nothing.
  EXPECT_NE(std::find(run.lines.begin(), run.lines.end(),
                      "%%BoundingBox:        0       0     137     165"),
            run.lines.end());
  EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), "%%Pages:        3"), run.lines.end());
  EXPECT_NE(run.child.out.find("          / nb pages      :       3\n"), std::string::npos);
  EXPECT_NE(
      run.child.out.find(" PELTALIB / End of page    1 at 07:04:09\n"
                         "          / nb vectors    :       2       1 up,       1 down\n"
                         "          / XY min-max    :       0.00    2.80        0.00    2.80\n"
                         "\n"
                         " PELTALIB / Begin  page     2 at 07:04:09\n"),
      std::string::npos);
  // The counts run on from page to page: one move and one draw on each of two pages make 4
  // vectors, 2 up and 2 down.
  EXPECT_NE(run.child.out.find("          / nb vectors    :       4       2 up,       2 down\n"),
            std::string::npos);
  testing_support::expect_ghostscript_accepts(run.path);
}

// Texts placed far off the page widen the extents beyond -1,000,000 points:
// each of the four values keeps the blank that separates it from the one
// before (once "-1032-9999999").
TEST(Document, BoundingBoxValuesStaySeparatedFarOffThePage) {
  // At 72 points to 2.54 cm, -40000 cm is about -1,133,858 points and -50000 cm about -1,417,323,
  // so both lie beyond the smallest value that is written.
  const auto run = run_document("far.ps", [] {
    peltalib::ppagcha_(1.0f, -40000.0f, -1, 1.0f, 1.0f, 0.0f, "A");
    peltalib::ppagcha_(-50000.0f, 1.0f, -1, 1.0f, 1.0f, 0.0f, "A");
  });
  std::vector<std::string> boxes;
  for (const auto& l : run.lines)
    if (l.find("BoundingBox: ") != std::string::npos && !l.ends_with("(atend)")) boxes.push_back(l);
  // Each value after the first takes eight columns. -999999 fills seven of them and leaves one
  // blank, while -1000000 would fill all eight and touch its neighbour.
  EXPECT_EQ(boxes, (std::vector<std::string>{"%%PageBoundingBox:  -999999 -999999      78      80",
                                             "%%BoundingBox:  -999999 -999999      78      80"}));
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(Document, BoundingBoxOfAPenMove) {
  const auto run = run_document("box.ps", [] {
    peltalib::dpagppo_(0, 0);
    peltalib::ppagpmo_(10, 5);
  });
  EXPECT_NE(std::find(run.lines.begin(), run.lines.end(),
                      "%%PageBoundingBox:        0       0     307     165"),
            run.lines.end());
  EXPECT_NE(run.child.out.find("/ XY min-max    :       0.00   10.80        0.00    5.80"),
            std::string::npos);
}

TEST(Document, FatalErrorReportsClosesTheDocumentAndStops) {
  // The last argument is false in the tests whose run is meant to stop with status 1.
  const auto run = run_document(
      "fatal.ps",
      [] {
        peltalib::dpagppo_(1, 1);
        peltalib::ppagpmo_(2, 2);
        peltalib::dpagfor_("x");
      },
      false);
  EXPECT_EQ(run.child.status, 1);
  EXPECT_EQ(run.child.err, graphics_test::stopped_with(run));
  const std::string tail =
      "\n *** PELTALIB: ERROR !!!\n     dpagfor_: only \"p\" or \"l\"\n"
      " *** premature close of grafical file\n"
      " *** premature end of main program\n\n";
  // Without this check a short output would make the unsigned subtraction below wrap round.
  ASSERT_GE(run.child.out.size(), tail.size());
  EXPECT_EQ(run.child.out.substr(run.child.out.size() - tail.size()), tail);
  // The pending path is stroked and the document ends with its trailer.
  const auto body = body_lines(run);
  ASSERT_GE(body.size(), 2u);
  EXPECT_EQ(body[body.size() - 1], "stroke");
  EXPECT_EQ(run.lines.back(), "%%EOF");
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(Document, RecoveryAfterStopsClosesWhatIsOpenAndRearmsTheFatalPath) {
  // A host that goes on after stops (the Python module): after a fatal error
  // the next one closes its document again, and the next document is a
  // fresh run's, font command included.
  const std::string left = testing_support::scratch_path("left_open.ps");
  const std::string fatal = testing_support::scratch_path("second_fatal.ps");
  const std::string after = testing_support::scratch_path("recovered.ps");
  const auto r = testing_support::run_in_child([&] {
    // The recovered document is compared with one from run_document to the byte, so the clock must
    // not bring in a difference.
    peltalib::set_clock_function(graphics_test::fixed_clock);
    // Catching the stop keeps the child alive, and recover_after_stop has to follow each stop
    // before the next document is opened.
    auto stopped = [](const std::function<void()>& f) {
      try {
        f();
      } catch (const common::RunStopped&) {
        peltalib::recover_after_stop();
      }
    };
    // The first stop comes with no document open, so recovery must also cope with nothing to
    // close.
    stopped([] { peltalib::uperror_("first"); });
    stopped([&] {
      peltalib::dopegra_(17, left);
      peltalib::dpagppo_(1, 1);
      peltalib::ppagpmo_(2, 2);
      // This stop does not go through uperror_, so the document is still open with a draw that has
      // not been stroked. Closing it is left to recover_after_stop.
      common::stop_run("stopped elsewhere");
    });
    stopped([&] {
      peltalib::dopegra_(17, fatal);
      peltalib::uperror_("second");
    });
    peltalib::dopegra_(17, after);
    peltalib::dclogra_();
  });
  ASSERT_EQ(r.status, 0) << r.err;
  // Both stopped documents are ended validly and kept as unfinished.
  for (const std::string& name : {left, fatal}) {
    const std::string path = common::unfinished_name(name);
    const auto lines = testing_support::split_lines(read_file(path));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "%%EOF") << path;
    testing_support::expect_ghostscript_accepts(path);
  }
  // The draw to (2, 2) was still pending at the stop; finding its stroke shows that recovery
  // finished the path before it ended the file.
  EXPECT_NE(read_file(common::unfinished_name(left)).find("stroke\n"), std::string::npos);
  std::string recovered = read_file(after);
  // The reference is made in a child of its own, so no state of the three stops can reach it. Only
  // the path has to be exchanged before the two are compared.
  const auto fresh = run_document("plot.ps", [] {});
  for (std::size_t p; (p = recovered.find(after)) != std::string::npos;)
    recovered.replace(p, after.size(), fresh.path);
  EXPECT_EQ(recovered, fresh.ps);
}

TEST(Document, FatalErrorBeforeAnyDocumentStillReportsAndStops) {
  // Nothing catches the stop here, so it ends the child with status 1. The message is the full
  // one, although there is no file to close.
  const auto r = testing_support::run_in_child([] { peltalib::uperror_("nothing open"); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "\n *** PELTALIB: ERROR !!!\n     nothing open\n"
            " *** premature close of grafical file\n *** premature end of main program\n\n");
  EXPECT_EQ(r.err, "*** error PELTALIB - see outpout\n");
}

TEST(Document, UnwritableFileStopsWithTheSystemReason) {
  // No dclogra_ follows, so the failure has to show without the document ever being closed.
  const auto r = testing_support::run_in_child([] {
    peltalib::set_clock_function(graphics_test::fixed_clock);
    peltalib::dopegra_(17, "/nonexistent-directory/plot.ps");
  });
  EXPECT_EQ(r.status, 1);
  // The reason names what is missing: the directory, not the file.
  EXPECT_EQ(r.err,
            "PELTALIB: cannot create the graphical file /nonexistent-directory/plot.ps: "
            "the directory /nonexistent-directory does not exist\n");
}

TEST(Document, FullDeviceIsReportedAtClose) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "/dev/full is not available";
  // /dev/full refuses every write for lack of space. The link gives it a name that ends in .ps;
  // the bare device name would get the suffix added and lead to another file.
  const std::string link = testing_support::scratch_path("full.ps");
  ASSERT_EQ(::symlink("/dev/full", link.c_str()), 0);
  const auto r = testing_support::run_in_child([&] {
    peltalib::set_clock_function(graphics_test::fixed_clock);
    peltalib::dopegra_(17, link);
    peltalib::dclogra_();
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "PELTALIB: cannot write the graphical file " + link + ": No space left on device\n");
}

// A disk that fills while the document is written (a file-size limit stands
// for it): the page already there is left as it was, and what could be
// written is kept under the unfinished name, which the message gives.
TEST(Document, DiskThatFillsLeavesTheExistingPage) {
  const std::string path = testing_support::scratch_path("page.ps");
  testing_support::write_file(path, "%!PS the good page\n");
  const auto r = testing_support::run_in_child([&] {
    // By default this signal kills the process that crosses the limit. Ignored, it lets the write
    // fail with "File too large", which the library can then report.
    std::signal(SIGXFSZ, SIG_IGN);
    // The limit is set inside the child, so the files of the test process itself are not affected.
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    peltalib::set_clock_function(graphics_test::fixed_clock);
    peltalib::dopegra_(17, path);
    peltalib::dclogra_();
  });
  EXPECT_EQ(r.status, 1);
  const std::string partial = testing_support::scratch_path("page.partial.ps");
  EXPECT_EQ(r.err, "PELTALIB: cannot write the graphical file " + path +
                       ": File too large\nthe unfinished file is kept as " + partial + "; " + path +
                       " is left as it was\n");
  // The old page can survive only if the new document is written under another name until it is
  // complete.
  EXPECT_EQ(testing_support::read_file(path), "%!PS the good page\n");
  // The size equals the limit, so everything that fitted was kept. The test relies on an empty
  // document being longer than 4096 bytes; a shorter one would never reach the limit.
  EXPECT_EQ(testing_support::read_file(partial).size(), 4096u);
}

}  // namespace
