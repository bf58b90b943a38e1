// The computer against itself: every move legal, every game ending by mate,
// stalemate, repetition or the fifty-move rule.
#include <gtest/gtest.h>

#include "computer/search.h"
#include "tests/engine/board_fixture.h"

namespace quorvine {
namespace {

enum class Ending { None, Mate, Stalemate, Repetition, FiftyMoves };

// The end of the game as the window judges it after a move.
Ending JudgeEnd(TCBoard& b) {
  if (!b.HasLegalMove()) return b.IsInCheck(b.SideToMove) ? Ending::Mate : Ending::Stalemate;
  if (b.RepetitionCount() >= 3) return Ending::Repetition;
  if (b.HalfmoveClock >= 100) return Ending::FiftyMoves;
  return Ending::None;
}

Ending PlayOut(TSearch& search, TCBoard& board, int depth) {
  for (int ply = 0; ply < MaxGamePlies; ++ply) {
    const Ending end = JudgeEnd(board);
    if (end != Ending::None) return end;
    const auto legal = test::LegalTexts(board);
    const TChessMove m = search.Choose(board, {depth, 600000}, nullptr, nullptr);
    EXPECT_LT(m.From, 64) << "no move at ply " << board.GamePly;
    EXPECT_TRUE(legal.count(MoveToText(m))) << MoveToText(m) << " at ply " << board.GamePly;
    if (m.From >= 64 || !board.MakeMove(m)) return Ending::None;
    board.SearchPly = 0;
    board.GenerateMoves(false);
  }
  return Ending::None;
}

TEST(SelfPlay, GamesReachAnEndWithLegalMoves) {
  const std::pair<const char*, int> games[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 2},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3},
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 3},
      {"8/8/4k3/8/8/3K4/8/8 w - - 0 1", 2},
  };
  int seed = 1;
  for (const auto& [fen, depth] : games) {
    TSearch search(seed++);
    auto board = test::BoardAt(fen);
    EXPECT_NE(PlayOut(search, *board, depth), Ending::None) << fen << " depth " << depth;
  }
}

}  // namespace
}  // namespace quorvine
