// Helpers shared by the test suites: scratch files, captured standard output,
// the Ghostscript check every produced document goes through, and the
// comparison with the Fortran runtime's formatted output.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A fresh scratch directory for the running test (created on demand).
std::string scratch_dir();
// Path of a file in the scratch directory.
std::string scratch_path(const std::string& name);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& content);
std::vector<std::string> split_lines(const std::string& text);

// Compares `actual` with the stored golden file (path relative to the source
// tree, or absolute). With FIELDPLOT_UPDATE_GOLDEN=1 in the environment the
// golden file is rewritten instead (tools/update-golden), so every change
// shows up as a diff, and the test reports itself skipped.
void expect_matches_golden(const std::string& actual, const std::string& golden_path);

// Replaces what depends on the clock (times of day, dates, durations) by
// fixed markers, so that a run's output can be compared with a golden file.
std::string mask_clock(const std::string& text);

// Has Ghostscript run the document (as it stands now: it is copied); the
// test fails on any PostScript error. The documents of a test are run when
// it ends, in one start of the interpreter (in a run_in_child child, at
// once). Without Ghostscript installed the test is reported skipped, not
// passed.
void expect_ghostscript_accepts(const std::string& ps_path);
bool have_program(const std::string& name);

// Runs Ghostscript once over many documents (absolute paths), each inside a
// save and restore of its own, and returns for each the PostScript error it
// raised ("/nocurrentpoint in lineto"), or "" when it ran cleanly. For
// tests that check hundreds of documents; empty when Ghostscript is not
// installed (the test then reports itself skipped).
std::vector<std::string> ghostscript_errors(const std::vector<std::string>& ps_paths);

// Compiles and runs a Fortran program with gfortran and returns its standard
// output; nullopt when gfortran is not installed.
std::optional<std::string> run_fortran(const std::string& source);

// Runs a shell command, feeding `input` to its standard input; returns the
// exit status and fills the captured standard output and error.
int run_command(const std::string& command, const std::string& input, std::string& out,
                std::string& err);

// The bundled example field-line file, in examples/.
inline const std::string kExampleFile = "FL_BXZ_160160160_m20_AKp.dat";

// A program's exit status and what it wrote.
struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// Runs `program` (a path, quoted here) with `args` (the rest of a shell
// command line), with no input.
ProgramRun run_program(const std::string& program, const std::string& args);

// `text` in single quotes, as one word of a shell command line.
std::string quoted(const std::string& text);

// The test fails unless xmllint finds the file well-formed XML (nothing is
// checked when xmllint is not installed).
void expect_well_formed_xml(const std::string& path);

// Result of running a piece of code in a child process.
struct ChildResult {
  int status = -1;  // exit status; 128 + signal number when killed
  std::string out;  // everything written to standard output
  std::string err;  // everything written to standard error
};

// Runs `body` in a forked child with standard output and error captured
// (and `input` as standard input). When `body` returns, the child exits with
// status 0 after flushing standard output. Use it to check the exact lines a
// routine prints before it stops the run, and its exit status.
ChildResult run_in_child(const std::function<void()>& body, const std::string& input = "");

// Runs `body` as a program's main() runs its work (a stop is reported on
// standard error) and ends the process with the resulting status: the
// statement of an EXPECT_EXIT that checks how a routine stops the run.
[[noreturn]] void exit_as_program(const std::function<void()>& body);

// Captures what the current process writes to standard output (file
// descriptor 1, through stdio) between construction and text().
class CapturedStdout {
 public:
  CapturedStdout();
  ~CapturedStdout();
  CapturedStdout(const CapturedStdout&) = delete;
  CapturedStdout& operator=(const CapturedStdout&) = delete;
  // Stops capturing (if not done yet) and returns what was written.
  std::string text();

 private:
  int saved_fd_ = -1;
  std::string path_;
  std::string text_;
  bool done_ = false;
};

}  // namespace testing_support
