// A file written as output. A regular file, or a name not taken yet, is
// written under a temporary name beside it and renamed into place only when
// it is complete, so that a failed run never leaves a half-written file under
// the name a user expects, nor destroys the good one already there. What was
// written before a failure is kept under the unfinished name (X.ps becomes
// X.partial.ps) and a notice naming it waits for the stop message. A symbolic
// link is followed: the file it names is replaced, the link stays. A target
// that is not a regular file (a device, a pipe) is written directly.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace common {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // A file still open is kept under its unfinished name.
  ~OutputFile() { keep_unfinished(); }

  // Creates the file for writing ("w+b" when it is also read back). False on
  // failure, with error() set and nothing created.
  bool open(const std::string& path, bool also_read = false);
  bool is_open() const { return file_ != nullptr; }
  std::FILE* stream() const { return file_; }

  // Closes the file and puts it in place. False when the close or the rename
  // failed: the file is then kept as unfinished and error() tells why.
  bool commit();
  // Closes the file and keeps it under its unfinished name, leaving the
  // target as it was; a notice naming it is queued (unfinished_notices()).
  void keep_unfinished();

  int error() const { return error_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;    // as given
  std::string target_;  // the file the path names, symbolic links followed
  std::string temp_;    // temporary name beside target_; empty when written directly
  bool existed_ = false;
  int error_ = 0;
};

// The unfinished name of a file: ".partial" before the extension of its
// last component ("runs/X.ps" gives "runs/X.partial.ps"), or after a name
// without one.
std::string unfinished_name(std::string_view path);

// Takes the notices queued since the last call, one line per unfinished
// file kept ("the unfinished file is kept as ...").
std::vector<std::string> take_unfinished_notices();

}  // namespace common
