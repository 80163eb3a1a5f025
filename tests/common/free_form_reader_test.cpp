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

// Reads `counts.size()` statements of counts[i] values each.
std::vector<std::vector<std::string>> read_statements(const std::string& content,
                                                      const std::vector<int>& counts) {
  const std::string path = testing_support::scratch_path("records.txt");
  testing_support::write_file(path, content);
  FreeFormReader r;
  EXPECT_TRUE(r.open(path));
  std::vector<std::vector<std::string>> out;
  for (int n : counts) {
    std::vector<std::string> values;
    for (int i = 0; i < n; ++i) {
      std::string_view tok;
      if (r.next(tok) == FreeFormReader::Next::end_of_file) break;
      values.emplace_back(tok);
    }
    r.end_statement();
    out.push_back(values);
  }
  return out;
}

TEST(FreeFormReader, StatementsStartOnNewRecordsAndSkipTheRest) {
  const auto s = read_statements("2 extra values\n1,2,\n3 4 5 6 7\n\n  8 9\n", {1, 6, 2});
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0], (std::vector<std::string>{"2"}));
  EXPECT_EQ(s[1], (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(s[2], (std::vector<std::string>{"8", "9"}));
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
  } cases[] = {{"1", true, 1.0f},      {"-2.5", true, -2.5f},  {"+.5", true, 0.5f},
               {"3.", true, 3.0f},     {"1e3", true, 1000.0f}, {"1.5D+02", true, 150.0f},
               {"2d-1", true, 0.2f},   {"-0", true, -0.0f},    {"1e-50", true, 0.0f},
               {"1e40", false, 0},     {"nan", false, 0},      {"inf", false, 0},
               {"1.2.3", false, 0},    {"e5", false, 0},       {"1e", false, 0},
               {"", false, 0},         {".", false, 0},        {"12a", false, 0}};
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
  EXPECT_FALSE(common::parse_int("99999999999", v));
  EXPECT_FALSE(common::parse_int("", v));
}

}  // namespace

namespace {

// The short decimal forms are converted without from_chars; the result must
// be the correctly rounded value every time, float and double alike.
TEST(ParseValues, ShortDecimalsAreCorrectlyRounded) {
  std::mt19937_64 rng(12345);
  auto check = [](const std::string& text) {
    float f = 0, ff = 0;
    double d = 0, dd = 0;
    std::from_chars(text.data(), text.data() + text.size(), ff);
    std::from_chars(text.data(), text.data() + text.size(), dd);
    const bool ok_f = common::parse_real(text, f);
    const bool ok_d = common::parse_real(text, d);
    if (std::isfinite(ff) && std::fabs(ff) >= 1.1754944e-38f) {
      ASSERT_TRUE(ok_f) << text;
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
    const int point = static_cast<int>(rng() % (digits + 1));
    s += m.substr(0, point) + "." + m.substr(point);
    if (rng() % 3 == 0) s += "e" + std::to_string(static_cast<int>(rng() % 50) - 25);
    check(s);
  }
  // Decimal values lying exactly half-way between two floats, and next to it.
  for (const char* text : {"16777217", "16777219", "1.00000005960464477539062500",
                           "0.500000029802322387695312500", "33554434", "3.4028235e38",
                           "1.1754944e-38", "7.0064923216240861e-46", "-0.0", "123456789012345",
                           "8388608.5", "8388609.5", "0.1", "1e22", "1e-22", "9007199254740993"})
    check(text);
}

}  // namespace
