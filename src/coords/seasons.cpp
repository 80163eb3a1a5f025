// Solstices and equinoxes of a year by sampling the Sun's declination every
// ten minutes through March, September, June and December (in that order,
// so the time-parameter state is left at December 31, 23:50). Ties keep the
// earlier sample.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/fixed_text.hpp"
#include "coords/zencalib.hpp"

namespace zencalib {
namespace {

enum class Test { farthest_from_pole_north, highest, lowest };

// Samples one month; records day and "hh:mm" of each sample that passes the
// test against the best value so far.
void scan_month(std::int32_t iyear, std::int32_t month, Test test, float best, std::int32_t& day,
                std::string& text) {
  std::int32_t nbday = 0;
  cp_nbday_in_month(iyear, month, nbday);
  for (std::int32_t d = 1; d <= nbday; ++d) {
    for (std::int32_t h = 0; h <= 23; ++h) {
      for (std::int32_t m = 0; m <= 50; m += 10) {
        cp_time_param(iyear, month, d, h, m, 0);
        float sxgei, sygei, szgei, sxgeo, sygeo, szgeo;
        g_gei_geo_sun_dir(sxgei, sygei, szgei, sxgeo, sygeo, szgeo);
        bool record = false;
        float value = szgeo;
        switch (test) {
          case Test::farthest_from_pole_north:
            value = std::acos(szgeo) * 180.0f / 3.14159f;
            record = value > best && szgeo > 0.0f;
            break;
          case Test::highest:
            record = szgeo > best;
            break;
          case Test::lowest:
            record = szgeo < best;
            break;
        }
        if (!record) continue;
        best = value;
        day = d;
        char hhmm[5] = {static_cast<char>('0' + h / 10), static_cast<char>('0' + h % 10), ':',
                        static_cast<char>('0' + m / 10), '0'};
        common::assign_padded(text, std::string_view(hhmm, 5));
      }
    }
  }
}

}  // namespace

void cp_seasons(std::int32_t iyear, std::int32_t& id_sso, std::int32_t& id_wso,
                std::int32_t& id_seq, std::int32_t& id_feq, std::string& ct_sso,
                std::string& ct_wso, std::string& ct_seq, std::string& ct_feq) {
  id_sso = id_wso = id_seq = id_feq = 0;
  for (std::string* t : {&ct_sso, &ct_wso, &ct_seq, &ct_feq}) common::assign_padded(*t, "?    ");
  // Equinoxes: the sample nearest the equator on the northern side.
  scan_month(iyear, 3, Test::farthest_from_pole_north, 0.0f, id_seq, ct_seq);
  scan_month(iyear, 9, Test::farthest_from_pole_north, 0.0f, id_feq, ct_feq);
  // Solstices: the first sample of the highest and of the lowest Sun.
  scan_month(iyear, 6, Test::highest, 0.0f, id_sso, ct_sso);
  scan_month(iyear, 12, Test::lowest, 1.0f, id_wso, ct_wso);
}

}  // namespace zencalib
