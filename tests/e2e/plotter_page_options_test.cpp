// The page options of the plotter's command line, checked on the page as
// Ghostscript renders it: the colour bar's bands and bounds, the units in
// the axis titles, the frame at the asked region with nothing drawn outside
// it, the magnetopause of the solar wind with its nose at r0, the title and
// the tilt. The dialogue's page is the golden of plotter_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/raster.hpp"
#include "support/test_support.hpp"

namespace {

namespace fs = std::filesystem;
using graphics_test::Raster;
using graphics_test::Rgb;
using testing_support::read_file;

struct Page {
  int status;
  std::string out, err, ps;
};

// Draws the file (the bundled example, or `content` under `name`) with the
// options into page.ps of a fresh directory.
Page draw(const std::string& options, const std::string& name = "FL_BXZ_160160160_m20_AKp.dat",
          const std::string* content = nullptr) {
  const std::string dir = testing_support::scratch_dir() + "/work";
  fs::create_directories(dir);
  if (content)
    testing_support::write_file(dir + "/" + name, *content);
  else
    fs::copy_file(std::string(FIELDPLOT_SOURCE_DIR) + "/examples/" + name, dir + "/" + name,
                  fs::copy_options::overwrite_existing);
  Page p;
  p.status = testing_support::run_command(
      "cd '" + dir + "' && " + PLOT_FIELD_LINES_XZ + " -q " + options + " -o page.ps " + name, "",
      p.out, p.err);
  p.ps = dir + "/page.ps";
  return p;
}

// The texts of the page as Ghostscript lays them out, line by line.
std::string page_text(const std::string& ps) {
  std::string out, err;
  EXPECT_EQ(testing_support::run_command(
                "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=- '" + ps + "'", "",
                out, err),
            0)
      << err;
  std::erase(out, '\r');  // txtwrite ends its lines with CR LF
  return out;
}

// The graduation values of the X axis: the words of the line above the
// X axis title.
std::vector<std::string> x_values(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].find("X GSM") == std::string::npos) continue;
    std::istringstream words(lines[i - 1]);
    std::vector<std::string> values;
    for (std::string w; words >> w;) values.push_back(w);
    return values;
  }
  return {};
}

using Words = std::vector<std::string>;

bool near(const Rgb& a, const Rgb& b, int tolerance = 2) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  return true;
}

std::string show(const Rgb& c) {
  return "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + ")";
}

// The figure of a page with or without the colour bar: page cm of a figure
// point for limits lo..lo + span on both axes.
struct Figure {
  float x0, y0, size, xlo, zlo, span;
  float px(float x) const { return x0 + (x - xlo) * size / span; }
  float py(float z) const { return y0 + (z - zlo) * size / span; }
};

constexpr Rgb kOrange = {255, 170, 0};  // hue 1/9
constexpr Rgb kGreen = {0, 255, 0};

// The middle of the run of `colour` met first along a row (or column) of
// page points, in page cm; -1 when none.
float run_middle(const Raster& r, float from, float to, float fixed, bool along_x,
                 const Rgb& colour) {
  const float step = 1.0f / 28.346457f;  // one pixel
  float first = -1, last = -1;
  for (float v = from; v <= to; v += step) {
    const Rgb c = along_x ? r.at_page_cm(v, fixed) : r.at_page_cm(fixed, v);
    if (near(c, colour, 40)) {
      if (first < 0) first = v;
      last = v;
    } else if (first >= 0) {
      break;
    }
  }
  return first < 0 ? -1.0f : (first + last) / 2.0f;
}

TEST(PlotterPage, LegendShowsTheSevenBandsInOrderWithTheirBoundsAndTheUnits) {
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  const Page p = draw("--legend");
  ASSERT_EQ(p.status, 0) << p.err;
  testing_support::expect_ghostscript_accepts(p.ps);
  const Raster r = graphics_test::render(p.ps);
  // The colour law's hues 12/18 .. 17/18 and 1 at full saturation and
  // brightness, weakest at the bottom: blue through violet and magenta to red.
  const Rgb bands[7] = {{0, 0, 255},   {85, 0, 255}, {170, 0, 255}, {255, 0, 255},
                        {255, 0, 170}, {255, 0, 85}, {255, 0, 0}};
  // The bar: 0.6 x 10.5 cm, 0.9 cm right of the 15 cm figure at (1.7, 5.5).
  const float x = 1.7f + 15.0f + 0.9f + 0.3f, bottom = 5.5f + (15.0f - 10.5f) / 2.0f;
  for (int k = 0; k < 7; ++k) {
    const Rgb c = r.at_page_cm(x, bottom + (static_cast<float>(k) + 0.5f) * 1.5f);
    EXPECT_TRUE(near(c, bands[k])) << "band " << k + 1 << ": " << show(c);
  }
  // The bounds beside the borders, from 500 at the top down to 10, the bar's
  // title above them and the units in the axis titles.
  const std::string text = page_text(p.ps);
  std::size_t at = text.find("|B| (nT)");
  EXPECT_NE(at, std::string::npos) << text;
  for (const char* bound : {" 500\n", " 250\n", " 125\n", " 60\n", " 30\n", " 10\n"}) {
    const std::size_t next = text.find(bound, at);
    EXPECT_NE(next, std::string::npos) << bound << " after position " << at << "\n" << text;
    at = next;
  }
  EXPECT_NE(text.find("X GSM (R"), std::string::npos) << text;
  EXPECT_NE(text.find("Z GSM (R"), std::string::npos) << text;
  // Everything on the page: nothing painted in the margin right of the
  // usable page (19.4 cm wide from 0.8 cm in).
  for (float y = 0.0f; y < 28.0f; y += 0.05f)
    for (float sx = 20.25f; sx < 20.95f; sx += 0.05f)
      ASSERT_EQ(r.at_cm(sx, y + 0.8f), graphics_test::kWhite) << "sheet " << sx << ", " << y + 0.8f;
}

TEST(PlotterPage, ExtentPutsTheFrameOnTheRegionAndDrawsNothingOutsideIt) {
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  const Page p = draw("--extent 0,10,-5,5");
  ASSERT_EQ(p.status, 0) << p.err;
  testing_support::expect_ghostscript_accepts(p.ps);
  const Raster r = graphics_test::render(p.ps);
  const Figure f{1.7f, 4.5f, 18.0f, 0.0f, -5.0f, 10.0f};
  // The Earth's day half inside the frame; its night half, left of the
  // frame, is not drawn.
  EXPECT_EQ(r.at_page_cm(f.px(0.5f), f.py(0.25f)), (Rgb{255, 255, 0}));
  EXPECT_EQ(r.at_page_cm(f.px(-0.17f), f.py(0.25f)), graphics_test::kWhite);
  // The lines of the example run far beyond X = 10 and Z = 5: nothing right
  // of the frame, nor between the frame and the title.
  for (float y = f.py(-5.0f); y <= f.py(5.0f); y += 0.05f)
    for (float x = f.px(10.0f) + 0.1f; x < 20.1f; x += 0.05f)
      ASSERT_EQ(r.at_page_cm(x, y), graphics_test::kWhite) << x << ", " << y;
  for (float x = f.px(0.0f) + 0.1f; x < f.px(10.0f); x += 0.05f)
    for (float y = f.py(5.0f) + 0.1f; y < f.py(5.0f) + 0.6f; y += 0.05f)
      ASSERT_EQ(r.at_page_cm(x, y), graphics_test::kWhite) << x << ", " << y;
  // Graduations chosen for the region: every 2 Earth radii.
  EXPECT_EQ(x_values(page_text(p.ps)), (Words{"0", "2", "4", "6", "8", "10"}));
}

TEST(PlotterPage, ExtentGraduationsFollowTheRegion) {
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  struct Case {
    std::string extent;
    Words values;
  };
  const Case cases[] = {
      // The steps of the dialogue's page.
      {"-20,20,-20,20", {"-20", "-15", "-10", "-5", "0", "5", "10", "15", "20"}},
      {"-5,5,-5,5", {"-4", "-2", "0", "2", "4"}},
      {"2.5,3.5,-0.5,0.5", {"2.5", "3.0", "3.5"}},
  };
  for (const Case& c : cases) {
    const Page p = draw("--extent " + c.extent);
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(x_values(page_text(p.ps)), c.values) << c.extent;
  }
}

TEST(PlotterPage, SolarWindMagnetopauseHasItsNoseAtR0AndItsFlanksAtR0TimesTwoToAlpha) {
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  // No field lines, so that nothing hides the boundaries. PDYN 2 nPa, BZ 0:
  // r0 = 10.249 and alpha = 0.5896; M = 8 puts the bow shock 0.2925 r0 out.
  const std::string empty = "\n";
  const float r0 = 10.249f, alpha = 0.5896f, shock = r0 * 1.29246f;
  {
    const Page p =
        draw("--solar-wind 2,0 --extent 5,15,-5,5", "FL_BXZ_160160160_p30_AKp.dat", &empty);
    ASSERT_EQ(p.status, 0) << p.err;
    const Raster r = graphics_test::render(p.ps);
    const Figure f{1.7f, 4.5f, 18.0f, 5.0f, -5.0f, 10.0f};
    // Along Z = 0 from the left edge: the magnetopause, then the bow shock;
    // within 0.05 Earth radius (under two pixels at this scale).
    EXPECT_NEAR(run_middle(r, f.px(5.0f), f.px(15.0f), f.py(0.0f), true, kOrange), f.px(r0), 0.09f);
    EXPECT_NEAR(run_middle(r, f.px(5.0f), f.px(15.0f), f.py(0.0f), true, kGreen), f.px(shock),
                0.09f);
    const std::string text = page_text(p.ps);
    EXPECT_NE(text.find("Magnetopause: Shue et al. (1998), Pdyn 2 nPa, Bz 0 nT, nose at 10.25 R"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Bow shock: nose at 13.25 R"), std::string::npos) << text;
    EXPECT_NE(text.find("(Mach 8, Farris and Russell 1994)"), std::string::npos) << text;
  }
  {
    const Page p =
        draw("--solar-wind 2,0 --extent -5,5,7.5,17.5", "FL_BXZ_160160160_p30_AKp.dat", &empty);
    ASSERT_EQ(p.status, 0) << p.err;
    const Raster r = graphics_test::render(p.ps);
    const Figure f{1.7f, 4.5f, 18.0f, -5.0f, 7.5f, 10.0f};
    // Up X = 0 from Z = 12: the flank at r0 2^alpha.
    EXPECT_NEAR(run_middle(r, f.py(12.0f), f.py(17.5f), f.px(0.0f), false, kOrange),
                f.py(r0 * std::pow(2.0f, alpha)), 0.09f);
  }
}

TEST(PlotterPage, TitleAndTiltReplaceWhatTheNameGives) {
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  // One line of one point, at the Earth's centre, hidden by the Earth.
  const std::string empty = "1\n0 0 0 1 1 1\n";
  const Page p =
      draw("--title 'Run 42, t = 10 min' --tilt -35", "FL_BXZ_160160160_p00_AKp.dat", &empty);
  ASSERT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.err,
            "plot_field_lines_xz: warning: FL_BXZ_160160160_p00_AKp.dat: the name gives a "
            "tilt of 0.0 degrees; drawn with --tilt -35.0\n");
  const std::string text = page_text(p.ps);
  EXPECT_NE(text.find("Run 42, t = 10 min"), std::string::npos) << text;
  EXPECT_EQ(text.find("page.ps"), std::string::npos) << text;
  EXPECT_NE(text.find("theta=-35.0"), std::string::npos) << text;
  // The arrows: the dipole axis at 90 + 35 degrees, the equator at 35.
  const Raster r = graphics_test::render(p.ps);
  const Figure f{1.7f, 4.5f, 18.0f, -20.0f, -20.0f, 40.0f};
  for (const auto& [angle, colour] : {std::pair{125.0f, Rgb{0, 0, 255}}, {35.0f, Rgb{255, 0, 0}}}) {
    const float a = angle * 3.14159265f / 180.0f;
    EXPECT_EQ(r.at_page_cm(f.px(6.0f * std::cos(a)), f.py(6.0f * std::sin(a))), colour) << angle;
  }
  // The same tilt as the name's, or a name that gives none: no warning.
  for (const char* name : {"FL_BXZ_160160160_m35_AKp.dat", "lines.dat"}) {
    const Page same = draw("--tilt -35", name, &empty);
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.err, "") << name;
  }
}

// A rectangle keeps equal scales: the frame is as wide as the square one
// and shortened in height, its top edge kept under the title.
TEST(PlotterPage, RectangularExtentKeepsEqualScales) {
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  const std::string empty = "\n";
  const Page p = draw("--extent -40,10,-15,15", "FL_BXZ_160160160_p00_AKp.dat", &empty);
  ASSERT_EQ(p.status, 0) << p.err;
  testing_support::expect_ghostscript_accepts(p.ps);
  const Raster r = graphics_test::render(p.ps);
  // 18 cm for 50 Earth radii on both axes: 10.8 cm for Z, from 22.5 down.
  const Figure f{1.7f, 22.5f - 10.8f, 18.0f, -40.0f, -15.0f, 50.0f};
  const Rgb yellow{255, 255, 0}, cyan{0, 255, 255};
  EXPECT_EQ(r.at_page_cm(f.px(0.55f), f.py(0.55f)), yellow);
  EXPECT_EQ(r.at_page_cm(f.px(0.55f), f.py(-0.55f)), yellow);
  EXPECT_EQ(r.at_page_cm(f.px(-0.55f), f.py(0.55f)), cyan);
  // The shading fills the frame up to its edges, and nothing lies beyond.
  for (const float x : {-39.0f, -20.0f, 5.0f, 9.0f}) {
    EXPECT_NE(r.at_page_cm(f.px(x), f.py(-15.0f) + 0.12f), graphics_test::kWhite) << x;
    EXPECT_NE(r.at_page_cm(f.px(x), f.py(15.0f) - 0.12f), graphics_test::kWhite) << x;
    EXPECT_EQ(r.at_page_cm(f.px(x), f.py(15.0f) + 0.12f), graphics_test::kWhite) << x;
  }
  for (const float z : {-14.0f, 0.5f, 14.0f}) {
    EXPECT_EQ(r.at_page_cm(f.px(10.0f) + 0.12f, f.py(z)), graphics_test::kWhite) << z;
  }
  EXPECT_EQ(x_values(page_text(p.ps)), (Words{"-40", "-30", "-20", "-10", "0", "10"}));
}

// The arrows keep to the region: 11 Earth radii on the -20..20 page, 0.275
// of the narrower side of another region.
TEST(PlotterPage, ArrowsAreSizedToTheRegion) {
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  const std::string empty = "\n";
  const Page p = draw("--extent -4,4,-4,4", "FL_BXZ_160160160_p00_AKp.dat", &empty);
  ASSERT_EQ(p.status, 0) << p.err;
  const Raster r = graphics_test::render(p.ps);
  const Figure f{1.7f, 4.5f, 18.0f, -4.0f, -4.0f, 8.0f};
  const Rgb red{255, 0, 0}, blue{0, 0, 255};
  // Tilt 0: the equator along +X, the dipole axis along +Z, 2.2 long.
  EXPECT_EQ(r.at_page_cm(f.px(1.5f), f.py(0.0f)), red);
  EXPECT_EQ(r.at_page_cm(f.px(0.0f), f.py(1.5f)), blue);
  for (const float at : {2.4f, 3.0f, 3.9f}) {
    EXPECT_NE(r.at_page_cm(f.px(at), f.py(0.0f)), red) << at;
    EXPECT_NE(r.at_page_cm(f.px(0.0f), f.py(at)), blue) << at;
  }
}

// R_E of the units is written R with a smaller, lowered E.
TEST(PlotterPage, EarthRadiiAreWrittenWithASubscript) {
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  const std::string empty = "\n";
  const Page p = draw("--legend --solar-wind 2,0", "FL_BXZ_160160160_p30_AKp.dat", &empty);
  ASSERT_EQ(p.status, 0) << p.err;
  const std::string ps = read_file(p.ps);
  EXPECT_EQ(ps.find("R_E"), std::string::npos);
  // Each unit: "... (R" or "... R", then "E" at 0.7 times the size.
  for (const char* head :
       {"(X GSM \\(R) ", "(Z GSM \\(R) ", "nose at 10.25 R) ", "nose at 13.25 R) "}) {
    EXPECT_NE(ps.find(head), std::string::npos) << head;
  }
  const std::string text = page_text(p.ps);
  EXPECT_EQ(text.find("R_E"), std::string::npos) << text;
  EXPECT_NE(text.find("X GSM (R"), std::string::npos) << text;
}

// The colours of a J file are those of 50 times its magnitudes, and its
// colour bar gives the bounds in the file's magnitudes.
TEST(PlotterPage, LegendOfAJFileSaysItsColoursAreOf50TimesTheMagnitudes) {
  if (!testing_support::have_program("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  // One line along Z = 10 of magnitude 0.5: 25 times 50 is the second band.
  std::string line = "31\n";
  for (int i = 0; i <= 30; ++i) line += std::to_string(i - 15) + " 0 10 0.3 0 0.4\n";
  const Rgb band1{0, 0, 255}, band2{85, 0, 255};
  const Figure f{1.7f, 5.5f, 15.0f, -20.0f, -20.0f, 40.0f};
  struct Case {
    const char* name;
    Rgb colour;
    const char* title;
    std::vector<const char*> bounds;
  };
  const Case cases[] = {
      {"FL_JXZ_160160160_p00_AKp.dat",
       band2,
       "|J|",
       {" 10\n", " 5\n", " 2.5\n", " 1.2\n", " 0.6\n", " 0.2\n"}},
      {"FL_BXZ_160160160_p00_AKp.dat",
       band1,
       "|B| (nT)",
       {" 500\n", " 250\n", " 125\n", " 60\n", " 30\n", " 10\n"}},
  };
  for (const Case& c : cases) {
    const Page p = draw("--legend", c.name, &line);
    ASSERT_EQ(p.status, 0) << p.err;
    const Raster r = graphics_test::render(p.ps);
    // The thin line in the pixels around Z = 10.
    bool found = false;
    for (float dy = -0.1f; dy <= 0.1f; dy += 0.02f)
      found = found || near(r.at_page_cm(f.px(-5.0f), f.py(10.0f) + dy), c.colour, 40);
    EXPECT_TRUE(found) << c.name;
    const std::string text = page_text(p.ps);
    std::size_t at = text.find(c.title);
    ASSERT_NE(at, std::string::npos) << text;
    for (const char* bound : c.bounds) {
      at = text.find(bound, at);
      EXPECT_NE(at, std::string::npos) << c.name << bound << text;
    }
    const bool j = c.name[3] == 'J';
    EXPECT_EQ(text.find("|B| (nT)") != std::string::npos, !j) << text;
    EXPECT_EQ(text.find("colours:") != std::string::npos, j) << text;
    EXPECT_EQ(text.find("50 |J|") != std::string::npos, j) << text;
  }
}

}  // namespace
