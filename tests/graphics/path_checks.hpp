// Checks shared by the symbol, stroke-character and graduation tests: the
// exact lines of a fatal error, and the pen moves of a document read back
// into page centimetres (default page origin, portrait).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/fatal_message.hpp"
#include "support/test_support.hpp"

namespace graphics_test {

struct PenMove {
  bool draw;    // lineto (true) or moveto (false)
  double x, y;  // page centimetres
};

// Every "X Y STP moveto|lineto" line, in order.
inline std::vector<PenMove> pen_moves(const std::vector<std::string>& lines) {
  std::vector<PenMove> moves;
  for (const auto& l : lines) {
    std::istringstream in(l);
    double px = 0, py = 0;
    std::string stp, cmd;
    if (!(in >> px >> py >> stp >> cmd) || stp != "STP") continue;
    moves.push_back({cmd == "lineto", px / 28.346457 - 0.8, py / 28.346457 - 0.8});
  }
  return moves;
}

// The moves match the expected ones within the rounding of the document's
// two decimals of a point.
inline void expect_moves(const std::vector<PenMove>& actual, const std::vector<PenMove>& expected,
                         const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].draw, expected[i].draw) << what << " move " << i;
    EXPECT_NEAR(actual[i].x, expected[i].x, 2e-4) << what << " move " << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, 2e-4) << what << " move " << i;
  }
}

}  // namespace graphics_test
