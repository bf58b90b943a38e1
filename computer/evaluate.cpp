#include "computer/evaluate.h"

#include <bit>

#include "computer/eval_tables.h"
#include "engine/geometry.h"

namespace quorvine {

using namespace eval;

namespace {

template <typename Visit>
void ForEachSquare(std::uint64_t bits, Visit visit) {
  for (; bits; bits &= bits - 1) visit(std::countr_zero(bits));
}

}  // namespace

// Works from the piece sets rather than the squares, with the pawns' figures
// from the cache; the result is that of two passes over the board: the first
// gathers material and each side's rearmost pawn per file, the second adds
// the piece terms.
int TEvaluator::Evaluate(const TCBoard& board) {
  GatherMaterial(board);
  const TPawnFigures& pawns = *PawnsNow;
  const int white = PieceMaterial[White] + pawns.Material[White] + pawns.Score[White] + PieceTerms(board, White);
  const int black = PieceMaterial[Black] + pawns.Material[Black] + pawns.Score[Black] + PieceTerms(board, Black);
  return board.SideToMove == White ? white - black : black - white;
}

void TEvaluator::GatherMaterial(const TCBoard& board) {
  PawnsNow = &Pawns.Figures(board.PieceSet(White, Pawn), board.PieceSet(Black, Pawn));
  for (std::uint8_t c : {White, Black}) {
    PieceMaterial[c] = 0;
    for (std::uint8_t piece = Knight; piece <= King; ++piece)
      PieceMaterial[c] += PieceValue[piece] * board.PieceCount(c, piece);
  }
}

// The terms of the pieces but the pawns.
int TEvaluator::PieceTerms(const TCBoard& board, std::uint8_t c) {
  int v = 0;
  auto table = [c](int s) { return c == White ? s : Flip(s); };
  const auto& row = PawnsNow->Row;
  ForEachSquare(board.PieceSet(c, Knight), [&](int s) { v += KnightTable[table(s)]; });
  ForEachSquare(board.PieceSet(c, Bishop), [&](int s) { v += BishopTable[table(s)]; });
  // A rook on a file without pawns of its side: 10, 15 when the enemy has
  // none there either; on the seventh rank: 20.
  ForEachSquare(board.PieceSet(c, Rook), [&](int s) {
    const int f = s % 8 + 1;
    const int whiteHasNone = row[White][f] == 0, blackHasNone = row[Black][f] == 7;
    const int ownNone = c == White ? whiteHasNone : blackHasNone, enemyNone = c == White ? blackHasNone : whiteHasNone;
    v += ownNone * (10 + 5 * enemyNone) + 20 * (s / 8 == 5 * c + 1);
  });
  ForEachSquare(board.PieceSet(c, King), [&](int s) {
    v += PieceMaterial[c ^ 1] <= EndgameMaterial ? KingEndgameTable[table(s)] : KingSafetyScore(c, s);
  });
  return v;
}

int TEvaluator::KingSafetyScore(std::uint8_t c, int s) const {
  const int v = KingTable[c == White ? s : Flip(s)] + PawnsNow->Shelter[c][s % 8];
  return v * PieceMaterial[c ^ 1] / FullPieceMaterial;
}

}  // namespace quorvine
