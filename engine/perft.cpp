#include "engine/perft.h"

namespace quorvine {

std::uint64_t Perft(TCBoard& board, int depth) {
  board.GenerateMoves(false);
  const int ply = board.SearchPly;
  std::uint64_t nodes = 0;
  for (std::uint32_t i = board.ListStart[ply]; i < board.ListStart[ply + 1]; ++i) {
    if (!board.MakeMove(board.MoveList[i].Move)) continue;
    nodes += depth <= 1 ? 1 : Perft(board, depth - 1);
    board.UnmakeMove();
  }
  return nodes;
}

std::uint64_t PerftDivide(TCBoard& board, int depth,
                          const std::function<void(TChessMove, std::uint64_t)>& report) {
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

}  // namespace quorvine
