// The width tables of the 43 fonts: the base faces converted from points to
// cm, and for the faces without tables of their own a copy of a base face
// scaled by a fixed factor. Fonts 11 and 12 (obliques) share the widths of
// 9 and 10.
#include <array>
#include <span>

#include "graphics/peltalib.hpp"
#include "graphics/text/width_tables.hpp"

namespace peltalib {
namespace {

using Table = std::array<float, 255>;

constexpr const Table* kC = &kCourierWidths;
constexpr const Table* kT = &kTimesRomanWidths;
constexpr const Table* kTB = &kTimesBoldWidths;
constexpr const Table* kTI = &kTimesItalicWidths;
constexpr const Table* kTBI = &kTimesBoldItalicWidths;
constexpr const Table* kH = &kHelveticaWidths;
constexpr const Table* kHB = &kHelveticaBoldWidths;

// Widths of a font: num * base / den (num = den = 0: the base as it is).
struct FontWidths {
  const Table* base;
  float num;
  float den;
};

// clang-format off
constexpr std::array<FontWidths, 43> kFontWidths = {{
    {kC, 0, 0},      {kC, 0, 0},      {kC, 0, 0},       {kC, 0, 0},        //  1.. 4
    {kT, 0, 0},      {kTB, 0, 0},     {kTI, 0, 0},      {kTBI, 0, 0},      //  5.. 8
    {kH, 0, 0},      {kHB, 0, 0},     {kH, 0, 0},       {kHB, 0, 0},       //  9..12
    {kT, 97, 80},                                                          // 13
    {kC, 96, 122},   {kC, 96, 122},   {kC, 96, 122},    {kC, 96, 122},     // 14..17
    {kT, 99, 80},    {kT, 95, 81},    {kT, 104, 85},    {kT, 107, 83},     // 18..21
    {kH, 72, 88},    {kHB, 72, 88},   {kH, 78, 95},     {kHB, 78, 95},     // 22..25
    {kC, 0, 0},      {kC, 0, 0},      {kC, 0, 0},       {kC, 0, 0},        // 26..29
    {kT, 93, 80},    {kT, 92, 81},    {kT, 104, 85},                       // 30..32
    // 33 (Palatino-Roman) takes the factor of its neighbour 34: Palatino's
    // lower case is about 1.1 times as wide as Times-Roman's, and 88/80 is
    // the neighbouring factor closest to that.
    {kT, 88, 80},
    {kT, 88, 80},    {kT, 80, 81},    {kT, 91, 85},     {kT, 88, 83},      // 34..37
    {kT, 69, 80},    {kC, 137, 122},                                       // 38..39
    {kH, 0, 0},      {kHB, 0, 0},     {kH, 0, 0},       {kHB, 0, 0},       // 40..43
}};
// clang-format on

}  // namespace

void sdr_gfonwid(std::span<float> fonwid, std::int32_t& nbfon) {
  nbfon = 43;
  for (std::size_t font = 0; font < kFontWidths.size(); ++font) {
    const FontWidths& f = kFontWidths[font];
    for (std::size_t code = 0; code < 255; ++code) {
      const std::size_t k = code + 255 * font;
      if (k >= fonwid.size()) return;
      float cm = (*f.base)[code] * 0.035277776f;
      if (f.den != 0) cm = f.num * cm / f.den;
      fonwid[k] = cm;
    }
  }
}

}  // namespace peltalib
