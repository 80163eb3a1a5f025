// Pages as pictures, to compare the formats of one drawing: Ghostscript's
// rendering of a PostScript or PDF document, a PNG page read back, and a
// comparison that forgives what two anti-aliasing rasterisers may differ by
// (the shade of an edge pixel, an edge one pixel over) but nothing a reader
// would see: a missing or extra line, a wrong colour, a glyph moved by two
// pixels or more, an image turned over.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // rows from the top, 3 bytes a pixel
};

// Every page of a PostScript or PDF document rendered by Ghostscript at
// `dpi`, anti-aliased (text and graphics, 4 bits), as PostScript pages are
// on the A4 sheet. Empty (with a test failure) when Ghostscript fails.
std::vector<Picture> render_pages(const std::string& path, int dpi);

// A PNG file read back (needs cairo; nullopt when it is unreadable or the
// tests were built without cairo).
std::optional<Picture> read_png(const std::string& path);

// An SVG page rendered at `dpi` by librsvg (rsvg-convert, on white) or by a
// real browser (headless Chromium, with a profile of its own in the scratch
// directory), cut to `width` x `height` pixels (the size of the reference
// page: the renderers round the page's size up). nullopt, with the reason in
// `why`, when the program is missing; a failure of the program fails the
// test.
std::optional<Picture> render_svg_with_rsvg(const std::string& svg, int dpi, int width, int height,
                                            std::string& why);
std::optional<Picture> render_svg_with_chromium(const std::string& svg, int dpi, int width,
                                                int height, std::string& why);

// The picture turned a quarter turn clockwise, as a landscape page of the
// PostScript document (drawn turned on its portrait sheet) shows upright.
Picture turned_upright(const Picture& portrait);

// A region left out of a comparison, in pixels.
struct Region {
  int x0, y0, x1, y1;  // inclusive-exclusive
};

struct PageDifference {
  bool same_size = false;
  Picture marked;                // the first picture faded, its differing pixels in red
  int differing = 0;             // pixels that differ beyond the tolerance
  int worst_tile = 0;            // most differing pixels in one 16 x 16 tile
  int worst_x = 0, worst_y = 0;  // that tile's top-left pixel
};

// A pixel differs when neither a pixel of the other picture within one
// pixel of it, nor a blend of two such pixels, comes within `tolerance`
// (0..255, on the channel that differs most), either way round.
PageDifference compare_pictures(const Picture& a, const Picture& b, int tolerance,
                                const std::vector<Region>& left_out = {});

// Writes the picture as a portable pixmap (to look at a difference).
void write_ppm(const Picture& picture, const std::string& path);

// The resolutions of the comparisons: PNG pages at their default
// resolution; PDF pages at one where the A4 sheet is a whole number of
// pixels both ways, so that a landscape page rendered upright lies on the
// same pixels as the PostScript one turned.
inline constexpr int kPngDpi = 150;
inline constexpr int kPdfDpi = 144;

// A copy of a PostScript document whose points are not snapped to the
// device's pixels: the reference of a PDF page, whose points are not either.
std::string unsnapped_copy(const std::string& ps);

// A copy of an unsnapped PostScript copy (above) that draws no text: the
// reference of a page whose renderer places glyphs its own way.
std::string textless_copy(const std::string& ps);

// The threshold of every comparison of a page with its PostScript page: a
// pixel differs beyond kPageTolerance on its most different channel from
// every pixel within one pixel of it on the other page; at most
// kPageTileLimit such pixels in any 16 x 16 tile. Rasterisers that agree on
// geometry stay within it (edge shades, a pixel's shift, a rotated glyph
// hinted otherwise); a missing or extra line or glyph, a colour changed
// by 0.3 of its range, a glyph moved by two pixels or an image turned over
// put dozens of pixels in a tile beyond it (a test breaks each on purpose).
inline constexpr int kPageTolerance = 64;
inline constexpr int kPageTileLimit = 8;

// Checks `page` against `reference` (turned upright first when it is the
// portrait PostScript sheet of a landscape page) with the threshold above;
// on failure the differing pixels are marked in red in `marked_path`.
void expect_page_alike(const Picture& reference, const Picture& page, const std::string& what,
                       const std::string& marked_path, const std::vector<Region>& left_out = {},
                       int tile_limit = kPageTileLimit);

}  // namespace testing_support
