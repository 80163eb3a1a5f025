// Why a file could not be created, said of its directory when that is what
// is missing: "No such file or directory" names neither the file nor the
// directory, and leaves the user looking for the wrong one.
#pragma once

#include <string>

namespace common {

// The directory of `path` ("." for a bare name) when it does not exist or
// is not a directory; empty otherwise.
std::string missing_directory(const std::string& path);

// The reason a file could not be created at `path` with the error number
// `error`: "the directory D does not exist" when that is the cause, else
// the system's text of the error.
std::string creation_failure(const std::string& path, int error);

}  // namespace common
