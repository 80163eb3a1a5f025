// PDF, SVG and PNG documents: the name chooses the format, the pages land in
// the files they should, and each page looks like the PostScript page drawn
// by the same calls. The look is checked by rendering the PostScript and the
// PDF with Ghostscript and comparing them, and the PNG page, pixel by pixel
// (see kPageTolerance in tests/support/page_pictures.hpp for what counts as
// a difference).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/document_fixture.hpp"
#include "graphics/driver/driver.hpp"
#include "graphics/fatal_message.hpp"
#include "graphics/gallery_pages.hpp"
#include "support/page_pictures.hpp"

namespace {

using peltalib::driver::Format;
using testing_support::Picture;

// The choice rests on the last extension alone, whatever its case and with trailing blanks
// ignored. "fig.pdf.ps" is PostScript because .ps comes last, "pdf" has no dot and so no
// extension, and "fig.pdfx" matches nothing. A name without a known extension falls back to
// PostScript and is not refused.
TEST(OutputFormat, TheEndOfTheNameChoosesIt) {
  struct Case {
    const char* name;
    Format format;
  };
  const Case cases[] = {
      {"fig.pdf", Format::pdf},           {"fig.PDF", Format::pdf},
      {"a/b.Svg", Format::svg},           {"fig.png   ", Format::png},
      {"fig.ps", Format::postscript},     {"fig", Format::postscript},
      {"fig.pdf.ps", Format::postscript}, {"pdf", Format::postscript},
      {"fig.PS", Format::postscript},     {"fig.pdfx", Format::postscript},
      {"fig.eps", Format::eps},           {"fig.eps.ps", Format::postscript},
  };
  for (const auto& c : cases) EXPECT_EQ(peltalib::driver::format_for(c.name), c.format) << c.name;
}

// Parentheses and backslashes must come back single although the PostScript string escapes them,
// trailing blanks are dropped, and bytes above 127 pass through unchanged.
TEST(OutputFormat, ShownTextIsThePostScriptStringReadBack) {
  struct Case {
    std::string text, shown;
  };
  // Each "(" is written as two characters, so 127 of them fill 254 of the 255 places. The last
  // place holds the lone backslash of the 128th, which shows nothing; hence 127 and not 128.
  const std::string parens(200, '(');
  const Case cases[] = {
      {"f(x) = a\\b", "f(x) = a\\b"},
      {"trailing   ", "trailing"},
      {"\xe9t\xe9", "\xe9t\xe9"},
      // Escapes take room: 200 "(" become 400 characters, cut at 255 as the
      // PostScript line cuts them, so 127 "(" are shown.
      {parens, std::string(127, '(')},
  };
  for (const auto& c : cases) EXPECT_EQ(peltalib::driver::shown_text(c.text), c.shown) << c.text;
}

#ifndef FIELDPLOT_WITH_CAIRO

// The library ends the process when it stops, so the call runs in a child and the parent looks at
// its exit status and standard error. The whole message is compared, path included, so any change
// of its wording has to be made here too.
TEST(OutputFormatWithoutCairo, PdfNameStopsNamingThePackage) {
  const std::string path = testing_support::scratch_path("fig.pdf");
  const auto r = testing_support::run_in_child([&] {
    peltalib::set_clock_function(graphics_test::fixed_clock);
    peltalib::dopegra_(17, path);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "PELTALIB: cannot write " + path +
                ": PDF documents need the figure library built with cairo (Debian package "
                "libcairo2-dev); this build writes PostScript only (a name ending in .ps)\n");
}

#else

// Opens `name` in the scratch directory, runs `body`, closes; the child's
// result.
testing_support::ChildResult run_named(const std::string& name, const std::function<void()>& body) {
  // The clock is set before the document opens, so whatever the file records of the time is the
  // same in every run. The body runs in the child process: what it stores in captured variables
  // does not reach the test, and results must come back through files or printed output.
  const std::string path = testing_support::scratch_path(name);
  return testing_support::run_in_child([&] {
    peltalib::set_clock_function(graphics_test::fixed_clock);
    peltalib::dopegra_(17, path);
    body();
    peltalib::dclogra_();
  });
}

// A file shorter than n bytes gives a shorter string, so the comparison fails with a readable
// message and nothing is thrown.
std::string magic(const std::string& path, std::size_t n) {
  return testing_support::read_file(path).substr(0, n);
}

// An open document already has its first page, so a new page is started only from the second one
// on. Three numbers drawn must therefore give three pages, which the test below checks by the
// files present and by the absence of a fourth.
void three_pages() {
  for (int page = 1; page <= 3; ++page) {
    if (page > 1) peltalib::dpagnew_();
    peltalib::ppagcha_(2, 2, -1, 1, 1, 0, std::to_string(page));
  }
}

// The extension keeps the case in which it was asked for, and the page number goes in front of it:
// page 2 of "Pages.PNG" is "Pages-2.PNG". The first page keeps the plain name. A PDF holds its
// three pages in one file.
TEST(OutputFormatDocument, AnyCaseOfTheExtensionAndOnePagePerFile) {
  ASSERT_EQ(run_named("Pages.PNG", three_pages).status, 0);
  ASSERT_EQ(run_named("pages.Svg", three_pages).status, 0);
  const auto pdf = run_named("pages.pdf", three_pages);
  ASSERT_EQ(pdf.status, 0);
  EXPECT_NE(pdf.out.find(" : Opening PDF file " + testing_support::scratch_path("pages.pdf") +
                         " (unit 17)"),
            std::string::npos)
      << pdf.out;
  EXPECT_EQ(pdf.out.find("WARNING"), std::string::npos) << pdf.out;
  EXPECT_EQ(magic(testing_support::scratch_path("pages.pdf"), 5), "%PDF-");
  for (const char* file : {"Pages.PNG", "Pages-2.PNG", "Pages-3.PNG"})
    EXPECT_EQ(magic(testing_support::scratch_path(file), 4), "\x89PNG") << file;
  for (const char* file : {"pages.Svg", "pages-2.Svg", "pages-3.Svg"})
    EXPECT_NE(testing_support::read_file(testing_support::scratch_path(file)).find("<svg"),
              std::string::npos)
        << file;
  EXPECT_FALSE(std::filesystem::exists(testing_support::scratch_path("Pages-4.PNG")));
  EXPECT_FALSE(std::filesystem::exists(testing_support::scratch_path("pages.pdf.ps")));
  // The skip comes last on purpose: it returns from the test, so without Ghostscript only the page
  // count is lost and the checks above have already run.
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  EXPECT_EQ(testing_support::render_pages(testing_support::scratch_path("pages.pdf"), 36).size(),
            3u);
}

// The sizes are those of an A4 sheet at 72 dots per inch: 21 cm is 595.28 pixels and 29.7 cm is
// 841.89, rounded to 595 and 842. The second page has them exchanged because its orientation is
// changed after the page is started and before anything is drawn on it.
TEST(OutputFormatDocument, ResolutionOfPngPages) {
  const std::string path = testing_support::scratch_path("low.png");
  const auto r = testing_support::run_in_child([&] {
    // The values read back are printed because the variable lives in the child; the parent finds
    // them in the captured output.
    std::int32_t dpi = 0;
    peltalib::gpagres_(dpi);
    std::printf("default %d\n", dpi);
    peltalib::dpagres_(72);
    peltalib::set_clock_function(graphics_test::fixed_clock);
    // Set before the document opens, and kept by it.
    peltalib::dopegra_(17, path);
    peltalib::dpagppo_(1, 1);
    peltalib::dpagnew_();
    peltalib::dpagfor_("l");
    peltalib::dpagppo_(1, 1);
    peltalib::dclogra_();
    peltalib::gpagres_(dpi);
    std::printf("now %d\n", dpi);
  });
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("default 150\n"), std::string::npos);
  EXPECT_NE(r.out.find("now 72\n"), std::string::npos);
  const auto portrait = testing_support::read_png(testing_support::scratch_path("low.png"));
  const auto landscape = testing_support::read_png(testing_support::scratch_path("low-2.png"));
  ASSERT_TRUE(portrait && landscape);
  EXPECT_EQ(portrait->width, 595);
  EXPECT_EQ(portrait->height, 842);
  EXPECT_EQ(landscape->width, 842);
  EXPECT_EQ(landscape->height, 595);
}

// No document is open here, so the setter itself must check the range. The value 5 lies below the
// lower bound of 10 and stops the program at once, with the offending argument printed ahead of
// the fatal message.
TEST(OutputFormatDocument, ResolutionOutOfRangeIsFatal) {
  const auto r = testing_support::run_in_child([] { peltalib::dpagres_(5); });
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(graphics_test::ends_with(
      r.out, " *** dpagres_: idpi=            5\n" +
                 graphics_test::fatal_tail("dpagres_: idpi must be GE 10 and LE 2400")))
      << r.out;
}

// A page that cannot be drawn at all leaves no file behind, not even an
// empty unfinished one, and the message says so.
TEST(OutputFormatDocument, PageTooLargeForCairoStopsAndLeavesNoFile) {
  const std::string path = testing_support::scratch_path("huge.png");
  // Paper and resolution are set after the document opens but before the first stroke, and still
  // apply to the first page. The pixel counts in the message are those of a sheet of 2384 x 3370
  // points: 2384 * 1200 / 72 = 39733.3 and 3370 * 1200 / 72 = 56166.7, rounded. Both sides exceed
  // the limit of 32767.
  const auto r = run_named("huge.png", [] {
    peltalib::dpaptyp_("A0");
    peltalib::dpagres_(1200);
    peltalib::dpagppo_(1, 1);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "PELTALIB: cannot draw the graphical file " + path +
                       ": a page of 39733 x 56167 pixels at 1200 dots per inch is beyond the "
                       "32767 pixels a side cairo draws; lower the resolution (dpagres_); "
                       "nothing was drawn and no file written for this page\n");
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(std::filesystem::exists(testing_support::scratch_path("huge.partial.png")));
}

// The stop comes from opening the document, before anything is drawn, so a long computation does
// not run to its end only to find that its plot has nowhere to go.
TEST(OutputFormatDocument, UnwritableFileStopsWithTheSystemReason) {
  const auto r = testing_support::run_in_child([] {
    peltalib::set_clock_function(graphics_test::fixed_clock);
    peltalib::dopegra_(17, "/nonexistent-directory/plot.pdf");
  });
  EXPECT_EQ(r.status, 1);
  // The reason names what is missing: the directory, not the file.
  EXPECT_EQ(r.err,
            "PELTALIB: cannot create the graphical file /nonexistent-directory/plot.pdf: "
            "the directory /nonexistent-directory does not exist\n");
}

TEST(OutputFormatDocument, FatalErrorClosesThePdfValidlyUnderItsUnfinishedName) {
  const std::string asked = testing_support::scratch_path("fatal.pdf");
  const std::string path = testing_support::scratch_path("fatal.partial.pdf");
  // A file left by an earlier run would satisfy the checks below even if this run wrote nothing,
  // so it is removed first.
  std::filesystem::remove(path);
  const auto r = testing_support::run_in_child([&] {
    peltalib::set_clock_function(graphics_test::fixed_clock);
    peltalib::dopegra_(17, asked);
    peltalib::dpagppo_(1, 1);
    peltalib::ppagpmo_(5, 5);
    // This invalid orientation is what stops the run. It comes after a line has been drawn, so
    // there is a page to keep, and dclogra_ is never reached: the fatal path has to close the
    // document by itself.
    peltalib::dpagfor_("x");
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "*** error PELTALIB - see outpout\nthe unfinished file is kept as " + path + "\n");
  EXPECT_FALSE(std::filesystem::exists(asked));
  EXPECT_TRUE(
      graphics_test::ends_with(r.out, graphics_test::fatal_tail("dpagfor_: only \"p\" or \"l\"")));
  // The header shows that writing began and the end marker that the PDF was finished. Ghostscript
  // then confirms that the page begun before the error can be rendered.
  const std::string pdf = testing_support::read_file(path);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  EXPECT_EQ(testing_support::render_pages(path, 36).size(), 1u);
}

// The files of an SVG or PNG document take their names together at the
// close: a run that stops on its second page keeps both pages unfinished and
// leaves the files already there alone; a complete run replaces them and
// leaves no temporary file behind.
TEST(OutputFormatDocument, PagesTakeTheirNamesTogetherAtTheClose) {
  namespace fs = std::filesystem;
  const std::string dir = testing_support::scratch_path("together");
  fs::remove_all(dir);
  fs::create_directories(dir);
  const auto in_dir = [&](const char* name) { return dir + "/" + name; };
  // Both final names exist beforehand with a content no PNG could have, so it is plain afterwards
  // whether a run replaced them.
  for (const char* name : {"keep.png", "keep-2.png"}) {
    testing_support::write_file(in_dir(name), "old");
  }
  const auto two_pages = [&](bool fail) {
    return testing_support::run_in_child([&] {
      peltalib::set_clock_function(graphics_test::fixed_clock);
      peltalib::dopegra_(17, in_dir("keep.png"));
      peltalib::ppagcha_(2, 2, -1, 1, 1, 0, "1");
      peltalib::dpagnew_();
      peltalib::ppagcha_(2, 2, -1, 1, 1, 0, "2");
      // The stop falls after both pages are drawn and before the close. Page 1 is complete by
      // then, yet it must not have taken its final name, or the set would mix a new first page
      // with an old second one.
      if (fail) peltalib::dpagfor_("x");
      peltalib::dclogra_();
    });
  };
  const auto stopped = two_pages(true);
  EXPECT_EQ(stopped.status, 1);
  EXPECT_EQ(stopped.err,
            "*** error PELTALIB - see outpout\n"
            "the unfinished file is kept as " +
                in_dir("keep.partial.png") + "; " + in_dir("keep.png") +
                " is left as it was\n"
                "the unfinished file is kept as " +
                in_dir("keep-2.partial.png") + "; " + in_dir("keep-2.png") +
                " is left as it was\n");
  for (const char* name : {"keep.png", "keep-2.png"})
    EXPECT_EQ(testing_support::read_file(in_dir(name)), "old") << name;
  for (const char* name : {"keep.partial.png", "keep-2.partial.png"})
    EXPECT_EQ(magic(in_dir(name), 4), "\x89PNG") << name;

  // The complete run has to come second: the stopped run needs the old files still in place, and
  // this one has to replace them.
  ASSERT_EQ(two_pages(false).status, 0);
  for (const char* name : {"keep.png", "keep-2.png"})
    EXPECT_EQ(magic(in_dir(name), 4), "\x89PNG") << name;
  // Directory order is unspecified, hence the sort; "-" comes before "." in ASCII, which puts
  // keep-2 first. The two partial files in the expected list were kept by the stopped run. The
  // list is exact, so any further file left by the complete run would fail the test.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"keep-2.partial.png", "keep-2.png", "keep.partial.png",
                                            "keep.png"}));
}

// Both runs use the same name, so the first result is read before the second run writes over it.
// Equal bytes would also be found if no time were recorded at all; the search for the digits of
// the fixed clock shows that it does reach the file.
TEST(OutputFormatDocument, PdfDependsOnTheLibraryClockAlone) {
  const auto body = [] { peltalib::ppagcha_(2, 2, -1, 1, 1, 0, "same"); };
  ASSERT_EQ(run_named("same.pdf", body).status, 0);
  const std::string first = testing_support::read_file(testing_support::scratch_path("same.pdf"));
  ASSERT_EQ(run_named("same.pdf", body).status, 0);
  EXPECT_EQ(testing_support::read_file(testing_support::scratch_path("same.pdf")), first);
  EXPECT_NE(first.find("20261205070409"), std::string::npos);  // the fixed clock
}

TEST(OutputFormatDocument, EveryFontIsEmbedded) {
  // Each font gets its own row, 0.6 cm above the one before for characters 0.4 cm high, so the
  // last stands at 25.8 cm. The accented letters are single bytes above 127 and make each font
  // show more than plain ASCII.
  const auto r = run_named("fonts.pdf", [] {
    for (std::int32_t n = 1; n <= 43; ++n) {
      peltalib::dfonnum_(n);
      peltalib::ppagcha_(1, 0.6f * static_cast<float>(n), -1, 0.4f, 0.4f, 0, "Abc \xe9\xe0\xfc");
    }
  });
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("WARNING"), std::string::npos) << r.out;
  if (!testing_support::have_program("pdffonts")) GTEST_SKIP() << "pdffonts is not installed";
  std::string out, err;
  ASSERT_EQ(testing_support::run_command(
                "pdffonts '" + testing_support::scratch_path("fonts.pdf") + "'", "", out, err),
            0)
      << err;
  const auto lines = testing_support::split_lines(out);
  // The 43 fonts are 35 faces (Arial is Nimbus Sans, as Helvetica; the
  // Letter Gothic faces are Nimbus Mono, as Courier). A face may come in
  // two subsets (the Symbol glyphs whose characters a simple font encodes,
  // and the others).
  std::set<std::string> faces;
  // The first two lines of pdffonts are its column titles and a rule. A subset is listed as a tag,
  // "+" and the face name, and the part after the "+" is kept. Without a "+", find gives npos,
  // npos + 1 wraps to 0 and the whole name is taken.
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const std::string name = lines[i].substr(0, lines[i].find(' '));
    faces.insert(name.substr(name.find('+') + 1));
  }
  EXPECT_EQ(faces.size(), 35u) << out;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    std::istringstream in(lines[i]);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    // Columns are counted from the end because the font type may be one word or several. The last
    // five words are embedded, subset, unicode and the two numbers of the object ID. Name, a
    // one-word type and the encoding bring the least to eight, and the assertion also keeps the
    // unsigned subtractions below from wrapping.
    ASSERT_GE(words.size(), 8u) << lines[i];
    EXPECT_EQ(words[words.size() - 5], "yes") << "not embedded: " << lines[i];
    EXPECT_EQ(words[words.size() - 4], "yes") << "not a subset: " << lines[i];
  }
}

using testing_support::kPdfDpi;
// The PNG comparison is made at this resolution, and the regions to leave out are given in its
// pixels.
constexpr int kDpi = testing_support::kPngDpi;

// Paths, not contents. For SVG and PNG it is the path of the first page; page_file derives the
// others from it.
struct Documents {
  std::string ps, pdf, svg, png;
};

// The same drawing as four documents, "<stem>.ps" and so on.
Documents draw_in_every_format(const std::string& stem, const std::function<void()>& body) {
  Documents d;
  // The body is run once per format, each time as a document of its own, so it must draw the same
  // thing on every call. The checks are EXPECT because gtest's ASSERT macros return without a
  // value and cannot be used in a function that returns one.
  for (const char* ext : {".ps", ".pdf", ".svg", ".png"}) {
    const auto run = graphics_test::run_document(stem + ext, body);
    EXPECT_EQ(run.child.status, 0) << ext << "\n" << run.child.out << run.child.err;
    EXPECT_EQ(run.child.out.find("WARNING"), std::string::npos) << ext << "\n" << run.child.out;
    // A std::string makes the comparisons below compare characters; between two char pointers they
    // would compare addresses.
    const std::string e(ext);
    (e == ".ps" ? d.ps : e == ".pdf" ? d.pdf : e == ".svg" ? d.svg : d.png) = run.path;
  }
  return d;
}

// Page n's file of an SVG or PNG document.
std::string page_file(const std::string& first, int n) {
  // The 4 is the length of ".png" or ".svg", so this does not work for ".ps". For n = 2,
  // "axes.png" becomes "axes-2.png".
  if (n == 1) return first;
  return first.substr(0, first.size() - 4) + "-" + std::to_string(n) +
         first.substr(first.size() - 4);
}

void expect_alike(const Picture& reference, const Picture& page, const std::string& what,
                  const std::vector<testing_support::Region>& left_out) {
  // The description doubles as the name of the picture of differences, with its blanks replaced:
  // "axes page 1 PDF" gives "axes-page-1-PDF-differences.ppm".
  std::string name = what;
  for (char& c : name)
    if (c == ' ') c = '-';
  testing_support::expect_page_alike(
      reference, page, what, testing_support::scratch_path(name + "-differences.ppm"), left_out);
}

void expect_svg_parses(const std::string& path) {
  // The skip returns from this helper only. The calling test goes on with its other pages, though
  // gtest reports it as skipped.
  if (!testing_support::have_program("xmllint"))
    GTEST_SKIP() << "xmllint (libxml2-utils) is not installed: " << path << " not checked";
  std::string out, err;
  EXPECT_EQ(testing_support::run_command("xmllint --noout '" + path + "'", "", out, err), 0)
      << path << "\n"
      << err;
}

// Regions given in pixels at 150 dots per inch, at another resolution.
std::vector<testing_support::Region> at_resolution(const std::vector<testing_support::Region>& r,
                                                   int dpi) {
  // The near edges are rounded down and the far edges up, so a scaled region never covers less
  // than the original. At 72 dots per inch, rows 1665 to 1754 become 799 (from 799.2) to 842 (from
  // 841.92). At kDpi itself the numbers are unchanged.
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
  // Two renderings of the PostScript serve as references: the document as written, at the PNG
  // resolution, for the PNG pages, and the copy made by unsnapped_copy, at the PDF resolution, for
  // the PDF pages. Each must have the resolution of the page it is compared with.
  const auto reference = testing_support::render_pages(d.ps, kDpi);
  const auto unsnapped =
      testing_support::render_pages(testing_support::unsnapped_copy(d.ps), kPdfDpi);
  const auto pdf = testing_support::render_pages(d.pdf, kPdfDpi);
  // Without pages the loop below would run zero times and the test would pass having compared
  // nothing. The equal counts also keep the indexing by i within all three vectors.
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
  // A PNG file numbered one past the last page would mean that the PNG document has more pages
  // than the PostScript one.
  EXPECT_FALSE(std::filesystem::exists(page_file(d.png, static_cast<int>(reference.size()) + 1)));
}

// The threshold catches what a reader would see: each fault below, made on
// purpose in the PNG page of a small drawing, puts more differing pixels in
// a tile than the comparison of the pages allows, while the faithful page
// stays within it.
enum class Fault { none, missing_line, wrong_colour, glyph_moved, image_upside_down };

// Each fault changes one value and leaves all other calls as they are, so a difference from the
// reference comes from that fault alone. For missing_line the stroke from (3, 20) goes to (3, 22)
// and not to (15, 22): the long sloping line is gone and a short vertical one stands there.
void fault_page(Fault fault) {
  peltalib::dlinwid_(2);
  peltalib::dpagppo_(3, 20);
  peltalib::ppagpmo_(fault == Fault::missing_line ? 3.0f : 15.0f, 22);
  // Blue changed by 0.3 of its range.
  peltalib::dlinrgb_(0.2f, 0.6f, fault == Fault::wrong_colour ? 0.8f : 0.5f);
  peltalib::dfilzon_();
  peltalib::dpagppo_(3, 10);
  peltalib::ppagpmo_(6, 10);
  peltalib::ppagpmo_(6, 13);
  peltalib::ppagpmo_(3, 13);
  peltalib::pfilzon_();
  peltalib::dlincol_("n");
  // Two pixels at 150 dots per inch to the right.
  const float dx = fault == Fault::glyph_moved ? 2.0f * 2.54f / 150.0f : 0.0f;
  peltalib::ppagcha_(10.0f + dx, 16, 0, 0.6f, 0.6f, 0.0f, "Leaf");
  constexpr std::int32_t nx = 4, ny = 3;
  // Pixels are stored row by row, with the colour packed as 65536 * red + 256 * green + blue. Red
  // depends on the row and green on the column, so a flip changes the picture: the pixel at row 0,
  // column 1 is 15400 as drawn, and 10501160 upside down, where it takes the red 160 of row 2. The
  // middle row is the same either way.
  std::vector<std::int32_t> image(nx * ny);
  for (std::int32_t row = 0; row < ny; ++row)
    for (std::int32_t col = 0; col < nx; ++col) {
      const std::int32_t shown = fault == Fault::image_upside_down ? ny - 1 - row : row;
      image[static_cast<std::size_t>(row * nx + col)] =
          65536 * (80 * shown) + 256 * (60 * col) + 40;
    }
  peltalib::ppagima_(12, 8, 0, 4, 3, 0, image, nx, ny);
}

// All cases are compared with one PostScript page drawn without a fault. The faithful PNG must
// stay within the limit and each faulty one exceed it, so a change of tolerance or limit that is
// too strict or too lax fails here.
TEST(OutputFormatPages, TheThresholdCatchesWhatAReaderSees) {
  const auto reference_run =
      graphics_test::run_document("fault.ps", [] { fault_page(Fault::none); });
  ASSERT_EQ(reference_run.child.status, 0);
  testing_support::expect_ghostscript_accepts(reference_run.path);
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  const auto reference = testing_support::render_pages(reference_run.path, kDpi);
  ASSERT_EQ(reference.size(), 1u);
  struct Case {
    Fault fault;
    const char* name;
  };
  const Case cases[] = {{Fault::none, "none"},
                        {Fault::missing_line, "missing-line"},
                        {Fault::wrong_colour, "wrong-colour"},
                        {Fault::glyph_moved, "glyph-moved"},
                        {Fault::image_upside_down, "image-upside-down"}};
  for (const auto& c : cases) {
    const auto run = graphics_test::run_document(std::string("fault-") + c.name + ".png",
                                                 [&] { fault_page(c.fault); });
    ASSERT_EQ(run.child.status, 0) << c.name;
    const auto png = testing_support::read_png(run.path);
    ASSERT_TRUE(png.has_value()) << c.name;
    // The verdict uses the worst tile and not the total, so a small fault confined to one place is
    // not diluted by the rest of the page.
    const auto d =
        testing_support::compare_pictures(reference[0], *png, testing_support::kPageTolerance);
    if (c.fault == Fault::none)
      EXPECT_LE(d.worst_tile, testing_support::kPageTileLimit) << c.name;
    else
      EXPECT_GT(d.worst_tile, testing_support::kPageTileLimit) << c.name;
    std::printf("fault %s: %d differing pixels, at most %d in a tile\n", c.name, d.differing,
                d.worst_tile);
  }
}

// At 150 dots per inch 1.5 cm is 88.6 pixels, taken as 89 rows: 1754 - 89 = 1665. The region spans
// the full width of 1240 pixels and is scaled by at_resolution for the PDF comparison.
TEST(OutputFormatPages, DecorationsGallery) {
  // The footer names the document, whose extension differs: the bottom
  // 1.5 cm of the sheet (rows 1665 to 1754 at 150 dots per inch) is left out.
  expect_same_pages("gallery", gallery::draw_decorations_page, {{0, 1665, 1240, 1754}});
}
TEST(OutputFormatPages, SymbolGallery) { expect_same_pages("symbols", gallery::draw_symbols_page); }
TEST(OutputFormatPages, ColourMaps) {
  expect_same_pages("colour-maps", gallery::draw_colour_maps_page);
}
TEST(OutputFormatPages, AxesPage) { expect_same_pages("axes", gallery::draw_axes_page); }
TEST(OutputFormatPages, FontsShapesLandscapeAndQuickPlots) {
  expect_same_pages("formats", gallery::draw_formats_pages);
}

#endif

}  // namespace
