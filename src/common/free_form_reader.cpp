#include "common/free_form_reader.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

namespace common {
namespace {

constexpr std::size_t kBlock = FreeFormReader::kBlockSize;
constexpr std::size_t kPadding = 8;  // line ends after the block's last byte

// Character classes of the reader: part of a value, the '*' of a repeat
// (also part of a value), blank, comma, line end.
enum CharClass : unsigned char { kValue = 0, kStar = 1, kBlank = 2, kComma = 3, kLineEnd = 4 };

constexpr std::array<unsigned char, 256> make_classes() {
  std::array<unsigned char, 256> t{};
  t[static_cast<unsigned char>('*')] = kStar;
  t[static_cast<unsigned char>(' ')] = kBlank;
  t[static_cast<unsigned char>('\t')] = kBlank;
  t[static_cast<unsigned char>('\r')] = kBlank;
  t[static_cast<unsigned char>(',')] = kComma;
  t[static_cast<unsigned char>('\n')] = kLineEnd;
  return t;
}
constexpr std::array<unsigned char, 256> kClasses = make_classes();

inline unsigned char char_class(char c) { return kClasses[static_cast<unsigned char>(c)]; }

// The end of the value bytes from p on (p itself is one). Eight bytes are
// looked at at once while none of them lies below '-': every separator, the
// '*' of a repeat and the line-end sentinel do, and so do a few value bytes
// ('+' among them), after which the scan goes on byte by byte. The words read
// end at the latest with the sentinel's padding.
inline const char* skip_value_bytes(const char* p) {
  if constexpr (std::endian::native == std::endian::little) {
    for (;;) {
      std::uint64_t x;
      std::memcpy(&x, p, 8);
      const std::uint64_t below = (x - 0x2D2D2D2D2D2D2D2D) & ~x & 0x8080808080808080;
      if (below != 0) {
        p += std::countr_zero(below) / 8;
        break;
      }
      p += 8;
    }
  }
  while (char_class(*p) == kValue) ++p;
  return p;
}

template <class T>
bool from_chars_exact(const char* first, const char* last, T& value) {
  T v{};
  auto r = std::from_chars(first, last, v, std::chars_format::general);
  if (r.ptr != last) return false;
  if (r.ec == std::errc::result_out_of_range) {
    // Underflow to zero is a value; overflow is not.
    const double d = std::strtod(std::string(first, last).c_str(), nullptr);
    if (!(std::fabs(d) < 1.0)) return false;
    v = static_cast<T>(d);
  } else if (r.ec != std::errc()) {
    return false;
  }
  if (!std::isfinite(v)) return false;  // "nan", "inf", "infinity"
  value = v;
  return true;
}

// Appends the decimal digits from p on to m; returns the first non-digit.
// Eight or four digits are taken at once where the text holds them (bytes
// read as one little-endian word: checked, then combined by multiplication),
// which shortens the chain of dependent operations per value.
inline const char* take_digits(const char* p, const char* e, std::uint64_t& m) {
  if constexpr (std::endian::native == std::endian::little) {
    while (e - p >= 8) {
      std::uint64_t x;
      std::memcpy(&x, p, 8);
      if ((((x + 0x4646464646464646) | (x - 0x3030303030303030)) & 0x8080808080808080) != 0) break;
      x -= 0x3030303030303030;
      x = (x * 10) + (x >> 8);  // bytes 0, 2, 4, 6: pairs of digits
      x = (((x & 0x000000FF000000FF) * (100 + (std::uint64_t{1000000} << 32))) +
           (((x >> 16) & 0x000000FF000000FF) * (1 + (std::uint64_t{10000} << 32)))) >>
          32;
      m = m * 100000000 + x;
      p += 8;
    }
    if (e - p >= 4) {
      std::uint32_t x;
      std::memcpy(&x, p, 4);
      if ((((x + 0x46464646u) | (x - 0x30303030u)) & 0x80808080u) == 0) {
        x -= 0x30303030u;
        x = (x * 10) + (x >> 8);  // bytes 0 and 2: pairs of digits
        m = m * 10000 + ((x & 0xFF) * 100 + ((x >> 16) & 0xFF));
        p += 4;
      }
    }
  }
  for (; p != e && static_cast<unsigned>(*p - '0') <= 9; ++p) {
    m = m * 10 + static_cast<unsigned>(*p - '0');
  }
  return p;
}

// Exact conversion of the short decimal forms that make up nearly every file
// (sign, digits with or without a point, small exponent): the digits as an
// integer of at most 2^53, which a double holds exactly, and one correctly
// rounded multiplication or division by an exact power of ten, in double
// precision. False when the text is not of that form; the caller then takes
// the general path.
struct ParsedDecimal {
  std::uint64_t m;       // the digits, at most 2^53
  std::ptrdiff_t scale;  // the power of ten, -22 to 22
  bool negative;
};

inline bool short_decimal(const char* p, const char* e, ParsedDecimal& d) {
  const bool negative = p != e && *p == '-';
  if (p != e && (*p == '-' || *p == '+')) ++p;
  // At most 19 digits, so that m cannot wrap; their count is checked after
  // the loops (a longer text wraps m harmlessly and is refused).
  std::uint64_t m = 0;
  const char* const digits = p;
  p = take_digits(p, e, m);
  std::ptrdiff_t count = p - digits;
  std::ptrdiff_t scale = 0;
  if (p != e && *p == '.') {
    const char* const fraction = ++p;
    p = take_digits(p, e, m);
    scale = fraction - p;
    count += p - fraction;
  }
  if (count == 0 || count > 19 || m > (std::uint64_t{1} << 53)) return false;
  if (p != e) [[unlikely]] {
    if (*p != 'e' && *p != 'E' && *p != 'd' && *p != 'D') return false;
    ++p;
    bool exp_negative = false;
    if (p != e && (*p == '-' || *p == '+')) exp_negative = *p++ == '-';
    int exponent = 0;
    bool exp_any = false;
    for (; p != e && static_cast<unsigned>(*p - '0') <= 9; ++p) {
      if (exponent < 1000) exponent = exponent * 10 + (*p - '0');
      exp_any = true;
    }
    if (!exp_any || p != e) return false;
    scale += exp_negative ? -exponent : exponent;
  }
  if (scale < -22 || scale > 22) return false;
  d = {m, scale, negative};
  return true;
}

// The powers of ten that doubles hold exactly.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The correctly rounded double of a short decimal.
inline double to_double(const ParsedDecimal& d) {
  const double v = static_cast<double>(d.m);
  const double r = d.scale < 0 ? v / kPowersOfTen[-d.scale] : v * kPowersOfTen[d.scale];
  return d.negative ? -r : r;
}

inline bool short_decimal(const char* p, const char* e, double& value) {
  ParsedDecimal d;
  if (!short_decimal(p, e, d)) return false;
  value = to_double(d);
  return true;
}

// The float nearest a double that is itself the nearest double to the
// decimal value; false when that double lies exactly half-way between two
// floats (the decimal value may lie on either side) or outside the normal
// float range.
inline bool nearest_float(double d, float& value) {
  const double a = std::fabs(d);
  if (a == 0.0) {
    value = static_cast<float>(d);
    return true;
  }
  if (!(a >= 1.1754943508222875e-38 && a <= 3.4028234663852886e38)) return false;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  if ((bits & ((std::uint64_t{1} << 29) - 1)) == (std::uint64_t{1} << 28)) return false;
  value = static_cast<float>(d);
  return true;
}

// In single precision, digits of at most 2^24 and a power of ten of at most
// 10^10 are both exact floats, so that one float division or multiplication
// gives the correctly rounded result at once; the rest goes through double.
inline bool short_decimal(std::string_view text, float& value) {
  static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                      1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
  ParsedDecimal d;
  if (!short_decimal(text.data(), text.data() + text.size(), d)) return false;
  if (d.m <= (std::uint64_t{1} << 24) && d.scale >= -10 && d.scale <= 10) [[likely]] {
    float v = static_cast<float>(d.m);
    v = d.scale < 0 ? v / kPowers[-d.scale] : v * kPowers[d.scale];
    value = d.negative ? -v : v;
    return true;
  }
  return nearest_float(to_double(d), value);
}

inline bool short_decimal(std::string_view text, double& value) {
  return short_decimal(text.data(), text.data() + text.size(), value);
}

template <class T>
inline bool parse_real_impl(std::string_view text, T& value) {
  if (text.size() > FreeFormReader::kMaxToken) return false;
  if (short_decimal(text, value)) [[likely]]
    return true;
  if (text.empty()) return false;
  // from_chars takes the common forms as they stand ("nan" and "inf" are
  // then refused as not finite).
  if (from_chars_exact(text.data(), text.data() + text.size(), value)) return true;
  // Otherwise: exponent letters D and d become e, and a leading '+' is dropped.
  char buf[FreeFormReader::kMaxToken + 8];
  std::size_t n = 0;
  bool changed = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == 'D' || c == 'd') {
      c = 'e';
      changed = true;
    }
    if (i == 0 && c == '+') {
      changed = true;
      continue;
    }
    buf[n++] = c;
  }
  if (n == 0 || !changed || buf[0] == '+') return false;
  return from_chars_exact(buf, buf + n, value);
}

}  // namespace

bool FreeFormReader::open(const std::string& path) {
  close();
  name_ = path;
  error_ = 0;
  // The system would cut the name at a NUL byte and read another file.
  if (path.find('\0') != std::string::npos) {
    error_ = EINVAL;
    return false;
  }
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
  data_ = kNoBlock;
  pos_ = end_ = 0;
  eof_ = false;
  at_record_start_ = true;
  current_line_ = 1;
  token_line_ = 0;
  reset_statement();
}

void FreeFormReader::reset_statement() {
  statement_start_ = true;
  pending_ = false;
  null_ = false;
  after_comma_ = false;
  repeat_left_ = 0;
}

bool FreeFormReader::refill() {
  data_ = kNoBlock;
  pos_ = end_ = 0;
  if (eof_ || fd_ < 0) return false;
  // Not zero-filled: a page is first touched when a read fills it, so a
  // reader of one short answer costs one page, not the whole block.
  if (!buf_) buf_ = std::make_unique_for_overwrite<char[]>(kBlock + kPadding);
  for (;;) {
    const ssize_t got = ::read(fd_, buf_.get(), kBlock);
    if (got > 0) {
      end_ = static_cast<std::size_t>(got);
      // The sentinel for the scans of next(), repeated so that a word read
      // anywhere before it ends inside the block.
      std::memset(buf_.get() + end_, '\n', kPadding);
      data_ = buf_.get();
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error_ = errno;
    eof_ = true;
    return false;
  }
}

// The common case is kept short: blanks and line ends up to a plain value
// that ends inside the block. Commas, the end of the block, repeats, nulls
// and overlong values go to the routines below.
FreeFormReader::Next FreeFormReader::next(std::string_view& token) {
  if (pending_) [[unlikely]]
    return next_pending(token);
  // The block ends with a line-end sentinel, so the scans need no bounds
  // test of their own: they stop at it and then look where they are.
  const char* p = data_ + pos_;
  for (;;) {
    const unsigned char k = char_class(*p);
    if (k == kBlank) {
      ++p;
    } else if (k < kBlank) {
      break;
    } else if (k == kLineEnd && p != data_ + end_) {
      ++current_line_;
      at_record_start_ = true;
      ++p;
    } else {
      pos_ = static_cast<std::size_t>(p - data_);
      const Scan s = separators(token, 0);
      if (s != Scan::value) return s == Scan::null ? Next::value : Next::end_of_file;
      p = data_ + pos_;
      break;
    }
  }
  at_record_start_ = false;
  statement_start_ = false;
  token_line_ = current_line_;
  const char* first = p;
  p = skip_value_bytes(p);
  const auto size = static_cast<std::size_t>(p - first);
  pos_ = static_cast<std::size_t>(p - data_);
  if (char_class(*p) != kStar && p != data_ + end_ && size <= kMaxToken) [[likely]] {
    token = std::string_view(first, size);
    return Next::value;
  }
  return finish_value(token, static_cast<std::size_t>(first - data_));
}

// The call after a repeat (its next copy) or after a null value.
FreeFormReader::Next FreeFormReader::next_pending(std::string_view& token) {
  if (repeat_left_ > 0) {
    --repeat_left_;
    pending_ = repeat_left_ > 0;
    token = repeat_value_;
    return Next::value;
  }
  // After a null value: the comma that ended it counts as a separator seen.
  const int commas = after_comma_ ? 1 : 0;
  pending_ = null_ = after_comma_ = false;
  const Scan s = separators(token, commas);
  if (s != Scan::value) return s == Scan::null ? Next::value : Next::end_of_file;
  const char* p = data_ + pos_;
  at_record_start_ = false;
  statement_start_ = false;
  token_line_ = current_line_;
  while (char_class(*p) == kValue) ++p;
  const std::size_t start = pos_;
  pos_ = static_cast<std::size_t>(p - data_);
  return finish_value(token, start);
}

// The separators from pos_ on, across blocks: up to the next value (pos_ then
// at its first character), a null value (token set to its text), or the end
// of the file. A second comma, or a comma before the first value of the
// statement, marks a null value.
FreeFormReader::Scan FreeFormReader::separators(std::string_view& token, int commas) {
  const char* first_comma = nullptr;  // in the current block, for the message
  for (;;) {
    const char* p = data_ + pos_;
    const char* end = data_ + end_;
    for (;; ++p) {
      const unsigned char k = char_class(*p);
      if (k < kBlank) {
        pos_ = static_cast<std::size_t>(p - data_);
        return Scan::value;
      }
      if (p == end) break;
      if (k == kLineEnd) {
        ++current_line_;
        at_record_start_ = true;
        first_comma = nullptr;
      } else if (k == kComma) {
        if (commas > 0 || statement_start_) {
          pos_ = static_cast<std::size_t>(p + 1 - data_);
          pending_ = null_ = after_comma_ = true;
          at_record_start_ = false;
          statement_start_ = false;
          token_line_ = current_line_;
          token = first_comma != nullptr
                      ? std::string_view(first_comma, static_cast<std::size_t>(p + 1 - first_comma))
                      : std::string_view(commas > 0 ? ",," : ",");
          return Scan::null;
        }
        ++commas;
        first_comma = p;
      }
    }
    first_comma = nullptr;
    if (!refill()) return Scan::end;
  }
}

// The rest of a value whose plain scan stopped at a '*', at the end of the
// block or past kMaxToken characters; pos_ is where it stopped, `start`
// where the value begins.
FreeFormReader::Next FreeFormReader::finish_value(std::string_view& token, std::size_t start) {
  while (char_class(data_[pos_]) <= kStar) ++pos_;
  if (pos_ != end_) {
    token = std::string_view(data_ + start, pos_ - start);
    if (token.size() > kMaxToken) {
      token_.assign(token.substr(0, 64));
      token_ += "...";
      token = token_;
    }
  } else {
    // The value runs past the block: gather it across refills.
    token_.assign(data_ + start, pos_ - start);
    bool cut = token_.size() > kMaxToken;
    if (cut) token_.resize(kMaxToken);
    while (refill()) {
      while (char_class(data_[pos_]) <= kStar) ++pos_;
      if (!cut) {
        token_.append(data_, pos_);
        if (token_.size() > kMaxToken) {
          cut = true;
          token_.resize(kMaxToken);
        }
      }
      if (pos_ != end_) break;
    }
    if (cut) {
      token_.resize(64);
      token_ += "...";
    }
    token = token_;
  }
  return token.find('*') != std::string_view::npos ? split_repeat(token) : Next::value;
}

// A value holding a '*': "r*c" with r a positive whole number is r copies of
// c, "r*" alone a null value; any other text is a value as it stands (and no
// number).
FreeFormReader::Next FreeFormReader::split_repeat(std::string_view& token) {
  const std::size_t star = token.find('*');
  std::int64_t r = 0;
  for (std::size_t i = 0; i < star; ++i) {
    const auto d = static_cast<unsigned>(token[i] - '0');
    if (d > 9) return Next::value;
    r = r * 10 + d;
    if (r > std::numeric_limits<std::int32_t>::max()) return Next::value;
  }
  if (star == 0 || r == 0) return Next::value;
  if (star + 1 == token.size()) {
    pending_ = null_ = true;
    return Next::value;
  }
  repeat_value_.assign(token.substr(star + 1));
  repeat_left_ = r - 1;
  pending_ = repeat_left_ > 0;
  token = repeat_value_;
  return Next::value;
}

void FreeFormReader::end_statement() {
  reset_statement();
  if (at_record_start_) return;
  for (;;) {
    if (pos_ == end_ && !refill()) break;
    const char c = data_[pos_++];
    if (c == '\n') {
      ++current_line_;
      break;
    }
  }
  at_record_start_ = true;
}

bool FreeFormReader::read_line(std::string& line) {
  line.clear();
  reset_statement();
  if (pos_ == end_ && !refill()) return false;
  token_line_ = current_line_;
  for (;;) {
    if (pos_ == end_ && !refill()) break;
    const char c = data_[pos_++];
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

std::string null_value_message(std::string_view token) {
  std::string msg = "null value \"";
  msg += token;
  msg += "\" (";
  if (!token.empty() && token.back() == '*')
    msg += "a repeat count without its value";
  else if (token == ",")
    msg += "a comma before the first value";
  else
    msg += "no value between two commas";
  msg += "); every value must be given";
  return msg;
}

FreeFormReader& stdin_reader() {
  // Standard input is the process's: one reader for every thread.
  static FreeFormReader reader;
  static std::once_flag attached;
  std::call_once(attached, [] { reader.attach(0, "standard input"); });
  return reader;
}

}  // namespace common
