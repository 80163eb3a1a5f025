// Drawing a list of field-line files, one child process a file, at most
// `jobs` at once. A child's standard output and error go to unnamed files
// in memory; the parent shows them file by file in the order given, so that
// the reports read the same whatever the number of processes. The parent
// itself never touches the libraries' state. SIGINT or SIGTERM to the parent
// is passed on to the drawings under way, which keep their unfinished pages,
// and no further file is started.
#include "command_line/plotter_batch.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "common/signals.hpp"
#include "common/stop.hpp"

namespace command_line {
namespace {

constexpr std::size_t kMaxNameLength = 255;

struct Job {
  pid_t pid = -1;
  int out = -1, err = -1;  // where the child's standard output and error go
  bool done = false;
  bool drawn = false;
  std::string failure;             // why, when the file was not drawn and its messages do not say
  std::string out_text, err_text;  // what it wrote, read back as soon as it ended
};

// An unnamed file for what a child writes.
int capture_file(const std::string& file) {
  int fd = memfd_create("plot_field_lines_xz", 0);
  if (fd < 0) {
    if (std::FILE* f = std::tmpfile()) {
      fd = dup(fileno(f));
      std::fclose(f);
    }
  }
  if (fd < 0) {
    common::stop_run("plot_field_lines_xz: " + file +
                     ": cannot keep the report: " + std::strerror(errno));
  }
  return fd;
}

std::string read_back(int fd) {
  std::string text;
  if (fd < 0) return text;
  if (lseek(fd, 0, SEEK_SET) == 0) {
    char buffer[65536];
    for (;;) {
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n > 0)
        text.append(buffer, static_cast<std::size_t>(n));
      else if (n == 0 || errno != EINTR)
        break;
    }
  }
  close(fd);
  return text;
}

void write_out(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

// The child: draws one file with its output in the capture files and ends
// with the run's status, without returning into the parent's loop.
[[noreturn]] void draw_in_child(const std::string& file, const fieldplot::PageOptions& options,
                                int out, int err) {
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  int status = 1;
  try {
    status = common::run_program([&] {
      fieldplot::plot_field_line_file(file, options);
      return 0;
    });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "plot_field_lines_xz: %s: %s\n", file.c_str(), e.what());
  } catch (...) {
    std::fprintf(stderr, "plot_field_lines_xz: %s: stopped by an unknown error\n", file.c_str());
  }
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(status);
}

// The progress line on a terminal: "[k/n] name", cut to the terminal's width.
class Progress {
 public:
  Progress(bool shown, std::size_t total) : shown_(shown), total_(total) {}

  void show(std::size_t k, const std::string& file) {
    if (!shown_) return;
    const std::size_t slash = file.rfind('/');
    std::string line = "[" + std::to_string(k) + "/" + std::to_string(total_) + "] " +
                       (slash == std::string::npos ? file : file.substr(slash + 1));
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1 &&
        line.size() >= size.ws_col) {
      line.resize(size.ws_col - 1u);
    }
    write_out(stderr, "\r" + line + "\033[K");
  }
  void clear() {
    if (shown_) write_out(stderr, "\r\033[K");
  }

 private:
  bool shown_;
  std::size_t total_;
};

// Whether a failed file's messages already say why, naming it: a warning
// that names it (the tilt's) does not say why it failed.
bool names_file(const std::string& messages, const std::string& file) {
  const std::size_t slash = file.rfind('/');
  const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
  std::size_t at = 0;
  while (at < messages.size()) {
    std::size_t end = messages.find('\n', at);
    if (end == std::string::npos) end = messages.size();
    const std::string_view line(messages.data() + at, end - at);
    if (line.find(": warning: ") == std::string_view::npos &&
        line.find(base.empty() ? file : base) != std::string_view::npos) {
      return true;
    }
    at = end + 1;
  }
  return false;
}

// Where a page will be written, the same for two names of one place.
std::string place_of(const std::string& page) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(page, error);
  if (error) return page;
  const std::filesystem::path place = std::filesystem::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal().string() : place.string();
}

}  // namespace

int draw_files(const std::vector<std::string>& files, const fieldplot::PageOptions& options,
               const BatchSettings& settings) {
  const std::size_t n = files.size();
  std::vector<Job> jobs(n);
  Progress progress(!settings.quiet && n > 1 && isatty(STDERR_FILENO) == 1, n);
  std::int32_t running = 0;
  // Two files that would give one page: the later one is not drawn.
  std::map<std::string, std::size_t> page_owner;
  std::vector<std::string> pages(n);
  for (std::size_t k = 0; k < n; ++k) {
    if (files[k].size() > kMaxNameLength) continue;
    pages[k] = fieldplot::page_name(files[k], options);
    const auto [owner, first] = page_owner.emplace(place_of(pages[k]), k);
    if (!first) {
      jobs[k].done = true;
      jobs[k].failure = "its page " + pages[k] + " is already the page of " + files[owner->second] +
                        "; not drawn";
    }
  }
  // Nothing buffered may be copied into a child.
  std::fflush(stdout);
  std::fflush(stderr);

  auto start = [&](std::size_t k) {
    Job& job = jobs[k];
    const std::string& file = files[k];
    if (job.done) return;
    if (file.size() > kMaxNameLength) {
      job.done = true;
      job.failure = "the name is longer than the 255 characters a field-line file name may have";
      return;
    }
    job.out = settings.quiet ? open("/dev/null", O_WRONLY) : capture_file(file);
    job.err = capture_file(file);
    job.pid = fork();
    if (job.pid < 0) {
      common::stop_run("plot_field_lines_xz: " + file +
                       ": cannot start a process: " + std::strerror(errno));
    }
    if (job.pid == 0) draw_in_child(file, options, job.out, job.err);
    ++running;
  };

  auto finish = [&](pid_t pid, int status) {
    for (Job& job : jobs) {
      if (job.pid != pid || job.done) continue;
      job.done = true;
      --running;
      // Read back and closed now: a finished file holds no descriptor while
      // it waits for the files before it to be reported.
      if (job.out >= 0 && !settings.quiet)
        job.out_text = read_back(job.out);
      else if (job.out >= 0)
        close(job.out);
      job.err_text = read_back(job.err);
      job.out = job.err = -1;
      if (WIFEXITED(status)) {
        job.drawn = WEXITSTATUS(status) == 0;
        if (!job.drawn)
          job.failure = "not drawn (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
      } else if (WIFSIGNALED(status)) {
        job.failure = "not drawn: its process ended on signal " + std::to_string(WTERMSIG(status)) +
                      " (" + strsignal(WTERMSIG(status)) + ")";
      }
      return;
    }
  };

  // A signal is passed on to the children once; files not started yet are
  // reported as not drawn.
  const common::WindUpOnSignal wind_up;
  common::install_stop_signals(false);  // waitpid wakes up to pass a signal on
  std::size_t next = 0, reported = 0, drawn = 0;
  bool passed_on = false;
  auto pass_on_signal = [&] {
    const int sig = common::pending_stop_signal();
    if (sig == 0 || passed_on) return;
    passed_on = true;
    for (Job& job : jobs) {
      if (job.pid > 0 && !job.done) kill(job.pid, sig);
    }
    for (; next < n; ++next) {
      jobs[next].done = true;
      jobs[next].failure = "not drawn: the run was interrupted";
    }
  };

  if (n > 0) progress.show(1, files[0]);
  while (reported < n) {
    pass_on_signal();
    while (running < settings.jobs && next < n) start(next++);
    while (reported < n && jobs[reported].done) {
      Job& job = jobs[reported];
      const std::string& out = job.out_text;
      const std::string& err = job.err_text;
      progress.clear();
      write_out(stdout, out);
      std::string messages = err;
      if (!job.drawn && !names_file(err, files[reported])) {
        messages += "plot_field_lines_xz: " + files[reported] + ": " + job.failure + "\n";
      }
      write_out(stderr, messages);
      if (job.drawn) ++drawn;
      ++reported;
      if (reported < n) progress.show(reported + 1, files[reported]);
    }
    if (reported == n) break;
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) {
      if (errno == EINTR) continue;  // a signal, passed on at the top of the loop
      common::stop_run(std::string("plot_field_lines_xz: cannot wait for the drawing processes: ") +
                       std::strerror(errno));
    }
    finish(pid, status);
  }

  std::string summary =
      "drew " + std::to_string(drawn) + " of " + std::to_string(n) + (n == 1 ? " file" : " files");
  if (drawn < n) summary += "; " + std::to_string(n - drawn) + " failed";
  write_out(stdout, summary + "\n");
  return drawn == n ? 0 : 1;
}

}  // namespace command_line
