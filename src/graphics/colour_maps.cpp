// The built-in colour maps: "classic022" and four families (spectro,
// rainbow, fullhue, greylev) generated on demand in six sizes. The current
// map lives in colmap/colmac; dopegra_ selects "classic022".
#include <array>
#include <cmath>
#include <string>

#include "common/list_output.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

constexpr std::array<float, 22> kClassicHues = {
    0.871f,  0.0f,    0.0323f, 0.0645f, 0.0968f, 0.129f,  0.1613f, 0.1935f,
    0.2258f, 0.2581f, 0.2903f, 0.3097f, 0.3333f, 0.4065f, 0.4452f, 0.4839f,
    0.5161f, 0.5613f, 0.5935f, 0.6666f, 0.7097f, 0.7419f};

constexpr std::array<std::string_view, 4> kFamilies = {"spectro", "rainbow", "fullhue", "greylev"};

// Fills the 25 names, "classic022" and then four families in six sizes. dcolmap_ calls it before
// any check, because reject() lists these names.
void rebuild_map_names() {
  allmapc.comaps[0] = "classic022";
  std::size_t k = 1;
  for (auto family : kFamilies) {
    for (int p = 3; p <= 8; ++p) {
      std::string name(family);
      // Sizes run from 8 to 256 and are written with three digits, so 32 levels of spectro become
      // "spectro032". Each name is thus ten characters, a seven-letter family and the size, which
      // is how dcolmap_ splits it.
      const int levels = 1 << p;
      name += static_cast<char>('0' + levels / 100);
      name += static_cast<char>('0' + (levels / 10) % 10);
      name += static_cast<char>('0' + levels % 10);
      allmapc.comaps[k++] = name;
    }
  }
  allmapn.nbcmap = 25;
}

// One level of the spectral map: hue and brightness for t in 0..1.
void spectral_level(float t, float& hue, float& bri) {
  hue = t;
  bri = 1.0f;
  if (t <= 0.15f) {
    hue = t;
  } else if (t < 0.3f) {
    // Five rounds of a quadratic whose fixed points are 0.15 and 0.3: the ends of the range stay
    // in place while hues between them are drawn towards 0.15. From t = 0.2 the first round gives
    // 0.189.
    float u = t;
    for (int k = 0; k < 5; ++k) u = 2.2222223f * u * u + 0.099999994f;
    hue = u;
  } else if (t <= 0.5f) {
    hue = t;
  } else if (t < 0.675f) {
    bri = 1.0f - 0.09f * (t - 0.5f) / 0.175f;
    // Same device with fixed points 0.5 and 0.675, drawing the hues between towards 0.5.
    float u = t;
    for (int k = 0; k < 5; ++k) u = 0.8510637f * u * u + 0.28723407f;
    hue = u;
  } else if (t <= 0.6751f) {
    hue = t;
  } else if (t < 0.851f) {
    bri = 0.85f - ((t - 0.7f) / 0.175f) / 1.5f;
  } else {
    float power = 0;
    capowex_(t - 0.55f, 0.9f, power);
    bri = power / 0.45f;
    // The ratio can pass 1 near the top of the range, so brightness is capped.
    if (bri > 1.0f) bri = 1.0f;
    hue = 1.0f;
  }
}

[[noreturn]] void reject(const std::string& name) {
  common::print_line(" Color map asked: " + name);
  common::print_line(" must be one of :");
  for (const auto& known : allmapc.comaps) common::print_line(std::string(18, ' ') + known.str());
  uperror_("dcolmap_: color map unknown");
}

}  // namespace

void dcolmap_(std::string_view colmap_name) {
  // Padding to ten characters keeps the substr calls below valid for short names.
  const std::string name = common::padded(colmap_name, 10);
  // The name stays "Undefined " until the map is complete, so a refused request does not leave the
  // former name standing.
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
      // A suffix that matches no size leaves nbcolu as it was; only a count of zero is refused
      // below.
      if (suffix == digits) colmap.nbcolu = levels;
    }
    const std::string family = name.substr(0, 7);
    bool known = false;
    for (auto f : kFamilies) known = known || family == f;
    if (!known || colmap.nbcolu == 0) reject(name);

    const std::int32_t n = colmap.nbcolu;
    // A one-level map (possible only when a caller's map left one level) has
    // no spread to divide: its level gets the first colour of the family.
    const float spread = n > 1 ? static_cast<float>(n - 1) : 1.0f;
    for (std::int32_t i = 1; i <= n; ++i) {
      const auto k = static_cast<std::size_t>(i - 1);
      float hue = 0, sat = 1.0f, bri = 1.0f;
      if (family == "greylev") {
        sat = 0.0f;
        // Runs from full brightness at the first level to 0 at the last.
        bri = n > 1 ? static_cast<float>(n - i) / spread : 1.0f;
      } else if (family == "fullhue") {
        hue = static_cast<float>(i - 1) / spread;
      } else if (family == "rainbow") {
        // Stops at five sixths of the hue circle, so that the two ends differ; fullhue goes all
        // the way round and ends on its starting hue.
        hue = 0.833333f * static_cast<float>(i - 1) / spread;
      } else {
        // Starts the scale 0.15 early and wraps it round. For 8 levels, the first gives 0.125 -
        // 0.15 = -0.025, hence 0.975, and the last gives 0.85.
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

}  // namespace peltalib
