// The board's storage: a board is small, its copies carry the game's
// history and the generated moves and live on apart, and the move list makes
// room for every move of a position written square by square, however many
// pieces it holds.
#include <gtest/gtest.h>

#include "engine/geometry.h"
#include "tests/engine/board_fixture.h"

namespace quorvine {
namespace {

TEST(Storage, ABoardIsSmallWithItsListsApart) {
  static_assert(sizeof(TCBoard) < 1024);
  const TCBoard board;
  EXPECT_EQ(board.SegmentSize(0), 20 + 2);
  EXPECT_GE(board.MoveList.size(), board.ListStart[1]);
  EXPECT_TRUE(board.UndoStack.empty());
}

TEST(Storage, ACopyCarriesTheGameAndLivesOnApart) {
  auto board = test::BoardAt("4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 4);
  const char* shuffle[] = {"a1a2", "e8d8", "a2a1", "d8e8"};
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(test::Play(*board, shuffle[i % 4])) << i;

  TCBoard copy = *board;
  EXPECT_EQ(copy.GamePly, 200);
  EXPECT_EQ(copy.RepetitionCount(), board->RepetitionCount());
  EXPECT_EQ(test::SegmentTexts(copy), test::SegmentTexts(*board));
  for (int ply = 0; ply < 200; ++ply) EXPECT_EQ(copy.UndoStack[ply].Move, board->UndoStack[ply].Move) << ply;

  // The copy takes its whole game back; the original keeps it.
  while (copy.UndoLastMove()) {
  }
  EXPECT_EQ(copy.GamePly, 0);
  EXPECT_EQ(copy.PositionKey, test::BoardAt("4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 4)->PositionKey);
  EXPECT_EQ(board->GamePly, 200);
  EXPECT_EQ(board->RepetitionCount(), 50);
  // Assigned over a board with a longer game, a copy has the shorter one.
  copy = *test::BoardAt(std::string(StartFen));
  EXPECT_EQ(copy.GamePly, 0);
  EXPECT_EQ(copy.SegmentSize(0), 22);
}

// The moves of one piece by a walk of its directions (knights, sliders with
// rule set 4's jumps, kings), for positions without pawns or castling.
int WalkedMoves(const TCBoard& b, int s) {
  const DirectionSet& dirs = PieceDirections[b.SquarePiece[s]];
  const std::uint8_t own = b.SquareColor[s];
  int count = 0;
  for (int i = 0; i < dirs.Count; ++i) {
    for (int t = Step(s, dirs.Steps[i]); t >= 0; t = Step(t, dirs.Steps[i])) {
      if (b.SquarePiece[t] == NoPiece) {
        ++count;
        if (dirs.Slides) continue;
        break;
      }
      count += b.SquareColor[t] != own;
      const int u = Step(t, dirs.Steps[i]);
      if (dirs.Slides && b.RuleSet == 4 && IsJumpRow(t) && u >= 0 && b.SquareColor[u] != own) ++count;
      break;
    }
  }
  return count;
}

struct CrowdCase {
  const char* Name;
  std::uint64_t Queens;  // white queens, beside the kings on h1 and h8
  int Rules;
};

class Crowd : public testing::TestWithParam<CrowdCase> {};

TEST_P(Crowd, EveryMoveOfMoreThanSixteenPiecesIsListed) {
  const CrowdCase& c = GetParam();
  TCBoard board;
  board.RuleSet = static_cast<std::uint8_t>(c.Rules);
  for (int s = 0; s < 64; ++s) {
    const bool queen = (c.Queens >> s) & 1;
    board.SquareColor[s] = queen || s == 63 ? White : s == 7 ? Black : NoColor;
    board.SquarePiece[s] = queen ? Queen : s == 63 || s == 7 ? King : NoPiece;
  }
  board.CastleRights = 0;
  board.PositionChanged();
  int walked = 0;
  for (int s = 0; s < 64; ++s)
    if (board.SquareColor[s] == White) walked += WalkedMoves(board, s);
  EXPECT_EQ(board.SegmentSize(0), walked);
}

INSTANTIATE_TEST_SUITE_P(Positions, Crowd,
                         testing::Values(CrowdCase{"TwentyFourOnTheJumpRows", 0x0000'77EE'DDBB'0000ull, 4},
                                         CrowdCase{"ThirtyOneOnEveryOtherSquare", 0x55AA'55AA'55AA'552Aull, 4},
                                         CrowdCase{"ThirtyOneWithoutJumps", 0x55AA'55AA'55AA'552Aull, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quorvine
