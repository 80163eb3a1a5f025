// The demo page (the bundled example) drawn by the real binary in each
// format: the PDF and PNG pages look like the PostScript page (compared as
// the figure library's own pages are, see tests/graphics/driver), the PDF
// embeds every font, the SVG is XML, and the run report names the format.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "support/page_pictures.hpp"
#include "support/test_support.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kExampleStem = "FL_BXZ_160160160_m20_AKp";

struct PlotRun {
  int status = -1;
  std::string out, err;
};

// The example copied into the scratch directory and drawn there with the
// plotter's arguments `args`.
PlotRun plot_example(const std::string& args) {
  const std::string dir = testing_support::scratch_dir();
  const std::string name = std::string(kExampleStem) + ".dat";
  if (!fs::exists(dir + "/" + name))
    fs::copy_file(std::string(FIELDPLOT_SOURCE_DIR) + "/examples/" + name, dir + "/" + name);
  PlotRun r;
  r.status = testing_support::run_command("cd '" + dir + "' && " + PLOT_FIELD_LINES_XZ + " " + args,
                                          name + "\n", r.out, r.err);
  return r;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

TEST(OutputFormatOption, UnknownFormatIsAUsageError) {
  const PlotRun r = plot_example("-f jpg");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--format: \"jpg\" is not one of ps, eps, pdf, svg, png"), std::string::npos)
      << r.err;
  EXPECT_EQ(r.out, "");
}

#ifdef FIELDPLOT_WITH_CAIRO

TEST(OutputFormatDemoPage, EveryFormatDrawsTheSamePage) {
  const PlotRun ps = plot_example("");
  ASSERT_EQ(ps.status, 0) << ps.err;
  const std::string stem = testing_support::scratch_path(kExampleStem);
  for (const char* format : {"pdf", "svg", "png"}) {
    const PlotRun r = plot_example(std::string("-f ") + format);
    ASSERT_EQ(r.status, 0) << format << "\n" << r.err;
    EXPECT_EQ(r.err, "") << format;
    // The report is the PostScript one but for the kind and name of the file.
    std::string kind = format;
    for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(
        testing_support::mask_clock(r.out),
        replaced(replaced(testing_support::mask_clock(ps.out), "PostScript file", kind + " file"),
                 std::string(kExampleStem) + ".ps", std::string(kExampleStem) + "." + format))
        << format;
  }
  testing_support::expect_ghostscript_accepts(stem + ".ps");

  // The SVG is XML; the PDF embeds every font it uses.
  if (!testing_support::have_program("xmllint") || !testing_support::have_program("pdffonts"))
    GTEST_SKIP() << "xmllint (libxml2-utils) or pdffonts (poppler-utils) is not installed";
  {
    std::string out, err;
    EXPECT_EQ(testing_support::run_command("xmllint --noout '" + stem + ".svg'", "", out, err), 0)
        << err;
  }
  {
    std::string out, err;
    ASSERT_EQ(testing_support::run_command("pdffonts '" + stem + ".pdf'", "", out, err), 0) << err;
    const auto lines = testing_support::split_lines(out);
    ASSERT_GT(lines.size(), 2u) << out;  // a heading, a rule, then a line per font
    for (std::size_t i = 2; i < lines.size(); ++i) {
      std::istringstream in(lines[i]);
      std::vector<std::string> words;
      for (std::string w; in >> w;) words.push_back(w);
      // name, type, encoding, emb, sub, uni, object number and generation
      ASSERT_GE(words.size(), 8u) << lines[i];
      EXPECT_EQ(words[words.size() - 5], "yes") << "not embedded: " << lines[i];
    }
  }

  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  // The title names the document, whose extension differs: its band (rows
  // 290 to 350 at 150 dots per inch) is left out.
  const std::vector<testing_support::Region> title = {{0, 290, 1240, 350}};
  using testing_support::kPdfDpi, testing_support::kPngDpi;
  const auto reference = testing_support::render_pages(stem + ".ps", kPngDpi);
  ASSERT_EQ(reference.size(), 1u);
  const auto png = testing_support::read_png(stem + ".png");
  ASSERT_TRUE(png.has_value());
  testing_support::expect_page_alike(reference[0], *png, "demo page PNG",
                                     stem + "-PNG-differences.ppm", title);
  const auto unsnapped =
      testing_support::render_pages(testing_support::unsnapped_copy(stem + ".ps"), kPdfDpi);
  const auto pdf = testing_support::render_pages(stem + ".pdf", kPdfDpi);
  ASSERT_EQ(unsnapped.size(), 1u);
  ASSERT_EQ(pdf.size(), 1u);
  std::vector<testing_support::Region> pdf_title;
  for (const auto& r : title)
    pdf_title.push_back({r.x0 * kPdfDpi / kPngDpi, r.y0 * kPdfDpi / kPngDpi,
                         (r.x1 * kPdfDpi + kPngDpi - 1) / kPngDpi,
                         (r.y1 * kPdfDpi + kPngDpi - 1) / kPngDpi});
  testing_support::expect_page_alike(unsnapped[0], pdf[0], "demo page PDF",
                                     stem + "-PDF-differences.ppm", pdf_title);
}

// The SVG page of the example: its titles and labels are text elements a
// reader can search, and the page renders in librsvg as the PostScript page
// does (the texts aside, which librsvg places word by word; the
// figure library's SVG tests compare them in Chromium).
TEST(OutputFormatDemoPage, SvgTitlesAndLabelsAreTextAndThePageRendersAlike) {
  const PlotRun ps = plot_example("--legend");
  const PlotRun svg = plot_example("--legend -f svg");
  ASSERT_EQ(ps.status, 0) << ps.err;
  ASSERT_EQ(svg.status, 0) << svg.err;
  const std::string stem = testing_support::scratch_path(kExampleStem);
  const std::string page = testing_support::read_file(stem + ".svg");
  std::vector<std::string> texts;
  const std::regex element("<text[^>]*>(.*?)</text>"), tag("<[^>]*>");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), element);
       it != std::sregex_iterator(); ++it)
    texts.push_back(std::regex_replace((*it)[1].str(), tag, ""));
  for (const char* wanted :
       {"X GSM", "Z GSM", "theta=-20.0", "FL_BXZ_160160160_m20_AKp.svg", "-10"}) {
    EXPECT_TRUE(
        std::any_of(texts.begin(), texts.end(),
                    [&](const std::string& t) { return t.find(wanted) != std::string::npos; }))
        << wanted << " is not the text of a text element";
  }
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  using testing_support::kPdfDpi;
  const auto reference = testing_support::render_pages(
      testing_support::textless_copy(testing_support::unsnapped_copy(stem + ".ps")), kPdfDpi);
  ASSERT_EQ(reference.size(), 1u);
  testing_support::write_file(stem + "-textless.svg",
                              std::regex_replace(page, std::regex("<text[^>]*>.*?</text>\n"), ""));
  std::string why;
  const auto rendered = testing_support::render_svg_with_rsvg(
      stem + "-textless.svg", kPdfDpi, reference[0].width, reference[0].height, why);
  if (!rendered) GTEST_SKIP() << why;
  // Lines thinner than a pixel: see kSvgTileLimit in tests/graphics/driver.
  testing_support::expect_page_alike(reference[0], *rendered, "demo page SVG in librsvg",
                                     stem + "-SVG-differences.ppm", {}, 32);
}

// --crop and --size shape the SVG page as they shape the PDF page: the
// same size (the SVG's in hundredths of a point), a valid document. The
// title is given: the page's name differs, and so would its glyphs' ink.
TEST(OutputFormatDemoPage, CroppedAndSlideSvgPagesAreThePdfPagesSize) {
  if (!testing_support::have_program("pdfinfo")) GTEST_SKIP() << "poppler-utils is not installed";
  const std::regex pdf_size("Page size: +([0-9.]+) x ([0-9.]+) pts");
  const std::regex svg_size("<svg [^>]* width=\"([0-9.]+)pt\" height=\"([0-9.]+)pt\"");
  for (const char* option : {"--title Figure --crop", "--title Figure --size 25.4,14.29"}) {
    SCOPED_TRACE(option);
    ASSERT_EQ(plot_example(std::string(option) + " -o framed.pdf").status, 0);
    const PlotRun svg = plot_example(std::string(option) + " -o framed.svg");
    ASSERT_EQ(svg.status, 0) << svg.err;
    EXPECT_EQ(svg.err, "");
    const std::string path = testing_support::scratch_path("framed.svg");
    std::string info, err;
    testing_support::run_command("pdfinfo '" + testing_support::scratch_path("framed.pdf") + "'",
                                 "", info, err);
    const std::string page = testing_support::read_file(path);
    std::smatch p, v;
    ASSERT_TRUE(std::regex_search(info, p, pdf_size)) << info;
    ASSERT_TRUE(std::regex_search(page, v, svg_size)) << page.substr(0, 400);
    EXPECT_NEAR(std::stod(v[1]), std::stod(p[1]), 0.01);
    EXPECT_NEAR(std::stod(v[2]), std::stod(p[2]), 0.01);
    // Well short of the A4 sheet's 842 points.
    EXPECT_LT(std::stod(v[2]), 700.0);
    if (testing_support::have_program("xmllint")) {
      std::string out;
      EXPECT_EQ(testing_support::run_command("xmllint --noout '" + path + "'", "", out, err), 0)
          << err;
    }
  }
  EXPECT_NE(testing_support::read_file(testing_support::scratch_path("framed.svg"))
                .find(" width=\"720pt\" height=\"405.07pt\" "),
            std::string::npos);
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  testing_support::expect_ghostscript_accepts(testing_support::scratch_path("framed.pdf"));
}

#endif

}  // namespace
