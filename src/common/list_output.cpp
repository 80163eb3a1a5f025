/*
 * Builds a line item by item, two flags carrying the spacing from one item to the next. Finished
 * lines go to the context's sink or, when none is set, to the standard streams.
 */
#include "common/list_output.hpp"

#include <cstdio>

#include "common/context.hpp"
#include "common/number_format.hpp"

namespace common {

ListLine& ListLine::operator<<(std::string_view text) {
  if (after_number_) text_ += ' ';
  text_ += text;
  at_start_ = false;
  after_number_ = false;
  return *this;
}

void ListLine::number(const std::string& field) {
  // The first item needs no blank here: the line already begins with one.
  if (!at_start_) text_ += ' ';
  text_ += field;
  at_start_ = false;
  after_number_ = true;
}

ListLine& ListLine::operator<<(std::int32_t value) {
  number(list_field(value));
  return *this;
}

ListLine& ListLine::operator<<(float value) {
  number(list_field(value));
  return *this;
}

ListLine& ListLine::operator<<(double value) {
  number(list_field(value));
  return *this;
}

void print_line(std::string_view line) {
  const ReportSink& sink = context().report_sink;
  if (sink) {
    sink(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

void print_warning(std::string_view line) {
  const ReportSink& sink = context().warning_sink;
  if (sink) {
    sink(line);
    return;
  }
  // Where both streams share a terminal, this keeps the warning after the lines printed before it.
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace common
