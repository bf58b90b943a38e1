// Speed of the rules engine: perft leaves per second under the program's
// rules (every leaf reached by a real MakeMove).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/fen.h"
#include "engine/perft.h"

namespace {

void PerftBench(benchmark::State& state, const char* fen, int depth) {
  auto board = std::make_unique<quorvine::TCBoard>();
  board->RuleSet = 4;
  std::string error;
  if (!quorvine::LoadFen(*board, fen, error)) state.SkipWithError(error.c_str());
  std::uint64_t leaves = 0;
  for (auto _ : state) leaves += quorvine::Perft(*board, depth);
  state.counters["leaves_per_s"] = benchmark::Counter(static_cast<double>(leaves), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(PerftBench, start_depth5, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PerftBench, kiwipete_depth4, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                  4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PerftBench, endgame_depth6, "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 6)
    ->Unit(benchmark::kMillisecond);

}  // namespace
