#include "common/stop.hpp"

#include <cstdio>

#include "common/units.hpp"

namespace common {

void stop_run(std::string_view message) { stop_run(message, 1); }

void stop_run(std::string_view message, int status) {
  std::fflush(stdout);
  flush_all_units();
  throw RunStopped(message, status);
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
  flush_all_units();
  return status;
}

}  // namespace common
