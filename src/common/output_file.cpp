#include "common/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "common/context.hpp"
#include "common/signals.hpp"

namespace common {
namespace {

DiskCalls disk{::fsync, std::fclose};

void queue_notice(std::string line) { context().unfinished_notices.push_back(std::move(line)); }

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Whether the kernel's protected-symlinks rule lets the link be followed: a
// link in a sticky world-writable directory (/tmp) is followed only when it
// belongs to the user or to the directory's owner.
bool may_follow(const std::string& link, const struct stat& link_st) {
  if (link_st.st_uid == ::geteuid()) return true;
  const std::string dir = directory_of(link);
  struct stat dir_st {};
  if (::stat(dir.empty() ? "." : dir.c_str(), &dir_st) != 0) return false;
  const bool shared = (dir_st.st_mode & S_ISVTX) != 0 && (dir_st.st_mode & S_IWOTH) != 0;
  return !shared || link_st.st_uid == dir_st.st_uid;
}

// Follows symbolic links from `path` to the name of the file they lead to
// (which need not exist). False with errno set on a loop, an unreadable link
// or a link that may not be followed (a notice then names it).
bool follow_links(const std::string& path, std::string& target) {
  target = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    if (!may_follow(target, st)) {
      queue_notice("the symbolic link " + target +
                   " is not followed: it belongs to another user in a directory that "
                   "everyone may write into");
      errno = EACCES;
      return false;
    }
    std::string link(4096, '\0');
    const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
    if (n < 0) return false;
    if (static_cast<std::size_t>(n) == link.size()) {
      errno = ENAMETOOLONG;
      return false;
    }
    link.resize(static_cast<std::size_t>(n));
    if (link.empty() || link[0] != '/') link.insert(0, directory_of(target));
    target = std::move(link);
  }
  errno = ELOOP;
  return false;
}

std::string base_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The system's directory for temporary files, with its final slash.
std::string system_temp_dir() {
  const char* env = std::getenv("TMPDIR");
  std::string dir = env != nullptr && *env != '\0' ? env : "/tmp";
  if (dir.back() != '/') dir += '/';
  return dir;
}

// Creates a new temporary file in `dir` for the file named `base`, with the
// permissions a newly created file gets. Its name is hidden and says what it
// is.
int create_temporary(const std::string& dir, const std::string& base, std::string& temp) {
  static std::atomic<unsigned> counter = 0;
  const std::string prefix = dir + "." + base + "." + std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = prefix;
    temp += std::to_string(++counter);
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Syncs a file to the disk. A file system that cannot sync is no failure.
bool sync_fd(int fd) {
  if (disk.sync(fd) == 0) return true;
  return errno == EINVAL || errno == ENOTSUP || errno == EROFS;
}

// Syncs the directory of `path`, so that a rename into it is on the disk.
// The file is already in place: a failure here changes nothing for the user.
void sync_directory_of(const std::string& path) {
  const std::string dir = directory_of(path);
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)disk.sync(fd);
  ::close(fd);
}

// Writes all of `size` bytes, across short writes and interruptions.
bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Copies the complete file `from` over the existing file `to`, keeping its
// owner and permissions. 0 on success, else the system error; `touched`
// tells whether `to` was already truncated.
int copy_over(const std::string& from, const std::string& to, bool& touched) {
  touched = false;
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  const int out = ::open(to.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (out < 0) {
    const int e = errno;
    ::close(in);
    return e;
  }
  touched = true;
  int e = 0;
  std::vector<char> block(std::size_t{1} << 16);
  for (;;) {
    const ssize_t n = ::read(in, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      e = errno;
      break;
    }
    if (n == 0) break;
    if (!write_all(out, block.data(), static_cast<std::size_t>(n))) {
      e = errno;
      break;
    }
  }
  if (e == 0 && !sync_fd(out)) e = errno;
  if (::close(out) != 0 && e == 0) e = errno;
  ::close(in);
  return e;
}

}  // namespace

std::string unfinished_name(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  std::string out(path);
  if (dot != std::string_view::npos && dot > start) {
    out.insert(dot, ".partial");
  } else {
    out += ".partial";
  }
  return out;
}

DiskCalls set_disk_calls(const DiskCalls& calls) {
  const DiskCalls old = disk;
  disk = calls;
  return old;
}

std::vector<std::string> take_unfinished_notices() {
  std::vector<std::string> out;
  out.swap(context().unfinished_notices);
  return out;
}

bool OutputFile::open(const std::string& path, bool also_read) {
  keep_unfinished();
  path_ = path;
  target_.clear();
  temp_.clear();
  existed_ = false;
  copy_back_ = false;
  error_ = 0;
  // The system would cut the name at a NUL byte and write another file.
  if (path.find('\0') != std::string::npos) {
    error_ = EINVAL;
    return false;
  }
  // Before any temporary exists: a signal from here on waits for it.
  begin_wind_up();
  winding_ = true;
  const char* mode = also_read ? "w+b" : "wb";

  bool replace = false;
  mode_t old_mode = 0;
  if (!path.empty()) {
    if (!follow_links(path, target_)) {
      error_ = errno != 0 ? errno : EIO;
      release();
      return false;
    }
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0) {
      replace = S_ISREG(st.st_mode);
      existed_ = replace;
      old_mode = st.st_mode & 07777;
    } else {
      replace = errno == ENOENT;
    }
  }
  std::FILE* file = nullptr;
  if (replace) {
    int fd = create_temporary(directory_of(target_), base_name(target_), temp_);
    if (fd >= 0 && existed_) (void)::fchmod(fd, old_mode);
    if (fd < 0) {
      // A directory that refuses new files may still hold a writable file:
      // that one is drawn elsewhere and copied over it once complete.
      const int e = errno;
      temp_.clear();
      if (!(existed_ && (e == EACCES || e == EPERM)) ||
          ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
        error_ = e != 0 ? e : EIO;
        release();
        return false;
      }
      fd = create_temporary(system_temp_dir(), base_name(target_), temp_);
      if (fd < 0) {
        error_ = errno != 0 ? errno : EIO;
        temp_.clear();
        release();
        return false;
      }
      copy_back_ = true;
    }
    file = ::fdopen(fd, mode);
    if (file == nullptr) {
      error_ = errno != 0 ? errno : EIO;
      ::close(fd);
      ::unlink(temp_.c_str());
      temp_.clear();
      release();
      return false;
    }
  } else {
    errno = 0;
    file = std::fopen(path.c_str(), mode);
    if (file == nullptr) {
      error_ = errno != 0 ? errno : EIO;
      release();
      return false;
    }
  }
  file_ = file;
  return true;
}

bool OutputFile::commit() {
  if (file_ == nullptr) return error_ == 0;
  // Written, synced and closed before it takes the name: a failure at any
  // of these (a network file system reports late) keeps the good file.
  errno = 0;
  if (std::fflush(file_) != 0 && error_ == 0) error_ = errno != 0 ? errno : EIO;
  if (error_ == 0 && !temp_.empty() && !sync_fd(::fileno(file_))) error_ = errno;
  errno = 0;
  const bool closed = disk.close(file_) == 0;
  file_ = nullptr;
  if (!closed && error_ == 0) error_ = errno != 0 ? errno : EIO;
  if (temp_.empty()) {
    release();
    return error_ == 0;
  }
  if (error_ != 0) {
    keep_unfinished();
    return false;
  }
  if (copy_back_) {
    bool touched = false;
    error_ = copy_over(temp_, target_, touched);
    if (error_ == 0) {
      ::unlink(temp_.c_str());
      temp_.clear();
      release();
      return true;
    }
    queue_notice("the complete file is kept as " + temp_ + "; " + path_ +
                 (touched ? " was only partly replaced" : " is left as it was"));
    temp_.clear();
    release();
    return false;
  }
  if (::rename(temp_.c_str(), target_.c_str()) == 0) {
    sync_directory_of(target_);
    temp_.clear();
    release();
    return true;
  }
  error_ = errno != 0 ? errno : EIO;
  keep_unfinished();
  return false;
}

void OutputFile::keep_unfinished() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (temp_.empty()) {
    release();
    return;
  }
  // Beside the target, or beside the temporary when the target's directory
  // takes no new files.
  std::string kept = copy_back_ ? directory_of(temp_) + unfinished_name(base_name(target_))
                                : unfinished_name(target_);
  if (::rename(temp_.c_str(), kept.c_str()) != 0) kept = temp_;
  temp_.clear();
  std::string notice = "the unfinished file is kept as " + kept;
  if (existed_) notice += "; " + path_ + " is left as it was";
  queue_notice(std::move(notice));
  release();
}

void OutputFile::release() {
  if (winding_) end_wind_up();
  winding_ = false;
}

}  // namespace common
