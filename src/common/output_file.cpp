#include "common/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>

namespace common {
namespace {

std::mutex notices_mutex;
std::vector<std::string> notices;

void queue_notice(std::string line) {
  const std::lock_guard<std::mutex> lock(notices_mutex);
  notices.push_back(std::move(line));
}

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Follows symbolic links from `path` to the name of the file they lead to
// (which need not exist). False with errno set on a loop or an unreadable link.
bool follow_links(const std::string& path, std::string& target) {
  target = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::string link(4096, '\0');
    const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
    if (n < 0) return false;
    if (static_cast<std::size_t>(n) == link.size()) {
      errno = ENAMETOOLONG;
      return false;
    }
    link.resize(static_cast<std::size_t>(n));
    target = (!link.empty() && link[0] == '/') ? link : directory_of(target) + link;
  }
  errno = ELOOP;
  return false;
}

// Creates a new temporary file beside `target`, with the permissions a newly
// created file gets. Its name is hidden and says what it is.
int create_temporary(const std::string& target, std::string& temp) {
  const std::size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  static std::atomic<unsigned> counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = directory_of(target) + "." + base + "." + std::to_string(::getpid()) + "." +
           std::to_string(++counter) + ".tmp";
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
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

std::vector<std::string> take_unfinished_notices() {
  const std::lock_guard<std::mutex> lock(notices_mutex);
  std::vector<std::string> out;
  out.swap(notices);
  return out;
}

bool OutputFile::open(const std::string& path, bool also_read) {
  keep_unfinished();
  path_ = path;
  target_.clear();
  temp_.clear();
  existed_ = false;
  error_ = 0;
  // The system would cut the name at a NUL byte and write another file.
  if (path.find('\0') != std::string::npos) {
    error_ = EINVAL;
    return false;
  }
  const char* mode = also_read ? "w+b" : "wb";

  bool replace = false;
  mode_t old_mode = 0;
  if (!path.empty() && follow_links(path, target_)) {
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0) {
      replace = S_ISREG(st.st_mode);
      existed_ = replace;
      old_mode = st.st_mode & 07777;
    } else {
      replace = errno == ENOENT;
    }
  }
  if (replace) {
    const int fd = create_temporary(target_, temp_);
    if (fd >= 0) {
      if (existed_) (void)::fchmod(fd, old_mode);
      file_ = ::fdopen(fd, mode);
      if (file_ != nullptr) return true;
      error_ = errno != 0 ? errno : EIO;
      ::close(fd);
      ::unlink(temp_.c_str());
      temp_.clear();
      return false;
    }
    // A directory that refuses new files may still hold a writable file:
    // that one is written in place, as nothing else can be done.
    const int e = errno;
    temp_.clear();
    if (!(existed_ && (e == EACCES || e == EPERM))) {
      error_ = e != 0 ? e : EIO;
      return false;
    }
  }
  errno = 0;
  file_ = std::fopen(path.c_str(), mode);
  if (file_ == nullptr) {
    error_ = errno != 0 ? errno : EIO;
    return false;
  }
  return true;
}

bool OutputFile::commit() {
  if (file_ == nullptr) return error_ == 0;
  errno = 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed && error_ == 0) error_ = errno != 0 ? errno : EIO;
  if (temp_.empty()) return error_ == 0;
  if (error_ == 0 && ::rename(temp_.c_str(), target_.c_str()) == 0) {
    temp_.clear();
    return true;
  }
  if (error_ == 0) error_ = errno != 0 ? errno : EIO;
  keep_unfinished();
  return false;
}

void OutputFile::keep_unfinished() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (temp_.empty()) return;
  std::string kept = unfinished_name(target_);
  if (::rename(temp_.c_str(), kept.c_str()) != 0) kept = temp_;
  temp_.clear();
  std::string notice = "the unfinished file is kept as " + kept;
  if (existed_) notice += "; " + path_ + " is left as it was";
  queue_notice(std::move(notice));
}

}  // namespace common
