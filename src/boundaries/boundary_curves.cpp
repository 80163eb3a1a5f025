// The two boundary curves of the field-line figure. The constants are those of
// the published shapes (3.14159 stands for pi on purpose) and the arithmetic
// keeps the order written, so every point is reproduced to the last bit.
#include <cmath>
#include <string>

#include "boundaries/boundaries.hpp"
#include "common/stop.hpp"

namespace boundaries {
namespace {

constexpr std::int32_t kMagnetopausePoints = 221;
constexpr std::int32_t kBowShockPoints = 1072;

// The output arrays are the caller's: never write past them.
void require_room(std::span<float> a, std::span<float> b, std::int32_t n, const char* what) {
  if (a.size() < static_cast<std::size_t>(n) || b.size() < static_cast<std::size_t>(n)) {
    common::stop_run(std::string(what) + " hold fewer than " + std::to_string(n) + " values");
  }
}

}  // namespace

void comagpau_kv(std::span<float> romagx, std::span<float> romagy, std::int32_t& nmagpau) {
  require_room(romagx, romagy, kMagnetopausePoints, "comagpau_kv: romagx, romagy");
  std::size_t k = 0;  // the index of angle i
  for (std::int32_t i = -110; i <= 110; ++i, ++k) {
    const float theta = (static_cast<float>(i) * 3.14159f) / 180.0f;
    const float r = 18.0f / (0.5f * std::cos(theta) + 1.0f);
    romagx[k] = r * std::cos(theta);
    romagy[k] = r * std::sin(theta);
  }
  nmagpau = kMagnetopausePoints;
}

void co_zbowsho(float x, float& z, std::int32_t& ierr) {
  const float d = 191.2f - x;
  const float c = ((d * d) / 31577.29f - 1.0f) * 56.7f * 56.7f;
  ierr = 0;
  if (x * x + c < 0.0f) {
    ierr = 1;
  } else if (c < 0.0f) {
    ierr = 2;
  } else {
    z = std::sqrt(c);
  }
}

void cobowsho2(std::span<float> bowshox, std::span<float> bowshoz, std::int32_t& nbow) {
  require_room(bowshox, bowshoz, kBowShockPoints, "cobowsho2: bowshox, bowshoz");
  nbow = kBowShockPoints;
  std::int32_t done = 536;  // points the loop went through
  for (std::int32_t i = 0; i <= 535; ++i) {
    float x = static_cast<float>(i) * 0.1f - 40.0f;
    if (i == 0) x = -75.0f;
    if (x > 13.5f) {
      nbow = 2 * i;
      done = i;
      break;
    }
    float z = 0.0f;
    std::int32_t ierr = 0;
    co_zbowsho(x, z, ierr);
    if (ierr == 0) {
      bowshox[static_cast<std::size_t>(i)] = x;
      bowshoz[static_cast<std::size_t>(i)] = z;
    }
  }
  // Second half: the first half in reverse order, mirrored in Z.
  for (std::int32_t k = done + 1; k <= nbow; ++k) {
    const auto from = static_cast<std::size_t>(nbow - k);
    bowshox[static_cast<std::size_t>(k - 1)] = bowshox[from];
    bowshoz[static_cast<std::size_t>(k - 1)] = -bowshoz[from];
  }
}

}  // namespace boundaries
