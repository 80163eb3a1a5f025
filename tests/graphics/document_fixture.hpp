// Runs a piece of drawing in a child process between dopegra_ and dclogra_,
// with the clock fixed at 2026-12-05 07:04:09 UTC, so that every test starts
// from the state of a fresh run and its document can be compared exactly.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/list_output.hpp"
#include "common/output_file.hpp"
#include "graphics/peltalib.hpp"
#include "support/test_support.hpp"

namespace graphics_test {

inline constexpr std::int64_t kFixedClock = 1796454249;  // 2026-12-05 07:04:09 UTC

inline std::int64_t fixed_clock() { return kFixedClock; }

struct DocumentRun {
  testing_support::ChildResult child;  // status and standard output of the run
  std::string path;                    // the document written (its unfinished
                                       // name when the run stopped)
  std::string ps;                      // its content
  std::vector<std::string> lines;      // its lines
};

// Opens `name` (in the scratch directory) on unit 17, runs `body`, closes.
// With close = false the body is expected to end the run itself.
inline DocumentRun run_document(const std::string& name, const std::function<void()>& body,
                                bool close = true) {
  DocumentRun run;
  run.path = testing_support::scratch_path(name);
  run.child = testing_support::run_in_child([&] {
    peltalib::set_clock_function(fixed_clock);
    peltalib::dopegra_(17, run.path);
    body();
    if (close) peltalib::dclogra_();
  });
  // A PostScript name without ".ps" gets it; PDF, SVG and PNG names stay.
  std::string actual = run.path;
  const std::string ext = actual.size() < 4 ? "" : actual.substr(actual.size() - 4);
  const bool other_format = ext == ".pdf" || ext == ".svg" || ext == ".png";
  if (!other_format && (actual.size() < 3 || actual.substr(actual.size() - 3) != ".ps"))
    actual += ".ps";
  // A stopped run keeps its document under the unfinished name.
  if (run.child.status != 0) actual = common::unfinished_name(actual);
  run.path = actual;
  run.ps = testing_support::read_file(actual);
  run.lines = testing_support::split_lines(run.ps);
  return run;
}

// Selects a colour map in this process, printing nothing on the test's output.
inline void select_colour_map(const std::string& name) {
  testing_support::CapturedStdout quiet;
  peltalib::dcolmap_(name);
}

// Runs `call` in a document that it must stop with `message`, printed right
// after `before`; the unfinished document must still be read by Ghostscript.
inline void expect_document_stop(const std::function<void()>& call, const std::string& message,
                                 const std::string& before = "") {
  const auto run = run_document("fatal.ps", call, false);
  EXPECT_EQ(run.child.status, 1) << message;
  EXPECT_NE(run.child.out.find(before + "\n *** PELTALIB: ERROR !!!\n     " + message +
                               "\n *** premature close"),
            std::string::npos)
      << "expected: " << message << "\n"
      << run.child.out;
  testing_support::expect_ghostscript_accepts(run.path);
}

// Standard error of a run stopped by `message` while its document was open:
// the message, then the line naming the unfinished document kept.
inline std::string stopped_with(const DocumentRun& run,
                                const std::string& message = "*** error PELTALIB - see outpout") {
  return message + "\nthe unfinished file is kept as " + run.path + "\n";
}

// The lines of the document after the setup section and before the closing
// trailer: what the body drew.
inline std::vector<std::string> body_lines(const DocumentRun& run) {
  std::vector<std::string> out;
  bool in_body = false;
  for (const auto& l : run.lines) {
    if (l == "%PELTALIB: end   dopegra") {
      in_body = true;
      continue;
    }
    if (l == "% PELTALIB / sps_dclogra : system_postscript_close_graphical_file") break;
    if (in_body) out.push_back(l);
  }
  if (!out.empty() && out.front().rfind("% ---", 0) == 0) out.erase(out.begin());
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

}  // namespace graphics_test
