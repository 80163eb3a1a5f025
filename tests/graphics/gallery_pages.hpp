// The library's gallery pages, drawn by their own tests (and rendered into
// docs/ by the tools/update-*-png scripts) and by the comparison of the
// output formats: between them they call nearly every drawing routine.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/peltalib.hpp"
#include "graphics/text/stroke_font.hpp"

namespace gallery {

using namespace peltalib;

inline constexpr const char* kCodes[] = {"tria", "carr", "plus", "croi", "octo", "dode",
                                         "diam", "star", "pota", "circ", "hmar", "vmar"};

// Where the pieces stand, page cm.
inline constexpr float kLogoX = 0.8f, kLogoY = 24.0f, kLogoW = 7.36f, kLogoH = 2.0f;
inline constexpr float kSunX = 16.8f, kSunY = 24.8f, kSunR = 0.75f, kRayR = 1.5f;
inline constexpr float kHistX = 1.8f, kHistY = 6.2f;

// Page header and footer, the logo, a leaf framing a label, the sun, every
// symbol, a quick plot of three curves, curves with markers and their
// legend, a histogram, decade axes and a time axis (docs/gallery.png).
inline void draw_decorations_page() {
  ppaghea_("Peltalib gallery");
  ppagfoo_("Gallery of decorations, symbols and axes -");
  ppagcor_();

  // The logo, a leaf with its label, the sun.
  ppagptl_(kLogoX, kLogoY, -1, kLogoW, kLogoH, 0.0f, 0.6f, 1.0f);
  dlincol_("g");
  dlinwid_(3);
  ppaglea_(13.2f, 23.0f, 4.6f, 3.0f, -1);
  dlinwid_(1);
  dlincol_("n");
  float sxe = 0, sye = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0, yt = 0;
  gleadim_(13.2f, 23.0f, 4.6f, 3.0f, -1, sxe, sye, x1, x2, y1, y2, yt);
  ppagcha_(0.5f * (x1 + x2), 0.5f * (y1 + y2), 0, 2.0f * yt, 2.0f * yt, 0.0f, "Leaf");
  ppagsun_(kSunX, kSunY, kSunR, kRayR, 12, 0.15f, 1.0f, 0.08f, 1.0f);

  // Every symbol with its code.
  for (int i = 0; i < 12; ++i) {
    const float x = 1.2f + 1.55f * static_cast<float>(i);
    ppagsym_(x, 21.5f, 0, 0.7f, 0.7f, kCodes[i]);
    ppagcha_(x, 20.7f, 0, 0.3f, 0.3f, 0.0f, kCodes[i]);
  }

  // A quick plot of three curves.
  const float t[] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f};
  float c1[11], c2[11], c3[11];
  for (int i = 0; i < 11; ++i) {
    c1[i] = std::sin(t[i]);
    c2[i] = 0.5f * std::cos(1.5f * t[i]);
    c3[i] = 0.3f * t[i] - 0.8f;
  }
  ppagfig3(1.8f, 14.2f, 7.0f, 5.0f, "Time", "Signal", "Quick plot (ppagfig3)", t, c1, c2, c3, 11);

  // Curves with markers and their legend.
  const float x[] = {0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f};
  const float m1[] = {1.2f, 2.9f, 4.1f, 4.6f, 4.4f, 3.6f, 2.2f};
  const float m2[] = {0.4f, 0.9f, 1.7f, 2.6f, 3.4f, 4.9f, 6.8f};
  dfigori_(11.2f, 14.2f);
  dfigsiz_(7.0f, 5.0f);
  dfiglim_(0.0f, 7.0f, 0.0f, 8.0f);
  pfiggrax(0.0f, 1.0f, 0.5f, "(i1)");
  pfiggray(0.0f, 2.0f, 1.0f, "(i1)");
  pfigtit_("Legend");
  pfigcurs(x, m1, 7, 0, 0.3f, 0.3f, "circ", "r");
  pfigcurs(x, m2, 7, 0, 0.3f, 0.3f, "tria", "b");
  pfigleg_(0.5f, 7.2f, 0, 0.3f, 0.3f, "circ", "r", 0.3f, 0.3f, "first run");
  pfigleg_(0.5f, 6.3f, 0, 0.3f, 0.3f, "tria", "b", 0.3f, 0.3f, "second run");

  // A histogram filled in cyan with its mean as a level bar.
  const float counts[] = {1, 3, 6, 9, 7, 4, 2, 1};
  dfigori_(kHistX, kHistY);
  dfigsiz_(7.0f, 5.0f);
  dfiglim_(0.0f, 8.0f, 0.0f, 10.0f);
  pfiggrax(0.0f, 1.0f, 1.0f, "(i1)");
  pfiggray(0.0f, 2.0f, 1.0f, "(i2)");
  pfigtit_("Histogram");
  pfighis_(0.5f, 1.0f, counts, 8, "c");
  pfigsta_(33.0f / 8.0f, 0.0f, 8.0f, 6, "r");

  // Decade axes with a power law.
  dfigori_(11.2f, 6.2f);
  dfigsiz_(7.0f, 5.0f);
  dgrasty_(1, 1);
  dfiglim_(1.0f, 1.0e4f, 1.0e-2f, 1.0e2f);
  pfiggrlx(1);
  pfiggrly(1);
  pfiglab_("Frequency", "Power");
  pfigtit_("Decade axes");
  float f[41], p[41];
  for (int i = 0; i <= 40; ++i) {
    f[i] = std::pow(10.0f, 0.1f * static_cast<float>(i));
    p[i] = 50.0f / std::pow(f[i], 0.7f);
  }
  dlincol_("m");
  pfigcur_(f, p, 41);
  dlincol_("n");
  dgrasty_(0, 0);

  // A time axis along a strip, ticks on both sides.
  dfigori_(1.8f, 2.2f);
  dfigsiz_(16.4f, 1.0f);
  dgrasiz_(0.3f, 0.3f);
  dlabsiz_(0.35f, 0.35f);
  dtitsiz_(0.35f);
  dfiglim_(10.0f, 11.5f, 0.0f, 1.0f);
  float t1 = 10.0f, t2 = 11.5f, valdt = 0;
  std::vector<float> valgra(40);
  std::vector<std::string> titgra(40, std::string(8, ' '));
  std::int32_t nbgma = 40, nbpma = 0;
  cfiggrah(t1, t2, valgra, titgra, valdt, nbgma, nbpma);
  pfiggrah(valgra, titgra, valdt, nbgma, nbpma);
  pfiglabx("UT");
  pfigtit_("Time axis");
  pfigfra_();
}

// Every symbol as outline and filled, curves with markers and their legend
// in a figure whose limits were chosen automatically, a histogram with a
// level bar, circular arrows and the whole stroke font (docs/symbols.png).
inline void draw_symbols_page() {
  ppagcha_(9.7f, 27.2f, 0, 0.5f, 0.5f, 0.0f, "Symbols, legends and stroke characters");

  // Every symbol: outline above, filled in blue below, its code between.
  for (int i = 0; i < 12; ++i) {
    const float x = 1.2f + 1.55f * static_cast<float>(i);
    ppagsym_(x, 25.6f, 0, 0.8f, 0.8f, kCodes[i]);
    ppagcha_(x, 24.8f, 0, 0.3f, 0.3f, 0.0f, kCodes[i]);
    dlincol_("b");
    ppagsym_(x, 24.0f, 0, 0.8f, 0.8f, kCodes[i]);
    pfilzon_();
    dlincol_("n");
    ppagsym_(x, 24.0f, 0, 0.8f, 0.8f, kCodes[i]);
  }

  // Two curves with markers, in a figure whose limits and steps come from
  // the data.
  const float x[] = {0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f};
  const float y1[] = {1.2f, 2.9f, 4.1f, 4.6f, 4.4f, 3.6f, 2.2f};
  const float y2[] = {0.4f, 0.9f, 1.7f, 2.6f, 3.4f, 4.9f, 6.8f};
  float xa = 0, xb = 0, ya = 0, yb = 0, big = 0, small = 0;
  std::string fx(8, ' ');
  cfiggraa(x, 7, xa, xb, big, small, fx);
  const float both[] = {1.2f, 2.9f, 4.1f, 4.6f, 4.4f, 3.6f, 2.2f,
                        0.4f, 0.9f, 1.7f, 2.6f, 3.4f, 4.9f, 6.8f};
  cfiggraa(both, 14, ya, yb, big, small, fx);
  dfigsiz_(8.0f, 7.0f);
  dfigori_(1.0f, 14.5f);
  dfiglim_(xa, xb, ya, yb);
  pfigfra_();
  pfigcurs(x, y1, 7, 0, 0.35f, 0.35f, "circ", "r");
  pfigcurs(x, y2, 7, 0, 0.35f, 0.35f, "tria", "g");
  const float lx = xa + 0.06f * (xb - xa);
  pfigleg_(lx, ya + 0.92f * (yb - ya), 0, 0.35f, 0.35f, "circ", "r", 0.3f, 0.3f, "first run");
  pfigleg_(lx, ya + 0.84f * (yb - ya), 0, 0.35f, 0.35f, "tria", "g", 0.3f, 0.3f, "second run");

  // A histogram filled in cyan with a thick red level bar at its mean.
  const float counts[] = {1, 3, 6, 9, 7, 4, 2, 1};
  dfigsiz_(8.0f, 7.0f);
  dfigori_(10.4f, 14.5f);
  dfiglim_(0.0f, 8.0f, 0.0f, 10.0f);
  pfigfra_();
  pfighis_(0.5f, 1.0f, counts, 8, "c");
  pfigsta_(33.0f / 8.0f, 0.0f, 8.0f, 6, "r");

  // Circular arrows, turned by 0 and 90 degrees.
  dfigsiz_(8.0f, 4.0f);
  dfigori_(1.0f, 9.0f);
  dfiglim_(0.0f, 4.0f, 0.0f, 2.0f);
  pfigros_(1.0f, 1.0f, 0.7f, 0.0f);
  dlincol_("m");
  pfigros_(3.0f, 1.0f, 0.7f, 90.0f);
  dlincol_("n");

  // The stroke font, 15 characters a row.
  const auto& font = stroke_font::kFont;
  dlinwid_(3);
  for (std::int32_t g = 0; g < font.nglyphs; ++g) {
    const char c[1] = {font.glyphs[static_cast<std::size_t>(g)].character};
    const float cx = 10.4f + 0.55f * static_cast<float>(g % 15);
    const float cy = 12.2f - 1.1f * static_cast<float>(g / 15);
    upchael_(std::string_view(c, 1), cx, cy, 0.45f, 0.6f, 0.0f);
  }
  const char* const turned = "Turned 30";
  for (int i = 0; turned[i] != '\0'; ++i) {
    upchael_(std::string_view(turned + i, 1), 12.0f + 0.55f * static_cast<float>(i) * 0.866f,
             5.0f + 0.55f * static_cast<float>(i) * 0.5f, 0.5f, 0.7f, 30.0f);
  }
}

// A bar of every built-in colour map, and a field drawn as an image turned
// in a figure and clipped to an ellipse, with its colour bar
// (docs/colour-maps.png).
inline void draw_colour_maps_page() {
  // Every built-in map, in the order of their names, top to bottom.
  const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& name : allmapc.comaps) n.push_back(name.str());
    return n;
  }();
  for (std::size_t k = 0; k < names.size(); ++k) {
    dcolmap_(names[k]);
    ppagcmah(0.5f, 26.6f - 0.8f * static_cast<float>(k), 8.0f, 0.5f, 0);
  }

  // A field of 120 x 100 values on the map spectro256.
  constexpr std::int32_t nx = 120, ny = 100;
  std::vector<float> field(nx * ny);
  for (std::int32_t iy = 0; iy < ny; ++iy)
    for (std::int32_t ix = 0; ix < nx; ++ix) {
      const float x = static_cast<float>(ix) / 20.0f - 3.0f,
                  y = static_cast<float>(iy) / 20.0f - 2.5f;
      field[static_cast<std::size_t>(iy * nx + ix)] =
          std::sin(x * 1.7f) * std::cos(y * 2.1f) + 0.3f * x - 0.2f * y * y;
    }
  float lo = 0, hi = 0;
  cmatlim_(field, nx, ny, lo, hi);
  dcolmap_("spectro256");
  std::vector<std::int32_t> image(field.size());
  cscaima_(field, nx, ny, lo, hi, image, 0, 0);

  // The figure: 8 x 8 cm, limits -4..4, its frame drawn with the pen.
  dfigsiz_(8, 8);
  dfigori_(10.5f, 14);
  dfiglim_(-4, 4, -4, 4);
  dfigppo_(-4, -4);
  pfigpmo_(4, -4);
  pfigpmo_(4, 4);
  pfigpmo_(-4, 4);
  pfigpmo_(-4, -4);
  // The outline that clips the image: an ellipse of 3.7 by 3.
  dimasha_();
  for (int k = 0; k <= 72; ++k) {
    const float a = static_cast<float>(k) * 5.0f * 0.017453292f;
    const float x = 3.7f * std::cos(a), y = 3.0f * std::sin(a);
    if (k == 0)
      dfigppo_(x, y);
    else
      pfigpmo_(x, y);
  }
  pfigima_(0, 0, 0, 6.5f, 5, 20, image, nx, ny);
  // Its colour bar right of the figure (page x 18.7 to 19.3), low values
  // at the bottom as in the image.
  ppagcmav(27.3f, 14, 8, 0.6f, 1);
}

// Four figures that between them use every axis option (docs/axes.png).
inline void draw_axes_page() {
  // Top left: the plotter's kind of figure, with a dashed grid.
  dfigsiz_(6, 7);
  dfigori_(2.5f, 17);
  dfiglim_(-20, 20, -20, 20);
  dlabsiz_(0.35f, 0.35f);
  dstipos_("oi", "oi");
  dlindas_(0.1f, 0.1f, 0.1f, 0.1f);
  pfiggri_(10, 10);
  dlincon_();
  pfiggrax(0, 10, 2, "(f4.0)");
  pfiggray(0, 10, 2, "(f4.0)");
  pfiglab_("X GSM", "Z GSM");
  pfigtit_("Linear, values bottom-left");
  pfigfra_();

  // Top right: values on top and on the right, both axes reversed, labels
  // at the ends, the y label horizontal, the title below.
  dfigsiz_(6, 7);
  dfigori_(11.5f, 16);
  dfiglim_(0, 1, -5, 5);
  dfigrad_(1, 1);
  dgrapos_("t", "r");
  dstipos_("io", "io");
  dlabpos_("l", "t");
  dlabseny("h");
  dtitpos_("b");
  pfiggrax(0, 0.25f, 0.05f, "(f5.2)");
  pfiggray(0, 2, 0.5f, "(i3)");
  pfiglab_("Reversed x", "y");
  pfigtit_("Reversed, values top-right");
  pfigfra_();
  dfigrad_(0, 0);

  // Bottom left: decade axes.
  dfigsiz_(6, 7);
  dfigori_(2.5f, 5);
  dgrasty_(1, 1);
  dfiglim_(1, 10000, 0.01f, 100);
  dlabpos_("r", "b");
  pfiggrlx(1);
  pfiggrly(1);
  pfiglab_("Frequency", "Power");
  pfigtit_("Decades");
  pfigfra_();
  dgrasty_(0, 0);

  // Bottom right: a time axis, y ticks without values and no right ticks.
  dfigsiz_(6, 7);
  dfigori_(11.5f, 5);
  dfiglim_(10, 10.5f, 0, 5);
  dstipos_("oo", "i ");
  float t1 = 10, t2 = 10.5f, valdt = 0;
  std::vector<float> valgra(20);
  std::vector<std::string> titgra(20, std::string(8, ' '));
  std::int32_t nbgma = 20, nbpma = 0;
  cfiggrah(t1, t2, valgra, titgra, valdt, nbgma, nbpma);
  pfiggrah(valgra, titgra, valdt, nbgma, nbpma);
  pfiggray(0, 1, 0.25f, " ");
  pfiglab_("UT", "Ticks only");
  pfigtit_("Time");
  pfigfra_();

  // Page axes along the foot and the top of the page.
  float big = 0.1f, small = 0.02f;
  ppagaxex(2, 1.5f, 15.5f, 0, 1, 0, big, small, 0.3f, 0.15f, 0.3f, 0.5f, "(*)");
  ppagaxlx(2, 26.5f, 15.5f, 0.001f, 1000, -0.3f, -0.15f, 0.3f, -0.3f);
}

// Three pages for what the other pages leave out, drawn in every output
// format: every font with accented characters (codes 128 to 255), widths,
// dashes and colours, the page shapes and texts, an image upright and
// turned; a landscape page of figure drawing; quick plots.
inline constexpr const char* kAccented =
    "Ol\xe9 \xc0 l'\xe9t\xe9 \xa4\xa9\xbd \xe6\xf8\xdf\xff \x8d\x94\xa0\x91\x92";

inline void draw_formats_pages() {
  // Page 1. Every font but LetterGhotic-B, -I and -BI (26 to 28), which
  // Ghostscript replaces with Helvetica faces of other widths.
  ppagcha_(9.7f, 27.3f, 0, 0.45f, 0.45f, 0.0f, "Fonts, lines, shapes and texts");
  int row = 0;
  for (std::int32_t n = 1; n <= 43; ++n) {
    if (n >= 26 && n <= 28) continue;
    const float x = row < 20 ? 0.2f : 9.9f;
    const float y = 26.3f - 0.55f * static_cast<float>(row % 20);
    std::string alias(36, ' ');
    cfontyp_(n, alias);
    dfonnum_(40);
    ppagcha_(x, y, -1, 0.22f, 0.22f, 0.0f, alias);
    dfonnum_(n);
    const char* sample = n == 39   ? "abgdpqlm WXYZ \xa5\xb3\xc5\xe5"
                         : n == 38 ? "3456lnu \xac\xae\xd5"
                                   : kAccented;
    ppagcha_(x + 2.3f, y, -1, 0.22f, 0.22f, 0.0f, sample);
    ++row;
  }
  dfonnum_(40);
  ppaghli_(15.3f);

  // Widths, dashes and colours by name, components and hue.
  for (int i = 0; i < 6; ++i) {
    const float y = 14.7f - 0.35f * static_cast<float>(i);
    dlinwid_(1 + 3 * i);
    dlinhsb_(static_cast<float>(i) / 6.0f, 1.0f, i % 2 == 0 ? 1.0f : 0.6f);
    ppaglin_(0.5f, y, 4.5f, y);
    dlinwidr(0.5f + static_cast<float>(i));
    dlinrgb_(0.2f * static_cast<float>(i), 0.5f, 1.0f - 0.15f * static_cast<float>(i));
    dlindas_(0.1f + 0.1f * static_cast<float>(i), 0.1f, 0.3f, 0.2f);
    ppaglin_(5.0f, y, 9.2f, y);
    dlincon_();
  }
  dlinwid_(3);
  const char* const names[] = {"r", "g", "b", "c", "m", "y", "p", "n"};
  for (int i = 0; i < 8; ++i) {
    dlincol_(names[i]);
    ppagcir_(10.5f + 1.1f * static_cast<float>(i), 13.9f, 0.4f, 0.0f, 360.0f, 10.0f);
  }
  dlincol_("n");
  dlinwid_(1);

  // Page shapes.
  ppagrec_(0.5f, 10.0f, 2.0f, 1.5f);
  ppagrco_(3.0f, 10.0f, 2.0f, 1.5f, 0.3f);
  ppagrro_(5.5f, 10.0f, 2.0f, 1.5f, 0.4f);
  ppagpar_(8.0f, 10.0f, 2.0f, 1.5f, 60.0f);
  ppagell_(12.5f, 10.75f, 1.2f, 0.6f, 30.0f, 0.0f, 300.0f, 5.0f);
  ppagarr_(14.5f, 10.75f, -1, 2.0f, 0.2f, 0.6f, 0.6f, 20.0f);
  dpagppo_(17.0f, 10.0f);
  ppagpmo_(18.5f, 11.5f);
  ppagpmo_(19.0f, 10.2f);
  dlinrgb_(0.7f, 0.9f, 0.7f);
  dfilzon_();
  dpagppo_(0.5f, 8.2f);
  ppagpmo_(3.0f, 9.4f);
  ppagpmo_(5.0f, 8.0f);
  pfilzon_();
  dlincol_("n");
  ppaggrix(6.0f, 9.0f, 0.5f, 8.0f, 9.5f);
  ppaggriy(8.0f, 9.5f, 0.5f, 6.0f, 9.0f);

  // Texts: braces, flowed words, a column, values, turned and escaped texts.
  ppagstr_(0.5f, 6.8f, 0.4f, 0.4f, 0.0f, "a{b}c = {p}r{q}");
  const std::string_view words[] = {"Words flowed into a block of lines,",
                                    "wrapped where the next one would overflow."};
  ppagtxt_(0.5f, 6.0f, 0.3f, 7.0f, 0.25f, words, 2);
  ppagchav(12.6f, 2.2f, 0, 0.3f, 0.35f, "COLUMN");
  ppagval_(9.5f, 7.0f, -1, 0.4f, 0.4f, 0.0f, 3.14159f, "(f7.4)");
  ppagtav_(9.5f, 6.3f, -1, 0.4f, 0.4f, 0.0f, "n = ", 42.0f, "(i3)");
  ppag10pn(9.5f, 5.5f, -1, 0.4f, 0.4f, 0.0f, -3);
  ppagcha_(13.0f, 6.0f, -1, 0.4f, 0.4f, 30.0f, "Turned (30) \\ text");
  ppagcha_(18.8f, 3.0f, -1, 0.4f, 0.3f, 90.0f, "Upwards, narrow");
  ppagcha_(17.5f, 4.5f, 1, 0.4f, 0.4f, -15.0f, "ends here");

  // An image upright and turned: a gradient with a dark corner at its top
  // left, so that a page turned over would show.
  constexpr std::int32_t nx = 24, ny = 16;
  std::vector<std::int32_t> image(nx * ny);
  for (std::int32_t iy = 0; iy < ny; ++iy)
    for (std::int32_t ix = 0; ix < nx; ++ix) {
      std::int32_t r = 10 * ix, g = 15 * iy, b = 200, code = 0;
      if (ix < 6 && iy >= ny - 4) r = g = b = 20;
      crgbico_(r, g, b, code);
      image[static_cast<std::size_t>(iy * nx + ix)] = code;
    }
  ppagima_(0.5f, 0.5f, -1, 4.8f, 3.2f, 0.0f, image, nx, ny);
  ppagima_(7.5f, 0.5f, -1, 4.8f, 3.2f, 25.0f, image, nx, ny);
  dcolmap_("rainbow");
  ppagcmgh(12.5f, 1.0f, 6.0f, 0.6f, -2.0f, 5.0f, 0.3f);
  ppagfra_();

  // Page 2, landscape: figure drawing.
  dpagnew_();
  dpagfor_("l");
  dfigsiz_(20.0f, 12.0f);
  dfigori_(4.0f, 4.0f);
  dfiglim_(0.0f, 10.0f, -2.0f, 2.0f);
  dlindas_(0.05f, 0.1f, 0.05f, 0.1f);
  pfiggri_(1.0f, 0.5f);
  dlincon_();
  dlincol_("c");
  pfiggrix(0.25f, 10.0f, 2.0f, -2.0f, -1.5f);
  pfiggriy(-1.75f, 2.0f, 1.0f, 0.0f, 0.5f);
  dlincol_("n");
  pfiggrax(0.0f, 2.0f, 0.5f, "(i2)");
  pfiggray(0.0f, 1.0f, 0.25f, "(f4.1)");
  pfiglabx("x");
  pfiglaby("Amplitude");
  pfigtit_("Figure drawing on a landscape page");
  pfigfra_();
  float wave[101];
  for (int i = 0; i <= 100; ++i) wave[i] = 1.5f * std::sin(0.2f * static_cast<float>(i));
  float xs[101];
  for (int i = 0; i <= 100; ++i) xs[i] = 0.1f * static_cast<float>(i);
  dlincol_("r");
  pfigcurd(0.0f, 0.1f, wave, 101);
  dlincol_("b");
  pfigculd(0.0f, 0.1f, wave, 1, 101, 5);
  dlincol_("g");
  float shifted[101];
  for (int i = 0; i <= 100; ++i) shifted[i] = wave[i] * 0.5f + 0.8f;
  pfigcurl(xs, shifted, 1, 101, 2);
  dlincol_("n");
  pfighli_(0.0f);
  pfigvli_(5.0f);
  pfiglin_(1.0f, -1.8f, 3.0f, -0.5f);
  dfigppo_(6.0f, -1.8f);
  pfigpmoc(6.0f, -1.8f, 12.0f, 1.0f);
  pfigcir_(8.0f, 1.0f, 0.6f, 0.0f, 270.0f, 10.0f);
  pfigell_(2.0f, 1.2f, 0.8f, 0.4f, 0.0f, 0.0f, 360.0f, 10.0f);
  pfigarr_(4.0f, 1.5f, -1, 1.5f, 0.15f, 0.5f, 0.5f, -30.0f);
  pfigcha_(9.0f, -1.0f, 0, 0.6f, 0.2f, 45.0f, "figure text");
  pfigstr_(0.5f, -1.2f, 0.35f, 0.35f, 0.0f, "x{a}y");
  pfigsym_(3.5f, 0.0f, 0, 0.4f, 0.4f, "star");
  pfigtav_(6.5f, 1.6f, -1, 0.4f, 0.1f, 0.0f, "v = ", 2.5f, "(f4.1)");
  pfigval_(6.5f, -1.4f, -1, 0.4f, 0.1f, 0.0f, -1.25f, "(f6.2)");
  pfiglea_(9.8f, -1.9f, 1.0f, 0.3f, -1);
  pfigcor_();
  float big = 1.0f, small = 0.5f;
  ppagaxey(1.5f, 4.0f, 12.0f, -2.0f, 2.0f, 0.0f, big, small, 0.3f, 0.15f, 0.3f, -0.4f, "(f4.1)");
  ppagaxly(26.0f, 4.0f, 12.0f, 0.01f, 100.0f, 0.3f, 0.15f, 0.3f, 0.3f);
  dpagppo_(1.0f, 1.0f);
  ppagpmo_(27.0f, 1.0f);

  // Page 3, portrait again: quick plots.
  dpagnew_();
  dpagfor_("p");
  float q[21], q1[21], q2[21];
  for (int i = 0; i <= 20; ++i) {
    q[i] = static_cast<float>(i);
    q1[i] = std::sqrt(static_cast<float>(i));
    q2[i] = 4.0f - 0.02f * static_cast<float>(i * i);
  }
  ppagfig1(2.5f, 16.0f, 14.0f, 8.0f, "t", "sqrt(t)", "ppagfig1", q, q1, 21);
  ppagfig2(2.5f, 3.0f, 14.0f, 8.0f, "t", "y", "ppagfig2", q, q1, q2, 21);
  ppaggri_();
  ppagvli_(0.5f);
  ppaginfo();
}

}  // namespace gallery
