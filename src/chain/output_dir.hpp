// The check both tracing runs make of the directory they write into, before
// any tracing.
#pragma once

#include <string>

namespace fieldchain {

// Stops the run when `dir` (empty: the current directory) is missing, not a
// directory or cannot be entered, naming it.
void check_output_dir(const std::string& dir);

}  // namespace fieldchain
