// The Sun's position and the sidereal time from a low-precision analytic
// series (valid 1901-2099), and the dipole axis from the yearly table of pole
// positions. Both keep no state. The mixed single/double arithmetic is the
// series' own: each quantity keeps the precision it is computed in below.
#include <cmath>
#include <cstdint>
#include <string>

#include "common/list_output.hpp"
#include "common/number_format.hpp"
#include "common/stop.hpp"
#include "coords/internal.hpp"
#include "coords/pole_table.hpp"
#include "coords/zencalib.hpp"

namespace zencalib {

void cp_gei_sun_dir(std::int32_t iyear, std::int32_t idoy, std::int32_t ih, std::int32_t im,
                    std::int32_t is, float& gst, float& slong, float& sra, float& sdec,
                    float& obliq) {
  if (iyear < 1901 || iyear > 2099) {
    common::list_print("*** Zencalib/cp_gei_sun_dir: year = ", iyear);
    common::list_print("*** Zencalib/cp_gei_sun_dir: year must be >1900 and <2099");
    common::stop_run("");
  }
  detail::gei_sun_dir(iyear, idoy, ih, im, is, gst, slong, sra, sdec, obliq);
}

// The series itself. Its leap-day count also holds for 1900 (no leap day
// before 1901 either way), so the IGRF frames use it from 1900.
void detail::gei_sun_dir(std::int32_t iyear, std::int32_t idoy, std::int32_t ih, std::int32_t im,
                         std::int32_t is, float& gst, float& slong, float& sra, float& sdec,
                         float& obliq) {
  constexpr float rad = 0.017453292f;
  // Whole seconds and days summed as integers (wide: callers may pass any
  // hour or day), then the day count from 1900 January 0.5 in double.
  const double fday =
      static_cast<double>(std::int64_t{ih} * 3600 + std::int64_t{im} * 60 + is) / 86400.0;
  const std::int64_t days = 365 * (std::int64_t{iyear} - 1900) + (iyear - 1901) / 4 + idoy;
  const double dj = static_cast<double>(days) - 0.5 + fday;

  gst = static_cast<float>(
            std::fmod(((0.9856473354 * dj + 279.690983) + 360.0 * fday) + 180.0, 360.0)) *
        rad;
  const double vl = std::fmod(0.9856473354 * dj + 279.696678, 360.0);
  const float t = static_cast<float>(dj / 36525.0);
  const float g = static_cast<float>(std::fmod(0.985600267 * dj + 358.475845, 360.0)) * rad;
  // The mean longitude vl is double, so this sum is double too.
  slong = static_cast<float>(
      (((1.91946f - 0.004789f * t) * std::sin(g) + vl) + 0.020094f * std::sin(2.0f * g)) * rad);
  obliq = (23.45229f - 0.0130125f * t) * rad;
  const float slp = slong - (0.0055686f - 0.0000025f * t) * rad;
  const float sind = std::sin(obliq) * std::sin(slp);
  const float cosd = std::sqrt(1.0f - sind * sind);
  sdec = std::atan(sind / cosd);
  sra = 3.1415927f -
        std::atan2((std::cos(obliq) / std::sin(obliq)) * (sind / cosd), -std::cos(slp) / cosd);
}

namespace {

void warn_year_range(std::int32_t iyear, std::int32_t used) {
  std::string line = " * ZENCALIB/cp_geo_dipole_dir: Warning! year=";
  line += common::format_i(iyear, 4, 4);
  line += " [1900-2025] only, result for ";
  line += common::format_i(used, 4, 4);
  common::print_line(line);
}

}  // namespace

void cp_geo_dipole_dir(std::int32_t iyear, std::int32_t idoy, float& d1, float& d2, float& d3) {
  using namespace pole_table;
  std::int32_t year = iyear;
  float lat = 0.0f;
  float lon = 0.0f;
  if (year <= 1900) {
    warn_year_range(iyear, 1900);
    year = 1900;
    lat = 78.68f;
    lon = -68.79f;
  } else if (year >= 2025) {
    warn_year_range(iyear, 2025);
    year = 2025;
    lat = 80.84f;
    lon = -72.64f;
  }
  // First entry whose year and the next one's bracket `year`: the order of
  // the two series decides which one a year 1965-1970 uses. 2025 finds none
  // and keeps the last position as it is.
  for (std::size_t i = 0; i + 1 < kEntries; ++i) {
    if (kyear[i] <= year && year < kyear[i + 1]) {
      const float f = (static_cast<float>(idoy) / 365.25f + static_cast<float>(year)) -
                      static_cast<float>(kyear[i]);
      lat = rlat[i] + (rlat[i + 1] - rlat[i]) * f;
      lon = rlon[i] + (rlon[i + 1] - rlon[i]) * f;
      break;
    }
  }
  const float theta = (90.0f - lat) * 3.141593f / 180.0f;
  const float phi = lon * 3.141593f / 180.0f;
  t_sph_to_car(1.0f, theta, phi, d1, d2, d3);
}

}  // namespace zencalib
