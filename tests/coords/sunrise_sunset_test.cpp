// Sunrise and sunset against almanac times (Paris at the 2020 equinoxes and
// solstices, Sydney where the Sun rises after it sets within one UT day),
// the polar cases at Tromsø, the horizon corrections, the per-minute table,
// and the refusal of texts shorter than 8 characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "coords/zencalib.hpp"
#include "support/test_support.hpp"

namespace {

using namespace zencalib;
using std::int32_t;

constexpr float kRad = 0.017453292f;

struct Result {
  std::string tmer = std::string(8, '#'), tris = std::string(8, '#'), tset = std::string(8, '#'),
              durd = std::string(8, '#');
  float elemer = 0, azimer = 0, eleris = 0, aziris = 0, eleset = 0, aziset = 0;
};

Result sun_times(int32_t y, int32_t m, int32_t d, double lat_deg, double lon_deg, int32_t icor) {
  Result r;
  cp_sunrise_sunset(y, m, d, static_cast<float>(lat_deg) * kRad, static_cast<float>(lon_deg) * kRad,
                    r.tmer, r.tris, r.tset, r.durd, r.elemer, r.azimer, r.eleris, r.aziris,
                    r.eleset, r.aziset, icor);
  return r;
}

// Seconds of the day of "hh:mm:ss" (the hour may be blank-padded).
int seconds_of(const std::string& t) {
  return std::stoi(t.substr(0, 2)) * 3600 + std::stoi(t.substr(3, 2)) * 60 +
         std::stoi(t.substr(6, 2));
}

int hm(int h, int m) { return h * 3600 + m * 60; }

TEST(SunriseSunset, ParisAtTheEquinoxesAndSolsticesOf2020) {
  struct Case {
    int32_t month, day;
    int rise, transit, set;  // almanac, UT, to the minute
  };
  for (const Case& c : std::vector<Case>{{3, 20, hm(5, 53), hm(11, 58), hm(18, 4)},
                                         {6, 20, hm(3, 47), hm(11, 52), hm(19, 58)},
                                         {9, 22, hm(5, 38), hm(11, 43), hm(17, 48)},
                                         {12, 21, hm(7, 41), hm(11, 49), hm(15, 56)}}) {
    const Result r = sun_times(2020, c.month, c.day, 48.8566, 2.3522, 2);
    const std::string when = "2020-" + std::to_string(c.month) + "-" + std::to_string(c.day);
    // Ten-second samples, a low-precision Sun, minutes of the almanac.
    EXPECT_LE(std::abs(seconds_of(r.tris) - c.rise), 120) << when << ' ' << r.tris;
    EXPECT_LE(std::abs(seconds_of(r.tmer) - c.transit), 120) << when << ' ' << r.tmer;
    EXPECT_LE(std::abs(seconds_of(r.tset) - c.set), 120) << when << ' ' << r.tset;
    EXPECT_EQ(seconds_of(r.durd), seconds_of(r.tset) - seconds_of(r.tris)) << when;
    EXPECT_EQ(seconds_of(r.tris) % 10, 0);  // times of samples
    // Elevations at rise and set are geometric: the horizon correction shows.
    EXPECT_NEAR(r.eleris, -0.833, 0.03) << when;
    EXPECT_NEAR(r.eleset, -0.833, 0.03) << when;
    EXPECT_NEAR(r.azimer, 180, 0.1) << when;  // due south at transit
    // Rise and set mirror each other about the meridian (azimuths may read
    // below 0 or above 180, as 90 minus the angle from east).
    const double sum = std::fmod(r.aziris + r.aziset + 720.0, 360.0);
    EXPECT_NEAR(sum > 180 ? sum - 360 : sum, 0, 0.5) << when;
  }
  // Transit height: 90 - latitude + declination.
  const Result june = sun_times(2020, 6, 20, 48.8566, 2.3522, 2);
  EXPECT_NEAR(june.elemer, 90 - 48.8566 + 23.44, 0.02);
  // Rises in the north-east: cos(azimuth) = (sin decl - sin lat sin h) / (cos lat cos h).
  const double lat = 48.8566 / 57.29578, decl = 23.44 / 57.29578, h = -0.833 / 57.29578;
  const double azimuth =
      std::acos((std::sin(decl) - std::sin(lat) * std::sin(h)) / (std::cos(lat) * std::cos(h))) *
      57.29578;
  EXPECT_NEAR(june.aziris, azimuth, 0.1);
}

TEST(SunriseSunset, DayShorterThanTenHoursHasABlankPaddedHour) {
  const Result r = sun_times(2020, 12, 21, 48.8566, 2.3522, 2);
  EXPECT_EQ(r.durd.substr(0, 4), " 8:1");
  EXPECT_EQ(r.tris.substr(0, 3), "07:");  // event times keep two-digit hours
}

TEST(SunriseSunset, SunRisingAfterItSetsWithinTheUtDay) {
  // Sydney: the Sun sets at 08:06 UT and rises again at 19:59 UT.
  const Result r = sun_times(2020, 3, 20, -33.8688, 151.2093, 2);
  EXPECT_LE(std::abs(seconds_of(r.tset) - hm(8, 6)), 120) << r.tset;
  EXPECT_LE(std::abs(seconds_of(r.tris) - hm(19, 59)), 120) << r.tris;
  EXPECT_LE(std::abs(seconds_of(r.tmer) - hm(2, 3)), 120) << r.tmer;
  EXPECT_EQ(seconds_of(r.durd), seconds_of(r.tset) - seconds_of(r.tris) + 86400);
  EXPECT_NEAR(r.azimer, 0, 0.1);  // transit due north
}

// At 48.9 N, 86.6 W on 2020-03-20 the Sun sets at 00:00:20 UT of the next
// day: the event is reported with its time of day, and its elevation is
// recomputed on the given date (a day earlier, when the Sun had already set
// a little further).
TEST(SunriseSunset, SetInTheFirstSecondsOfTheNextDay) {
  const Result r = sun_times(2020, 3, 20, 48.8566, -86.60, 2);
  EXPECT_EQ(r.tset.substr(0, 6), "00:00:");
  EXPECT_LE(seconds_of(r.tset), 30);
  EXPECT_EQ(seconds_of(r.durd), seconds_of(r.tset) - seconds_of(r.tris) + 86400);
  EXPECT_LT(r.eleset, -0.9f);
  EXPECT_GT(r.eleset, -1.5f);
}

// A little further west the set of the local day falls after 00:00:30 of the
// next UT day and the set of the day before falls before 23:59:30: the UT
// day holds a rise and no set. That is no polar day: the Sun is up from the
// rise to the end of the day.
TEST(SunriseSunset, DayWithARiseAndNoSetIsNoPolarDay) {
  const Result r = sun_times(2020, 3, 20, 48.8566, -86.75, 2);
  EXPECT_LE(std::abs(seconds_of(r.tris) - hm(11, 48)), 120) << r.tris;
  EXPECT_EQ(r.tset, "no SS   ");
  EXPECT_EQ(seconds_of(r.durd), 86400 - seconds_of(r.tris)) << r.durd;
  EXPECT_EQ(r.eleset, 999.0f);
  EXPECT_NEAR(r.eleris, -0.833, 0.03);
  EXPECT_LE(std::abs(seconds_of(r.tmer) - hm(17, 54)), 120) << r.tmer;
}

// The day length is the time the Sun stands above the horizon on the given
// day, whichever events fall in it: checked against the per-minute table of
// elevations (no horizon correction), to the minute each event may cost.
TEST(SunriseSunset, DayLengthIsTheTimeTheSunIsUp) {
  struct Case {
    int32_t year, month, day;
    double lat, lon;
  };
  for (const Case& c : std::vector<Case>{{2021, 6, 9, 67, 0},   // a rise at 00:18, no set
                                         {2021, 7, 2, 67, 0},   // a set at 23:49, no rise
                                         {2021, 4, 30, 75, 0},  // the last night ends at 00:37
                                         {2021, 6, 21, 75, 0},  // midnight sun
                                         {2021, 12, 1, 75, 0},  // polar night
                                         {2020, 3, 20, 48.8566, -86.75},  // a rise and no set
                                         {2020, 3, 20, 48.8566, -86.60},  // set just past midnight
                                         {2020, 3, 20, -33.8688, 151.2093},
                                         {2020, 6, 20, 48.8566, 2.3522}}) {
    const Result r = sun_times(c.year, c.month, c.day, c.lat, c.lon, 0);
    int up = 0;
    for (std::size_t k = 0; k < 1440; ++k)
      if (sunvdh.sunele[k] > 0) ++up;
    const std::string where = std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                              std::to_string(c.day) + " at " + std::to_string(c.lat) + "," +
                              std::to_string(c.lon) + ": " + r.tris + " " + r.tset + " " + r.durd;
    EXPECT_LE(std::abs(seconds_of(r.durd) - 60 * up), 120) << where;
    if (up == 1440) {
      EXPECT_EQ(r.durd, "24:00:00") << where;
    }
    if (up == 0) {
      EXPECT_EQ(r.durd, "00:00:00") << where;
    }
  }
}

TEST(SunriseSunset, MidnightSunAtTromso) {
  const Result r = sun_times(2020, 6, 21, 69.6492, 18.9553, 2);
  EXPECT_LE(std::abs(seconds_of(r.tmer) - hm(10, 46)), 120) << r.tmer;
  EXPECT_NEAR(r.elemer, 90 - 69.6492 + 23.44, 0.05);
  EXPECT_EQ(r.durd, "24:00:00");
  // Rise and set both at the lowest Sun, twelve hours after transit.
  EXPECT_EQ(r.tris, r.tset);
  EXPECT_LE(std::abs(seconds_of(r.tris) - hm(22, 46)), 300) << r.tris;
  EXPECT_NEAR(r.eleris, 23.44 - (90 - 69.6492), 0.05);
  EXPECT_EQ(r.eleris, r.eleset);
}

TEST(SunriseSunset, PolarNightAtTromso) {
  const Result r = sun_times(2020, 12, 21, 69.6492, 18.9553, 2);
  EXPECT_EQ(r.tmer, "night   ");
  EXPECT_EQ(r.tris, "no SR   ");
  EXPECT_EQ(r.tset, "no SS   ");
  EXPECT_EQ(r.durd, "00:00:00");
  for (float a : {r.elemer, r.azimer, r.eleris, r.aziris, r.eleset, r.aziset}) EXPECT_EQ(a, 999.0f);
  // The per-minute table is filled all the same; it holds the elevation over
  // the lowered horizon: at best 3.09 - 0.83 degrees below it.
  float highest = -100;
  for (std::size_t k = 0; k <= 1440; ++k) highest = std::max(highest, sunvdh.sunele[k]);
  EXPECT_NEAR(highest, (90 - 69.6492 - 23.44) + 0.833, 0.05);
}

TEST(SunriseSunset, HorizonCorrectionsLengthenTheDay) {
  const Result none = sun_times(2020, 9, 22, 48.8566, 2.3522, 0);
  const Result low = sun_times(2020, 9, 22, 48.8566, 2.3522, 1);
  const Result std_ = sun_times(2020, 9, 22, 48.8566, 2.3522, 2);
  const Result refr = sun_times(2020, 9, 22, 48.8566, 2.3522, 3);
  EXPECT_LT(seconds_of(none.durd), seconds_of(low.durd));
  EXPECT_LT(seconds_of(low.durd), seconds_of(std_.durd));
  EXPECT_EQ(refr.durd, std_.durd);  // icor 3 detects with the same horizon
  // ... but reports the transit elevation raised by the refraction.
  const double h = refr.elemer;
  const double refraction =
      1.0 / std::tan((h + 0.833 + 7.31 / (h + 0.833 + 4.4)) / 57.2957764) / 60.0;
  EXPECT_NEAR(refr.elemer - none.elemer, refraction, 0.002);
  EXPECT_NEAR(none.eleris, 0.0, 0.03);
  EXPECT_NEAR(low.eleris, -0.61, 0.03);
}

TEST(SunriseSunset, PerMinuteTable) {
  const Result r = sun_times(2020, 6, 20, 48.8566, 2.3522, 0);
  for (std::size_t k = 0; k <= 1440; ++k) ASSERT_EQ(sunvdh.suntim[k], static_cast<float>(k));
  const int transit_minute = seconds_of(r.tmer) / 60;
  EXPECT_NEAR(sunvdh.sunele[static_cast<std::size_t>(transit_minute)], r.elemer, 0.01);
  EXPECT_NEAR(sunvdh.sunazi[static_cast<std::size_t>(transit_minute)], 180, 0.3);
  // Entry 1440 is 00:00 of the next day: about where 00:00 of this day was.
  EXPECT_NEAR(sunvdh.sunele[1440], sunvdh.sunele[0], 0.2);
  // Highest near transit.
  float best = -100;
  std::size_t at = 0;
  for (std::size_t k = 0; k <= 1440; ++k)
    if (sunvdh.sunele[k] > best) best = sunvdh.sunele[k], at = k;
  EXPECT_LE(std::abs(static_cast<int>(at) - transit_minute), 1);
}

TEST(SunriseSunset, LongerTextsAreBlankPadded) {
  Result r;
  r.tmer = std::string(12, '#');
  r.durd = std::string(10, '#');
  cp_sunrise_sunset(2020, 6, 20, 0.8527f, 0.041f, r.tmer, r.tris, r.tset, r.durd, r.elemer,
                    r.azimer, r.eleris, r.aziris, r.eleset, r.aziset, 2);
  EXPECT_EQ(r.tmer.size(), 12u);
  EXPECT_EQ(r.tmer.substr(8), "    ");
  EXPECT_EQ(r.durd.substr(8), "  ");
}

TEST(SunriseSunset, TextsShorterThanEightCharactersStopTheRun) {
  struct Case {
    std::size_t tmer, tris, tset, durd;
    const char* name;
  };
  for (const Case& c :
       std::vector<Case>{{7, 8, 8, 8, "tmer"}, {8, 8, 8, 5, "durd"}, {9, 2, 3, 4, "tris"}}) {
    const auto r = testing_support::run_in_child([&] {
      std::string a(c.tmer, ' '), b(c.tris, ' '), s(c.tset, ' '), d(c.durd, ' ');
      float e[6];
      cp_sunrise_sunset(2020, 6, 20, 0.85f, 0.04f, a, b, s, d, e[0], e[1], e[2], e[3], e[4], e[5],
                        2);
    });
    const std::size_t len = std::string(c.name) == "tmer"   ? c.tmer
                            : std::string(c.name) == "tris" ? c.tris
                                                            : c.durd;
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, std::string(" *** Zencalib/cp_sunrise_sunset: ") + c.name +
                         " must be char*8\n     len=           " + std::to_string(len) + "\n");
    EXPECT_EQ(r.err, std::string("cp_sunrise_sunset: ") + c.name + " must be char*8 variable\n");
  }
}

TEST(SunriseSunset, DatesBefore1950EndTheRun) {
  const auto r = testing_support::run_in_child([] { sun_times(1949, 6, 1, 0.5, 0.5, 2); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "*** Zencalib/cv_date_to_jul2000: iyear must be > 1950\n");
}

}  // namespace
