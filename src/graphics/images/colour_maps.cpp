// The colour maps: "classic022" and four families (spectro, rainbow, fullhue,
// greylev) generated on demand in six sizes, or a map given by the caller;
// the getters, and the colour of one level. The current map lives in
// colmap/colmac and never holds more than 256 levels.
#include <array>
#include <cmath>
#include <string>

#include "common/list_output.hpp"
#include "graphics/images/colour_map_table.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

// Each name is exactly 7 characters, because dcolmap_ cuts a map name into 7 characters of family
// and 3 digits of size.
constexpr std::array<std::string_view, 4> kFamilies = {"spectro", "rainbow", "fullhue", "greylev"};

// Slot 0 holds the fixed map; each family then takes six slots, for 2^3 to 2^8 levels. The size is
// written as three digits with leading zeros, so 8 gives "spectro008" and 256 gives "spectro256".
void rebuild_map_names() {
  allmapc.comaps[0] = "classic022";
  std::size_t k = 1;
  for (auto family : kFamilies) {
    for (int p = 3; p <= 8; ++p) {
      std::string name(family);
      const int levels = 1 << p;
      name += static_cast<char>('0' + levels / 100);
      name += static_cast<char>('0' + (levels / 10) % 10);
      name += static_cast<char>('0' + levels % 10);
      allmapc.comaps[k++] = name;
    }
  }
  // One fixed map plus 4 families of 6 sizes.
  allmapn.nbcmap = 25;
}

// One level of the spectral map: hue and brightness for t in 0..1.
void spectral_level(float t, float& hue, float& bri) {
  hue = t;
  bri = 1.0f;
  // One branch per interval of the map, as its definition lists them.
  if (t <= 0.15f) {  // NOLINT(bugprone-branch-clone)
    hue = t;
  } else if (t < 0.3f) {
    float u = t;
    // The ends 0.15 and 0.3 are fixed points of this quadratic, so the hue still meets its
    // neighbours there, while five passes pull values in between towards 0.15: the first pass
    // takes 0.2 to about 0.189.
    for (int k = 0; k < 5; ++k) u = 2.2222223f * (u * u) + 0.099999994f;
    hue = u;
  } else if (t <= 0.5f) {
    hue = t;
  } else if (t < 0.675f) {
    bri = 1.0f - 0.09f * (t - 0.5f) / 0.175f;
    float u = t;
    // Same device with fixed points 0.5 and 0.675: hues in between are drawn towards 0.5, while
    // the brightness above falls linearly from 1 to 0.91.
    for (int k = 0; k < 5; ++k) u = 0.8510637f * (u * u) + 0.28723407f;
    hue = u;
  } else if (t <= 0.6751f) {
    hue = t;
  } else if (t < 0.851f) {
    bri = 0.85f - ((t - 0.7f) / 0.175f) / 1.5f;
  } else {
    float power = 0;
    // Here t is at least 0.851, so the base stays above 0.3 and meets the positive argument
    // capowex_ demands. The brightness starts near 0.75 and would reach about 1.08 at t = 1, hence
    // the cap.
    capowex_(t - 0.55f, 0.9f, power);
    bri = power / 0.45f;
    if (bri > 1.0f) bri = 1.0f;
    hue = 1.0f;
  }
}

// Lists the names held in allmapc, so rebuild_map_names must have run before it.
[[noreturn]] void reject(const std::string& name) {
  common::print_line(" Color map asked: " + name);
  common::print_line(" must be one of :");
  for (const auto& known : allmapc.comaps) common::print_line(std::string(18, ' ') + known.str());
  uperror_("dcolmap_: color map unknown");
}

// The checks of a level against the current map, with the detail lines
// that name the map before the run stops.
void check_level(const std::string& routine, std::int32_t level) {
  if (level < 1) uperror_(routine + ": level number < 1");
  // The second test keeps the index inside the 256 entries even if the level count were larger.
  if (level > colmap.nbcolu || level > 256) {
    common::list_print("PELTALIB/" + routine + ": level number too large for colormap");
    common::list_print("level asked     : ", level);
    common::list_print("current colormap: ", colmac.comapu.view());
    common::list_print("Number of levels: ", colmap.nbcolu);
    uperror_(routine + ": level number too large for colormap");
  }
}

}  // namespace

void dcolmap_(std::string_view colmap_name) {
  // Padding to 10 characters lets a short name be compared and cut below without running past its
  // end.
  const std::string name = common::padded(colmap_name, 10);
  // The real name is stored only after all levels are filled, so a rejected request does not leave
  // the former name in place.
  colmac.comapu = "Undefined ";
  rebuild_map_names();

  if (name == "classic022") {
    colmap.nbcolu = 22;
    for (std::size_t i = 0; i < 22; ++i) {
      colmap.hueu[i] = kClassicHues[i];
      colmap.satu[i] = 1.0f;
      colmap.briu[i] = 1.0f;
    }
  } else {
    const std::string suffix = name.substr(7, 3);
    for (int p = 3; p <= 8; ++p) {
      const int levels = 1 << p;
      const std::string digits = std::string(1, static_cast<char>('0' + levels / 100)) +
                                 static_cast<char>('0' + (levels / 10) % 10) +
                                 static_cast<char>('0' + levels % 10);
      // A suffix that matches no size leaves nbcolu unchanged, so the count of the preceding map
      // then applies.
      if (suffix == digits) colmap.nbcolu = levels;
    }
    const std::string family = name.substr(0, 7);
    bool known = false;
    for (auto f : kFamilies) known = known || family == f;
    if (!known || colmap.nbcolu < 1) reject(name);

    const std::int32_t n = colmap.nbcolu;
    // A one-level map (possible only when a caller's map left one level) has
    // no spread to divide: its level gets the first colour of the family,
    // white for greylev.
    const float spread = n > 1 ? static_cast<float>(n - 1) : 1.0f;
    for (std::int32_t i = 1; i <= n; ++i) {
      const auto k = static_cast<std::size_t>(i - 1);
      float hue = 0, sat = 1.0f, bri = 1.0f;
      if (family == "greylev") {
        sat = 0.0f;
        // Runs from white at level 1 to black at level n; with n = 8, level 2 has brightness 6/7.
        bri = n > 1 ? static_cast<float>(n - i) / spread : 1.0f;
      } else if (family == "fullhue") {
        // Hue goes the full circle from 0 to 1, so the first and last levels are both red.
        hue = static_cast<float>(i - 1) / spread;
      } else if (family == "rainbow") {
        // Stopping at five sixths of the circle, which is magenta, keeps the last level distinct
        // from the red first one.
        hue = 0.833333f * static_cast<float>(i - 1) / spread;
      } else {
        // The shift makes the map start near the top of the t range and wrap: with n = 8, level 1
        // gives -0.025, hence 0.975, level 2 gives 0.1 and level 8 ends at 0.85.
        float t = static_cast<float>(i) / static_cast<float>(n) - 0.15f;
        if (t < 0.0f) t = t + 1.0f;
        spectral_level(t, hue, bri);
      }
      colmap.hueu[k] = hue;
      colmap.satu[k] = sat;
      colmap.briu[k] = bri;
    }
  }
  colmac.comapu = name;
  common::print_line(" PELTALIB / Color map set : " + name);
}

void dcolmapu(std::string_view colmapu, std::int32_t nlevel, std::span<const float> hue,
              std::span<const float> sat, std::span<const float> bri) {
  // The map holds at most 256 levels, and each array must hold them all.
  if (nlevel < 1 || nlevel > 256) {
    common::list_print("nlevel=", nlevel);
    uperror_("dcolmapu: nlevel must be in 1..256");
  }
  const auto n = static_cast<std::size_t>(nlevel);
  // All checks come before the first write, so a refused map leaves the current one intact.
  if (hue.size() < n || sat.size() < n || bri.size() < n)
    uperror_("dcolmapu: hue, sat or bri shorter than nlevel");
  for (std::size_t i = 0; i < n; ++i) {
    colmap.hueu[i] = hue[i];
    colmap.satu[i] = sat[i];
    colmap.briu[i] = bri[i];
  }
  colmap.nbcolu = nlevel;
  colmac.comapu = common::padded(colmapu, 10);
}

// The caller's string must already be at least 10 characters long, since its length is taken as
// the room available for the name.
void gcolmap_(std::string& colmap_name, std::int32_t& nlevel) {
  if (colmap_name.size() < 10) uperror_("gcolmap_: lenght of colmap must be GE 10");
  common::assign_padded(colmap_name, colmac.comapu.view());
  nlevel = colmap.nbcolu;
}

void gcolmapa(std::span<std::string> colmap_names, std::int32_t& nbmap) {
  // Every string is checked, including those beyond the number of maps, before any name is
  // written.
  for (const auto& text : colmap_names)
    if (text.size() < 10) uperror_("gcolmapa: lenght of colmap must be GE 10");
  if (allmapn.nbcmap > 25) uperror_("gcolmapa: number of colmap must be LE 25");
  const auto n = static_cast<std::size_t>(allmapn.nbcmap < 0 ? 0 : allmapn.nbcmap);
  if (colmap_names.size() < n) uperror_("gcolmapa: array of colmap shorter than nbmap");
  for (std::size_t i = 0; i < n; ++i)
    common::assign_padded(colmap_names[i], allmapc.comaps[i].view());
  nbmap = allmapn.nbcmap;
}

// On entry nlevel is the room in the caller's arrays; on return it is the number of levels copied.
void gcolmapv(std::string& colmap_name, std::int32_t& nlevel, std::span<float> hue,
              std::span<float> sat, std::span<float> bri) {
  if (colmap_name.size() < 10) uperror_("gcolmapv: lenght of colmap must be GE 10");
  // A negative count is taken as 0, as converting it to an unsigned size would give a huge loop
  // bound.
  const auto n = static_cast<std::size_t>(colmap.nbcolu < 0 ? 0 : colmap.nbcolu);
  if (nlevel < colmap.nbcolu || hue.size() < n || sat.size() < n || bri.size() < n) {
    common::list_print("nlevel=", nlevel, "levels of colmap=", colmap.nbcolu);
    uperror_("gcolmapv: arrays shorter than the colmap");
  }
  common::assign_padded(colmap_name, colmac.comapu.view());
  for (std::size_t i = 0; i < n; ++i) {
    hue[i] = colmap.hueu[i];
    sat[i] = colmap.satu[i];
    bri[i] = colmap.briu[i];
  }
  nlevel = colmap.nbcolu;
}

void dlincoln(std::int32_t level) {
  check_level("dlincoln", level);
  // Levels count from 1, the arrays from 0.
  const auto k = static_cast<std::size_t>(level - 1);
  sdr_dlincol("hsb", colmap.hueu[k], colmap.satu[k], colmap.briu[k]);
}

void ccollev_(std::int32_t level, float& hue, float& sat, float& bri) {
  check_level("ccollev_", level);
  const auto k = static_cast<std::size_t>(level - 1);
  hue = colmap.hueu[k];
  sat = colmap.satu[k];
  bri = colmap.briu[k];
}

// Unlike ccollev_, this tests only the 1..256 bounds, not the current level count. Entries above
// that count keep what an earlier, larger map wrote: after a 256-level map and then "classic022",
// level 100 still gives the earlier colour.
void cclehsb_(std::int32_t level, float& hue, float& sat, float& bri) {
  if (level < 1) uperror_("cclehsb_: level must be >0");
  if (level > 256) uperror_("cclehsb_: level must be <= 256");
  const auto k = static_cast<std::size_t>(level - 1);
  hue = colmap.hueu[k];
  sat = colmap.satu[k];
  bri = colmap.briu[k];
}

}  // namespace peltalib
