// The faces that draw the library's 43 fonts outside PostScript: each font's
// metric twin among the URW base-35 faces (family, style, weight, slant) and
// the standard family it stands for. Arial and the missing Letter Gothic get
// Nimbus Sans and the fixed-pitch Nimbus Mono PS, whose widths they share.
#pragma once

#include <array>
#include <cstdint>

namespace peltalib::driver {

enum class Slant { upright, italic, oblique };

struct FontFace {
  const char* family;  // the URW twin
  const char* style;   // its style name
  int weight;          // CSS weight: 300 light, 400 regular, 500 medium, 600 demi, 700 bold
  Slant slant;
  const char* standard;  // the standard family the twin stands for, then a generic one
};

constexpr Slant kUp = Slant::upright, kIt = Slant::italic, kOb = Slant::oblique;

// By font number, from 1.
inline constexpr std::array<FontFace, 43> kFontFaces = {{
    {"Nimbus Mono PS", "Regular", 400, kUp, "Courier, monospace"},
    {"Nimbus Mono PS", "Bold", 700, kUp, "Courier, monospace"},
    {"Nimbus Mono PS", "Italic", 400, kIt, "Courier, monospace"},
    {"Nimbus Mono PS", "Bold Italic", 700, kIt, "Courier, monospace"},
    {"Nimbus Roman", "Regular", 400, kUp, "Times, serif"},
    {"Nimbus Roman", "Bold", 700, kUp, "Times, serif"},
    {"Nimbus Roman", "Italic", 400, kIt, "Times, serif"},
    {"Nimbus Roman", "Bold Italic", 700, kIt, "Times, serif"},
    {"Nimbus Sans", "Regular", 400, kUp, "Helvetica, sans-serif"},
    {"Nimbus Sans", "Bold", 700, kUp, "Helvetica, sans-serif"},
    {"Nimbus Sans", "Italic", 400, kIt, "Helvetica, sans-serif"},
    {"Nimbus Sans", "Bold Italic", 700, kIt, "Helvetica, sans-serif"},
    {"URW Gothic", "Book", 400, kUp, "'ITC Avant Garde Gothic', sans-serif"},
    {"URW Gothic", "Demi", 600, kUp, "'ITC Avant Garde Gothic', sans-serif"},
    {"URW Gothic", "Book Oblique", 400, kOb, "'ITC Avant Garde Gothic', sans-serif"},
    {"URW Gothic", "Demi Oblique", 600, kOb, "'ITC Avant Garde Gothic', sans-serif"},
    {"URW Bookman", "Light", 300, kUp, "'ITC Bookman', serif"},
    {"URW Bookman", "Demi", 600, kUp, "'ITC Bookman', serif"},
    {"URW Bookman", "Light Italic", 300, kIt, "'ITC Bookman', serif"},
    {"URW Bookman", "Demi Italic", 600, kIt, "'ITC Bookman', serif"},
    {"Nimbus Sans Narrow", "Regular", 400, kUp, "'Helvetica Narrow', sans-serif"},
    {"Nimbus Sans Narrow", "Bold", 700, kUp, "'Helvetica Narrow', sans-serif"},
    {"Nimbus Sans Narrow", "Oblique", 400, kOb, "'Helvetica Narrow', sans-serif"},
    {"Nimbus Sans Narrow", "Bold Oblique", 700, kOb, "'Helvetica Narrow', sans-serif"},
    {"Nimbus Mono PS", "Regular", 400, kUp, "'Letter Gothic', monospace"},
    {"Nimbus Mono PS", "Bold", 700, kUp, "'Letter Gothic', monospace"},
    {"Nimbus Mono PS", "Italic", 400, kIt, "'Letter Gothic', monospace"},
    {"Nimbus Mono PS", "Bold Italic", 700, kIt, "'Letter Gothic', monospace"},
    {"C059", "Roman", 400, kUp, "'New Century Schoolbook', serif"},
    {"C059", "Bold", 700, kUp, "'New Century Schoolbook', serif"},
    {"C059", "Italic", 400, kIt, "'New Century Schoolbook', serif"},
    {"C059", "Bold Italic", 700, kIt, "'New Century Schoolbook', serif"},
    {"P052", "Roman", 400, kUp, "Palatino, serif"},
    {"P052", "Bold", 700, kUp, "Palatino, serif"},
    {"P052", "Italic", 400, kIt, "Palatino, serif"},
    {"P052", "Bold Italic", 700, kIt, "Palatino, serif"},
    {"Z003", "Medium Italic", 500, kIt, "'Zapf Chancery', cursive"},
    {"D050000L", "Regular", 400, kUp, "'Zapf Dingbats', sans-serif"},
    {"Standard Symbols PS", "Regular", 400, kUp, "Symbol, serif"},
    {"Nimbus Sans", "Regular", 400, kUp, "Arial, sans-serif"},
    {"Nimbus Sans", "Bold", 700, kUp, "Arial, sans-serif"},
    {"Nimbus Sans", "Italic", 400, kIt, "Arial, sans-serif"},
    {"Nimbus Sans", "Bold Italic", 700, kIt, "Arial, sans-serif"},
}};

// Font numbers of the two fonts with encodings of their own.
inline constexpr std::int32_t kDingbatsFont = 38, kSymbolFont = 39;

}  // namespace peltalib::driver
