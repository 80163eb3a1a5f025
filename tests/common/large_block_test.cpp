// The large block: its start on a huge-page boundary whatever the system's
// mapping, its pages zeros until written, and a move that hands the pages
// over without copying or giving them back twice.
#include "common/large_block.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

TEST(LargeBlock, AlignedZeroedAndMovedWhole) {
  for (std::size_t bytes : {std::size_t{1}, std::size_t{4096}, std::size_t{5} << 20}) {
    common::LargeBlock block(bytes);
    auto* data = block.as<unsigned char>();
    ASSERT_NE(data, nullptr) << bytes;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % kHugePage, 0u) << bytes;
    EXPECT_EQ(block.size(), bytes);
    EXPECT_EQ(data[0], 0);
    EXPECT_EQ(data[bytes - 1], 0);
    data[bytes - 1] = 7;  // the last byte is the block's

    common::LargeBlock moved(std::move(block));
    EXPECT_EQ(moved.as<unsigned char>(), data);
    EXPECT_EQ(moved.as<unsigned char>()[bytes - 1], 7);
    EXPECT_EQ(block.as<unsigned char>(), nullptr);  // NOLINT(bugprone-use-after-move): emptied
    EXPECT_EQ(block.size(), 0u);
  }
  const common::LargeBlock none(0);
  EXPECT_EQ(none.as<char>(), nullptr);
}

}  // namespace
