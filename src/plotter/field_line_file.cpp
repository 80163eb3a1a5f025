// The field-line file and the store it is read into. The file is a plain
// sequence of lines, each a point count followed by six reals per point
// (X, Y, Z, BX, BY, BZ), read in free form (repeats "r*c" included; a null
// value is an error). Only X, Z and the field magnitude are kept, in one
// block reserved for 5000 lines of 2000 points and filled as lines are read.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "common/free_form_reader.hpp"
#include "common/signals.hpp"
#include "common/stop.hpp"
#include "plotter/fieldplot.hpp"

namespace fieldplot {

// Turns field lines, taken from an open reader or from arrays in memory, into packed columns of X,
// Z and magnitude. Both paths open a line with add_line, which fixes its room, and then hand over
// its points, so add_line has to come first. A line's columns stand `room` floats apart: with room
// 4 at offset 0, X takes floats 0 to 3, Z 4 to 7 and the magnitudes 8 to 11, and the next line
// starts at 12. The file path reports a fault through `error`, while the memory path checks a line
// before storing it and stops the run.
void FieldLineStore::add_line(std::int32_t count) {
  if (lines_.size() == static_cast<std::size_t>(kMaxLines))
    throw std::length_error("FieldLineStore: more than 5000 lines");
  const std::int32_t room = std::clamp(count, 0, kMaxPoints);
  // The block is taken before the line is recorded, so a failed reservation leaves no line behind
  // without memory. Its 3 * 5000 * 2000 = 30,000,000 floats hold the largest store, so used_
  // cannot run past the end.
  if (room > 0 && points_ == nullptr) {
    block_ = common::LargeBlock(std::size_t{3} * kMaxLines * kMaxPoints * sizeof(float));
    points_ = block_.as<float>();
  }
  lines_.push_back({used_, room, 0});
  used_ += std::size_t{3} * static_cast<std::size_t>(room);
}

void FieldLineStore::scale_magnitudes(float factor) {
  for (std::int32_t n = 0; n < size(); ++n) {
    const Line& l = line(n);
    // The magnitudes are the third column, so they start two rooms after the X values. The step is
    // `room` and not `count`, since a line may be only partly filled.
    float* b = points_ + l.offset + 2 * static_cast<std::size_t>(l.room);
    for (std::int32_t i = 0; i < l.count; ++i) b[i] = b[i] * factor;
  }
}

namespace {

// A value as it may be shown in a message: bytes that are not printable are
// written as \xNN, so that no control character reaches the terminal.
std::string printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    // A plain char may be signed; without the conversion a byte from 0x80 up could be negative and
    // index kHex out of bounds. Byte 0x1b gives digits 1 and 11, written \x1b.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

}  // namespace

// Each pass of the outer loop takes one count and then that many points. On failure the lines
// already added, and the points of an unfinished one, stay in the store and in `whole`.
bool read_field_lines(common::FreeFormReader& reader, const std::string& path,
                      FieldLineStore& store, std::string& error, FieldLineValues* whole) {
  auto at_line = [&]() { return path + ", line " + std::to_string(reader.line()) + ": "; };
  std::string_view token;
  for (;;) {
    common::stop_if_interrupted();
    // The end of the file is a normal end only here, where a count would stand; inside a point it
    // is an error.
    if (reader.next(token) == common::FreeFormReader::Next::end_of_file) break;
    std::int32_t count = 0;
    if (!common::parse_int(token, count)) {
      error =
          at_line() + (reader.null_value() ? common::null_value_message(token)
                                           : "\"" + printable(token) + "\" is not a point count");
      return false;
    }
    reader.end_statement();
    // Tested before add_line, which would throw std::length_error, so that a file with too many
    // lines ends in a message instead.
    if (store.size() == FieldLineStore::kMaxLines) {
      error = "***pb\n" + at_line() + "the file holds more than " +
              std::to_string(FieldLineStore::kMaxLines) +
              " field lines, the most the plotter reads";
      return false;
    }
    const std::int32_t line_number = store.size() + 1;
    // Refused here because add_line would clamp the room to kMaxPoints and add_point would then
    // silently drop the rest.
    if (count > FieldLineStore::kMaxPoints) {
      error = at_line() + "field line " + std::to_string(line_number) + " has " +
              std::to_string(count) + " points, more than the " +
              std::to_string(FieldLineStore::kMaxPoints) + " a line may hold";
      return false;
    }
    try {
      store.add_line(count);
      // A negative count is recorded as 0, matching the store, and the point loop below does not
      // run for it.
      if (whole != nullptr) whole->counts.push_back(std::max(count, 0));
    } catch (const std::bad_alloc&) {
      error = path + ": not enough memory to store the field lines";
      return false;
    }
    for (std::int32_t p = 0; p < count; ++p) {
      float v[6];
      for (int k = 0; k < 6; ++k) {
        if (reader.next(token) == common::FreeFormReader::Next::end_of_file) {
          error = path + ": end of file after line " + std::to_string(reader.line()) +
                  ", inside field line " + std::to_string(line_number) + " (point " +
                  std::to_string(p + 1) + " of " + std::to_string(count) + ")";
          return false;
        }
        if (!common::parse_real(token, v[k])) {
          error =
              at_line() + (reader.null_value() ? common::null_value_message(token)
                                               : "\"" + printable(token) + "\" is not a number");
          return false;
        }
      }
      reader.end_statement();
      store.add_point(v[0], v[1], v[2], v[3], v[4], v[5]);
      if (whole != nullptr) whole->values.insert(whole->values.end(), v, v + 6);
    }
  }
  // The loop has ended for want of tokens; the reader's error is asked for before the result is
  // taken as complete.
  if (reader.error() != 0) {
    error = path + ": cannot read: " + std::strerror(reader.error());
    return false;
  }
  return true;
}

// Tests run from the line number to the single values, and the first fault found is the one
// returned. An empty span passes, as a line without points.
std::string field_line_fault(std::int32_t number, std::span<const float> values) {
  if (number > FieldLineStore::kMaxLines) {
    return "more than " + std::to_string(FieldLineStore::kMaxLines) +
           " field lines, the most the plotter reads";
  }
  const std::string line = "field line " + std::to_string(number);
  if (values.size() % 6 != 0) {
    return line + ": " + std::to_string(values.size()) +
           " values, not six a point (X Y Z BX BY BZ)";
  }
  const std::size_t points = values.size() / 6;
  if (points > static_cast<std::size_t>(FieldLineStore::kMaxPoints)) {
    return line + " has " + std::to_string(points) + " points, more than the " +
           std::to_string(FieldLineStore::kMaxPoints) + " a line may hold";
  }
  static constexpr const char* kNames[6] = {"X", "Y", "Z", "BX", "BY", "BZ"};
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The reader takes no text for these: a file could not carry them.
    if (!std::isfinite(values[i])) {
      // NaN is tested first because it compares false with 0 and would otherwise be named
      // -Infinity.
      const char* value = std::isnan(values[i]) ? "NaN"
                          : values[i] > 0.0f    ? "Infinity"
                                                : "-Infinity";
      // Index 15 gives point 15 / 6 + 1 = 3 and column 15 % 6 = 3, so the message names BX of
      // point 3.
      return line + ", point " + std::to_string(i / 6 + 1) + ": " + kNames[i % 6] + " is " + value +
             ", not a finite number";
    }
  }
  return {};
}

void add_field_lines(FieldLineStore& store, std::span<const std::span<const float>> lines,
                     std::string_view what) {
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::span<const float> v = lines[n];
    // The number is capped at 5001 before the conversion to 32 bits: any longer list still gets
    // the too-many-lines fault, and no index can overflow.
    const std::string fault = field_line_fault(
        static_cast<std::int32_t>(std::min<std::size_t>(n + 1, FieldLineStore::kMaxLines + 1)), v);
    if (!fault.empty()) common::stop_run(std::string(what) + ": " + fault);
    store.add_line(static_cast<std::int32_t>(v.size() / 6));
    for (std::size_t i = 0; i < v.size(); i += 6) {
      store.add_point(v[i], v[i + 1], v[i + 2], v[i + 3], v[i + 4], v[i + 5]);
    }
  }
}

}  // namespace fieldplot
