// A file written as output. A regular file, or a name not taken yet, is
// written under a temporary name beside it and renamed into place only when
// it is complete, so that a failed run never leaves a half-written file under
// the name a user expects, nor destroys the good one already there. What was
// written before a failure is kept under the unfinished name (X.ps becomes
// X.partial.ps) and a notice naming it waits for the stop message. The file
// is synced before the rename and its directory after, so that a crash leaves
// the old file or the new one. When the directory takes no new files but the
// file there is writable, the temporary goes to $TMPDIR (or /tmp) and is
// copied over the file once complete. A symbolic link is followed as the
// kernel's protected-symlinks rule would (not one planted by another user in
// a sticky world-writable directory): the file it names is replaced, the link
// stays. A target that is not a regular file (a device, a pipe) is written
// directly.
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
  // Whether bytes already written may be written over: the file is a
  // regular file of our own (its temporary), not a pipe or a device.
  bool rewritable() const { return file_ != nullptr && !temp_.empty(); }

  // Closes the file and puts it in place. False when the close or the rename
  // failed: the file is then kept as unfinished and error() tells why.
  bool commit();
  // Closes the file and keeps it under its unfinished name, leaving the
  // target as it was; a notice naming it is queued (unfinished_notices()).
  void keep_unfinished();

  int error() const { return error_; }

 private:
  void release();  // ends the wait of a signal for this file

  std::FILE* file_ = nullptr;
  std::string path_;    // as given
  std::string target_;  // the file the path names, symbolic links followed
  std::string temp_;    // temporary name; empty when written directly
  bool existed_ = false;
  bool copy_back_ = false;  // temp_ lies in the system's temporary directory
  bool winding_ = false;    // a signal waits for this file to be closed
  int error_ = 0;
};

// The unfinished name of a file: ".partial" before the extension of its
// last component ("runs/X.ps" gives "runs/X.partial.ps"), or after a name
// without one.
std::string unfinished_name(std::string_view path);

// The calls that put a written file on the disk; tests replace them to fail
// as a network file system may, late, at the sync or at the close.
struct DiskCalls {
  int (*sync)(int fd);
  int (*close)(std::FILE* stream);
};
// Installs `calls` (both set) and returns the ones they replace.
DiskCalls set_disk_calls(const DiskCalls& calls);

// Takes the notices queued since the last call, one line per unfinished
// file kept ("the unfinished file is kept as ...") or link refused.
std::vector<std::string> take_unfinished_notices();

}  // namespace common
