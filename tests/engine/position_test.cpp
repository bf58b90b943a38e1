// The position model: start position, keys and board geometry.
#include <gtest/gtest.h>

#include <set>

#include "engine/geometry.h"
#include "engine/keys.h"
#include "tests/engine/board_fixture.h"

namespace quorvine {
namespace {

// A fresh game lists 22 candidates: each pawn's single step before its double, then the knights,
// then e1g1 and e1c1. Castling appears although pieces still stand between king and rook.
TEST(Position, NewGameStandsAtTheStartWithTwentyTwoCandidates) {
  auto board = std::make_unique<TCBoard>();
  board->RuleSet = 4;
  board->NewGame();
  EXPECT_EQ(board->SideToMove, White);
  EXPECT_EQ(board->Opponent, Black);
  EXPECT_EQ(board->CastleRights, 15);
  EXPECT_EQ(board->EpSquare, NoSquare);
  EXPECT_EQ(board->GamePly, 0);
  EXPECT_EQ(board->SearchPly, 0);
  const std::vector<std::string> expected = {"a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3", "d2d4",
                                             "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4",
                                             "b1a3", "b1c3", "g1f3", "g1h3", "e1g1", "e1c1"};
  EXPECT_EQ(test::SegmentTexts(*board), expected);
  EXPECT_EQ(board->SquarePiece[4], King);
  EXPECT_EQ(board->SquareColor[4], Black);
  EXPECT_EQ(board->SquarePiece[59], Queen);
  EXPECT_EQ(board->SquareColor[36], NoColor);
}

TEST(Position, BlackRepliesAreListedKnightsFirstThenPawnsThenCastling) {
  auto board = std::make_unique<TCBoard>();
  board->RuleSet = 4;
  ASSERT_TRUE(test::Play(*board, "e2e4"));
  const auto texts = test::SegmentTexts(*board);
  ASSERT_EQ(texts.size(), 22u);
  const std::vector<std::string> head = {"b8a6", "b8c6", "g8f6", "g8h6", "a7a6", "a7a5", "b7b6"};
  EXPECT_TRUE(std::equal(head.begin(), head.end(), texts.begin()));
  EXPECT_EQ(texts[18], "h7h6");
  EXPECT_EQ(texts[19], "h7h5");
  EXPECT_EQ(texts[20], "e8g8");
  EXPECT_EQ(texts[21], "e8c8");
}

// Besides the pieces, only the side and the en-passant square enter the key, and castling rights
// change nothing. The e3 target after e2e4 is square 44, since rank 3 is row 5 and 5·8+4 = 44.
TEST(Position, KeyCountsPiecesSideAndEnPassantOnly) {
  auto white = test::BoardAt(std::string(StartFen));
  auto black = test::BoardAt("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
  EXPECT_EQ(white->PositionKey ^ black->PositionKey, PositionKeys.Side);

  auto noRights = test::BoardAt("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1");
  EXPECT_EQ(noRights->PositionKey, white->PositionKey);

  auto ep = test::BoardAt("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  auto noEp = test::BoardAt("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
  EXPECT_EQ(ep->PositionKey ^ noEp->PositionKey, PositionKeys.Ep[44]);

  // The captured pool takes no part in the key.
  auto pool = test::BoardAt(std::string(StartFen));
  // The pool is written directly, so ComputeKey is called to rebuild the key from the position
  // before the comparison.
  pool->CapturedPool[Black][Rook] = 1;
  pool->ComputeKey();
  EXPECT_EQ(pool->PositionKey, white->PositionKey);
}

TEST(Position, KeysAreOneTableOfDistinctValuesForEveryBoard) {
  auto a = std::make_unique<TCBoard>();
  auto b = std::make_unique<TCBoard>();
  EXPECT_EQ(a->PositionKey, b->PositionKey);
  std::set<std::uint32_t> keys(std::begin(PositionKeys.Ep), std::end(PositionKeys.Ep));
  keys.insert(PositionKeys.Side);
  for (const auto& colour : PositionKeys.Piece)
    for (const auto& piece : colour) keys.insert(std::begin(piece), std::end(piece));
  // The table holds 833 values: 2 colours × 6 pieces × 64 squares, plus one side key and 64
  // en-passant keys. All differ and none is zero, so XOR-ing any one of them into a key always
  // changes it.
  EXPECT_EQ(keys.size(), 2u * 6 * 64 + 1 + 64);
  EXPECT_EQ(keys.count(0), 0u);
}

TEST(Geometry, CountSquares) {
  const std::pair<std::uint64_t, int> cases[] = {{0, 0},
                                                 {1, 1},
                                                 {std::uint64_t{1} << 63, 1},
                                                 {~std::uint64_t{0}, 64},
                                                 {0xFF00, 8},
                                                 {0x8000'0000'0000'0001, 2},
                                                 {0x5555'5555'5555'5555, 32},
                                                 {0xF0F0'0000'0F0F'0001, 17}};
  // The last case counts 4+4 bits in F0F0, 4+4 in 0F0F and 1 in 0001, giving 17.
  for (const auto& [bits, count] : cases) EXPECT_EQ(CountSquares(bits), count) << std::hex << bits;
}

TEST(Geometry, FlipMailboxAndEdges) {
  // Flip mirrors the ranks: a8 (0) becomes a1 (56), e1 (60) becomes e8 (4), and flipping twice
  // gives back the square.
  EXPECT_EQ(Flip(0), 56);
  EXPECT_EQ(Flip(60), 4);
  for (int s = 0; s < 64; ++s) {
    EXPECT_EQ(Flip(Flip(s)), s);
    // Mailbox64 places each square in the padded 120-entry board, and Mailbox120 maps it back.
    // Step walks that board by offsets and returns -1 once it leaves the 64 squares: ±1 leaves
    // over the side files, and offsets of 9, 10, 11, 19 and 21 leave over the top and bottom
    // ranks.
    EXPECT_EQ(Mailbox120[Mailbox64[s]], s);
    if (s % 8 == 0) {
      EXPECT_EQ(Step(s, -1), -1) << s;
    }
    if (s % 8 == 7) {
      EXPECT_EQ(Step(s, 1), -1) << s;
    }
    if (s < 8) {
      for (int d : {-11, -10, -9, -21, -19}) EXPECT_EQ(Step(s, d), -1) << s << ' ' << d;
    }
    if (s >= 56) {
      for (int d : {11, 10, 9, 21, 19}) EXPECT_EQ(Step(s, d), -1) << s << ' ' << d;
    }
  }
  int onBoard = 0;
  for (int v : Mailbox120) onBoard += v >= 0;
  // Exactly 64 of the 120 entries are real squares; the padding reads as negative.
  EXPECT_EQ(onBoard, 64);
  // Against a full 15, the e1 entry 12 lacks the two low bits, and the a8 entry 7 lacks the 8 bit.
  EXPECT_EQ(CastleMask[60], 12);
  EXPECT_EQ(CastleMask[0], 7);
}

}  // namespace
}  // namespace quorvine
