#include "common/free_form_reader.hpp"

#include <gtest/gtest.h>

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
