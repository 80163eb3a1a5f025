// The library's 43 fonts for the cairo driver: each is its metric twin among
// the URW base-35 faces, found through fontconfig by family and style, with
// the glyph and advance of every byte in the encoding the PostScript page
// gives that font (the prolog's re-encoding, or the built-in encodings of
// Symbol and ZapfDingbats), so that a text shows the same glyphs at the same
// places as on the PostScript page.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>

namespace peltalib::driver {

struct CairoFont {
  cairo_font_face_t* face = nullptr;
  std::array<unsigned long, 256> glyph{};  // glyph index of each byte (0: .notdef)
  std::array<double, 256> advance{};       // its advance, in units of the font size
};

// Font `number` (1..43), looked up on first use and kept for the run.
const CairoFont& cairo_font(std::int32_t number);

// The character a byte of font `number` shows, for text extraction (a PDF
// reader copies the Greek of the Symbol font as Greek); 0 when it has no
// Unicode meaning (.notdef, dingbats).
char32_t unicode_of(std::int32_t number, int code);

}  // namespace peltalib::driver
