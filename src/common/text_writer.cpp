#include "common/text_writer.hpp"

#include <cerrno>

namespace common {

bool TextWriter::open(const std::string& path) {
  close();
  path_ = path;
  error_ = 0;
  errno = 0;
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) {
    error_ = errno != 0 ? errno : EIO;
    return false;
  }
  buffer_.reserve(kFlushSize + 4096);
  return true;
}

void TextWriter::flush_buffer() {
  if (file_ != nullptr && !buffer_.empty() && error_ == 0) {
    errno = 0;
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
      error_ = errno != 0 ? errno : EIO;
  }
  buffer_.clear();
}

bool TextWriter::flush() {
  if (file_ == nullptr) return error_ == 0;
  flush_buffer();
  errno = 0;
  if (std::fflush(file_) != 0 && error_ == 0) error_ = errno != 0 ? errno : EIO;
  return error_ == 0;
}

bool TextWriter::close() {
  if (file_ == nullptr) return error_ == 0;
  flush_buffer();
  errno = 0;
  if (std::fclose(file_) != 0 && error_ == 0) error_ = errno != 0 ? errno : EIO;
  file_ = nullptr;
  return error_ == 0;
}

void TextWriter::discard() {
  buffer_.clear();
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace common
