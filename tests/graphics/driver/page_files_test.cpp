// What the files of a document take beyond the drawing: EPS with the box of
// its ink, documents drawn into memory, PNG resolution and transparency,
// PDF metadata and text extraction, pages cropped to the ink or fitted to a
// size. The ink of the test page is one filled rectangle of 5 x 7 cm.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "graphics/document_fixture.hpp"
#include "graphics/driver/driver.hpp"
#include "support/test_support.hpp"

#ifdef FIELDPLOT_WITH_CAIRO
#include <cairo.h>
#endif

namespace {

using peltalib::driver::Format;

// Edges of the test rectangle in points, without the page origin. The tests use only their
// differences, which no origin changes: 141.73 points wide and 198.43 high.
constexpr double kX0 = 5 * 72 / 2.54, kY0 = 5 * 72 / 2.54, kX1 = 10 * 72 / 2.54,
                 kY1 = 12 * 72 / 2.54;

// Only the four corners are given; pfilzon_ closes and fills the outline. The corners must stay in
// step with the constants above, from which the expected page sizes are computed.
void rectangle_page() {
  peltalib::dfilzon_();
  peltalib::dpagppo_(5, 5);
  peltalib::dpagppo_(10, 5);
  peltalib::dpagppo_(10, 12);
  peltalib::dpagppo_(5, 12);
  peltalib::pfilzon_();
}

// The settings run before the document opens and the body after it, both in a fresh child, so what
// one test sets does not carry over to the next.
testing_support::ChildResult draw(const std::string& name, const std::function<void()>& settings,
                                  const std::function<void()>& body = rectangle_page) {
  const std::string path = testing_support::scratch_path(name);
  return testing_support::run_in_child([&] {
    peltalib::set_clock_function(graphics_test::fixed_clock);
    settings();
    peltalib::dopegra_(17, path);
    body();
    peltalib::dclogra_();
  });
}

// Both streams are joined and the exit status is dropped. A command that fails shows up as text
// not found, and callers print the output with the failure.
std::string command_output(const std::string& command) {
  std::string out, err;
  testing_support::run_command(command, "", out, err);
  return out + err;
}

// The four numbers after `label` in `text`.
std::vector<double> box_after(const std::string& text, const std::string& label) {
  // Only the first occurrence of the label is read. If it is missing, or fewer than four numbers
  // follow, the result is shorter than four, which callers check before indexing. Searching for
  // "%%BoundingBox: " does not hit the high resolution line, where "HiRes" stands after the
  // percent signs.
  const std::size_t at = text.find(label);
  std::vector<double> v;
  if (at == std::string::npos) return v;
  std::istringstream in(text.substr(at + label.size()));
  double d = 0;
  for (int i = 0; i < 4 && in >> d; ++i) v.push_back(d);
  return v;
}

// Runs over the table itself, so a format added there is covered without a change here. Names must
// be unique: the insertion reports false for one already seen. Extensions are tried as listed, and
// in capitals with trailing blanks.
TEST(FormatTable, EveryExtensionChoosesItsFormatAndNoOther) {
  std::set<std::string_view> names;
  for (const auto& entry : peltalib::driver::format_table()) {
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    std::string upper(entry.extension);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(peltalib::driver::format_for("a/fig" + std::string(entry.extension)), entry.format);
    EXPECT_EQ(peltalib::driver::format_for("fig" + upper + "  "), entry.format);
  }
  // The plotter's list is the same table.
  const auto listed = peltalib::output_formats();
  // The sizes are asserted first because the loop indexes both tables with the same i.
  ASSERT_EQ(listed.size(), peltalib::driver::format_table().size());
  for (std::size_t i = 0; i < listed.size(); ++i)
    EXPECT_EQ(listed[i].name, peltalib::driver::format_table()[i].name);
}

TEST(MemoryDocument, HoldsTheBytesTheFileWouldAndCreatesNoFile) {
  const std::string path = testing_support::scratch_path("memory.ps");
  std::filesystem::remove(path);
  const std::string png_path = testing_support::scratch_path("memory.png");
  const auto r = testing_support::run_in_child([&] {
    peltalib::set_clock_function(graphics_test::fixed_clock);
    std::string in_memory;
    {
      // The inner block ends the life of this object before the second run, whose output has to go
      // to a real file. The bytes are copied out before that, since the object is gone afterwards.
      peltalib::MemoryDocument memory;
      peltalib::reset_run_state();
      peltalib::dopegra_(17, path);
      rectangle_page();
      peltalib::dclogra_();
      ASSERT_EQ(memory.files().size(), 1u);
      in_memory = memory.files()[0];
    }
    // This has to be looked at before the second run, which creates the file on purpose.
    if (std::filesystem::exists(path)) std::fputs("file created\n", stderr);
    peltalib::reset_run_state();  // the font command written again, as in a new run
    peltalib::dopegra_(17, path);
    rectangle_page();
    peltalib::dclogra_();
    // Findings made in the child are written to standard error, which the parent requires to be
    // empty at the end; that is how they fail the test.
    if (testing_support::read_file(path) != in_memory) std::fputs("bytes differ\n", stderr);
#ifdef FIELDPLOT_WITH_CAIRO
    // A PNG document has one entry per page in memory, as it has one file per page on disk.
    peltalib::MemoryDocument pages;
    peltalib::dopegra_(17, png_path);
    rectangle_page();
    peltalib::dpagnew_();
    rectangle_page();
    peltalib::dclogra_();
    if (pages.files().size() != 2 || pages.files()[1].substr(0, 4) != "\x89PNG")
      std::fputs("not two PNG pages\n", stderr);
    if (std::filesystem::exists(png_path)) std::fputs("PNG file created\n", stderr);
#endif
  });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

TEST(Eps, OnePageWhoseBoxIsTheInkWithinAPoint) {
  const auto r = draw("ink.eps", [] {});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Opening EPS file"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("WARNING"), std::string::npos) << r.out;
  const std::string eps = testing_support::read_file(testing_support::scratch_path("ink.eps"));
  EXPECT_EQ(eps.substr(0, eps.find('\n')), "%!PS-Adobe-3.0 EPSF-3.0");
  // The box is in the header, once.
  const std::size_t box = eps.find("%%BoundingBox: ");
  // A missing box fails here too: find then returns npos, which is larger than any position.
  EXPECT_LT(box, eps.find("%%EndComments"));
  EXPECT_EQ(eps.find("%%BoundingBox: ", box + 1), std::string::npos);
  const std::vector<double> hires = box_after(eps, "%%HiResBoundingBox: ");
  ASSERT_EQ(hires.size(), 4u);
  // 5 x 7 cm of ink (the page's origin is the library's).
  EXPECT_NEAR(hires[2] - hires[0], kX1 - kX0, 1.0);
  EXPECT_NEAR(hires[3] - hires[1], kY1 - kY0, 1.0);
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  // Ghostscript's bbox device reports on standard error, hence the redirection. It measures the
  // ink independently of the library. The high resolution boxes may differ by a point, while the
  // integer boxes compared last must be equal.
  const std::string gs = command_output("gs -q -dNOPAUSE -dBATCH -sDEVICE=bbox " +
                                        testing_support::scratch_path("ink.eps") + " 2>&1");
  const std::vector<double> inked = box_after(gs, "%%HiResBoundingBox: ");
  ASSERT_EQ(inked.size(), 4u) << gs;
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(hires[i], inked[i], 1.0) << i << "\n" << gs;
  EXPECT_EQ(box_after(eps, "%%BoundingBox: "), box_after(gs, "%%BoundingBox: ")) << gs;
}

// The refusal comes with the request for a second page, when the first is already drawn. The run
// stops before the close, and nothing may appear under the name asked for.
TEST(Eps, ASecondPageIsRefused) {
  const auto r = draw(
      "two.eps", [] {},
      [] {
        rectangle_page();
        peltalib::dpagnew_();
      });
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("an EPS file holds one page"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(testing_support::scratch_path("two.eps")));
}

#ifdef FIELDPLOT_WITH_CAIRO

// PNG stores its integers with the high byte first. The cast to unsigned char keeps a byte above
// 127 from being sign-extended over the bytes already gathered. 11811 is stored as 00 00 2E 23: 46
// * 256 + 35.
std::uint32_t be32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

TEST(PngFile, ResolutionChunkAndTransparentBackground) {
  for (const bool transparent : {false, true}) {
    SCOPED_TRACE(transparent ? "transparent" : "white paper");
    const std::string name = transparent ? "clear.png" : "paper.png";
    const auto r = draw(name, [&] {
      peltalib::dpagres_(300);
      peltalib::dpagtra_(transparent ? 1 : 0);
    });
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string png = testing_support::read_file(testing_support::scratch_path(name));
    // The fixed positions below follow from the PNG layout: 8 bytes of signature, then chunks of
    // length, type, data and CRC, 4 bytes each apart from the data. IHDR has 13 bytes of data from
    // 16 on, with the colour type at 25, so the next chunk's type is at 37 and its data at 41. 300
    // / 0.0254 = 11811.02 dots per metre.
    ASSERT_GT(png.size(), 60u);
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // Colour type: 6 RGBA, 2 RGB.
    EXPECT_EQ(static_cast<int>(png[25]), transparent ? 6 : 2);
    EXPECT_EQ(png.substr(37, 4), "pHYs");
    EXPECT_EQ(be32(png, 41), 11811u);  // 300 dots per inch in dots per metre
    EXPECT_EQ(be32(png, 45), 11811u);
    EXPECT_EQ(png[49], 1);  // the metre
    // The chunk's CRC is what a PNG reader checks: cairo reads it back.
    cairo_surface_t* s =
        cairo_image_surface_create_from_png(testing_support::scratch_path(name).c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    // Cairo keeps each pixel as a 32-bit word with alpha in the top byte. The first one is the top
    // left corner, outside the rectangle. On white paper the top byte is masked out, because a
    // surface without alpha leaves it unused. The pointer is valid only until the surface is
    // destroyed.
    const auto* corner = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
    if (transparent)
      EXPECT_EQ(corner[0] >> 24, 0u);  // no paper
    else
      EXPECT_EQ(corner[0] & 0xffffffu, 0xffffffu);
    cairo_surface_destroy(s);
  }
}

TEST(SvgFile, TransparentPageHasNoPaper) {
  for (const bool transparent : {false, true}) {
    SCOPED_TRACE(transparent ? "transparent" : "white paper");
    const std::string name = transparent ? "clear.svg" : "paper.svg";
    const auto r = draw(name, [&] { peltalib::dpagtra_(transparent ? 1 : 0); });
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string svg = testing_support::read_file(testing_support::scratch_path(name));
    // The drawing itself has no white fill, so this text is present exactly when the paper was
    // painted.
    EXPECT_EQ(svg.find("fill=\"#fff\"/>") != std::string::npos, !transparent);
  }
}

TEST(PdfFile, TitleCreatorAndGreekText) {
  const auto r = draw(
      "meta.pdf",
      [] {
        peltalib::dpagtit_("Champ magnétique");
        peltalib::dpagcre_("plot_field_lines_xz 1.0.0");
      },
      [] {
        peltalib::dfontyp_("Symbol");
        // In the Symbol encoding the bytes a, b and g are alpha, beta and gamma. Finding the Greek
        // letters in the extracted text shows that the PDF maps its glyphs to Unicode and not back
        // to the Latin bytes.
        peltalib::ppagcha_(3, 20, -1, 1, 1, 0, "abg");
      });
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string path = testing_support::scratch_path("meta.pdf");
  if (!testing_support::have_program("pdfinfo")) GTEST_SKIP() << "poppler-utils is not installed";
  const std::string info = command_output("pdfinfo " + path);
  EXPECT_NE(info.find("Champ magnétique"), std::string::npos) << info;
  EXPECT_NE(info.find("plot_field_lines_xz 1.0.0 (PELTALIB V10.0 figure library)"),
            std::string::npos)
      << info;
  EXPECT_NE(command_output("pdftotext " + path + " -").find("αβγ"), std::string::npos);
}

// The page size of a one-page PDF, in points.
std::pair<double, double> pdf_page_size(const std::string& path) {
  const std::string info = command_output("pdfinfo " + path);
  std::smatch m;
  const std::regex size("Page size: +([0-9.]+) x ([0-9.]+) pts");
  // A size of zero fails the callers' comparisons, where reading the unmatched groups would throw.
  // svg_page_size below does the same.
  if (!std::regex_search(info, m, size)) return {0, 0};
  return {std::stod(m[1]), std::stod(m[2])};
}

TEST(CroppedPages, TheInkAndItsMarginOrTheSizeAskedFor) {
  // The margin of 0.2 cm is 5.67 points and is added on each side. The cropped page is therefore
  // 141.73 + 11.34 = 153.07 points wide and 209.77 high.
  const double margin = 72 * 0.2 / 2.54;
  ASSERT_EQ(draw("crop.png",
                 [] {
                   // At 72 dots per inch a pixel is a point, so the PNG's size can be compared
                   // with lengths in points directly.
                   peltalib::dpagres_(72);
                   peltalib::dpagcro_(1);
                 })
                .status,
            0);
  cairo_surface_t* s =
      cairo_image_surface_create_from_png(testing_support::scratch_path("crop.png").c_str());
  EXPECT_NEAR(cairo_image_surface_get_width(s), kX1 - kX0 + 2 * margin, 1.5);
  EXPECT_NEAR(cairo_image_surface_get_height(s), kY1 - kY0 + 2 * margin, 1.5);
  // The ink starts after the margin: the margin is paper, the middle ink.
  const auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
  // Cairo gives the stride in bytes and may pad the rows, so it is turned into 4-byte pixels and
  // used in place of the width. Pixel (2, 2) lies within the 5.67 pixels of margin and (30, 30)
  // well inside the rectangle.
  const int stride = cairo_image_surface_get_stride(s) / 4;
  EXPECT_EQ(px[2 * stride + 2] & 0xffffffu, 0xffffffu);
  EXPECT_EQ(px[30 * stride + 30] & 0xffffffu, 0u);
  cairo_surface_destroy(s);

  if (!testing_support::have_program("pdfinfo")) GTEST_SKIP() << "poppler-utils is not installed";
  ASSERT_EQ(draw("crop.pdf", [] { peltalib::dpagcro_(1); }).status, 0);
  const auto cropped = pdf_page_size(testing_support::scratch_path("crop.pdf"));
  EXPECT_NEAR(cropped.first, kX1 - kX0 + 2 * margin, 1.0);
  EXPECT_NEAR(cropped.second, kY1 - kY0 + 2 * margin, 1.0);
  // A 16:9 slide: the page is the size asked for, the ink scaled to its height.
  ASSERT_EQ(draw("slide.pdf", [] { peltalib::dpagfit_(25.4f, 14.2875f); }).status, 0);
  // 25.4 cm is 720 points and 14.2875 cm is 405. The ink, 198.43 points high, is enlarged to 405 -
  // 2 * 5.67 = 393.66, about 1.98 times, so it touches both margins vertically. Its width becomes
  // about 281 points, and being centred its left and right edges add up to 720.
  const auto slide = pdf_page_size(testing_support::scratch_path("slide.pdf"));
  EXPECT_NEAR(slide.first, 720.0, 0.01);
  EXPECT_NEAR(slide.second, 405.0, 0.01);
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  const std::string gs = command_output("gs -q -dNOPAUSE -dBATCH -sDEVICE=bbox " +
                                        testing_support::scratch_path("slide.pdf") + " 2>&1");
  const std::vector<double> ink = box_after(gs, "%%HiResBoundingBox: ");
  ASSERT_EQ(ink.size(), 4u) << gs;
  EXPECT_NEAR(ink[1], margin, 1.0) << gs;
  EXPECT_NEAR(ink[3], 405.0 - margin, 1.0) << gs;
  EXPECT_NEAR(ink[0] + ink[2], 720.0, 1.0) << gs;  // centred
}

// The native SVG driver writes its page header before the ink is known.
TEST(CroppedPages, SvgPageIsTheInkAndItsMargin) {
  const double margin = 72 * 0.2 / 2.54;
  ASSERT_EQ(draw("crop.svg", [] { peltalib::dpagcro_(1); }).status, 0);
  const std::string svg = testing_support::read_file(testing_support::scratch_path("crop.svg"));
  std::smatch m;
  ASSERT_TRUE(
      std::regex_search(svg, m, std::regex("width=\"([0-9.]+)pt\" height=\"([0-9.]+)pt\"")));
  EXPECT_NEAR(std::stod(m[1]), kX1 - kX0 + 2 * margin, 1.0);
  EXPECT_NEAR(std::stod(m[2]), kY1 - kY0 + 2 * margin, 1.0);
}

// The page's size in points, as its start tag gives it.
std::pair<double, double> svg_page_size(const std::string& svg) {
  std::smatch m;
  if (!std::regex_search(svg, m, std::regex("width=\"([0-9.]+)pt\" height=\"([0-9.]+)pt\"")))
    return {0, 0};
  return {std::stod(m[1]), std::stod(m[2])};
}

TEST(CroppedPages, SvgPageFittedIsTheSizeAskedFor) {
  ASSERT_EQ(draw("slide.svg", [] { peltalib::dpagfit_(25.4f, 14.2875f); }).status, 0);
  const std::string path = testing_support::scratch_path("slide.svg");
  const std::string svg = testing_support::read_file(path);
  EXPECT_NE(svg.find(" width=\"720pt\" height=\"405pt\" "), std::string::npos)
      << svg.substr(0, 400);
  testing_support::expect_well_formed_xml(path);
}

// Two pages of different ink, the first well past the writer's buffer, so
// that its size is written over bytes already in the file.
void two_framed_pages() {
  // The crop setting is made once and holds for both pages. The 3000 strokes stay within the
  // rectangle, x from 5 to 10 and y from 5 to just under 11, so they make the file long without
  // enlarging the ink. The second page is a triangle 2 cm wide and 3 cm high.
  peltalib::dpagcro_(1);
  rectangle_page();
  for (int i = 0; i < 3000; ++i) {
    peltalib::dpagppo_(5.0f + 0.001f * static_cast<float>(i), 5.0f);
    peltalib::ppagpmo_(10.0f, 5.0f + 0.002f * static_cast<float>(i));
  }
  peltalib::dpagnew_();
  peltalib::dfilzon_();
  peltalib::dpagppo_(1, 1);
  peltalib::dpagppo_(3, 1);
  peltalib::dpagppo_(3, 4);
  peltalib::pfilzon_();
}

TEST(CroppedPages, SvgPagesAreTheSameInAFileInMemoryAndThroughAPipe) {
  ASSERT_EQ(draw(
                "framed.svg", [] {}, two_framed_pages)
                .status,
            0);
  const std::string first = testing_support::read_file(testing_support::scratch_path("framed.svg"));
  const std::string second =
      testing_support::read_file(testing_support::scratch_path("framed-2.svg"));
  // Guards the premise of the test: should the first page become shorter than 65536 bytes, it
  // might no longer outgrow the writer's buffer.
  ASSERT_GT(first.size(), std::size_t{1} << 16);
  testing_support::expect_well_formed_xml(testing_support::scratch_path("framed.svg"));
  testing_support::expect_well_formed_xml(testing_support::scratch_path("framed-2.svg"));
  // Each page its own ink and margin.
  const double margin = 72 * 0.2 / 2.54;
  const auto size1 = svg_page_size(first), size2 = svg_page_size(second);
  EXPECT_NEAR(size1.first, kX1 - kX0 + 2 * margin, 1.0);
  EXPECT_NEAR(size1.second, kY1 - kY0 + 2 * margin, 1.0);
  EXPECT_NEAR(size2.first, 2 * 72 / 2.54 + 2 * margin, 1.0);
  EXPECT_NEAR(size2.second, 3 * 72 / 2.54 + 2 * margin, 1.0);

  // In memory: the same bytes.
  const std::string memory1 = testing_support::scratch_path("memory-1.svg"),
                    memory2 = testing_support::scratch_path("memory-2.svg");
  const auto r = testing_support::run_in_child([&] {
    peltalib::set_clock_function(graphics_test::fixed_clock);
    peltalib::MemoryDocument memory;
    // No file of this name is wanted; its extension still selects the SVG format.
    peltalib::dopegra_(17, testing_support::scratch_path("unused.svg"));
    two_framed_pages();
    peltalib::dclogra_();
    if (memory.files().size() != 2) std::fputs("not two pages\n", stderr);
    // The bytes exist only in the child's memory, so they are passed to the parent through files.
    testing_support::write_file(memory1, memory.files().at(0));
    testing_support::write_file(memory2, memory.files().at(1));
  });
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(testing_support::read_file(memory1), first);
  EXPECT_EQ(testing_support::read_file(memory2), second);

  // Through a pipe, whose bytes cannot be written over: the same bytes.
  const std::string fifo = testing_support::scratch_path("piped.svg");
  // mkfifo fails if the name is already taken, for instance by the pipe of an earlier run.
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string piped;
  // Opening a pipe blocks until its other end is opened too, so the reader needs a thread of its
  // own while the child writes.
  std::thread reader([&] { piped = testing_support::read_file(fifo); });
  const auto p = draw(
      "piped.svg", [] {}, two_framed_pages);
  // A reader still waiting for a writer (the run failed before) is let go.
  const int unblock = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  // With O_NONBLOCK the open returns an error when nobody is reading, so this step cannot hang
  // after a run that went well.
  if (unblock >= 0) ::close(unblock);
  // The join comes before the assertions: a failed ASSERT returns from the test, and destroying a
  // thread not yet joined ends the whole program. It also makes the text complete before it is
  // compared. The pipe carries the first page only, as the second has its own name.
  reader.join();
  ASSERT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(piped, first);
}

// A dense page is recorded for its ink in parts: the ink of the first
// part and of the last both count, as on the PDF page recorded whole.
TEST(CroppedPages, DenseSvgPageTakesTheInkOfAllItsParts) {
  // The extremes come from the first stroke, starting at (1, 1), and the last, ending at (19, 26).
  // The 110000 strokes between them stay within x 5 to 5.1 and y 10 to 10.5, so losing either end
  // part would shrink the page visibly.
  const auto dense = [] {
    peltalib::dpagcro_(1);
    peltalib::dpagppo_(1, 1);
    peltalib::ppagpmo_(2, 2);
    for (int i = 0; i < 110000; ++i) {
      const float x = 5.0f + 0.0001f * static_cast<float>(i % 1000);
      peltalib::dpagppo_(x, 10);
      peltalib::ppagpmo_(x, 10.5f);
    }
    peltalib::dpagppo_(18, 25);
    peltalib::ppagpmo_(19, 26);
  };
  ASSERT_EQ(draw(
                "dense.svg", [] {}, dense)
                .status,
            0);
  ASSERT_EQ(draw(
                "dense.pdf", [] {}, dense)
                .status,
            0);
  if (!testing_support::have_program("pdfinfo")) GTEST_SKIP() << "poppler-utils is not installed";
  // The size stands in the start tag, so the first 400 characters are enough and the regular
  // expression does not have to run over a very large string.
  const auto svg = svg_page_size(
      testing_support::read_file(testing_support::scratch_path("dense.svg")).substr(0, 400));
  const auto pdf = pdf_page_size(testing_support::scratch_path("dense.pdf"));
  // The two formats must agree far more closely than either must with the computed size, 521.6 x
  // 720 points, whose tolerance leaves room for the width of the strokes.
  EXPECT_NEAR(svg.first, pdf.first, 0.01);
  EXPECT_NEAR(svg.second, pdf.second, 0.01);
  // From x = 1 to 19 cm and y = 1 to 26 cm, the margin around.
  const double margin = 72 * 0.2 / 2.54;
  EXPECT_NEAR(svg.first, 18 * 72 / 2.54 + 2 * margin, 2.0);
  EXPECT_NEAR(svg.second, 25 * 72 / 2.54 + 2 * margin, 2.0);
}

// Only the width is out of range; one bad side is enough. The call stands among the settings, so
// the run stops before the document is opened.
TEST(CroppedPages, SizeOutOfRangeIsFatal) {
  const auto r = draw("bad.pdf", [] { peltalib::dpagfit_(0.5f, 10.0f); });
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("dpagfit_: width and height must be GE 1 and LE 200 cm, or both 0"),
            std::string::npos)
      << r.out;
}

#endif

}  // namespace
