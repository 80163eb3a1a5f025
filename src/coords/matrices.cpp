// 3x3 real matrices stored column by column (element (i, j) at index
// (j-1)*3 + (i-1)): sums, products, transpose, determinant, column
// normalisation, and the eigen decomposition of a symmetric matrix
// (Householder step, then implicit QL with shifts, relative tolerance 1e-6).
#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <utility>

#include "common/list_output.hpp"
#include "common/stop.hpp"
#include "coords/internal.hpp"
#include "coords/zencalib.hpp"

namespace zencalib {

using detail::at;

// Each index is read before it is written, so mat3 may be the same matrix as mat1 or mat2;
// mat_diff works the same way.
void mat_somme(std::span<const float, 9> mat1, std::span<const float, 9> mat2,
               std::span<float, 9> mat3) {
  for (std::size_t k = 0; k < 9; ++k) mat3[k] = mat1[k] + mat2[k];
}

void mat_diff(std::span<const float, 9> mat1, std::span<const float, 9> mat2,
              std::span<float, 9> mat3) {
  for (std::size_t k = 0; k < 9; ++k) mat3[k] = mat1[k] - mat2[k];
}

void mat_product(std::span<const float, 9> mat1, std::span<const float, 9> mat2,
                 std::span<float, 9> mat3) {
  // Through a work matrix: the result may be one of the operands.
  std::array<float, 9> w{};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      float s = 0.0f;
      for (int k = 1; k <= 3; ++k) s += mat1[at(i, k)] * mat2[at(k, j)];
      w[at(i, j)] = s;
    }
  for (std::size_t k = 0; k < 9; ++k) mat3[k] = w[k];
}

// Works in place. Starting j at i + 1 visits each off-diagonal pair once; a full double loop would
// swap every pair back.
void mat_transpose(std::span<float, 9> mat) {
  for (int i = 1; i <= 3; ++i)
    for (int j = i + 1; j <= 3; ++j) std::swap(mat[at(i, j)], mat[at(j, i)]);
}

void mat_cp_determin(std::span<const float, 9> mat, float& det) {
  auto m = [&](int i, int j) { return mat[at(i, j)]; };
  det = m(1, 1) * m(2, 2) * m(3, 3) + m(1, 2) * m(2, 3) * m(3, 1) + m(2, 1) * m(3, 2) * m(1, 3) -
        m(2, 2) * m(3, 1) * m(1, 3) - m(1, 1) * m(3, 2) * m(2, 3) - m(1, 2) * m(2, 1) * m(3, 3);
}

// Scales each column to unit length. A column whose squared length is at most 1e-37 is left as it
// is, and the message is printed three times, once per component.
void mat_normalize_vec(std::span<float, 9> mat) {
  for (int j = 1; j <= 3; ++j) {
    const float a = mat[at(1, j)], b = mat[at(2, j)], c = mat[at(3, j)];
    const float s = a * a + b * b + c * c;
    if (std::fabs(s) > 1e-37f) {
      const float r = std::sqrt(s);
      for (int i = 1; i <= 3; ++i) mat[at(i, j)] /= r;
    } else {
      for (int i = 1; i <= 3; ++i)
        common::print_line(" *** Zencalib/mat_normalize_vec: module is = 0");
    }
  }
}

// Computes sqrt(a*a + b*b) with the larger magnitude factored out, so the squares cannot overflow.
// For a = 3, b = 4: q = 0.75 and 4 * sqrt(1.5625) = 5. The small-value branch avoids dividing by
// zero when both are 0.
void mat_cp_pythag_func(float a, float b, float& fpyth) {
  const float absa = std::fabs(a), absb = std::fabs(b);
  if (absa > absb) {
    const float q = absb / absa;
    fpyth = absa * std::sqrt(1.0f + q * q);
  } else if (absb < 1e-37f) {
    fpyth = 0.0f;
  } else {
    const float q = absa / absb;
    fpyth = absb * std::sqrt(1.0f + q * q);
  }
}

// Expects a symmetric mat and overwrites it. Column j of eigvec belongs to lambda[j-1]; the
// eigenvalues come out unsorted, and mat_diagonalise orders them.
void mat_cp_eigen_vec(std::span<float, 9> mat, std::span<float, 3> lambda,
                      std::span<float, 9> eigvec) {
  auto m = [&](int i, int j) -> float& { return mat[at(i, j)]; };
  auto z = [&](int i, int j) -> float& { return eigvec[at(i, j)]; };
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) z(i, j) = i == j ? 1.0f : 0.0f;

  // Householder reflection that zeroes m13.
  const float root = std::sqrt(m(2, 3) * m(2, 3) + m(1, 3) * m(1, 3));
  // The root takes the sign of m23 so that the sum cannot cancel. With m13 = 3 and m23 = 4, u =
  // (3, 9, 0) and h = 45, and the reflection turns (3, 4) into (0, -5).
  const std::array<float, 3> u{m(1, 3), m(2, 3) + (m(2, 3) >= 0.0f ? root : -root), 0.0f};
  const float h = (u[1] * u[1] + u[0] * u[0]) * 0.5f;
  if (std::fabs(h) > 1e-30f) {
    std::array<float, 9> p{};
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j)
        p[at(i, j)] = (i == j ? 1.0f : 0.0f) -
                      u[static_cast<std::size_t>(i - 1)] * u[static_cast<std::size_t>(j - 1)] / h;
    // The reflection is its own inverse, so P mat P keeps the eigenvalues, and P is the starting
    // point for the rotations accumulated below.
    for (std::size_t k = 0; k < 9; ++k) eigvec[k] = p[k];
    std::array<float, 9> w{};
    mat_product(p, mat, w);
    mat_product(w, p, mat);
  }

  // Tridiagonal form: diagonal d, sub-diagonal e (1-based, index 0 unused).
  std::array<float, 4> d{0.0f, m(1, 1), m(2, 2), m(3, 3)};
  std::array<float, 4> e{0.0f, m(2, 1), m(3, 2), 0.0f};
  auto D = [&](int i) -> float& { return d[static_cast<std::size_t>(i)]; };
  auto E = [&](int i) -> float& { return e[static_cast<std::size_t>(i)]; };

  for (int l = 1; l <= 3; ++l) {
    int iter = 0;
    for (;;) {
      // Finds the end of the block starting at l that is still coupled. When mm equals l, D(l) has
      // converged; otherwise E(l) is not zero, which makes the division for the shift valid.
      int mm = 3;
      for (int k = l; k <= 2; ++k) {
        if (std::fabs(E(k)) <= 1e-6f * (std::fabs(D(k)) + std::fabs(D(k + 1)))) {
          mm = k;
          break;
        }
      }
      if (mm == l) break;
      if (iter == 30)
        common::stop_run("*** Zencalib/mat_cp_eigen_vec: ABORTED ! TOO MANY ITERATIONS");
      ++iter;
      float g = (D(l + 1) - D(l)) / (2.0f * E(l));
      float r = 0.0f;
      mat_cp_pythag_func(g, 1.0f, r);
      // g becomes D(mm) minus the shift, an eigenvalue estimate from the 2x2 block at l. Matching
      // the signs keeps the denominator at least 1 in magnitude. For D = 2, 2 and E = 1 the shift
      // is 1, and one pass gives eigenvalues 1 and 3.
      g = D(mm) - D(l) + E(l) / (g + (g >= 0.0f ? std::fabs(r) : -std::fabs(r)));
      float s = 1.0f, c = 1.0f, p = 0.0f;
      bool underflow = false;
      for (int i = mm - 1; i >= l; --i) {
        const float f = s * E(i);
        const float b = c * E(i);
        mat_cp_pythag_func(f, g, r);
        E(i + 1) = r;
        // A vanishing r cannot be divided by: the pass is abandoned, and the search for a block
        // restarts without the final update of D(l) and E(l).
        if (std::fabs(r) < 1e-30f) {
          D(i + 1) -= p;
          E(mm) = 0.0f;
          underflow = true;
          break;
        }
        s = f / r;
        c = g / r;
        g = D(i + 1) - p;
        r = (D(i) - g) * s + 2.0f * c * b;
        p = s * r;
        D(i + 1) = g + p;
        g = c * r - b;
        // The same rotation is applied to columns i and i+1 of eigvec, keeping them in step with
        // D.
        for (int k = 1; k <= 3; ++k) {
          const float fz = z(k, i + 1);
          z(k, i + 1) = s * z(k, i) + c * fz;
          z(k, i) = c * z(k, i) - s * fz;
        }
      }
      if (underflow) continue;
      D(l) -= p;
      E(l) = g;
      E(mm) = 0.0f;
    }
  }

  for (int i = 1; i <= 3; ++i) lambda[static_cast<std::size_t>(i - 1)] = D(i);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) m(i, j) = i == j ? D(i) : 0.0f;
  // mat returns the eigenvalues on its diagonal with the leftover sub-diagonal terms beside them.
  m(2, 1) = m(1, 2) = E(1);
  m(3, 2) = m(2, 3) = E(2);
  m(1, 3) = m(3, 1) = E(3);
}

// mat keeps the eigenvalue order of mat_cp_eigen_vec, so its diagonal may differ in order from the
// sorted lambda.
void mat_diagonalise(std::span<float, 9> mat, std::span<float, 3> lambda,
                     std::span<float, 9> eigvec) {
  mat_cp_eigen_vec(mat, lambda, eigvec);
  mat_normalize_vec(eigvec);
  auto negate = [&](int j) {
    for (int i = 1; i <= 3; ++i) eigvec[at(i, j)] = -eigvec[at(i, j)];
  };
  if (eigvec[at(3, 1)] < 0.0f) negate(1);
  if (eigvec[at(3, 3)] < 0.0f) negate(3);
  // Decreasing eigenvalues: adjacent swaps on (1,2), (2,3), (1,2), (2,3).
  for (int i : {1, 2, 1, 2}) {
    const auto a = static_cast<std::size_t>(i - 1);
    if (lambda[a] < lambda[a + 1]) {
      std::swap(lambda[a], lambda[a + 1]);
      for (int r = 1; r <= 3; ++r) std::swap(eigvec[at(r, i)], eigvec[at(r, i + 1)]);
    }
  }
  // A right-handed frame whose minimum-variance axis points to +Z.
  float det = 0.0f;
  mat_cp_determin(eigvec, det);
  if (det < 0.0f) negate(2);
  if (eigvec[at(3, 3)] < 0.0f) {
    // Flipping two columns together leaves the determinant's sign unchanged.
    negate(2);
    negate(3);
  }
}

}  // namespace zencalib
