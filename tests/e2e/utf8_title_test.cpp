// A title typed in UTF-8 (as terminals and files give it) draws its Latin-1
// characters in every format: the page is the page of the same title in
// Latin-1 bytes, the PDF's text extracts as typed, and a character beyond
// Latin-1 is drawn as "?" with a warning naming it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;

constexpr const char* kUtf8 = "Champ magn\xC3\xA9tique \xC3\xA0 \xC3\x98rsted";
constexpr const char* kLatin1 = "Champ magn\xE9tique \xE0 \xD8rsted";

struct TitledPage {
  int status = -1;
  std::string out, err, document;
};

// The example's page with `title`, written as page.EXT in a directory of
// its own (`tag`).
TitledPage draw(const std::string& tag, const std::string& title, const std::string& ext) {
  const std::string dir = testing_support::scratch_dir() + "/" + tag;
  fs::create_directories(dir);
  const std::string name = "FL_BXZ_160160160_m20_AKp.dat";
  fs::copy_file(std::string(FIELDPLOT_SOURCE_DIR) + "/examples/" + name, dir + "/" + name,
                fs::copy_options::overwrite_existing);
  TitledPage r;
  r.document = dir + "/page." + ext;
  r.status =
      testing_support::run_command("cd '" + dir + "' && " + PLOT_FIELD_LINES_XZ + " --title '" +
                                       title + "' -o page." + ext + " " + name,
                                   "", r.out, r.err);
  return r;
}

TEST(Utf8Title, PostScriptPageIsThatOfTheLatin1Title) {
  const TitledPage utf8 = draw("ps-utf8", kUtf8, "ps");
  const TitledPage latin1 = draw("ps-latin1", kLatin1, "ps");
  ASSERT_EQ(utf8.status, 0) << utf8.err;
  ASSERT_EQ(latin1.status, 0) << latin1.err;
  EXPECT_EQ(utf8.err, "");
  const std::string ps = read_file(utf8.document);
  EXPECT_NE(ps.find(std::string("(") + kLatin1 + ")"), std::string::npos);
  EXPECT_EQ(testing_support::mask_clock(ps),
            testing_support::mask_clock(read_file(latin1.document)));
  testing_support::expect_ghostscript_accepts(utf8.document);
}

TEST(Utf8Title, CharacterBeyondLatin1IsDrawnAsAQuestionMarkWithAWarning) {
  const TitledPage arrow = draw("arrow", "B \xE2\x86\x92 0", "ps");
  const TitledPage question = draw("question", "B ? 0", "ps");
  ASSERT_EQ(arrow.status, 0) << arrow.err;
  const std::string warning =
      "\n PELTALIB: *** WARNING ppagcha_: \"\xE2\x86\x92\" (U+2192) is not in the fonts' Latin-1 "
      "set, drawn as \"?\"\n";
  std::string out = arrow.out;
  const std::size_t at = out.find(warning);
  ASSERT_NE(at, std::string::npos) << out;
  out.erase(at, warning.size());
  EXPECT_EQ(testing_support::mask_clock(out), testing_support::mask_clock(question.out));
  EXPECT_EQ(testing_support::mask_clock(read_file(arrow.document)),
            testing_support::mask_clock(read_file(question.document)));
}

#ifdef FIELDPLOT_WITH_CAIRO

TEST(Utf8Title, PdfTextExtractsAsTyped) {
  if (!testing_support::have_program("pdftotext"))
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  const TitledPage r = draw("pdf", kUtf8, "pdf");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string text, err;
  ASSERT_EQ(
      testing_support::run_command("pdftotext -enc UTF-8 '" + r.document + "' -", "", text, err), 0)
      << err;
  EXPECT_NE(text.find(kUtf8), std::string::npos) << text;
  EXPECT_EQ(text.find("\xC3\x83"), std::string::npos) << text;  // no "Ã" of a double encoding
  testing_support::expect_ghostscript_accepts(r.document);
}

// SVG and PNG pages: the same bytes as for the Latin-1 title.
TEST(Utf8Title, SvgAndPngPagesAreThoseOfTheLatin1Title) {
  for (const std::string ext : {"svg", "png"}) {
    const TitledPage utf8 = draw(ext + "-utf8", kUtf8, ext);
    const TitledPage latin1 = draw(ext + "-latin1", kLatin1, ext);
    ASSERT_EQ(utf8.status, 0) << utf8.err;
    ASSERT_EQ(latin1.status, 0) << latin1.err;
    const std::string page = read_file(utf8.document);
    EXPECT_TRUE(page == read_file(latin1.document)) << ext;
  }
}

#endif

}  // namespace
