#include "common/text_writer.hpp"

#include <cerrno>

namespace common {

bool TextWriter::open(const std::string& path) {
  close();
  path_ = path;
  error_ = 0;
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
  buffer_.clear();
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
