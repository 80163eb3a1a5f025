// Text on the page and in a figure: widths from the font tables, alignment
// and rotation, strings with brace groups in another font, words flowed into
// a block and texts set as a column. A text's box widens the page extents
// before it is written, so nothing that reaches the document is unaccounted.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/list_output.hpp"
#include "graphics/numerics/angles.hpp"
#include "graphics/peltalib.hpp"
#include "graphics/text/latin1_text.hpp"

namespace peltalib {
namespace {

// The advance of each of the 255 characters of the 43 fonts.
using WidthTable = std::array<float, std::size_t{255} * 43>;

// Built once: the tables never change during a run.
const WidthTable& width_table() {
  // A function-local static is filled at the first call, and the language makes that safe even if
  // two threads arrive together.
  static const WidthTable table = [] {
    WidthTable t{};
    std::int32_t nbfon = 0;
    sdr_gfonwid(t, nbfon);
    return t;
  }();
  return table;
}

// fmin and fmax return the other operand when one is not a number, so such a coordinate cannot
// spoil the extents.
void widen_extents(float x, float y) {
  boupag.xminb = std::fmin(boupag.xminb, x);
  boupag.xmaxb = std::fmax(boupag.xmaxb, x);
  boupag.yminb = std::fmin(boupag.yminb, y);
  boupag.ymaxb = std::fmax(boupag.ymaxb, y);
}

// Characters first..last (counted from 1) of a text; empty when last < first.
std::string_view part(std::string_view text, std::int32_t first, std::int32_t last) {
  // The test on first comes before the cast, where 0 - 1 would become a huge unsigned index. A
  // last beyond the end is clipped by substr.
  if (last < first || first < 1) return {};
  return text.substr(static_cast<std::size_t>(first - 1),
                     static_cast<std::size_t>(last - first + 1));
}

}  // namespace

// Adds up the font's advances at the body size for this height, then stretches the sum by sizx /
// height, the same ratio ppagcha_ gives to the font. Layout code relies on this agreement to place
// the next piece of text.
void cchawid_(std::string_view given, std::int32_t numfon, float sizx, float height, float& width) {
  // Measured as it will be drawn (ppagcha_ says what it cannot draw).
  std::string converted;
  const std::string_view chast = latin1_text(given, converted);
  // The font number picks the column of the width table below, so it has to be within 1..43 before
  // it is used.
  if (numfon < 1 || numfon > 43) {
    common::list_print("*** cchawid_: numfon= ", numfon);
    uperror_("cchawid_: numfon must be GT 1 and LE 43");
  }
  float body = 0;
  cfonbod_(numfon, height, body);
  std::int32_t n = 0;
  cchalen_(chast, n);
  // A text without height has no width (sizx / height would make it 0 / 0).
  if (n == 0 || std::fabs(height) < 1.0e-35f) {
    width = 0;
    return;
  }
  const auto& fonwid = width_table();
  // Each font takes 255 consecutive entries: character 65 of font 2 is at 64 + 255 = 319.
  const std::size_t column = 255 * static_cast<std::size_t>(numfon - 1);
  float sum = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    // The cast keeps accented Latin-1 characters at 128..255; a signed char would give a negative
    // code and a wild index.
    std::size_t code = static_cast<unsigned char>(chast[static_cast<std::size_t>(i)]);
    // Code 0 has no entry, and code - 1 would wrap around, so it gets the width of a blank.
    if (code == 0) code = 32;
    sum = sum + body / 10.0f * fonwid[code - 1 + column];
  }
  width = sizx / height * sum;
}

// Finds where the text must start so that the point asked for falls at the place ipos selects. The
// page origin is added first, and any ipos other than 0 or 1 keeps the point itself as the start.
// uporlan then turns the start and angle into the x1, y1, apl that are written.
void uppagcha(float orix, float oriy, std::int32_t ipos, float width, float height, float angle,
              float& x1, float& y1, float& apl) {
  const float c = std::cos(angle * kDegToRad);
  const float s = std::sin(angle * kDegToRad);
  const float xs = orix + pagori.popagx;
  const float ys = oriy + pagori.popagy;
  const float w = width;
  const float h = height;
  float x = xs, y = ys;
  if (ipos == 0) {
    // Moves back by half the box, (-w/2, -h/2), turned by the angle. With angle 0, width 10 and
    // height 2, a point at (50, 20) gives a start at (45, 19).
    x = xs - w * c / 2.0f + h * s / 2.0f;
    y = ys - w * s / 2.0f - h * c / 2.0f;
  } else if (ipos == 1) {
    x = xs - w * c + h * s / 2.0f;
    y = ys - w * s;
  }
  uporlan(x, y, angle, x1, y1, apl);
}

// Places and writes one line of text in the current font. The string, figure, block and column
// routines here all end in this call, so its checks and its updates of the extents hold for them
// too.
void ppagcha_(float orix, float oriy, std::int32_t ipos, float sizx, float height, float angle,
              std::string_view given) {
  // Comes before the test for empty text, so a bad size is reported even when there is nothing to
  // draw.
  if (height / 10.0f > sizx) uperror_("ppagcha_: sizx <height/10.");
  std::string converted;
  std::vector<UnmappedCharacter> unmapped;
  const std::string_view chast = latin1_text(given, converted, &unmapped);
  for (const auto& c : unmapped) upwarni_("ppagcha_: " + unmapped_character_warning(c));
  std::int32_t n = 0;
  cchalen_(chast, n);
  if (height < 1.0e-35f || n == 0) return;
  if (ipos != -1 && ipos != 0 && ipos != 1) uperror_("ppagcha_: ipos # of -1,0,+1");
  float width = 0;
  cchawid_(chast, fonnum.nufon, sizx, height, width);
  float x1 = 0, y1 = 0, apl = 0;
  uppagcha(orix, oriy, ipos, width, height, angle, x1, y1, apl);
  // A position, size or angle that is not a number would reach the document
  // as "nan" or "inf".
  if (!std::isfinite(width) || !std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(apl)) {
    // Returning here leaves the text count, pen position and extents untouched, as for a text
    // never asked for.
    upwarni_("ppagcha_: position, size or angle is not a number, text not drawn");
    return;
  }
  float body = 0;
  cfonbod_(fonnum.nufon, height, body);
  sdr_dfonnab(fonnum.nufon, sizx / height, body);
  sdr_ppagcha(chast.substr(0, static_cast<std::size_t>(n)), x1, y1, apl);
  numvec.nbppo += 1;
  penpos.pepox = 0;
  penpos.pepoy = 0;
  const float c = std::cos(apl * kDegToRad);
  const float s = std::sin(apl * kDegToRad);
  const float w = width;
  const float h = height;
  // Takes all four corners, since after a rotation any of them can be the outermost. With w = 10,
  // h = 2 and apl = 90 the box runs from x1 - 2 to x1 and from y1 to y1 + 10.
  widen_extents(x1, y1);
  widen_extents(x1 + w * c, y1 + w * s);
  widen_extents(x1 - h * s, y1 + h * c);
  widen_extents(x1 + w * c - h * s, y1 + w * s + h * c);
  sdr_updbbox();
}

// Only the position is converted from figure to page; the sizes and the angle are passed on as
// page values.
void pfigcha_(float orix, float oriy, std::int32_t ipos, float sizx, float sizy, float angle,
              std::string_view chast) {
  float px = 0, py = 0;
  cfigpag_(orix, oriy, px, py);
  ppagcha_(px, py, ipos, sizx, sizy, angle, chast);
}

// Gives the position, counted from 1, of the first character of cha within the meaningful length
// of string, or 0 if it is not there. Further characters of cha are ignored.
void gchapos_(std::string_view string, std::string_view cha, std::int32_t& ipos) {
  ipos = 0;
  std::int32_t n = 0;
  cchalen_(string, n);
  if (cha.empty()) return;
  for (std::int32_t i = 0; i < n; ++i) {
    if (string[static_cast<std::size_t>(i)] == cha[0]) {
      ipos = i + 1;
      return;
    }
  }
}

// Each round draws the text before a brace group in the caller's font, then the group in font 13,
// moving (x, y) along the angle by the measured widths. For "ab{c}d" the first round draws "ab"
// and "c" and sets next to 6; the second finds no brace, and "d" is drawn after the loop.
void ppagstr_(float orix, float oriy, float sizx, float height, float angle,
              std::string_view chast) {
  if (height / 10.0f > sizx) uperror_("ppagstr_: sizx <height/10.");
  std::int32_t n = 0;
  cchalen_(chast, n);
  if (height < 1.0e-35f || n == 0) return;
  const std::int32_t f0 = fonnum.nufon;
  const float c = std::cos(angle * kDegToRad);
  const float s = std::sin(angle * kDegToRad);
  float x = orix;
  float y = oriy;
  std::int32_t next = 1;
  // The rest is drawn only when no further brace group is found; after ten
  // groups it is left out.
  bool draw_rest = false;
  for (int round = 0; round < 10; ++round) {
    const std::string_view rest = part(chast, next, n);
    std::int32_t n1 = 0, n2 = 0;
    gchapos_(rest, "{", n1);
    gchapos_(rest, "}", n2);
    // The search counted from the start of rest, so the position is shifted to count from the
    // start of chast: with next = 5, a brace found at 3 is character 7. A 0 must stay 0, as it
    // means not found.
    if (n1 != 0) n1 += next - 1;
    if (n2 != 0) n2 += next - 1;
    common::list_print(part(chast, 1, n));
    common::list_print(rest);
    common::list_print("nsuiv,n1,n2=", next, n1, n2);
    // Without a full pair of braces the remainder is drawn as it stands, a lone brace included.
    if (n1 == 0 || n2 == 0) {
      draw_rest = true;
      break;
    }
    // Nothing precedes a group that starts right at next. Otherwise the caller's font has to come
    // back first, because the previous round left font 13 selected.
    if (n1 - 1 >= next) {
      if (fonnum.nufon != f0) dfonnum_(f0);
      ppagcha_(x, y, -1, sizx, height, angle, part(chast, next, n1 - 1));
    }
    float with_brace = 0, brace = 0;
    // The part is measured with its opening brace, whose own width is then taken off. It is thus
    // never empty: with the group right at next it is just "{" and the advance is 0.
    cchawid_(part(chast, next, n1), f0, sizx, height, with_brace);
    cchawid_("{", f0, sizx, height, brace);
    float w = with_brace - brace;
    x = x + w * c;
    y = y + w * s;
    const std::string_view group = part(chast, n1 + 1, n2 - 1);
    dfonnum_(13);
    ppagcha_(x, y, -1, 1.1f * sizx, 1.1f * height, angle, group);
    cchawid_(group, 13, sizx, height, w);
    x = x + w * c;
    y = y + w * s;
    next = n2 + 1;
    // The text ended with the closing brace, so draw_rest stays false and nothing more is drawn.
    if (next > n) break;
  }
  // Gives the caller back the font it had and is needed before the rest is drawn, as the last
  // group left font 13.
  dfonnum_(f0);
  if (draw_rest) ppagcha_(x, y, -1, sizx, height, angle, part(chast, next, n));
}

void pfigstr_(float orix, float oriy, float sizx, float height, float angle,
              std::string_view chast) {
  float px = 0, py = 0;
  cfigpag_(orix, oriy, px, py);
  ppagstr_(px, py, sizx, height, angle, chast);
}

// Works in two passes: it first collects the words of all lines, then sets them one after another
// from (ox, oy). Line ends in txt therefore only separate words; the breaks on the page depend on
// twidth alone.
void ppagtxt_(float ox, float oy, float cheight, float twidth, float spac,
              std::span<const std::string_view> txt, std::int32_t nl) {
  if (nl < 1) return;
  constexpr std::size_t kMaxWords = 1000;
  constexpr std::size_t kMaxWordLength = 80;
  std::vector<std::string_view> words;
  bool too_many = false;
  const std::size_t lines = std::min(static_cast<std::size_t>(nl), txt.size());
  for (std::size_t l = 0; l < lines && !too_many; ++l) {
    std::int32_t len = 0;
    cchalen_(txt[l], len);
    const std::string_view line = txt[l].substr(0, static_cast<std::size_t>(len));
    std::size_t i = 0;
    while (i < line.size()) {
      if (line[i] == ' ') {
        ++i;
        continue;
      }
      const std::size_t end = std::min(line.find(' ', i), line.size());
      // Tested only when another word is at hand, so exactly 1000 words give no warning.
      if (words.size() == kMaxWords) {
        too_many = true;
        break;
      }
      // A word longer than 80 characters loses its tail, which is skipped because i moves to the
      // real end of the word.
      words.push_back(line.substr(i, std::min(end - i, kMaxWordLength)));
      i = end;
    }
  }
  // Words beyond the limit are not drawn; say so rather than lose them quietly.
  if (too_many) upwarni_("ppagtxt_: more than 1000 words, the rest is not drawn");
  float x = ox;
  float y = oy;
  for (const std::string_view word : words) {
    float w = 0;
    cchawid_(word, fonnum.nufon, cheight, cheight, w);
    // A word that would just touch the right limit already wraps: with ox = 10 and twidth = 100, a
    // word of width 30 at x = 80 goes to the next line. One wider than the block is still drawn,
    // from the left edge.
    if (ox + twidth <= x + w) {
      y = y - 2.0f * spac;
      x = ox;
    }
    ppagcha_(x, y, -1, cheight, cheight, 0.0f, word);
    x = x + w + cheight / 2.0f;
  }
}

// Sets the characters upright one above another, each as its own ppagcha_ call, so ipos aligns
// every character separately.
void ppagchav(float x, float y, std::int32_t ipos, float tax, float tay, std::string_view texte) {
  if (tax < 1.0e-35f || tay < 1.0e-35f) return;
  std::int32_t n = 0;
  cchalen_(texte, n);
  // The last character stands at y and the first on top: three characters with tay = 2 and y = 10
  // are at 14, 12 and 10.
  for (std::int32_t i = 1; i <= n; ++i)
    ppagcha_(x, y + static_cast<float>(n - i) * tay, ipos, tax, tay, 0.0f, part(texte, i, i));
}

}  // namespace peltalib
