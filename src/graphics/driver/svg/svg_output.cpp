/*
 * Turns numbers, colours, characters and RGB pixels into text for an SVG page. The append
 * functions add to the end of the caller's string and keep no state between calls; the one shared
 * table is constant and computed at compile time. An image passes through several buffers: rows
 * with filter bytes, a zlib stream around them, PNG chunks around that, and at last base64 over
 * the whole PNG.
 */
#include "graphics/driver/svg/svg_output.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "graphics/driver/driver.hpp"
#include "graphics/driver/font_faces.hpp"
#include "graphics/driver/svg/unicode_encodings.hpp"

namespace peltalib::driver::svg {
namespace {

// Entry n is the CRC-32 remainder of the single byte n, in the reflected form (low bit first,
// hence the right shifts) that PNG requires.
constexpr std::array<std::uint32_t, 256> make_crc_table() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
    t[n] = c;
  }
  return t;
}
constexpr auto kCrcTable = make_crc_table();

// The inversion on entry undoes the one on exit, so an earlier result passed as `crc` continues
// that checksum; 0 starts a new one.
std::uint32_t crc32(std::uint32_t crc, std::string_view bytes) {
  std::uint32_t c = crc ^ 0xffffffffu;
  for (const char b : bytes) c = kCrcTable[(c ^ static_cast<std::uint8_t>(b)) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

// Most significant byte first, the order PNG uses for its integers and zlib for its checksum.
void put32(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v >> 24);
  out += static_cast<char>((v >> 16) & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
  out += static_cast<char>(v & 0xff);
}

// The length counts the data alone, while the CRC covers type and data; `at` is therefore taken
// after the length is written.
void chunk(std::string& png, std::string_view type, std::string_view data) {
  put32(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t at = png.size();
  png += type;
  png += data;
  put32(png, crc32(0, std::string_view(png).substr(at)));
}

void append_base64(std::string& out, std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::size_t i = 0;
  out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = (static_cast<std::uint8_t>(bytes[i]) << 16) |
                            (static_cast<std::uint8_t>(bytes[i + 1]) << 8) |
                            static_cast<std::uint8_t>(bytes[i + 2]);
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += kDigits[(v >> 6) & 63];
    out += kDigits[v & 63];
  }
  // One or two bytes left over are padded to four digits: "M" (0x4d) gives the values 19 and 16,
  // so "TQ==".
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const std::uint32_t v = (static_cast<std::uint8_t>(bytes[i]) << 16) |
                            (two ? static_cast<std::uint8_t>(bytes[i + 1]) << 8 : 0);
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += two ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
}

}  // namespace

void append_integer(std::string& out, std::int64_t v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void append_hundredths(std::string& out, std::int64_t hundredths) {
  std::int64_t v = hundredths;
  // The sign is written apart because the integer part of -3 / 100 is 0 and would lose it.
  if (v < 0) {
    out += '-';
    v = -v;
  }
  append_integer(out, v / 100);
  const auto frac = static_cast<int>(v % 100);
  if (frac == 0) return;
  out += '.';
  out += static_cast<char>('0' + frac / 10);
  // A zero last digit is dropped: 1205 gives "12.05", 1250 gives "12.5".
  if (frac % 10 != 0) out += static_cast<char>('0' + frac % 10);
}

void append_real(std::string& out, double v) {
  // NaN and infinities have no SVG number form, so they become 0.
  if (!std::isfinite(v) || std::fabs(v) < 1.0e-12) v = 0.0;
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 8);
  out.append(buf, r.ptr);
}

void append_colour(std::string& out, int r, int g, int b) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += '#';
  for (const int c : {r, g, b}) {
    out += kDigits[(c >> 4) & 15];
    out += kDigits[c & 15];
  }
}

char32_t character_of(unsigned char byte, std::int32_t number) {
  const auto& table = number == kSymbolFont     ? kSymbolUnicode
                      : number == kDingbatsFont ? kDingbatsUnicode
                                                : kLatinUnicode;
  return table[byte];
}

void append_character(std::string& out, char32_t c) {
  switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\'':
      out += "&apos;";
      break;
    default:
      append_utf8(out, c);
  }
}

void append_png_uri(std::string& out, std::span<const std::uint8_t> rgb, std::int32_t nx,
                    std::int32_t ny) {
  const std::size_t row = static_cast<std::size_t>(nx) * 3;
  // The filtered rows: a filter byte (none) before each.
  std::string raw;
  raw.reserve((row + 1) * static_cast<std::size_t>(ny));
  for (std::int32_t y = 0; y < ny; ++y) {
    raw += '\0';
    raw.append(reinterpret_cast<const char*>(rgb.data()) + static_cast<std::size_t>(y) * row, row);
  }
  // zlib stream of stored blocks of at most 65535 bytes.
  std::string z = "\x78\x01";
  // Adler-32 of the uncompressed rows, filter bytes included.
  std::uint32_t a = 1, b = 0;
  for (const char c : raw) {
    a = (a + static_cast<std::uint8_t>(c)) % 65521u;
    b = (b + a) % 65521u;
  }
  std::size_t at = 0;
  // The body runs at least once, so even an empty image gets the final block a deflate stream
  // needs. 100000 bytes make blocks of 65535 and 34465, only the second flagged last.
  do {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + n == raw.size();
    z += static_cast<char>(last ? 1 : 0);
    // Length, then its complement, both low byte first, unlike the integers from put32.
    z += static_cast<char>(n & 0xff);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xff);
    z += static_cast<char>((~n >> 8) & 0xff);
    z.append(raw, at, n);
    at += n;
  } while (at < raw.size());
  put32(z, (b << 16) | a);

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  put32(header, static_cast<std::uint32_t>(nx));
  put32(header, static_cast<std::uint32_t>(ny));
  // The explicit length keeps the zero bytes, at the first of which the literal would otherwise
  // end.
  header +=
      std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", "");
  out += "data:image/png;base64,";
  append_base64(out, png);
}

}  // namespace peltalib::driver::svg
