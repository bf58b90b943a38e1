// The static evaluation: the figures it must give, its colour symmetry, and
// agreement with a plain two-pass walk over the board.
#include <gtest/gtest.h>

#include <random>

#include "engine/geometry.h"
#include "tests/engine/board_fixture.h"

namespace quorvine {
namespace {

using test::BoardAt;

int Eval(const std::string& fen) { return BoardAt(fen)->Evaluate(); }

TEST(Evaluate, FiguresOfKnownPositions) {
  struct Case {
    const char* Name;
    const char* Fen;
    int Score;
  };
  const Case cases[] = {
      {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0},
      {"start, black to move", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", 0},
      // Doubled, isolated and passed: 200 + (8 - 10 - 20 + 60) + (-40 - 20 + 20), kings cancel.
      {"two e-pawns", "4k3/8/8/8/4P3/8/4P3/4K3 w - - 0 1", 198},
      {"two e-pawns, black to move", "4k3/8/8/8/4P3/8/4P3/4K3 b - - 0 1", -198},
      // Knights: 300 - 30 on b1; a black knight on b8 mirrors it; d4 and e5 give +10.
      {"knight b1", "4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", 270},
      {"knight b8", "1n2k3/8/8/8/8/8/8/4K3 b - - 0 1", 270},
      {"knight d4", "4k3/8/8/8/3N4/8/8/4K3 w - - 0 1", 310},
      {"knight e5", "4k3/8/8/4N3/8/8/8/4K3 w - - 0 1", 310},
      // Rooks: open file +15, half-open +10, own pawn 0, seventh rank +20.
      {"rook open file", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 515},
      {"rook on rank 7", "4k3/R7/8/8/8/8/8/4K3 w - - 0 1", 535},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.Fen), c.Score) << c.Name;

  // A black pawn on the rook's file: +10; a white pawn there: nothing. The
  // pawns themselves are scored alike in both positions but for the rook.
  const int halfOpen = Eval("4k3/p7/8/8/8/8/8/R3K3 w - - 0 1") - Eval("4k3/p7/8/8/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(halfOpen, 510);
  const int closed = Eval("4k3/8/8/8/8/P7/8/R3K3 w - - 0 1") - Eval("4k3/8/8/8/8/P7/8/4K3 w - - 0 1");
  EXPECT_EQ(closed, 500);
}

TEST(Evaluate, KingTermsFollowTheEnemyMaterial) {
  // White king on g1 behind f2, g2, h2 against f7, g7, h7: no shield
  // penalty, KingTable 40 scaled by black's full piece material.
  auto board = BoardAt("rnbqbrkn/pppppppp/8/8/8/8/5PPP/6K1 w - - 0 1");
  board->Evaluate();
  EXPECT_EQ(board->PieceMaterial[Black], 3100);
  EXPECT_EQ(board->KingSafetyScore(62), 40);
  EXPECT_EQ(board->ShieldScore(7, White), 0);

  // With queen and rook (1400) black's king still uses the middlegame terms,
  // with a queen alone (900) the endgame table.
  auto middle = BoardAt("6k1/8/8/8/8/8/8/3QRK2 b - - 0 1");
  auto end = BoardAt("6k1/8/8/8/8/8/8/3Q1K2 b - - 0 1");
  middle->Evaluate();
  end->Evaluate();
  // g8: KingTable 40, no pawns anywhere: each shield file -25 - 15, the
  // third halved (integer division toward zero): 40 - 40 - 40 - 20 = -60.
  EXPECT_EQ(middle->KingSafetyScore(6), -60 * 1400 / 3100);
  const int queenOnly = end->Evaluate();
  EXPECT_EQ(queenOnly, 10 - (900 + 20));  // endgame table: g8 10 for black, f1 20 for white
}

TEST(Evaluate, ShieldFigures) {
  struct Case {
    const char* Fen;
    int File;
    std::uint8_t Colour;
    int Score;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/6P1/4K3 w - - 0 1", 7, White, -15},         // own on start square, file open ahead
      {"4k3/6p1/8/8/8/6P1/8/4K3 w - - 0 1", 7, White, -10},       // own advanced one
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 7, White, -40},           // nothing at all
      {"4k3/8/8/8/6p1/8/6P1/4K3 w - - 0 1", 7, White, -5},        // enemy pawn on row 4
      {"4k3/8/8/8/8/6p1/6P1/4K3 w - - 0 1", 7, White, -10},       // enemy pawn on row 5
      {"4k3/6p1/8/8/8/8/6P1/4K3 b - - 0 1", 7, Black, 0},         // black mirrors white
      {"4k3/8/6p1/8/8/8/8/4K3 b - - 0 1", 7, Black, -10 - 15},
  };
  for (const Case& c : cases) {
    auto board = BoardAt(c.Fen);
    board->Evaluate();
    EXPECT_EQ(board->ShieldScore(c.File, c.Colour), c.Score) << c.Fen;
  }
}

// The board mirrored between the colours: square s to s ^ 56, colours and
// side to move swapped.
std::unique_ptr<TCBoard> Mirrored(const TCBoard& b) {
  auto m = std::make_unique<TCBoard>();
  m->RuleSet = b.RuleSet;
  for (int s = 0; s < 64; ++s) {
    m->SquarePiece[Flip(s)] = b.SquarePiece[s];
    m->SquareColor[Flip(s)] = b.SquareColor[s] < NoColor ? b.SquareColor[s] ^ 1 : NoColor;
  }
  m->SideToMove = b.SideToMove ^ 1;
  m->CastleRights = 0;
  m->EpSquare = NoSquare;
  m->PositionChanged();
  return m;
}

// Material, pawn rows and the piece terms in two plain passes over the squares.
int PlainEvaluate(TCBoard& b) {
  constexpr int value[6] = {100, 300, 300, 500, 900, 0};
  for (int f = 0; f < 10; ++f) b.PawnRow[White][f] = 0, b.PawnRow[Black][f] = 7;
  int pieces[2] = {0, 0}, pawns[2] = {0, 0};
  for (int s = 0; s < 64; ++s) {
    const int p = b.SquarePiece[s], c = b.SquareColor[s];
    if (p == NoPiece) continue;
    if (p != Pawn) {
      pieces[c] += value[p];
      continue;
    }
    pawns[c] += 100;
    auto& row = b.PawnRow[c][s % 8 + 1];
    if (c == White ? s / 8 > row : s / 8 < row) row = static_cast<std::uint8_t>(s / 8);
  }
  for (int c = 0; c < 2; ++c) b.PieceMaterial[c] = pieces[c], b.PawnMaterial[c] = pawns[c];
  constexpr int knight[64] = {-10, -10, -10, -10, -10, -10, -10, -10, -10, 0,   0,   0,   0,   0,   0,   -10,
                              -10, 0,   5,   5,   5,   5,   0,   -10, -10, 0,   5,   10,  10,  5,   0,   -10,
                              -10, 0,   5,   10,  10,  5,   0,   -10, -10, 0,   5,   5,   5,   5,   0,   -10,
                              -10, 0,   0,   0,   0,   0,   0,   -10, -10, -30, -10, -10, -10, -10, -30, -10};
  const int end[8] = {0, 10, 20, 30, 30, 20, 10, 0};
  int score[2] = {pieces[0] + pawns[0], pieces[1] + pawns[1]};
  for (int s = 0; s < 64; ++s) {
    const int p = b.SquarePiece[s], c = b.SquareColor[s];
    if (p == NoPiece) continue;
    const int fs = c == White ? s : Flip(s);
    if (p == Pawn) score[c] += b.PawnScore(s);
    if (p == Knight) score[c] += knight[fs];
    if (p == Bishop) score[c] += fs == 58 || fs == 61 ? -20 : knight[fs] == -30 ? -10 : knight[fs];
    if (p == Rook) {
      const int f = s % 8 + 1;
      const bool noWhite = b.PawnRow[White][f] == 0, noBlack = b.PawnRow[Black][f] == 7;
      if (c == White ? noWhite : noBlack) score[c] += (c == White ? noBlack : noWhite) ? 15 : 10;
      if (s / 8 == 5 * c + 1) score[c] += 20;
    }
    if (p == King) {
      score[c] += pieces[c ^ 1] <= 1200 ? end[fs / 8] + end[fs % 8] : b.KingSafetyScore(s);
    }
  }
  return score[b.SideToMove] - score[b.SideToMove ^ 1];
}

TEST(Evaluate, SymmetricAndEqualToThePlainWalkOverRandomPositions) {
  std::mt19937 rng(7);
  int positions = 0;
  for (int game = 0; game < 40; ++game) {
    auto board = BoardAt("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    for (int ply = 0; ply < 120; ++ply) {
      const auto legal = test::LegalTexts(*board);
      if (legal.empty()) break;
      const int score = board->Evaluate();
      EXPECT_EQ(Mirrored(*board)->Evaluate(), score) << "ply " << ply;
      EXPECT_EQ(PlainEvaluate(*board), score) << "ply " << ply;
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
