// Colour maps: the generated families level by level, the caller's map and
// the getters, the colour of a level, the colour bars, and every stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/list_output.hpp"
#include "graphics/document_fixture.hpp"
#include "graphics/fatal_message.hpp"

namespace {

using graphics_test::body_lines;
using graphics_test::ends_with;
using graphics_test::fatal_tail;
using graphics_test::run_document;
using testing_support::run_in_child;

// The three components of one level, copied out of the library's separate arrays so that a test
// can look at them together and list expected values in a table.
struct Level {
  float hue, sat, bri;
};

// Levels are numbered from 1 as in the library's calls, while the arrays start at 0, so i must be
// at least 1. No comparison with nbcolu is made: a level above the current count returns what the
// arrays hold there.
Level level(int i) {
  const auto k = static_cast<std::size_t>(i - 1);
  return {peltalib::colmap.hueu[k], peltalib::colmap.satu[k], peltalib::colmap.briu[k]};
}

// The map is selected in the test process itself and not in a child, so the shared state can be
// read directly afterwards; it also stays set for whatever runs next in this process.
TEST(ColourMaps, SelectingAMapReportsItsName) {
  testing_support::CapturedStdout out;
  peltalib::dcolmap_("rainbow032");
  EXPECT_EQ(out.text(), " PELTALIB / Color map set : rainbow032\n");
  EXPECT_EQ(peltalib::colmac.comapu.view(), "rainbow032");
  EXPECT_EQ(peltalib::colmap.nbcolu, 32);
  // One classic map and four families of six sizes make 25. The list is ordered by family and then
  // by size, so spectro takes the indices 1 to 6 and greylev256 is the last, at 24.
  EXPECT_EQ(peltalib::allmapn.nbcmap, 25);
  EXPECT_EQ(peltalib::allmapc.comaps[0].view(), "classic022");
  EXPECT_EQ(peltalib::allmapc.comaps[6].view(), "spectro256");
  EXPECT_EQ(peltalib::allmapc.comaps[24].view(), "greylev256");
}

// Grey falls from brightness 1 at the first level to 0 at the last, for example (8-2)/7 = 0.857 at
// level 2. The full hue goes round the whole circle to 1.0, whereas the rainbow ends at 5/6 and so
// does not return to red.
TEST(ColourMaps, GreyFullHueAndRainbowFollowTheirFormulas) {
  graphics_test::select_colour_map("greylev008");
  ASSERT_EQ(peltalib::colmap.nbcolu, 8);
  for (int i = 1; i <= 8; ++i) {
    EXPECT_FLOAT_EQ(level(i).bri, static_cast<float>(8 - i) / 7.0f) << i;
    EXPECT_EQ(level(i).sat, 0.0f);
    EXPECT_EQ(level(i).hue, 0.0f);
  }
  graphics_test::select_colour_map("fullhue016");
  for (int i = 1; i <= 16; ++i) EXPECT_FLOAT_EQ(level(i).hue, static_cast<float>(i - 1) / 15.0f);
  EXPECT_EQ(level(16).hue, 1.0f);
  EXPECT_EQ(level(16).bri, 1.0f);
  graphics_test::select_colour_map("rainbow256");
  EXPECT_EQ(level(1).hue, 0.0f);
  EXPECT_FLOAT_EQ(level(256).hue, 0.833333f);
}

// Levels 2, 4, 5, 7 and 8 use t itself as their hue, for example 5/8 - 0.15 = 0.475 at level 5.
// Level 1 ends at hue 1, and levels 3 and 6 are shifted by the repeated rounds. Brightness drops
// below 1 from level 6 on.
TEST(ColourMaps, Spectro008LevelByLevel) {
  graphics_test::select_colour_map("spectro008");
  // t = i/8 - 0.15 (plus 1 when negative): 0.975, 0.1, 0.225, 0.35, 0.475, 0.6, 0.725, 0.85.
  const std::array<Level, 8> expected = {{{1.0f, 1, 1.0f},
                                          {0.1f, 1, 1.0f},
                                          {0.171637f, 1, 1.0f},  // five rounds from 0.225
                                          {0.35f, 1, 1.0f},
                                          {0.475f, 1, 1.0f},
                                          {0.567777f, 1, 0.948571f},  // five rounds from 0.6
                                          {0.725f, 1, 0.754762f},
                                          {0.85f, 1, 0.278571f}}};
  for (int i = 1; i <= 8; ++i) {
    const auto& e = expected[static_cast<std::size_t>(i - 1)];
    // The table has at most six decimals, so an expected value may be off by half a unit in the
    // sixth place; the tolerance of 2e-6 leaves room for that and for the float rounding of the
    // repeated steps.
    EXPECT_NEAR(level(i).hue, e.hue, 2e-6) << "level " << i;
    EXPECT_EQ(level(i).sat, 1.0f) << "level " << i;
    EXPECT_NEAR(level(i).bri, e.bri, 2e-6) << "level " << i;
  }
}

TEST(ColourMaps, Classic022) {
  graphics_test::select_colour_map("classic022");
  ASSERT_EQ(peltalib::colmap.nbcolu, 22);
  EXPECT_EQ(level(1).hue, 0.871f);
  EXPECT_EQ(level(2).hue, 0.0f);
  EXPECT_EQ(level(13).hue, 0.3333f);
  EXPECT_EQ(level(22).hue, 0.7419f);
  // With components that go no higher than 1, a sum of 2 means that saturation and brightness are
  // both 1, so the levels of this map differ in hue alone.
  for (int i = 1; i <= 22; ++i) EXPECT_EQ(level(i).sat + level(i).bri, 2.0f);
}

// A bare family name takes its number of levels from the map that was current before, so the order
// of the two selections matters: spectro is generated here with the 22 levels of classic022.
TEST(ColourMaps, NameWithoutSuffixKeepsTheLevelCount) {
  graphics_test::select_colour_map("classic022");
  graphics_test::select_colour_map("spectro");
  EXPECT_EQ(peltalib::colmap.nbcolu, 22);
  // Map names are held in ten characters and filled up with blanks, which therefore belong to the
  // expected text.
  EXPECT_EQ(peltalib::colmac.comapu.view(), "spectro   ");
  // One level left by a caller's map: greylev gives it brightness 1 (white).
  const std::array<float, 1> one = {0.5f};
  // A single level is the edge case of the grey formula, where (n-i)/(n-1) would become 0/0. The
  // map has to come out with a definite brightness of 1.
  peltalib::dcolmapu("single", 1, one, one, one);
  graphics_test::select_colour_map("greylev");
  EXPECT_EQ(peltalib::colmap.nbcolu, 1);
  EXPECT_EQ(level(1).hue, 0.0f);
  EXPECT_EQ(level(1).sat, 0.0f);
  EXPECT_EQ(level(1).bri, 1.0f);
}

// A valid map is chosen first, so the second call is refused for its name and not for a missing
// level count. The expected list is built in the order in which the library keeps its maps.
TEST(ColourMaps, UnknownMapListsTheBuiltInNamesAndStops) {
  const auto r = run_in_child([] {
    peltalib::dcolmap_("classic022");
    peltalib::dcolmap_("viridis008");
  });
  EXPECT_EQ(r.status, 1);
  std::string list = " Color map asked: viridis008\n must be one of :\n";
  list += std::string(18, ' ') + "classic022\n";
  for (const char* family : {"spectro", "rainbow", "fullhue", "greylev"})
    for (const char* size : {"008", "016", "032", "064", "128", "256"})
      list += std::string(18, ' ') + family + size + "\n";
  EXPECT_NE(r.out.find(list + fatal_tail("dcolmap_: color map unknown")), std::string::npos)
      << r.out;
  // Before any map the level count is 0: a name without suffix is refused too.
  const auto fresh = run_in_child([] {
    // The child starts with the state that earlier tests left in this process, so the count is set
    // to 0 by hand to get the situation before any map was chosen.
    peltalib::colmap.nbcolu = 0;
    peltalib::dcolmap_("greylev");
  });
  EXPECT_EQ(fresh.status, 1);
  EXPECT_TRUE(ends_with(fresh.out, fatal_tail("dcolmap_: color map unknown")));
}

TEST(ColourMaps, CallersMapAndTheGetters) {
  const std::vector<float> hue = {0.1f, 0.2f, 0.3f}, sat = {1, 0.5f, 0}, bri = {0.9f, 0.8f, 0.7f};
  // The name is cut to its first ten characters, "mine, long". A getter then fills the caller's
  // whole string: with 12 characters two blanks follow, and the question marks put there
  // beforehand would show any position left unwritten.
  peltalib::dcolmapu("mine, longer than ten", 3, hue, sat, bri);
  std::string name(12, '?');
  std::int32_t n = 0;
  peltalib::gcolmap_(name, n);
  EXPECT_EQ(name, "mine, long  ");
  EXPECT_EQ(n, 3);

  std::string vname(10, '?');
  std::vector<float> h(5, -1), s(5, -1), b(5, -1);
  // On entry n is the capacity of the three arrays and on return the number of levels. Here 5
  // becomes 3, and the elements after the third must keep their -1.
  n = 5;
  peltalib::gcolmapv(vname, n, h, s, b);
  EXPECT_EQ(vname, "mine, long");
  EXPECT_EQ(n, 3);
  EXPECT_EQ(h, (std::vector<float>{0.1f, 0.2f, 0.3f, -1, -1}));
  EXPECT_EQ(s, (std::vector<float>{1, 0.5f, 0, -1, -1}));
  EXPECT_EQ(b, (std::vector<float>{0.9f, 0.8f, 0.7f, -1, -1}));

  graphics_test::select_colour_map("greylev016");
  // One element more than the 25 maps, to show that the getter stops after the last name. Strings
  // of 11 characters make the blank added after a ten-character name visible.
  std::vector<std::string> names(26, std::string(11, '?'));
  std::int32_t count = 0;
  peltalib::gcolmapa(names, count);
  EXPECT_EQ(count, 25);
  EXPECT_EQ(names[0], "classic022 ");
  EXPECT_EQ(names[13], "fullhue008 ");
  EXPECT_EQ(names[25], std::string(11, '?'));
}

TEST(ColourMaps, LevelComponents) {
  graphics_test::select_colour_map("greylev008");
  float h = -1, s = -1, b = -1;
  // Level 2 of eight greys has the brightness (8-2)/7 = 6/7, which shows that ccollev_ counts its
  // levels from 1.
  peltalib::ccollev_(2, h, s, b);
  EXPECT_EQ(h, 0.0f);
  EXPECT_EQ(s, 0.0f);
  EXPECT_FLOAT_EQ(b, 6.0f / 7.0f);
  // cclehsb_ does not look at the map size: level 23 of "classic022" is
  // whatever a larger map left there.
  graphics_test::select_colour_map("spectro256");
  // Index 22 is level 23, the first one beyond those that classic022 fills. Its brightness is
  // noted while spectro256 is current, and the next selection must leave it in place.
  const float left = peltalib::colmap.briu[22];
  graphics_test::select_colour_map("classic022");
  peltalib::cclehsb_(23, h, s, b);
  EXPECT_EQ(b, left);
  EXPECT_EQ(s, 1.0f);
}

TEST(ColourMaps, DlincolnWritesTheLevelAsHsb) {
  const auto run = run_document("dlincoln.ps", [] {
    peltalib::dpagppo_(1, 1);
    peltalib::ppagpmo_(2, 2);
    // This is a copy, while after is a reference to the live state, so the comparison sees whether
    // dlincoln changed the stored line colour. It must write the colour to the page and leave that
    // record alone.
    const auto before = peltalib::lincol;
    peltalib::dlincoln(13);
    peltalib::dcolmap_("greylev008");
    peltalib::dlincoln(2);
    const auto& after = peltalib::lincol;
    const bool kept = before.rc == after.rc && before.gc == after.gc && before.bc == after.bc &&
                      before.hue == after.hue && before.sat == after.sat &&
                      before.bri == after.bri && before.icol == after.icol;
    common::list_print("line colour kept=", kept ? 1 : 0);
  });
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  const auto body = body_lines(run);
  // The frame ends with its stroke, and the two colours follow as the last lines. Level 13 of
  // classic022 gives hue 0.33, and level 2 of greylev008 gives brightness 6/7, printed as 0.86, so
  // each call uses the map current at that moment.
  const std::vector<std::string> tail(body.end() - 5, body.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"79.37 79.37 STP lineto", "stroke", "",
                                            " 0.33 1.00 1.00 sethsbcolor",
                                            " 0.00 0.00 0.86 sethsbcolor"}));
  EXPECT_NE(run.child.out.find(" line colour kept=           1\n"), std::string::npos);
  testing_support::expect_ghostscript_accepts(run.path);
}

// A call that must stop and the end of its output, used by this test and the next. The plain
// function pointer accepts only lambdas without captures, so each call creates its own arguments
// and otherwise works on the library's state.
struct LevelError {
  const char* name;
  void (*call)();
  std::string out_tail;
};

TEST(ColourMaps, LevelOutOfRangeStops) {
  const std::string too_large =
      " PELTALIB/dlincoln: level number too large for colormap\n"
      " level asked     :           23\n"
      " current colormap: classic022\n"
      " Number of levels:           22\n";
  // With classic022 current, 23 is the first level that dlincoln and ccollev_ refuse. The bounds
  // of cclehsb_ are 1 and 256 whatever the map, which is why its cases use 0 and 257.
  const std::vector<LevelError> cases = {
      {"dlincoln 23", [] { peltalib::dlincoln(23); },
       too_large + fatal_tail("dlincoln: level number too large for colormap")},
      {"dlincoln 0", [] { peltalib::dlincoln(0); }, fatal_tail("dlincoln: level number < 1")},
      {"ccollev_ 23",
       [] {
         float h, s, b;
         peltalib::ccollev_(23, h, s, b);
       },
       " PELTALIB/ccollev_: level number too large for colormap\n"
       " level asked     :           23\n"
       " current colormap: classic022\n"
       " Number of levels:           22\n" +
           fatal_tail("ccollev_: level number too large for colormap")},
      {"ccollev_ -1",
       [] {
         float h, s, b;
         peltalib::ccollev_(-1, h, s, b);
       },
       fatal_tail("ccollev_: level number < 1")},
      {"cclehsb_ 0",
       [] {
         float h, s, b;
         peltalib::cclehsb_(0, h, s, b);
       },
       fatal_tail("cclehsb_: level must be >0")},
      {"cclehsb_ 257",
       [] {
         float h, s, b;
         peltalib::cclehsb_(257, h, s, b);
       },
       fatal_tail("cclehsb_: level must be <= 256")},
  };
  for (const auto& c : cases) {
    const auto run = run_document("level.ps", c.call, false);
    EXPECT_EQ(run.child.status, 1) << c.name;
    EXPECT_TRUE(ends_with(run.child.out, c.out_tail)) << c.name << "\n" << run.child.out;
    // The document must still be valid PostScript after the stop, so the fatal path has to leave a
    // file that Ghostscript can read.
    testing_support::expect_ghostscript_accepts(run.path);
  }
}

TEST(ColourMaps, GettersAndCallersMapRefuseWhatDoesNotFit) {
  const std::vector<LevelError> cases = {
      {"gcolmap_ short name",
       [] {
         std::string name(9, ' ');
         std::int32_t n;
         peltalib::gcolmap_(name, n);
       },
       fatal_tail("gcolmap_: lenght of colmap must be GE 10")},
      {"gcolmapa short name",
       [] {
         std::vector<std::string> names(25, std::string(10, ' '));
         // All 25 strings are checked, not just the first: a single one of 9 characters among
         // sufficient ones must stop the call.
         names[3] = std::string(9, ' ');
         std::int32_t n;
         peltalib::gcolmapa(names, n);
       },
       fatal_tail("gcolmapa: lenght of colmap must be GE 10")},
      {"gcolmapa too few",
       [] {
         std::vector<std::string> names(24, std::string(10, ' '));
         std::int32_t n;
         peltalib::gcolmapa(names, n);
       },
       fatal_tail("gcolmapa: array of colmap shorter than nbmap")},
      {"gcolmapv short name",
       [] {
         std::string name(8, ' ');
         std::vector<float> a(22);
         std::int32_t n = 22;
         peltalib::gcolmapv(name, n, a, a, a);
       },
       fatal_tail("gcolmapv: lenght of colmap must be GE 10")},
      {"gcolmapv capacity",
       [] {
         std::string name(10, ' ');
         std::vector<float> a(22);
         // The arrays could hold the 22 levels, but the caller announces room for 21. The
         // announced capacity counts by itself, so the call must stop.
         std::int32_t n = 21;
         peltalib::gcolmapv(name, n, a, a, a);
       },
       " nlevel=          21 levels of colmap=          22\n" +
           fatal_tail("gcolmapv: arrays shorter than the colmap")},
      {"gcolmapv short array",
       [] {
         std::string name(10, ' ');
         // The opposite case: the announced capacity is sufficient, but one of the three arrays
         // has only 21 elements. The message prints 22 twice, since it reports the capacity and
         // not the length of the array.
         std::vector<float> a(22), b(21);
         std::int32_t n = 22;
         peltalib::gcolmapv(name, n, a, b, a);
       },
       " nlevel=          22 levels of colmap=          22\n" +
           fatal_tail("gcolmapv: arrays shorter than the colmap")},
      {"dcolmapu 257 levels",
       [] {
         // The arrays are longer than needed, so the refusal can come only from the limit of 256
         // levels.
         std::vector<float> a(300);
         peltalib::dcolmapu("big", 257, a, a, a);
       },
       " nlevel=         257\n" + fatal_tail("dcolmapu: nlevel must be in 1..256")},
      {"dcolmapu short array",
       [] {
         std::vector<float> a(4), b(3);
         peltalib::dcolmapu("short", 4, a, a, b);
       },
       fatal_tail("dcolmapu: hue, sat or bri shorter than nlevel")},
  };
  for (const auto& c : cases) {
    const auto run = run_document("getters.ps", c.call, false);
    EXPECT_EQ(run.child.status, 1) << c.name;
    EXPECT_TRUE(ends_with(run.child.out, c.out_tail)) << c.name << "\n" << run.child.out;
  }
}

// The data line of the only image of a document.
std::vector<std::string> image_data(const graphics_test::DocumentRun& run) {
  std::vector<std::string> data;
  const auto body = body_lines(run);
  // The pixel data starts on the line after the dump operator and ends at the first empty line, so
  // an image spread over several lines gives several elements.
  auto it = std::find(body.begin(), body.end(), "  dump");
  for (++it; it != body.end() && !it->empty(); ++it) data.push_back(*it);
  return data;
}

TEST(ColourBars, HorizontalBarShowsTheLevelsInEitherDirection) {
  const auto up = run_document("bar.ps", [] {
    peltalib::dcolmap_("greylev008");
    peltalib::ppagcmah(2, 3, 8, 1, 0);
  });
  // The two literals join into one line of 48 digits, six for each of the 8 levels. Brightness is
  // cut and not rounded when it becomes a byte: level 2 is 6/7*255 = 218.57 and gives da, which is
  // 218.
  EXPECT_EQ(image_data(up), (std::vector<std::string>{"ffffffdadadab6b6b69191916d6d6d48484824242400"
                                                      "0000"}));
  const auto body = body_lines(up);
  EXPECT_NE(std::find(body.begin(), body.end(), " /w     8 def"), body.end());
  EXPECT_NE(std::find(body.begin(), body.end(), "   79.37   107.72 translate"), body.end());
  EXPECT_NE(std::find(body.begin(), body.end(), "  226.77    28.35 scale"), body.end());
  testing_support::expect_ghostscript_accepts(up.path);

  // Only the last argument differs from the first bar. The levels must then run from black to
  // white, while the bar keeps its place and size.
  const auto down = run_document("bar.ps", [] {
    peltalib::dcolmap_("greylev008");
    peltalib::ppagcmah(2, 3, 8, 1, 1);
  });
  EXPECT_EQ(image_data(down), (std::vector<std::string>{"0000002424244848486d6d6d919191b6b6b6dadada"
                                                        "ffffff"}));
  // The library's conversion of classic022 level 1 (hue 0.871).
  const auto classic = run_document("bar.ps", [] { peltalib::ppagcmah(2, 3, 8, 1, 0); });
  ASSERT_EQ(image_data(classic).size(), 1u);
  // Twelve digits cover the first two levels. Hue 0.871 is 5.226 sixths of the circle, so red is
  // full, green is 0 and blue is 1 - 0.226 = 0.774, which gives 197 or c5. Level 2 has hue 0, pure
  // red.
  EXPECT_EQ(image_data(classic)[0].substr(0, 12), "ff00c5ff0000");
}

TEST(ColourBars, VerticalBarStandsLeftOfItsOrigin) {
  const auto run = run_document("vbar.ps", [] {
    peltalib::dcolmap_("greylev008");
    peltalib::ppagcmav(10, 5, 4, 1, 0);
  });
  const auto body = body_lines(run);
  // Corner at page (6, 5), sheet (6.8, 5.8), turned by 90 degrees.
  auto at = std::find(body.begin(), body.end(), "  192.76   164.41 translate");
  ASSERT_NE(at, body.end());
  // These lines must follow one another directly, as each PostScript operator works in the axes
  // left by the one before: move to the corner, turn, then scale. The length of 4 cm (113.39
  // points) comes first because it lies along the turned x axis.
  EXPECT_EQ(*(at + 1), "   90.00 rotate");
  EXPECT_EQ(*(at + 2), "  113.39    28.35 scale");
  EXPECT_NE(std::find(body.begin(), body.end(), "  -90.00 rotate"), body.end());
  // The bar lies between page x = 10 - 4 - 1 and 10 - 4: sheet 5.8..6.8 cm.
  EXPECT_NE(std::find(run.lines.begin(), run.lines.end(),
                      "%%PageBoundingBox:        0       0     193     278"),
            run.lines.end());
  testing_support::expect_ghostscript_accepts(run.path);
}

TEST(ColourBars, GraduatedBarBecomesTheCurrentFigure) {
  const auto run = run_document("gbar.ps", [] {
    peltalib::dcolmap_("rainbow016");
    peltalib::ppagcmgh(2, 3, 10, 1, -47, -12, 0.3f);
    // The figure state is set in the process that draws the document, so it is printed there and
    // checked through the captured output. The origin, size and limits must be the first six
    // arguments of ppagcmgh.
    common::list_print("figure", peltalib::figori.xz, peltalib::figori.yz, peltalib::figsiz.rx,
                       peltalib::figsiz.ry, peltalib::figlim.x1, peltalib::figlim.x2);
    common::list_print("ticks", peltalib::stipos.ipmabx, peltalib::stipos.ipmahx,
                       peltalib::stisiz.tgm, peltalib::grasiz.tgrax);
  });
  ASSERT_EQ(run.child.status, 0) << run.child.out;
  const auto body = body_lines(run);
  // The reversed bar, then its frame, then the axis along its bottom.
  const auto image = std::find(body.begin(), body.end(), " /w    16 def");
  const auto axis = std::find(body.begin(), body.end(), "%PELTALIB: begin pfiggrax");
  ASSERT_NE(image, body.end());
  ASSERT_NE(axis, body.end());
  // Both iterators point into the same body, so this compares positions: the image must come
  // before the axis, because PostScript paints later marks over earlier ones.
  EXPECT_LT(image, axis);
  EXPECT_NE(
      run.child.out.find(common::list_text("figure", 2.0f, 3.0f, 10.0f, 1.0f, -47.0f, -12.0f)),
      std::string::npos);
  // list_text builds the expected line, so no spacing has to be spelled out here. The last value,
  // 0.3, is the final argument of ppagcmgh, which must arrive in grasiz.tgrax.
  EXPECT_NE(run.child.out.find(common::list_text("ticks", -1, 0, 0.2f, 0.3f)), std::string::npos);
  testing_support::expect_ghostscript_accepts(run.path);
}

}  // namespace
