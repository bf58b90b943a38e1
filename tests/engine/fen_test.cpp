// Loading positions from FEN.
#include <gtest/gtest.h>

#include "tests/engine/board_fixture.h"

namespace quorvine {
namespace {

TEST(Fen, ReadsEveryField) {
  auto board = test::BoardAt("r3k2r/8/8/8/4Pp2/8/8/R3K2R b Kq e3 17 40");
  EXPECT_EQ(board->SideToMove, Black);
  EXPECT_EQ(board->Opponent, White);
  EXPECT_EQ(board->CastleRights, 1 | 8);
  EXPECT_EQ(board->EpSquare, 44);
  EXPECT_EQ(board->HalfmoveClock, 17);
  EXPECT_EQ(board->GamePly, 0);
  EXPECT_EQ(board->SquarePiece[37], Pawn);
  EXPECT_EQ(board->SquareColor[37], Black);
  const std::uint32_t key = board->PositionKey;
  board->ComputeKey();
  EXPECT_EQ(board->PositionKey, key);
  auto shortFen = test::BoardAt("4k3/8/8/8/8/8/8/4K3 w - -");
  EXPECT_EQ(shortFen->HalfmoveClock, 0);
}

TEST(Fen, OddButReadablePositionsAreAccepted) {
  for (const char* fen : {"8/8/8/8/8/8/8/8 w - - 0 1", "P3k3/8/8/8/8/8/8/4K2p w - - 0 1",
                          "4k3/8/8/8/8/8/8/8 w KQkq - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 255 1"}) {
    auto board = std::make_unique<TCBoard>();
    std::string error;
    EXPECT_TRUE(LoadFen(*board, fen, error)) << fen << ": " << error;
  }
}

TEST(Fen, MalformedTextIsRefusedAndTheBoardKept) {
  const char* bad[] = {
      "",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",       // seven ranks
      "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1",  // nine squares
      "rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1",   // seven squares
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w - - 0 1",  // unknown letter
      "4k3/8/8/8/8/8/8/4K3 x - - 0 1",
      "4k3/8/8/8/8/8/8/4K3 w KK - 0 1",
      "4k3/8/8/8/8/8/8/4K3 w A - 0 1",
      "4k3/8/8/8/8/8/8/4K3 w - e9 0 1",
      "4k3/8/8/8/8/8/8/4K3 w - - 256 1",
      "4k3/8/8/8/8/8/8/4K3 w - - -1 1",
      "4k3/8/8/8/8/8/8/4K3 w - - 0 x",
      "4k3/8/8/8/8/8/8/4K3 w - - 0 1 extra",
      "QQQQQQQQ/QQQQQQQQ/Q7/8/8/8/8/4K2k w - - 0 1",  // seventeen white pieces
  };
  auto board = std::make_unique<TCBoard>();
  const std::uint32_t key = board->PositionKey;
  for (const char* fen : bad) {
    std::string error;
    EXPECT_FALSE(LoadFen(*board, fen, error)) << fen;
    EXPECT_FALSE(error.empty()) << fen;
  }
  EXPECT_EQ(board->PositionKey, key);
}

}  // namespace
}  // namespace quorvine
