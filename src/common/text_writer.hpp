// Buffered writer of a text file. Lines are gathered in a large buffer and
// written in big blocks; the first system error is kept so that the owner can
// report it with the file name instead of leaving a truncated file unnoticed.
// The file is an OutputFile: it takes its name only when closed complete.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/output_file.hpp"

namespace common {

class TextWriter {
 public:
  TextWriter() = default;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  ~TextWriter() { close_unfinished(); }

  // Creates the file (under its temporary name). False on failure, with
  // error() set.
  bool open(const std::string& path);
  bool is_open() const { return file_.is_open(); }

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

  // The offset in the file of the next byte written.
  std::int64_t position() const { return handed_ + static_cast<std::int64_t>(buffer_.size()); }
  // Writes `text` over the bytes at `offset`, all of them written before
  // (a header completed once the page is known). False when the file is
  // not rewritable (a pipe, a device: see OutputFile::rewritable) while
  // those bytes have left the buffer, or when the write failed (error()
  // then tells why).
  bool rewrite(std::int64_t offset, std::string_view text);
  bool rewritable() const { return file_.rewritable(); }

  // Writes the buffer out; false when a write failed (now or before).
  bool flush();
  // Flushes, closes and puts the file in place; false when any write, the
  // close or the rename failed (the file is then kept as unfinished).
  bool close();
  // Flushes and closes, keeping the file under its unfinished name and the
  // target as it was (a run that stopped).
  void close_unfinished();

  int error() const { return error_; }
  const std::string& path() const { return path_; }

 private:
  static constexpr std::size_t kFlushSize = std::size_t{1} << 16;
  void flush_buffer();

  OutputFile file_;
  std::string buffer_;
  std::string path_;
  std::int64_t handed_ = 0;  // bytes handed to the file, buffer excluded
  int error_ = 0;
};

}  // namespace common
