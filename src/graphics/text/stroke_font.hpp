// The built-in stroke font: 73 characters, each one to three polylines of 2
// to 16 points on a grid of design units (reference point (0, 0), base line
// v = 0; capitals and digits in u 1..5, v 0..6; descenders down to v = -3).
// Each entry is written as "u,v" points separated by blanks, " / " between
// polylines, and parsed at compile time: a malformed entry does not compile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace peltalib::stroke_font {

// One entry of the source table. The view points at a string literal, so it stays valid for the
// whole run, though only the compile-time parser reads it.
struct GlyphText {
  char character;
  std::string_view polylines;
};

// Entry order is glyph order: parse() gives entry i the index i. The search in upchael_ stops at
// the first match, so a second entry for the same character would never be drawn. A stroke goes
// back over itself where that saves a new polyline, as 'E' does along its middle bar. A new entry
// also enlarges the arrays of Font, which are sized from this table.
inline constexpr GlyphText kGlyphText[] = {
    {'0', "2,6 1,4 1,2 2,0 4,0 5,2 5,4 4,6 2,6"},
    {'1', "1,5 3,6 3,0 2,0 4,0"},
    {'2', "1,4 1,5 2,6 4,6 5,5 5,4 1,1 1,0 5,0"},
    {'3', "1,5 2,6 4,6 5,5 5,4 4,3 3,3 4,3 5,2 5,1 4,0 2,0 1,1"},
    {'4', "4,6 1,3 1,2 4,2 4,3 4,0 4,2 5,2"},
    {'5', "5,6 1,6 1,3 4,3 5,2 5,1 4,0 2,0 1,1"},
    {'6', "5,5 4,6 2,6 1,5 1,1 2,0 4,0 5,1 5,2 4,3 2,3 1,2"},
    {'7', "1,5 1,6 5,6 4,3 2,3 4,3 3,0"},
    {'8', "2,3 1,4 1,5 2,6 4,6 5,5 5,4 4,3 2,3 1,2 1,1 2,0 4,0 5,1 5,2 4,3"},
    {'9', "5,4 4,3 2,3 1,4 1,5 2,6 4,6 5,5 5,1 4,0 2,0 1,1"},
    {'A', "1,0 3,6 5,0 4,3 2,3"},
    {'B', "1,0 1,6 4,6 5,5 5,4 4,3 1,3 4,3 5,2 5,1 4,0 1,0"},
    {'C', "5,1 4,0 2,0 1,1 1,5 2,6 4,6 5,5"},
    {'D', "1,0 4,0 5,1 5,5 4,6 1,6 1,0"},
    {'E', "5,0 1,0 1,3 4,3 1,3 1,6 5,6"},
    {'F', "1,0 1,3 4,3 1,3 1,6 5,6"},
    {'G', "3,2 5,2 5,1 4,0 2,0 1,1 1,5 2,6 4,6 5,5"},
    {'H', "1,6 1,0 1,3 5,3 5,6 5,0"},
    {'I', "2,6 4,6 3,6 3,0 2,0 4,0"},
    {'J', "5,6 5,1 4,0 2,0 1,1"},
    {'K', "1,6 1,0 1,3 3,3 5,6 3,3 5,0"},
    {'L', "1,6 1,0 5,0 5,1"},
    {'M', "1,0 1,6 2,6 3,4 4,6 5,6 5,0"},
    {'N', "1,0 1,6 2,6 4,0 5,0 5,6"},
    {'O', "1,1 1,5 2,6 4,6 5,5 5,1 4,0 2,0 1,1"},
    {'P', "1,0 1,6 4,6 5,5 5,4 4,3 1,3"},
    {'Q', "4,0 2,0 1,1 1,5 2,6 4,6 5,5 5,1 4,0 3,2"},
    {'R', "1,0 1,6 4,6 5,5 5,4 4,3 1,3 4,3 5,2 5,0"},
    {'S', "1,1 2,0 4,0 5,1 5,2 4,3 2,3 1,4 1,5 2,6 4,6 5,5"},
    {'T', "1,5 1,6 3,6 3,0 3,6 5,6 5,5"},
    {'U', "1,6 1,1 2,0 4,0 5,1 5,6"},
    {'V', "1,6 3,0 5,6"},
    {'W', "1,6 2,0 3,3 4,0 5,6"},
    {'X', "1,0 3,3 1,6 5,0 3,3 5,6"},
    {'Y', "1,6 3,3 5,6 3,3 3,0"},
    {'Z', "1,6 5,6 1,0 5,0"},
    {'a', "1,3 2,4 4,4 5,3 5,0 6,0 2,0 1,1 2,2 5,2"},
    {'b', "1,6 1,0 4,0 5,1 5,3 4,4 2,4 1,3"},
    {'c', "5,3 4,4 2,4 1,3 1,1 2,0 4,0 5,1"},
    {'d', "5,6 5,0 2,0 1,1 1,3 2,4 5,4"},
    {'e', "1,2 5,2 5,3 4,4 2,4 1,3 1,1 2,0 4,0 5,1"},
    {'f', "5,5 4,6 2,6 1,5 1,0 1,3 3,3"},
    {'g', "1,-2 2,-3 4,-3 5,-2 5,3 4,4 2,4 1,3 1,1 2,0 4,0 5,1"},
    {'h', "1,0 1,6 1,3 2,4 4,4 5,3 5,0"},
    {'i', "1,4 1,1 2,0 4,0 5,1 / 1,5 1,6 2,6 2,5 1,5"},
    {'j', "5,4 5,-2 4,-3 2,-3 1,-2 / 4,5 4,6 5,6 5,5 4,5"},
    {'k', "1,0 1,6 1,2 3,4 5,4 3,4 2,3 4,0"},
    {'l', "3,6 3,0"},
    {'m', "5,0 5,4 4,4 3,3 3,0 3,4 2,4 1,3 1,0 1,4"},
    {'n', "5,0 5,3 4,4 2,4 1,3 1,0 1,4"},
    {'o', "1,3 1,1 2,0 4,0 5,1 5,3 4,4 2,4 1,3"},
    {'p', "1,-3 1,3 2,4 4,4 5,3 5,1 4,0 2,0 1,1"},
    {'q', "5,-3 5,3 4,4 2,4 1,3 1,1 2,0 4,0 5,1"},
    {'r', "1,4 1,0 1,3 2,4 3,4 4,3"},
    {'s', "5,3 4,4 2,4 1,3 2,2 4,2 5,1 4,0 2,0 1,1"},
    {'t', "1,5 1,4 3,4 1,4 1,1 2,0 4,0 5,1"},
    {'u', "1,4 1,1 2,0 4,0 5,1 5,4"},
    {'v', "1,4 3,0 5,4"},
    {'w', "1,4 2,0 3,4 4,0 5,4"},
    {'x', "1,4 2,4 3,2 4,4 5,4 4,4 3,2 4,0 5,0 4,0 3,2 2,0 1,0"},
    {'y', "1,4 1,1 2,0 4,0 5,1 5,4 5,-2 4,-3 2,-3 1,-2"},
    {'z', "1,4 4,4 1,0 4,0"},
    {'+', "3,5 3,1 3,3 1,3 5,3"},
    {'-', "1,3 5,3"},
    {'.', "2,0 2,1 3,1 3,0 2,0"},
    {',', "2,0 3,2 4,2 2,0"},
    {':', "2,1 2,2 3,2 3,1 2,1 / 2,4 2,5 3,5 3,4 2,4"},
    {';', "2,0 3,2 4,2 2,0 / 3,3 3,4 4,4 4,3 3,3"},
    {'/', "1,0 5,6"},
    {'(', "4,0 3,2 3,4 4,6"},
    {')', "2,0 3,2 3,4 2,6"},
    {'%', "1,0 5,6 / 4,1 4,2 5,2 5,1 4,1 / 1,4 1,5 2,5 2,4 1,4"},
    {'=', "2,2 4,2 / 2,4 4,4"},
};

// '8' uses all 16 points and '%' all three polylines, so a more detailed glyph needs a higher
// limit here first.
inline constexpr std::size_t kMaxPoints = 16;
inline constexpr std::size_t kMaxPolylines = 3;  // per character

// Slots from count onward stay (0, 0) and are not part of the stroke; a reader must stop at count,
// as upchael_ does with first(count).
struct Polyline {
  std::int32_t count = 0;  // points used in u and v
  std::array<std::int32_t, kMaxPoints> u{}, v{};
};

// A glyph owns the slice first .. first + count - 1 of Font::polylines. The slices follow one
// another without gaps, in table order.
struct Glyph {
  char character = ' ';
  std::int32_t first = 0;  // its first polyline in Font::polylines
  std::int32_t count = 0;  // its number of polylines
};

// The polylines array has room for the worst case of three per character, 73 * 3 = 219; only the
// first npolylines are filled.
struct Font {
  std::array<Glyph, std::size(kGlyphText)> glyphs{};
  std::array<Polyline, std::size(kGlyphText) * kMaxPolylines> polylines{};
  std::int32_t nglyphs = 0, npolylines = 0, npoints = 0;
};

namespace detail {

// Throwing during constant evaluation stops the compilation.
consteval void require(bool ok, const char* what) {
  // The throw is reached only for a false condition, so a well-formed table still evaluates as a
  // constant.
  if (!ok) throw what;
}

// Reads one signed decimal number at s[i] and leaves i on the first character after it, where
// parse() goes on. For "-3,1" it returns -3 with i on the comma. A number too large for 32 bits
// also fails to compile, since signed overflow is not allowed in a constant expression.
consteval std::int32_t read_coordinate(std::string_view s, std::size_t& i) {
  bool negative = false;
  if (i < s.size() && s[i] == '-') {
    negative = true;
    ++i;
  }
  // Rejects a lone minus sign, a blank after a comma and a text that ends early; without it they
  // would read as 0.
  require(i < s.size() && s[i] >= '0' && s[i] <= '9', "stroke font: digit expected");
  std::int32_t value = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') value = value * 10 + (s[i++] - '0');
  return negative ? -value : value;
}

// Scans each entry once. A point opens a polyline if none is open, and a slash or the end of the
// text closes it. For "2,2 4,2 / 2,4 4,4" ('=') the glyph gets count 2, each polyline two points,
// and npoints grows by 4.
consteval Font parse() {
  Font font;
  for (const GlyphText& text : kGlyphText) {
    Glyph& glyph = font.glyphs[static_cast<std::size_t>(font.nglyphs++)];
    glyph.character = text.character;
    // Must be taken before the entry's first polyline is counted, so that it is the index that
    // polyline will get.
    glyph.first = font.npolylines;
    const std::string_view s = text.polylines;
    std::size_t i = 0;
    // True from the first point of a polyline until its slash or the end of the entry.
    bool open = false;
    while (true) {
      while (i < s.size() && s[i] == ' ') ++i;
      if (i == s.size() || s[i] == '/') {
        // Catches an empty entry, a slash at the start or the end, and two slashes in a row,
        // because in each case no point came since the last close.
        require(open, "stroke font: empty polyline");
        Polyline& line = font.polylines[static_cast<std::size_t>(font.npolylines - 1)];
        // A single point would only move the pen in upcincm_ and draw no segment.
        require(line.count >= 2, "stroke font: polyline of one point");
        open = false;
        if (i == s.size()) break;
        ++i;
        continue;
      }
      if (!open) {
        // Checked before npolylines grows, which also keeps the index inside Font::polylines.
        require(glyph.count < static_cast<std::int32_t>(kMaxPolylines),
                "stroke font: too many polylines");
        font.npolylines += 1;
        glyph.count += 1;
        open = true;
      }
      Polyline& line = font.polylines[static_cast<std::size_t>(font.npolylines - 1)];
      require(line.count < static_cast<std::int32_t>(kMaxPoints), "stroke font: too many points");
      const std::size_t k = static_cast<std::size_t>(line.count);
      line.u[k] = read_coordinate(s, i);
      // The comma must follow the digits directly, as the number reader stops at the first
      // character that is not a digit.
      require(i < s.size() && s[i] == ',', "stroke font: ',' expected");
      ++i;
      line.v[k] = read_coordinate(s, i);
      line.count += 1;
      font.npoints += 1;
    }
  }
  return font;
}

}  // namespace detail

// Being constexpr, it forces parse() to run in the compiler, so nothing is parsed or checked at
// run time; inline makes every source file share one object.
inline constexpr Font kFont = detail::parse();

}  // namespace peltalib::stroke_font
