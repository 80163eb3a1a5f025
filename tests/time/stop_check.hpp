// Checks a stop of the time library: the body runs in a child process, which
// must end with status 1 after printing exactly `lines` on standard output
// and `stop` on standard error.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace timetest {

inline void expect_stop(const std::function<void()>& body, const std::vector<std::string>& lines,
                        const std::string& stop, const std::string& input = "") {
  const auto r = testing_support::run_in_child(body, input);
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, out);
  EXPECT_EQ(r.err, stop + "\n");
}

}  // namespace timetest
