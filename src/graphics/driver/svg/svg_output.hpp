// What the SVG driver writes besides its elements: numbers (hundredths of a
// point written with std::to_chars, no trailing zeros), texts as escaped
// UTF-8, and images as PNG files inlined in base64. None of it depends on
// what was written before.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace peltalib::driver::svg {

// `hundredths` / 100 with the decimals it needs: 1250 -> "12.5", -3 -> "-0.03".
void append_hundredths(std::string& out, std::int64_t hundredths);
// An integer.
void append_integer(std::string& out, std::int64_t v);
// A real with up to 8 significant digits (image matrices).
void append_real(std::string& out, double v);
// A colour as "#rrggbb".
void append_colour(std::string& out, int r, int g, int b);

// The character a byte shows in font `number` (0: nothing).
char32_t character_of(unsigned char byte, std::int32_t number);
// A character as UTF-8, XML's five special characters as entities.
void append_character(std::string& out, char32_t c);

// An image of nx x ny RGB pixels (3 bytes each, rows from the top) as a
// "data:image/png;base64," URI: a PNG of stored (uncompressed) deflate
// blocks, so that it is quick to write and exact.
void append_png_uri(std::string& out, std::span<const std::uint8_t> rgb, std::int32_t nx,
                    std::int32_t ny);

}  // namespace peltalib::driver::svg
