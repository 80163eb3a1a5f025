#include "common/stop.hpp"

#include <cstdio>
#include <cstdlib>

#include "common/units.hpp"

namespace common {

void stop_run(std::string_view message) { stop_run(message, 1); }

void stop_run(std::string_view message, int status) {
  std::fflush(stdout);
  flush_all_units();
  if (!message.empty()) {
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
  }
  std::fflush(stderr);
  std::exit(status);
}

void end_run() {
  std::fflush(stdout);
  flush_all_units();
  std::exit(0);
}

}  // namespace common
