// Speed of the computer player: the bench positions searched to a fixed
// depth, nodes per second.
#include <benchmark/benchmark.h>

#include <sstream>

#include "computer/bench.h"

namespace {

void SearchBench(benchmark::State& state) {
  std::int64_t nodes = 0;
  for (auto _ : state) {
    std::ostringstream out;
    nodes += quorvine::RunBenchmark(static_cast<int>(state.range(0)), out).Nodes;
  }
  state.counters["nodes_per_s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}

BENCHMARK(SearchBench)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
