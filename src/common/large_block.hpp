// A large block of memory taken straight from the system for buffers and
// stores of many megabytes: its pages start as zeros and are only taken as
// they are first written, and it is aligned to and advised for huge pages
// where the system allows them, so that filling tens of megabytes costs tens
// of page faults instead of thousands.
#pragma once

#include <cstddef>

namespace common {

class LargeBlock {
 public:
  LargeBlock() = default;
  // Reserves `bytes` (address space only, until written); std::bad_alloc
  // when the system refuses.
  explicit LargeBlock(std::size_t bytes);
  LargeBlock(LargeBlock&& other) noexcept;
  LargeBlock& operator=(LargeBlock&& other) noexcept;
  LargeBlock(const LargeBlock&) = delete;
  LargeBlock& operator=(const LargeBlock&) = delete;
  ~LargeBlock();

  template <class T>
  T* as() const {
    return static_cast<T*>(data_);
  }
  std::size_t size() const { return size_; }

 private:
  void release();

  void* data_ = nullptr;     // aligned start
  std::size_t size_ = 0;     // bytes usable from data_
  void* mapping_ = nullptr;  // what to give back
  std::size_t mapping_bytes_ = 0;
};

}  // namespace common
