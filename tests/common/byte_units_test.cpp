// Byte records of the unit table: sequential and random access, a change of
// direction on the same unit, reads past the end.
#include <gtest/gtest.h>

#include "common/units.hpp"
#include "support/test_support.hpp"

namespace {

TEST(ByteUnits, RecordsInAnyOrderAndBothDirections) {
  const std::string path = testing_support::scratch_path("bytes.bin");
  ASSERT_TRUE(common::open_unit_bytes(30, path, true));
  for (int r = 1; r <= 5; ++r) EXPECT_TRUE(common::write_unit_byte(30, r, 'a' + r - 1));
  EXPECT_TRUE(common::write_unit_byte(30, 8, 0x1ff));  // a gap, and the low byte only
  EXPECT_TRUE(common::write_unit_byte(30, 2, 'B'));    // back into what was written
  int v = 0;
  EXPECT_TRUE(common::read_unit_byte(30, 3, v));  // reading after writing
  EXPECT_EQ(v, 'c');
  EXPECT_TRUE(common::write_unit_byte(30, 4, 'D'));  // and writing after reading
  EXPECT_TRUE(common::close_unit(30));
  EXPECT_EQ(testing_support::read_file(path), std::string("aBcDe\0\0\xff", 8));

  ASSERT_TRUE(common::open_unit_bytes(30, path, false));
  const int order[] = {8, 1, 2, 3, 7, 4};
  const char expected[] = {'\xff', 'a', 'B', 'c', '\0', 'D'};
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(common::read_unit_byte(30, order[i], v)) << order[i];
    EXPECT_EQ(v, static_cast<unsigned char>(expected[i])) << order[i];
  }
  EXPECT_FALSE(common::read_unit_byte(30, 9, v));
  EXPECT_FALSE(common::read_unit_byte(30, 0, v));
  EXPECT_TRUE(common::read_unit_byte(30, 5, v));  // the unit is still usable after the end
  EXPECT_EQ(v, 'e');
  EXPECT_TRUE(common::close_unit(30));
  EXPECT_FALSE(common::open_unit_bytes(30, path + ".missing", false));
}

}  // namespace
