// The IGRF-14 main field in double precision: Gauss coefficients of an
// instant interpolated between the epochs of the generated table, the field
// from the Schmidt semi-normalised Legendre functions, the dipole axis, and
// the GSM frame of an instant built on that dipole. Nothing here keeps state,
// so any number of threads may call it at once.
#include <cmath>
#include <cstdint>
#include <string>

#include "common/number_format.hpp"
#include "common/stop.hpp"
#include "coords/igrf14_coefficients.hpp"
#include "coords/internal.hpp"
#include "coords/zencalib.hpp"

namespace zencalib {
namespace {

using namespace igrf14;

constexpr int kN = kIgrf14Degree;
constexpr double kLastYear = kIgrf14FirstEpoch + kIgrf14EpochStep * (kIgrf14Epochs - 1);

std::string year_text(double year) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", year);
  return buf;
}

// Index of the interval holding `year` and the fraction of it elapsed; stops
// the run outside the table.
void interval(double year, const char* routine, int& i, double& f) {
  if (!(year >= kIgrf14FirstEpoch && year <= kLastYear)) {
    common::stop_run(std::string("*** Zencalib/") + routine + ": year " + year_text(year) +
                     " outside the IGRF-14 range 1900.0-2030.0");
  }
  const double q = (year - kIgrf14FirstEpoch) / kIgrf14EpochStep;
  i = static_cast<int>(q);
  if (i > kIgrf14Epochs - 2) i = kIgrf14Epochs - 2;  // 2030.0 itself: end of the last interval
  f = q - i;
}

struct Coefficients {
  double g[kIgrf14Terms], h[kIgrf14Terms];
};

void coefficients(double year, const char* routine, Coefficients& c) {
  int i = 0;
  double f = 0.0;
  interval(year, routine, i, f);
  for (int k = 0; k < kIgrf14Terms; ++k) {
    c.g[k] = kIgrf14G[i][k] + (kIgrf14G[i + 1][k] - kIgrf14G[i][k]) * f;
    c.h[k] = kIgrf14H[i][k] + (kIgrf14H[i + 1][k] - kIgrf14H[i][k]) * f;
  }
}

constexpr int term_index(int n, int m) { return n * (n + 1) / 2 + m; }

// The square roots of the Legendre recursions, computed once.
struct Recursion {
  double a[kIgrf14Terms] = {}, b[kIgrf14Terms] = {}, k[kN + 1] = {};
  Recursion() {
    for (int n = 2; n <= kN; ++n) {
      k[n] = std::sqrt((2.0 * n - 1.0) / (2.0 * n));
      for (int m = 0; m < n; ++m) {
        a[term_index(n, m)] = std::sqrt(static_cast<double>(n * n - m * m));
        b[term_index(n, m)] = std::sqrt(static_cast<double>((n - 1) * (n - 1) - m * m));
      }
    }
  }
};

const Recursion& recursion() {
  static const Recursion r;
  return r;
}

}  // namespace

double igrf14_decimal_year(std::int32_t iyear, std::int32_t imonth, std::int32_t iday,
                           std::int32_t ih, std::int32_t im, double sec) {
  if (iyear < 1900 || iyear > 2030) {
    common::stop_run("*** Zencalib/igrf14_decimal_year: year " + std::to_string(iyear) +
                     " outside the IGRF-14 range 1900.0-2030.0");
  }
  std::int32_t idoy = 0, ileap = 0;
  cv_date_to_doty(iyear, imonth, iday, idoy);
  cp_leap_year(iyear, ileap);
  const double day = (idoy - 1) + ((ih * 60.0 + im) * 60.0 + sec) / 86400.0;
  return iyear + day / (365 + ileap);
}

void igrf14_geo_field(double year, double x, double y, double z, double& bx, double& by,
                      double& bz) {
  Coefficients c;
  coefficients(year, "igrf14_geo_field", c);
  const double rho2 = x * x + y * y;
  const double r = std::sqrt(rho2 + z * z);
  double ct = z / r;
  double st = std::sqrt(rho2) / r;
  double cp = 1.0, sp = 0.0;
  if (rho2 > 0.0) {
    cp = x / std::sqrt(rho2);
    sp = y / std::sqrt(rho2);
  }
  // On the axis the east component has a finite limit; a colatitude a hair
  // off the axis gives it within rounding.
  if (st < 1e-10) {
    st = 1e-10;
    ct = std::copysign(std::sqrt(1.0 - st * st), ct);
  }

  // Schmidt semi-normalised P(n,m)(cos theta) and dP/dtheta.
  double p[kIgrf14Terms] = {}, dp[kIgrf14Terms] = {};
  p[term_index(0, 0)] = 1.0;
  p[term_index(1, 0)] = ct;
  dp[term_index(1, 0)] = -st;
  p[term_index(1, 1)] = st;
  dp[term_index(1, 1)] = ct;
  const Recursion& rc = recursion();
  for (int n = 2; n <= kN; ++n) {
    const double k = rc.k[n];
    p[term_index(n, n)] = k * st * p[term_index(n - 1, n - 1)];
    dp[term_index(n, n)] =
        k * (ct * p[term_index(n - 1, n - 1)] + st * dp[term_index(n - 1, n - 1)]);
    for (int m = 0; m < n; ++m) {
      const double a = rc.a[term_index(n, m)];
      const double b = rc.b[term_index(n, m)];
      const double p2 = m <= n - 2 ? p[term_index(n - 2, m)] : 0.0;
      const double dp2 = m <= n - 2 ? dp[term_index(n - 2, m)] : 0.0;
      p[term_index(n, m)] = ((2.0 * n - 1.0) * ct * p[term_index(n - 1, m)] - b * p2) / a;
      dp[term_index(n, m)] =
          ((2.0 * n - 1.0) * (ct * dp[term_index(n - 1, m)] - st * p[term_index(n - 1, m)]) -
           b * dp2) /
          a;
    }
  }

  double cm[kN + 1], sm[kN + 1];  // cos(m phi), sin(m phi)
  cm[0] = 1.0;
  sm[0] = 0.0;
  for (int m = 1; m <= kN; ++m) {
    cm[m] = cm[m - 1] * cp - sm[m - 1] * sp;
    sm[m] = sm[m - 1] * cp + cm[m - 1] * sp;
  }

  double br = 0.0, bt = 0.0, bp = 0.0;
  const double ar = 1.0 / r;  // a / r, positions in units of the reference radius
  double arn = ar * ar;       // (a/r)^(n+2), from n = 0
  for (int n = 1; n <= kN; ++n) {
    arn *= ar;
    double sr = 0.0, stt = 0.0, sph = 0.0;
    for (int m = 0; m <= n; ++m) {
      const int k = term_index(n, m);
      const double gh = c.g[k] * cm[m] + c.h[k] * sm[m];
      sr += gh * p[k];
      stt += gh * dp[k];
      sph += m * (-c.g[k] * sm[m] + c.h[k] * cm[m]) * p[k];
    }
    br += (n + 1) * arn * sr;
    bt -= arn * stt;
    bp -= arn * sph;
  }
  bp /= st;

  const double horizontal = br * st + bt * ct;
  bx = horizontal * cp - bp * sp;
  by = horizontal * sp + bp * cp;
  bz = br * ct - bt * st;
}

void igrf14_geo_dipole_dir(double year, double& d1, double& d2, double& d3) {
  int i = 0;
  double f = 0.0;
  interval(year, "igrf14_geo_dipole_dir", i, f);
  auto term = [&](const double(*table)[kIgrf14Terms], int k) {
    return table[i][k] + (table[i + 1][k] - table[i][k]) * f;
  };
  const double g10 = term(kIgrf14G, term_index(1, 0));
  const double g11 = term(kIgrf14G, term_index(1, 1));
  const double h11 = term(kIgrf14H, term_index(1, 1));
  const double b0 = std::sqrt(g10 * g10 + g11 * g11 + h11 * h11);
  // The dipole moment lies along (g11, h11, g10); the north geomagnetic pole
  // is opposite it.
  d1 = -g11 / b0;
  d2 = -h11 / b0;
  d3 = -g10 / b0;
}

void cp_igrf14_gsm_frame(std::int32_t iyear, std::int32_t imonth, std::int32_t iday,
                         std::int32_t ih, std::int32_t im, double sec, Igrf14GsmFrame& frame) {
  const double year = igrf14_decimal_year(iyear, imonth, iday, ih, im, sec);
  igrf14_geo_dipole_dir(year, frame.dipole[0], frame.dipole[1], frame.dipole[2]);
  std::int32_t idoy = 0;
  cv_date_to_doty(iyear, imonth, iday, idoy);
  float gst = 0.0f, slong = 0.0f, sra = 0.0f, sdec = 0.0f, obliq = 0.0f;
  detail::gei_sun_dir(iyear, idoy, ih, im, static_cast<std::int32_t>(std::floor(sec)), gst, slong,
                      sra, sdec, obliq);
  const double cd = std::cos(static_cast<double>(sdec));
  const double gs[3] = {std::cos(static_cast<double>(sra)) * cd,
                        std::sin(static_cast<double>(sra)) * cd,
                        std::sin(static_cast<double>(sdec))};
  const double cg = std::cos(static_cast<double>(gst));
  const double sg = std::sin(static_cast<double>(gst));
  // The Sun in GEO, as cp_time_param turns it.
  double* x = frame.x;
  x[0] = cg * gs[0] + sg * gs[1];
  x[1] = cg * gs[1] - sg * gs[0];
  x[2] = gs[2];
  const double* d = frame.dipole;
  double* y = frame.y;
  y[0] = d[1] * x[2] - d[2] * x[1];
  y[1] = d[2] * x[0] - d[0] * x[2];
  y[2] = d[0] * x[1] - d[1] * x[0];
  const double ny = std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
  for (int k = 0; k < 3; ++k) y[k] /= ny;
  double* z = frame.z;
  z[0] = x[1] * y[2] - x[2] * y[1];
  z[1] = x[2] * y[0] - x[0] * y[2];
  z[2] = x[0] * y[1] - x[1] * y[0];
  frame.tilt = std::asin(d[0] * x[0] + d[1] * x[1] + d[2] * x[2]);
  frame.year = year;
}

}  // namespace zencalib
