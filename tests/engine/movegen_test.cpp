// Move generation: which moves each rule set yields, and their scores.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/board_fixture.h"

namespace quorvine {
namespace {

// Present texts must be in the ply-0 segment and Absent ones must not be. The segment holds
// generated moves, not legal ones.
struct GenerationCase {
  const char* Name;
  const char* Fen;
  int Rules;
  bool CapturesOnly;
  std::vector<std::string> Present;
  std::vector<std::string> Absent;
};

class Generation : public testing::TestWithParam<GenerationCase> {};

TEST_P(Generation, YieldsExactlyTheRuleSetsMoves) {
  const GenerationCase& c = GetParam();
  auto board = test::BoardAt(c.Fen, c.Rules);
  // Regenerates the segment with captures only, in place of the list the board already holds.
  if (c.CapturesOnly) board->GenerateMoves(true);
  const auto texts = test::SegmentTexts(*board);
  for (const auto& m : c.Present) EXPECT_NE(std::find(texts.begin(), texts.end(), m), texts.end()) << m;
  for (const auto& m : c.Absent) EXPECT_EQ(std::find(texts.begin(), texts.end(), m), texts.end()) << m;
}

// Under rule set 4, a slider may jump one square past the first piece it meets on ranks 3 to 6,
// onto an empty square or an enemy, never its own piece. So a1 passes a3 to a4, and the queen
// jumps d5 to take on d6. Captures-only lists keep jumps and last-rank pushes. Rule set 2 pawns
// step two over a knight.
INSTANTIATE_TEST_SUITE_P(
    Rules, Generation,
    testing::Values(
        GenerationCase{
            "RookJumpsOwnPawnOnRank3", "7k/8/8/8/8/P7/8/R6K w - - 0 1", 4, false, {"a1a2", "a1a4"}, {"a1a3", "a1a5"}},
        GenerationCase{"NoJumpOverPawnOnRank2", "7k/8/8/8/8/8/P7/R6K w - - 0 1", 4, false, {}, {"a1a2", "a1a3"}},
        GenerationCase{"NoJumpOutsideRuleSet4", "7k/8/8/8/8/P7/8/R6K w - - 0 1", 0, false, {"a1a2"}, {"a1a4"}},
        GenerationCase{"QueenTakesOrJumpsToTheSecondPiece",
                       "4k3/8/3b4/3n4/8/8/8/3QK3 w - - 0 1",
                       4,
                       false,
                       {"d1d2", "d1d4", "d1d5", "d1d6"},
                       {"d1d7"}},
        GenerationCase{"CapturesOnlyKeepsJumps",
                       "4k3/8/3b4/3n4/8/8/8/3QK3 w - - 0 1",
                       4,
                       true,
                       {"d1d5", "d1d6"},
                       {"d1d4", "e1e2"}},
        GenerationCase{"CapturesOnlyJumpsOntoEmptySquares",
                       "4k3/8/8/8/8/2P5/8/B3K3 w - - 0 1",
                       4,
                       true,
                       {"a1d4"},
                       {"a1b2", "a1c3"}},
        GenerationCase{"JumpNeverLandsOnOwnPiece", "4k3/8/8/3P4/3n4/8/8/3QK3 w - - 0 1", 4, false, {"d1d4"}, {"d1d5"}},
        GenerationCase{
            "RuleSet2PawnStepsOverAKnight", "4k3/8/4n3/4P3/8/8/8/4K3 w - - 0 1", 2, false, {"e5e7"}, {"e5e6"}},
        GenerationCase{"RuleSet2NoStepOverAPawn", "4k3/8/4p3/4P3/8/8/8/4K3 w - - 0 1", 2, false, {}, {"e5e7"}},
        GenerationCase{"NoEnPassantCapture", "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", 4, false, {"d4d3"}, {"d4e3"}},
        GenerationCase{"CapturesOnlyListsPushesToLastRank",
                       "4k3/P7/8/8/8/8/1P6/4K3 w - - 0 1",
                       4,
                       true,
                       {"a7a8q"},
                       {"b2b3", "b2b4"}},
        GenerationCase{"CastlingCandidatesIgnoreBlockers",
                       "r3k2r/8/8/8/8/8/8/RN2K1NR w KQkq - 0 1",
                       4,
                       false,
                       {"e1g1", "e1c1"},
                       {"e8g8"}}),
    [](const testing::TestParamInfo<GenerationCase>& info) { return info.param.Name; });

TEST(Ordering, CapturesAndPromotionsAboveQuietMoves) {
  auto board = test::BoardAt("r3k3/1P6/8/8/8/8/8/4K2R w - - 0 1", 4);
  EXPECT_EQ(test::ScoreOf(*board, "b7a8q"), 1000040);  // a capture onto the last rank scores as a promotion
  EXPECT_EQ(test::ScoreOf(*board, "b7b8q"), 1000040);
  EXPECT_EQ(test::ScoreOf(*board, "h1h2"), QuietMoveScore);

  auto capture = test::BoardAt("4k3/8/8/8/8/2n5/8/1Q2K3 w - - 0 1", 4);
  EXPECT_EQ(test::ScoreOf(*capture, "b1c2"), 0);
  auto queenTakesKnight = test::BoardAt("4k3/8/8/8/8/8/2n5/1Q2K3 w - - 0 1", 4);
  // A capture scores 1000000 plus ten times the victim's piece code, minus the attacker's.
  EXPECT_EQ(test::ScoreOf(*queenTakesKnight, "b1c2"), 1000000 + 10 * Knight - Queen);
}

TEST(Ordering, RuleSet1PromotesEveryPieceButTheKingInTheZone) {
  auto board = test::BoardAt("4k3/8/8/8/8/8/8/R2QK2N w - - 0 1", 1, 7);
  // Under rule set 1 with zone rank 7, rook moves onto ranks 7 and 8 carry a promote letter and
  // the promotion score. A queen's move carries no letter, and a6, below the zone, scores 0.
  EXPECT_EQ(test::ScoreOf(*board, "a1a7n"), 1000040);  // rook: code 4 - 3 = 1
  EXPECT_EQ(test::ScoreOf(*board, "a1a8n"), 1000040);
  EXPECT_EQ(test::ScoreOf(*board, "a1a6"), 0);
  EXPECT_EQ(test::ScoreOf(*board, "d1d7"), 1000040);  // a queen keeps Promote 0
  auto lastRank = test::BoardAt("4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 1, 8);
  // With the zone at rank 8, only the last rank promotes, so a1a7 is an ordinary move.
  EXPECT_EQ(test::ScoreOf(*lastRank, "a1a7"), 0);
  EXPECT_EQ(test::ScoreOf(*lastRank, "a1a8n"), 1000040);
  auto blackKing = test::BoardAt("8/8/8/8/8/8/4k3/K7 b - - 0 1", 1, 7);
  EXPECT_EQ(test::ScoreOf(*blackKing, "e2e1"), 0);  // kings never promote
}

}  // namespace
}  // namespace quorvine
