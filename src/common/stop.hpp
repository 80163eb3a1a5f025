// The one way this code base ends a run: standard output and every open file
// unit are flushed (what was written stays readable), the stop text goes to
// standard error, and the process exits.
#pragma once

#include <string_view>

namespace common {

// Stop caused by an error: the message on standard error, exit status 1.
[[noreturn]] void stop_run(std::string_view message);

// Stop with an explicit status (0 for a normal end with a message).
[[noreturn]] void stop_run(std::string_view message, int status);

// Normal end of the run, nothing printed, exit status 0.
[[noreturn]] void end_run();

}  // namespace common
