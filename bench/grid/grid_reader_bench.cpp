// The grid file reader on the standard 160 x 160 x 160 grid with four values
// per cell, beside two passes that only parse the same file and store
// nothing: through the free-form reader the grid reader uses (records, then
// from_chars), and a bare block scan with from_chars (the floor). The reader
// runs once per process, so every iteration of each runs in a fresh child.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/free_form_reader.hpp"
#include "grid/fieldmodel.hpp"
#include "grid_workload.hpp"

namespace {

using fieldmodel_bench::grid_path;
using fieldmodel_bench::kCells;

struct ChildUsage {
  long peak_kib = 0;   // peak resident memory
  double cpu_s = 0.0;  // user + system time, summed over iterations
};

// Runs body in a child with standard output discarded; returns the wall time
// and adds up the child's processor time and peak resident memory (the
// processor time is the steadier figure on a shared machine).
double run_child(const std::function<void()>& body, ChildUsage& use) {
  std::fflush(stdout);
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    body();
    std::fflush(stdout);
    std::_Exit(0);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  const auto t1 = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "benchmark child failed\n");
    std::exit(1);
  }
  use.peak_kib = usage.ru_maxrss;
  use.cpu_s += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  return std::chrono::duration<double>(t1 - t0).count();
}

void report(benchmark::State& state, const ChildUsage& use) {
  state.counters["peak_MiB"] = static_cast<double>(use.peak_kib) / 1024.0;
  state.counters["child_cpu_ms"] = 1e3 * use.cpu_s / static_cast<double>(state.iterations());
  state.counters["cells/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kCells * kCells * kCells,
                         benchmark::Counter::kIsRate);
}

void BM_read_3d_grid(benchmark::State& state) {
  const std::string& path = grid_path();
  ChildUsage peak;
  for (auto _ : state) {
    state.SetIterationTime(run_child([&] { fieldmodel::read_3d_grid(31, path); }, peak));
  }
  report(state, peak);
}

// Parse-only baseline: the records read through the free-form reader and
// every value converted as the grid reader converts it, nothing stored.
void BM_parse_only_free_form(benchmark::State& state) {
  const std::string& path = grid_path();
  ChildUsage peak;
  for (auto _ : state) {
    state.SetIterationTime(run_child(
        [&] {
          common::FreeFormReader in;
          if (!in.open(path)) std::exit(1);
          std::string_view tok;
          double sum = 0;
          long values = 0;
          for (int h = 0; h < 4; ++h) in.next(tok);
          in.end_statement();
          for (;;) {
            bool end = false;
            for (int m = 0; m < 5 && !end; ++m) {
              if (in.next(tok) == common::FreeFormReader::Next::end_of_file) {
                end = true;
                break;
              }
              float v = 0;
              const auto r = std::from_chars(tok.data(), tok.data() + tok.size(), v);
              if (r.ec != std::errc() || r.ptr != tok.data() + tok.size())
                common::parse_real(tok, v);
              sum += v;
              ++values;
            }
            if (end) break;
            in.end_statement();
          }
          std::printf("%ld %g\n", values, sum);
        },
        peak));
  }
  report(state, peak);
}

// The floor: the file read in large blocks, every value converted with
// from_chars, nothing else.
void BM_parse_only_scan(benchmark::State& state) {
  const std::string& path = grid_path();
  ChildUsage peak;
  for (auto _ : state) {
    state.SetIterationTime(run_child(
        [&] {
          long values = 0;
          const double sum = fieldmodel_bench::parse_only_floor(path, values);
          std::printf("%ld %g\n", values, sum);
        },
        peak));
  }
  report(state, peak);
}

BENCHMARK(BM_parse_only_scan)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_parse_only_free_form)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_read_3d_grid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
