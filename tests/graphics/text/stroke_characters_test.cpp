// The stroke font: its table as typed (counts, shapes, character set), and
// characters drawn with the page pen, placed, scaled and turned about the
// cell's reference point, with the page's move counters following.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "common/list_output.hpp"
#include "graphics/document_fixture.hpp"
#include "graphics/path_checks.hpp"
#include "graphics/text/stroke_font.hpp"

namespace {

using graphics_test::body_lines;
using graphics_test::expect_moves;
using graphics_test::pen_moves;
using graphics_test::PenMove;
using graphics_test::run_document;
namespace font = peltalib::stroke_font;

TEST(StrokeFont, TableTotalsAndShapes) {
  const auto& f = font::kFont;
  EXPECT_EQ(f.nglyphs, 73);
  EXPECT_EQ(f.npolylines, 80);
  EXPECT_EQ(f.npoints, 549);
  std::string characters;
  std::int32_t polylines = 0, points = 0;
  for (std::int32_t g = 0; g < f.nglyphs; ++g) {
    const auto& glyph = f.glyphs[static_cast<std::size_t>(g)];
    characters += glyph.character;
    EXPECT_EQ(glyph.first, polylines) << glyph.character;
    polylines += glyph.count;
    for (std::int32_t l = glyph.first; l < glyph.first + glyph.count; ++l) {
      const auto& line = f.polylines[static_cast<std::size_t>(l)];
      points += line.count;
      for (std::int32_t k = 0; k < line.count; ++k) {
        const std::int32_t u = line.u[static_cast<std::size_t>(k)];
        const std::int32_t v = line.v[static_cast<std::size_t>(k)];
        EXPECT_TRUE(u >= 1 && u <= 6 && v >= -3 && v <= 6)
            << glyph.character << " " << u << "," << v;
        // Only the lower-case "a" reaches u = 6; only descenders go below the base line.
        if (u == 6) {
          EXPECT_EQ(glyph.character, 'a');
        }
        if (v < 0) {
          EXPECT_NE(std::string("gjpqy").find(glyph.character), std::string::npos);
        }
      }
    }
  }
  EXPECT_EQ(polylines, 80);
  EXPECT_EQ(points, 549);
  std::string sorted = characters;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, "%()+,-./0123456789:;=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // The characters drawn in more than one polyline.
  std::string several;
  for (std::int32_t g = 0; g < f.nglyphs; ++g) {
    const auto& glyph = f.glyphs[static_cast<std::size_t>(g)];
    if (glyph.count > 1) several += glyph.character + std::to_string(glyph.count);
  }
  EXPECT_EQ(several, "i2j2:2;2%3=2");
}

TEST(StrokeFont, CharactersPlacedScaledAndTurned) {
  const auto run = run_document("stroke.ps", [] {
    peltalib::upchael_("I", 0.0f, 0.0f, 0.6f, 0.6f, 0.0f);
    peltalib::upchael_("l", 0.0f, 0.0f, 0.6f, 0.6f, 90.0f);
    peltalib::upchael_("i  ", 2.0f, 1.0f, 1.2f, 0.6f, 0.0f);  // only the first character counts
    common::list_print(peltalib::numvec.nbppo, peltalib::numvec.nbpmo);
  });
  EXPECT_EQ(run.child.status, 0);
  testing_support::expect_ghostscript_accepts(run.path);
  const auto moves = pen_moves(body_lines(run));
  const std::vector<PenMove> expected = {
      // "I": the cell unit is 0.1 cm both ways.
      {false, 0.2, 0.6},
      {true, 0.4, 0.6},
      {true, 0.3, 0.6},
      {true, 0.3, 0.0},
      {true, 0.2, 0.0},
      {true, 0.4, 0.0},
      // "l" turned by 90 degrees about the reference point.
      {false, -0.6, 0.3},
      {true, 0.0, 0.3},
      // "i" in a cell twice as wide as high: the stem, then the dot.
      {false, 2.2, 1.4},
      {true, 2.2, 1.1},
      {true, 2.4, 1.0},
      {true, 2.8, 1.0},
      {true, 3.0, 1.1},
      {false, 2.2, 1.5},
      {true, 2.2, 1.6},
      {true, 2.4, 1.6},
      {true, 2.4, 1.5},
      {true, 2.2, 1.5},
  };
  expect_moves(moves, expected, "I l i");
  // One pen-up move per polyline, the other points drawn.
  EXPECT_NE(run.child.out.find(common::list_text(4, 14)), std::string::npos) << run.child.out;
}

TEST(StrokeFont, WholeTableAndCharactersWithoutStrokes) {
  const auto run = run_document("stroke-all.ps", [] {
    std::string all;
    for (std::int32_t g = 0; g < font::kFont.nglyphs; ++g) {
      all += font::kFont.glyphs[static_cast<std::size_t>(g)].character;
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
      const float x = 1.0f + static_cast<float>(i % 18) * 1.0f;
      const float y = 20.0f - static_cast<float>(i / 18) * 1.5f;
      peltalib::upchael_(std::string_view(all).substr(i, 1), x, y, 0.6f, 0.9f, 15.0f);
    }
    // Nothing for a blank, a character outside the table, an empty text.
    for (const char* c : {" ", "?", "\xc3\xa9", ""})
      peltalib::upchael_(c, 5.0f, 5.0f, 1.0f, 1.0f, 0.0f);
    common::list_print(peltalib::numvec.nbppo, peltalib::numvec.nbpmo);
  });
  EXPECT_EQ(run.child.status, 0);
  testing_support::expect_ghostscript_accepts(run.path);
  const auto moves = pen_moves(body_lines(run));
  const auto ups =
      std::count_if(moves.begin(), moves.end(), [](const PenMove& m) { return !m.draw; });
  EXPECT_EQ(ups, 80);
  EXPECT_EQ(moves.size(), 549u);
  EXPECT_NE(run.child.out.find(common::list_text(80, 469)), std::string::npos) << run.child.out;
}

TEST(StrokeFont, DescenderReachesHalfACellBelowTheBaseLine) {
  const auto run = run_document("stroke-g.ps", [] {
    peltalib::upchael_("g", 1.0f, 2.0f, 0.6f, 0.6f, 0.0f);
    peltalib::upchael_("g", 1.0f, 2.0f, 0.0f, 0.0f,
                       0.0f);  // zero sizes: all on the reference point
  });
  const auto moves = pen_moves(body_lines(run));
  ASSERT_EQ(moves.size(), 24u);
  double lowest = 1e9;
  for (std::size_t i = 0; i < 12; ++i) lowest = std::min(lowest, moves[i].y);
  EXPECT_NEAR(lowest, 2.0 - 0.3, 2e-4);
  for (std::size_t i = 12; i < 24; ++i) {
    EXPECT_NEAR(moves[i].x, 1.0, 2e-4);
    EXPECT_NEAR(moves[i].y, 2.0, 2e-4);
  }
}

TEST(StrokeFont, OnePolylineReturnsOneAndStaysInItsArrays) {
  const auto run = run_document("stroke-line.ps", [] {
    const std::int32_t u[] = {0, 3, 6};
    const std::int32_t v[] = {0, 6, 0};
    common::list_print(peltalib::upcincm_(1.0f, 1.0f, u, v, 3, 0.5f, 0.25f, 0.0f));
  });
  EXPECT_NE(run.child.out.find(common::list_text(1)), std::string::npos);
  expect_moves(pen_moves(body_lines(run)), {{false, 1.0, 1.0}, {true, 2.5, 2.5}, {true, 4.0, 1.0}},
               "upcincm_");
  graphics_test::expect_fatal(
      [] {
        const std::int32_t u[] = {0, 3};
        peltalib::upcincm_(1.0f, 1.0f, u, u, 3, 0.5f, 0.5f, 0.0f);
      },
      "upcincm_: in outside the arrays");
}

}  // namespace
