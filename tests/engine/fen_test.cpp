// Loading positions from FEN.
#include <gtest/gtest.h>

#include "tests/engine/board_fixture.h"

namespace quorvine {
namespace {

TEST(Fen, ReadsEveryField) {
  // Black is to move with rights K and q, en passant on e3, clock 17 and move 40. Squares count
  // from a8 = 0 along the ranks, so e3 is 5 * 8 + 4 = 44 and the black pawn on f4 is 4 * 8 + 5 =
  // 37. The rights 1 | 8 put K in bit 1 and q in bit 8.
  auto board = test::BoardAt("r3k2r/8/8/8/4Pp2/8/8/R3K2R b Kq e3 17 40");
  EXPECT_EQ(board->SideToMove, Black);
  EXPECT_EQ(board->Opponent, White);
  EXPECT_EQ(board->CastleRights, 1 | 8);
  EXPECT_EQ(board->EpSquare, 44);
  EXPECT_EQ(board->HalfmoveClock, 17);
  // The move number 40 is not carried into GamePly.
  EXPECT_EQ(board->GamePly, 0);
  EXPECT_EQ(board->SquarePiece[37], Pawn);
  EXPECT_EQ(board->SquareColor[37], Black);
  // The key LoadFen leaves must equal one computed afresh.
  const std::uint32_t key = board->PositionKey;
  board->ComputeKey();
  EXPECT_EQ(board->PositionKey, key);
  // The clock and move fields may be left out, and the clock then reads 0.
  auto shortFen = test::BoardAt("4k3/8/8/8/8/8/8/4K3 w - -");
  EXPECT_EQ(shortFen->HalfmoveClock, 0);
}

TEST(Fen, OddButReadablePositionsAreAccepted) {
  // Positions no game could reach still load: an empty board, pawns on the first and last ranks,
  // rights with no king or rooks, and the clock at 255.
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
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",        // seven ranks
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
  // This is the key of a default-constructed board, and it must survive every refusal below.
  const std::uint32_t key = board->PositionKey;
  for (const char* fen : bad) {
    std::string error;
    // Each text must be refused with a message. Since 255 is accepted above, 256 and -1 mark the
    // clock's bounds.
    EXPECT_FALSE(LoadFen(*board, fen, error)) << fen;
    EXPECT_FALSE(error.empty()) << fen;
  }
  EXPECT_EQ(board->PositionKey, key);
}

}  // namespace
}  // namespace quorvine

#include <random>

#include "engine/perft.h"

namespace quorvine {
namespace {

// Random and mutated texts never crash the reader; whatever it accepts is a
// position the rules can work on.
TEST(Fen, FuzzedTextIsReadOrRefusedCleanly) {
  const std::string seeds[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 b - e3 99 50",
  };
  // Edits mostly use FEN characters plus tab and 'x'. One edit in eight uses any byte value
  // instead.
  const std::string alphabet = "pnbrqkPNBRQK12345678/ wb-KQkqabcdefgh09x\t";
  std::mt19937 rng(99);
  auto board = std::make_unique<TCBoard>();
  board->RuleSet = 4;
  int accepted = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text = seeds[rng() % 3];
    // Each text is a seed with one to four edits, each replacing a character, inserting one, or
    // erasing one to three.
    const int edits = 1 + rng() % 4;
    for (int e = 0; e < edits; ++e) {
      // On empty text the position is 0, so an insertion still works, while replacement and
      // erasure are skipped.
      const std::size_t at = text.empty() ? 0 : rng() % text.size();
      const char c = (rng() % 8 == 0) ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
      switch (rng() % 3) {
        case 0:
          if (!text.empty()) text[at] = c;
          break;
        case 1:
          text.insert(text.begin() + static_cast<long>(at), c);
          break;
        default:
          if (!text.empty()) text.erase(at, 1 + rng() % 3);
          break;
      }
    }
    std::string error;
    if (!LoadFen(*board, text, error)) {
      EXPECT_FALSE(error.empty()) << text;
      continue;
    }
    ++accepted;
    // Any accepted text must have a key that matches a fresh computation, and a depth-2 perft must
    // leave the key and GamePly as they were.
    const std::uint32_t key = board->PositionKey;
    board->ComputeKey();
    ASSERT_EQ(board->PositionKey, key) << text;
    Perft(*board, 2);
    ASSERT_EQ(board->PositionKey, key) << text;
    ASSERT_EQ(board->GamePly, 0);
  }
  // This ensures enough mutated texts load for the checks above to run.
  EXPECT_GT(accepted, 100);
}

}  // namespace
}  // namespace quorvine
