/*
 * Moves text from a memory buffer through the stdio stream to disk, with handed_ counting the
 * bytes that have left the buffer. rewrite picks its route by that count: in memory for bytes
 * still buffered, on the descriptor for older ones. The first error stays in error_ until the next
 * open, stops further block writes and makes close keep the file unfinished.
 */
#include "common/text_writer.hpp"

#include <unistd.h>

#include <cerrno>

namespace common {

bool TextWriter::open(const std::string& path) {
  close();
  path_ = path;
  error_ = 0;
  handed_ = 0;
  buffer_.clear();
  if (!file_.open(path)) {
    error_ = file_.error();
    return false;
  }
  buffer_.reserve(kFlushSize + 4096);
  return true;
}

void TextWriter::flush_buffer() {
  if (file_.is_open() && !buffer_.empty() && error_ == 0) {
    errno = 0;
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_.stream()) != buffer_.size())
      error_ = errno != 0 ? errno : EIO;
  }
  // Counted even when the write failed or was skipped, so position() keeps advancing; error_
  // carries the failure.
  handed_ += static_cast<std::int64_t>(buffer_.size());
  buffer_.clear();
}

bool TextWriter::rewrite(std::int64_t offset, std::string_view text) {
  const auto size = static_cast<std::int64_t>(text.size());
  if (offset < 0 || offset + size > position()) return false;
  if (offset >= handed_) {
    // With 65536 bytes handed over, offset 65540 is buffer index 4. Old and new lengths are equal,
    // so later offsets do not move.
    buffer_.replace(static_cast<std::size_t>(offset - handed_), text.size(), text);
    return true;
  }
  // The flush comes first: bytes still waiting in the stream would otherwise land later, over the
  // new text.
  if (!file_.rewritable() || !flush()) return false;
  // Past the stream's buffer, straight to the descriptor: the stream's
  // position (the end of the file) stays where it is.
  const int fd = ::fileno(file_.stream());
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done,
                               static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 && errno != 0 ? errno : EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool TextWriter::flush() {
  if (!file_.is_open()) return error_ == 0;
  flush_buffer();
  errno = 0;
  if (std::fflush(file_.stream()) != 0 && error_ == 0) error_ = errno != 0 ? errno : EIO;
  return error_ == 0;
}

bool TextWriter::close() {
  if (!file_.is_open()) return error_ == 0;
  flush();
  if (error_ != 0) {
    file_.keep_unfinished();
    return false;
  }
  if (!file_.commit()) error_ = file_.error();
  return error_ == 0;
}

void TextWriter::close_unfinished() {
  if (!file_.is_open()) return;
  flush();
  file_.keep_unfinished();
}

}  // namespace common
