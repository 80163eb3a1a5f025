// Date and time stamps from a fixed clock, and the calendar routines with
// their failure messages.
#include <gtest/gtest.h>

#include "graphics/document_fixture.hpp"

namespace {

// Time is handed over through this variable because the clock hook takes a plain function without
// arguments, which cannot capture a value.
std::int64_t clock_value = 0;
std::int64_t test_clock() { return clock_value; }

// Runs `stamp` on a text of `length` with the clock at `seconds`.
std::string stamp(void (*routine)(std::string&), std::size_t length, std::int64_t seconds) {
  // The time must be set before the routine runs, since test_clock reads it at the moment of the
  // call.
  clock_value = seconds;
  peltalib::set_clock_function(test_clock);
  // The string's length is the room the routine has to fill. Any character it leaves unwritten
  // stays '#' and fails the comparison, so the trailing blanks expected below are really written.
  std::string text(length, '#');
  routine(text);
  // The hook is cleared so that test_clock does not stay installed for later tests.
  peltalib::set_clock_function(nullptr);
  return text;
}

TEST(DateTime, TextStamps) {
  const std::int64_t dec5 = graphics_test::kFixedClock;  // 2026-12-05 07:04:09
  EXPECT_EQ(stamp(peltalib::gditime_, 8, dec5), "07:04:09");
  EXPECT_EQ(stamp(peltalib::gdidate_, 10, dec5), "2026-12-05");
  // The date alone takes 17 characters; 18 is what the longest month with a two-digit day needs,
  // as in "September 30, 2026".
  EXPECT_EQ(stamp(peltalib::gusdate_, 18, dec5), "December  5, 2026 ");
  EXPECT_EQ(stamp(peltalib::gusdati_, 29, dec5), "December  5, 2026 - 07:04:09 ");
  EXPECT_EQ(stamp(peltalib::gfrdate_, 17, dec5), " 5 Decembre 2026 ");
  EXPECT_EQ(stamp(peltalib::gfrdati_, 28, dec5), " 5 Decembre 2026 - 07:04:09 ");
  EXPECT_EQ(stamp(peltalib::gasdati_, 26, dec5), "2026, Dec. 05 - 07:04 UT  ");
  EXPECT_EQ(stamp(peltalib::gstdati_, 25, dec5), "December  5, 07:04, 2026 ");
  // Five seconds after the epoch gives its first day, and the room beyond the ten characters of
  // the date is blanked.
  EXPECT_EQ(stamp(peltalib::gdidate_, 12, 5), "1970-01-01  ");
  EXPECT_EQ(stamp(peltalib::gditime_, 8, 5), "00:00:05");
  const std::int64_t may5 = dec5 - 214 * 86400;  // 2026-05-05
  // Only the day is padded, to two characters; the month keeps its own length and the spare blanks
  // go to the end.
  EXPECT_EQ(stamp(peltalib::gusdate_, 18, may5), "May  5, 2026      ");
  const std::int64_t sep30 = dec5 - 66 * 86400;  // 2026-09-30
  EXPECT_EQ(stamp(peltalib::gstdati_, 25, sep30), "September 30, 07:04, 2026");
}

TEST(DateTime, TooShortTextsAreFatal) {
  struct Case {
    void (*routine)(std::string&);
    std::size_t length;
    const char* message;
  };
  // Lengths are one below those used in TextStamps, except for gasdati_, which gets 24 instead of
  // 26.
  const Case cases[] = {
      {peltalib::gditime_, 7, "gditime_: character variable less than 8 carac."},
      {peltalib::gdidate_, 9, "gdidate_: character variable less than 10 carac."},
      {peltalib::gusdate_, 17, "gusdate_: date inferieur a 18 caracteres"},
      {peltalib::gusdati_, 28, "gusdati_: variable dati less than 29 charac."},
      {peltalib::gfrdate_, 16, "gfrdate_: date inferieur a 17 caracteres"},
      {peltalib::gfrdati_, 27, "gfrdati_: variable dati less than 28 charac."},
      {peltalib::gasdati_, 24, "gasdati_: date inferieur a 26 caracteres"},
      {peltalib::gstdati_, 24, "gstdati_: variable dati less than 25 charac."},
  };
  for (const auto& c : cases) {
    // The routine ends its process with status 1, so each call needs a child to let the loop go
    // on.
    const auto r = testing_support::run_in_child([&] {
      std::string text(c.length, ' ');
      c.routine(text);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(std::string("     ") + c.message + "\n"), std::string::npos) << c.message;
  }
}

TEST(DateTime, CalendarRoutines) {
  std::int32_t y = 0, m = 0, d = 0, leap = 0;
  struct Day {
    std::int32_t jd70, year, month, day;
  } days[] = {{0, 1970, 1, 1}, {364, 1970, 12, 31}, {365, 1971, 1, 1}, {789, 1972, 2, 29}};
  // Day numbers count from 0 on 1 January 1970: 789 = 365 + 365 + 59, and day 59 of 1972, again
  // from 0, is 29 February.
  for (const auto& c : days) {
    peltalib::cdatj70_(c.jd70, y, m, d);
    EXPECT_EQ(std::tuple(y, m, d), std::tuple(c.year, c.month, c.day)) << c.jd70;
  }
  // Centuries are leap years only when divisible by 400. 1900 is still accepted, while 1899 is
  // refused in CalendarFailures.
  for (auto [year, expected] : {std::pair{2000, 1}, {2024, 1}, {1900, 0}, {2100, 0}}) {
    peltalib::cleayea_(year, leap);
    EXPECT_EQ(leap, expected) << year;
  }
  // Days of the year count from 1: January and February hold 59 days in 2025, so day 60 is 1
  // March, but 60 days in 2024.
  peltalib::cdatdoy_(60, 2025, m, d);
  EXPECT_EQ(std::pair(m, d), std::pair(3, 1));
  peltalib::cdatdoy_(60, 2024, m, d);
  EXPECT_EQ(std::pair(m, d), std::pair(2, 29));

  std::int32_t soy = 0, years = 0, h = 0, mi = 0, s = 0, ms = 0;
  // Seconds of the year include the day number counted from 1, so midnight on 1 January is 86400,
  // not 0.
  peltalib::cdatsoy_(1, 1, 2026, 0, 0, 0, soy);
  EXPECT_EQ(soy, 86400);
  peltalib::csoydat_(86400, m, d, years, h, mi, s);
  EXPECT_EQ(std::tuple(m, d, years, h, mi, s), std::tuple(1, 1, 0, 0, 0, 0));
  // 29376000 / 86400 is day 340, and 340 - 334 = 6 December by the calendar of a 365-day year.
  peltalib::csoydat_(29376000, m, d, years, h, mi, s);
  EXPECT_EQ(std::pair(m, d), std::pair(12, 6));
  // Less than 86400 seconds leaves day 0, with 3661 = 3600 + 60 + 1.
  peltalib::csoydat_(3661, m, d, years, h, mi, s);
  EXPECT_EQ(std::tuple(d, h, mi, s), std::tuple(0, 1, 1, 1));

  peltalib::ctimmil_(45296789, h, mi, s, ms);
  EXPECT_EQ(std::tuple(h, mi, s, ms), std::tuple(12, 34, 56, 789));

  std::string month(5, ' ');
  // Month 13 is taken as December rather than wrapping to January, and the name is cut to the five
  // characters available.
  peltalib::cmoncar_(13, month);
  EXPECT_EQ(month, "Decem");
  std::string t(8, ' ');
  peltalib::ctimcha_(7, 4, 9, t);
  EXPECT_EQ(t, "07:04:09");
  // A digit followed by a blank reads as 3, not 30, and a blank field reads as 0.
  peltalib::cchatim_("12:3 :  ", h, mi, s);
  EXPECT_EQ(std::tuple(h, mi, s), std::tuple(12, 3, 0));
}

TEST(DateTime, CalendarFailures) {
  struct Case {
    std::function<void()> call;
    std::string out;
  };
  std::int32_t a = 0, b = 0, c = 0, e = 0;
  // The first four calls end in the error block; ctimmil_ only warns and carries on with the
  // excess over one day, 90000000 - 86400000 = 3600000.
  const Case cases[] = {
      {[&] { peltalib::cleayea_(1899, a); },
       common::list_text("*** Peltalib/cleayea_: iyear= ", 1899) +
           "\n *** Peltalib/cleayea_: iyear must be > 1900\n\n *** PELTALIB: ERROR !!!\n"
           "     cleayea_: iyear must be > 1900\n"},
      {[&] { peltalib::cdatdoy_(366, 2025, a, b); },
       common::list_text("*** Peltalib/cdatdoy: idoy= ", 366) +
           "\n *** Peltalib/cdatdoy: iyear is not a leap year\n"
           "                       no more than 365 day\n\n *** PELTALIB: ERROR !!!\n"
           "     cdatdoy: cdatdoy: iyear is not a leap year\n"},
      {[&] { peltalib::cdatdoy_(0, 2025, a, b); },
       common::list_text("*** Peltalib/cdatdoy: idoy= ", 0) +
           "\n *** Peltalib/cdatdoy: day of the year must be GT 0\n\n"
           " *** PELTALIB: ERROR !!!\n     cdatdoy: day of the year must be GT 0\n"},
      {[&] { peltalib::cdatj70_(400000, a, b, c); },
       common::list_text("*** cdatj70_: jd70= ", 400000) +
           "\n *** cdatj70_: jul. day correspond to year GT 3000\n\n *** PELTALIB: ERROR !!!\n"
           "     cdatj70_: jul. day correspond to year GT 3000\n"},
      {[&] { peltalib::ctimmil_(90000000, a, b, c, e); },
       common::list_text("*** ctimmil: milday=", 90000000, " > 86 400 000") + "\n" +
           common::list_text("            assumed:", 3600000) +
           "\n\n PELTALIB: *** WARNING ctimmil_: milday > 86 400 000, modified...\n"},
  };
  for (const auto& k : cases) {
    const auto r = testing_support::run_in_child(k.call);
    // Only the start of the output is compared, so the expected text must come first, and whatever
    // is printed after it is ignored.
    EXPECT_EQ(r.out.substr(0, k.out.size()), k.out);
  }
}

}  // namespace
