// Interactive readers of a date and of a time: prompt on standard output,
// one free-form read from standard input, ask again until the answer is
// valid. An answer that is not a whole number (or a null value) is refused
// and asked again; the end of standard input stops the run instead of asking
// for ever.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

#include "common/free_form_reader.hpp"
#include "common/list_output.hpp"
#include "common/stop.hpp"
#include "time/libtime.hpp"
#include "time/time_internal.hpp"

namespace libtime {

using common::list_print;

namespace {

// One free-form read of whole numbers. False when an answer is not one (the
// rest of its line is skipped); stops with `stop_message` at end of input.
bool read_integers(std::span<std::int32_t> values, std::string_view stop_message) {
  std::fflush(stdout);
  common::FreeFormReader& in = common::stdin_reader();
  for (std::int32_t& v : values) {
    std::string_view token;
    if (in.next(token) == common::FreeFormReader::Next::end_of_file) {
      common::stop_run(stop_message);
    }
    if (!common::parse_int(token, v)) {
      if (in.null_value())
        list_print(common::null_value_message(token));
      else
        list_print("not a whole number: ", token);
      in.end_statement();
      return false;
    }
  }
  in.end_statement();
  return true;
}

}  // namespace

void read_date(std::string_view prompt, std::int32_t& iday, std::int32_t& imonth,
               std::int32_t& iyear) {
  for (;;) {
    list_print("iyear,imonth,iday ? (ex: 2001 09 24)");
    list_print(prompt);
    std::int32_t answer[3] = {0, 0, 0};
    if (!read_integers(answer,
                       "lib_time.o/read_date             : *** ERROR !! End of input, "
                       "no date read !")) {
      list_print("again...");
      continue;
    }
    iyear = answer[0];
    imonth = answer[1];
    iday = answer[2];
    if (iyear < 1900) {
      list_print("iyear doit etre superieur a 1900");
      list_print("on recommence...");
      continue;
    }
    if (imonth < 1 || imonth > 12) {
      list_print("imonth must be between 1 or 12 please");
      list_print("again...");
      continue;
    }
    std::int32_t leap = 0;
    coleapyear(iyear, leap);
    const std::int32_t length = detail::month_length(imonth, leap);
    if (iday > length) {
      list_print();
      list_print("this month has only", length, "days");
      list_print("again...");
      continue;
    }
    return;
  }
}

void read_time(std::string_view prompt, std::int32_t& ih, std::int32_t& im, std::int32_t& is) {
  for (;;) {
    list_print("hour, minute, second ? (ex: 10,45,50)");
    list_print(prompt);
    std::int32_t answer[3] = {0, 0, 0};
    if (!read_integers(answer,
                       "lib_time.o/read_time             : *** ERROR !! End of input, "
                       "no time read !")) {
      list_print("again...");
      continue;
    }
    ih = answer[0];
    im = answer[1];
    is = answer[2];
    if (ih < 0 || ih > 24) {
      list_print("hour between 0 and 24 please");
      list_print("again...");
      continue;
    }
    if (ih == 24) {
      list_print("hour=24, => min, sec are set to zero");
      im = 0;
      is = 0;
      return;
    }
    if (im < 0 || im > 59) {
      list_print("minute between 0 and 59 please");
      list_print("again...");
      continue;
    }
    if (is < 0 || is > 59) {
      list_print("second between 0 and 59 please");
      list_print("again...");
      continue;
    }
    return;
  }
}

}  // namespace libtime
