#include "computer/evaluate.h"

#include <bit>

#include "computer/eval_tables.h"
#include "engine/geometry.h"

namespace quorvine {

using namespace eval;

namespace {

constexpr std::uint64_t FileMask(int column) { return 0x0101010101010101ull << column; }

int CountBits(std::uint64_t bits) {
  int n = 0;
  for (; bits; bits &= bits - 1) ++n;
  return n;
}

template <typename Visit>
void ForEachSquare(std::uint64_t bits, Visit visit) {
  for (; bits; bits &= bits - 1) visit(std::countr_zero(bits));
}

}  // namespace

// Works from the piece sets rather than the squares; the result is that of
// two passes over the board: the first gathers material and each side's
// rearmost pawn per file, the second adds the piece terms.
int TEvaluator::Evaluate(const TCBoard& board) {
  GatherMaterial(board);
  const int white = PieceMaterial[White] + PawnMaterial[White] + PieceTerms(board, White);
  const int black = PieceMaterial[Black] + PawnMaterial[Black] + PieceTerms(board, Black);
  return board.SideToMove == White ? white - black : black - white;
}

void TEvaluator::GatherMaterial(const TCBoard& board) {
  PawnRow[White][0] = PawnRow[White][9] = 0;
  PawnRow[Black][0] = PawnRow[Black][9] = 7;
  for (int column = 0; column < 8; ++column) {
    const std::uint64_t white = board.PieceSet(White, Pawn) & FileMask(column);
    const std::uint64_t black = board.PieceSet(Black, Pawn) & FileMask(column);
    PawnRow[White][column + 1] = white ? static_cast<std::uint8_t>((63 - std::countl_zero(white)) / 8) : 0;
    PawnRow[Black][column + 1] = black ? static_cast<std::uint8_t>(std::countr_zero(black) / 8) : 7;
  }
  for (std::uint8_t c : {White, Black}) {
    PawnMaterial[c] = 100 * CountBits(board.PieceSet(c, Pawn));
    PieceMaterial[c] = 0;
    for (std::uint8_t piece = Knight; piece <= King; ++piece)
      PieceMaterial[c] += PieceValue[piece] * CountBits(board.PieceSet(c, piece));
  }
}

int TEvaluator::PieceTerms(const TCBoard& board, std::uint8_t c) {
  int v = 0;
  auto table = [c](int s) { return c == White ? s : Flip(s); };
  ForEachSquare(board.PieceSet(c, Pawn), [&](int s) { v += PawnScore(c, s); });
  ForEachSquare(board.PieceSet(c, Knight), [&](int s) { v += KnightTable[table(s)]; });
  ForEachSquare(board.PieceSet(c, Bishop), [&](int s) { v += BishopTable[table(s)]; });
  ForEachSquare(board.PieceSet(c, Rook), [&](int s) {
    const int f = s % 8 + 1;
    const bool whiteHasNone = PawnRow[White][f] == 0, blackHasNone = PawnRow[Black][f] == 7;
    if (c == White ? whiteHasNone : blackHasNone) v += (c == White ? blackHasNone : whiteHasNone) ? 15 : 10;
    if (s / 8 == 5 * c + 1) v += 20;
  });
  ForEachSquare(board.PieceSet(c, King), [&](int s) {
    v += PieceMaterial[c ^ 1] <= EndgameMaterial ? KingEndgameTable[table(s)] : KingSafetyScore(c, s);
  });
  return v;
}

int TEvaluator::PawnScore(std::uint8_t colour, int s) const {
  const int r = s / 8, f = s % 8 + 1;
  const std::uint8_t* own = PawnRow[colour];
  if (colour == White) {
    const std::uint8_t* enemy = PawnRow[Black];
    int v = PawnTable[s];
    if (own[f] > r) v -= 10;
    if (own[f - 1] == 0 && own[f + 1] == 0)
      v -= 20;
    else if (own[f - 1] < r && own[f + 1] < r)
      v -= 8;
    if (enemy[f - 1] >= r && enemy[f] >= r && enemy[f + 1] >= r) v += (7 - r) * 20;
    return v;
  }
  const std::uint8_t* enemy = PawnRow[White];
  int v = PawnTable[Flip(s)];
  if (own[f] < r) v -= 10;
  if (own[f - 1] == 7 && own[f + 1] == 7)
    v -= 20;
  else if (own[f - 1] > r && own[f + 1] > r)
    v -= 8;
  if (enemy[f - 1] <= r && enemy[f] <= r && enemy[f + 1] <= r) v += r * 20;
  return v;
}

int TEvaluator::KingSafetyScore(std::uint8_t c, int s) const {
  const int k = s % 8;
  int v = KingTable[c == White ? s : Flip(s)];
  if (k < 3) {
    v += ShieldScore(1, c) + ShieldScore(2, c) + ShieldScore(3, c) / 2;
  } else if (k > 4) {
    v += ShieldScore(8, c) + ShieldScore(7, c) + ShieldScore(6, c) / 2;
  } else {
    for (int i = k; i <= k + 2; ++i)
      if (PawnRow[White][i] == 0 && PawnRow[Black][i] == 7) v -= 10;
  }
  return v * PieceMaterial[c ^ 1] / FullPieceMaterial;
}

int TEvaluator::ShieldScore(int file, std::uint8_t colour) const {
  int own = PawnRow[colour][file];
  int opp = PawnRow[colour ^ 1][file];
  if (colour == Black) {
    own = 7 - own;
    opp = 7 - opp;
  }
  int v = own == 6 ? 0 : own == 5 ? -10 : own == 0 ? -25 : -20;
  v += opp == 7 ? -15 : opp == 5 ? -10 : opp == 4 ? -5 : 0;
  return v;
}

}  // namespace quorvine
