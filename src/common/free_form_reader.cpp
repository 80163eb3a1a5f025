#include "common/free_form_reader.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>

namespace common {
namespace {

constexpr std::size_t kBlock = std::size_t{1} << 20;

bool is_separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; }

template <class T>
bool parse_real_impl(std::string_view text, T& value) {
  if (text.empty()) return false;
  // Exponent letters D and d become e; a leading '+' is dropped.
  char buf[FreeFormReader::kMaxToken + 8];
  if (text.size() > FreeFormReader::kMaxToken) return false;
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == 'D' || c == 'd') c = 'e';
    if (i == 0 && c == '+') continue;
    buf[n++] = c;
  }
  if (n == 0) return false;
  // Only the forms a scientist's file holds: sign, digits, point, exponent.
  bool digit = false;
  std::size_t i = 0;
  if (buf[i] == '-') ++i;
  while (i < n && buf[i] >= '0' && buf[i] <= '9') { ++i; digit = true; }
  if (i < n && buf[i] == '.') {
    ++i;
    while (i < n && buf[i] >= '0' && buf[i] <= '9') { ++i; digit = true; }
  }
  if (!digit) return false;
  if (i < n && (buf[i] == 'e' || buf[i] == 'E')) {
    ++i;
    if (i < n && (buf[i] == '+' || buf[i] == '-')) ++i;
    bool exp_digit = false;
    while (i < n && buf[i] >= '0' && buf[i] <= '9') { ++i; exp_digit = true; }
    if (!exp_digit) return false;
  }
  if (i != n) return false;
  T v{};
  auto r = std::from_chars(buf, buf + n, v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != buf + n) {
    // Underflow to zero is a value; overflow is not.
    if (r.ec == std::errc::result_out_of_range) {
      double d = std::strtod(std::string(buf, n).c_str(), nullptr);
      if (std::fabs(d) < 1.0) {
        value = static_cast<T>(d);
        return true;
      }
    }
    return false;
  }
  if (!std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace

bool FreeFormReader::open(const std::string& path) {
  close();
  name_ = path;
  error_ = 0;
  errno = 0;
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    error_ = errno != 0 ? errno : EIO;
    return false;
  }
  owned_ = true;
  return true;
}

void FreeFormReader::attach(int fd, std::string name) {
  close();
  fd_ = fd;
  owned_ = false;
  name_ = std::move(name);
}

void FreeFormReader::close() {
  if (fd_ >= 0 && owned_) ::close(fd_);
  fd_ = -1;
  owned_ = false;
  pos_ = end_ = 0;
  eof_ = false;
  at_record_start_ = true;
  current_line_ = 1;
  token_line_ = 0;
}

bool FreeFormReader::refill() {
  if (eof_ || fd_ < 0) return false;
  if (buf_.size() != kBlock) buf_.resize(kBlock);
  for (;;) {
    const ssize_t got = ::read(fd_, buf_.data(), kBlock);
    if (got > 0) {
      pos_ = 0;
      end_ = static_cast<std::size_t>(got);
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error_ = errno;
    eof_ = true;
    pos_ = end_ = 0;
    return false;
  }
}

FreeFormReader::Next FreeFormReader::next(std::string_view& token) {
  // Skip separators and line ends up to the start of a value.
  for (;;) {
    if (pos_ == end_ && !refill()) return Next::end_of_file;
    const char c = buf_[pos_];
    if (c == '\n') {
      ++current_line_;
      at_record_start_ = true;
      ++pos_;
    } else if (is_separator(c)) {
      ++pos_;
    } else {
      break;
    }
  }
  at_record_start_ = false;
  token_line_ = current_line_;
  // Fast path: the whole value lies in the buffer.
  std::size_t start = pos_;
  while (pos_ < end_) {
    const char c = buf_[pos_];
    if (c == '\n' || is_separator(c)) break;
    ++pos_;
  }
  if (pos_ < end_) {
    token = std::string_view(buf_.data() + start, pos_ - start);
    if (token.size() > kMaxToken) {
      token_.assign(token.substr(0, 64));
      token_ += "...";
      token = token_;
    }
    return Next::value;
  }
  // The value runs past the buffer: gather it across refills.
  token_.assign(buf_.data() + start, pos_ - start);
  bool cut = token_.size() > kMaxToken;
  if (cut) token_.resize(kMaxToken);
  while (refill()) {
    start = pos_;
    while (pos_ < end_) {
      const char c = buf_[pos_];
      if (c == '\n' || is_separator(c)) break;
      ++pos_;
    }
    if (!cut) {
      token_.append(buf_.data() + start, pos_ - start);
      if (token_.size() > kMaxToken) {
        cut = true;
        token_.resize(kMaxToken);
      }
    }
    if (pos_ < end_) break;
  }
  if (cut) {
    token_.resize(64);
    token_ += "...";
  }
  token = token_;
  return Next::value;
}

void FreeFormReader::end_statement() {
  if (at_record_start_) return;
  for (;;) {
    if (pos_ == end_ && !refill()) break;
    const char c = buf_[pos_++];
    if (c == '\n') {
      ++current_line_;
      break;
    }
  }
  at_record_start_ = true;
}

bool FreeFormReader::read_line(std::string& line) {
  line.clear();
  if (pos_ == end_ && !refill()) return false;
  token_line_ = current_line_;
  for (;;) {
    if (pos_ == end_ && !refill()) break;
    const char c = buf_[pos_++];
    if (c == '\n') {
      ++current_line_;
      break;
    }
    line += c;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  at_record_start_ = true;
  return true;
}

bool parse_int(std::string_view text, std::int32_t& value) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  std::int32_t v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  value = v;
  return true;
}

bool parse_real(std::string_view text, float& value) { return parse_real_impl(text, value); }
bool parse_real(std::string_view text, double& value) { return parse_real_impl(text, value); }

FreeFormReader& stdin_reader() {
  static FreeFormReader reader;
  static bool attached = false;
  if (!attached) {
    reader.attach(0, "standard input");
    attached = true;
  }
  return reader;
}

}  // namespace common
