// What the fuzz targets share: the input handed to a reader as a file (an
// in-memory file reached through a path, or standard input), standard output
// kept quiet, and the rule for stops: a reader may refuse an input only by
// stopping the run with a message and status 1. Anything else (a crash, a
// sanitizer report, a hang, an allocation beyond the limit) is a finding.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "common/stop.hpp"

namespace fuzz_support {

// Standard output goes to /dev/null: the readers report as they go, and
// libFuzzer writes its own lines to standard error.
inline void quiet_stdout() {
  static const bool done = [] {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null < 0 || ::dup2(null, 1) < 0) std::abort();
    ::close(null);
    return true;
  }();
  (void)done;
}

// An in-memory file holding exactly the input; one per target, rewritten for
// each input. path() names it for routines that open a file by name.
class InputFile {
 public:
  InputFile() : fd_(::memfd_create("fuzz-input", 0)) {
    if (fd_ < 0) std::abort();
  }
  void write(const std::uint8_t* data, std::size_t size) {
    if (::ftruncate(fd_, 0) != 0) std::abort();
    if (size > 0 && ::pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
    ::lseek(fd_, 0, SEEK_SET);
  }
  int fd() const { return fd_; }
  std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  int fd_;
};

// Runs a reader; a stop must carry a message and status 1.
inline void expect_valid_outcome(const std::function<void()>& body) {
  try {
    body();
  } catch (const common::RunStopped& stop) {
    if (stop.status() != 1 || std::string(stop.what()).empty()) std::abort();
  }
}

}  // namespace fuzz_support
