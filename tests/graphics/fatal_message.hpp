// The lines uperror_ ends standard output with, for tests that check that a
// run stopped on a given message.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/test_support.hpp"

namespace graphics_test {

inline std::string fatal_tail(const std::string& message) {
  return "\n *** PELTALIB: ERROR !!!\n     " + message +
         "\n *** premature close of grafical file\n *** premature end of main program\n\n";
}

// Runs body in a child, which must stop with `message` after printing
// `detail` (free-form lines) and nothing else.
inline void expect_fatal(const std::function<void()>& body, const std::string& message,
                         const std::string& detail = "") {
  const auto r = testing_support::run_in_child(body);
  EXPECT_EQ(r.status, 1) << message;
  EXPECT_EQ(r.out, detail + fatal_tail(message));
  EXPECT_EQ(r.err, "*** error PELTALIB - see outpout\n");
}

inline bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace graphics_test
