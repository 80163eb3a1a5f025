// Reader of free-form (list-directed) records: values separated by blanks,
// tabs, commas or line ends. A read statement starts on a new record, takes
// as many records as it needs, and the rest of its last record is skipped.
// A repeat "r*c" stands for r copies of c, as a Fortran writer compresses
// repeated values; a null value is handed back for the caller to refuse.
// The file is read in large blocks; nothing is kept per line, so neither
// very long lines nor very large files cost memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace common {

class FreeFormReader {
 public:
  FreeFormReader() = default;
  FreeFormReader(const FreeFormReader&) = delete;
  FreeFormReader& operator=(const FreeFormReader&) = delete;
  ~FreeFormReader() { close(); }

  // Opens an existing file for reading. False on failure, with error() set.
  bool open(const std::string& path);
  // Reads from an already open descriptor (standard input), not owned.
  void attach(int fd, std::string name);
  void close();
  bool is_open() const { return fd_ >= 0; }
  const std::string& name() const { return name_; }
  int error() const { return error_; }

  enum class Next { value, end_of_file };

  // The next value of the current read statement, crossing record ends as
  // needed. The text stays valid until the next call. A value longer than
  // kMaxToken characters is returned cut, followed by "...". A repeat "r*c"
  // gives c r times (all from its line). A null value (two commas with only
  // blanks or line ends between, a comma before the first value of the
  // statement, or "r*" with no value) comes back as a value whose text is
  // the commas or "r*", which no parser takes for a number; null_value()
  // then tells it apart.
  Next next(std::string_view& token);

  // Whether the value just returned is a null value (until the next call
  // or the end of the statement).
  bool null_value() const { return null_; }

  // Ends the current read statement: the rest of the record is skipped, with
  // any copies of a repeat not yet taken.
  void end_statement();

  // Reads the rest of the current record, or the next whole record, as raw
  // text without its line end. False at end of file with nothing read.
  bool read_line(std::string& line);

  // Record (line) number of the last value returned, counting from 1.
  std::int64_t line() const { return token_line_; }

  static constexpr std::size_t kMaxToken = 255;
  // Bytes asked of each read of the file.
  static constexpr std::size_t kBlockSize = std::size_t{1} << 17;

 private:
  enum class Scan { value, null, end };
  bool refill();  // false at end of file or on a read error
  Scan separators(std::string_view& token, int commas);
  Next finish_value(std::string_view& token, std::size_t start);
  Next split_repeat(std::string_view& token);
  Next next_pending(std::string_view& token);
  void reset_statement();

  // What the scans read when no block is loaded: the line-end sentinel alone.
  static constexpr char kNoBlock[1] = {'\n'};

  int fd_ = -1;
  bool owned_ = false;
  std::string name_;
  int error_ = 0;
  std::unique_ptr<char[]> buf_;  // kBlockSize, then line ends (sentinels)
  const char* data_ = kNoBlock;  // the block being scanned; data_[end_] is '\n'
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
  bool at_record_start_ = true;
  bool statement_start_ = true;  // no value taken yet by the current statement
  bool pending_ = false;         // copies of a repeat to give, or null_ to clear
  bool null_ = false;            // the last value returned was a null value
  bool after_comma_ = false;     // that null ended on a comma, which also separates
  std::int64_t current_line_ = 1;
  std::int64_t token_line_ = 0;
  std::int64_t repeat_left_ = 0;  // copies of repeat_value_ still to give
  std::string token_;
  std::string repeat_value_;
};

// Parsing of one value read by the reader. False when the text is not a
// number of that kind. Reals accept an optional sign, digits with or without
// a point and an exponent with E, e, D or d; values that overflow the type,
// and "nan" or "inf", are refused.
bool parse_int(std::string_view text, std::int32_t& value);
bool parse_real(std::string_view text, float& value);
bool parse_real(std::string_view text, double& value);

// How a null value returned by the reader is named in an error message:
// null value ",," (no value between two commas); every value must be given
std::string null_value_message(std::string_view token);

// The shared reader of standard input.
FreeFormReader& stdin_reader();

}  // namespace common
