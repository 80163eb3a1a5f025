// A million positions changed from GSE to GSM by a plain C++ loop over
// t_gse_to_gsm, the baseline of the Python module's vectorised transform
// (transform_python.py makes the same positions and instants):
//   transform_loop one        one instant for all positions
//   transform_loop hourly     1000 instants an hour apart, 1000 positions each
// Prints a checksum so that the loop is not optimised away.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/stop.hpp"
#include "coords/zencalib.hpp"

int main(int argc, char** argv) {
  return common::run_program([&] {
    const bool hourly = argc > 1 && std::strcmp(argv[1], "hourly") == 0;
    constexpr std::size_t n = 1000000;
    // Positions on a fixed lattice, the same as the Python script's.
    std::vector<float> p(3 * n), q(3 * n);
    for (std::size_t i = 0; i < n; ++i) {
      p[3 * i] = static_cast<float>(static_cast<std::int64_t>(i % 1000)) * 0.04f - 20.0f;
      p[3 * i + 1] = static_cast<float>(static_cast<std::int64_t>(i / 1000 % 100)) * 0.4f - 20.0f;
      p[3 * i + 2] = static_cast<float>(static_cast<std::int64_t>(i % 777)) * 0.05f - 19.0f;
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (i == 0 || (hourly && i % 1000 == 0)) {
        const auto h = static_cast<std::int32_t>(hourly ? i / 1000 : 0);
        // 2001-01-01T00:00:00 plus h hours.
        std::int32_t y = 0, m = 0, d = 0;
        zencalib::cv_jul2000_to_date(366 + h / 24, y, m, d);
        zencalib::cp_time_param(y, m, d, h % 24, 0, 0);
      }
      zencalib::t_gse_to_gsm(p[3 * i], p[3 * i + 1], p[3 * i + 2], q[3 * i], q[3 * i + 1],
                             q[3 * i + 2]);
    }
    double sum = 0;
    for (float v : q) sum += v;
    std::printf("checksum %.6e\n", sum);
    return 0;
  });
}
