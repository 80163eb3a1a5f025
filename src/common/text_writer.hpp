// Buffered writer of a text file. Lines are gathered in a large buffer and
// written in big blocks; the first system error is kept so that the owner can
// report it with the file name instead of leaving a truncated file unnoticed.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace common {

class TextWriter {
 public:
  TextWriter() = default;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  ~TextWriter() { close(); }

  // Creates (or truncates) the file. False on failure, with error() set.
  bool open(const std::string& path);
  bool is_open() const { return file_ != nullptr; }

  void write(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kFlushSize) flush_buffer();
  }
  void write(char c) {
    buffer_.push_back(c);
    if (buffer_.size() >= kFlushSize) flush_buffer();
  }
  void line(std::string_view text) {
    buffer_.append(text);
    buffer_.push_back('\n');
    if (buffer_.size() >= kFlushSize) flush_buffer();
  }
  // Direct access for hot paths that format numbers in place.
  std::string& buffer() { return buffer_; }
  void maybe_flush() {
    if (buffer_.size() >= kFlushSize) flush_buffer();
  }

  // Writes the buffer out; false when a write failed (now or before).
  bool flush();
  // Flushes and closes; false when any write or the close failed.
  bool close();
  // Closes without writing what is still buffered (used after a failure).
  void discard();

  int error() const { return error_; }
  const std::string& path() const { return path_; }

 private:
  static constexpr std::size_t kFlushSize = std::size_t{1} << 16;
  void flush_buffer();

  std::FILE* file_ = nullptr;
  std::string buffer_;
  std::string path_;
  int error_ = 0;
};

}  // namespace common
