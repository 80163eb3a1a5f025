// Reference values for the Python module's tests: single calls of the
// libraries' routines, one command per line of standard input, each result
// printed as hexadecimal floats so that the tests compare bit for bit.
//   t_<from>_to_<to> YEAR MONTH DAY H M S X Y Z   cp_time_param, then the routine
//   parameters YEAR MONTH DAY H M S             the 18 values of the getters
//   field GRID RINT X Y Z                       give_model_b (grid loaded once)
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "common/stop.hpp"
#include "coords/zencalib.hpp"
#include "grid/fieldmodel.hpp"

namespace {

using Change = void (*)(float, float, float, float&, float&, float&);

const std::map<std::string, Change>& changes() {
  using namespace zencalib;
  static const std::map<std::string, Change> m = {
#define CHANGE(a, b) {"t_" #a "_to_" #b, t_##a##_to_##b}, {"t_" #b "_to_" #a, t_##b##_to_##a}
      CHANGE(gei, geo), CHANGE(gei, gse),  CHANGE(gei, gsm),  CHANGE(gei, gseq), CHANGE(gei, mag),
      CHANGE(gei, sm),  CHANGE(geo, gse),  CHANGE(geo, gsm),  CHANGE(geo, gseq), CHANGE(geo, mag),
      CHANGE(geo, sm),  CHANGE(gse, gsm),  CHANGE(gse, gseq), CHANGE(gsm, sm),   CHANGE(sm, mag),
      CHANGE(mag, gsm), CHANGE(gsm, gseq),
#undef CHANGE
  };
  return m;
}

float real(std::istream& in) {
  std::string s;
  in >> s;
  return std::strtof(s.c_str(), nullptr);
}

void print(std::initializer_list<float> values) {
  const char* sep = "";
  for (float v : values) {
    std::printf("%s%a", sep, static_cast<double>(v));
    sep = " ";
  }
  std::printf("\n");
}

}  // namespace

int main() {
  return common::run_program([] {
    std::string line;
    bool grid_loaded = false;
    while (std::getline(std::cin, line)) {
      std::istringstream in(line);
      std::string command;
      in >> command;
      if (command == "field") {
        std::string grid;
        in >> grid;
        const float rint = real(in);
        const float x = real(in), y = real(in), z = real(in);
        if (!grid_loaded) {
          fieldmodel::read_3d_grid(21, grid);
          fieldmodel::alloc_grid1d();
          grid_loaded = true;
        }
        fieldmodel::rweigh.rint = rint;
        float vx = 0, vy = 0, vz = 0;
        std::int32_t iout = 0;
        fieldmodel::give_model_b(x, y, z, vx, vy, vz, iout);
        std::printf("result ");
        print({vx, vy, vz, static_cast<float>(iout)});
        continue;
      }
      std::int32_t t[6];
      for (auto& v : t) in >> v;
      zencalib::cp_time_param(t[0], t[1], t[2], t[3], t[4], t[5]);
      if (command == "parameters") {
        float q[18];
        zencalib::g_gei_geo_sun_dir(q[0], q[1], q[2], q[3], q[4], q[5]);
        zencalib::g_gei_geo_dipole_dir(q[6], q[7], q[8], q[9], q[10], q[11]);
        zencalib::g_gsm_dipole_tilt_angle(q[12]);
        zencalib::g_gei_sun_param(q[13], q[14], q[15], q[16], q[17]);
        std::printf("result ");
        const char* sep = "";
        for (float v : q) {
          std::printf("%s%a", sep, static_cast<double>(v));
          sep = " ";
        }
        std::printf("\n");
        continue;
      }
      const float x = real(in), y = real(in), z = real(in);
      float a = 0, b = 0, c = 0;
      changes().at(command)(x, y, z, a, b, c);
      std::printf("result ");
      print({a, b, c});
    }
    return 0;
  });
}
