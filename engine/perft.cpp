#include "engine/perft.h"

namespace quorvine {
namespace {

// Plays every legal move of the node and hands it, with the leaves below
// it, to report.
template <typename Report>
std::uint64_t CountLeaves(TCBoard& board, int depth, Report report) {
  board.GenerateMoves(false);
  const int ply = board.SearchPly;
  std::uint64_t nodes = 0;
  for (std::uint32_t i = board.ListStart[ply]; i < board.ListStart[ply + 1]; ++i) {
    const TChessMove move = board.MoveList[i].Move;
    if (!board.MakeMove(move)) continue;
    const std::uint64_t count = depth <= 1 ? 1 : Perft(board, depth - 1);
    board.UnmakeMove();
    report(move, count);
    nodes += count;
  }
  return nodes;
}

}  // namespace

// The last ply is counted, not played.
std::uint64_t Perft(TCBoard& board, int depth) {
  if (depth > 1) return CountLeaves(board, depth, [](TChessMove, std::uint64_t) {});
  board.GenerateMoves(false);
  return static_cast<std::uint64_t>(board.CountLegalMoves());
}

std::uint64_t PerftDivide(TCBoard& board, int depth, const std::function<void(TChessMove, std::uint64_t)>& report) {
  return CountLeaves(board, depth, report);
}

}  // namespace quorvine
