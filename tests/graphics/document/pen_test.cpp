// The page pen: path text, lazy stroking, fill zones, clamping, landscape
// rotation, page extents and the page setters.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/document_fixture.hpp"

namespace {

using graphics_test::body_lines;
using graphics_test::run_document;
using Lines = std::vector<std::string>;

TEST(Pen, MovesDrawsAndTheStrokeBetweenThem) {
  const auto run = run_document("pen.ps", [] {
    peltalib::dpagppo_(0, 0);
    peltalib::ppagpmo_(10, 5);
    peltalib::dpagppo_(1, 1);
    float x = 0, y = 0;
    peltalib::gpagppo_(x, y);
    common::list_print("pen", x, y, peltalib::numvec.nbppo, peltalib::numvec.nbpmo);
  });
  EXPECT_EQ(body_lines(run), (Lines{"22.68 22.68 STP moveto", "306.14 164.41 STP lineto", "stroke",
                                    "", "51.02 51.02 STP moveto"}));
  EXPECT_NE(run.child.out.find(common::list_text("pen", 1.8f, 1.8f, 2, 1)), std::string::npos);
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(Pen, FarPointsAreClampedToTenPageSizes) {
  const auto run = run_document("clamp.ps", [] {
    peltalib::dpagppo_(1, 1);
    peltalib::ppagpmo_(1000, 1);
    common::list_print("xmaxb", peltalib::boupag.xmaxb);
    peltalib::ppagpmo_(-1e30f, -1e30f);
  });
  const auto body = body_lines(run);
  ASSERT_EQ(body.size(), 4u);
  EXPECT_EQ(body[1], "5499.21 51.02 STP lineto");
  EXPECT_EQ(body[2], "-5499.21 -7965.35 STP lineto");
  EXPECT_EQ(body[3], "stroke");
  // 194 cm lies beyond the page: the extents keep the first point.
  EXPECT_NE(run.child.out.find(common::list_text("xmaxb", 1.8f)), std::string::npos);
}

TEST(Pen, CoordinatesNotANumberAreSkippedWithWarnings) {
  const auto run = run_document("nan.ps", [] {
    peltalib::ppagpmo_(NAN, NAN);
    peltalib::dpagppo_(NAN, 1);
  });
  EXPECT_TRUE(body_lines(run).empty());
  EXPECT_NE(run.child.out.find("\n\n PELTALIB: *** WARNING ppagpmo: tox is NaN\n\n"
                               " PELTALIB: *** WARNING ppagpmo: toy is NaN\n\n"
                               " PELTALIB: *** WARNING ppagpmo: pox is NaN\n"),
            std::string::npos);
}

TEST(Pen, FillZoneIsOnePathFilledWithoutStroke) {
  const auto run = run_document("fill.ps", [] {
    peltalib::dpagppo_(5, 5);
    peltalib::ppagpmo_(6, 6);  // a pending stroke before the zone
    peltalib::dfilzon_();
    peltalib::dpagppo_(0, 0);
    peltalib::dpagppo_(2, 0);
    peltalib::ppagpmo_(2, 2);
    peltalib::pfilzon_();
  });
  EXPECT_EQ(body_lines(run), (Lines{"164.41 164.41 STP moveto", "192.76 192.76 STP lineto",
                                    "stroke", "", "22.68 22.68 STP moveto",
                                    "79.37 22.68 STP lineto", "79.37 79.37 STP lineto",
                                    "closepath", "fill"}));
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(Pen, LandscapePagesAreTurnedOnThePortraitSheet) {
  const auto run = run_document("landscape.ps", [] {
    peltalib::dpagfor_("l");
    peltalib::dpagppo_(0, 0);
    peltalib::dpagfor_("landscape");
    peltalib::dpagfor_("p");
  });
  EXPECT_EQ(body_lines(run), (Lines{"572.32 22.68 STP moveto"}));
  EXPECT_NE(run.child.out.find(common::list_text("PELTALIB / page format changed to Lanscape, ",
                                                 "tpx,tpy=", 28.1f, 19.4f)),
            std::string::npos);
  EXPECT_NE(run.child.out.find(common::list_text("PELTALIB / page format already in Lanscape, ",
                                                 "tpx,tpy=", 28.1f, 19.4f)),
            std::string::npos);
}

TEST(Pen, PageFormatLetterIsChecked) {
  const auto run = run_document("format.ps", [] { peltalib::dpagfor_("q"); }, false);
  EXPECT_EQ(run.child.status, 1);
  EXPECT_NE(run.child.out.find("     dpagfor_: only \"p\" or \"l\"\n"), std::string::npos);
}

TEST(Pen, PaperTypes) {
  const auto run = run_document("paper.ps", [] {
    peltalib::dpaptyp_("A3       ");
    common::list_print("A3", peltalib::pagsiz.tpx, peltalib::pagsiz.tpy);
    peltalib::dpaptyp_("B10");
    float x = 0, y = 0;
    peltalib::gpapsiz_(x, y);
    common::list_print("B10", x, y);
  });
  const auto body = body_lines(run);
  ASSERT_EQ(body.size(), 2u);
  EXPECT_EQ(body[0], "%%PageMedia: A3       ");
  EXPECT_EQ(body[1], "%%PageMedia: B10");
  EXPECT_NE(run.child.out.find(common::list_text("A3", 842 * 2.54f / 72 - 1.6f,
                                                 1191 * 2.54f / 72 - 1.6f)),
            std::string::npos);
  EXPECT_NE(run.child.out.find(common::list_text("B10", 91 * 2.54f / 72, 127 * 2.54f / 72)),
            std::string::npos);
  EXPECT_NE(run.child.out.find(" A3   28.1038876       40.4158325"), std::string::npos);
}

TEST(Pen, UnknownPaperTypeListsTheAllowedOnes) {
  const auto run = run_document("a10.ps", [] { peltalib::dpaptyp_("A10"); }, false);
  EXPECT_EQ(run.child.status, 1);
  EXPECT_NE(run.child.out.find(" *** Unknown paper type, allowed are:\n Folio    \n Executive\n"),
            std::string::npos);
  EXPECT_NE(run.child.out.find(" C6       \n\n *** PELTALIB: ERROR !!!\n"
                               "     dpaptyp_: paper type not allowed\n"),
            std::string::npos);
}

}  // namespace
