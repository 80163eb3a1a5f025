// The lines uperror_ ends standard output with, for tests that check that a
// run stopped on a given message.
#pragma once

#include <string>

namespace graphics_test {

inline std::string fatal_tail(const std::string& message) {
  return "\n *** PELTALIB: ERROR !!!\n     " + message +
         "\n *** premature close of grafical file\n *** premature end of main program\n\n";
}

inline bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace graphics_test
