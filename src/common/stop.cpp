#include "common/stop.hpp"

#include <cstdio>

#include "common/output_file.hpp"
#include "common/units.hpp"

namespace common {
namespace {

// Closes the units still open (see close_all_units) and adds what the user
// must know to the stop text: failures on the way, unfinished files kept.
std::string close_units_and_tell(std::string text, bool completed) {
  std::vector<std::string> lines = close_all_units(completed);
  for (auto& notice : take_unfinished_notices()) lines.push_back(std::move(notice));
  for (const auto& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

}  // namespace

void stop_run(std::string_view message) { stop_run(message, 1); }

void stop_run(std::string_view message, int status) {
  std::fflush(stdout);
  throw RunStopped(close_units_and_tell(std::string(message), status == 0), status);
}

void end_run() { stop_run("", 0); }

int report_stop(const RunStopped& stop) {
  const std::string_view message = stop.what();
  if (!message.empty()) {
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
  }
  std::fflush(stderr);
  return stop.status();
}

int run_program(const std::function<int()>& body) {
  int status = 0;
  try {
    status = body();
  } catch (const RunStopped& stop) {
    status = report_stop(stop);
  }
  std::fflush(stdout);
  // Files the body left open: put in place after a success, kept as
  // unfinished otherwise; a failure to write them fails the run.
  const std::string text = close_units_and_tell("", status == 0);
  if (!text.empty()) {
    if (status == 0) status = 1;
    report_stop(RunStopped(text, status));
  }
  return status;
}

}  // namespace common
