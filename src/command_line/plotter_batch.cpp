// Drawing a list of field-line files on at most `jobs` threads of one
// process. Each file is drawn on fresh state of every library, as a process
// of its own would draw it, its reports and warnings kept in buffers of its
// own; the calling thread shows them file by file in the order given, so
// that the reports read the same whatever the number of threads. A file that
// has ended holds no descriptor while it waits to be reported. SIGINT or
// SIGTERM stops the drawings under way at their next safe point (their
// unfinished pages kept) and no further file is started.
#include "command_line/plotter_batch.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "command_line/file_order.hpp"
#include "common/context.hpp"
#include "common/signals.hpp"
#include "common/stop.hpp"
#include "coords/zencalib_state.hpp"
#include "graphics/state.hpp"
#include "grid/fieldmodel_state.hpp"
#include "time/libtime.hpp"

namespace command_line {
namespace {

constexpr std::size_t kMaxNameLength = 255;

struct Drawing {
  bool drawn = false;
  std::string failure;  // why, when the file was not drawn and its messages do not say
  std::string out;      // its reports
  std::string err;      // its warnings and the end of its run
};

// Fresh state of every library for the scope, made current on the calling
// thread: a file drawn inside gives the bytes a new process gives, whatever
// the thread drew before.
struct FreshLibraries {
  common::Context common_state;
  common::ScopedContext common_scope{common_state};
  peltalib::Context peltalib_state;
  peltalib::ScopedContext peltalib_scope{peltalib_state};
  fieldmodel::Context fieldmodel_state;
  fieldmodel::ScopedContext fieldmodel_scope{fieldmodel_state};
  zencalib::Context zencalib_state;
  zencalib::ScopedContext zencalib_scope{zencalib_state};
  libtime::Context libtime_state;
  libtime::ScopedContext libtime_scope{libtime_state};
};

// Draws one file on the calling thread. Never throws.
void draw(const std::string& file, const fieldplot::PageOptions& options, bool quiet, Drawing& d) {
  common::RunEnd end;
  try {
    const auto fresh = std::make_unique<FreshLibraries>();
    if (quiet) {
      common::set_report_sink([](std::string_view) {});
    } else {
      common::set_report_sink([&d](std::string_view line) {
        d.out += line;
        d.out += '\n';
      });
    }
    common::set_warning_sink([&d](std::string_view line) {
      d.err += line;
      d.err += '\n';
    });
    end = common::run_to_end([&] {
      // Any other failure stops the file as an error does, its page kept.
      try {
        fieldplot::plot_field_line_file(file, options);
      } catch (const common::RunStopped&) {
        throw;
      } catch (const std::exception& e) {
        common::stop_run("plot_field_lines_xz: " + file + ": " + e.what());
      }
      return 0;
    });
  } catch (const std::exception& e) {
    end = {1, "plot_field_lines_xz: " + file + ": " + e.what()};
  } catch (...) {
    end = {1, "plot_field_lines_xz: " + file + ": stopped by an unknown error"};
  }
  if (!end.message.empty()) {
    d.err += end.message;
    d.err += '\n';
  }
  d.drawn = end.status == 0;
  if (d.drawn) return;
  d.failure = common::pending_stop_signal() != 0
                  ? "not drawn: the run was interrupted"
                  : "not drawn (exit status " + std::to_string(end.status) + ")";
}

void write_out(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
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
  std::vector<Drawing> drawings(n);
  // A page on standard output leaves the reports to standard error.
  std::FILE* const reports = fieldplot::page_to_standard_output(options) ? stderr : stdout;
  Progress progress(!settings.quiet && n > 1 && isatty(STDERR_FILENO) == 1, n);
  // Files refused before any drawing: too long a name, or a page that an
  // earlier file gives.
  std::map<std::string, std::size_t> page_owner;
  for (std::size_t k = 0; k < n; ++k) {
    if (files[k].size() > kMaxNameLength) {
      drawings[k].failure =
          "the name is longer than the 255 characters a field-line file name may have";
      continue;
    }
    const std::string page = fieldplot::page_name(files[k], options);
    const auto [owner, first] = page_owner.emplace(place_of(page), k);
    if (!first) {
      drawings[k].failure =
          "its page " + page + " is already the page of " + files[owner->second] + "; not drawn";
    }
  }
  std::fflush(stdout);

  // A signal stops the drawings under way at their next safe point; files
  // not started yet are reported as not drawn.
  const common::WindUpOnSignal wind_up;
  std::size_t drawn = 0;
  if (n > 0) progress.show(1, files[0]);
  run_in_file_order(
      n, settings.jobs,
      [&](std::size_t k) {
        Drawing& d = drawings[k];
        if (!d.failure.empty()) return;
        if (common::pending_stop_signal() != 0) {
          d.failure = "not drawn: the run was interrupted";
          return;
        }
        if (settings.observer) settings.observer(k, true);
        draw(files[k], options, settings.quiet, d);
        if (settings.observer) settings.observer(k, false);
      },
      [&](std::size_t k) {
        Drawing& d = drawings[k];
        progress.clear();
        write_out(reports, d.out);
        std::string messages = std::move(d.err);
        if (!d.drawn && !names_file(messages, files[k])) {
          messages += "plot_field_lines_xz: " + files[k] + ": " + d.failure + "\n";
        }
        write_out(stderr, messages);
        if (d.drawn) ++drawn;
        // Reported: what the file wrote is no longer kept.
        std::string().swap(d.out);
        if (k + 1 < n) progress.show(k + 2, files[k + 1]);
      });

  std::string summary =
      "drew " + std::to_string(drawn) + " of " + std::to_string(n) + (n == 1 ? " file" : " files");
  if (drawn < n) summary += "; " + std::to_string(n - drawn) + " failed";
  write_out(reports, summary + "\n");
  return drawn == n ? 0 : 1;
}

}  // namespace command_line
