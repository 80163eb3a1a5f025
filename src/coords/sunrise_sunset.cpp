// Sunrise, sunset, meridian transit and day length at one place, by
// following the Sun in the local vertical frame every ten seconds from
// 23:59:30 of the day before to 00:00:30 of the day after and watching sign
// changes. Polar day and night come out of the same sampling. Leaves the
// per-minute elevation and azimuth in sunvdh.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/fixed_text.hpp"
#include "common/list_output.hpp"
#include "common/stop.hpp"
#include "coords/zencalib.hpp"

namespace zencalib {
namespace {

using std::int32_t;

constexpr float kDeg = 57.2957764f;

struct SunSample {
  float sv, sd, sh;  // unit Sun direction: up, east, north
  float tet;         // zenith angle used for the reported elevation
  float phi;         // angle from east toward north
};

// The Sun at a time of day (ms) of a date, seen from (rlat, rlon); with a
// horizon correction the Sun is raised by `cor` degrees (the horizon is
// lowered), and icor = 3 also reports the refraction-corrected elevation.
SunSample sample(int32_t y, int32_t m, int32_t d, int32_t ms, float rlat, float rlon,
                 int32_t icor) {
  cp_time_param(y, m, d, ms / 3600000, ms / 60000 % 60, ms / 1000 % 60);
  float gx, gy, gz, px, py, pz;
  g_gei_geo_sun_dir(gx, gy, gz, px, py, pz);
  SunSample s{};
  t_geo_to_vdh(px, py, pz, rlat, rlon, s.sv, s.sd, s.sh);
  float r, tetnc;
  t_car_to_sph(s.sd, s.sh, s.sv, r, tetnc, s.phi);
  s.tet = tetnc;
  if (icor > 0) {
    const float cor = icor == 1 ? 0.61f : 0.8333333f;
    s.tet = tetnc - cor / kDeg;
    t_sph_to_car(r, s.tet, s.phi, s.sd, s.sh, s.sv);
    if (icor == 3) {
      const float h = 90.0f - kDeg * s.tet;
      const float refraction = 1.0f / std::tan((h + 7.31f / (h + 4.4f)) / kDeg) / 60.0f;
      s.tet = tetnc - refraction / kDeg;
    }
  }
  return s;
}

float elevation(const SunSample& s) { return 90.0f - kDeg * s.tet; }
float azimuth(const SunSample& s) { return 90.0f - kDeg * s.phi; }

void two_digits(char* p, int32_t v) {
  p[0] = static_cast<char>('0' + v / 10 % 10);
  p[1] = static_cast<char>('0' + v % 10);
}

// "hh:mm:ss"; with a blank-padded hour for a day length.
void write_time(std::string& text, int32_t ms, bool blank_hour) {
  char buf[8];
  two_digits(buf, ms / 3600000);
  if (blank_hour && buf[0] == '0') buf[0] = ' ';
  buf[2] = ':';
  two_digits(buf + 3, ms / 60000 % 60);
  buf[5] = ':';
  two_digits(buf + 6, ms / 1000 % 60);
  common::assign_padded(text, std::string_view(buf, 8));
}

void check_length(std::string_view name, const std::string& text) {
  if (text.size() >= 8) return;
  std::string first = "*** Zencalib/cp_sunrise_sunset: ";
  first += name;
  first += " must be char*8";
  common::list_print(first);
  common::list_print("    len=", static_cast<int32_t>(text.size()));
  std::string stop = "cp_sunrise_sunset: ";
  stop += name;
  stop += " must be char*8 variable";
  common::stop_run(stop);
}

}  // namespace

void cp_sunrise_sunset(int32_t iyear, int32_t imon, int32_t iday, float rlat, float rlon,
                       std::string& tmer, std::string& tris, std::string& tset, std::string& durd,
                       float& elemer, float& azimer, float& eleris, float& aziris, float& eleset,
                       float& aziset, int32_t icor) {
  check_length("tmer", tmer);
  check_length("tris", tris);
  check_length("tset", tset);
  check_length("durd", durd);

  int32_t milmer = -1, milris = -1, milset = -1, milmin = -1;
  std::array<int32_t, 2> mimer{-1, -1};
  std::array<float, 2> vemer{-2.0f, -2.0f};
  int32_t imer = 0;

  int32_t jd = 0;
  cv_date_to_jul2000(iyear, imon, iday, jd);
  int32_t py = 0, pm = 0, pd = 0;
  cv_jul2000_to_date(jd - 1, py, pm, pd);
  const SunSample start = sample(py, pm, pd, 86370000, rlat, rlon, icor);  // 23:59:30
  float sdp = start.sd;
  float svp = start.sv;
  int32_t ny = 0, nm = 0, nd = 0;
  cv_jul2000_to_date(jd + 1, ny, nm, nd);

  // Rise and set measured from the start of the given day.
  int32_t ris_day = -1, set_day = -1;
  for (int32_t k = 0; k <= 1440; ++k) {
    const bool next_day = k == 1440;
    for (int32_t sec = 0; sec <= (next_day ? 30 : 50); sec += 10) {
      const int32_t t = next_day ? sec * 1000 : (60 * k + sec) * 1000;
      // Events keep their time of day; the day length needs to know that an
      // event of the next day's first seconds lies past the end of this one.
      const auto rise = [&](int32_t at) {
        milris = at;
        ris_day = next_day ? 86400000 + at : at;
      };
      const auto set = [&](int32_t at) {
        milset = at;
        set_day = next_day ? 86400000 + at : at;
      };
      const SunSample s = next_day ? sample(ny, nm, nd, t, rlat, rlon, icor)
                                   : sample(iyear, imon, iday, t, rlat, rlon, icor);
      if (sec == 0) {
        const auto i = static_cast<std::size_t>(k);
        sunvdh.suntim[i] = static_cast<float>(k);
        sunvdh.sunele[i] = elevation(s);
        sunvdh.sunazi[i] = azimuth(s);
      }
      float sv = s.sv;
      const float sd = s.sd;
      bool settled = false;
      if (sv > -0.0174524076f) {  // less than about 1 degree below the horizon
        if (sdp * sd < 0.0f) {
          ++imer;
          if (imer <= 2) {
            mimer[static_cast<std::size_t>(imer - 1)] = t;
            vemer[static_cast<std::size_t>(imer - 1)] = sv;
          } else {
            common::list_print("**Zencalib more than 2 meridian crossing!");
            common::list_print("           last is taken into account");
          }
        }
        if (sv >= 0.0f && svp >= 0.0f) {
          if (svp > sv) milmin = t;
          if (std::fabs(sv) < 1e-6f) {
            sv = 0.0f;
            set(t);
            settled = true;
          }
        } else if (std::fabs(sv) < 1e-6f) {
          sv = 0.0f;
          if (svp < 0.0f)
            rise(t);
          else
            set(t);
          settled = true;
        }
      }
      // The previous sample on the horizon, or the horizon crossed since.
      if (!settled && (std::fabs(svp) < 1e-6f || sv * svp < 0.0f)) {
        if (sv > 0.0f)
          rise(t);
        else
          set(t);
      }
      sdp = sd;
      svp = sv;
    }
  }

  common::assign_padded(tmer, "night");
  common::assign_padded(tris, "no SR");
  common::assign_padded(tset, "no SS");
  common::assign_padded(durd, "00:00:00");
  elemer = azimer = eleris = aziris = eleset = aziset = 999.0f;

  // The upper culmination of the first two crossings.
  if (imer > 0) milmer = vemer[0] > vemer[1] ? mimer[0] : mimer[1];
  bool full_day = false;
  if (milmer >= 0) {
    write_time(tmer, milmer, false);
    const SunSample s = sample(iyear, imon, iday, milmer, rlat, rlon, icor == 3 ? 3 : 0);
    elemer = elevation(s);
    azimer = azimuth(s);
    // A day without rise and without set but with the Sun up at transit is a
    // polar day.
    if (milris < 0 && milset < 0 && elemer > 0.0f && elemer < 180.0f) {
      common::assign_padded(durd, "24:00:00");
      full_day = true;
    }
  }
  if (milris >= 0 && milset >= 0) {
    int32_t length = milset - milris;
    if (length < 0) length += 86400000;
    write_time(durd, length, true);
  } else if (milris >= 0 || milset >= 0) {
    // One event only (the other falls on a neighbouring day, as near the
    // polar circles or where an event crosses midnight): the time the Sun is
    // above the horizon on this day, from the rise to the end of the day or
    // from the start of the day to the set.
    int32_t length = milris >= 0 ? 86400000 - ris_day : set_day;
    length = std::clamp<int32_t>(length, 0, 86400000);
    write_time(durd, length, true);
  }
  // Midnight sun: rise and set both at the lowest Sun of the day.
  if (full_day && milmin >= 0) milris = milset = milmin;
  if (milris >= 0) {
    write_time(tris, milris, false);
    const SunSample s = sample(iyear, imon, iday, milris, rlat, rlon, 0);
    eleris = elevation(s);
    aziris = azimuth(s);
  }
  if (milset >= 0) {
    write_time(tset, milset, false);
    const SunSample s = sample(iyear, imon, iday, milset, rlat, rlon, 0);
    eleset = elevation(s);
    aziset = azimuth(s);
  }
}

}  // namespace zencalib
