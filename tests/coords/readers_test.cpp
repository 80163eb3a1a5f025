// Interactive readers fed through standard input: the exact dialogue, the
// answers out of range and the answers that are not numbers asked again, the
// end of input stopping the run; and the library's version and banner.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "coords/zencalib.hpp"
#include "support/test_support.hpp"

namespace {

using namespace zencalib;
using std::int32_t;
using testing_support::run_in_child;

// The prompts are constants because each refused answer must bring the same text again, and the
// tests compare the whole dialogue.
const char* const kDatePrompt = " iyear,imonth,iday ? (ex: 1990,10,17)\n";
const char* const kTimePrompt = " hour, minute, second ? (ex: 10,45,50)\n";

// Runs in the child process. The leading "=" marks the values the reader returned, so output
// without one shows that r_date never came back.
void print_date() {
  int32_t y = 0, m = 0, d = 0;
  r_date(y, m, d);
  std::printf("=%d/%d/%d\n", y, m, d);
}

void print_time() {
  // Zero is a valid hour, minute and second, so the values start at -1 to make one that was never
  // set stand out.
  int32_t h = -1, m = -1, s = -1;
  r_time(h, m, s);
  std::printf("=%d:%d:%d\n", h, m, s);
}

TEST(ReadDate, AcceptsAValidDate) {
  // The answer is echoed with the year in five columns and the month and day in three each, so a
  // month of 2 prints as two blanks and the digit.
  const auto r = run_in_child(print_date, "1990,10,17\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string(kDatePrompt) + " 1990 10 17\n=1990/10/17\n");
}

TEST(ReadDate, AsksAgainForADayTheMonthDoesNotHave) {
  // 2023 is no leap year, so February ends on the 28th. The echo comes before the refusal, and the
  // prompt is printed again before the next answer is read.
  const auto r = run_in_child(print_date, "2023 2 29\n2023 2 28\n");
  EXPECT_EQ(r.out, std::string(kDatePrompt) + " 2023  2 29\n" +
                       " *** Zencalib/r_date: this month has only          28 days\n"
                       "                      again...\n" +
                       kDatePrompt + " 2023  2 28\n=2023/2/28\n");
}

TEST(ReadDate, AsksAgainForAnEarlyYearAndABadMonth) {
  // Each answer breaks one rule at most, so each message can be traced to its cause. Commas and
  // blanks both separate values, and text after the third value is ignored.
  const auto r = run_in_child(print_date, "1899, 1, 1\n2000 13 1\n2000 12 31 extra\n");
  EXPECT_EQ(r.out, std::string(kDatePrompt) + " 1899  1  1\n" +
                       " *** Zencalib/r_date: iyear must be greater than 1900\n"
                       "                      again ...\n" +
                       kDatePrompt + " 2000 13  1\n" +
                       " *** Zencalib/r_date: imonth must be between 1 or 12 \n"
                       "                      again...\n" +
                       kDatePrompt + " 2000 12 31\n=2000/12/31\n");
}

// Only a day beyond the month's length is refused; a day below 1 is
// returned as given.
TEST(ReadDate, ReturnsADayBelowOne) {
  auto r = run_in_child(print_date, "2000 3 0\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string(kDatePrompt) + " 2000  3  0\n=2000/3/0\n");
  r = run_in_child(print_date, "2020,6,-5\n");
  EXPECT_EQ(r.out, std::string(kDatePrompt) + " 2020  6 -5\n=2020/6/-5\n");
}

TEST(ReadDate, AnswerSpreadOverLinesIsOneAnswer) {
  // Reading goes on over line ends and empty lines until three values are found, so the prompt
  // appears once.
  const auto r = run_in_child(print_date, "2020\n\n6 1\n");
  EXPECT_EQ(r.out, std::string(kDatePrompt) + " 2020  6  1\n=2020/6/1\n");
}

TEST(ReadDate, AnswerThatIsNotANumberIsAskedAgain) {
  // The refusal drops the rest of the line: the 1 after "june" is not taken as the start of the
  // next answer. Nothing is echoed, as no complete date was read.
  const auto r = run_in_child(print_date, "2020 june 1\n2020 6 1\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string(kDatePrompt) +
                       " *** Zencalib/r_date: not a number: june\n"
                       "                      again...\n" +
                       kDatePrompt + " 2020  6  1\n=2020/6/1\n");
}

// A repeat r*c gives r answers; a null value is refused and asked again.
TEST(ReadDate, RepeatCountsAndNullValues) {
  // 2*10 stands for two values of 10 and fills both the month and the day.
  auto r = run_in_child(print_date, "1990,2*10\n");
  EXPECT_EQ(r.out, std::string(kDatePrompt) + " 1990 10 10\n=1990/10/10\n");
  r = run_in_child(print_date, "1990,,17\n1990 2* 17\n1990,10,17\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string(kDatePrompt) +
                       " *** Zencalib/r_date: null value \",,\" (no value between two commas); "
                       "every value must be given\n"
                       "                      again...\n" +
                       kDatePrompt +
                       " *** Zencalib/r_date: null value \"2*\" (a repeat count without its "
                       "value); every value must be given\n"
                       "                      again...\n" +
                       kDatePrompt + " 1990 10 17\n=1990/10/17\n");
}

TEST(ReadDate, EndOfInputStopsTheRun) {
  // The input ends at once, in the middle of an answer, after a word that is no number, and after
  // a year that is refused. In each case the run must stop rather than ask for ever or return a
  // partial date.
  for (const char* input : {"", "2020 6\n", "abc\n", "1899 1 1\n"}) {
    const auto r = run_in_child(print_date, input);
    EXPECT_EQ(r.status, 1) << input;
    EXPECT_EQ(r.err, "*** Zencalib/r_date: end of input, no answer\n") << input;
    EXPECT_EQ(r.out.find('='), std::string::npos) << input;
  }
}

TEST(ReadTime, HoursRunFrom0To23) {
  // One field is out of range in each refused answer, so each limit is seen alone: 24, 60 and 60
  // are just past the upper ends and -1 is just below the lower one.
  const auto r = run_in_child(print_time, "24,0,0\n0,60,0\n0,0,60\n-1 0 0\n23,59,59\n");
  EXPECT_EQ(r.out, std::string(kTimePrompt) +
                       " 24  0  0\n hour between 0 and 23 please\n again...\n" + kTimePrompt +
                       "  0 60  0\n minute between 0 and 59 please\n again...\n" + kTimePrompt +
                       "  0  0 60\n second between 0 and 59 please\n again...\n" + kTimePrompt +
                       " -1  0  0\n hour between 0 and 23 please\n again...\n" + kTimePrompt +
                       " 23 59 59\n=23:59:59\n");
}

TEST(ReadTime, NotANumberAndEndOfInput) {
  // A fraction is refused as a whole number of seconds, not cut to 5.
  auto r = run_in_child(print_time, "10 45 5.5\n10 45 50\n");
  EXPECT_EQ(r.out, std::string(kTimePrompt) +
                       " *** Zencalib/r_time: not a number: 5.5\n again...\n" + kTimePrompt +
                       " 10 45 50\n=10:45:50\n");
  r = run_in_child(print_time, "x y z\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "*** Zencalib/r_time: end of input, no answer\n");
}

void print_system() {
  // Three characters hold a frame name exactly, and "#" belongs to none of them, so an answer that
  // was not stored would show.
  std::string csys(3, '#');
  r_coordinate_system(csys);
  std::printf("=[%s]\n", csys.c_str());
}

TEST(ReadCoordinateSystem, LowerCaseNamesOnly) {
  const char* prompt = " repere ? (gei, geo, mag, sma, gsm, gse, gsq)\n";
  const auto r = run_in_child(print_system, "GSM\nxyz\ngsm\n");
  EXPECT_EQ(r.out, std::string(prompt) +
                       " GSM\n Only gei, geo, mag, sma, gsm, gse or gsq please...\n again...\n" +
                       prompt +
                       " xyz\n Only gei, geo, mag, sma, gsm, gse or gsq please...\n again...\n" +
                       prompt + " gsm\n=[gsm]\n");
  // The other six names; gsm was accepted above. The dialogue itself holds no "=", so the first
  // one starts the result.
  for (const char* name : {"gei", "geo", "mag", "sma", "gse", "gsq"}) {
    const auto ok = run_in_child(print_system, std::string(name) + "\n");
    EXPECT_EQ(ok.out.substr(ok.out.find('=')), std::string("=[") + name + "]\n");
  }
  const auto eof = run_in_child(print_system, "sm\n");  // "sm " is not a frame name
  EXPECT_EQ(eof.status, 1);
  EXPECT_EQ(eof.err, "*** Zencalib/r_coordinate_system: end of input, no answer\n");
}

TEST(ReadCoordinateSystem, NullAnswerIsAskedAgain) {
  const char* prompt = " repere ? (gei, geo, mag, sma, gsm, gse, gsq)\n";
  // The leading comma discards the whole line, gsm included, and the result comes from the second
  // line. Of the two values in 2*gse only the first is needed.
  const auto r = run_in_child(print_system, ",gsm\n2*gse\n");
  EXPECT_EQ(r.out, std::string(prompt) +
                       " *** Zencalib/r_coordinate_system: null value \",\" (a comma before the "
                       "first value); every value must be given\n again...\n" +
                       prompt + " gse\n=[gse]\n");
}

void print_values() {
  float x = 0, y = 0, z = 0;
  std::string cs(1, '#');
  r_coordinate_values(x, y, z, cs);
  std::printf("=%s %.6f %.6f %.6f\n", cs.c_str(), x, y, z);
}

TEST(ReadCoordinateValues, SphericalAnswer) {
  // The second angle is measured from the z axis, so 90 degrees and longitude 0 give the x axis.
  // In single precision the cosine of 90 degrees is not quite zero: z is -4.371E-08, which prints
  // as -0.000000 with six decimals.
  const auto r = run_in_child(print_values, "s\n1 90 0\n");
  EXPECT_EQ(r.out,
            " input coordinates: cartesian (c) or spherical (s)\n"
            " s\n"
            " R,tet, phi (RE,deg.) ?\n"
            "   1.000000E+00   90.000    0.000\n"
            " then x,y,z =   1.000E+00  0.000E+00 -4.371E-08(RE)\n"
            "=s 1.000000 0.000000 -0.000000\n");
}

TEST(ReadCoordinateValues, CartesianAnswer) {
  const auto r = run_in_child(print_values, "c\n0,2,0\n");
  EXPECT_EQ(r.out,
            " input coordinates: cartesian (c) or spherical (s)\n"
            " c\n"
            " x,y,z ? (RE) \n"
            "   0.00000000       2.00000000       0.00000000    \n"
            " then R,tet,phi=   2.000E+00  90.000  90.000 (RE,deg.)\n"
            "=c 0.000000 2.000000 0.000000\n");
}

TEST(ReadCoordinateValues, OtherLettersAndNonNumbersAskAgain) {
  // A bad number leads back to the first question, not to the values, so the input has to give "c"
  // again before 1 2 3.
  const auto r = run_in_child(print_values, "x\nc\n1 one 2\nc\n1 2 3\n");
  EXPECT_EQ(r.status, 0);
  const std::string ask = " input coordinates: cartesian (c) or spherical (s)\n";
  const std::string refused = ask + " x\n only c or s\n again...\n" + ask;
  EXPECT_EQ(r.out.substr(0, refused.size()), refused);
  EXPECT_NE(r.out.find(" *** Zencalib/r_coordinate_values: not a number: one\n again...\n" + ask),
            std::string::npos);
  // The output ends in a newline, so the search starts one character before it and finds the end
  // of the line before; what follows is the last line.
  EXPECT_EQ(r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1),
            "=c 1.000000 2.000000 3.000000\n");
  const auto eof = run_in_child(print_values, "s\n1 2\n");
  EXPECT_EQ(eof.status, 1);
  EXPECT_EQ(eof.err, "*** Zencalib/r_coordinate_values: end of input, no answer\n");
}

TEST(ReadCoordinateValues, RepeatCountsAndNullValues) {
  const std::string ask = " input coordinates: cartesian (c) or spherical (s)\n";
  auto r = run_in_child(print_values, "c\n3*1.5\n");
  EXPECT_EQ(r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1),
            "=c 1.500000 1.500000 1.500000\n");
  r = run_in_child(print_values, "c\n1,,3\nc\n1 2 3\n");
  EXPECT_NE(r.out.find(" *** Zencalib/r_coordinate_values: null value \",,\" (no value between "
                       "two commas); every value must be given\n again...\n" +
                       ask),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1),
            "=c 1.000000 2.000000 3.000000\n");
}

TEST(Banner, VersionAndBanner) {
  float vernum = 0;
  // The text keeps the length the caller gave it: 8 characters of date and 6 blanks make 14.
  std::string verdat(14, '#');
  g_zenca_version_number(vernum, verdat);
  EXPECT_EQ(vernum, 3.3f);
  EXPECT_EQ(verdat, "Nov 2021      ");

  testing_support::CapturedStdout out;
  print_zenca_info();
  const auto lines = testing_support::split_lines(out.text());
  ASSERT_GE(lines.size(), 6u);
  const std::string stars = " " + std::string(53, '*');
  EXPECT_EQ(lines[0], stars);
  EXPECT_EQ(lines[1], "     Coordinates Transformation Library  ZENCALIB");
  EXPECT_EQ(lines[2], "         Revised Version  3.3 - Nov 2021      ");
  EXPECT_EQ(lines[3], stars);
  EXPECT_EQ(lines.back(), stars);
  // The widest lines are the rules, a blank and 53 stars, 54 characters in all. An empty line
  // would fail the first check, as its l[0] is the terminating null and not a blank.
  for (const std::string& l : lines) {
    EXPECT_EQ(l[0], ' ');
    EXPECT_LE(l.size(), 54u);
  }
}

}  // namespace
