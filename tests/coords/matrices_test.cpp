// 3x3 matrices and minimum-variance analysis: the eigen decomposition
// checked by its defining equation, the ordered right-handed frame, the
// normal of a synthetic current sheet recovered through noise, and the exact
// report lines on standard output and on a unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/units.hpp"
#include "coords/zencalib.hpp"
#include "support/test_support.hpp"

namespace {

using namespace zencalib;
using std::int32_t;
using M = std::array<float, 9>;  // column-major

// Indices are 1-based and the storage is column-major, so row i, column j sits at element (j - 1)
// * 3 + (i - 1): (2, 3) is element 7. An index of 0 or 4 would hit another entry or leave the
// array.
float& at(M& m, int i, int j) { return m[static_cast<std::size_t>((j - 1) * 3 + (i - 1))]; }
float at(const M& m, int i, int j) { return m[static_cast<std::size_t>((j - 1) * 3 + (i - 1))]; }

// Lets the tests write a matrix as it reads on paper: the first row {1, 2, 3} lands in elements 0,
// 3 and 6 of the column-major array.
M from_rows(std::array<std::array<float, 3>, 3> r) {
  M m{};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      at(m, i, j) = r[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
  return m;
}

const M kIdentity = from_rows({{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});

TEST(Matrices, ArithmeticTransposeAndDeterminant) {
  const M a = from_rows({{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}});
  const M b = from_rows({{{2, 0, 1}, {0, 3, 0}, {1, 0, 4}}});
  M c{};
  mat_somme(a, b, c);
  EXPECT_EQ(c, from_rows({{{3, 2, 4}, {4, 8, 6}, {8, 8, 14}}}));
  mat_diff(a, b, c);
  EXPECT_EQ(c, from_rows({{{-1, 2, 2}, {4, 2, 6}, {6, 8, 6}}}));
  // The operands do not commute, so the expected matrix also fixes the order: a * b starts with
  // 1*2 + 2*0 + 3*1 = 5, while b * a would start with 9.
  mat_product(a, b, c);
  EXPECT_EQ(c, from_rows({{{5, 6, 13}, {14, 15, 28}, {24, 24, 47}}}));
  M d = a;
  mat_product(d, kIdentity, d);  // the result may be an operand
  EXPECT_EQ(d, a);
  mat_transpose(d);
  EXPECT_EQ(at(d, 1, 2), 4.0f);
  EXPECT_EQ(at(d, 3, 1), 3.0f);
  mat_transpose(d);
  EXPECT_EQ(d, a);
  float det = 0;
  mat_cp_determin(kIdentity, det);
  EXPECT_EQ(det, 1.0f);
  // Expanded along the first row: 1*(50 - 48) - 2*(40 - 42) + 3*(32 - 35) = 2 + 4 - 9 = -3.
  mat_cp_determin(a, det);
  EXPECT_FLOAT_EQ(det, -3.0f);
}

TEST(Matrices, PythagoreanSumWithoutOverflow) {
  float f = 0;
  mat_cp_pythag_func(3, -4, f);
  EXPECT_FLOAT_EQ(f, 5);
  mat_cp_pythag_func(0, 0, f);
  EXPECT_EQ(f, 0);
  // Squaring 3e30 gives 9e60, far above the largest float (about 3.4e38), so a plain sqrt(a*a +
  // b*b) in single precision would return infinity instead of 5e30.
  mat_cp_pythag_func(3e30f, 4e30f, f);
  EXPECT_FLOAT_EQ(f, 5e30f);
}

TEST(Matrices, NormalisingAZeroColumnPrintsThreeTimesAndLeavesIt) {
  // Column 1 has length 5 and becomes (0.6, 0.8, 0); column 2 is zero and must stay zero rather
  // than turn into NaN; column 3 has length sqrt(3). The single zero column accounts for all three
  // messages.
  M m = from_rows({{{3, 0, 1}, {4, 0, 1}, {0, 0, 1}}});
  testing_support::CapturedStdout out;
  mat_normalize_vec(m);
  EXPECT_EQ(out.text(),
            " *** Zencalib/mat_normalize_vec: module is = 0\n"
            " *** Zencalib/mat_normalize_vec: module is = 0\n"
            " *** Zencalib/mat_normalize_vec: module is = 0\n");
  EXPECT_FLOAT_EQ(at(m, 1, 1), 0.6f);
  EXPECT_FLOAT_EQ(at(m, 2, 1), 0.8f);
  EXPECT_EQ(at(m, 1, 2), 0.0f);
  EXPECT_FLOAT_EQ(at(m, 3, 3), 1 / std::sqrt(3.0f));
}

// A right-handed orthonormal frame, V3 up, eigenvalues decreasing, and
// mat * V = lambda V for each column.
void expect_ordered_eigenframe(const M& original, const std::array<float, 3>& lambda, const M& v,
                               double tol) {
  for (int j = 1; j <= 3; ++j) {
    for (int i = 1; i <= 3; ++i) {
      // Summed in double so that rounding in the check itself does not use up the tolerance. The
      // matrix must be a copy taken before the decomposition, which overwrites its argument.
      double s = 0;
      for (int k = 1; k <= 3; ++k) s += double(at(original, i, k)) * at(v, k, j);
      EXPECT_NEAR(s, lambda[static_cast<std::size_t>(j - 1)] * at(v, i, j), tol) << i << ',' << j;
    }
    for (int k = 1; k <= 3; ++k) {
      double d = 0;
      for (int i = 1; i <= 3; ++i) d += double(at(v, i, j)) * at(v, i, k);
      EXPECT_NEAR(d, j == k ? 1.0 : 0.0, 2e-6) << j << '.' << k;
    }
  }
  // Orthonormal columns still allow a determinant of -1, a mirrored frame; only +1 means V1 x V2 =
  // V3.
  float det = 0;
  mat_cp_determin(v, det);
  EXPECT_NEAR(det, 1.0f, 3e-6);
  EXPECT_GE(lambda[0], lambda[1]);
  EXPECT_GE(lambda[1], lambda[2]);
  // An eigenvector is defined only up to its sign, and this settles the sign of V3. V1 and V2 may
  // still flip together without breaking the right-handedness, so callers compare directions by
  // absolute value.
  EXPECT_GE(at(v, 3, 3), 0.0f);
}

TEST(Matrices, DiagonaliseOrdersAndOrients) {
  M m = from_rows({{{1, 0, 0}, {0, 3, 0}, {0, 0, 2}}});
  const M original = m;
  std::array<float, 3> lambda{};
  M v{};
  mat_diagonalise(m, lambda, v);
  EXPECT_EQ(lambda, (std::array<float, 3>{3, 2, 1}));
  expect_ordered_eigenframe(original, lambda, v, 1e-6);

  // Random symmetric matrices, some with a repeated eigenvalue.
  std::mt19937 gen(17);
  // The generator has a fixed seed, so a failing trial number points to the same matrix on the
  // next run.
  std::uniform_real_distribution<float> u(-5, 5);
  for (int trial = 0; trial < 200; ++trial) {
    const float a = u(gen), b = u(gen), c = u(gen), d = u(gen), e = u(gen), f = u(gen);
    // Trials 9, 19, ... 199 use diag(a, a, b). The eigenvectors of the repeated value a are not
    // unique there, but the defining equation accepts any orthonormal pair in their plane, so no
    // particular vectors are expected.
    m = trial % 10 == 9 ? from_rows({{{a, 0, 0}, {0, a, 0}, {0, 0, b}}})
                        : from_rows({{{a, b, c}, {b, d, e}, {c, e, f}}});
    const M sym = m;
    mat_diagonalise(m, lambda, v);
    expect_ordered_eigenframe(sym, lambda, v, 2e-4);
    // The matrix comes back diagonal with the eigenvalues (in their
    // unsorted order) on its diagonal.
    EXPECT_NEAR(at(m, 1, 1) + at(m, 2, 2) + at(m, 3, 3), lambda[0] + lambda[1] + lambda[2], 1e-4);
    EXPECT_NEAR(at(m, 2, 1), 0, 1e-4);
    EXPECT_NEAR(at(m, 3, 2), 0, 1e-4);
    // The EXPECT lines in the helper record a failure and carry on, so the loop looks for one
    // after each trial, names the trial and stops. A failure recorded before the loop counts too
    // and ends it at trial 0.
    if (HasFailure()) {
      ADD_FAILURE() << "trial " << trial;
      break;
    }
  }
}

TEST(Matrices, EigenDecompositionThatCannotConvergeStopsTheRun) {
  // Comparisons with NaN are false, so a test for a small enough remainder cannot succeed and the
  // iteration limit is reached. The call ends the process, hence the child.
  const auto r = testing_support::run_in_child([] {
    M m = from_rows({{{1, 2, 0}, {2, std::numeric_limits<float>::quiet_NaN(), 1}, {0, 1, 3}}});
    std::array<float, 3> lambda{};
    M v{};
    mat_cp_eigen_vec(m, lambda, v);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "*** Zencalib/mat_cp_eigen_vec: ABORTED ! TOO MANY ITERATIONS\n");
}

TEST(Covariance, IdenticalComponentsGiveTheVarianceEverywhere) {
  // Passing one series as all three components makes each covariance a variance. The sum of
  // squares is 66, so dividing by the count gives 13.2, where dividing by the count less one would
  // give 16.5.
  const std::vector<float> x{1, 2, 4, 7, 11};
  M c{};
  mat_cp_covariance(x, x, x, 5, c);
  // mean 5, population variance (16 + 9 + 1 + 4 + 36) / 5
  for (float e : c) EXPECT_FLOAT_EQ(e, 13.2f);
  // A count beyond the series is cut to it.
  mat_cp_covariance(x, x, x, 99, c);
  EXPECT_FLOAT_EQ(c[0], 13.2f);
}

// A synthetic current sheet: the field reverses along L across the sheet,
// a guide field varies little along M, the normal component stays nearly
// constant, with noise on every component.
struct Sheet {
  // The samples are in the x, y, z axes; l, m and n are the true unit vectors they were built
  // from, kept so that a test can measure how far the recovered axes are off.
  std::vector<float> x, y, z;
  std::array<double, 3> l, m, n;
};

Sheet current_sheet(int samples) {
  Sheet s;
  const double nn = std::sqrt(0.3 * 0.3 + 0.5 * 0.5 + 0.81 * 0.81);
  s.n = {0.3 / nn, -0.5 / nn, 0.81 / nn};
  // L perpendicular to n, M = n x L.
  std::array<double, 3> l{1, 0, 0};
  // Starting from the x axis, the component along n is taken out, which leaves l perpendicular to
  // n. As l is (1, 0, 0), the full dot product is just this one term.
  const double ln = l[0] * s.n[0];
  for (int i = 0; i < 3; ++i)
    l[static_cast<std::size_t>(i)] -= ln * s.n[static_cast<std::size_t>(i)];
  // Removing that component shortens l to about 0.954, so it has to be scaled back to unit length
  // before the cross product, which then needs no scaling of its own.
  const double lnorm = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
  for (double& c : l) c /= lnorm;
  s.l = l;
  s.m = {s.n[1] * l[2] - s.n[2] * l[1], s.n[2] * l[0] - s.n[0] * l[2],
         s.n[0] * l[1] - s.n[1] * l[0]};
  std::mt19937 gen(42);
  std::normal_distribution<double> noise(0.0, 0.4);
  for (int k = 0; k < samples; ++k) {
    // Time is zero at the middle sample. With 400 samples t runs from -5 to 4.975, so tanh is
    // close to saturation at both ends and the field along L goes from about -20 to 20.
    const double t = (k - samples / 2) / 40.0;
    const double bl = 20 * std::tanh(t) + noise(gen);
    const double bm = 5 + 4 / std::cosh(t) + noise(gen);
    // Only the noise varies here, a variance of about 0.4 * 0.4 = 0.16, less than along M or L.
    // That is what makes n the direction of minimum variance.
    const double bn = 2 + noise(gen);
    s.x.push_back(static_cast<float>(bl * s.l[0] + bm * s.m[0] + bn * s.n[0]));
    s.y.push_back(static_cast<float>(bl * s.l[1] + bm * s.m[1] + bn * s.n[1]));
    s.z.push_back(static_cast<float>(bl * s.l[2] + bm * s.m[2] + bn * s.n[2]));
  }
  return s;
}

TEST(MinimumVariance, RecoversTheNormalOfACurrentSheet) {
  Sheet s = current_sheet(400);
  const Sheet original = s;
  M covar{}, v{};
  std::array<float, 3> lambda{};
  testing_support::CapturedStdout out;
  mat_cp_varmin(6, s.x, s.y, s.z, 400, 0, covar, lambda, v);
  out.text();
  EXPECT_EQ(s.x, original.x);  // irep = 0 leaves the series alone
  // The absolute value ignores the sign of the axis. The limit cos(1.5 / 57.3) is about 0.99966,
  // with 57.3 degrees to the radian.
  const double cos_n =
      std::fabs(at(v, 1, 3) * s.n[0] + at(v, 2, 3) * s.n[1] + at(v, 3, 3) * s.n[2]);
  EXPECT_GT(cos_n, std::cos(1.5 / 57.3)) << "normal off by more than 1.5 degrees";
  const double cos_l =
      std::fabs(at(v, 1, 1) * s.l[0] + at(v, 2, 1) * s.l[1] + at(v, 3, 1) * s.l[2]);
  EXPECT_GT(cos_l, std::cos(1.0 / 57.3));
  // If the two smaller eigenvalues were close, V2 and V3 could turn freely in their plane and the
  // normal would mean little.
  EXPECT_GT(lambda[1] / lambda[2], 5.0f);  // a well-separated minimum

  // The covariance is computed again from the untouched series, so the frame is checked against
  // the data and not against the matrix that mat_cp_varmin hands back. The tolerance grows with
  // the largest eigenvalue.
  M cov{};
  mat_cp_covariance(original.x, original.y, original.z, 400, cov);
  expect_ordered_eigenframe(cov, lambda, v, 2e-3 * lambda[0]);

  // irep = 1: every sample is projected on the eigenframe.
  testing_support::CapturedStdout out2;
  mat_cp_varmin(6, s.x, s.y, s.z, 400, 1, covar, lambda, v);
  EXPECT_NE(out2.text().find("\n\n input signal is passed into MVA coordinates\n"),
            std::string::npos);
  for (std::size_t k = 0; k < 400; k += 37) {
    const double p1 =
        at(v, 1, 1) * original.x[k] + at(v, 2, 1) * original.y[k] + at(v, 3, 1) * original.z[k];
    const double p3 =
        at(v, 1, 3) * original.x[k] + at(v, 2, 3) * original.y[k] + at(v, 3, 3) * original.z[k];
    // The tolerance is absolute near zero and relative for large values: a projection of 20 may be
    // off by 0.0021.
    EXPECT_NEAR(s.x[k], p1, 1e-4 * (1 + std::fabs(p1)));
    EXPECT_NEAR(s.z[k], p3, 1e-4 * (1 + std::fabs(p3)));
  }
}

TEST(Reports, MatrixAndOrthogonalityAndEigenvectorsOnStandardOutput) {
  testing_support::CapturedStdout out;
  mat_write(6, "identity:", kIdentity);
  mat_check_ortho(6, kIdentity);
  mat_write_eigen_vec(6, std::array<float, 3>{3, 2, 1}, kIdentity);
  EXPECT_EQ(out.text(),
            "\n"
            " identity:\n"
            "\n"
            "               1.00000E+00    0.00000E+00    0.00000E+00\n"
            "               0.00000E+00    1.00000E+00    0.00000E+00\n"
            "               0.00000E+00    0.00000E+00    1.00000E+00\n"
            "\n"
            " Check orthogonality of given matrix:\n"
            " ----------------------------------- \n"
            "\n"
            " 1) dot product of any two rows or any two colums must be equal to zero:\n"
            " V1.V2 =   0.00000E+00V2.V3 =   0.00000E+00V3.V1 =   0.00000E+00\n"
            " 2) cross product of any two rows or colums must be equal to the third \n"
            "    row or column or its negative):\n"
            " V1XV2 =     0.00000E+00     0.00000E+00     1.00000E+00\n"
            "    V3 =     0.00000E+00     0.00000E+00     1.00000E+00\n"
            " V2XV3 =     1.00000E+00     0.00000E+00     0.00000E+00\n"
            "    V1 =     1.00000E+00     0.00000E+00     0.00000E+00\n"
            " V3XV1 =     0.00000E+00     1.00000E+00     0.00000E+00\n"
            "    V2 =     0.00000E+00     1.00000E+00     0.00000E+00\n"
            "\n"
            " Eigen vectors and eigen values\n"
            " ------------------------------\n"
            "\n"
            "                V1             V2             V3\n"
            " x              1.0000         0.0000         0.0000\n"
            " y              0.0000         1.0000         0.0000\n"
            " z              0.0000         0.0000         1.0000\n"
            "\n"
            " r              1.0000         1.0000         1.0000\n"
            // pi/2 in single precision times 57.295826
            " theta         90.0001        90.0001         0.0000\n"
            " phi            0.0000        90.0001         0.0000\n"
            "\n"
            " Lambda     3.0000E+00     2.0000E+00     1.0000E+00\n");
}

TEST(Reports, GoToTheCallersUnit) {
  const std::string path = testing_support::scratch_path("mva_report.txt");
  // The unit has to be open before the report is written to it, and the rest of the test depends
  // on the file, so a failure here ends the test.
  ASSERT_NE(common::open_unit_for_writing(21, path), nullptr);
  Sheet s = current_sheet(50);
  M covar{}, v{};
  std::array<float, 3> lambda{};
  testing_support::CapturedStdout out;
  mat_cp_varmin(21, s.x, s.y, s.z, 50, 0, covar, lambda, v);
  EXPECT_EQ(out.text(), "");
  // Closed before the file is read back, so that buffered lines have reached it.
  ASSERT_TRUE(common::close_unit(21));
  const std::vector<std::string> lines =
      testing_support::split_lines(testing_support::read_file(path));
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], " " + std::string(48, '-'));
  EXPECT_EQ(lines[2], " Compute Minimum Variance Analaysis coord. system");
  EXPECT_EQ(lines[3], " " + std::string(48, '-'));
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], " covariance matrix of input signal:");
  // The first matrix row: 11 blanks, then three fields 15 wide.
  EXPECT_EQ(lines[7].size(), 11u + 45u);
  EXPECT_NE(std::find(lines.begin(), lines.end(), " covariance matrix diagonalized:"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), " eigen vectors matrix:"), lines.end());
  EXPECT_EQ(lines.back().substr(0, 7), " Lambda");
}

}  // namespace
