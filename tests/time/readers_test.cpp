/*
 * Checks the two interactive readers, which ask for a date or a time until they get a usable
 * answer, and the routine that derives a format from a line of numbers. For the readers, date_from
 * and time_from run the call in a child with prepared input and print the accepted values behind
 * "got". The captured output therefore shows the whole dialogue, with prompts, refusals and final
 * answer in order. Running out of input has to end the child with status 1 and a message on the
 * error stream.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/list_output.hpp"
#include "support/test_support.hpp"
#include "time/libtime.hpp"

namespace {

// The second line is the label passed by the caller, with one blank in front. The whole prompt is
// printed again for each new attempt, so the expected outputs repeat it.
const std::string kAskDate = " iyear,imonth,iday ? (ex: 2001 09 24)\n date of the event\n";
const std::string kAskTime = " hour, minute, second ? (ex: 10,45,50)\n start time\n";

testing_support::ChildResult date_from(const std::string& input) {
  return testing_support::run_in_child(
      [] {
        std::int32_t d = -1, m = -1, y = -1;
        // The arguments go day, month, year although the answer is typed year first. The "got"
        // line returns to the typed order, so a mix-up would be visible.
        libtime::read_date("date of the event", d, m, y);
        common::print_line("got " + std::to_string(y) + " " + std::to_string(m) + " " +
                           std::to_string(d));
      },
      input);
}

testing_support::ChildResult time_from(const std::string& input) {
  return testing_support::run_in_child(
      [] {
        std::int32_t h = -1, m = -1, s = -1;
        libtime::read_time("start time", h, m, s);
        common::print_line("got " + std::to_string(h) + " " + std::to_string(m) + " " +
                           std::to_string(s));
      },
      input);
}

TEST(ReadDate, ValidAnswerInYearMonthDayOrder) {
  // Reading stops after the third value, and the remaining words on the line are ignored.
  auto r = date_from("2001 09 24 and the rest of the line\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kAskDate + "got 2001 9 24\n");
  // The answer may run over several lines; a day below 1 passes.
  r = date_from("2024,\n2\n0\n");
  EXPECT_EQ(r.out, kAskDate + "got 2024 2 0\n");
}

TEST(ReadDate, AsksAgainUntilValid) {
  // Each line fails a later test than the one before it: the year, then the month, then the day
  // against the length of that month. 29 February is refused for 2023 and accepted for 2024.
  const auto r = date_from("1899 1 1\n2024 13 1\n2023 2 29\n2024 2 29\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kAskDate + " iyear doit etre superieur a 1900\n on recommence...\n" + kAskDate +
                       " imonth must be between 1 or 12 please\n again...\n" + kAskDate +
                       "\n this month has only          28 days\n again...\n" + kAskDate +
                       "got 2024 2 29\n");
}

TEST(ReadDate, AnswerThatIsNotANumberIsAskedAgain) {
  // A bad value discards the rest of its line; otherwise the 29 after "feb" would be taken as the
  // next year.
  const auto r = date_from("2024 feb 29\n2024 2.5 1\n2024 2 29\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kAskDate + " not a whole number: feb\n again...\n" + kAskDate +
                       " not a whole number: 2.5\n again...\n" + kAskDate + "got 2024 2 29\n");
}

// A repeat r*c gives r answers; a null value is refused and asked again.
TEST(ReadDate, RepeatCountsAndNullValues) {
  // 2*2 means the value 2 given twice, so it supplies both month and day.
  auto r = date_from("2024 2*2\n");
  EXPECT_EQ(r.out, kAskDate + "got 2024 2 2\n");
  r = date_from("2024,,29\n2024 2 29\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kAskDate +
                       " null value \",,\" (no value between two commas); every value must be "
                       "given\n again...\n" +
                       kAskDate + "got 2024 2 29\n");
}

TEST(ReadDate, EndOfInputStops) {
  // Input can end before anything is typed, in the middle of an answer or after a refused one. The
  // prompts differ between these cases, so only the status and the error text are compared.
  for (const std::string input : {"", "2024 2\n", "abc\n"}) {
    const auto r = date_from(input);
    EXPECT_EQ(r.status, 1) << input;
    EXPECT_EQ(r.err,
              "lib_time.o/read_date             : *** ERROR !! End of input, no date read !\n")
        << input;
  }
}

TEST(ReadTime, ValidAnswers) {
  auto r = time_from("10,45,50\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kAskTime + "got 10 45 50\n");
  r = time_from("24, 30, 30\n");
  EXPECT_EQ(r.out, kAskTime + " hour=24, => min, sec are set to zero\ngot 24 0 0\n");
  // Hour 24 is taken whatever follows.
  r = time_from("24 99 -5\n");
  EXPECT_EQ(r.out, kAskTime + " hour=24, => min, sec are set to zero\ngot 24 0 0\n");
}

TEST(ReadTime, AsksAgainUntilValid) {
  // The answers go just past the limits: hour 25 and -1, minute 60 and second 60. The last one, 0
  // 0 0, shows that zero is allowed in all three places.
  const auto r = time_from("25 0 0\n-1 0 0\n10 60 0\n10 0 60\n10 x 0\n0 0 0\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kAskTime + " hour between 0 and 24 please\n again...\n" + kAskTime +
                       " hour between 0 and 24 please\n again...\n" + kAskTime +
                       " minute between 0 and 59 please\n again...\n" + kAskTime +
                       " second between 0 and 59 please\n again...\n" + kAskTime +
                       " not a whole number: x\n again...\n" + kAskTime + "got 0 0 0\n");
}

TEST(ReadTime, RepeatCountsAndNullValues) {
  auto r = time_from("12 2*0\n");
  EXPECT_EQ(r.out, kAskTime + "got 12 0 0\n");
  // "3*" without a value stands for three empty answers, which are refused like a pair of commas.
  r = time_from("12 3*\n12 0 0\n");
  EXPECT_EQ(r.out, kAskTime +
                       " null value \"3*\" (a repeat count without its value); every value must "
                       "be given\n again...\n" +
                       kAskTime + "got 12 0 0\n");
}

TEST(ReadTime, EndOfInputStops) {
  const auto r = time_from("10 60 0\n");
  EXPECT_EQ(r.status, 1);
  // The output ends with a prompt, because the question is asked again before the end of the input
  // is noticed.
  EXPECT_EQ(r.out, kAskTime + " minute between 0 and 59 please\n again...\n" + kAskTime);
  EXPECT_EQ(r.err,
            "lib_time.o/read_time             : *** ERROR !! End of input, no time read !\n");
}

TEST(Coforstr, FormatOfALineOfNumbers) {
  // Neighbouring numbers of the same form share one descriptor with a count, so "-7 -7" gives 2I2.
  // The width includes sign, point and exponent, and the digits after the point follow it: 1.5E+03
  // is seven characters with one decimal, hence 1E7.1.
  const struct {
    std::string line, format;
  } cases[] = {
      {"2021 10 5", "(1I4,1I2,1I1)"},
      {"1 2 3", "(3I1)"},
      {"   3.14  -0.5 1.5E+03 2.0e-5 7  ", "(1F4.2,1F4.1,1E7.1,1E6.1,1I1)"},
      {"10. .5 12.25 12.25", "(1F3.0,1F2.1,2F5.2)"},
      {"1e5 -7 -7 1 1", "(1E3.0,2I2,2I1)"},
      {"", "()"},
      {"1.000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "000000000000000 2",
       "(1I1)"},  // a width of three digits gets no descriptor
  };
  for (const auto& c : cases) {
    std::string f(40, '?');
    libtime::coforstr(c.line, f);
    EXPECT_EQ(f, c.format + std::string(40 - c.format.size(), ' ')) << c.line;
  }
}

TEST(Coforstr, LongRunsAndShortResults) {
  std::string line;
  // 120 tokens take 240 characters, so the whole line is read and becomes a single descriptor with
  // a three-digit count.
  for (int i = 0; i < 120; ++i) line += "7 ";
  std::string f(10, '?');
  libtime::coforstr(line, f);
  EXPECT_EQ(f, "(120I1)   ");
  // Only the first 255 characters are read: 100 tokens "7 " then "12345..."
  line.assign(200, ' ');
  // The sevens and their blanks fill positions 0 to 199. That leaves 55 of the 255 characters for
  // the long number, so its 60 digits are seen as a width of 55.
  for (int i = 0; i < 100; ++i) line[2 * i] = '7';
  line += "123456789012345678901234567890123456789012345678901234567890";
  libtime::coforstr(line, f);
  EXPECT_EQ(f, "(100I1,1I5");  // "(100I1,1I55)" cut to the declared length
}

}  // namespace
