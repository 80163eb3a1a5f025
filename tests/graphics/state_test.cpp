// The graphics state: text lengths, the values a document starts with, what
// a second document of the same run inherits, versions and the summary.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/document_fixture.hpp"

namespace {

// The length comes back through the second argument. Starting n at -1 shows that the call on
// blanks really writes 0, and the trailing blanks of "ab  " don't count, which leaves 2.
TEST(State, TextLength) {
  std::int32_t n = -1;
  peltalib::cchalen_("    ", n);
  EXPECT_EQ(n, 0);
  peltalib::cchalen_("ab  ", n);
  EXPECT_EQ(n, 2);
  peltalib::cchalen_("", n);
  EXPECT_EQ(n, 0);
  // A text of 256 characters, one above the limit of 255, ends the process with status 1, so the
  // call runs in a child.
  const auto r = testing_support::run_in_child([] {
    std::int32_t len = 0;
    peltalib::cchalen_(std::string(256, 'x'), len);
  });
  EXPECT_EQ(r.status, 1);
  // The search starts at index 1 so that a newline at the very start of the output is not taken
  // for the end of the first line.
  EXPECT_EQ(r.out.substr(0, r.out.find('\n', 1)),
            common::list_text("***probleme avec cchalen, nbc=", 256));
  EXPECT_NE(r.out.find("     cchalen_:nbc GT 255 !!!\n"), std::string::npos);
}

TEST(State, ValuesAfterOpen) {
  const auto run = graphics_test::run_document("open.ps", [] {
    using namespace peltalib;
    std::string paper(9, ' '), map(10, ' ');
    // The buffer keeps its 9 characters, so the expected text below is "A4" followed by seven
    // blanks.
    gpaptyp_(paper);
    common::list_print(pagsiz.tpx, pagsiz.tpy, pagori.popagx, pagori.popagy);
    common::list_print(paper, fonnum.nufon, colmac.comapu.view(), colmap.nbcolu);
    common::list_print(figsiz.rx, figsiz.ry, figori.xz, figori.yz);
    common::list_print(biggra.unifig, grasiz.tgrax, stisiz.tpm, titsiz.ttit);
    common::list_print(stipos.ipmabx, stipos.ipmahx, stipos.ipmagy, stipos.ipmady);
    common::list_print(heafon.ifonh, heapos.ipohea, heapos.dishea, fontes.nbfont);
  });
  const std::string after = run.child.out.substr(run.child.out.find("Begin  page"));
  // The diagonal of the 14 x 7 cm figure, sqrt(245) = 15.65; the expected tgrax, tpm and ttit are
  // its 60th, 120th and 30th parts, about 0.26, 0.13 and 0.52.
  const float unifig = std::sqrt(14.0f * 14.0f + 7.0f * 7.0f);
  // The lines are matched as one block, so their order must follow the list_print calls above.
  EXPECT_NE(
      after.find(common::list_text(19.4f, 28.1f, 0.8f, 0.8f) + "\n" +
                 common::list_text("A4       ", 40, "classic022", 22) + "\n" +
                 common::list_text(14.0f, 7.0f, 3.0f, 18.0f) + "\n" +
                 common::list_text(unifig, unifig / 60.0f, unifig / 120.0f, unifig / 30.0f) + "\n" +
                 common::list_text(-1, 1, 1, 1) + "\n" + common::list_text(7, 1, 0.54f, 43) + "\n"),
      std::string::npos)
      << after;
}

TEST(State, SecondDocumentInheritsWhatOpeningDoesNotReset) {
  // Both documents are opened in one child because the inherited settings live in the memory of
  // the process.
  const auto r = testing_support::run_in_child([] {
    peltalib::set_clock_function(graphics_test::fixed_clock);
    peltalib::dopegra_(17, testing_support::scratch_path("first.ps"));
    peltalib::dpagfor_("l");
    peltalib::dlinwid_(7);
    peltalib::dlincol_("b");
    peltalib::dfiglim_(-3, 3, 0, 9);
    peltalib::dclogra_();
    // Nothing is set after this second opening, so the values read back can only come from before
    // it.
    peltalib::dopegra_(18, testing_support::scratch_path("second.ps"));
    std::string format(1, ' '), colour(1, ' ');
    peltalib::gpagfor_(format);
    peltalib::glincol_(colour);
    std::int32_t width = 0;
    peltalib::glinwid_(width);
    float x1, x2, y1, y2;
    peltalib::gfiglim_(x1, x2, y1, y2);
    common::list_print("inherited", format, colour, width, x1, y2);
    peltalib::dclogra_();
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find(common::list_text("inherited", "l", "b", 7, -3.0f, 9.0f)),
            std::string::npos);
}

TEST(State, VersionAndSummary) {
  float v = 0;
  peltalib::gvernum_(v);
  EXPECT_EQ(v, 10.0f);
  // The '#' filling shows that the 14 characters of the name are padded with six blanks up to the
  // buffer's 20.
  std::string text(20, '#');
  peltalib::gvercha_(text);
  EXPECT_EQ(text, "Peltalib_V10.0      ");
  const auto run = graphics_test::run_document("summary.ps", [] { peltalib::gpripar_(); });
  EXPECT_NE(run.child.out.find(" page  format       = p\n"), std::string::npos);
  EXPECT_NE(run.child.out.find(" sticks     position= oi ii\n"), std::string::npos);
  EXPECT_NE(run.child.out.find(" character font     = Arial\n"), std::string::npos);
}

}  // namespace
