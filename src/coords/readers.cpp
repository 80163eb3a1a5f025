// Dialogue routines that ask the operator for a date, a time of day, a frame
// name or a position on standard input, echo the answer and ask again until
// it is acceptable. An answer that is not a number, or a null value, is
// refused with a message and asked again; the end of standard input stops
// the run (no endless loop).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/fixed_text.hpp"
#include "common/free_form_reader.hpp"
#include "common/list_output.hpp"
#include "common/number_format.hpp"
#include "common/stop.hpp"
#include "coords/zencalib.hpp"

namespace zencalib {
namespace {

using std::int32_t;

// One line made of the given pieces.
template <class... Pieces>
std::string line_of(const Pieces&... pieces) {
  std::string line;
  (line += ... += pieces);
  return line;
}

// The next value of the current answer; the end of input stops the run.
std::string_view next_value(std::string_view routine) {
  std::string_view token;
  if (common::stdin_reader().next(token) == common::FreeFormReader::Next::end_of_file) {
    std::string msg = "*** Zencalib/";
    msg += routine;
    msg += ": end of input, no answer";
    common::stop_run(msg);
  }
  return token;
}

void refuse_value(std::string_view routine, std::string_view token, std::string_view again) {
  std::string msg = "*** Zencalib/";
  msg += routine;
  if (common::stdin_reader().null_value()) {
    msg += ": ";
    msg += common::null_value_message(token);
  } else {
    msg += ": not a number: ";
    msg += token;
  }
  common::list_print(msg);
  common::list_print(again);
}

// Reads one answer of N values of type T (one read statement: the rest of
// its last line is skipped). False, after the message, when a value is not a
// number of that type.
template <class T, std::size_t N>
bool read_answer(std::string_view routine, std::string_view again, std::array<T, N>& v) {
  auto& in = common::stdin_reader();
  for (T& x : v) {
    const std::string_view token = next_value(routine);
    bool ok = false;
    if constexpr (std::is_same_v<T, int32_t>)
      ok = common::parse_int(token, x);
    else
      ok = common::parse_real(token, x);
    if (!ok) {
      refuse_value(routine, token, again);
      in.end_statement();
      return false;
    }
  }
  in.end_statement();
  return true;
}

// One text answer, as a text of `length` characters (cut or blank-padded).
// Empty, after the message, when the answer is a null value.
std::string read_text(std::string_view routine, std::size_t length) {
  const std::string_view token = next_value(routine);
  if (common::stdin_reader().null_value()) {
    refuse_value(routine, token, "again...");
    common::stdin_reader().end_statement();
    return {};
  }
  std::string answer = common::padded(token, length);
  common::stdin_reader().end_statement();
  return answer;
}

}  // namespace

void r_date(int32_t& iyear, int32_t& imonth, int32_t& iday) {
  constexpr std::string_view again = "                     again...";
  for (;;) {
    common::print_line(" iyear,imonth,iday ? (ex: 1990,10,17)");
    std::array<int32_t, 3> v{};
    if (!read_answer("r_date", again, v)) continue;
    const auto [y, m, d] = v;
    common::print_line(line_of(" ", common::format_i(y, 4), " ", common::format_i(m, 2), " ",
                               common::format_i(d, 2)));
    if (y < 1900) {
      common::list_print("*** Zencalib/r_date: iyear must be greater than 1900");
      common::list_print("                     again ...");
      continue;
    }
    int32_t ileap = 0;
    cp_leap_year(y, ileap);
    if (m < 1 || m > 12) {
      common::list_print("*** Zencalib/r_date: imonth must be between 1 or 12 ");
      common::list_print(again);
      continue;
    }
    int32_t nbday = 0;
    cp_nbday_in_month(y, m, nbday);
    if (d > nbday) {
      common::list_print("*** Zencalib/r_date: this month has only", nbday, "days");
      common::list_print(again);
      continue;
    }
    // A day below 1 is returned as given; only the month's length is checked.
    iyear = y;
    imonth = m;
    iday = d;
    return;
  }
}

void r_time(int32_t& ih, int32_t& im, int32_t& is) {
  for (;;) {
    common::print_line(" hour, minute, second ? (ex: 10,45,50)");
    std::array<int32_t, 3> v{};
    if (!read_answer("r_time", "again...", v)) continue;
    const auto [h, m, s] = v;
    common::print_line(line_of(" ", common::format_i(h, 2), " ", common::format_i(m, 2), " ",
                               common::format_i(s, 2)));
    std::string_view problem;
    if (h < 0 || h > 23)
      problem = "hour between 0 and 23 please";
    else if (m < 0 || m > 59)
      problem = "minute between 0 and 59 please";
    else if (s < 0 || s > 59)
      problem = "second between 0 and 59 please";
    if (!problem.empty()) {
      common::list_print(problem);
      common::list_print("again...");
      continue;
    }
    ih = h;
    im = m;
    is = s;
    return;
  }
}

void r_coordinate_system(std::string& csys) {
  constexpr std::array<std::string_view, 7> kFrames{"gei", "geo", "mag", "sma",
                                                    "gsm", "gse", "gsq"};
  for (;;) {
    common::list_print("repere ? (gei, geo, mag, sma, gsm, gse, gsq)");
    const std::string answer = read_text("r_coordinate_system", 3);
    if (answer.empty()) continue;
    common::list_print(answer);
    for (std::string_view f : kFrames) {
      if (answer == f) {
        common::assign_padded(csys, answer);
        return;
      }
    }
    common::list_print("Only gei, geo, mag, sma, gsm, gse or gsq please...");
    common::list_print("again...");
  }
}

void r_coordinate_values(float& x, float& y, float& z, std::string& cs) {
  constexpr float rad = 0.017453292f;
  for (;;) {
    common::list_print("input coordinates: cartesian (c) or spherical (s)");
    const std::string answer = read_text("r_coordinate_values", 1);
    if (answer.empty()) continue;
    common::list_print(answer);
    if (answer == "s") {
      common::list_print("R,tet, phi (RE,deg.) ?");
      std::array<float, 3> v{};
      if (!read_answer("r_coordinate_values", "again...", v)) continue;
      const auto [r, tet, phi] = v;
      common::print_line(line_of(" ", common::format_es(r, 14, 6), " ", common::format_f(tet, 8, 3),
                                 " ", common::format_f(phi, 8, 3)));
      t_sph_to_car(r, tet * rad, phi * rad, x, y, z);
      common::print_line(line_of(" then x,y,z = ", common::format_es(x, 11, 3),
                                 common::format_es(y, 11, 3), common::format_es(z, 11, 3), "(RE)"));
      common::assign_padded(cs, answer);
      return;
    }
    if (answer == "c") {
      common::list_print("x,y,z ? (RE) ");
      std::array<float, 3> v{};
      if (!read_answer("r_coordinate_values", "again...", v)) continue;
      x = v[0];
      y = v[1];
      z = v[2];
      common::list_print(x, y, z);
      float r, tet, phi;
      t_car_to_sph(x, y, z, r, tet, phi);
      common::print_line(line_of(" then R,tet,phi= ", common::format_es(r, 11, 3),
                                 common::format_f(tet / rad, 8, 3),
                                 common::format_f(phi / rad, 8, 3), " (RE,deg.)"));
      common::assign_padded(cs, answer);
      return;
    }
    common::list_print("only c or s");
    common::list_print("again...");
  }
}

}  // namespace zencalib
