// UTF-8 texts drawn in the Latin-1 fonts: which bytes are decoded, what a
// character beyond Latin-1 becomes, and that a UTF-8 text draws the very
// line (and width) its Latin-1 spelling draws.
#include "graphics/text/latin1_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/document_fixture.hpp"

namespace {

struct Case {
  const char* name;
  std::string in;
  std::string out;
  std::vector<std::uint32_t> unmapped;
};

TEST(Latin1Text, DecodesOnlyWellFormedSequencesOfTwoOrMoreBytes) {
  const Case cases[] = {
      {"ascii", "X GSM", "X GSM", {}},
      {"two-byte Latin-1",
       "magn\xC3\xA9tique \xC3\xA0 \xC3\x98rsted",
       "magn\xE9tique \xE0 \xD8rsted",
       {}},
      {"NBSP and y-diaeresis", "\xC2\xA0\xC3\xBF", "\xA0\xFF", {}},
      {"Latin-1 bytes stay", "magn\xE9tique \xE0 \xD8rsted", "magn\xE9tique \xE0 \xD8rsted", {}},
      {"Latin-1 before ASCII", "\xC3(", "\xC3(", {}},
      {"truncated at the end", "ab\xC3", "ab\xC3", {}},
      {"truncated three-byte", "\xE2\x86", "\xE2\x86", {}},
      {"lone continuation", "\xA9\x80", "\xA9\x80", {}},
      {"overlong two-byte", "\xC0\x80\xC1\xBF", "\xC0\x80\xC1\xBF", {}},
      {"overlong three-byte", "\xE0\x80\xAF", "\xE0\x80\xAF", {}},
      {"surrogate", "\xED\xA0\x80", "\xED\xA0\x80", {}},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80", {}},
      {"arrow", "a \xE2\x86\x92 b", "a ? b", {0x2192}},
      {"Greek and emoji", "\xCE\xB1=\xF0\x9F\x98\x80", "?=?", {0x3B1, 0x1F600}},
      {"mixed", "\xE9t\xC3\xA9 \xE2\x82\xAC", "\xE9t\xE9 ?", {0x20AC}},
  };
  for (const Case& c : cases) {
    std::string storage;
    std::vector<peltalib::UnmappedCharacter> unmapped;
    EXPECT_EQ(peltalib::latin1_text(c.in, storage, &unmapped), c.out) << c.name;
    std::vector<std::uint32_t> codes;
    for (const auto& u : unmapped) codes.push_back(u.code_point);
    EXPECT_EQ(codes, c.unmapped) << c.name;
  }
}

TEST(Latin1Text, WarningNamesTheCharacterAndItsCodePoint) {
  EXPECT_EQ(peltalib::unmapped_character_warning({"\xE2\x86\x92", 0x2192}),
            "\"\xE2\x86\x92\" (U+2192) is not in the fonts' Latin-1 set, drawn as \"?\"");
  EXPECT_EQ(peltalib::unmapped_character_warning({"\xF0\x9F\x98\x80", 0x1F600}),
            "\"\xF0\x9F\x98\x80\" (U+1F600) is not in the fonts' Latin-1 set, drawn as \"?\"");
}

// The document of a UTF-8 text is the document of its Latin-1 spelling: the
// same bytes in the text line, the same width (so the same centred position).
TEST(Latin1Text, DocumentsOfTheTwoSpellingsAreTheSame) {
  auto draw = [](std::string text) {
    return [text] {
      peltalib::ppagcha_(10.0f, 10.0f, 0, 0.5f, 0.5f, 30.0f, text);
      float width = 0;
      peltalib::cchawid_(text, 1, 0.5f, 0.5f, width);
      common::list_print("width", width);
    };
  };
  const auto utf8 = graphics_test::run_document(
      "utf8.ps", draw("Champ magn\xC3\xA9tique \xC3\xA0 \xC3\x98rsted \xE2\x86\x92"));
  const auto latin1 =
      graphics_test::run_document("latin1.ps", draw("Champ magn\xE9tique \xE0 \xD8rsted ?"));
  ASSERT_EQ(utf8.child.status, 0);
  // The documents' names differ, and only they.
  auto renamed = [](std::string text) {
    for (std::size_t at = text.find("/utf8.ps"); at != std::string::npos;
         at = text.find("/utf8.ps"))
      text.replace(at, 8, "/latin1.ps");
    return text;
  };
  EXPECT_EQ(renamed(utf8.ps), latin1.ps);
  EXPECT_NE(utf8.ps.find("(Champ magn\xE9tique \xE0 \xD8rsted ?)"), std::string::npos);
  // Only the UTF-8 run warns, once, for the arrow it could not draw.
  const std::string warning =
      "\n PELTALIB: *** WARNING ppagcha_: \"\xE2\x86\x92\" (U+2192) is not in the fonts' "
      "Latin-1 set, drawn as \"?\"\n";
  std::string out = renamed(utf8.child.out);
  const std::size_t at = out.find(warning);
  ASSERT_NE(at, std::string::npos) << out;
  out.erase(at, warning.size());
  EXPECT_EQ(out, latin1.child.out);
  testing_support::expect_ghostscript_accepts(utf8.path);
}

}  // namespace
