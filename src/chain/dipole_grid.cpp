// A grid file of the Earth's tilted dipole, optionally with a uniform
// interplanetary field: the input of the gridded field model, sampled at the
// cell centres exactly where alloc_grid1d puts them. The dipole is singular
// at the centre of the Earth, so cells centred inside it hold no data.
#include <cmath>
#include <cstring>
#include <string>

#include "chain/fieldchain.hpp"
#include "common/list_output.hpp"
#include "common/signals.hpp"
#include "common/stop.hpp"
#include "common/units.hpp"

namespace fieldchain {
namespace {

constexpr int kGridUnit = 20;

}  // namespace

// Takes the sine and cosine of the tilt so that a caller computes them once for many points. The
// position must not be the origin, where r2 is 0 and q divides by it. With no tilt, (1,0,0) gives
// bz = +kDipoleEquatorialField and (0,0,1) gives -2 times that.
void dipole_field(float sin_tilt, float cos_tilt, float x, float y, float z, float& bx, float& by,
                  float& bz) {
  // Into the solar-magnetic frame, where the dipole axis is Z.
  const float xs = x * cos_tilt - z * sin_tilt;
  const float zs = x * sin_tilt + z * cos_tilt;
  const float r2 = xs * xs + (y * y + zs * zs);
  // The divisor is the fifth power of the distance and the numerators below hold its square, so
  // the field falls with the cube: at (2,0,0) without tilt, 4/32 = 1/8 of the value at 1.
  const float q = kDipoleEquatorialField / (r2 * r2 * std::sqrt(r2));
  const float bxs = -3.0f * xs * zs * q;
  const float bzs = -(3.0f * zs * zs - r2) * q;
  // Back to GSM.
  bx = bxs * cos_tilt + bzs * sin_tilt;
  by = -3.0f * y * zs * q;
  bz = -bxs * sin_tilt + bzs * cos_tilt;
}

void write_dipole_grid(const std::string& path, std::int32_t n, std::int32_t tilt,
                       const float (&imf)[3]) {
  // All three arguments are checked before the file is opened, so a refused call does not touch a
  // file already at that path.
  if (tilt < -kMaxTilt || tilt > kMaxTilt) {
    common::stop_run("make_dipole_grid: tilt " + std::to_string(tilt) +
                     ": a whole number of degrees from -99 to 99");
  }
  if (n < kMinCells || n > kMaxCells) {
    common::stop_run("make_dipole_grid: " + std::to_string(n) +
                     " cells: a whole number from 2 to 400");
  }
  if (!std::isfinite(imf[0]) || !std::isfinite(imf[1]) || !std::isfinite(imf[2])) {
    std::string field;
    for (const float v : imf) {
      if (!field.empty()) field += ',';
      append_value(field, v);
    }
    common::stop_run("make_dipole_grid: uniform field " + field +
                     ": three finite numbers BX,BY,BZ (nT)");
  }
  const float angle = static_cast<float>(tilt) * (3.14159265f / 180.0f);
  const float st = std::sin(angle);
  const float ct = std::cos(angle);
  common::list_print("tilted dipole, tilt=", tilt, "degrees, uniform field (nT)=", imf[0], imf[1],
                     imf[2]);
  common::list_print("writing ", path, ":", n, "x", n, "x", n, "cells");

  common::TextWriter* out = common::open_unit_for_writing(kGridUnit, path);
  if (out == nullptr) {
    common::stop_run("make_dipole_grid: cannot write " + path + ": " +
                     std::strerror(common::unit_error()));
  }
  std::string& buf = out->buffer();
  // The 4 counts the values BX BY BZ B of a cell; the data flag that ends each record is not
  // included.
  buf += std::to_string(n) + ' ' + std::to_string(n) + ' ' + std::to_string(n) + " 4\n";

  // Cell centres as alloc_grid1d computes them over -20..20.
  const float d = (20.0f - -20.0f) / static_cast<float>(n);
  // For n = 40, d is 1 and the centres run from -19.5 to 19.5. Keep the order of the operations:
  // another grouping can round differently and move the centres off those of the reader.
  auto centre = [&](std::int32_t i) { return (static_cast<float>(i) * d + -20.0f) + d * 0.5f; };
  std::int32_t empty = 0;
  // Records carry no position, so their order alone tells the cell: z runs fastest, x slowest.
  for (std::int32_t i = 0; i < n; ++i) {
    common::stop_if_interrupted();
    const float x = centre(i);
    for (std::int32_t j = 0; j < n; ++j) {
      const float y = centre(j);
      for (std::int32_t k = 0; k < n; ++k) {
        const float z = centre(k);
        // Also keeps the origin away from dipole_field: with an odd n the middle cell is centred
        // there, give or take rounding. A centre at exactly 1 keeps its data.
        if (std::sqrt(x * x + (y * y + z * z)) < 1.0f) {
          buf += "0 0 0 0 0\n";
          ++empty;
          continue;
        }
        float bx = 0.0f, by = 0.0f, bz = 0.0f;
        dipole_field(st, ct, x, y, z, bx, by, bz);
        // The uniform field is given in GSM, so it is added after the dipole is rotated back, and
        // before b, which is the magnitude of the sum.
        bx = bx + imf[0];
        by = by + imf[1];
        bz = bz + imf[2];
        const float b = std::sqrt((bx * bx + by * by) + bz * bz);
        for (float v : {bx, by, bz, b}) {
          append_value(buf, v);
          buf += ' ';
        }
        buf += "1\n";
        out->maybe_flush();
      }
    }
  }
  // The closing line is printed only once the close has succeeded.
  if (!common::close_unit(kGridUnit)) {
    common::stop_run("make_dipole_grid: cannot write " + path + ": " +
                     std::strerror(common::unit_error()));
  }
  // Fits in 32 bits because n is at most 400: 64,000,000 cells.
  const std::int32_t cells = n * n * n;
  common::list_print("written:", cells, "cells,", empty, "without data (inside the Earth)");
}

}  // namespace fieldchain
