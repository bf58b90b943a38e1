/*
 * Runs the engine's benchmark: a fixed list of positions, loaded one after another into a single
 * board and searched to the given depth. It writes out each search's node count and best move. It
 * then writes the totals and the nodes per second over the whole run's wall time, which includes
 * loading and printing.
 */
#include "computer/bench.h"

#include <chrono>
#include <memory>
#include <string>

#include "computer/search_runner.h"
#include "engine/fen.h"

namespace quorvine {

const std::vector<std::string_view>& BenchPositions() {
  // Built once, on the first call. The views point at string literals, so they stay valid for the
  // program's whole life.
  static const std::vector<std::string_view> positions = {
      // Openings.
      "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
      "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
      "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5",
      "rnbqk2r/ppp1bppp/4pn2/3p4/2PP4/2N2N2/PP2PPPP/R1BQKB1R w KQkq - 2 5",
      "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
      // Middlegames, several with lines that jumps open.
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 0 8",
      "r2q1rk1/1b2bppp/p2ppn2/1p6/3NP3/1BN1B3/PPP2PPP/R2Q1RK1 w - - 0 12",
      "2rq1rk1/pp1bppbp/3p1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R b - - 6 12",
      "r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/2P2N1P/PPB2PP1/RNBQR1K1 w - - 1 12",
      "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
      "3r1rk1/p1q2ppp/1pn1pn2/2b5/2P5/1PNB1N2/P3QPPP/3R1RK1 w - - 4 16",
      "r1bqr1k1/pp3pbp/2pp1np1/4n3/2PNP3/2N1BP2/PP1Q2PP/R3KB1R w KQ - 2 11",
      "2kr3r/ppp2ppp/2n1b3/2b1p3/4P1n1/2NP1N2/PPP1BPPP/R1B2RK1 w - - 4 10",
      // Tactics: checks, mates and captures.
      "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
      "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
      "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3",
      // Endgames.
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "8/8/4k3/8/2p5/8/B2K4/8 w - - 0 1",
      "8/5pk1/6p1/8/8/5PK1/6P1/8 w - - 0 40",
      "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1",
      "2r3k1/5ppp/8/8/8/8/5PPP/2R3K1 w - - 0 30",
      "8/8/8/3q4/8/8/3Q4/3K2k1 w - - 0 60",
      "6k1/5p2/6p1/8/7p/8/6PP/6K1 b - - 0 1",
  };
  return positions;
}

BenchTotals RunBenchmark(int depth, std::ostream& out) {
  BenchTotals totals;
  auto board = std::make_unique<TCBoard>();
  // Every position is searched under this rule set, on the same board reloaded from each FEN.
  board->RuleSet = 4;
  const auto start = std::chrono::steady_clock::now();
  int index = 0;
  for (std::string_view fen : BenchPositions()) {
    std::string error;
    if (!LoadFen(*board, fen, error)) {
      // A position that fails to load is skipped and not counted, so the printed numbers count
      // only loaded positions.
      out << "position " << index << ": " << error << '\n';
      continue;
    }
    const SearchResult r = RunSearchCommand(*board, depth, -1);
    out << "position " << ++index << ": nodes " << r.Nodes << " bestmove "
        << (r.Best.From < 64 ? MoveToText(r.Best) : "none") << '\n';
    totals.Nodes += r.Nodes;
  }
  totals.Milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  // Clamped to 1 so that a run under one millisecond does not divide by zero. For example,
  // 1,500,000 nodes in 750 ms print nps 2000000.
  const std::int64_t ms = totals.Milliseconds > 0 ? totals.Milliseconds : 1;
  out << "nodes " << totals.Nodes << '\n' << "ms " << totals.Milliseconds << '\n';
  out << "nps " << totals.Nodes * 1000 / ms << '\n';
  return totals;
}

}  // namespace quorvine
