// Playing and taking back moves: legality, counters, castling, exchanges,
// repetitions and the window's move operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/engine/board_fixture.h"

namespace quorvine {
namespace {

// Legal texts must be among the moves IsLegal accepts, and Illegal ones must not be. An Illegal
// text may still be generated.
struct LegalityCase {
  const char* Name;
  const char* Fen;
  int Rules;
  std::vector<std::string> Legal;
  std::vector<std::string> Illegal;
};

class Legality : public testing::TestWithParam<LegalityCase> {};

TEST_P(Legality, MakeMoveDecides) {
  const LegalityCase& c = GetParam();
  auto board = test::BoardAt(c.Fen, c.Rules);
  const auto legal = test::LegalTexts(*board);
  for (const auto& m : c.Legal) EXPECT_TRUE(legal.count(m)) << m;
  for (const auto& m : c.Illegal) EXPECT_FALSE(legal.count(m)) << m;
}

// The rook on b8 attacks b1, which long castling never crosses, so e1c1 stays legal. The rook on
// a1 guards a5 over the pawn on a4 only under rule set 4, while the pawn covers b5. With the pawn
// on a2, outside ranks 3 to 6, a3 stays free.
INSTANTIATE_TEST_SUITE_P(
    Rules, Legality,
    testing::Values(
        LegalityCase{"LongCastlingWithB1Attacked", "1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1", 4, {"e1c1"}, {}},
        LegalityCase{"NoCastlingThroughCheck", "4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", 4, {"e1c1"}, {"e1g1"}},
        LegalityCase{"NoCastlingOutOfCheck", "4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", 4, {}, {"e1g1", "e1c1"}},
        LegalityCase{"NoCastlingIntoCheck", "2r1k3/8/8/8/8/8/8/R3K3 w Q - 0 1", 4, {}, {"e1c1"}},
        LegalityCase{"NoCastlingOverAPiece", "4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1", 4, {}, {"e1c1"}},
        LegalityCase{"NoCastlingWithoutTheRook", "4k3/8/8/8/8/8/8/4K3 w KQ - 0 1", 4, {}, {"e1g1", "e1c1"}},
        // Flags that do not fit the board: no other piece moves as the king would.
        LegalityCase{"NoCastlingWithoutTheKing", "k7/8/8/8/8/8/8/2Q1N2K w Q - 0 1", 4, {}, {"e1c1"}},
        LegalityCase{"NoCastlingOfBlackWithoutTheKing", "2q1n2k/8/8/8/8/8/8/K7 b kq - 0 1", 4, {}, {"e8c8", "e8g8"}},
        LegalityCase{"NoCastlingFromAnotherSquare", "4k3/8/8/8/8/8/8/K1N4R w K - 0 1", 4, {}, {"a1c1"}},
        LegalityCase{"JumpAttackGuardsTheSquareBeyond",
                     "8/8/1k6/8/P7/8/8/R3K3 b - - 0 1",
                     4,
                     {"b6a6", "b6c5"},
                     {"b6a5", "b6b5"}},
        LegalityCase{"NoJumpAttackInRuleSet0", "8/8/1k6/8/P7/8/8/R3K3 b - - 0 1", 0, {"b6a5"}, {"b6b5"}},
        LegalityCase{
            "JumpAttackOnlyOverRanks3To6", "8/8/8/8/8/8/Pk6/R3K3 b - - 0 1", 4, {"b2a3", "b2a1"}, {"b2b3", "b2b1"}},
        LegalityCase{"KinglessSideHasNoLegalMove", "4k3/8/8/8/8/8/4P3/8 w - - 0 1", 4, {}, {"e2e3", "e2e4"}}),
    [](const testing::TestParamInfo<LegalityCase>& info) { return info.param.Name; });

TEST(MakeMove, IllegalMoveLeavesEverythingAsItWas) {
  auto board = test::BoardAt("4k3/8/8/8/8/8/3r4/4K3 w - - 5 9", 4);
  // Keeps a full copy of the board to compare against after the refusals.
  const auto before = *board;
  EXPECT_FALSE(board->PlayUserMove(60, 59, 0));  // d1 is attacked
  EXPECT_FALSE(board->PlayUserMove(60, 53, 0));  // f2 too
  EXPECT_FALSE(board->PlayUserMove(12, 20, 0));  // not a move of the side to move
  EXPECT_EQ(0, std::memcmp(before.SquarePiece, board->SquarePiece, 64));
  EXPECT_EQ(board->GamePly, 0);
  EXPECT_EQ(board->HalfmoveClock, 5);
  EXPECT_EQ(board->PositionKey, before.PositionKey);
  // The king takes the rook on d2. The capture resets the clock from 5 to 0 and adds the rook to
  // the pool under the captured side, Black.
  EXPECT_TRUE(board->PlayUserMove(60, 51, 0));  // takes the rook
  EXPECT_EQ(board->HalfmoveClock, 0);
  EXPECT_EQ(board->CapturedPool[Black][Rook], 1);
}

TEST(MakeMove, CastlingFlagsWithoutTheKingListNothingExtra) {
  // A knight on e1 with the long flag: no "castling" onto its own queen,
  // and a rook on e1 is listed once for each of its own moves.
  auto knight = test::BoardAt("k7/8/8/8/8/8/8/2Q1N2K w Q - 0 1", 4);
  const auto knightMoves = test::SegmentTexts(*knight);
  EXPECT_EQ(std::count(knightMoves.begin(), knightMoves.end(), "e1c1"), 0);
  // With a rook on e1 and both flags, e1c1 and e1g1 each appear once, as the rook's own moves.
  auto rook = test::BoardAt("k7/8/8/8/8/8/8/4R2K w KQ - 0 1", 4);
  const auto rookMoves = test::SegmentTexts(*rook);
  EXPECT_EQ(std::count(rookMoves.begin(), rookMoves.end(), "e1c1"), 1);
  EXPECT_EQ(std::count(rookMoves.begin(), rookMoves.end(), "e1g1"), 1);
  // The knight cannot reach c1 as a castling king would, so the queen stays and nothing is
  // captured.
  EXPECT_FALSE(knight->MakeMove({60, 58, 0}));
  EXPECT_EQ(knight->SquarePiece[58], Queen);
  EXPECT_EQ(knight->CapturedPool[Black][Queen], 0);
}

TEST(MakeMove, CastlingMovesTheRookAndBack) {
  auto board = test::BoardAt("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 3 1", 4);
  const std::uint32_t key = board->PositionKey;
  ASSERT_TRUE(test::Play(*board, "e1g1"));
  EXPECT_EQ(board->SquarePiece[61], Rook);
  EXPECT_EQ(board->SquarePiece[63], NoPiece);
  // The rook goes from h1 (63) to f1 (61), and the rights drop from 15 to 12, losing bits 1 and 2.
  // The clock goes from 3 to 4, so castling does not reset it.
  EXPECT_EQ(board->CastleRights, 12);
  EXPECT_EQ(board->HalfmoveClock, 4);
  ASSERT_TRUE(test::Play(*board, "e8c8"));
  // Long castling brings black's rook from a8 (0) to d8 (3).
  EXPECT_EQ(board->SquarePiece[3], Rook);
  EXPECT_EQ(board->CastleRights, 0);
  const std::uint32_t afterKey = board->PositionKey;
  board->ComputeKey();
  EXPECT_EQ(board->PositionKey, afterKey);
  ASSERT_TRUE(board->UndoLastMove());
  ASSERT_TRUE(board->UndoLastMove());
  // Only the two played moves can be taken back; the loaded position has nothing under it.
  EXPECT_FALSE(board->UndoLastMove());
  EXPECT_EQ(board->SquarePiece[63], Rook);
  EXPECT_EQ(board->SquarePiece[61], NoPiece);
  EXPECT_EQ(board->SquarePiece[0], Rook);
  EXPECT_EQ(board->CastleRights, 15);
  EXPECT_EQ(board->PositionKey, key);
}

TEST(MakeMove, EnPassantSquareLastsOnePly) {
  auto board = std::make_unique<TCBoard>();
  board->RuleSet = 4;
  ASSERT_TRUE(test::Play(*board, "e2e4"));
  // After the double step, e3 is 5 * 8 + 4 = 44. One ply later it is gone, and d7d5 gives d6 = 2 *
  // 8 + 3 = 19.
  EXPECT_EQ(board->EpSquare, 44);
  ASSERT_TRUE(test::Play(*board, "g8f6"));
  EXPECT_EQ(board->EpSquare, NoSquare);
  ASSERT_TRUE(test::Play(*board, "a2a3"));
  EXPECT_EQ(board->EpSquare, NoSquare);
  ASSERT_TRUE(test::Play(*board, "d7d5"));
  EXPECT_EQ(board->EpSquare, 19);
}

TEST(MakeMove, PawnExchangeOfRuleSet0) {
  auto board = test::BoardAt("4k2r/8/8/8/8/8/PP6/4K2R w - - 0 1", 0);
  ASSERT_TRUE(test::Play(*board, "h1h8"));
  EXPECT_EQ(board->CapturedPool[Black][Rook], 1);
  ASSERT_TRUE(test::Play(*board, "e8e7"));
  const auto texts = test::SegmentTexts(*board);
  ASSERT_GE(texts.size(), 2u);
  // Under rule set 0, a pawn that stays on its square with a promote code, as in a2a2r, trades
  // itself for a piece from the captured pool.
  EXPECT_EQ(test::ScoreOf(*board, "a2a2r"), 1000030);
  EXPECT_EQ(test::ScoreOf(*board, "b2b2r"), 1000030);
  ASSERT_TRUE(board->PlayUserMove(48, 48, Rook));
  EXPECT_EQ(board->SquarePiece[48], Rook);
  EXPECT_EQ(board->SquareColor[48], White);
  EXPECT_EQ(board->CapturedPool[Black][Rook], 0);
  // The trade records no captured piece, yet its take-back still returns the rook to the pool.
  EXPECT_EQ(board->UndoStack[board->GamePly - 1].Captured, NoPiece);
  ASSERT_TRUE(test::Play(*board, "e7d6"));
  const auto after = test::SegmentTexts(*board);
  EXPECT_EQ(std::find(after.begin(), after.end(), "b2b2r"), after.end());  // the pool is spent
  ASSERT_TRUE(board->UndoLastMove());
  ASSERT_TRUE(board->UndoLastMove());
  EXPECT_EQ(board->SquarePiece[48], Pawn);
  EXPECT_EQ(board->CapturedPool[Black][Rook], 1);
}

TEST(MakeMove, PromotionAndItsTakeBack) {
  for (int rules : {2, 4}) {
    auto board = test::BoardAt("1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1", rules);
    ASSERT_TRUE(test::Play(*board, "a7b8"));  // promote 0 accepts the promotion entry
    EXPECT_EQ(board->SquarePiece[1], Queen);
    // Taking back a capture-promotion restores both the pawn on a7 (8) and the black knight on b8
    // (1).
    ASSERT_TRUE(board->UndoLastMove());
    EXPECT_EQ(board->SquarePiece[8], Pawn);
    EXPECT_EQ(board->SquarePiece[1], Knight);
    EXPECT_EQ(board->SquareColor[1], Black);
  }
  // Under rule set 1 with zone rank 7, a rook reaching a7 becomes a queen, and the take-back
  // returns the rook to a1 (56).
  auto zone = test::BoardAt("4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 1, 7);
  ASSERT_TRUE(test::Play(*zone, "a1a7"));
  EXPECT_EQ(zone->SquarePiece[8], Queen);
  ASSERT_TRUE(zone->UndoLastMove());
  EXPECT_EQ(zone->SquarePiece[56], Rook);
}

TEST(MakeMove, RefusesMovesTheRulesNeverGenerate) {
  auto board = test::BoardAt("4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 4);
  EXPECT_FALSE(board->MakeMove({56, 48, 4}));  // a rook cannot promote
  EXPECT_FALSE(board->MakeMove({56, 56, 4}));  // nor exchange
  EXPECT_FALSE(board->MakeMove({4, 12, 0}));   // a black piece with white to move
  EXPECT_FALSE(board->MakeMove({30, 38, 0}));  // an empty square
  EXPECT_FALSE(board->MakeMove({64, 0, 0}));
  // GamePly is still 0, so none of the refusals counted as a move.
  EXPECT_EQ(board->GamePly, 0);
}

TEST(Repetition, CountsEarlierPositionsSinceTheLastReset) {
  auto board = test::BoardAt("4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 4);
  const char* shuffle[] = {"a1a2", "e8d8", "a2a1", "d8e8"};
  for (int round = 1; round <= 2; ++round) {
    for (const char* m : shuffle) ASSERT_TRUE(test::Play(*board, m));
    // Each round of four moves returns to the loaded position. RepetitionCount counts earlier
    // occurrences, not the current one, so it reads 1 and then 2.
    EXPECT_EQ(board->RepetitionCount(), round);
  }
  EXPECT_EQ(board->HalfmoveClock, 8);
  // A position loaded with a large clock looks back no further than the game.
  auto loaded = test::BoardAt("4k3/8/8/8/8/8/8/R3K3 w - - 200 1", 4);
  for (const char* m : shuffle) ASSERT_TRUE(test::Play(*loaded, m));
  EXPECT_EQ(loaded->RepetitionCount(), 1);
  // A pawn move resets the clock and hides the earlier positions.
  auto pawn = test::BoardAt("4k3/8/8/8/8/8/P7/R3K3 w - - 0 1", 4);
  ASSERT_TRUE(test::Play(*pawn, "a2a3"));
  EXPECT_EQ(pawn->HalfmoveClock, 0);
  EXPECT_EQ(pawn->RepetitionCount(), 0);
}

TEST(Capacity, LongGameRefusesCleanlyWhenTheStackIsFull) {
  auto board = test::BoardAt("4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 4);
  const char* shuffle[] = {"a1a2", "e8d8", "a2a1", "d8e8"};
  // The shuffle moves are always legal, so the only limit met is the undo stack.
  for (int i = 0; i < UndoCapacity; ++i) ASSERT_TRUE(test::Play(*board, shuffle[i % 4])) << i;
  EXPECT_EQ(board->GamePly, UndoCapacity);
  EXPECT_EQ(board->HalfmoveClock, 255);  // the clock stops at its largest value
  EXPECT_FALSE(test::Play(*board, shuffle[UndoCapacity % 4]));
  EXPECT_EQ(board->GamePly, UndoCapacity);
  // One take-back makes room again, and the next move replays the move just undone.
  ASSERT_TRUE(board->UndoLastMove());
  EXPECT_TRUE(test::Play(*board, shuffle[(UndoCapacity - 1) % 4]));
}

}  // namespace
}  // namespace quorvine
