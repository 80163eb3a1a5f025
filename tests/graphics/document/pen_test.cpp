// The page pen: path text, lazy stroking, fill zones, clamping, landscape
// rotation, page extents and the page setters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "graphics/document_fixture.hpp"

namespace {

using graphics_test::body_lines;
using graphics_test::run_document;
using Lines = std::vector<std::string>;

// A draw only extends the path; the stroke is written when the next move needs a new one. The last
// move has no draw after it, so no second stroke follows. Coordinates are shifted by 0.8 cm and
// turned into points: (0, 0) gives 0.8 * 72 / 2.54 = 22.68.
TEST(Pen, MovesDrawsAndTheStrokeBetweenThem) {
  const auto run = run_document("pen.ps", [] {
    peltalib::dpagppo_(0, 0);
    peltalib::ppagpmo_(10, 5);
    peltalib::dpagppo_(1, 1);
    float x = 0, y = 0;
    peltalib::gpagppo_(x, y);
    // The library's counters and pen change in the child process only, so they are printed there
    // and the test compares the text. The pen is given back with the shift included, 1.8 for 1.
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

// Each coordinate is checked by itself, so the first call warns twice and the second once. Neither
// call may write anything, not even the move whose y is a valid 1.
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

// Inside a zone only the first move starts a path. The later move to (2, 0) becomes a lineto, so
// the outline stays in one piece, and pfilzon_ closes and fills it.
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
  EXPECT_EQ(body_lines(run),
            (Lines{"164.41 164.41 STP moveto", "192.76 192.76 STP lineto", "stroke", "",
                   "22.68 22.68 STP moveto", "79.37 22.68 STP lineto", "79.37 79.37 STP lineto",
                   "closepath", "fill"}));
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(Pen, LandscapePagesAreTurnedOnThePortraitSheet) {
  const auto run = run_document("landscape.ps", [] {
    peltalib::dpagfor_("l");
    peltalib::dpagppo_(0, 0);
    // Only the first letter counts, so this asks for the format already in force: the page is left
    // alone and the report says so.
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
  const auto run = run_document(
      "format.ps", [] { peltalib::dpagfor_("q"); }, false);
  EXPECT_EQ(run.child.status, 1);
  EXPECT_NE(run.child.out.find("     dpagfor_: only \"p\" or \"l\"\n"), std::string::npos);
}

TEST(Pen, PaperTypes) {
  const auto run = run_document("paper.ps", [] {
    // The name may come padded with blanks, and the media line keeps them as they were given.
    peltalib::dpaptyp_("A3       ");
    common::list_print("A3", peltalib::pagsiz.tpx, peltalib::pagsiz.tpy);
    peltalib::dpaptyp_("B10");
    float x = 0, y = 0;
    // gpapsiz_ returns the whole sheet, while pagsiz holds the usable area, 1.6 cm less each way.
    // That is why only the expected A3 sizes below subtract 1.6.
    peltalib::gpapsiz_(x, y);
    common::list_print("B10", x, y);
  });
  const auto body = body_lines(run);
  ASSERT_EQ(body.size(), 2u);
  EXPECT_EQ(body[0], "%%PageMedia: A3       ");
  EXPECT_EQ(body[1], "%%PageMedia: B10");
  EXPECT_NE(run.child.out.find(
                common::list_text("A3", 842 * 2.54f / 72 - 1.6f, 1191 * 2.54f / 72 - 1.6f)),
            std::string::npos);
  EXPECT_NE(run.child.out.find(common::list_text("B10", 91 * 2.54f / 72, 127 * 2.54f / 72)),
            std::string::npos);
  // Pins the printed digits themselves, which the comparison through list_text would not notice if
  // both sides changed together.
  EXPECT_NE(run.child.out.find(" A3   28.1038876       40.4158325"), std::string::npos);
}

TEST(Pen, UnknownPaperTypeListsTheAllowedOnes) {
  const auto run = run_document(
      "a10.ps", [] { peltalib::dpaptyp_("A10"); }, false);
  EXPECT_EQ(run.child.status, 1);
  // The two matches hold the start and the end of the list, so the types must be printed before
  // the error and the error must follow the last one directly.
  EXPECT_NE(run.child.out.find(" *** Unknown paper type, allowed are:\n Folio    \n Executive\n"),
            std::string::npos);
  EXPECT_NE(run.child.out.find(" C6       \n\n *** PELTALIB: ERROR !!!\n"
                               "     dpaptyp_: paper type not allowed\n"),
            std::string::npos);
}

// A lineto needs a current point: where the document has none (a page just
// begun, after a stroke, a fill or the start of an image outline) the draw
// starts with a moveto to the pen position. Where it has one nothing is
// added, so that every document that was valid stays as it was.
struct CurrentPointCase {
  const char* name;
  std::function<void()> body;
  // The exact body of the page without its "%PELTALIB" lines, blank lines included.
  Lines expected;
};

TEST(Pen, DrawsWithoutACurrentPointStartAtThePen) {
  using namespace peltalib;
  const std::vector<CurrentPointCase> cases = {
      {"page begun by a draw",
       [] { ppagpmo_(10, 5); },
       {" 0.00  0.00 STP moveto", "306.14 164.41 STP lineto", "stroke"}},
      {"colour in a polyline",
       [] {
         dpagppo_(0, 0);
         ppagpmo_(10, 5);
         // Changing the colour strokes the pending path, which leaves no current point. The next
         // draw has to start with a moveto to (10, 5), the last point reached.
         dlincol_("red");
         ppagpmo_(10, 10);
       },
       {"22.68 22.68 STP moveto", "306.14 164.41 STP lineto", "stroke", "",
        " 1.00 0.00 0.00 setrgbcolor", "306.14 164.41 STP moveto", "306.14 306.14 STP lineto",
        "stroke"}},
      {"width after a fill",
       [] {
         dfilzon_();
         dpagppo_(1, 1);
         ppagpmo_(2, 1);
         pfilzon_();
         // The pen stays at (2, 1), the last point given, although closepath went back to the
         // start of the zone. The draw below therefore starts at 79.37 51.02.
         dlinwid_(3);
         ppagpmo_(2, 2);
       },
       {"51.02 51.02 STP moveto", "79.37 51.02 STP lineto", "closepath", "fill", "",
        "   0.72 setlinewidth", "79.37 51.02 STP moveto", "79.37 79.37 STP lineto", "stroke"}},
      {"fill zone begun by a draw",
       [] {
         dpagppo_(1, 1);
         ppagpmo_(2, 1);
         dlincol_("g");
         dfilzon_();
         // The zone has no point yet, so this draw opens its outline at the pen. The move after it
         // then becomes a lineto, as it does within a zone begun by a move.
         ppagpmo_(2, 2);
         dpagppo_(1, 2);
         pfilzon_();
       },
       {"51.02 51.02 STP moveto", "79.37 51.02 STP lineto", "stroke", "",
        " 0.00 1.00 0.00 setrgbcolor", "79.37 51.02 STP moveto", "79.37 79.37 STP lineto",
        "51.02 79.37 STP lineto", "closepath", "fill"}},
      {"text keeps its end point",
       [] {
         dpagppo_(1, 1);
         // The text leaves a current point behind, so the next draw goes on from there and gets no
         // moveto. Its own position is written without the 0.8 cm shift: 2 cm is 56.69 points.
         sdr_ppagcha("A", 2, 2, 0);
         ppagpmo_(3, 3);
       },
       {"51.02 51.02 STP moveto", "(A) 56.69 56.69 MTS", "107.72 107.72 STP lineto", "stroke"}},
      {"landscape pen",
       [] {
         dpagfor_("l");
         dpagppo_(0, 0);
         ppagpmo_(1, 0);
         // The moveto that is added must be turned like any other point. The pen at (1, 0) comes
         // out as 572.32 51.02, the same as the lineto before it.
         dlincol_("b");
         ppagpmo_(1, 1);
       },
       {"572.32 22.68 STP moveto", "572.32 51.02 STP lineto", "stroke", "",
        " 0.00 0.00 1.00 setrgbcolor", "572.32 51.02 STP moveto", "543.98 51.02 STP lineto",
        "stroke"}},
  };
  for (const auto& c : cases) {
    const auto run = run_document("current_point.ps", c.body);
    auto body = body_lines(run);
    // These lines are comments of the library within the page and not part of what is drawn.
    std::erase_if(body, [](const std::string& l) { return l.rfind("%PELTALIB", 0) == 0; });
    EXPECT_EQ(body, c.expected) << c.name;
    testing_support::expect_ghostscript_accepts(run.path);
  }
}

TEST(Pen, ImageOutlineBegunByADrawClipsTheImage) {
  const auto run = run_document("outline.ps", [] {
    peltalib::dpagppo_(3, 3);
    peltalib::ppagpmo_(4, 3);
    // The draw before is still pending, so it has to be stroked before the outline begins, which
    // again leaves the pen at (4, 3) without a current point.
    peltalib::dimasha_();
    peltalib::ppagpmo_(5, 3);
    peltalib::ppagpmo_(5, 5);
    const std::vector<std::int32_t> pixels = {0xff0000, 0x0000ff};
    peltalib::ppagima_(3, 3, -1, 2, 2, 0, pixels, 2, 1);
    peltalib::ppagpmo_(6, 6);
  });
  const auto body = body_lines(run);
  // Gives the index of the first line equal to the text, or body.size() when there is none. The
  // operator is part of the line, so the lineto and the moveto to 136.06 107.72 are told apart.
  const auto at = [&](const std::string& line) {
    return std::find(body.begin(), body.end(), line) - body.begin();
  };
  // The outline starts at the pen; the image is clipped to it ("clip", not a
  // second "gsave").
  EXPECT_LT(at("newpath"), at("136.06 107.72 STP moveto"));
  EXPECT_EQ(at("136.06 107.72 STP moveto") + 1, at("164.41 107.72 STP lineto"));
  EXPECT_LT(at("164.41 164.41 STP lineto"), at("clip"));
  // The one gsave is that of the outline; the image has to use it together with its clip instead
  // of opening its own.
  EXPECT_EQ(std::count(body.begin(), body.end(), "gsave"), 1);
  EXPECT_EQ(body[static_cast<std::size_t>(at("grestore")) + 1], "");
  testing_support::expect_ghostscript_accepts(run.path);
}

}  // namespace
