#include "common/stop.hpp"

#include <cstdio>

#include "common/output_file.hpp"
#include "common/signals.hpp"
#include "common/units.hpp"

namespace common {
namespace {

// Closes the units still open (see close_all_units) and adds what the user
// must know to the stop text: failures on the way, unfinished files kept.
// True when a file could not be written.
bool close_units_and_tell(std::string& text, bool completed) {
  std::vector<std::string> lines = close_all_units(completed);
  const bool failed = !lines.empty();
  for (auto& notice : take_unfinished_notices()) lines.push_back(std::move(notice));
  for (const auto& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return failed;
}

thread_local bool on_worker = false;

}  // namespace

WorkerThread::WorkerThread() { on_worker = true; }
WorkerThread::~WorkerThread() { on_worker = false; }

void stop_run(std::string_view message) { stop_run(message, 1); }

void stop_run(std::string_view message, int status) {
  // The owner of the run stops it; the files are its.
  if (on_worker) throw RunStopped(message, status);
  std::fflush(stdout);
  std::string text;
  // A NUL byte (in a file name) would cut the message where what() ends.
  for (const char c : message) {
    if (c == '\0') {
      text += "\\0";
    } else {
      text += c;
    }
  }
  // A normal end whose files cannot be written is no normal end.
  if (close_units_and_tell(text, status == 0) && status == 0) status = 1;
  throw RunStopped(text, status);
}

void end_run() { stop_run("", 0); }

void stop_run_for_worker(const std::exception_ptr& failure, std::string_view prefix) {
  try {
    std::rethrow_exception(failure);
  } catch (const RunStopped& stop) {
    stop_run(stop.what(), stop.status());
  } catch (const std::exception& e) {
    stop_run(std::string(prefix) + e.what());
  } catch (...) {
    stop_run(std::string(prefix) + "stopped by an unknown error");
  }
}

int report_stop(const RunStopped& stop) {
  const std::string_view message = stop.what();
  if (!message.empty()) {
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
  }
  std::fflush(stderr);
  return stop.status();
}

RunEnd run_to_end(const std::function<int()>& body) {
  RunEnd end;
  try {
    end.status = body();
  } catch (const RunStopped& stop) {
    end.status = stop.status();
    end.message = stop.what();
  } catch (...) {
    std::string ignored;
    close_units_and_tell(ignored, false);
    throw;
  }
  std::fflush(stdout);
  // Files the body left open: put in place after a success, kept as
  // unfinished otherwise; a failure to write them fails the run.
  std::string text;
  if (close_units_and_tell(text, end.status == 0) && end.status == 0) end.status = 1;
  if (!text.empty()) {
    if (!end.message.empty()) end.message += '\n';
    end.message += text;
  }
  return end;
}

int run_program(const std::function<int()>& body) {
  install_stop_signals();
  const RunEnd end = run_to_end(body);
  if (!end.message.empty()) report_stop(RunStopped(end.message, end.status));
  // Files closed and kept: now end as the signal asked, so that a shell or a
  // parent sees how the run ended.
  end_on_pending_signal();
  return end.status;
}

}  // namespace common
