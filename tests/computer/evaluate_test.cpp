// The static evaluation judged by what it must prefer: material, pawns
// that can run, pieces on good squares, a sheltered king, the colour
// symmetry, scores that stay below the search's mate scores, and an
// evaluator kept over many positions answering as a fresh one.
#include <gtest/gtest.h>

#include <random>

#include "computer/evaluate.h"
#include "engine/geometry.h"
#include "tests/engine/board_fixture.h"

namespace quorvine {
namespace {

using test::BoardAt;

int Eval(const TCBoard& board) { return TEvaluator().Evaluate(board); }
int Eval(const std::string& fen) { return Eval(*BoardAt(fen)); }

// Sets m to the board b mirrored between the colours: square s to s ^ 56,
// colours swapped, and the side to move swapped when swapSide (the tests
// mirror into one board they keep).
const TCBoard& Mirror(const TCBoard& b, bool swapSide, TCBoard& m) {
  m.RuleSet = b.RuleSet;
  for (int s = 0; s < 64; ++s) {
    m.SquarePiece[Flip(s)] = b.SquarePiece[s];
    m.SquareColor[Flip(s)] = b.SquareColor[s] < NoColor ? b.SquareColor[s] ^ 1 : NoColor;
  }
  m.SideToMove = swapSide ? b.SideToMove ^ 1 : b.SideToMove;
  m.CastleRights = 0;
  m.EpSquare = NoSquare;
  m.PositionChanged();
  return m;
}

TEST(Evaluate, PrefersWhatAPlayerWouldPrefer) {
  struct Case {
    const char* Name;
    const char* Better;  // white to move in both
    const char* Worse;
  };
  const Case cases[] = {
      {"a pawn up", "4k3/ppp5/8/8/8/8/PPPP4/4K3 w - - 0 1", "4k3/ppp5/8/8/8/8/PPP5/4K3 w - - 0 1"},
      {"a knight up", "4k3/8/8/8/8/2N5/8/4K3 w - - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
      {"a queen against a rook", "r3k3/8/8/8/8/8/8/3QK3 w - - 0 1", "q3k3/8/8/8/8/8/8/3RK3 w - - 0 1"},
      {"the start against a side without its queen", "rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
       "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNB1KBNR w KQkq - 0 1"},
      {"a passed pawn against a blocked one", "4k3/p7/8/4P3/8/8/8/4K3 w - - 0 1", "4k3/8/4p3/4P3/8/8/8/4K3 w - - 0 1"},
      {"a passed pawn further on", "4k3/8/4P3/8/8/8/8/4K3 w - - 0 1", "4k3/8/8/8/4P3/8/8/4K3 w - - 0 1"},
      {"pawns side by side against doubled ones", "4k3/8/8/8/8/8/5PP1/4K3 w - - 0 1",
       "4k3/8/8/8/8/6P1/6P1/4K3 w - - 0 1"},
      {"a knight in the centre against one on the rim", "4k3/8/8/8/3N4/8/8/4K3 w - - 0 1",
       "4k3/8/8/8/8/8/8/N3K3 w - - 0 1"},
      {"a rook on an open file against one behind its pawn", "4k3/8/8/8/8/P7/8/1R2K3 w - - 0 1",
       "4k3/8/8/8/8/P7/8/R3K3 w - - 0 1"},
      {"a rook on the seventh rank", "4k3/R7/8/8/8/8/8/4K3 w - - 0 1", "4k3/8/R7/8/8/8/8/4K3 w - - 0 1"},
      {"a king behind its pawns against an open one", "r2q2k1/5ppp/8/8/8/8/5PPP/6K1 w - - 0 1",
       "r2q2k1/5ppp/8/8/8/8/PPP5/6K1 w - - 0 1"},
      {"a castled king against one in the centre", "r2q2k1/5ppp/8/8/8/8/PPPPPPPP/6K1 w - - 0 1",
       "r2q2k1/5ppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1"},
      {"in the endgame a central king against one in the corner", "7k/8/8/8/3K4/8/8/8 w - - 0 1",
       "7k/8/8/8/8/8/8/K7 w - - 0 1"},
  };
  for (const Case& c : cases) EXPECT_GT(Eval(c.Better), Eval(c.Worse)) << c.Name;
}

TEST(Evaluate, TheKingLeavesItsShelterOnlyWhenTheEnemyHasLittleLeft) {
  // Against a full army the king belongs behind its pawns, against a lone
  // rook in the centre.
  const auto gap = [](const char* black) {
    const std::string shelter = "/5ppp/8/8/8/8/5PPP/6K1 w - - 0 1", centre = "/5ppp/8/8/4K3/8/5PPP/8 w - - 0 1";
    return Eval(std::string(black) + shelter) - Eval(std::string(black) + centre);
  };
  EXPECT_GT(gap("rnbqkbnr"), 0);
  EXPECT_LT(gap("r5k1"), 0);
}

// Over positions of random games: the colour mirror scores the same for
// the side to move, the other side to move scores the opposite, and no
// score comes near the mate scores of the search (9000 and more).
TEST(Evaluate, SymmetricAndBoundedOverRandomGames) {
  std::mt19937 rng(7);
  const auto mirrored = std::make_unique<TCBoard>();
  // One evaluator kept over every game answers as a fresh one: its pawn
  // figures, kept per structure, are those of the position it is given.
  TEvaluator kept;
  int positions = 0;
  for (int game = 0; game < 40; ++game) {
    auto board = BoardAt("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    for (int ply = 0; ply < 120; ++ply) {
      const auto legal = test::LegalTexts(*board);
      if (legal.empty()) break;
      const int score = Eval(*board);
      EXPECT_EQ(Eval(Mirror(*board, true, *mirrored)), score) << "ply " << ply;
      EXPECT_EQ(Eval(Mirror(*board, false, *mirrored)), -score) << "ply " << ply;
      EXPECT_LT(std::abs(score), 9000) << "ply " << ply;
      EXPECT_EQ(kept.Evaluate(*board), score) << "ply " << ply;
      EXPECT_EQ(kept.Evaluate(Mirror(*board, false, *mirrored)), -score) << "ply " << ply;
      ++positions;
      auto it = legal.begin();
      std::advance(it, rng() % legal.size());
      ASSERT_TRUE(test::Play(*board, *it));
    }
  }
  EXPECT_GT(positions, 2000);
}

}  // namespace
}  // namespace quorvine
