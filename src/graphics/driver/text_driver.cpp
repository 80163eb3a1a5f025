// Driver commands for fonts and text. The font command is written only when
// the font, body or ratio differs from the last one written; that cache lives
// for the whole run, across pages and documents. A text line must stay a
// valid PostScript string whatever bytes the text holds.
#include <cmath>
#include <string>

#include "common/fixed_text.hpp"
#include "common/number_format.hpp"
#include "graphics/driver/postscript_driver.hpp"
#include "graphics/driver/ps_output.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib::driver {

// The text cut at 255 characters with "(", ")" and "\" escaped and control
// bytes (codes below 32) written as "\ooo", itself cut at 255 characters and
// without trailing blanks. A raw line end would split the document line (a
// text could then start a DSC comment) and a raw CR would be read as LF. An
// escape whose character falls beyond the cut is dropped with it: a lone
// "\" at the end would swallow the closing parenthesis of the string.
std::string escaped_text(std::string_view chast) {
  constexpr std::size_t kMax = 255;
  const std::string_view text = chast.substr(0, kMax);
  std::string out;
  out.reserve(kMax);
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    const bool special = c == '(' || c == ')' || c == '\\';
    const std::size_t size = code < 32 ? 4 : special ? 2 : 1;
    if (out.size() + size > kMax) break;
    if (code < 32) {
      out += '\\';
      out += static_cast<char>('0' + (code >> 6));
      out += static_cast<char>('0' + ((code >> 3) & 7));
      out += static_cast<char>('0' + (code & 7));
      continue;
    }
    if (special) out += '\\';
    out += c;
  }
  out.resize(common::trimmed_length(out));
  return out;
}

std::string shown_text(std::string_view chast) {
  // The string literal read back as the PostScript scanner reads it.
  const std::string literal = escaped_text(chast);
  std::string out;
  out.reserve(literal.size());
  for (std::size_t i = 0; i < literal.size(); ++i) {
    const char c = literal[i];
    if (c != '\\' || i + 1 == literal.size()) {
      out += c;
      continue;
    }
    const char e = literal[++i];
    switch (e) {
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case '\n':
        break;  // a line continued
      default:
        if (e >= '0' && e <= '7') {
          int v = e - '0';
          for (int k = 0;
               k < 2 && i + 1 < literal.size() && literal[i + 1] >= '0' && literal[i + 1] <= '7';
               ++k)
            v = v * 8 + (literal[++i] - '0');
          out += static_cast<char>(v & 0xff);
        } else {
          out += e;
        }
    }
  }
  return out;
}

std::int32_t font_number(std::int32_t numfon) { return (numfon < 1 || numfon > 43) ? 1 : numfon; }

float font_body(float bodfon) {
  float body = bodfon;
  if (body < 0.001f)
    body = 10.0f;
  else if (body < 1.0f)
    body = 1.0f;
  if (body > 1000.0f) body = 1000.0f;
  return body;
}

void PostScriptDriver::font(std::int32_t numfon, float rap, float bodfon) {
  const float body = font_body(bodfon);
  const std::int32_t number = font_number(numfon);
  if (number != font_cache_.number || std::fabs(body - font_cache_.body) > 1.0e-6f ||
      std::fabs(rap - font_cache_.ratio) > 1.0e-6f) {
    put_line("/" + std::string(fontes.fontps[static_cast<std::size_t>(number - 1)].trimmed()) +
             " findfont [" + wide_fixed(body * rap, 7, 2) + " 0 0 " + wide_fixed(body, 7, 2) +
             " 0 0 ] makefont setfont");
  }
  font_cache_ = {number, body, rap};
}

void PostScriptDriver::text(std::string_view chast, float pox, float poy, float angle) {
  float x = 0, y = 0;
  sdr_tcmiups(pox, poy, x, y);
  std::string line;
  if (std::fabs(angle) > 0.1f) line = wide_fixed(-angle, 8, 2) + " ";
  line += "(" + escaped_text(chast) + ") ";
  if (std::fabs(angle) > 0.1f) line += " " + wide_fixed(angle, 8, 2) + " ";
  append_coordinate(line, x);
  line += ' ';
  append_coordinate(line, y);
  line += std::fabs(angle) > 0.1f ? " MTRS" : " MTS";
  put_line(line);
  current_point_ = true;  // the end of the text shown
}

}  // namespace peltalib::driver
