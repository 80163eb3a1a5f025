// Writes a field-line workload: `lines` lines of `points` points each, dipole
// field lines of many shells and both hemispheres with a little jitter, in
// the layout of the field-line file. Deterministic for a given seed.
//
//   make_field_line_workload <lines> <points> [seed] [turned] > file.dat
//
// With `turned` (1) each line is also turned about the Earth by an angle of
// its own, so that the lines spread over the figure and the selection keeps
// most of them (the dense page).
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <lines> <points> [seed]\n", argv[0]);
    return 2;
  }
  const long lines = std::atol(argv[1]);
  const long points = std::atol(argv[2]);
  std::mt19937 rng(argc > 3 ? static_cast<unsigned>(std::atol(argv[3])) : 1u);
  std::uniform_real_distribution<double> jitter(-0.05, 0.05);
  const bool turned = argc > 4 && std::atol(argv[4]) != 0;
  std::string out;
  out.reserve(1 << 22);
  char buf[64];
  auto number = [&](double v, int decimals) {
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    out.append(buf, static_cast<std::size_t>(r.ptr - buf));
  };
  for (long n = 0; n < lines; ++n) {
    // Shells from L = 1.5 to 25 Earth radii, alternately on the day and night side.
    const double shell =
        1.5 + 23.5 * static_cast<double>((n * 7919) % lines) / static_cast<double>(lines);
    const double side = (n % 2 == 0) ? 1.0 : -1.0;
    const double lat_max = std::acos(std::sqrt(1.0 / shell));
    out += std::to_string(points);
    out += '\n';
    for (long p = 0; p < points; ++p) {
      const double lat = lat_max * (2.0 * static_cast<double>(p) /
                                        static_cast<double>(points - 1 > 0 ? points - 1 : 1) -
                                    1.0);
      const double c = std::cos(lat), s = std::sin(lat);
      const double r = shell * c * c + jitter(rng);
      double x = side * r * c, z = r * s;
      if (turned) {
        const double t = 6.283185307179586 * static_cast<double>((n * 2654435761L) % 1000) / 1000.0;
        const double xt = x * std::cos(t) - z * std::sin(t);
        z = x * std::sin(t) + z * std::cos(t);
        x = xt;
      }
      const double b = 30000.0 / (r * r * r);
      const double bx = side * 3.0 * b * s * c, bz = b * (3.0 * s * s - 1.0);
      number(x, 4);
      out += ' ';
      number(0.0, 4);
      out += ' ';
      number(z, 4);
      out += ' ';
      number(bx, 3);
      out += ' ';
      number(0.0, 3);
      out += ' ';
      number(bz, 3);
      out += '\n';
      if (out.size() > (1u << 22)) {
        std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
      }
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
