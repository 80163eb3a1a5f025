// Date and time stamps of documents and run reports, and the calendar
// routines behind them. Every stamp is UTC from one clock function, which
// tests may replace; each text routine reads the clock afresh.
#include <array>
#include <atomic>
#include <ctime>
#include <string>

#include "common/list_output.hpp"
#include "common/number_format.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

// The default clock. A replacement must count the same way, in seconds from the start of 1970 UTC,
// since sys_gdattim splits the value on that basis.
std::int64_t system_clock_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

// The clock is the process's, shared by every thread.
std::atomic<ClockFunction> clock_function = system_clock_seconds;

// The longest name has nine letters, which sets the length demanded by gusdate_: 9 + 1 + 2 + 2 + 4
// = 18. gasdati_ takes the first three letters.
constexpr std::array<std::string_view, 12> kEnglishMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
// Written without accents, so each letter is one byte. The longest has nine letters, hence the 17
// characters of gfrdate_.
constexpr std::array<std::string_view, 12> kFrenchMonths = {
    "Janvier", "Fevrier", "Mars",      "Avril",   "Mai",      "Juin",
    "Juillet", "Aout",    "Septembre", "Octobre", "Novembre", "Decembre"};
constexpr std::array<std::int32_t, 12> kDaysInMonth = {31, 28, 31, 30, 31, 30,
                                                       31, 31, 30, 31, 30, 31};
// Days of the year gone before each month starts. The leap table below differs from March on,
// where the extra day counts.
constexpr std::array<std::int32_t, 12> kDaysBefore = {0,   31,  59,  90,  120, 151,
                                                      181, 212, 243, 273, 304, 334};
constexpr std::array<std::int32_t, 12> kDaysBeforeLeap = {0,   31,  60,  91,  121, 152,
                                                          182, 213, 244, 274, 305, 335};

std::string two_digits(std::int32_t v) { return common::format_i(v, 2, 2); }

// A text variable shorter than the layout is fatal.
void require_length(const std::string& text, std::size_t minimum, std::string_view message) {
  if (text.size() < minimum) uperror_(message);
}

struct Reading {
  std::int32_t month, day, year, hour, minute, second;
};

// Takes all six fields from one clock call, so that a stamp built from one Reading cannot mix two
// moments.
Reading read_clock() {
  Reading r{};
  sys_gdattim(r.month, r.day, r.year, r.hour, r.minute, r.second);
  return r;
}

// gusdate_ text without its trailing blanks.
std::string us_date(const Reading& r) {
  // The day is padded with a blank, not a zero, as in "March  5, 2024".
  return std::string(kEnglishMonths[static_cast<std::size_t>(r.month - 1)]) + " " +
         common::format_i(r.day, 2) + ", " + common::format_i(r.year, 4, 4);
}

std::string fr_date(const Reading& r) {
  return common::format_i(r.day, 2) + " " +
         std::string(kFrenchMonths[static_cast<std::size_t>(r.month - 1)]) + " " +
         common::format_i(r.year, 4, 4);
}

std::string time_of_day(const Reading& r) {
  return two_digits(r.hour) + ":" + two_digits(r.minute) + ":" + two_digits(r.second);
}

}  // namespace

void set_clock_function(ClockFunction clock) {
  // A null pointer brings back the system clock, so the stored function is never null when
  // sys_gdattim calls it.
  clock_function.store(clock != nullptr ? clock : system_clock_seconds);
}

void sys_gdattim(std::int32_t& imon, std::int32_t& id, std::int32_t& iy, std::int32_t& ih,
                 std::int32_t& im, std::int32_t& is) {
  std::int64_t seconds = clock_function.load()();
  // Times before 1970 are held at its first second, because cdatj70_ stops the run on a negative
  // day number.
  if (seconds < 0) seconds = 0;
  const auto days = static_cast<std::int32_t>(seconds / 86400);
  // At most 86,399,000, which fits 32 bits and stays under the limit where ctimmil_ warns. A clock
  // value of 90061 gives day 1 and 3,661,000 ms: 2 January 1970, 01:01:01.
  const auto milday = static_cast<std::int32_t>(1000 * (seconds % 86400));
  cdatj70_(days, iy, imon, id);
  std::int32_t ims = 0;
  ctimmil_(milday, ih, im, is, ims);
}

void gclopar_(std::int32_t& imonth, std::int32_t& iday, std::int32_t& iyear, std::int32_t& ih,
              std::int32_t& im, std::int32_t& is) {
  sys_gdattim(imonth, iday, iyear, ih, im, is);
}

void gditime_(std::string& time8) {
  require_length(time8, 8, "gditime_: character variable less than 8 carac.");
  common::assign_padded(time8, time_of_day(read_clock()));
}

void gdidate_(std::string& date10) {
  require_length(date10, 10, "gdidate_: character variable less than 10 carac.");
  const Reading r = read_clock();
  common::assign_padded(
      date10, common::format_i(r.year, 4, 4) + "-" + two_digits(r.month) + "-" + two_digits(r.day));
}

void gusdate_(std::string& date18) {
  require_length(date18, 18, "gusdate_: date inferieur a 18 caracteres");
  common::assign_padded(date18, us_date(read_clock()));
}

void gusdati_(std::string& dati29) {
  require_length(dati29, 29, "gusdati_: variable dati less than 29 charac.");
  // The buffers must have their full size beforehand, since gusdate_ and gditime_ stop the run on
  // a shorter text. The longest result is 18 + 3 + 8 = 29 characters, the length asked of the
  // caller.
  std::string date(18, ' '), time(8, ' ');
  gusdate_(date);
  gditime_(time);
  common::assign_padded(dati29, std::string(common::trimmed(date)) + " - " + time);
}

void gfrdate_(std::string& date17) {
  require_length(date17, 17, "gfrdate_: date inferieur a 17 caracteres");
  common::assign_padded(date17, fr_date(read_clock()));
}

void gfrdati_(std::string& dati28) {
  require_length(dati28, 28, "gfrdati_: variable dati less than 28 charac.");
  std::string date(17, ' '), time(8, ' ');
  gfrdate_(date);
  gditime_(time);
  common::assign_padded(dati28, std::string(common::trimmed(date)) + " - " + time);
}

void gasdati_(std::string& dati26) {
  require_length(dati26, 26, "gasdati_: date inferieur a 26 caracteres");
  // One reading serves both date and time. The result looks like "2024, Mar. 05 - 14:07 UT",
  // without seconds.
  const Reading r = read_clock();
  common::assign_padded(
      dati26, common::format_i(r.year, 4, 4) + ", " +
                  std::string(kEnglishMonths[static_cast<std::size_t>(r.month - 1)].substr(0, 3)) +
                  ". " + two_digits(r.day) + " - " + two_digits(r.hour) + ":" +
                  two_digits(r.minute) + " UT");
}

void gstdati_(std::string& dati25) {
  require_length(dati25, 25, "gstdati_: variable dati less than 25 charac.");
  std::string date(18, ' '), time(8, ' ');
  gusdate_(date);
  gditime_(time);
  const std::string_view d = common::trimmed(date);
  // The last six characters are ", yyyy", and the comma is used on both sides of the time. "March
  // 5, 2024" has n = 14 and becomes "March  5, 14:07, 2024"; seven characters are added, so 18
  // grows to 25 at most.
  const std::size_t n = d.size();
  // Characters 1..n-5, a blank, hh:mm, then characters n-5..n (", yyyy").
  common::assign_padded(dati25, std::string(d.substr(0, n - 5)) + " " + time.substr(0, 5) +
                                    std::string(d.substr(n - 6)));
}

void cdatj70_(std::int32_t jd70, std::int32_t& iyear, std::int32_t& imonth, std::int32_t& iday) {
  // b is the day number of the last day before year y. It starts at -1 because day 0 is 1 January
  // 1970, which makes jd70 - b a day of the year counted from 1.
  std::int32_t b = -1;
  for (std::int32_t y = 1970; y <= 3000; ++y) {
    std::int32_t leap = 0;
    cleayea_(y, leap);
    const std::int32_t last = b + 365 + leap;
    // Day 400 is past 364, the last day of 1970, but within 1971, which ends at 729. The day of
    // the year is then 400 - 364 = 36, so 5 February 1971.
    if (last >= jd70) {
      iyear = y;
      cdatdoy_(jd70 - b, y, imonth, iday);
      return;
    }
    b = last;
  }
  common::list_print("*** cdatj70_: jd70= ", jd70);
  common::list_print("*** cdatj70_: jul. day correspond to year GT 3000");
  uperror_("cdatj70_: jul. day correspond to year GT 3000");
}

void cdatdoy_(std::int32_t idoy, std::int32_t iyear, std::int32_t& imonth, std::int32_t& iday) {
  std::int32_t leap = 0;
  cleayea_(iyear, leap);
  // Day 366 is accepted in leap years only; in other years it stops the run.
  if (idoy >= 366 && leap == 0) {
    common::list_print("*** Peltalib/cdatdoy: idoy= ", idoy);
    common::list_print("*** Peltalib/cdatdoy: iyear is not a leap year");
    common::list_print("                      no more than 365 day");
    uperror_("cdatdoy: cdatdoy: iyear is not a leap year");
  }
  if (idoy < 1) {
    common::list_print("*** Peltalib/cdatdoy: idoy= ", idoy);
    common::list_print("*** Peltalib/cdatdoy: day of the year must be GT 0");
    uperror_("cdatdoy: day of the year must be GT 0");
  }
  std::int32_t end = 0;
  for (std::int32_t m = 1; m <= 12; ++m) {
    const std::int32_t len = kDaysInMonth[static_cast<std::size_t>(m - 1)] + (m == 2 ? leap : 0);
    // The first month whose last day reaches idoy holds it. Day 60 is 1 March in a common year,
    // where February ends at 59, and 29 February in a leap year.
    if (end + len >= idoy) {
      imonth = m;
      iday = idoy - end;
      return;
    }
    end += len;
  }
  // Days beyond 366 of a leap year run past December.
  imonth = 13;
  // Day 367 of a leap year thus comes back as month 13, day 1. A caller must not use that month as
  // an index into the twelve-entry tables.
  iday = idoy - end;
}

void cleayea_(std::int32_t iyear, std::int32_t& ileap) {
  // The year 1900 itself is accepted; earlier ones stop the run.
  if (iyear < 1900) {
    common::list_print("*** Peltalib/cleayea_: iyear= ", iyear);
    common::list_print("*** Peltalib/cleayea_: iyear must be > 1900");
    uperror_("cleayea_: iyear must be > 1900");
  }
  // Gregorian rule: 2000 is a leap year, 2100 is not.
  ileap = (iyear % 400 == 0 || (iyear % 4 == 0 && iyear % 100 != 0)) ? 1 : 0;
}

void ctimmil_(std::int32_t milday, std::int32_t& ih, std::int32_t& im, std::int32_t& is,
              std::int32_t& ims) {
  std::int32_t m = milday;
  if (milday >= 86400000 || milday <= -86400000) {
    // Whole days are dropped and the run goes on with a warning. The remainder keeps the sign of
    // milday, so a negative count gives parts that are negative or zero.
    m = milday % 86400000;
    common::list_print("*** ctimmil: milday=", milday, " > 86 400 000");
    common::list_print("            assumed:", m);
    upwarni_("ctimmil_: milday > 86 400 000, modified...");
  }
  // 3,661,005 ms splits into 1 h, 1 min, 1 s and 5 ms.
  ih = m / 3600000;
  im = (m % 3600000) / 60000;
  is = (m % 60000) / 1000;
  ims = m % 1000;
}

void cdatsoy_(std::int32_t imonth, std::int32_t iday, std::int32_t iyear, std::int32_t ih,
              std::int32_t im, std::int32_t is, std::int32_t& isoy) {
  // Clamped before it is used as a table index. Only the local copy changes.
  if (imonth < 1 || imonth > 12) imonth = imonth < 1 ? 1 : 12;  // the month must be 1..12
  const auto& before = (iyear % 4 == 0) ? kDaysBeforeLeap : kDaysBefore;
  // The day is counted from 1, so 1 January at 00:00:00 gives 86400, not 0. csoydat_ relies on the
  // same convention when it turns the day count back into a date.
  isoy = (before[static_cast<std::size_t>(imonth - 1)] + iday) * 86400 + ih * 3600 + im * 60 + is;
}

void csoydat_(std::int32_t isoy, std::int32_t& imonth, std::int32_t& iday, std::int32_t& nbyear,
              std::int32_t& ih, std::int32_t& im, std::int32_t& is) {
  // Counts whole years of 365 days; the rest is split into a date with the common-year table.
  nbyear = isoy / 31536000;
  const std::int32_t c = isoy % 31536000;
  // This split runs in single precision, as the run report always did.
  const float cf = static_cast<float>(c);
  // A float holds every whole second only up to 16,777,216, about 194 days; beyond that c is
  // rounded to an even second before the split. Integer arithmetic here would change the results.
  const auto e = static_cast<std::int32_t>(cf / 86400.0f);
  float rest = cf - static_cast<float>(e) * 86400.0f;
  ih = static_cast<std::int32_t>(rest / 3600.0f);
  rest = rest - static_cast<float>(ih) * 3600.0f;
  im = static_cast<std::int32_t>(rest / 60.0f);
  rest = rest - static_cast<float>(im) * 60.0f;
  is = static_cast<std::int32_t>(rest);
  // December is assumed first, as the loop below tests only the months that have a following entry
  // in the table.
  imonth = 12;
  iday = e - 334;
  for (std::int32_t m = 1; m <= 11; ++m) {
    // Takes the first month whose end reaches day e. For e = 32, January ends at 31 and February
    // at 59, so the result is month 2, day 32 - 31 = 1.
    if (kDaysBefore[static_cast<std::size_t>(m)] >= e) {
      imonth = m;
      iday = e - kDaysBefore[static_cast<std::size_t>(m - 1)];
      break;
    }
  }
}

void cmoncar_(std::int32_t imonth, std::string& cmonth) {
  // Months out of range take the nearest name: 0 gives January, and the 13 that cdatdoy_ can
  // return gives December.
  const std::int32_t m = imonth < 1 ? 1 : imonth > 12 ? 12 : imonth;
  common::assign_padded(cmonth, kEnglishMonths[static_cast<std::size_t>(m - 1)]);
}

void ctimcha_(std::int32_t ih, std::int32_t im, std::int32_t is, std::string& ctime) {
  std::string t =
      common::format_i(ih, 2) + ":" + common::format_i(im, 2) + ":" + common::format_i(is, 2);
  // These are the tens places of the three fields, so " 9: 5: 7" becomes "09:05:07". The positions
  // hold as long as each field is two characters wide.
  for (std::size_t p : {0u, 3u, 6u})
    if (t[p] == ' ') t[p] = '0';
  common::assign_padded(ctime, t);
}

void cchatim_(std::string_view ctime, std::int32_t& ih, std::int32_t& im, std::int32_t& is) {
  // Two-column integer fields; blanks count as nothing, a non-digit as 0.
  auto two_columns = [&](std::size_t start) {
    std::int32_t v = 0;
    bool negative = false;
    // Stops at the end of the text, so a missing field reads as 0 and "12:5" gives 5 minutes.
    for (std::size_t i = start; i < start + 2 && i < ctime.size(); ++i) {
      const char c = ctime[i];
      if (c >= '0' && c <= '9')
        v = v * 10 + (c - '0');
      else if (c == '-')
        negative = true;
    }
    return negative ? -v : v;
  };
  // The characters between the fields are not looked at, so any separator will do: "12h30m05"
  // reads as 12, 30 and 5.
  ih = two_columns(0);
  im = two_columns(3);
  is = two_columns(6);
}

}  // namespace peltalib
