// The SVG page: texts as text elements an editor finds (family, size,
// place, turn, characters in Unicode), strokes of one style gathered in one
// path, the same bytes whatever the process drew before, a stopped run's
// page kept well-formed, image cells kept sharp, and the pages rendered by
// librsvg and by a real browser (headless Chromium) compared pixel by pixel
// with Ghostscript's rendering of the PostScript page of the same calls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "graphics/document_fixture.hpp"
#include "graphics/gallery_pages.hpp"
#include "support/page_pictures.hpp"

namespace {

using namespace peltalib;
using testing_support::Picture;

struct TextElement {
  std::string attributes;  // as written, between "<text" and ">"
  std::string content;     // entities replaced
};

std::string unescaped(std::string s) {
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : entities)
    for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + 1))
      s.replace(at, std::strlen(from), to);
  return s;
}

std::vector<TextElement> text_elements(const std::string& svg) {
  std::vector<TextElement> out;
  // The characters of a text are its own and those of its tspans (words
  // placed one by one).
  const std::regex element("<text([^>]*)>(.*?)</text>");
  const std::regex tag("<[^>]*>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element);
       it != std::sregex_iterator(); ++it)
    out.push_back({(*it)[1].str(), unescaped(std::regex_replace((*it)[2].str(), tag, ""))});
  return out;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

void texts_page() {
  dfonnum_(5);  // Times-Roman
  ppagcha_(3, 20, -1, 0.5f, 0.5f, 0.0f, "Champ magn\xe9tique \xe0 \xd8rsted");
  dfonnum_(39);  // Symbol
  ppagcha_(3, 18, -1, 0.5f, 0.5f, 0.0f, "abg D");
  dfonnum_(12);  // Helvetica-BoldOblique
  ppagcha_(3, 16, -1, 0.5f, 0.5f, 90.0f, "a<b & c>\"d'");
  dfonnum_(9);
  ppagcha_(3, 14, -1, 1.0f, 0.5f, 0.0f, "  wide");
}

// The place of each text of a PostScript document: "x y MTS" or "... x y MTRS".
std::vector<std::pair<double, double>> postscript_text_places(
    const std::vector<std::string>& lines) {
  std::vector<std::pair<double, double>> out;
  const std::regex place("(-?[0-9.]+) +(-?[0-9.]+) MTR?S$");
  for (const auto& l : lines) {
    std::smatch m;
    if (std::regex_search(l, m, place)) out.emplace_back(std::stod(m[1]), std::stod(m[2]));
  }
  return out;
}

// The first number of an attribute's value.
double attribute_number(const std::string& attributes, const std::string& name) {
  const auto at = attributes.find(" " + name + "=\"");
  return at == std::string::npos ? -1.0e9 : std::atof(attributes.c_str() + at + name.size() + 3);
}

TEST(SvgPage, TextsAreTextElementsInUnicodeWhereThePostScriptShowsThem) {
  const auto run = graphics_test::run_document("texts.svg", texts_page);
  const auto ps = graphics_test::run_document("texts.ps", texts_page);
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  testing_support::expect_well_formed_xml(run.path);
  const auto texts = text_elements(run.ps);
  ASSERT_EQ(texts.size(), 4u) << run.ps;
  // Latin-1 bytes, Symbol's Greek, XML's special characters (byte 39 shows
  // the standard encoding's right quote), leading blanks.
  EXPECT_EQ(texts[0].content, "Champ magnétique à Ørsted");
  EXPECT_EQ(texts[1].content, "αβγ Δ");
  EXPECT_EQ(texts[2].content, "a<b & c>\"d’");
  EXPECT_EQ(texts[3].content, "  wide");
  // The PostScript point on the page, y downwards from the top of the
  // 842-point sheet, the first character there.
  const auto places = postscript_text_places(ps.lines);
  ASSERT_EQ(places.size(), 4u);  // the last text is in the scaled font's own frame
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(attribute_number(texts[i].attributes, "x"), places[i].first, 0.005) << i;
    EXPECT_NEAR(attribute_number(texts[i].attributes, "y"), 842.0 - places[i].second, 0.005) << i;
  }
  // The next characters where the font's advances put them: "Ch" in
  // Times-Roman at 20.96 points, C advancing 0.667 of the size.
  EXPECT_NE(texts[0].attributes.find(" x=\"" + std::to_string(places[0].first).substr(0, 5)),
            std::string::npos);
  const std::regex second_place(" x=\"[0-9.]+ ([0-9.]+) ");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(texts[0].attributes, m, second_place)) << texts[0].attributes;
  EXPECT_NEAR(std::stod(m[1]) - places[0].first, 0.667 * 20.96, 0.01);
  // The font's twin and its standard family.
  EXPECT_NE(
      texts[0].attributes.find("font-family=\"'Nimbus Roman', Times, serif\" font-size=\"20.96\""),
      std::string::npos)
      << texts[0].attributes;
  EXPECT_NE(texts[1].attributes.find("'Standard Symbols PS', Symbol"), std::string::npos);
  // A quarter turn counterclockwise on the sheet is -90 degrees on the page.
  EXPECT_NE(texts[2].attributes.find("transform=\"rotate(-90 "), std::string::npos)
      << texts[2].attributes;
  EXPECT_NE(texts[2].attributes.find("font-weight=\"700\" font-style=\"italic\""),
            std::string::npos);
  // Twice as wide as high: the body scaled horizontally.
  EXPECT_NE(texts[3].attributes.find("scale(2 1)"), std::string::npos) << texts[3].attributes;
}

TEST(SvgPage, StrokesOfOneStyleShareOnePath) {
  const auto run = graphics_test::run_document("strokes.svg", [] {
    dlinwid_(2);
    for (int i = 0; i < 50; ++i) ppaglin_(2, 2.0f + 0.1f * i, 10, 2.0f + 0.1f * i);
    dlincol_("r");
    for (int i = 0; i < 50; ++i) ppaglin_(2, 10.0f + 0.1f * i, 10, 10.0f + 0.1f * i);
    dlindas_(0.2f, 0.1f, 0.2f, 0.1f);
    ppaglin_(2, 20, 10, 20);
  });
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  testing_support::expect_well_formed_xml(run.path);
  // The black lines, the red ones, the dashed red one; and the background.
  EXPECT_EQ(count(run.ps, "<path"), 3u) << run.ps;
  EXPECT_EQ(count(run.ps, "stroke=\"#ff0000\""), 2u);
  EXPECT_EQ(count(run.ps, "stroke-dasharray=\"5.7 2.8 5.7 2.8\""), 1u) << run.ps;
  EXPECT_EQ(count(run.ps, "stroke-width=\"0.48\""), 3u);
}

// A page with an image under an outline, texts and a fill zone.
void mixed_page() {
  dlinrgb_(0.2f, 0.4f, 0.6f);
  dfilzon_();
  dpagppo_(2, 2);
  ppagpmo_(6, 2);
  ppagpmo_(4, 5);
  pfilzon_();
  const std::vector<std::int32_t> image = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff};
  dimasha_();
  dpagppo_(8, 2);
  ppagpmo_(12, 2);
  ppagpmo_(10, 6);
  ppagima_(8, 2, -1, 4, 4, 0, image, 2, 2);
  ppagcha_(3, 10, -1, 0.5f, 0.5f, 30.0f, "Leaf");
}

TEST(SvgPage, SameBytesWhateverTheProcessDrewBefore) {
  const std::string alone = testing_support::scratch_path("alone.svg");
  const std::string after = testing_support::scratch_path("after.svg");
  const std::string before = testing_support::scratch_path("before.svg");
  ASSERT_EQ(testing_support::run_in_child([&] {
              set_clock_function(graphics_test::fixed_clock);
              dopegra_(17, alone);
              mixed_page();
              dclogra_();
            }).status,
            0);
  ASSERT_EQ(testing_support::run_in_child([&] {
              set_clock_function(graphics_test::fixed_clock);
              for (const auto* name : {&before, &after}) {
                dopegra_(17, *name);
                mixed_page();
                gallery::draw_colour_maps_page();
                if (name == &after) {
                  dclogra_();
                  dopegra_(17, *name);
                  mixed_page();
                }
                dclogra_();
              }
            }).status,
            0);
  const std::string bytes = testing_support::read_file(alone);
  EXPECT_NE(bytes.find("clip-path=\"url(#clip1)\""), std::string::npos);
  EXPECT_EQ(testing_support::read_file(after), bytes);
  testing_support::expect_well_formed_xml(alone);
}

TEST(SvgPage, StoppedRunKeepsAWellFormedUnfinishedPage) {
  const auto run = graphics_test::run_document(
      "stopped.svg",
      [] {
        mixed_page();
        dpagnew_();
        ppaglin_(1, 1, 5, 5);
        uperror_("drawing stopped on purpose");
      },
      false);
  EXPECT_EQ(run.child.status, 1);
  EXPECT_NE(run.path.find("stopped.partial.svg"), std::string::npos) << run.path;
  testing_support::expect_well_formed_xml(run.path);
  const std::string second = testing_support::scratch_path("stopped-2.partial.svg");
  EXPECT_TRUE(std::filesystem::exists(second));
  testing_support::expect_well_formed_xml(second);
  EXPECT_FALSE(std::filesystem::exists(testing_support::scratch_path("stopped.svg")));
}

#ifdef FIELDPLOT_WITH_CAIRO

constexpr int kRenderDpi = testing_support::kPdfDpi;

// Ghostscript draws every line thinner than a pixel a pixel wide; SVG
// renderers draw it as wide as it is, fainter. Along such lines up to two
// in a 16 x 16 tile then differ, 32 pixels: the SVG pages allow that many.
// What a reader would see still shows above it (a missing line 40 in a
// tile, a glyph moved by two pixels 81, a wrong colour or an image turned
// over 256: OutputFormatPages.TheThresholdCatchesWhatAReaderSees).
constexpr int kSvgTileLimit = 32;

// What renders the SVG page.
enum class Renderer { rsvg, chromium };

std::optional<Picture> render(Renderer r, const std::string& svg, const Picture& like,
                              std::string& why) {
  return r == Renderer::rsvg
             ? testing_support::render_svg_with_rsvg(svg, kRenderDpi, like.width, like.height, why)
             : testing_support::render_svg_with_chromium(svg, kRenderDpi, like.width, like.height,
                                                         why);
}

const char* name_of(Renderer r) { return r == Renderer::rsvg ? "librsvg" : "Chromium"; }

// Draws `body` as PostScript and as SVG and compares each SVG page, rendered
// by `renderer`, with Ghostscript's rendering of the PostScript page (its
// points not snapped to pixels, as the SVG's are not).
void expect_same_pages(const std::string& stem, const std::function<void()>& body,
                       Renderer renderer,
                       const std::vector<testing_support::Region>& left_out = {}) {
  const auto ps = graphics_test::run_document(stem + ".ps", body);
  const auto svg = graphics_test::run_document(stem + ".svg", body);
  ASSERT_EQ(ps.child.status, 0) << ps.child.out;
  ASSERT_EQ(svg.child.status, 0) << svg.child.out;
  EXPECT_EQ(svg.child.out.find("WARNING"), std::string::npos) << svg.child.out;
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  // librsvg places only the first glyph of each word where the page says
  // and the others by its own rounded advances, so that its words drift by
  // a pixel or two: its pages are compared without their texts (which
  // Chromium's comparison and the text tests check).
  const bool textless = renderer == Renderer::rsvg;
  std::string reference_ps = testing_support::unsnapped_copy(ps.path);
  if (textless) reference_ps = testing_support::textless_copy(reference_ps);
  const auto reference = testing_support::render_pages(reference_ps, kRenderDpi);
  ASSERT_FALSE(reference.empty());
  for (std::size_t i = 0; i < reference.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    std::string file =
        n == 1 ? svg.path
               : svg.path.substr(0, svg.path.size() - 4) + "-" + std::to_string(n) + ".svg";
    testing_support::expect_well_formed_xml(file);
    if (textless) {
      const std::string copy = file.substr(0, file.size() - 4) + "-textless.svg";
      testing_support::write_file(copy,
                                  std::regex_replace(testing_support::read_file(file),
                                                     std::regex("<text[^>]*>.*?</text>\n"), ""));
      file = copy;
    }
    // A landscape page is shown upright: the reference turned.
    const bool landscape = reference[i].width > reference[i].height;
    const Picture upright =
        landscape ? testing_support::turned_upright(reference[i]) : reference[i];
    std::string why;
    const auto page = render(renderer, file, upright, why);
    if (!page) GTEST_SKIP() << why;
    const std::string what = stem + " page " + std::to_string(n) + " SVG in " + name_of(renderer);
    testing_support::expect_page_alike(
        reference[i], *page, what,
        testing_support::scratch_path(stem + "-" + name_of(renderer) + "-" + std::to_string(n) +
                                      "-differences.ppm"),
        left_out, kSvgTileLimit);
  }
}

TEST(SvgPageInLibrsvg, DecorationsGallery) {
  // The footer names the document, whose extension differs.
  expect_same_pages("svg-gallery", gallery::draw_decorations_page, Renderer::rsvg,
                    {{0, 1598, 1190, 1684}});
}
TEST(SvgPageInLibrsvg, SymbolGallery) {
  expect_same_pages("svg-symbols", gallery::draw_symbols_page, Renderer::rsvg);
}
TEST(SvgPageInLibrsvg, ColourMaps) {
  expect_same_pages("svg-colour-maps", gallery::draw_colour_maps_page, Renderer::rsvg);
}
TEST(SvgPageInLibrsvg, AxesPage) {
  expect_same_pages("svg-axes", gallery::draw_axes_page, Renderer::rsvg);
}
TEST(SvgPageInLibrsvg, FontsShapesLandscapeAndQuickPlots) {
  // The samples of Symbol and ZapfDingbats (rows 560 to 690, from column
  // 690) are written as Unicode's Greek letters and dingbats, which the
  // renderers take from other fonts: the twins map bytes, not characters.
  expect_same_pages("svg-formats", gallery::draw_formats_pages, Renderer::rsvg,
                    {{690, 560, 1190, 690}});
}

// A page cropped to its ink or fitted to a size: the SVG page is the PDF
// page of the same calls (its size, the ink in the same place on it),
// compared as the whole pages are with the PostScript ones.
void expect_framed_like_pdf(const std::string& stem, const std::function<void()>& body,
                            Renderer renderer) {
  const auto pdf = graphics_test::run_document(stem + ".pdf", body);
  const auto svg = graphics_test::run_document(stem + ".svg", body);
  ASSERT_EQ(pdf.child.status, 0) << pdf.child.out;
  ASSERT_EQ(svg.child.status, 0) << svg.child.out;
  testing_support::expect_well_formed_xml(svg.path);
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  const auto reference = testing_support::render_pages(pdf.path, kRenderDpi);
  ASSERT_EQ(reference.size(), 1u);
  std::string why;
  const auto page = render(renderer, svg.path, reference[0], why);
  if (!page) GTEST_SKIP() << why;
  testing_support::expect_page_alike(
      reference[0], *page, stem + " SVG in " + std::string(name_of(renderer)),
      testing_support::scratch_path(stem + "-" + name_of(renderer) + "-differences.ppm"), {},
      kSvgTileLimit);
}

// The colour maps cropped, and a landscape figure fitted into a 16:9 slide.
void cropped_colour_maps() {
  dpagcro_(1);
  gallery::draw_colour_maps_page();
}
void landscape_slide() {
  dpagfit_(25.4f, 14.2875f);
  dpagfor_("l");
  dfigsiz_(20.0f, 12.0f);
  dfigori_(4.0f, 4.0f);
  dfiglim_(0.0f, 10.0f, -2.0f, 2.0f);
  dlindas_(0.05f, 0.1f, 0.05f, 0.1f);
  pfiggri_(1.0f, 0.5f);
  dlincon_();
  dlinwid_(4);
  pfigfra_();
  dlincol_("r");
  float wave[101];
  for (int i = 0; i <= 100; ++i) wave[i] = 1.5f * std::sin(0.2f * static_cast<float>(i));
  pfigcurd(0.0f, 0.1f, wave, 101);
  const std::vector<std::int32_t> bands = {0x0000ff, 0x00ff00, 0xff0000};
  ppagima_(2, 2, -1, 6, 1, 0, bands, 3, 1);
}

TEST(SvgPageInLibrsvg, CroppedAndFittedPagesAreThePdfPages) {
  expect_framed_like_pdf("svg-cropped", cropped_colour_maps, Renderer::rsvg);
  expect_framed_like_pdf("svg-fitted", landscape_slide, Renderer::rsvg);
}
TEST(SvgPageInChromium, CroppedPageIsThePdfPage) {
  expect_framed_like_pdf("svg-chromium-cropped", cropped_colour_maps, Renderer::chromium);
}

// A real browser: two pages, the one with images and the one with most text.
TEST(SvgPageInChromium, ColourMapsAndSymbols) {
  expect_same_pages("svg-chromium-colour-maps", gallery::draw_colour_maps_page, Renderer::chromium);
  expect_same_pages("svg-chromium-symbols", gallery::draw_symbols_page, Renderer::chromium);
}

// The seven bands of a colour bar stay seven flat colours: along a row
// across them, every pixel is a band's colour but at most one at each
// boundary (a smoothed image blends over many).
TEST(SvgPage, ImageCellsStaySharpInEveryRenderer) {
  const std::vector<std::int32_t> bands = {0x0000ff, 0x00a0ff, 0x00ffa0, 0x00ff00,
                                           0xffff00, 0xffa000, 0xff0000};
  const auto svg =
      graphics_test::run_document("bands.svg", [&] { ppagima_(2, 10, -1, 14, 2, 0, bands, 7, 1); });
  ASSERT_EQ(svg.child.status, 0) << svg.child.out;
  Picture a4;
  a4.width = 1190;
  a4.height = 1684;
  // A row across the middle of the bar (11 cm above the bottom of the sheet).
  const int y = a4.height - 11 * kRenderDpi * 100 / 254;
  std::set<std::int32_t> allowed(bands.begin(), bands.end());
  allowed.insert(0xffffff);
  for (const Renderer r : {Renderer::rsvg, Renderer::chromium}) {
    std::string why;
    const auto page = r == Renderer::rsvg ? testing_support::render_svg_with_rsvg(
                                                svg.path, kRenderDpi, a4.width, a4.height, why)
                                          : testing_support::render_svg_with_chromium(
                                                svg.path, kRenderDpi, a4.width, a4.height, why);
    if (!page) {
      std::printf("%s: skipped, %s\n", name_of(r), why.c_str());
      continue;
    }
    std::set<std::int32_t> seen;
    int other = 0;
    for (int x = 0; x < page->width; ++x) {
      const std::uint8_t* p = &page->rgb[(static_cast<std::size_t>(y) * page->width + x) * 3];
      const std::int32_t c = p[0] << 16 | p[1] << 8 | p[2];
      seen.insert(c);
      if (allowed.count(c) == 0) ++other;
    }
    // Each band, and at most a pixel at each of the 6 boundaries and 2 ends.
    EXPECT_EQ(seen.size() >= 8 ? 8u : seen.size(), 8u) << name_of(r);
    EXPECT_LE(other, 8) << name_of(r) << ": " << other << " pixels of the row blend two colours";
  }
}

#endif

}  // namespace
