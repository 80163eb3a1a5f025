/*
 * Checks how text files are split into values and how those values become numbers. The reader
 * tests write a scratch file, open a FreeFormReader on it and call next for one value at a time;
 * null_value and line then tell about the value just returned, and end_statement drops what is
 * left of the record once a statement has its values. Where the end of a reader's block matters,
 * blanks counted from kBlockSize are put in front of the text. The number parsers and the null
 * messages are called directly with strings, without a reader.
 */
#include "common/free_form_reader.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace {

using common::FreeFormReader;

// Reads `counts.size()` statements of counts[i] values each; a null value is
// shown as "null(<text>)" and ends its statement.
std::vector<std::vector<std::string>> read_statements(const std::string& content,
                                                      const std::vector<int>& counts) {
  const std::string path = testing_support::scratch_path("records.txt");
  testing_support::write_file(path, content);
  FreeFormReader r;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
  // return one.
  EXPECT_TRUE(r.open(path));
  std::vector<std::vector<std::string>> out;
  for (int n : counts) {
    std::vector<std::string> values;
    for (int i = 0; i < n; ++i) {
      std::string_view tok;
      // At the end of the file the statement is kept with the values it has, possibly none, so the
      // result still has one entry for each count.
      if (r.next(tok) == FreeFormReader::Next::end_of_file) break;
      if (r.null_value()) {
        values.push_back("null(" + std::string(tok) + ")");
        break;
      }
      values.emplace_back(tok);
    }
    // Called after a null or the end of the file as well, so that the next statement starts on a
    // new record in every case.
    r.end_statement();
    out.push_back(values);
  }
  return out;
}

TEST(FreeFormReader, StatementsStartOnNewRecordsAndSkipTheRest) {
  // The first statement takes 2 and drops "extra values". The second needs six values, so it goes
  // on from "1,2," into the next record and drops the 7; a comma before a line end is one
  // separator, not a null. The third passes over the empty record to reach 8 and 9.
  const auto s = read_statements("2 extra values\n1,2,\n3 4 5 6 7\n\n  8 9\n", {1, 6, 2});
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0], (std::vector<std::string>{"2"}));
  EXPECT_EQ(s[1], (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(s[2], (std::vector<std::string>{"8", "9"}));
}

using Values = std::vector<std::string>;

// A Fortran writer compresses repeated values as r*c; a null value (nothing
// between two commas, a comma before the first value, or r* alone) must never
// be read as a separator, which would shift every later value.
TEST(FreeFormReader, RepeatCountsAndNullValues) {
  // Each count is one statement, matched by one inner list of expected values. A repeat count must
  // be a positive whole number that fits 32 bits: 2147483647*1 gives copies of 1, while
  // 2147483648*1, 0*5 and 1.5*2 come back as plain text.
  struct Case {
    const char* content;
    std::vector<int> counts;
    std::vector<Values> expected;
  } cases[] = {
      {"3*0.0 1.5\n", {4}, {{"0.0", "0.0", "0.0", "1.5"}}},
      {"2*7,1\n", {3}, {{"7", "7", "1"}}},
      {"2*1\n3 4\n", {3}, {{"1", "1", "3"}}},       // copies, then the next record
      {"4*1 9\n2\n", {2, 1}, {{"1", "1"}, {"2"}}},  // copies left are skipped
      {"1 2*5\n6\n", {2, 1}, {{"1", "5"}, {"6"}}},
      {"2*-1.5D+2 3*x\n", {5}, {{"-1.5D+2", "-1.5D+2", "x", "x", "x"}}},
      {"*5 0*5 1.5*2 a*b -2*1\n", {5}, {{"*5", "0*5", "1.5*2", "a*b", "-2*1"}}},  // no repeats
      {"2147483647*1\n", {2}, {{"1", "1"}}},
      {"2147483648*1\n", {1}, {{"2147483648*1"}}},
      {"0.5,0.0,,1.25\n", {4}, {{"0.5", "0.0", "null(,,)"}}},
      {"1, \t,2\n", {3}, {{"1", "null(, \t,)"}}},
      {"1,\n,2\n", {3}, {{"1", "null(,,)"}}},  // a line end is a blank
      {"1,\n\n  ,2\n", {3}, {{"1", "null(,,)"}}},
      {",1\n", {2}, {{"null(,)"}}},  // before the first value
      {"1 2* 3\n", {3}, {{"1", "null(2*)"}}},
      {"1,2*,3\n", {3}, {{"1", "null(2*)"}}},
      {"2*\n", {1}, {{"null(2*)"}}},
      {"1 , 2,\n3\n", {3}, {{"1", "2", "3"}}},        // one comma, blanks around
      {"1,,\n,3,,\n", {1, 1}, {{"1"}, {"null(,)"}}},  // the rest of a record is skipped
      {"1\n2,,\n", {1, 1}, {{"1"}, {"2"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read_statements(c.content, c.counts), c.expected) << c.content;
  }
}

// The copies of a repeat come from its line; a repeat and a null are found
// whatever block boundary cuts them.
TEST(FreeFormReader, RepeatsAndNullsAcrossBlockBoundaries) {
  constexpr std::size_t kBlock = FreeFormReader::kBlockSize;
  for (std::size_t cut = 1; cut <= 5; ++cut) {
    // The pad is kBlock - cut characters long with its line end, so the block ends after the first
    // cut characters of the text: cut 1 separates the 3 from its asterisk, and cut 5 falls inside
    // 1.25.
    const std::string pad = std::string(kBlock - cut - 1, ' ') + "\n";
    EXPECT_EQ(read_statements(pad + "3*1.25 7\n", {4}),
              (std::vector<Values>{{"1.25", "1.25", "1.25", "7"}}))
        << cut;
    const std::string pad2 = std::string(kBlock - cut, ' ');
    // The leading 1 shifts the boundary by one character. With cut 2 or 3 it falls between the two
    // commas, on one side or the other of the blank, and the null's text then lacks that blank; it
    // is a null all the same.
    EXPECT_EQ(read_statements("1" + pad2 + ", ,2\n", {3}),
              (std::vector<Values>{{"1", cut == 2 || cut == 3 ? "null(,,)" : "null(, ,)"}}))
        << cut;
  }
  const std::string path = testing_support::scratch_path("lines.txt");
  testing_support::write_file(path, "1\n\n2*4 5\n6,,\n");
  FreeFormReader r;
  ASSERT_TRUE(r.open(path));
  std::string_view tok;
  std::vector<std::string> got;
  while (r.next(tok) == FreeFormReader::Next::value)
    got.push_back(std::string(tok) + (r.null_value() ? " null" : "") + " line " +
                  std::to_string(r.line()));
  EXPECT_EQ(got, (std::vector<std::string>{"1 line 1", "4 line 3", "4 line 3", "5 line 3",
                                           "6 line 4", ",, null line 4"}));
}

// Whatever block boundary falls inside a text, it reads the same: random
// records of values, repeats, nulls, blanks, commas and line ends, read with
// the boundary at each of their characters in turn.
TEST(FreeFormReader, EveryBlockBoundaryReadsTheSame) {
  // The fixed seed gives the same text and counts on each run, so a failing boundary can be
  // reproduced.
  std::mt19937 rng(2024);
  const char* const pieces[] = {"1.5", "-22", "3*7",  "2*", "x",        " ",      "  ", ",",
                                ", ",  "\n",  "\r\n", "\t", "12345678", "4*0.25", ",,"};
  std::string text;
  while (text.size() < 400) text += pieces[rng() % std::size(pieces)];
  std::vector<int> counts;
  for (int i = 0; i < 60; ++i) counts.push_back(1 + static_cast<int>(rng() % 4));
  // Returns one string with each value, its line and a bar after each statement, so a value that
  // moves to another statement shows as a difference. line_shift takes off the line that the pad
  // adds.
  auto read_all = [&](const std::string& content, int line_shift) {
    const std::string path = testing_support::scratch_path("boundary.txt");
    testing_support::write_file(path, content);
    FreeFormReader r;
    EXPECT_TRUE(r.open(path));
    std::string out;
    for (int n : counts) {
      std::string_view tok;
      for (int i = 0; i < n && r.next(tok) == FreeFormReader::Next::value; ++i) {
        std::string t(tok);
        // The blanks kept in a null's text depend on where the boundary falls, so they are removed
        // before comparing.
        if (r.null_value())
          std::erase_if(t, [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
        out +=
            (r.null_value() ? "null " : "") + t + "@" + std::to_string(r.line() - line_shift) + " ";
      }
      r.end_statement();
      out += "|";
    }
    return out;
  };
  const std::string expected = read_all(text, 0);
  // Makes sure that the random text does contain a null; without one the comparison would prove
  // less than intended.
  ASSERT_NE(expected.find("null"), std::string::npos);
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    // Pad and line end take kBlockSize - cut characters, which puts the boundary just before
    // character cut. The subtraction is unsigned, so kBlockSize must be larger than the text,
    // which can reach 407 characters, or it would wrap.
    const std::string pad = std::string(FreeFormReader::kBlockSize - cut - 1, ' ') + "\n";
    ASSERT_EQ(read_all(pad + text, 1), expected) << "boundary before character " << cut;
  }
}

TEST(FreeFormReader, NullValueMessages) {
  EXPECT_EQ(common::null_value_message(",,"),
            "null value \",,\" (no value between two commas); every value must be given");
  EXPECT_EQ(common::null_value_message(","),
            "null value \",\" (a comma before the first value); every value must be given");
  EXPECT_EQ(common::null_value_message("3*"),
            "null value \"3*\" (a repeat count without its value); every value must be given");
}

TEST(FreeFormReader, EndOfFileAndLineNumbers) {
  const std::string path = testing_support::scratch_path("eof.txt");
  testing_support::write_file(path, "1\n\n\n  x\r\n");
  FreeFormReader r;
  ASSERT_TRUE(r.open(path));
  std::string_view tok;
  ASSERT_EQ(r.next(tok), FreeFormReader::Next::value);
  EXPECT_EQ(r.line(), 1);
  r.end_statement();
  ASSERT_EQ(r.next(tok), FreeFormReader::Next::value);
  EXPECT_EQ(tok, "x");
  EXPECT_EQ(r.line(), 4);
  r.end_statement();
  EXPECT_EQ(r.next(tok), FreeFormReader::Next::end_of_file);
}

TEST(FreeFormReader, OverlongValuesAreCutAndMarked) {
  const std::string path = testing_support::scratch_path("long.txt");
  testing_support::write_file(path, std::string(5000000, '7') + " 1\n");
  FreeFormReader r;
  ASSERT_TRUE(r.open(path));
  std::string_view tok;
  ASSERT_EQ(r.next(tok), FreeFormReader::Next::value);
  // 64 characters are kept and "..." is added, 67 in all. The rest of the five million digits must
  // still be consumed, or the next call would return more sevens instead of 1.
  EXPECT_EQ(tok.size(), 67u);
  EXPECT_EQ(tok.substr(64), "...");
  ASSERT_EQ(r.next(tok), FreeFormReader::Next::value);
  EXPECT_EQ(tok, "1");
}

TEST(ParseValues, RealForms) {
  struct {
    const char* text;
    bool ok;
    float value;
  } cases[] = {{"1", true, 1.0f},    {"-2.5", true, -2.5f},  {"+.5", true, 0.5f},
               {"3.", true, 3.0f},   {"1e3", true, 1000.0f}, {"1.5D+02", true, 150.0f},
               {"2d-1", true, 0.2f}, {"-0", true, -0.0f},    {"1e-50", true, 0.0f},
               {"1e40", false, 0},   {"nan", false, 0},      {"inf", false, 0},
               {"1.2.3", false, 0},  {"e5", false, 0},       {"1e", false, 0},
               {"", false, 0},       {".", false, 0},        {"12a", false, 0}};
  for (const auto& c : cases) {
    float v = 42.0f;
    EXPECT_EQ(common::parse_real(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

// Decimals whose nearest double lies exactly half-way between two floats
// although the decimal itself does not: rounding that double again would
// pick the wrong float.
TEST(ParseValues, DecimalsNextToAFloatHalfWay) {
  // Expected values are floats written out as doubles, so the comparison is exact. In the first
  // row floats are about 7.45e-9 apart and the decimal lies about half of that below the expected
  // one; rounding twice would give the float underneath.
  struct {
    const char* text;
    double value;
  } cases[] = {{"0.0886363722383976", 0.088636375963687897},
               {"9.88211787780590e+23", 9.8821175175179303e+23},
               {"4.02629729556736e-09", 4.0262970735227555e-09},
               {"-0.0886363722383976", -0.088636375963687897}};
  for (const auto& c : cases) {
    float v = 0;
    ASSERT_TRUE(common::parse_real(c.text, v)) << c.text;
    EXPECT_EQ(static_cast<double>(v), c.value) << c.text;
  }
}

TEST(ParseValues, Integers) {
  std::int32_t v = 0;
  EXPECT_TRUE(common::parse_int("2000", v));
  EXPECT_EQ(v, 2000);
  EXPECT_TRUE(common::parse_int("-3", v));
  EXPECT_EQ(v, -3);
  EXPECT_TRUE(common::parse_int("+7", v));
  EXPECT_EQ(v, 7);
  EXPECT_FALSE(common::parse_int("1.5", v));
  // This number does not fit 32 bits and must be refused, not wrapped; likewise 1.5 above is not
  // cut to 1.
  EXPECT_FALSE(common::parse_int("99999999999", v));
  EXPECT_FALSE(common::parse_int("", v));
}

}  // namespace

namespace {

// The short decimal forms are converted without from_chars; the result must
// be the correctly rounded value every time, float and double alike.
TEST(ParseValues, ShortDecimalsAreCorrectlyRounded) {
  std::mt19937_64 rng(12345);
  // from_chars on the same text is the reference for both types. An ASSERT that fails in here
  // leaves only the lambda, so the loops go on to the next text.
  auto check = [](const std::string& text) {
    float f = 0, ff = 0;
    double d = 0, dd = 0;
    std::from_chars(text.data(), text.data() + text.size(), ff);
    std::from_chars(text.data(), text.data() + text.size(), dd);
    const bool ok_f = common::parse_real(text, f);
    const bool ok_d = common::parse_real(text, d);
    // When a number is out of range, from_chars leaves ff at 0, so this test skips it for float,
    // together with zeros and values below the smallest normal float.
    if (std::isfinite(ff) && std::fabs(ff) >= 1.1754944e-38f) {
      ASSERT_TRUE(ok_f) << text;
      // Comparing bits admits no tolerance. 16777217, for example, lies half-way between the
      // floats 16777216 and 16777218 and must go to the first, whose last bit is even.
      ASSERT_EQ(std::bit_cast<std::uint32_t>(f), std::bit_cast<std::uint32_t>(ff)) << text;
    }
    if (std::isfinite(dd)) {
      ASSERT_TRUE(ok_d) << text;
      ASSERT_EQ(std::bit_cast<std::uint64_t>(d), std::bit_cast<std::uint64_t>(dd)) << text;
    }
  };
  for (int i = 0; i < 300000; ++i) {
    const int digits = 1 + static_cast<int>(rng() % 17);
    std::string s = (rng() & 1) ? "-" : "";
    std::string m;
    for (int k = 0; k < digits; ++k) m += static_cast<char>('0' + rng() % 10);
    // The point may fall before the first digit or after the last, giving forms such as .12 and
    // 12. as well; about a third of the texts also get an exponent from -25 to 24.
    const int point = static_cast<int>(rng() % (digits + 1));
    s += m.substr(0, point) + "." + m.substr(point);
    if (rng() % 3 == 0) s += "e" + std::to_string(static_cast<int>(rng() % 50) - 25);
    check(s);
  }
  // Decimal values lying exactly half-way between two floats, and next to it.
  for (const char* text :
       {"16777217", "16777219", "1.00000005960464477539062500", "0.500000029802322387695312500",
        "33554434", "3.4028235e38", "1.1754944e-38", "7.0064923216240861e-46", "-0.0",
        "123456789012345", "8388608.5", "8388609.5", "0.1", "1e22", "1e-22", "9007199254740993"})
    check(text);
}

}  // namespace
