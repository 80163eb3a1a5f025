/*
 * Maps anonymous memory one huge page longer than asked and hands out an aligned start inside it.
 * The mapping's own address and length are kept as well, since munmap needs them. Moves carry all
 * four fields and leave the source empty, so one mapping has one owner.
 */
#include "common/large_block.hpp"

#include <sys/mman.h>

#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace common {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

LargeBlock::LargeBlock(std::size_t bytes) {
  if (bytes == 0) return;
  // Keeps the sum below from wrapping round to a small mapping.
  if (bytes > SIZE_MAX - kHugePage) throw std::bad_alloc();
  mapping_bytes_ = bytes + kHugePage;
  void* m = ::mmap(nullptr, mapping_bytes_, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (m == MAP_FAILED) throw std::bad_alloc();
  // Saved before std::align, which moves m to the aligned address.
  mapping_ = m;
  // The mapping is a huge page longer than the block: an aligned start fits.
  std::size_t space = mapping_bytes_;
  // A mapping at 3 MiB gives a start at 4 MiB, with 1 MiB spare after the block.
  data_ = std::align(kHugePage, bytes, m, space);
  size_ = bytes;
#ifdef MADV_HUGEPAGE
  ::madvise(data_, bytes, MADV_HUGEPAGE);  // advice only: ordinary pages otherwise
#endif
}

LargeBlock::LargeBlock(LargeBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapping_(std::exchange(other.mapping_, nullptr)),
      mapping_bytes_(std::exchange(other.mapping_bytes_, 0)) {}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapping_ = std::exchange(other.mapping_, nullptr);
    mapping_bytes_ = std::exchange(other.mapping_bytes_, 0);
  }
  return *this;
}

LargeBlock::~LargeBlock() { release(); }

void LargeBlock::release() {
  if (mapping_ != nullptr) ::munmap(mapping_, mapping_bytes_);
  data_ = mapping_ = nullptr;
  size_ = mapping_bytes_ = 0;
}

}  // namespace common
