// A library user's program, built against an installed prefix only: one
// call into each library, a page written through the figure library, and a
// stop caught as an exception so that the program carries on after it.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "boundaries/boundaries.hpp"
#include "common/stop.hpp"
#include "coords/zencalib.hpp"
#include "graphics/peltalib.hpp"
#include "grid/fieldmodel.hpp"
#include "time/libtime.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: uses_every_library page.ps\n");
    return 2;
  }
  std::int32_t idoy = 0;
  zencalib::cv_date_to_doty(2024, 3, 1, idoy);
  std::printf("day of year: %d\n", idoy);

  std::string datiso(24, ' ');
  libtime::encode_datiso(2024, 3, 1, 12, 30, 5, 250, -1, datiso);
  std::printf("ISO string: %s\n", datiso.c_str());

  std::array<float, 221> x{}, z{};
  std::int32_t n = 0;
  boundaries::comagpau_kv(x, z, n);
  std::printf("magnetopause: %d points\n", n);

  float gst = 0, slong = 0, srasn = 0, sdec = 0;
  fieldmodel::sun(2024, idoy, 12, 0, 0, gst, slong, srasn, sdec);
  std::printf("sun declination below zero: %s\n", sdec < 0.0f ? "yes" : "no");

  peltalib::dopegra_(17, argv[1]);
  peltalib::dfiglim_(-20.0f, 20.0f, -20.0f, 20.0f);
  peltalib::pfigcur_(x, z, n);
  peltalib::pfigfra_();
  peltalib::dclogra_();

  try {
    zencalib::cv_date_to_doty(2024, 13, 1, idoy);
  } catch (const common::RunStopped& stop) {
    std::printf("stopped with status %d\n", stop.status());
  }
  return 0;
}
