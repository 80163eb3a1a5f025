/*
 * Gives each test a scratch directory, runs shell commands and forked children with their streams
 * captured in files there, and builds the golden-file, XML, Fortran and Ghostscript checks on top.
 * Documents for Ghostscript take a longer path: they are copied and queued while the test runs,
 * and a listener registered during static initialisation checks the whole queue in one interpreter
 * run when the test ends. Code running in a forked child checks its documents at once instead,
 * guided by a flag that the child sets for itself.
 */
#include "support/test_support.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "common/stop.hpp"

namespace testing_support {
namespace fs = std::filesystem;

// The name joins suite, test and process id, so repeated calls within a test return the same
// directory while parallel processes keep apart: DayCounts.Failures in process 4242 gets
// "DayCounts.Failures.4242". Outside a test the leaf starts with "global".
std::string scratch_dir() {
  const char* base = std::getenv("FIELDPLOT_TEST_TMP");
  fs::path root = base != nullptr ? fs::path(base) : fs::temp_directory_path() / "fieldplot-tests";
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string leaf = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name()
                                     : std::string("global");
  // Parameterised tests have slashes in their names, which would otherwise turn into nested
  // directories.
  for (char& c : leaf)
    if (c == '/') c = '_';
  fs::path dir = root / (leaf + "." + std::to_string(::getpid()));
  // A process id comes back: what an earlier run of the same test left under
  // it (another checkout's run, a crash) must not meet this one.
  static std::set<std::string> emptied;
  // insert() reports true only for the first request of this directory in the process, so later
  // calls keep the files the test has already written.
  if (emptied.insert(dir.string()).second) fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

std::string scratch_path(const std::string& name) { return scratch_dir() + "/" + name; }

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// with no error raised.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

// A final newline leaves no trace: "a\nb\n" and "a\nb" both give two lines. Empty lines in between
// are kept.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

// Asks the shell on every call and caches nothing, so a test that changes PATH sees the effect
// immediately.
bool have_program(const std::string& name) {
  std::string cmd = "command -v " + name + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

int run_command(const std::string& command, const std::string& input, std::string& out,
                std::string& err) {
  const std::string dir = scratch_dir();
  static int counter = 0;
  // The counter runs on for the whole process, so the files of one command are never overwritten
  // by the next.
  const std::string stem = dir + "/cmd" + std::to_string(++counter);
  write_file(stem + ".in", input);
  // The parentheses make the redirections cover the whole command, even when it is a list or a
  // pipeline.
  const std::string full =
      "(" + command + ") <" + stem + ".in >" + stem + ".out 2>" + stem + ".err";
  const int status = std::system(full.c_str());
  out = read_file(stem + ".out");
  err = read_file(stem + ".err");
  // -1 means that no shell could be started; it is not a wait status, so it must be sorted out
  // before the macros below decode it.
  if (status == -1) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

ProgramRun run_program(const std::string& program, const std::string& args) {
  ProgramRun r;
  r.status = run_command(quoted(program) + " " + args, "", r.out, r.err);
  return r;
}

// Keeps spaces and shell characters literal. The text must hold no single quote, which would end
// the word early.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

void expect_well_formed_xml(const std::string& path) {
  if (!have_program("xmllint")) return;
  std::string out, err;
  EXPECT_EQ(run_command("xmllint --noout '" + path + "'", "", out, err), 0) << path << "\n" << err;
}

// The skip and the assertion return from this function only; the calling test carries on after it.
void expect_matches_golden(const std::string& actual, const std::string& golden_path) {
  const std::string path = fs::path(golden_path).is_absolute()
                               ? golden_path
                               : std::string(FIELDPLOT_SOURCE_DIR) + "/" + golden_path;
  const char* update = std::getenv("FIELDPLOT_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    fs::create_directories(fs::path(path).parent_path());
    write_file(path, actual);
    // Rewriting compared nothing: the test must not count as passed.
    GTEST_SKIP() << "golden file " << golden_path << " rewritten, not compared";
  }
  ASSERT_TRUE(fs::exists(path)) << "missing golden file " << golden_path
                                << " (tools/update-golden writes it)";
  const std::string expected = read_file(path);
  if (actual == expected) return;
  // Two texts that differ only in their final newline split into the same lines; the message then
  // shows "<end>" on both sides.
  const auto a = split_lines(actual), e = split_lines(expected);
  std::size_t i = 0;
  while (i < a.size() && i < e.size() && a[i] == e[i]) ++i;
  ADD_FAILURE() << golden_path << " differs at line " << i + 1
                << "\n  expected: " << (i < e.size() ? e[i] : std::string("<end>"))
                << "\n  actual:   " << (i < a.size() ? a[i] : std::string("<end>")) << "\n("
                << e.size() << " expected lines, " << a.size() << " actual)";
}

std::string mask_clock(const std::string& text) {
  static const std::regex time_of_day("[0-9][0-9]:[0-9][0-9]:[0-9][0-9]");
  // The day must fill two characters, padded with a space or a zero: "May  5, 2024" is masked,
  // "May 5, 2024" is not.
  static const std::regex us_date(
      "(January|February|March|April|May|June|July|August|September|October|November|"
      "December) [ 0-9][0-9], [0-9]{4}");
  static const std::regex duration("/ Duration      :.*");
  std::string s = std::regex_replace(text, time_of_day, "hh:mm:ss");
  s = std::regex_replace(s, us_date, "Month dd, yyyy");
  s = std::regex_replace(s, duration, "/ Duration      : (masked)");
  return s;
}

namespace {

// Documents handed to expect_ghostscript_accepts in this test, copied as
// they stood then, checked in one run of the interpreter when the test ends
// (starting Ghostscript costs about 0.3 s of processor time, a document
// almost nothing once it runs).
struct PendingDocument {
  // Ghostscript runs the copy; the original path only names the document in a failure message.
  std::string copy, original;
};
std::vector<PendingDocument>& pending_documents() {
  static std::vector<PendingDocument> pending;
  return pending;
}

// Set in the child of run_in_child, whose end no test event follows: there
// a document is checked at once.
bool in_forked_child = false;

// An exit status of 0 is not enough: the word "Error" on either stream also fails the test.
void check_document_now(const std::string& ps_path) {
  std::string out, err;
  const int status = run_command(
      "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage '" + ps_path + "'", "", out, err);
  EXPECT_EQ(status, 0) << "Ghostscript rejected " << ps_path << "\n" << out << err;
  EXPECT_EQ(out.find("Error"), std::string::npos) << out;
  EXPECT_EQ(err.find("Error"), std::string::npos) << err;
}

// Runs before the result printer's end of test (end events go to the
// listeners in reverse order), so that a rejected document fails the test
// it belongs to.
class PendingDocumentsCheck : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    auto& pending = pending_documents();
    if (pending.empty()) return;
    std::vector<std::string> copies;
    for (const auto& d : pending) copies.push_back(d.copy);
    // The answers come back in the order of the copies, so errors[i] belongs to pending[i].
    const std::vector<std::string> errors = ghostscript_errors(copies);
    for (std::size_t i = 0; i < pending.size(); ++i) {
      // No answers at all: the test took Ghostscript off its PATH meanwhile.
      const std::string error = i < errors.size() ? errors[i] : "Ghostscript not found";
      EXPECT_EQ(error, "") << "Ghostscript rejected " << pending[i].original;
    }
    // Copies are named after the queue's size, so emptying it also lets the next test start again
    // at 0.ps.
    pending.clear();
  }
};

// Exists for its initialiser, which registers the listener before main() runs. The listener list
// takes ownership of the object.
const bool kPendingDocumentsChecked = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new PendingDocumentsCheck);
  return true;
}();

}  // namespace

void expect_ghostscript_accepts(const std::string& ps_path) {
  if (!have_program("gs"))
    GTEST_SKIP() << "Ghostscript (gs) is not installed: " << ps_path << " not checked";
  if (in_forked_child) {
    check_document_now(ps_path);
    return;
  }
  auto& pending = pending_documents();
  // Beside the scratch directory, not in it: tests list what a run left there.
  const std::string dir = scratch_dir() + ".ghostscript";
  // With an error code, a failed copy becomes a failure of this test instead of an exception. The
  // copy is tried only if the directory was made, so one check below covers both steps.
  std::error_code error;
  fs::create_directories(dir, error);
  const std::string copy = dir + "/" + std::to_string(pending.size()) + ".ps";
  if (!error) fs::copy_file(ps_path, copy, fs::copy_options::overwrite_existing, error);
  if (error) {
    ADD_FAILURE() << "cannot read " << ps_path << " for Ghostscript: " << error.message();
    return;
  }
  pending.push_back({fs::absolute(copy).string(), ps_path});
}

// The script takes each document as "(path) index fieldplot_check", so the index is on top of the
// stack and is stored first. The operand and dictionary stacks are cleared before restore because
// restore fails while they still hold composite objects newer than the save. An empty result means
// that Ghostscript is not installed; otherwise there is one entry for each path.
std::vector<std::string> ghostscript_errors(const std::vector<std::string>& ps_paths) {
  if (!have_program("gs")) return {};
  // One run of the interpreter: a document's error is caught by `stopped`,
  // reported with the document's index, and its traces undone by `restore`.
  std::string program =
      "/fieldplot_check {\n"
      "  /fieldplot_index exch def /fieldplot_name exch def\n"
      "  save /fieldplot_job exch def\n"
      "  fieldplot_name { run } stopped {\n"
      "    (FIELDPLOT-ERROR ) print fieldplot_index =only ( /) print\n"
      "    $error /errorname get =only ( in ) print $error /command get =only (\\n) print\n"
      "    flush $error /newerror false put\n"
      "  } if\n"
      "  clear cleardictstack fieldplot_job restore\n"
      "} bind def\n";
  std::string dirs;
  for (std::size_t i = 0; i < ps_paths.size(); ++i) {
    std::string quoted;
    for (const char c : ps_paths[i]) {
      // These characters have a meaning inside a PostScript string: "a(1).ps" is written as
      // "a\(1\).ps".
      if (c == '(' || c == ')' || c == '\\') quoted += '\\';
      quoted += c;
    }
    program += "(" + quoted + ") " + std::to_string(i) + " fieldplot_check\n";
    const std::string dir = fs::path(ps_paths[i]).parent_path().string() + "/";
    // Under -dSAFER the script may open only permitted files, so each directory is permitted once.
    // The search includes the closing quote, so that /tmp/a/ is not taken for present because
    // /tmp/a/b/ is.
    if (dirs.find("'--permit-file-read=" + dir + "'") == std::string::npos)
      dirs += " '--permit-file-read=" + dir + "'";
  }
  const std::string script = scratch_path("ghostscript_batch.ps");
  write_file(script, program);
  std::string out, err;
  const int status =
      run_command("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage" + dirs + " '" + script + "'",
                  "", out, err);
  std::vector<std::string> errors(ps_paths.size());
  // When the interpreter itself fails, nothing tells which document caused it, so all of them get
  // the same message.
  if (status != 0) {
    for (auto& e : errors)
      e = "Ghostscript ended with status " + std::to_string(status) + ": " + err;
    return errors;
  }
  std::istringstream lines(out);
  std::string line;
  const std::string marker = "FIELDPLOT-ERROR ";
  while (std::getline(lines, line)) {
    // Documents may print to the same stream, so other lines are skipped. "FIELDPLOT-ERROR 3
    // /nocurrentpoint in lineto" stores "/nocurrentpoint in lineto" at index 3.
    if (line.rfind(marker, 0) != 0) continue;
    std::istringstream fields(line.substr(marker.size()));
    std::size_t index = 0;
    std::string rest;
    fields >> index;
    std::getline(fields >> std::ws, rest);
    if (index < errors.size()) errors[index] = rest;
  }
  return errors;
}

// A compile error fails the test and returns an empty string, distinct from the nullopt of a
// missing compiler. The exit status of the compiled program is not looked at.
std::optional<std::string> run_fortran(const std::string& source) {
  if (!have_program("gfortran")) return std::nullopt;
  const std::string dir = scratch_dir();
  write_file(dir + "/prog.f90", source);
  std::string out, err;
  const int built = run_command(
      "gfortran -fno-range-check -o '" + dir + "/prog' '" + dir + "/prog.f90'", "", out, err);
  if (built != 0) {
    ADD_FAILURE() << "gfortran failed:\n" << err;
    return std::string();
  }
  run_command("'" + dir + "/prog'", "", out, err);
  return out;
}

ChildResult run_in_child(const std::function<void()>& body, const std::string& input) {
  const std::string dir = scratch_dir();
  static int counter = 0;
  // Fixed before the fork: scratch_dir() called in the child names another directory, after the
  // child's own process id.
  const std::string stem = dir + "/child" + std::to_string(++counter);
  write_file(stem + ".in", input);
  // Text still buffered here would be copied into the child and written a second time.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    in_forked_child = true;
    std::freopen((stem + ".in").c_str(), "rb", stdin);
    std::freopen((stem + ".out").c_str(), "wb", stdout);
    std::freopen((stem + ".err").c_str(), "wb", stderr);
    const int code = common::run_program([&] {
      body();
      return 0;
    });
    std::fflush(stdout);
    std::fflush(stderr);
    // Leaves without running the exit handlers and static destructors inherited from the test
    // program. _Exit need not flush stdio either, hence the two flushes before it.
    std::_Exit(code);
  }
  ChildResult r;
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = read_file(stem + ".out");
  r.err = read_file(stem + ".err");
  return r;
}

void exit_as_program(const std::function<void()>& body) {
  const int code = common::run_program([&] {
    body();
    return 0;
  });
  std::fflush(stderr);
  std::exit(code);
}

CapturedStdout::CapturedStdout() {
  static int counter = 0;
  path_ = scratch_dir() + "/stdout" + std::to_string(++counter) + ".txt";
  // What was printed before the capture must reach the real output, not the file.
  std::fflush(stdout);
  saved_fd_ = ::dup(1);
  std::FILE* f = std::fopen(path_.c_str(), "wb");
  ::dup2(::fileno(f), 1);
  // Descriptor 1 keeps the file open after this close.
  std::fclose(f);
}

std::string CapturedStdout::text() {
  if (!done_) {
    // Flushed while descriptor 1 still points to the file; afterwards the buffered text would go
    // to the real output. Later calls return the stored text.
    std::fflush(stdout);
    ::dup2(saved_fd_, 1);
    ::close(saved_fd_);
    text_ = read_file(path_);
    done_ = true;
  }
  return text_;
}

// Puts the real standard output back even when the test never asked for the text.
CapturedStdout::~CapturedStdout() { text(); }

}  // namespace testing_support
