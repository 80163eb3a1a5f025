// The standard grid workload of the benchmarks: 160 x 160 x 160 cells with
// four values and a count per cell, a dipole-like field written with 7
// significant digits as a model run writes it (167 MB). Made on first use as
// grid160_nbvec4.dat in $FIELDMODEL_BENCH_DIR (default /tmp), then reused;
// never committed.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fieldmodel_bench {

constexpr int kCells = 160;

inline const std::string& grid_path() {
  static const std::string path = [] {
    const char* dir = std::getenv("FIELDMODEL_BENCH_DIR");
    std::string p = std::string(dir != nullptr ? dir : "/tmp") + "/grid160_nbvec4.dat";
    if (std::FILE* f = std::fopen(p.c_str(), "rb")) {
      std::fclose(f);
      return p;
    }
    std::FILE* f = std::fopen(p.c_str(), "wb");
    if (f == nullptr) {
      std::perror(p.c_str());
      std::exit(1);
    }
    std::fprintf(f, "%d %d %d 4\n", kCells, kCells, kCells);
    std::string line;
    char buf[32];
    const float d = 40.0f / kCells;
    for (int i = 0; i < kCells; ++i) {
      for (int j = 0; j < kCells; ++j) {
        for (int k = 0; k < kCells; ++k) {
          const double x = -20 + (i + 0.5) * d, y = -20 + (j + 0.5) * d, z = -20 + (k + 0.5) * d;
          const double r2 = x * x + y * y + z * z, r5 = std::pow(r2, 2.5) / 30000.0;
          const double v[4] = {-3 * x * z / r5, -3 * y * z / r5, (r2 - 3 * z * z) / r5,
                               std::sqrt(r2) / r5};
          line.clear();
          for (double c : v) {
            auto res = std::to_chars(buf, buf + sizeof buf, static_cast<float>(c),
                                     std::chars_format::general, 7);
            line.append(buf, res.ptr);
            line += ' ';
          }
          line += std::to_string(1 + (i + j + k) % 9);
          line += '\n';
          std::fwrite(line.data(), 1, line.size(), f);
        }
      }
    }
    std::fclose(f);
    return p;
  }();
  return path;
}

// The floor of reading a grid file: the file read in 1 MiB blocks, every
// number converted with from_chars and summed, nothing stored. Returns the
// sum; `values` gets the count.
inline double parse_only_floor(const std::string& path, long& values) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
  std::vector<char> buf(std::size_t{1} << 20);
  std::size_t keep = 0;
  double sum = 0;
  values = 0;
  for (;;) {
    const ssize_t got = ::read(fd, buf.data() + keep, buf.size() - keep);
    const std::size_t end = keep + static_cast<std::size_t>(got > 0 ? got : 0);
    const bool last = got <= 0;
    std::size_t p = 0;
    for (;;) {
      while (p < end && (buf[p] == ' ' || buf[p] == '\n')) ++p;
      std::size_t q = p;
      while (q < end && buf[q] != ' ' && buf[q] != '\n') ++q;
      if (q == end && !last) break;  // value cut by the block end
      if (p == q) break;
      float v = 0;
      std::from_chars(buf.data() + p, buf.data() + q, v);
      sum += v;
      ++values;
      p = q;
    }
    keep = end - p;
    std::copy(buf.begin() + static_cast<long>(p), buf.begin() + static_cast<long>(end),
              buf.begin());
    if (last) break;
  }
  ::close(fd);
  return sum;
}

}  // namespace fieldmodel_bench
