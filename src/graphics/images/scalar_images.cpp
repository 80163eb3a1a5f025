// Fields of reals made ready to draw as colour images: their range, a
// histogram and the range it trims, logarithm and scaling in place, the
// conversion to colour codes of the current map, and mirroring and repacking
// of images. Fields are column-major, x fastest; no routine reads or writes
// beyond nx x ny of the caller's arrays.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string>

#include "common/list_output.hpp"
#include "graphics/images/level_colour.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

// Number of elements of an nx x ny field (0 when a size is not positive),
// after checking that the array holds them.
std::size_t field_elements(const std::string& routine, std::size_t array_size, std::int32_t nx,
                           std::int32_t ny) {
  const std::int64_t n = (nx > 0 && ny > 0) ? static_cast<std::int64_t>(nx) * ny : 0;
  if (n > static_cast<std::int64_t>(array_size)) {
    common::list_print("nx,ny=", nx, ny, "size of array=",
                       static_cast<std::int32_t>(std::min<std::size_t>(array_size, INT32_MAX)));
    uperror_(routine + ": array smaller than nx*ny");
  }
  return static_cast<std::size_t>(n);
}

// 1 + the integer part of x, limited to 1..n (n >= 1). A value that is not
// a number goes to 1.
std::int32_t limited_index(float x, std::int32_t n) {
  if (!(x >= 0.0f)) return 1;
  if (x >= static_cast<float>(n)) return n;
  const std::int32_t k = 1 + static_cast<std::int32_t>(x);
  return k > n ? n : k;
}

// The warnings and corrections of a degenerate range, shared by both scans.
void widen_degenerate_range(const std::string& routine, float& rmamin, float& rmamax,
                            std::string_view min_text, std::string_view max_text) {
  const float found = rmamax - rmamin;
  auto correct = [&](const std::string& warning) {
    upwarni_(warning);
    common::list_print("min=", rmamin, " max=", rmamax);
    if (std::fabs(rmamin) < 1.0e-35f) rmamin = 0.0f;
    rmamax = 1.01f * rmamin;
    common::list_print("tooked values min=", rmamin, " max=", rmamax);
    common::list_print();
  };
  if (std::fabs(found) < 1.0e-35f) correct(routine + ": min & max of array identical");
  if (found < 0.0f) correct(routine + ": min greater than max");
  if (std::fabs(rmamin - 1.0e35f) < 1.0e-35f) uperror_(std::string(min_text));
  if (std::fabs(rmamax + 1.0e35f) < 1.0e-35f) uperror_(std::string(max_text));
}

}  // namespace

void cmatlim_(std::span<const float> rma, std::int32_t nx, std::int32_t ny, float& rmamin,
              float& rmamax) {
  const std::size_t n = field_elements("cmatlim_", rma.size(), nx, ny);
  rmamin = 1.0e35f;
  rmamax = -1.0e35f;
  for (std::size_t i = 0; i < n; ++i) {
    if (rma[i] < rmamin) rmamin = rma[i];
    if (rma[i] > rmamax) rmamax = rma[i];
  }
  widen_degenerate_range("cmatlim_", rmamin, rmamax, "cmatlim_: xmin unknowed",
                         "cmatlim_: xmax unknowed");
}

void cmatlimp(std::span<const float> rma, std::int32_t nx, std::int32_t ny, float& rmamin,
              float& rmamax, std::int32_t& ixmi, std::int32_t& iymi, std::int32_t& ixma,
              std::int32_t& iyma) {
  field_elements("cmatlimp", rma.size(), nx, ny);
  rmamin = 1.0e35f;
  rmamax = -1.0e35f;
  ixmi = iymi = ixma = iyma = 0;
  for (std::int32_t ix = 1; ix <= nx; ++ix) {
    for (std::int32_t iy = 1; iy <= ny; ++iy) {
      const float v = rma[static_cast<std::size_t>(iy - 1) * static_cast<std::size_t>(nx) +
                          static_cast<std::size_t>(ix - 1)];
      if (v < rmamin) {
        rmamin = v;
        ixmi = ix;
        iymi = iy;
      }
      if (v > rmamax) {
        rmamax = v;
        ixma = ix;
        iyma = iy;
      }
    }
  }
  widen_degenerate_range("cmatlimp", rmamin, rmamax, "cmatlimp : xmin unknowed",
                         "cmatlimp : xmax unknowed");
}

void cscahis_(std::span<const float> sca, std::int32_t nx, std::int32_t ny, float scamin,
              float scamax, std::span<std::int32_t> isto, std::int32_t n) {
  const std::size_t count = field_elements("cscahis_", sca.size(), nx, ny);
  if (n > 0 && static_cast<std::size_t>(n) > isto.size()) {
    common::list_print("n=", n);
    uperror_("cscahis_: array isto smaller than n");
  }
  for (std::int32_t k = 0; k < n; ++k) isto[static_cast<std::size_t>(k)] = 0;
  if (scamax - scamin < 1.0e-30f) uperror_("cscahis_: max .le. min");
  if (n < 1) return;
  for (std::size_t i = 0; i < count; ++i) {
    const float x = static_cast<float>(n - 1) * (sca[i] - scamin) / (scamax - scamin);
    isto[static_cast<std::size_t>(limited_index(x, n) - 1)] += 1;
  }
}

void cscasli_(std::span<const float> sca, std::int32_t nx, std::int32_t ny, float& scamin,
              float& scamax, float pcmin, float pcmax) {
  cmatlim_(sca, nx, ny, scamin, scamax);
  std::array<std::int32_t, 20> isto{};
  cscahis_(sca, nx, ny, scamin, scamax, isto, 20);
  std::int64_t total = 0;
  for (auto c : isto) total += c;
  const float d = (scamax - scamin) / 20.0f;
  const double low = std::trunc(static_cast<float>(total) * pcmin / 100.0f);
  const double high = std::trunc(static_cast<float>(total) * pcmax / 100.0f);
  for (std::size_t k = 0; k < 20; ++k) {
    if (!(static_cast<double>(isto[k]) < low)) break;
    scamin = scamin + d;
  }
  for (std::size_t k = 20; k-- > 0;) {
    if (!(static_cast<double>(isto[k]) < high)) break;
    scamax = scamax - d;
  }
}

void cscalog_(std::span<float> sca, std::int32_t nx, std::int32_t ny, float valzer, float valneg) {
  const std::size_t n = field_elements("cscalog_", sca.size(), nx, ny);
  if (valzer < 1.0e-35f) uperror_("cscalog_: valzer < 1.e-35");
  if (valneg < 1.0e-35f) uperror_("cscalog_: valneg < 1.e-35");
  for (std::size_t i = 0; i < n; ++i) {
    float s = sca[i];
    if (s <= 1.0e-30f) s = s < 0.0f ? valneg : valzer;
    sca[i] = std::log10(s);
  }
}

void cscamul_(std::span<float> sca, std::int32_t nx, std::int32_t ny, float rmul) {
  const std::size_t n = field_elements("cscamul_", sca.size(), nx, ny);
  for (std::size_t i = 0; i < n; ++i) sca[i] = sca[i] * rmul;
}

void cscaima_(std::span<const float> sca, std::int32_t nx, std::int32_t ny, float scamin,
              float scamax, std::span<std::int32_t> ima, float sbla, float swhi) {
  const std::size_t n = field_elements("cscaima_", sca.size(), nx, ny);
  field_elements("cscaima_", ima.size(), nx, ny);
  const std::int32_t levels = colmap.nbcolu;
  if (levels < 1 || levels > 256) {
    common::list_print("Number of levels: ", levels);
    uperror_("cscaima_: no colour map defined");
  }
  // T(1) is the colour of the last level: low values take the end of the map.
  std::array<std::int32_t, 256> table{};
  for (std::int32_t i = 1; i <= levels; ++i)
    table[static_cast<std::size_t>(levels - i)] =
        level_colour_code(static_cast<std::size_t>(i - 1));
  std::int32_t ir = 255, ig = 255, ib = 255, white = 0;
  crgbico_(ir, ig, ib, white);
  constexpr std::int32_t black = 0;
  if (scamax - scamin < 1.0e-30f) uperror_("cscaima_: max .le. min");
  const bool clip_ends = std::fabs(swhi - sbla) > 1.0e-30f;
  for (std::size_t i = 0; i < n; ++i) {
    const float s = sca[i];
    const float x = (s - scamin) / (scamax - scamin) * static_cast<float>(levels - 1);
    ima[i] = table[static_cast<std::size_t>(limited_index(x, levels) - 1)];
    if (clip_ends) {
      if (s < sbla) ima[i] = black;
      if (s > swhi) ima[i] = white;
    }
  }
}

void cimahsy_(std::span<std::int32_t> ima, std::int32_t nx, std::int32_t ny) {
  field_elements("cimahsy_", ima.size(), nx, ny);
  for (std::int32_t ix = 1; ix <= nx / 2; ++ix) {
    for (std::int32_t iy = 1; iy <= ny; ++iy) {
      const auto row = static_cast<std::size_t>(iy - 1) * static_cast<std::size_t>(nx);
      std::swap(ima[row + static_cast<std::size_t>(ix - 1)],
                ima[row + static_cast<std::size_t>(nx - ix)]);
    }
  }
}

namespace {

// Moves the first nx elements of each row of nxmax down into a contiguous
// image of nx columns. Every element moves towards the start, so a forward
// pass never overwrites one that is still to move.
template <class T, class Move>
void repack(const std::string& routine, std::span<T> ima, std::int32_t nxmax, std::int32_t nx,
            std::int32_t ny, Move move) {
  if (nx > nxmax) {
    common::list_print("nxmax,nx=", nxmax, nx);
    uperror_(routine + ": nx greater than nxmax");
  }
  if (nx < 1 || ny < 1) return;
  const std::int64_t needed = static_cast<std::int64_t>(ny - 1) * nxmax + nx;
  if (needed > static_cast<std::int64_t>(ima.size())) {
    common::list_print("nxmax,nx,ny=", nxmax, nx, ny);
    uperror_(routine + ": array smaller than (ny-1)*nxmax+nx");
  }
  for (std::int32_t iy = 1; iy <= ny; ++iy) {
    for (std::int32_t ix = 1; ix <= nx; ++ix) {
      const auto from =
          static_cast<std::size_t>(static_cast<std::int64_t>(iy - 1) * nxmax + ix - 1);
      const auto to = static_cast<std::size_t>(static_cast<std::int64_t>(iy - 1) * nx + ix - 1);
      if (from != to) move(ima[to], ima[from]);
    }
  }
}

}  // namespace

void cimasizc(std::span<std::string> ima, std::int32_t nxmax, std::int32_t nx, std::int32_t ny) {
  // A text keeps its declared length: the content is copied, blank-padded.
  repack("cimasizc", ima, nxmax, nx, ny,
         [](std::string& to, const std::string& from) { common::assign_padded(to, from); });
}

void cimasizi(std::span<std::int32_t> ima, std::int32_t nxmax, std::int32_t nx, std::int32_t ny) {
  repack("cimasizi", ima, nxmax, nx, ny, [](std::int32_t& to, std::int32_t from) { to = from; });
}

void cimasizr(std::span<float> ima, std::int32_t nxmax, std::int32_t nx, std::int32_t ny) {
  repack("cimasizr", ima, nxmax, nx, ny, [](float& to, float from) { to = from; });
}

}  // namespace peltalib
