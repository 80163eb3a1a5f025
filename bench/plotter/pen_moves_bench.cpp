// Pen moves per second into a document: the hot path of the field-line
// drawing (mapping, clamping, extents, the compact coordinate fields and the
// buffered writer).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "graphics/peltalib.hpp"

namespace {

void BM_PenMovesIntoDocument(benchmark::State& state) {
  std::FILE* saved = stdout;
  stdout = std::fopen("/dev/null", "w");
  peltalib::dopegra_(17, "/tmp/pen_moves_bench.ps");
  peltalib::dfigsiz_(18, 18);
  peltalib::dfigori_(1.7f, 4.5f);
  peltalib::dfiglim_(-20, 20, -20, 20);
  float x = -19.0f;
  for (auto _ : state) {
    x += 0.001f;
    if (x > 19.0f) x = -19.0f;
    peltalib::pfigpmo_(x, 0.5f * x);
  }
  peltalib::dclogra_();
  std::fclose(stdout);
  stdout = saved;
  std::remove("/tmp/pen_moves_bench.ps");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PenMovesIntoDocument);

}  // namespace

BENCHMARK_MAIN();
