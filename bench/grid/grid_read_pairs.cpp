// The grid file reader against its parse-only floor, in one process and on
// the same file: the floor (the file read in 1 MiB blocks, every number
// converted with from_chars and summed, nothing stored) and read_3d_grid run
// in alternation, the grid state emptied between two reads; the ratio is
// taken pair by pair, so that a machine whose speed drifts compares runs made
// side by side. Then the peak memory of a process that reads the grid once,
// against the grid's own arrays.
//
//   grid_read_pairs [pairs]    (the standard 160^3 workload, see grid_workload.hpp)
//   grid_read_pairs read|floor (one of the two, once, for whole-process timing:
//                               bench/paired-runs, /usr/bin/time -v)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "grid/fieldmodel.hpp"
#include "grid_workload.hpp"

namespace {

struct Sample {
  double wall = 0, cpu = 0, sys = 0;  // seconds (cpu: user and system)
  long faults = 0;                    // minor page faults
};

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

rusage usage() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u;
}

double seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

template <class F>
Sample timed(F&& body) {
  const rusage u0 = usage();
  const double c0 = cpu_seconds();
  const auto t0 = std::chrono::steady_clock::now();
  body();
  Sample s;
  s.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  s.cpu = cpu_seconds() - c0;
  const rusage u1 = usage();
  s.sys = seconds(u1.ru_stime) - seconds(u0.ru_stime);
  s.faults = u1.ru_minflt - u0.ru_minflt;
  return s;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string& path = fieldmodel_bench::grid_path();
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "read" || mode == "floor") {
    std::freopen("/dev/null", "w", stdout);
    long values = 0;
    if (mode == "read")
      fieldmodel::read_3d_grid(31, path);
    else
      std::printf("%g\n", fieldmodel_bench::parse_only_floor(path, values));  // to /dev/null
    return 0;
  }
  const int pairs = argc > 1 ? std::atoi(argv[1]) : 7;
  std::fflush(stdout);
  const int saved_stdout = ::dup(1);
  std::freopen("/dev/null", "w", stdout);  // the reader's progress lines
  auto say = [&](const std::string& text) {
    if (::write(saved_stdout, text.data(), text.size()) < 0) std::exit(1);
  };
  char line[256];

  // Peak memory first, in a child that does nothing else.
  long base_kib = 0;
  {
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    base_kib = self.ru_maxrss;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    fieldmodel::read_3d_grid(31, path);
    std::fflush(stdout);
    std::_Exit(0);
  }
  int status = 0;
  rusage child{};
  ::wait4(pid, &status, 0, &child);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;

  long values = 0;
  double sum = fieldmodel_bench::parse_only_floor(path, values);  // warms the page cache
  std::vector<Sample> floor, reader;
  for (int i = 0; i < pairs; ++i) {
    const auto run_floor = [&] {
      floor.push_back(timed([&] { sum += fieldmodel_bench::parse_only_floor(path, values); }));
    };
    const auto run_reader = [&] {
      // The reader loads one grid per process: the last one is released
      // first, outside the time taken.
      fieldmodel::dim_grid = fieldmodel::DimGrid{};
      reader.push_back(timed([&] { fieldmodel::read_3d_grid(31, path); }));
    };
    if (i % 2 == 0) {
      run_floor();
      run_reader();
    } else {
      run_reader();
      run_floor();
    }
    std::snprintf(line, sizeof line,
                  "pair %2d: floor %.3f s (cpu %.3f, sys %.3f, %ld faults), read_3d_grid %.3f s "
                  "(cpu %.3f, sys %.3f, %ld faults), ratio %.2f (cpu %.2f)\n",
                  i + 1, floor.back().wall, floor.back().cpu, floor.back().sys, floor.back().faults,
                  reader.back().wall, reader.back().cpu, reader.back().sys, reader.back().faults,
                  reader.back().wall / floor.back().wall, reader.back().cpu / floor.back().cpu);
    say(line);
  }
  std::vector<double> wall_ratio, cpu_ratio;
  for (int i = 0; i < pairs; ++i) {
    wall_ratio.push_back(reader[i].wall / floor[i].wall);
    cpu_ratio.push_back(reader[i].cpu / floor[i].cpu);
  }
  const auto& g = fieldmodel::dim_grid;
  const double cells = static_cast<double>(g.nx) * g.ny * g.nz;
  const double arrays_mib = cells * (g.nbvec + 1) * 4 / 1048576.0;
  std::snprintf(line, sizeof line,
                "%d pairs, %ld values: read_3d_grid / floor, median of the pairs: wall %.2f, cpu "
                "%.2f\n"
                "peak memory of a process reading the grid once: %.1f MiB (the grid's arrays "
                "%.1f MiB, the process before reading %.1f MiB)\n",
                pairs, values, median(wall_ratio), median(cpu_ratio),
                static_cast<double>(child.ru_maxrss) / 1024.0, arrays_mib,
                static_cast<double>(base_kib) / 1024.0);
  say(line);
  std::printf("%g\n", sum);  // keeps the floor's work
  return 0;
}
