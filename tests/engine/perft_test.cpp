// Exact path counts. Small positions were counted by hand, standard-chess
// positions use the well-known counts less the en-passant captures that
// these rules do not have; the rule-set-4 start position counts guard
// against regressions.
#include <gtest/gtest.h>

#include "engine/perft.h"
#include "tests/engine/board_fixture.h"

namespace quorvine {
namespace {

// One perft position holds a FEN, the rule set and zone handed to the fixture, any moves played
// first in text form, and the exact node count expected at Depth.
struct PerftCase {
  const char* Name;
  const char* Fen;
  int Rules;
  int Zone;
  std::vector<std::string> Moves;
  int Depth;
  std::uint64_t Nodes;
};

class PerftCount : public testing::TestWithParam<PerftCase> {};

TEST_P(PerftCount, MatchesTheCount) {
  const PerftCase& c = GetParam();
  auto board = test::BoardAt(c.Fen, c.Rules, c.Zone);
  for (const auto& m : c.Moves) ASSERT_TRUE(test::Play(*board, m)) << m;
  // Perft plays and takes back moves on this very board, so the key and SearchPly must come out
  // exactly as they went in.
  const std::uint32_t key = board->PositionKey;
  EXPECT_EQ(Perft(*board, c.Depth), c.Nodes);
  EXPECT_EQ(board->PositionKey, key);
  EXPECT_EQ(board->SearchPly, 0);
}

constexpr const char* Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* Kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
constexpr const char* RookEnding = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";

// JumpAttackKeepsKingOffA5, counted by hand: the b6 king has eight squares. The a4 pawn covers b5,
// and the pawn blocks the rook's file, so seven remain. Under rule set 4 the rook jumps the a4
// pawn, but lands only on a5, the one square beyond it, so a5 falls away and six remain.
INSTANTIATE_TEST_SUITE_P(
    Positions, PerftCount,
    testing::Values(
        // By hand.
        PerftCase{"RookJumpsOwnPawn", "7k/8/8/8/8/P7/8/R6K w - - 0 1", 4, 7, {}, 1, 12},
        PerftCase{"RookBlockedWithoutJumps", "7k/8/8/8/8/P7/8/R6K w - - 0 1", 0, 7, {}, 1, 11},
        PerftCase{"JumpAttackKeepsKingOffA5", "8/8/1k6/8/P7/8/8/R3K3 b - - 0 1", 4, 7, {}, 1, 6},
        PerftCase{"KingMayGoToA5WithoutJumps", "8/8/1k6/8/P7/8/8/R3K3 b - - 0 1", 0, 7, {}, 1, 7},
        PerftCase{"ShortCastleThroughCheck", "4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", 4, 7, {}, 1, 23},
        PerftCase{"LongCastleWithB1Attacked", "1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1", 4, 7, {}, 1, 16},
        PerftCase{"ExchangeAfterTakingAKnight", "1n2k3/8/8/8/8/8/P7/1R2K3 w - - 0 1", 0, 7, {"b1b8", "e8e7"}, 1, 22},
        PerftCase{"NoExchangeInRuleSet4", "1n2k3/8/8/8/8/8/P7/1R2K3 w - - 0 1", 4, 7, {"b1b8", "e8e7"}, 1, 21},
        PerftCase{"ZoneOfTwoRanksStalemates", "k7/8/2P5/8/8/8/8/7K w - - 0 1", 1, 7, {}, 2, 6},
        PerftCase{"ZoneOfOneRank", "k7/8/2P5/8/8/8/8/7K w - - 0 1", 1, 8, {}, 2, 8},
        // Standard chess less en passant.
        PerftCase{"StartRuleSet0", Start, 0, 7, {}, 4, 197281},
        PerftCase{"StartRuleSet1LastRank", Start, 1, 8, {}, 5, 4865351},
        PerftCase{"KiwipeteRuleSet0", Kiwipete, 0, 7, {}, 2, 2038},
        PerftCase{"KiwipeteRuleSet1", Kiwipete, 1, 8, {}, 2, 2038},
        PerftCase{"RookEndingRuleSet0", RookEnding, 0, 7, {}, 3, 2810},
        PerftCase{"RookEndingRuleSet1", RookEnding, 1, 8, {}, 3, 2810},
        // Regression counts of the program's own rules.
        PerftCase{"StartRuleSet4Depth3", Start, 4, 7, {}, 3, 9026},
        PerftCase{"StartRuleSet4Depth4", Start, 4, 7, {}, 4, 202843},
        PerftCase{"StartRuleSet2Depth3", Start, 2, 7, {}, 3, 9274},
        PerftCase{"KiwipeteRuleSet4", Kiwipete, 4, 7, {}, 3, 125336}),
    [](const testing::TestParamInfo<PerftCase>& info) { return info.param.Name; });

// Every root move's divide count equals the count after playing it, also
// where the castling flags do not fit the board.
TEST(Perft, DivideAgreesWithPlayingTheMoveFirst) {
  for (const char* fen :
       {"k7/8/8/8/8/8/8/2Q1N2K w Q - 0 1", "k7/8/8/8/8/8/8/4R2K w KQ - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"}) {
    auto board = test::BoardAt(fen);
    // PerftDivide reports each root move with the count beneath it, so depth 3 here must match
    // Perft at depth 2. That Perft runs on a fresh board built from the same FEN with the move
    // already played, which keeps the divide's own board untouched by the callback.
    PerftDivide(*board, 3, [&](TChessMove m, std::uint64_t n) {
      auto after = test::BoardAt(fen);
      ASSERT_TRUE(test::Play(*after, MoveToText(m))) << fen << " " << MoveToText(m);
      EXPECT_EQ(Perft(*after, 2), n) << fen << " " << MoveToText(m);
    });
  }
}

TEST(Perft, DivideListsLegalRootMovesInGenerationOrder) {
  auto board = test::BoardAt("1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
  std::vector<std::string> lines;
  const auto total = PerftDivide(
      *board, 2, [&](TChessMove m, std::uint64_t n) { lines.push_back(MoveToText(m) + " " + std::to_string(n)); });
  // White's 16 moves are seven rook squares up the a-file, three along rank 1, five king steps and
  // e1c1. The castling move comes last even though the b8 rook attacks b1, because the king
  // crosses only d1 and c1.
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines.front().substr(0, 4), "a1a2");
  EXPECT_EQ(lines.back().substr(0, 4), "e1c1");
  // The total that PerftDivide returns must equal a plain Perft of the same depth.
  EXPECT_EQ(total, Perft(*board, 2));
}

}  // namespace
}  // namespace quorvine
