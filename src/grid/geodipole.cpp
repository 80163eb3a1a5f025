// Geodipole and sun parameters of a date: the IGRF coefficients of the date,
// the dipole axis, the sun direction and the geographic-to-GSM rotation, in
// geopack1 and geopack2. Single precision except the documented double parts
// of sun; integer sums of dates are formed in 64 bits so no input overflows.
#include <cmath>
#include <cstdio>
#include <span>

#include "common/list_output.hpp"
#include "common/number_format.hpp"
#include "grid/fieldmodel.hpp"
#include "grid/igrf_coefficients.hpp"

namespace fieldmodel {
namespace {

// Seconds of the day as a real; 64-bit sum, then one rounding.
template <class Real>
Real seconds_of_day(std::int32_t ihour, std::int32_t min, std::int32_t isec) {
  return static_cast<Real>(std::int64_t{ihour} * 3600 + std::int64_t{min} * 60 + isec);
}

// Days from 1900-01-00 to the given day: 365 (y - 1900) + (y - 1901) / 4 + day.
std::int64_t day_count(std::int32_t iyear, std::int32_t iday) {
  return 365 * (std::int64_t{iyear} - 1900) + (std::int64_t{iyear} - 1901) / 4 + iday;
}

}  // namespace

void sun(std::int32_t iyear, std::int32_t iday, std::int32_t ihour, std::int32_t min,
         std::int32_t isec, float& gst, float& slong, float& srasn, float& sdec) {
  if (iyear < 1901 || iyear > 2099) return;
  const double fday = seconds_of_day<double>(ihour, min, isec) / 86400.0;
  const double dj = static_cast<double>(day_count(iyear, iday)) - 0.5 + fday;
  const float t = static_cast<float>(dj / 36525.0);
  const double vl = std::fmod(279.696678 + 0.9856473354 * dj, 360.0);
  gst = static_cast<float>(std::fmod(279.690983 + 0.9856473354 * dj + 360.0 * fday + 180.0, 360.0) /
                           57.295779513);
  const float g =
      static_cast<float>(std::fmod(358.475845 + 0.985600267 * dj, 360.0) / 57.295779513);
  // vl stays double: the sum is formed in double and rounded once.
  slong = static_cast<float>(
      (vl + (1.91946f - 0.004789f * t) * std::sin(g) + 0.020094f * std::sin(2.0f * g)) / 57.29578f);
  if (slong > 6.2831855f) {
    slong = slong - 6.2831855f;
  } else if (slong < 0.0f) {
    slong = slong + 6.2831855f;
  }
  const float obliq = (23.45229f - 0.0130125f * t) / 57.29578f;
  const float sob = std::sin(obliq);
  const float slp = slong - 9.924E-5f;
  const float sind = sob * std::sin(slp);
  const float cosd = std::sqrt(1.0f - sind * sind);
  const float sc = sind / cosd;
  sdec = std::atan(sc);
  srasn = 3.1415927f - std::atan2(std::cos(obliq) / sob * sc, -std::cos(slp) / cosd);
}

void recalc(std::int32_t iyear, std::int32_t iday, std::int32_t ihour, std::int32_t min,
            std::int32_t isec) {
  Geopack1& p = geopack1;
  std::array<float, 66>& g = geopack2.g;
  std::array<float, 66>& h = geopack2.h;
  std::array<float, 66>& rec = geopack2.rec;

  std::int32_t iy = iyear;
  if (iy < 1965) iy = 1965;
  if (iy > 2005) iy = 2005;
  if (iy != iyear) {
    common::print_line("");
    common::print_line("");
    common::print_line(" **** RECALC WARNS: YEAR IS OUT OF INTERVAL 1965-2005: IYEAR=" +
                       common::format_i(iyear, 4));
    common::print_line("      CALCULATIONS WILL BE DONE FOR IYEAR=" + common::format_i(iy, 4));
    common::print_line("");
  }

  for (std::int32_t n = 1; n <= 11; ++n) {
    for (std::int32_t m = 1; m <= n; ++m) {
      rec[static_cast<std::size_t>(n * (n - 1) / 2 + m - 1)] =
          static_cast<float>((n - m) * (n + m - 2)) / static_cast<float>((2 * n - 1) * (2 * n - 3));
    }
  }

  const float t = static_cast<float>(iy) + static_cast<float>(std::int64_t{iday} - 1) / 365.25f;
  if (iy < 2000) {
    static constexpr const std::array<float, 66>* kG[] = {&g65, &g70, &g75, &g80,
                                                          &g85, &g90, &g95, &g00};
    static constexpr const std::array<float, 66>* kH[] = {&h65, &h70, &h75, &h80,
                                                          &h85, &h90, &h95, &h00};
    const std::int32_t e = (iy - 1965) / 5;  // epoch 1965 + 5e and the next one
    const float f2 = (t - static_cast<float>(1965 + 5 * e)) / 5.0f;
    const float f1 = 1.0f - f2;
    const auto& ga = *kG[e];
    const auto& gb = *kG[e + 1];
    const auto& ha = *kH[e];
    const auto& hb = *kH[e + 1];
    for (std::size_t i = 0; i < 66; ++i) {
      g[i] = ga[i] * f1 + gb[i] * f2;
      h[i] = ha[i] * f1 + hb[i] * f2;
    }
  } else {
    const float dt = t - 2000.0f;
    for (std::size_t i = 0; i < 66; ++i) {
      if (i < 45) {
        g[i] = dt * dg00[i] + g00[i];
        h[i] = dt * dh00[i] + h00[i];
      } else {
        g[i] = g00[i];
        h[i] = h00[i];
      }
    }
  }

  // Schmidt quasi-normalised coefficients to the normalisation of the field
  // computation.
  float s = 1.0f;
  for (std::int32_t n = 2; n <= 11; ++n) {
    const std::int32_t mn = n * (n - 1) / 2 + 1;
    s = s * static_cast<float>(2 * n - 3) / static_cast<float>(n - 1);
    g[static_cast<std::size_t>(mn - 1)] *= s;
    h[static_cast<std::size_t>(mn - 1)] *= s;
    float pp = s;
    for (std::int32_t m = 2; m <= n; ++m) {
      const float aa = m == 2 ? 2.0f : 1.0f;
      pp = pp * std::sqrt(aa * static_cast<float>(n - m + 1) / static_cast<float>(n + m - 2));
      const auto mnn = static_cast<std::size_t>(mn + m - 2);
      g[mnn] *= pp;
      h[mnn] *= pp;
    }
  }

  const float g10 = -g[1];
  const float g11 = g[2];
  const float h11 = h[2];
  const float sq = g11 * g11 + h11 * h11;
  const float sqq = std::sqrt(sq);
  const float sqr = std::sqrt(g10 * g10 + sq);
  p.sl0 = -h11 / sqq;
  p.cl0 = -g11 / sqq;
  p.st0 = sqq / sqr;
  p.ct0 = g10 / sqr;
  p.stcl = p.st0 * p.cl0;
  p.stsl = p.st0 * p.sl0;
  p.ctsl = p.ct0 * p.sl0;
  p.ctcl = p.ct0 * p.cl0;

  float gst = 0.0f, slong = 0.0f, srasn = 0.0f, sdec = 0.0f;
  sun(iy, iday, ihour, min, isec, gst, slong, srasn, sdec);

  // Sun direction in the inertial frame.
  const float s1 = std::cos(srasn) * std::cos(sdec);
  const float s2 = std::sin(srasn) * std::cos(sdec);
  const float s3 = std::sin(sdec);
  p.cgst = std::cos(gst);
  p.sgst = std::sin(gst);

  // Dipole axis in the inertial frame.
  const float dip1 = p.stcl * p.cgst - p.stsl * p.sgst;
  const float dip2 = p.stcl * p.sgst + p.stsl * p.cgst;
  const float dip3 = p.ct0;

  // GSM Y axis = dipole x sun, normalised; GSM Z = sun x Y.
  float y1 = dip2 * s3 - dip3 * s2;
  float y2 = dip3 * s1 - dip1 * s3;
  float y3 = dip1 * s2 - dip2 * s1;
  const float y = std::sqrt(y1 * y1 + y2 * y2 + y3 * y3);
  y1 = y1 / y;
  y2 = y2 / y;
  y3 = y3 / y;
  const float z1 = s2 * y3 - s3 * y2;
  const float z2 = s3 * y1 - s1 * y3;
  const float z3 = s1 * y2 - s2 * y1;

  // Ecliptic pole and the GSE Y axis.
  const float dj = static_cast<float>(day_count(iy, iday)) - 0.5f +
                   seconds_of_day<float>(ihour, min, isec) / 86400.0f;
  const float tc = dj / 36525.0f;
  const float obliq = (23.45229f - 0.0130125f * tc) / 57.29578f;
  const float dz1 = 0.0f;
  const float dz2 = -std::sin(obliq);
  const float dz3 = std::cos(obliq);
  const float dy1 = dz2 * s3 - dz3 * s2;
  const float dy2 = dz3 * s1 - dz1 * s3;
  const float dy3 = dz1 * s2 - dz2 * s1;
  p.chi = dy1 * y1 + dy2 * y2 + dy3 * y3;
  p.shi = dz1 * y1 + dz2 * y2 + dz3 * y3;
  p.hi = std::asin(p.shi);

  p.sps = dip1 * s1 + dip2 * s2 + dip3 * s3;
  p.cps = std::sqrt(1.0f - p.sps * p.sps);
  p.psi = std::asin(p.sps);

  // Magnetic frame axes in the inertial frame.
  const float exmag1 = p.ct0 * (p.cl0 * p.cgst - p.sl0 * p.sgst);
  const float exmag2 = p.ct0 * (p.cl0 * p.sgst + p.sl0 * p.cgst);
  const float exmag3 = -p.st0;
  const float eymag1 = -(p.sl0 * p.cgst + p.cl0 * p.sgst);
  const float eymag2 = -(p.sl0 * p.sgst - p.cl0 * p.cgst);
  p.cfi = y1 * eymag1 + y2 * eymag2;
  p.sfi = y1 * exmag1 + y2 * exmag2 + y3 * exmag3;
  p.xmut = (std::atan2(p.sfi, p.cfi) + 3.1415927f) * 3.8197186f;

  // Geographic to GSM: rows S, Y, Z turned by the sidereal time.
  p.a11 = s1 * p.cgst + s2 * p.sgst;
  p.a12 = -s1 * p.sgst + s2 * p.cgst;
  p.a13 = s3;
  p.a21 = y1 * p.cgst + y2 * p.sgst;
  p.a22 = -y1 * p.sgst + y2 * p.cgst;
  p.a23 = y3;
  p.a31 = z1 * p.cgst + z2 * p.sgst;
  p.a32 = -z1 * p.sgst + z2 * p.cgst;
  p.a33 = z3;
}

}  // namespace fieldmodel
