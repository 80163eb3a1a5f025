// The programs as the machine treats them: a file-size limit, SIGINT and
// SIGTERM in the middle of a run (the plotter, its batch of files, the grid
// writer and the tracer), and a directory that takes no new files. Each
// leaves the good file as it was, keeps what it wrote under the unfinished
// name and says so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::write_file;

using testing_support::kExampleFile;
const std::string kPage = "FL_BXZ_160160160_m20_AKp.ps";
const std::string kPartialPage = "FL_BXZ_160160160_m20_AKp.partial.ps";
const std::string kGoodPage = "%!PS the good page of an earlier run\n";

using testing_support::quoted;

std::string copy_example_into(const std::string& dir) {
  fs::create_directories(dir);
  fs::copy_file(std::string(FIELDPLOT_SOURCE_DIR) + "/examples/" + kExampleFile,
                dir + "/" + kExampleFile, fs::copy_options::overwrite_existing);
  return dir;
}

// Hidden temporary files (.NAME.PID.N.tmp) left in the directory.
std::vector<std::string> temporaries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name[0] == '.' && name.ends_with(".tmp")) names.push_back(name);
  }
  return names;
}

struct Outcome {
  int status = -1;  // exit status, or 128 + the signal that ended the process
  std::string out, err;
};

Outcome shell(const std::string& command, const std::string& input = "") {
  Outcome r;
  r.status = testing_support::run_command(command, input, r.out, r.err);
  return r;
}

// A program started in `dir` with standard input from `input`; its output
// goes to files of the scratch directory.
class Started {
 public:
  Started(const std::vector<std::string>& argv, const std::string& dir, const std::string& input) {
    const std::string scratch = testing_support::scratch_dir();
    out_ = scratch + "/started.out";
    err_ = scratch + "/started.err";
    write_file(scratch + "/started.in", input);
    pid_ = ::fork();
    if (pid_ == 0) {
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      const int in = ::open((scratch + "/started.in").c_str(), O_RDONLY);
      const int out = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || err < 0 || ::chdir(dir.c_str()) != 0) ::_exit(127);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(err, 2);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
  }
  pid_t pid() const { return pid_; }
  // Waits for the end; the status as a shell gives it.
  Outcome wait() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    Outcome r;
    r.status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    r.out = read_file(out_);
    r.err = read_file(err_);
    return r;
  }

 private:
  pid_t pid_ = -1;
  std::string out_, err_;
};

// Watches directories for the hidden temporary files the programs create.
class TemporaryWatch {
 public:
  explicit TemporaryWatch(const std::vector<std::string>& dirs) {
    fd_ = ::inotify_init1(IN_CLOEXEC);
    for (const auto& d : dirs) ::inotify_add_watch(fd_, d.c_str(), IN_CREATE);
  }
  ~TemporaryWatch() { ::close(fd_); }
  // Waits (at most 20 s) until a hidden temporary file is created and gives
  // the process that created it (its name holds the process id); 0 on the
  // time-out.
  pid_t next() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      if (!seen_.empty()) {
        const std::string name = seen_.front();
        seen_.erase(seen_.begin());
        const std::size_t end = name.rfind('.', name.size() - 5);
        const std::size_t start = name.rfind('.', end - 1);
        return static_cast<pid_t>(std::stol(name.substr(start + 1, end - start - 1)));
      }
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20000) != 1) return 0;
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        const std::string name = e->len > 0 ? e->name : "";
        if (!name.empty() && name[0] == '.' && name.ends_with(".tmp")) seen_.push_back(name);
      }
    }
  }

 private:
  int fd_ = -1;
  std::vector<std::string> seen_;
};

// The child processes of `pid`.
std::vector<pid_t> children_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> out;
  for (pid_t c = 0; in >> c;) out.push_back(c);
  return out;
}

// The mends for a file-size limit: the message, status 1, the unfinished file
// kept, the good file untouched, no temporary left. Today's process died on
// SIGXFSZ (status 153) with none of these.
TEST(NothingLost, FileSizeLimitIsAFullDisk) {
  const std::string dir = copy_example_into(testing_support::scratch_dir() + "/work");
  struct Case {
    std::string command, file, partial, message;
  };
  const std::string make_grid = quoted(MAKE_DIPOLE_GRID) + " --cells 40 ";
  ASSERT_EQ(shell("cd " + quoted(dir) + " && " + make_grid + "source_grid.dat").status, 0);
  const Case cases[] = {
      {quoted(PLOT_FIELD_LINES_XZ), kPage, kPartialPage,
       "PELTALIB: cannot write the graphical file " + kPage + ": File too large\n"},
      {make_grid + "grid.dat", "grid.dat", "grid.partial.dat",
       "make_dipole_grid: cannot write grid.dat: File too large\n"},
      {quoted(TRACE_FIELD_LINES) + " --tilt 0 --label AKp source_grid.dat",
       "./FL_BXZ_040040040_p00_AKp.dat", "./FL_BXZ_040040040_p00_AKp.partial.dat",
       "trace_field_lines: cannot write ./FL_BXZ_040040040_p00_AKp.dat: File too large\n"},
  };
  for (const Case& c : cases) {
    write_file(dir + "/" + c.file, kGoodPage);
    // 16 blocks of 512 bytes: the file stops at 8192 bytes.
    const Outcome r = shell("cd " + quoted(dir) + " && ulimit -f 16 && " + c.command,
                            c.file == kPage ? kExampleFile + "\n" : "");
    EXPECT_EQ(r.status, 1) << c.command;
    EXPECT_EQ(r.err, c.message + "the unfinished file is kept as " + c.partial + "; " + c.file +
                         " is left as it was\n")
        << c.command;
    EXPECT_EQ(read_file(dir + "/" + c.file), kGoodPage) << c.command;
    EXPECT_EQ(fs::file_size(dir + "/" + c.partial), 8192u) << c.command;
    EXPECT_TRUE(temporaries(dir).empty()) << c.command;
  }
}

// SIGINT or SIGTERM in the middle of a run: the document is closed as on a
// stop, kept under its unfinished name and named on standard error, and the
// process ends on the signal. The program is held (SIGSTOP) the moment its
// temporary file appears, signalled, then let go, so that the signal always
// lands while the file is open.
TEST(NothingLost, SignalKeepsTheUnfinishedFileAndEndsOnTheSignal) {
  const std::string dir = copy_example_into(testing_support::scratch_dir() + "/work");
  ASSERT_EQ(
      shell("cd " + quoted(dir) + " && " + quoted(MAKE_DIPOLE_GRID) + " --cells 40 source_grid.dat")
          .status,
      0);
  struct Case {
    std::vector<std::string> argv;
    std::string input, file, partial;
    int signal;
  };
  const Case cases[] = {
      {{PLOT_FIELD_LINES_XZ}, kExampleFile + "\n", kPage, kPartialPage, SIGINT},
      {{PLOT_FIELD_LINES_XZ}, kExampleFile + "\n", kPage, kPartialPage, SIGTERM},
      {{MAKE_DIPOLE_GRID, "--cells", "100", "grid.dat"},
       "",
       "grid.dat",
       "grid.partial.dat",
       SIGTERM},
      {{TRACE_FIELD_LINES, "--tilt", "0", "--label", "AKp", "source_grid.dat"},
       "",
       "./FL_BXZ_040040040_p00_AKp.dat",
       "./FL_BXZ_040040040_p00_AKp.partial.dat",
       SIGINT},
  };
  for (const Case& c : cases) {
    const std::string what = c.argv[0] + " on " + strsignal(c.signal);
    write_file(dir + "/" + c.file, kGoodPage);
    fs::remove(dir + "/" + c.partial);
    TemporaryWatch watch({dir});
    Started run(c.argv, dir, c.input);
    ASSERT_EQ(watch.next(), run.pid()) << what;
    ::kill(run.pid(), SIGSTOP);
    ::kill(run.pid(), c.signal);
    ::kill(run.pid(), SIGCONT);
    const Outcome r = run.wait();
    EXPECT_EQ(r.status, 128 + c.signal) << what;
    EXPECT_EQ(r.err, std::string("interrupted by ") + (c.signal == SIGINT ? "SIGINT" : "SIGTERM") +
                         "\nthe unfinished file is kept as " + c.partial + "; " + c.file +
                         " is left as it was\n")
        << what;
    EXPECT_EQ(read_file(dir + "/" + c.file), kGoodPage) << what;
    EXPECT_TRUE(fs::exists(dir + "/" + c.partial)) << what;
    EXPECT_TRUE(temporaries(dir).empty()) << what;
    if (c.file == kPage) testing_support::expect_ghostscript_accepts(dir + "/" + c.partial);
  }
}

// A signal to the batch ends the drawings under way on its threads (their
// pages kept as unfinished) and starts no other; nothing is written after
// the process has ended.
TEST(NothingLost, SignalToTheBatchEndsItsDrawings) {
  const std::string root = testing_support::scratch_dir();
  std::vector<std::string> dirs;
  const std::string example =
      read_file(std::string(FIELDPLOT_SOURCE_DIR) + "/examples/" + kExampleFile);
  for (const char* d : {"a", "b", "c"}) {
    dirs.push_back(root + "/" + d);
    fs::create_directories(dirs.back());
    // The example many times over: a drawing long enough to be caught under way.
    std::string lines;
    for (int k = 0; k < 16; ++k) lines += example;
    write_file(dirs.back() + "/" + kExampleFile, lines);
    write_file(dirs.back() + "/" + kPage, kGoodPage);
  }
  TemporaryWatch watch(dirs);
  Started batch({PLOT_FIELD_LINES_XZ, "-j", "2", "a/" + kExampleFile, "b/" + kExampleFile,
                 "c/" + kExampleFile},
                root, "");
  // Both drawings hold their pages open: the process is held there.
  for (int k = 0; k < 2; ++k) ASSERT_EQ(watch.next(), batch.pid());
  ::kill(batch.pid(), SIGSTOP);
  // Drawn on threads: no process of its own for a file.
  EXPECT_TRUE(children_of(batch.pid()).empty());
  ::kill(batch.pid(), SIGTERM);
  ::kill(batch.pid(), SIGCONT);
  const Outcome r = batch.wait();
  EXPECT_EQ(r.status, 128 + SIGTERM);
  for (const char* d : {"a", "b"}) {
    const std::string dir = root + "/" + d + "/";
    EXPECT_NE(r.err.find("interrupted by SIGTERM\nthe unfinished file is kept as " +
                         std::string(d) + "/" + kPartialPage + "; " + d + "/" + kPage +
                         " is left as it was\n" + "plot_field_lines_xz: " + d + "/" + kExampleFile +
                         ": not drawn: the run was interrupted\n"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(dir + kPartialPage)) << d;
    testing_support::expect_ghostscript_accepts(dir + kPartialPage);
  }
  EXPECT_NE(r.err.find("c/" + kExampleFile + ": not drawn: the run was interrupted\n"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(root + "/c/" + kPartialPage));
  EXPECT_NE(r.out.find("drew 0 of 3 files; 3 failed\n"), std::string::npos) << r.out;
  // No drawing goes on after the process.
  ::usleep(300000);
  for (const auto& dir : dirs) {
    EXPECT_EQ(read_file(dir + "/" + kPage), kGoodPage) << dir;
    EXPECT_TRUE(temporaries(dir).empty()) << dir;
  }
}

// A directory the user cannot write into, holding a page the user can write
// (the superuser runs the plotter as uid 65534): a failed run leaves the
// page as it was, a good one replaces it whole.
TEST(NothingLost, DirectoryThatTakesNoNewFilesKeepsItsPageUntilTheNewOneIsComplete) {
  if (::geteuid() != 0 || !testing_support::have_program("setpriv"))
    GTEST_SKIP() << "needs the superuser and setpriv to run as another user";
  const std::string root = testing_support::scratch_dir();
  const std::string dir = copy_example_into(root + "/locked");
  const std::string temp = root + "/tmp";
  fs::create_directories(temp);
  ::chmod(temp.c_str(), 01777);
  const std::string page = dir + "/" + kPage;
  const std::string as_user = "cd " + quoted(dir) + " && TMPDIR=" + quoted(temp) +
                              " setpriv --reuid=65534 --regid=65534 --clear-groups " +
                              quoted(PLOT_FIELD_LINES_XZ);
  write_file(page, kGoodPage);
  ASSERT_EQ(::chown(page.c_str(), 65534, 65534), 0);

  // A field line that breaks near the end of the file.
  const std::string good_lines = read_file(dir + "/" + kExampleFile);
  const std::string broken = "FL_BXZ_160160160_m20_BRK.dat";
  write_file(dir + "/" + broken, good_lines + "3\n1 2 3 4 5 6\nx\n");
  const std::string broken_page = dir + "/FL_BXZ_160160160_m20_BRK.ps";
  write_file(broken_page, kGoodPage);
  ASSERT_EQ(::chown(broken_page.c_str(), 65534, 65534), 0);
  Outcome r = shell(as_user, broken + "\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the unfinished file is kept as " + temp +
                       "/FL_BXZ_160160160_m20_BRK.partial.ps; FL_BXZ_160160160_m20_BRK.ps is left "
                       "as it was\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(read_file(broken_page), kGoodPage);
  testing_support::expect_ghostscript_accepts(temp + "/FL_BXZ_160160160_m20_BRK.partial.ps");

  // A good run: the page drawn whole, the same as one drawn in a free
  // directory; nothing stays in the temporary directory.
  r = shell(as_user, kExampleFile + "\n");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string free_dir = copy_example_into(root + "/free");
  ASSERT_EQ(
      shell("cd " + quoted(free_dir) + " && " + quoted(PLOT_FIELD_LINES_XZ), kExampleFile + "\n")
          .status,
      0);
  EXPECT_EQ(testing_support::mask_clock(read_file(page)),
            testing_support::mask_clock(read_file(free_dir + "/" + kPage)));
  testing_support::expect_ghostscript_accepts(page);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(temp)) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"FL_BXZ_160160160_m20_BRK.partial.ps"});
}

}  // namespace
