/*
 * Checks with stat whether the part of a path before its last slash is a directory, to explain a
 * failed creation.
 */
#include "common/missing_directory.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace common {

std::string missing_directory(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // "/a.txt" gives "/", since cutting at slash 0 would leave an empty name.
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return "";
  return dir;
}

std::string creation_failure(const std::string& path, int error) {
  if (error == ENOENT || error == ENOTDIR) {
    const std::string dir = missing_directory(path);
    if (!dir.empty()) return "the directory " + dir + " does not exist";
  }
  return std::strerror(error);
}

}  // namespace common
