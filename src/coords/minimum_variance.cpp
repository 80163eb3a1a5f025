// Minimum-variance analysis of a three-component series: its covariance
// matrix, the ordered right-handed eigenframe, the printed report (matrix,
// orthogonality check, eigenvectors and eigenvalues) on the caller's unit,
// and the projection of the series into that frame.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/list_output.hpp"
#include "common/number_format.hpp"
#include "common/units.hpp"
#include "coords/internal.hpp"
#include "coords/zencalib.hpp"

namespace zencalib {

using detail::at;

namespace {

// One line of a report to unit ifc: 6 is standard output; another unit open
// for writing in the unit table gets the line there; a unit that is not open
// falls back on standard output, so that no report is lost.
void report_line(std::int32_t ifc, std::string_view line) {
  if (ifc != 6) {
    if (common::TextWriter* w = common::unit_writer(ifc)) {
      w->line(line);
      return;
    }
  }
  common::print_line(line);
}

// Samples usable: never past the shortest series, never negative.
std::size_t sample_count(std::int32_t n, std::size_t a, std::size_t b, std::size_t c) {
  // The sign is tested before the cast, because a negative n made unsigned would become a huge
  // number and the minimum would then be a series length instead of zero.
  if (n <= 0) return 0;
  return std::min({static_cast<std::size_t>(n), a, b, c});
}

}  // namespace

// Gathers sums and products in one pass, then takes each entry as the mean of the product less the
// product of the means. For x = 1, 3 the sums are 4 and 10, so the variance is 10/2 - 2*2 = 1.
void mat_cp_covariance(std::span<const float> vx, std::span<const float> vy,
                       std::span<const float> vz, std::int32_t n, std::span<float, 9> covar) {
  const std::size_t count = sample_count(n, vx.size(), vy.size(), vz.size());
  // The sums are double because each entry is a difference of two numbers that can be large and
  // close; only the finished entry is narrowed to float.
  double sx = 0, sy = 0, sz = 0, sxx = 0, syy = 0, szz = 0, sxy = 0, syz = 0, sxz = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const double x = vx[k], y = vy[k], z = vz[k];
    sx += x;
    sy += y;
    sz += z;
    sxx += x * x;
    syy += y * y;
    szz += z * z;
    sxy += x * y;
    syz += y * z;
    sxz += x * z;
  }
  // Divided by n, not n - 1 (no samples: not finite).
  const double rn = static_cast<double>(count);
  const double mx = sx / rn, my = sy / rn, mz = sz / rn;
  covar[at(1, 1)] = static_cast<float>(sxx / rn - mx * mx);
  covar[at(2, 2)] = static_cast<float>(syy / rn - my * my);
  covar[at(3, 3)] = static_cast<float>(szz / rn - mz * mz);
  // Both mirrored cells get the same value, which keeps the matrix exactly symmetric.
  covar[at(1, 2)] = covar[at(2, 1)] = static_cast<float>(sxy / rn - mx * my);
  covar[at(2, 3)] = covar[at(3, 2)] = static_cast<float>(syz / rn - my * mz);
  covar[at(1, 3)] = covar[at(3, 1)] = static_cast<float>(sxz / rn - mx * mz);
}

// Replaces each sample by its dot products with columns 1, 2 and 3 of mat, that is, applies the
// transpose. With orthonormal right-handed columns this is a rotation into their frame. No mean is
// removed, so a constant offset in the series is carried over too.
void mat_change_coord(std::span<const float, 9> mat, std::span<float> vx, std::span<float> vy,
                      std::span<float> vz, std::int32_t n) {
  const std::size_t count = sample_count(n, vx.size(), vy.size(), vz.size());
  for (std::size_t k = 0; k < count; ++k) {
    // All three old components are copied first, since vx[k] is overwritten before vy[k] and vz[k]
    // are computed from it.
    const float x = vx[k], y = vy[k], z = vz[k];
    vx[k] = mat[at(1, 1)] * x + mat[at(2, 1)] * y + mat[at(3, 1)] * z;
    vy[k] = mat[at(1, 2)] * x + mat[at(2, 2)] * y + mat[at(3, 2)] * z;
    vz[k] = mat[at(1, 3)] * x + mat[at(2, 3)] * y + mat[at(3, 3)] * z;
  }
}

void mat_write(std::int32_t ifc, std::string_view com, std::span<const float, 9> mat) {
  report_line(ifc, "");
  std::string line = " ";
  line += com;
  report_line(ifc, line);
  report_line(ifc, "");
  for (int i = 1; i <= 3; ++i) {
    line.assign(11, ' ');
    for (int j = 1; j <= 3; ++j) line += common::format_es(mat[at(i, j)], 15, 5);
    report_line(ifc, line);
  }
}

// Prints the products and leaves the verdict to the reader: no tolerance is applied and nothing is
// returned. Each cross product is followed by the column it is compared with, equal for a
// right-handed orthonormal set and opposite in sign for a left-handed one.
void mat_check_ortho(std::int32_t ifc, std::span<const float, 9> mat) {
  using V = detail::Vec3<float>;
  using detail::cross;
  using detail::dot;
  auto col = [&](int j) { return V{mat[at(1, j)], mat[at(2, j)], mat[at(3, j)]}; };
  const V v1 = col(1), v2 = col(2), v3 = col(3);
  auto out = [&](std::string_view s) { report_line(ifc, s); };
  auto vector_line = [&](std::string_view label, const V& v) {
    std::string line = " ";
    line += label;
    for (float c : {v.x, v.y, v.z}) line += common::format_es(c, 16, 5);
    out(line);
  };

  out("");
  out(" Check orthogonality of given matrix:");
  out(" ----------------------------------- ");
  out("");
  out(" 1) dot product of any two rows or any two colums must be equal to zero:");
  std::string line = " V1.V2 =";
  line += common::format_es(dot(v1, v2), 14, 5);
  line += "V2.V3 =";
  line += common::format_es(dot(v2, v3), 14, 5);
  line += "V3.V1 =";
  line += common::format_es(dot(v3, v1), 14, 5);
  out(line);
  out(" 2) cross product of any two rows or colums must be equal to the third ");
  out("    row or column or its negative):");
  vector_line("V1XV2 =", cross(v1, v2));
  vector_line("   V3 =", v3);
  vector_line("V2XV3 =", cross(v2, v3));
  vector_line("   V1 =", v1);
  vector_line("V3XV1 =", cross(v3, v1));
  vector_line("   V2 =", v2);
}

void mat_write_eigen_vec(std::int32_t ifc, std::span<const float, 3> lambda,
                         std::span<const float, 9> mat) {
  auto out = [&](std::string_view s) { report_line(ifc, s); };
  out("");
  out(" Eigen vectors and eigen values");
  out(" " + std::string(30, '-'));
  out("");
  std::string line = "   ";
  for (std::string_view name : {"V1", "V2", "V3"}) {
    // Right-aligns the name in 15 characters after a margin of 3, so V1 ends in column 18. The
    // values below follow a label of 7 and end in column 22 with four decimals, which puts their
    // decimal point in column 18 as well.
    line.append(15 - name.size(), ' ');
    line += name;
  }
  out(line);
  const char* const comp[] = {" x     ", " y     ", " z     "};
  for (int i = 1; i <= 3; ++i) {
    line = comp[i - 1];
    for (int j = 1; j <= 3; ++j) line += common::format_f(mat[at(i, j)], 15, 4);
    out(line);
  }
  out("");
  std::array<float, 3> r{}, teta{}, phi{};
  for (int j = 1; j <= 3; ++j) {
    const auto k = static_cast<std::size_t>(j - 1);
    t_car_to_sph(mat[at(1, j)], mat[at(2, j)], mat[at(3, j)], r[k], teta[k], phi[k]);
  }
  auto row = [&](std::string_view label, const std::array<float, 3>& v, float factor) {
    std::string l(label);
    for (float x : v) l += common::format_f(x * factor, 15, 4);
    out(l);
  };
  row(" r     ", r, 1.0f);
  // t_car_to_sph gives angles in radians; the factor prints them in degrees, so 1 radian appears
  // as 57.2958.
  row(" theta ", teta, 57.295826f);
  row(" phi   ", phi, 57.295826f);
  out("");
  line = " Lambda";
  for (float x : lambda) line += common::format_es(x, 15, 4);
  out(line);
}

void mat_cp_varmin(std::int32_t ifc, std::span<float> vx, std::span<float> vy, std::span<float> vz,
                   std::int32_t n, std::int32_t irep, std::span<float, 9> covar,
                   std::span<float, 3> lambda, std::span<float, 9> eigvec) {
  const std::string dashes = " " + std::string(48, '-');
  report_line(ifc, "");
  report_line(ifc, dashes);
  report_line(ifc, " Compute Minimum Variance Analaysis coord. system");
  report_line(ifc, dashes);
  mat_cp_covariance(vx, vy, vz, n, covar);
  mat_write(ifc, "covariance matrix of input signal:", covar);
  // The covariance has to be printed before this call, because the same array is printed again
  // afterwards as the diagonalized matrix. That is also what the caller finds in covar on return.
  mat_diagonalise(covar, lambda, eigvec);
  mat_write(ifc, "covariance matrix diagonalized:", covar);
  mat_write(ifc, "eigen vectors matrix:", eigvec);
  mat_check_ortho(ifc, eigvec);
  mat_write_eigen_vec(ifc, lambda, eigvec);
  // With irep zero the series stay as they came. Otherwise they are overwritten, after the
  // covariance was taken from them, and samples past n or past the shortest series keep their old
  // coordinates.
  if (irep != 0) {
    mat_change_coord(eigvec, vx, vy, vz, n);
    report_line(ifc, "");
    report_line(ifc, " input signal is passed into MVA coordinates");
  }
}

}  // namespace zencalib
