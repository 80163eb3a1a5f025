// Text in the document: the text line and its escapes, alignment and
// rotation with the extents they widen, the font command cache, brace
// strings, flowed text and columns, and the texts that must never corrupt
// the document.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/document_fixture.hpp"

namespace {

using graphics_test::body_lines;
using graphics_test::run_document;

// The size test must come first: with a shorter line, s.size() - tail.size() would wrap round to a
// huge unsigned offset and compare would throw std::out_of_range.
bool ends_with(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The text lines the body wrote.
std::vector<std::string> text_lines(const graphics_test::DocumentRun& run) {
  std::vector<std::string> out;
  // The tail includes the blank before the operator, so only a line with MTS or MTRS as its last
  // word counts. MTS closes horizontal text, MTRS turned text.
  for (const auto& l : body_lines(run))
    if (ends_with(l, " MTS") || ends_with(l, " MTRS")) out.push_back(l);
  return out;
}

// X and Y of a text line, in points.
std::pair<float, float> text_point(const std::string& line) {
  // The line is taken apart from its right end, because the text in parentheses may hold blanks
  // itself. In "(plain text) 51.02 51.02 MTS" the last blank precedes the operator and the two
  // before it precede Y and X. Turned lines end the same way, so their leading angles do no harm.
  // The fields must be one blank apart, or std::stof gets an empty string and throws.
  const auto end = line.rfind(' ');
  const auto y_at = line.rfind(' ', end - 1);
  const auto x_at = line.rfind(' ', y_at - 1);
  return {std::stof(line.substr(x_at + 1, y_at - x_at - 1)),
          std::stof(line.substr(y_at + 1, end - y_at - 1))};
}

// Prints the page extents, the counters and the pen as one tagged line.
void print_state(const char* tag) {
  // A document body hands its values back to the test as text in run.child.out, so this line is
  // the way the page state gets out. The order and number of the values must stay the same as in
  // State and read_state.
  std::printf("%s %.5f %.5f %.5f %.5f %d %.1f %.1f\n", tag, peltalib::boupag.xminb,
              peltalib::boupag.xmaxb, peltalib::boupag.yminb, peltalib::boupag.ymaxb,
              peltalib::numvec.nbppo, peltalib::penpos.pepox, peltalib::penpos.pepoy);
}

// Counterpart of the line print_state writes, with the members in the same order. The zeros are
// what a test sees when the tag is missing.
struct State {
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  int nbppo = 0;
  float pepox = 0, pepoy = 0;
};

State read_state(const std::string& out, const std::string& tag) {
  State s;
  const auto at = out.find(tag + " ");
  // An ASSERT macro cannot be used here because it returns without a value. So the failure is
  // recorded together with the captured output, and the zeroed State goes back to the caller.
  EXPECT_NE(at, std::string::npos) << out;
  if (at == std::string::npos) return s;
  // The stream starts at the blank after the tag, which the first extraction skips.
  std::istringstream in(out.substr(at + tag.size()));
  in >> s.xmin >> s.xmax >> s.ymin >> s.ymax >> s.nbppo >> s.pepox >> s.pepoy;
  return s;
}

// Wraps the output parameter of cchawid_ so that the expected extents can be written as
// expressions. The width comes from the same library that draws the text, so tests using it check
// the placement and not the character widths themselves.
float width_of(std::string_view text, int font, float sizx, float height) {
  float w = 0;
  peltalib::cchawid_(text, font, sizx, height, w);
  return w;
}

// Points per centimetre, 72 / 2.54. Page positions are given in centimetres and the document holds
// points.
constexpr float kPoints = 28.346457f;

TEST(TextLine, HorizontalAndRotatedTextWithOneFontCommand) {
  const auto run = run_document("hi.ps", [] {
    peltalib::ppagcha_(0.2f, 0.2f, -1, 0.3f, 0.3f, 0.0f, "Hi  ");
    peltalib::ppagcha_(0.2f, 0.2f, -1, 0.3f, 0.3f, 30.0f, "Hi");
  });
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  // Page coordinates lie 0.8 cm inside the sheet, so 0.2 becomes 1.0 cm, which is 28.35 points.
  // The blanks after "Hi" are dropped. The second text has the same font and size and brings no
  // second font command. A turned line holds the angle twice, negated in front of the text and as
  // given behind it.
  const std::vector<std::string> expected = {
      "/Quillon_Arial findfont [  11.76 0 0   11.76 0 0 ] makefont setfont",
      "(Hi) 28.35 28.35 MTS",
      "  -30.00 (Hi)     30.00 28.35 28.35 MTRS",
  };
  const auto body = body_lines(run);
  ASSERT_GE(body.size(), expected.size());
  // The three lines are compared as the end of the body, since page setup comes before them. The
  // size check above keeps body.end() - 3 inside the vector.
  EXPECT_EQ(std::vector<std::string>(body.end() - 3, body.end()), expected);
  testing_support::expect_ghostscript_accepts(run.path);
}

// The move and draw calls leave a path that has not been stroked yet. The text has to finish it
// before changing the font, or the line would be lost or mixed up with the text.
TEST(TextLine, PendingStrokeIsWrittenFirst) {
  const auto run = run_document("stroke.ps", [] {
    peltalib::dpagppo_(0, 0);
    peltalib::ppagpmo_(1, 1);
    peltalib::ppagcha_(0.2f, 0.2f, -1, 0.3f, 0.3f, 0.0f, "Hi");
  });
  const auto body = body_lines(run);
  ASSERT_GE(body.size(), 4u);
  // Counted from the end, the body holds "stroke", an empty line, the font command and the text
  // line.
  EXPECT_EQ(body[body.size() - 4], "stroke");
  EXPECT_EQ(body[body.size() - 3], "");
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(TextLine, ParenthesesAndBackslashesAreEscaped) {
  const auto run = run_document("escape.ps", [] {
    peltalib::ppagcha_(0.2f, 0.2f, -1, 0.3f, 0.3f, 0.0f, "f(x)");
    peltalib::ppagcha_(0.2f, 0.2f, -1, 0.3f, 0.3f, 0.0f, "a\\b)(");
  });
  const auto lines = text_lines(run);
  ASSERT_EQ(lines.size(), 2u);
  // The literals double each backslash for C++ as well. In the document, f(x) is written as
  // f\(x\), and the single backslash of the second text becomes two. Unpaired parentheses such as
  // ")(" would otherwise end the string early or leave it open.
  EXPECT_EQ(lines[0], "(f\\(x\\)) 28.35 28.35 MTS");
  EXPECT_EQ(lines[1], "(a\\\\b\\)\\() 28.35 28.35 MTS");
  testing_support::expect_ghostscript_accepts(run.path);
}

// A raw line end would split the document line and could start a DSC
// comment; a raw CR would be read as a line end.
TEST(TextLine, ControlBytesAreWrittenAsOctalEscapes) {
  const auto run = run_document("control.ps", [] {
    peltalib::ppagcha_(0.2f, 0.2f, -1, 0.3f, 0.3f, 0.0f, "a\tb\rc\n%%EOF");
    // The length 5 is given because the third byte is zero and would end an ordinary C string. The
    // bytes are 1, 31, 0, the letter x and 127; the last one is expected unescaped.
    peltalib::ppagcha_(0.2f, 0.2f, -1, 0.3f, 0.3f, 0.0f, std::string_view("\x01\x1f\0x\x7f", 5));
    peltalib::ppagcha_(0.2f, 0.2f, -1, 0.3f, 0.3f, 0.0f, std::string(255, '\n'));
  });
  const auto lines = text_lines(run);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "(a\\011b\\015c\\012%%EOF) 28.35 28.35 MTS");
  EXPECT_EQ(lines[1], "(\\001\\037\\000x\x7f) 28.35 28.35 MTS");
  // Each line feed takes four characters, and 255 / 4 gives 63 whole escapes. The three characters
  // left over stay unused, because part of an escape would change the string.
  std::string escapes;  // as many whole escapes as 255 characters hold
  for (int i = 0; i < 63; ++i) escapes += "\\012";
  EXPECT_EQ(lines[2], "(" + escapes + ") 28.35 28.35 MTS");
  // Only the end mark of the document itself may stand as a line of its own. The %%EOF inside the
  // first text stays within its parentheses.
  EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), "%%EOF"), 1);
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(TextLine, LongTextsAreCutWithoutALoneEscapeAtTheEnd) {
  // The 255 character limit applies to the escaped text. Of 255 parentheses at two characters
  // each, 127 fit and one place stays free. After 254 letters, the last parenthesis needs two
  // places where one is left, so it is dropped whole. After 100 letters, 155 places remain, enough
  // for 77 escaped parentheses. A backslash left alone at the end would escape the closing
  // parenthesis of the string.
  const std::string parens(255, '(');
  const std::string last_paren = std::string(254, 'a') + ")";
  const std::string mixed = std::string(100, 'x') + std::string(155, ')');
  const auto run = run_document("long.ps", [&] {
    peltalib::ppagcha_(0.2f, 0.2f, -1, 0.3f, 0.3f, 0.0f, parens);
    peltalib::ppagcha_(0.2f, 0.2f, -1, 0.3f, 0.3f, 0.0f, last_paren);
    peltalib::ppagcha_(0.2f, 0.2f, -1, 0.3f, 0.3f, 0.0f, mixed);
  });
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  const auto lines = text_lines(run);
  ASSERT_EQ(lines.size(), 3u);
  std::string escaped_parens;
  for (int i = 0; i < 127; ++i) escaped_parens += "\\(";
  EXPECT_EQ(lines[0], "(" + escaped_parens + ") 28.35 28.35 MTS");
  EXPECT_EQ(lines[1], "(" + std::string(254, 'a') + ") 28.35 28.35 MTS");
  std::string escaped_mixed = std::string(100, 'x');
  for (int i = 0; i < 77; ++i) escaped_mixed += "\\)";
  EXPECT_EQ(lines[2], "(" + escaped_mixed + ") 28.35 28.35 MTS");
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(TextLine, EveryCodeInEveryFontKeepsTheDocumentValid) {
  std::string all_codes;
  // Code 0 is left out of this string and tested by the second text of each font, where a
  // string_view with an explicit length carries it.
  for (int c = 1; c <= 255; ++c) all_codes += static_cast<char>(c);
  const auto run = run_document("codes.ps", [&] {
    for (int font = 1; font <= 43; ++font) {
      peltalib::dfonnum_(font);
      peltalib::ppagcha_(1.0f, 0.5f * static_cast<float>(font), -1, 0.3f, 0.3f, 0.0f, all_codes);
      peltalib::ppagcha_(1.0f, 0.5f * static_cast<float>(font), -1, 0.3f, 0.3f, 10.0f,
                         std::string_view("a\0b", 3));
    }
  });
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  // Bytes 128..255 reach the document as they are, control bytes as escapes.
  EXPECT_NE(run.ps.find("\x80\x81\x82"), std::string::npos);
  // The zero byte has to appear as an octal escape between its neighbours, which shows that the
  // text was not cut at it.
  EXPECT_NE(run.ps.find("(a\\000b)"), std::string::npos);
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(TextAlignment, RightAlignedTextEndsAtTheOrigin) {
  const auto run = run_document("right.ps", [] {
    peltalib::dpagnew_();  // a page whose extents start empty
    // An alignment of 1 puts the right end of the text at the given point. With the 0.8 cm margin
    // that is x = 10.8, so the box runs from 10.8 - w to 10.8, and from the base line at 5.8 up by
    // the height 0.4.
    peltalib::ppagcha_(10.0f, 5.0f, 1, 0.4f, 0.4f, 0.0f, "Right");
    print_state("STATE");
  });
  // Font 40 is the one in force when no dfonnum_ call has been made, so the width must be asked
  // for that font.
  const float w = width_of("Right", 40, 0.4f, 0.4f);
  const State s = read_state(run.child.out, "STATE");
  EXPECT_NEAR(s.xmax, 10.8f, 1e-4f);
  EXPECT_NEAR(s.xmin, 10.8f - w, 1e-4f);
  EXPECT_NEAR(s.ymin, 5.8f, 1e-4f);  // base line
  EXPECT_NEAR(s.ymax, 6.2f, 1e-4f);
  // One drawn text raises the counter by one, and the pen stays where the new page put it.
  EXPECT_EQ(s.nbppo, 1);
  EXPECT_EQ(s.pepox, 0.0f);
  EXPECT_EQ(s.pepoy, 0.0f);
  const auto lines = text_lines(run);
  ASSERT_EQ(lines.size(), 1u);
  const auto [x, y] = text_point(lines[0]);
  // Coordinates are written with two decimals, so rounding alone can shift them by 0.005 points.
  // The tolerance is just above that.
  EXPECT_NEAR(x, (10.8f - w) * kPoints, 0.006f);
  EXPECT_NEAR(y, 5.8f * kPoints, 0.006f);
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(TextAlignment, CentredTextIsCentredBothWays) {
  const auto run = run_document("centre.ps", [] {
    peltalib::dpagnew_();
    peltalib::ppagcha_(5.0f, 5.0f, 0, 0.5f, 0.5f, 0.0f, "Centre");
    print_state("STATE");
  });
  const float w = width_of("Centre", 40, 0.5f, 0.5f);
  const State s = read_state(run.child.out, "STATE");
  // Alignment 0 centres the height as well as the width: around y = 5.8, a height of 0.5 gives
  // 5.55 to 6.05.
  EXPECT_NEAR(s.xmin, 5.8f - w / 2, 1e-4f);
  EXPECT_NEAR(s.xmax, 5.8f + w / 2, 1e-4f);
  EXPECT_NEAR(s.ymin, 5.55f, 1e-4f);
  EXPECT_NEAR(s.ymax, 6.05f, 1e-4f);
}

TEST(TextAlignment, RotatedTextBoxIsTurnedWithIt) {
  const auto run = run_document("turned.ps", [] {
    peltalib::dpagnew_();
    peltalib::ppagcha_(5.0f, 5.0f, -1, 0.5f, 0.5f, 90.0f, "Up");
    print_state("STATE");
  });
  const float w = width_of("Up", 40, 0.5f, 0.5f);
  const State s = read_state(run.child.out, "STATE");
  // At 90 degrees the text runs upward, so its width w extends y from 5.8. Its top points to the
  // left, so the height 0.5 takes x from 5.8 down to 5.3.
  EXPECT_NEAR(s.xmin, 5.3f, 1e-4f);
  EXPECT_NEAR(s.xmax, 5.8f, 1e-4f);
  EXPECT_NEAR(s.ymin, 5.8f, 1e-4f);
  EXPECT_NEAR(s.ymax, 5.8f + w, 1e-4f);
  const auto lines = text_lines(run);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 16), "  -90.00 (Up)   ");
}

TEST(TextAlignment, LandscapePageTurnsTheTextAndItsBox) {
  const auto run = run_document("landscape.ps", [] {
    // The format is chosen before the new page is started, so that page is already landscape when
    // the text arrives.
    peltalib::dpagfor_("l");
    peltalib::dpagnew_();
    peltalib::ppagcha_(0.0f, 0.0f, -1, 0.5f, 0.5f, 0.0f, "L");
    print_state("STATE");
  });
  const auto lines = text_lines(run);
  ASSERT_EQ(lines.size(), 1u);
  // Sheet point (0.8, 0.8) turned: (20.99 - 0.8, 0.8).
  EXPECT_EQ(lines[0], "  -90.00 (L)     90.00 572.32 22.68 MTRS");
  const float w = width_of("L", 40, 0.5f, 0.5f);
  const State s = read_state(run.child.out, "STATE");
  // The sheet is 595 points wide, which is 20.99 cm. The expected X in points is 595 - 22.68 =
  // 572.32. A text at angle 0 is turned by 90 degrees here, so its height widens the box to the
  // left of x1 and its width goes upward.
  const float x1 = 595.0f * 2.54f / 72.0f - 0.8f;
  EXPECT_NEAR(s.xmin, x1 - 0.5f, 1e-4f);
  EXPECT_NEAR(s.xmax, x1, 1e-4f);
  EXPECT_NEAR(s.ymin, 0.8f, 1e-4f);
  EXPECT_NEAR(s.ymax, 0.8f + w, 1e-4f);
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(TextFont, CommandIsCachedAndWrittenAgainAfterAPageChange) {
  const auto run = run_document("cache.ps", [] {
    peltalib::ppagcha_(1, 1, -1, 0.3f, 0.3f, 0.0f, "one");
    peltalib::ppagcha_(1, 2, -1, 0.3f, 0.3f, 0.0f, "two");
    peltalib::dpagnew_();
    peltalib::ppagcha_(1, 3, -1, 0.3f, 0.3f, 0.0f, "three");
    peltalib::ppagcha_(1, 4, -1, 0.3f, 0.6f, 0.0f, "wide");
  });
  // The new page writes this unit size font itself. That replaces the font of the earlier texts,
  // so "three" needs its command again although its font and size have not changed.
  const std::string body1 = "/Quillon_Arial findfont [   1.00 0 0    1.00 0 0 ] makefont setfont";
  const std::string text = "/Quillon_Arial findfont [  11.76 0 0   11.76 0 0 ] makefont setfont";
  std::vector<std::string> fonts_and_texts;
  for (const auto& l : body_lines(run))
    if (l.find("findfont") != std::string::npos || ends_with(l, " MTS"))
      fonts_and_texts.push_back(l);
  // Eight lines remain: a font command with "one" and "two", the page's own font, a font command
  // with "three", and another with "wide". The changed height alone is enough for the last
  // command.
  ASSERT_EQ(fonts_and_texts.size(), 8u);
  EXPECT_EQ(fonts_and_texts[0], text);
  EXPECT_EQ(fonts_and_texts[1].substr(0, 5), "(one)");
  EXPECT_EQ(fonts_and_texts[2].substr(0, 5), "(two)");
  EXPECT_EQ(fonts_and_texts[3], body1);
  EXPECT_EQ(fonts_and_texts[4], text);
  EXPECT_EQ(fonts_and_texts[5].substr(0, 7), "(three)");
  // Height 0.6 with sizx 0.3: body 23.53, ratio 0.5.
  EXPECT_EQ(fonts_and_texts[6],
            "/Quillon_Arial findfont [  11.76 0 0   23.53 0 0 ] makefont setfont");
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(TextFont, FontCommandFieldNeverOverflows) {
  const auto run = run_document("ratio.ps", [] {
    peltalib::ppagcha_(1, 1, -1, 3000.0f, 0.3f, 0.0f, "x");
    peltalib::ppagcha_(1, 1, -1, 0.3f, 0.3f, 1.0e6f, "x");
  });
  // A fixed-width field in the Fortran manner prints asterisks when a number does not fit, and
  // these would break the document. Here the field has to grow: 3000 / 0.3 times the body of 11.76
  // needs nine characters where seven are usual. The angle of a million degrees is written without
  // being reduced.
  EXPECT_EQ(run.ps.find('*'), std::string::npos);
  EXPECT_NE(run.ps.find("[117647.05 0 0   11.76 0 0 ]"), std::string::npos);
  EXPECT_NE(run.ps.find("-1000000.00 (x)  1000000.00 "), std::string::npos);
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(TextEdges, ZeroHeightOrBlankTextDrawsNothing) {
  const auto run = run_document("nothing.ps", [] {
    peltalib::ppagcha_(1, 1, -1, 0.3f, 0.0f, 0.0f, "x");
    peltalib::ppagcha_(1, 1, -1, 0.3f, 0.3f, 0.0f, "    ");
    peltalib::ppagcha_(1, 1, 5, 0.3f, 0.3f, 0.0f, "");  // blank: not even the alignment is checked
    print_state("STATE");
  });
  EXPECT_EQ(run.child.status, 0);
  EXPECT_TRUE(text_lines(run).empty());
  // The page counter stays at zero, so none of the three calls counts as drawing.
  EXPECT_EQ(read_state(run.child.out, "STATE").nbppo, 0);
}

TEST(TextEdges, PositionThatIsNotANumberIsSkippedWithAWarning) {
  const auto run = run_document("nan.ps", [] {
    // One bad value per call: the X position, then the angle, then the height. Each has to be
    // caught by itself, since a single one reaching the document would be written as nan or inf.
    peltalib::ppagcha_(std::nanf(""), 1, -1, 0.3f, 0.3f, 0.0f, "x");
    peltalib::ppagcha_(1, 1, -1, 0.3f, 0.3f, std::numeric_limits<float>::infinity(), "x");
    peltalib::ppagcha_(1, 1, -1, 0.3f, std::nanf(""), 0.0f, "x");
  });
  EXPECT_EQ(run.child.status, 0);
  EXPECT_TRUE(text_lines(run).empty());
  for (const auto& l : body_lines(run)) EXPECT_EQ(l.find("nan"), std::string::npos) << l;
  std::size_t warnings = 0;
  // Counts the warnings by searching again from one character past the last match. Without the ++p
  // the same match would be found for ever.
  for (std::size_t p = 0; (p = run.child.out.find("WARNING ppagcha_:", p)) != std::string::npos;
       ++p)
    ++warnings;
  EXPECT_EQ(warnings, 3u);
  testing_support::expect_ghostscript_accepts(run.path);
}

// The body is a plain function pointer, so the lambdas in the table cannot capture anything.
struct FatalCase {
  const char* name;
  void (*body)();
  const char* message;
};

TEST(TextEdges, NarrowCharactersAndBadAlignmentAreFatal) {
  // The width limit for a height of 0.3 is 0.03, so 0.02 is too narrow. The alignment 2 lies
  // outside -1, 0 and 1.
  const FatalCase cases[] = {
      {"narrow.ps", [] { peltalib::ppagcha_(1, 1, -1, 0.02f, 0.3f, 0.0f, "x"); },
       "ppagcha_: sizx <height/10."},
      {"ipos.ps", [] { peltalib::ppagcha_(1, 1, 2, 0.3f, 0.3f, 0.0f, "x"); },
       "ppagcha_: ipos # of -1,0,+1"},
      {"strnarrow.ps", [] { peltalib::ppagstr_(1, 1, 0.02f, 0.3f, 0.0f, "x"); },
       "ppagstr_: sizx <height/10."},
  };
  for (const auto& c : cases) {
    const auto run = run_document(c.name, c.body, false);
    // A fatal error ends the child with status 1 after the message, which stands on its own line
    // behind five blanks. The document must still be complete enough for Ghostscript to read.
    EXPECT_EQ(run.child.status, 1) << c.name;
    EXPECT_NE(run.child.out.find(std::string("\n     ") + c.message + "\n"), std::string::npos)
        << run.child.out;
    testing_support::expect_ghostscript_accepts(run.path);
  }
}

TEST(FigureText, OriginInFigureUnits) {
  const auto run = run_document("figure.ps", [] {
    peltalib::dfiglim_(0, 14, 0, 7);
    // With these limits one figure unit is 1 cm and the figure starts at page (3, 18). Point (1,
    // 1) is page (4, 19) and, with the margin, sheet (4.8, 19.8), which gives 136.06 and 561.26
    // points.
    peltalib::pfigcha_(1, 1, -1, 0.3f, 0.3f, 0.0f, "A");  // page (4, 19)
    peltalib::pfigstr_(2, 1, 0.3f, 0.3f, 0.0f, "B");      // page (5, 19)
  });
  const auto lines = text_lines(run);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "(A) 136.06 561.26 MTS");
  EXPECT_EQ(lines[1], "(B) 164.41 561.26 MTS");
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(BraceString, GroupInFont13AtALargerSizeThenBackToTheCurrentFont) {
  const auto run = run_document("brace.ps", [] {
    peltalib::ppagstr_(1, 1, 0.3f, 0.3f, 0.0f, "a{b}c");
    std::int32_t f = 0;
    peltalib::gfonnum_(f);
    std::printf("FONT %d\n", f);
  });
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  // The trace shows the splitting. The first pass starts at character 1 and finds the braces at 2
  // and 4. The next starts at 5, behind the group, and finds none, so both positions are 0 and the
  // rest "c" is drawn. The last line shows that font 40 is in force again.
  const std::string printed =
      " a{b}c\n a{b}c\n nsuiv,n1,n2=           1           2           4\n"
      " a{b}c\n c\n nsuiv,n1,n2=           5           0           0\nFONT 40\n";
  EXPECT_NE(run.child.out.find(printed), std::string::npos) << run.child.out;

  // Keeps the font commands, the comment lines dfonnum_ leaves and the texts in their order, so
  // that each text can be matched with the font set before it.
  std::vector<std::string> drawn;
  for (const auto& l : body_lines(run))
    if (l.find("findfont") != std::string::npos || l.find("dfonnum_") != std::string::npos ||
        ends_with(l, " MTS"))
      drawn.push_back(l);
  ASSERT_EQ(drawn.size(), 8u);
  EXPECT_EQ(drawn[0], "/Quillon_Arial findfont [  11.76 0 0   11.76 0 0 ] makefont setfont");
  EXPECT_EQ(drawn[1].substr(0, 4), "(a) ");
  EXPECT_EQ(drawn[2], "%PELTALIB: dfonnum_:  13   ");
  // 1.1 * 0.3 cm in AvantGarde (capital height 0.238 cm at 10 points).
  EXPECT_EQ(drawn[3],
            "/Quillon_AvantGarde-Book findfont [  13.87 0 0   13.87 0 0 ] makefont setfont");
  EXPECT_EQ(drawn[4].substr(0, 4), "(b) ");
  EXPECT_EQ(drawn[5], "%PELTALIB: dfonnum_:  40   ");
  EXPECT_EQ(drawn[6], "/Quillon_Arial findfont [  11.76 0 0   11.76 0 0 ] makefont setfont");
  EXPECT_EQ(drawn[7].substr(0, 4), "(c) ");

  // "b" starts where "a" ends; "c" after the width of "b" in font 13 at the
  // unenlarged size.
  const float wa = width_of("a", 40, 0.3f, 0.3f);
  const float wb = width_of("b", 13, 0.3f, 0.3f);
  EXPECT_NEAR(text_point(drawn[1]).first, 1.8f * kPoints, 0.006f);
  EXPECT_NEAR(text_point(drawn[4]).first, (1.8f + wa) * kPoints, 0.006f);
  EXPECT_NEAR(text_point(drawn[7]).first, (1.8f + wa + wb) * kPoints, 0.006f);
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(BraceString, WithoutBracesTheWholeTextInTheCurrentFont) {
  const auto run = run_document("nobrace.ps", [] {
    peltalib::dfonnum_(5);
    peltalib::ppagstr_(1, 1, 0.3f, 0.3f, 0.0f, "plain text  ");
  });
  // Without a brace both positions are 0, and one pass draws the whole text. The blanks at its end
  // are already gone in the trace.
  EXPECT_NE(run.child.out.find(" plain text\n plain text\n nsuiv,n1,n2=           1           0"
                               "           0\n"),
            std::string::npos)
      << run.child.out;
  const auto lines = text_lines(run);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "(plain text) 51.02 51.02 MTS");
}

TEST(BraceString, RotatedGroupsAdvanceAlongTheAngle) {
  const auto run =
      run_document("brace90.ps", [] { peltalib::ppagstr_(1, 1, 0.3f, 0.3f, 90.0f, "a{b}c"); });
  const auto lines = text_lines(run);
  ASSERT_EQ(lines.size(), 3u);
  const float wa = width_of("a", 40, 0.3f, 0.3f);
  const float wb = width_of("b", 13, 0.3f, 0.3f);
  // At 90 degrees the advance goes entirely into Y: X stays at 1.8 cm while each piece starts
  // higher by the widths before it.
  EXPECT_NEAR(text_point(lines[1]).first, 1.8f * kPoints, 0.01f);
  EXPECT_NEAR(text_point(lines[1]).second, (1.8f + wa) * kPoints, 0.01f);
  EXPECT_NEAR(text_point(lines[2]).second, (1.8f + wa + wb) * kPoints, 0.01f);
}

TEST(BraceString, AfterTenGroupsTheRestIsLeftOut) {
  const auto run = run_document("tenbraces.ps", [] {
    peltalib::dfonnum_(9);
    peltalib::ppagstr_(1, 1, 0.3f, 0.3f, 0.0f, "{a}{b}{c}{d}{e}{f}{g}{h}{i}{j}{k}z");
    std::int32_t f = 0;
    peltalib::gfonnum_(f);
    std::printf("FONT %d\n", f);
  });
  const auto lines = text_lines(run);
  // The string has eleven groups and a letter behind them. Drawing stops after the tenth, "j", so
  // neither "k" nor "z" appears. The font chosen before the call must come back on this path too.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[9].substr(0, 4), "(j) ");
  EXPECT_NE(run.child.out.find("FONT 9\n"), std::string::npos);
  // A group ending the text: nothing is left to draw.
  const auto last =
      run_document("lastbrace.ps", [] { peltalib::ppagstr_(1, 1, 0.3f, 0.3f, 0.0f, "x{y}"); });
  EXPECT_EQ(text_lines(last).size(), 2u);
}

TEST(CharacterPosition, FirstOccurrenceWithinTheMeaningfulLength) {
  struct Case {
    std::string_view string, cha;
    std::int32_t ipos;
  };
  // Positions count from 1, and 0 means not found. Only the first character of cha is looked for,
  // so "lz" finds the l. Blanks at the end of the string do not count, which is why "ab  " has no
  // blank to find while "a b" has one at 2.
  const Case cases[] = {
      {"hello", "l", 3}, {"hello", "lz", 3}, {"hello", "z", 0}, {"    ", "a", 0},
      {"a b", " ", 2},   {"ab  ", " ", 0},   {"{x}", "}", 3},   {"abc", "", 0},
  };
  for (const auto& c : cases) {
    // Preset to a value that is never expected, so a call that leaves it alone fails.
    std::int32_t ipos = -1;
    peltalib::gchapos_(c.string, c.cha, ipos);
    EXPECT_EQ(ipos, c.ipos) << "'" << c.string << "' '" << c.cha << "'";
  }
}

TEST(FlowedText, WordsFlowIntoLinesAndOverflowToTheNext) {
  // Courier at 1 cm: a three-letter word is 3.233 cm wide.
  const auto run = run_document("flow.ps", [] {
    peltalib::dfonnum_(1);
    // Runs of blanks and the ends of the array elements both separate words, but neither starts a
    // new line. Only the width of 8 cm does.
    const std::string_view txt[] = {"aaa   bbb", "  ccc  ", "dd"};
    peltalib::ppagtxt_(0, 10, 1.0f, 8.0f, 0.6f, txt, 3);
  });
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  const auto lines = text_lines(run);
  ASSERT_EQ(lines.size(), 4u);
  const float w3 = width_of("aaa", 1, 1.0f, 1.0f);
  const float w2 = width_of("dd", 1, 1.0f, 1.0f);
  ASSERT_NEAR(w3, 3.233f, 1e-3f);
  // After "aaa" and a gap of 0.5 the next word starts at 3.733 and ends at 6.966. A third would
  // start at 7.466 and end at 10.699, beyond the width, so it moves to the next line, 1.2 cm
  // lower.
  const float expected[][2] = {{0.0f, 10.0f},
                               {w3 + 0.5f, 10.0f},
                               {0.0f, 8.8f},  // 3.733 + 3.733 + 3.233 >= 8
                               {w3 + 0.5f, 8.8f}};
  const char* words[] = {"(aaa)", "(bbb)", "(ccc)", "(dd)"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[i].substr(0, lines[i].find(' ')), words[i]);
    const auto [x, y] = text_point(lines[i]);
    EXPECT_NEAR(x, (expected[i][0] + 0.8f) * kPoints, 0.01f) << i;
    EXPECT_NEAR(y, (expected[i][1] + 0.8f) * kPoints, 0.01f) << i;
  }
  EXPECT_LT(w3 + 0.5f + w2, 8.0f);
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(FlowedText, FirstWordTooWideLeavesTheFirstLineEmpty) {
  const auto run = run_document("flowfirst.ps", [] {
    peltalib::dfonnum_(1);
    const std::string_view txt[] = {"aaa"};
    // The word is 3.233 cm wide and the line only 3, so it goes to the second line at 8.8 and is
    // drawn there even though it does not fit. The second call passes zero lines and must draw
    // nothing.
    peltalib::ppagtxt_(0, 10, 1.0f, 3.0f, 0.6f, txt, 1);
    peltalib::ppagtxt_(0, 10, 1.0f, 3.0f, 0.6f, txt, 0);
  });
  const auto lines = text_lines(run);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(text_point(lines[0]).second, (8.8f + 0.8f) * kPoints, 0.01f);
}

TEST(FlowedText, WordsAreCutAt80CharactersAndAtMost1000AreDrawn) {
  const std::string long_word(90, 'w');
  std::string hundred_words;
  for (int i = 0; i < 100; ++i) hundred_words += "x ";
  const auto run = run_document("flowmany.ps", [&] {
    const std::string_view one[] = {long_word};
    peltalib::ppagtxt_(0, 20, 0.1f, 100.0f, 0.1f, one, 1);
    // Twelve lines of 100 words; nl larger than the array: only the array is read.
    const std::vector<std::string_view> lines(12, hundred_words);
    peltalib::ppagtxt_(0, 20, 0.1f, 100.0f, 0.1f, lines, 14);
  });
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  const auto lines = text_lines(run);
  // One cut word from the first call and 1000 of the 1200 words from the second.
  ASSERT_EQ(lines.size(), 1001u);
  EXPECT_EQ(lines[0].substr(0, 83), "(" + std::string(80, 'w') + ") ");
  EXPECT_NE(run.child.out.find(" PELTALIB: *** WARNING ppagtxt_: more than 1000 words, the rest is "
                               "not drawn\n"),
            std::string::npos);
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(CharacterColumn, FirstCharacterOnTop) {
  const auto run = run_document("column.ps", [] {
    peltalib::ppagchav(1, 1, -1, 0.5f, 0.5f, "ABC");
    peltalib::ppagchav(1, 1, -1, 0.5f, 0.0f, "ABC");
  });
  const auto lines = text_lines(run);
  // Each character becomes a text line of its own. The given point belongs to the last one, and
  // those before it stand higher by 0.5 cm, or 14.17 points, each. The second call has height 0
  // and adds nothing.
  const std::vector<std::string> expected = {"(A) 51.02 79.37 MTS", "(B) 51.02 65.20 MTS",
                                             "(C) 51.02 51.02 MTS"};
  EXPECT_EQ(lines, expected);
  testing_support::expect_ghostscript_accepts(run.path);
}

}  // namespace
