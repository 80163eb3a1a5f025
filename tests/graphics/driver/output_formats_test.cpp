// PDF, SVG and PNG documents: the name chooses the format, the pages land in
// the files they should, and each page looks like the PostScript page drawn
// by the same calls. The look is checked by rendering the PostScript and the
// PDF with Ghostscript and comparing them, and the PNG page, pixel by pixel
// (see kPageTolerance in tests/support/page_pictures.hpp for what counts as
// a difference).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "graphics/document_fixture.hpp"
#include "graphics/driver/driver.hpp"
#include "graphics/gallery_pages.hpp"
#include "support/page_pictures.hpp"

namespace {

using peltalib::driver::Format;
using testing_support::Picture;

TEST(OutputFormat, TheEndOfTheNameChoosesIt) {
  struct Case {
    const char* name;
    Format format;
  };
  const Case cases[] = {
      {"fig.pdf", Format::pdf},   {"fig.PDF", Format::pdf},      {"a/b.Svg", Format::svg},
      {"fig.png   ", Format::png}, {"fig.ps", Format::postscript}, {"fig", Format::postscript},
      {"fig.pdf.ps", Format::postscript}, {"pdf", Format::postscript},
      {"fig.PS", Format::postscript},     {"fig.pdfx", Format::postscript},
  };
  for (const auto& c : cases) EXPECT_EQ(peltalib::driver::format_for(c.name), c.format) << c.name;
}

#ifdef FIELDPLOT_WITH_CAIRO

using testing_support::kPdfDpi;
constexpr int kDpi = testing_support::kPngDpi;

struct Documents {
  std::string ps, pdf, svg, png;
};

// The same drawing as four documents, "<stem>.ps" and so on.
Documents draw_in_every_format(const std::string& stem, const std::function<void()>& body) {
  Documents d;
  for (const char* ext : {".ps", ".pdf", ".svg", ".png"}) {
    const auto run = graphics_test::run_document(stem + ext, body);
    EXPECT_EQ(run.child.status, 0) << ext << "\n" << run.child.out << run.child.err;
    EXPECT_EQ(run.child.out.find("WARNING"), std::string::npos) << ext << "\n" << run.child.out;
    const std::string e(ext);
    (e == ".ps" ? d.ps : e == ".pdf" ? d.pdf : e == ".svg" ? d.svg : d.png) = run.path;
  }
  return d;
}

// Page n's file of an SVG or PNG document.
std::string page_file(const std::string& first, int n) {
  if (n == 1) return first;
  return first.substr(0, first.size() - 4) + "-" + std::to_string(n) + first.substr(first.size() - 4);
}

void expect_alike(const Picture& reference, const Picture& page, const std::string& what,
                  const std::vector<testing_support::Region>& left_out) {
  std::string name = what;
  for (char& c : name)
    if (c == ' ') c = '-';
  testing_support::expect_page_alike(reference, page, what,
                                     testing_support::scratch_path(name + "-differences.ppm"),
                                     left_out);
}

void expect_svg_parses(const std::string& path) {
  if (!testing_support::have_program("xmllint")) {
    std::fprintf(stderr, "note: xmllint (libxml2-utils) is not installed; SVG check skipped\n");
    return;
  }
  std::string out, err;
  EXPECT_EQ(testing_support::run_command("xmllint --noout '" + path + "'", "", out, err), 0)
      << path << "\n" << err;
}

// Regions given in pixels at 150 dots per inch, at another resolution.
std::vector<testing_support::Region> at_resolution(const std::vector<testing_support::Region>& r,
                                                   int dpi) {
  std::vector<testing_support::Region> out;
  for (const auto& g : r)
    out.push_back({g.x0 * dpi / kDpi, g.y0 * dpi / kDpi, (g.x1 * dpi + kDpi - 1) / kDpi,
                   (g.y1 * dpi + kDpi - 1) / kDpi});
  return out;
}

// Draws `body` in the four formats and compares every page of the PDF and
// PNG documents with the PostScript page.
void expect_same_pages(const std::string& stem, const std::function<void()>& body,
                       const std::vector<testing_support::Region>& left_out = {}) {
  const Documents d = draw_in_every_format(stem, body);
  testing_support::expect_ghostscript_accepts(d.ps);
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  const auto reference = testing_support::render_pages(d.ps, kDpi);
  const auto unsnapped = testing_support::render_pages(testing_support::unsnapped_copy(d.ps), kPdfDpi);
  const auto pdf = testing_support::render_pages(d.pdf, kPdfDpi);
  ASSERT_FALSE(reference.empty());
  ASSERT_EQ(unsnapped.size(), reference.size());
  ASSERT_EQ(pdf.size(), reference.size()) << d.pdf;
  for (std::size_t i = 0; i < reference.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    expect_alike(unsnapped[i], pdf[i], stem + " page " + std::to_string(n) + " PDF",
                 at_resolution(left_out, kPdfDpi));
    const auto png = testing_support::read_png(page_file(d.png, n));
    ASSERT_TRUE(png.has_value()) << page_file(d.png, n);
    expect_alike(reference[i], *png, stem + " page " + std::to_string(n) + " PNG",
                 at_resolution(left_out, kDpi));
    expect_svg_parses(page_file(d.svg, n));
  }
  EXPECT_FALSE(std::filesystem::exists(page_file(d.png, static_cast<int>(reference.size()) + 1)));
}

TEST(OutputFormatPages, DecorationsGallery) {
  // The footer names the document, whose extension differs: the bottom
  // 1.5 cm of the sheet (rows 1665 to 1754 at 150 dots per inch) is left out.
  expect_same_pages("gallery", gallery::draw_decorations_page, {{0, 1665, 1240, 1754}});
}
TEST(OutputFormatPages, SymbolGallery) { expect_same_pages("symbols", gallery::draw_symbols_page); }
TEST(OutputFormatPages, ColourMaps) { expect_same_pages("colour-maps", gallery::draw_colour_maps_page); }
TEST(OutputFormatPages, AxesPage) { expect_same_pages("axes", gallery::draw_axes_page); }
TEST(OutputFormatPages, FontsShapesLandscapeAndQuickPlots) {
  expect_same_pages("formats", gallery::draw_formats_pages);
}

#endif

}  // namespace
