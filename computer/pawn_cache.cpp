#include "computer/pawn_cache.h"

#include <bit>

#include "computer/eval_tables.h"
#include "engine/geometry.h"

namespace quorvine {
namespace {

constexpr int EntryBits = 10;
// No structure has a pawn of each side on one square: the mark of an entry
// not yet filled.
constexpr std::uint64_t Unfilled = ~std::uint64_t{0};

constexpr std::uint64_t FileMask(int column) { return 0x0101010101010101ull << column; }

std::size_t EntryIndex(std::uint64_t white, std::uint64_t black) {
  const std::uint64_t mixed = white * 0x9E3779B97F4A7C15ull ^ (black + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
  return static_cast<std::size_t>(mixed >> (64 - EntryBits));
}

// Doubled, isolated (no pawn of the side on either next file), backward
// (the next files' rearmost pawns both ahead of it) and passed (no enemy
// pawn ahead on its own or the next files), from white's side and mirrored
// for black; computed without branches, as the terms depend on the data.
int PawnScore(const TPawnFigures& f, std::uint8_t colour, int s) {
  const int r = s / 8, file = s % 8 + 1;
  const std::uint8_t* own = f.Row[colour];
  const std::uint8_t* enemy = f.Row[colour ^ 1];
  if (colour == White) {
    const int isolated = (own[file - 1] == 0) & (own[file + 1] == 0);
    const int backward = !isolated & (own[file - 1] < r) & (own[file + 1] < r);
    const int passed = (enemy[file - 1] >= r) & (enemy[file] >= r) & (enemy[file + 1] >= r);
    return eval::PawnTable[s] - 10 * (own[file] > r) - 20 * isolated - 8 * backward + passed * (7 - r) * 20;
  }
  const int isolated = (own[file - 1] == 7) & (own[file + 1] == 7);
  const int backward = !isolated & (own[file - 1] > r) & (own[file + 1] > r);
  const int passed = (enemy[file - 1] <= r) & (enemy[file] <= r) & (enemy[file + 1] <= r);
  return eval::PawnTable[Flip(s)] - 10 * (own[file] < r) - 20 * isolated - 8 * backward + passed * r * 20;
}

int ShieldScore(const TPawnFigures& f, int file, std::uint8_t colour) {
  int own = f.Row[colour][file];
  int opp = f.Row[colour ^ 1][file];
  if (colour == Black) {
    own = 7 - own;
    opp = 7 - opp;
  }
  int v = own == 6 ? 0 : own == 5 ? -10 : own == 0 ? -25 : -20;
  v += opp == 7 ? -15 : opp == 5 ? -10 : opp == 4 ? -5 : 0;
  return v;
}

// A king on columns 0..2 is sheltered by the shields of files 1..3, on
// columns 5..7 by those of files 8..6; in the centre it loses by each open
// file of its own and the two beside it.
void FillShelter(TPawnFigures& f, std::uint8_t c) {
  const int left = ShieldScore(f, 1, c) + ShieldScore(f, 2, c) + ShieldScore(f, 3, c) / 2;
  const int right = ShieldScore(f, 8, c) + ShieldScore(f, 7, c) + ShieldScore(f, 6, c) / 2;
  for (int k = 0; k < 3; ++k) f.Shelter[c][k] = static_cast<std::int16_t>(left);
  for (int k = 5; k < 8; ++k) f.Shelter[c][k] = static_cast<std::int16_t>(right);
  for (int k = 3; k <= 4; ++k) {
    int v = 0;
    for (int i = k; i <= k + 2; ++i)
      if (f.Row[White][i] == 0 && f.Row[Black][i] == 7) v -= 10;
    f.Shelter[c][k] = static_cast<std::int16_t>(v);
  }
}

}  // namespace

TPawnFigures ComputePawnFigures(std::uint64_t whitePawns, std::uint64_t blackPawns) {
  TPawnFigures f;
  f.Row[White][0] = f.Row[White][9] = 0;
  f.Row[Black][0] = f.Row[Black][9] = 7;
  for (int column = 0; column < 8; ++column) {
    const std::uint64_t white = whitePawns & FileMask(column);
    const std::uint64_t black = blackPawns & FileMask(column);
    f.Row[White][column + 1] = white ? static_cast<std::uint8_t>((63 - std::countl_zero(white)) / 8) : 0;
    f.Row[Black][column + 1] = black ? static_cast<std::uint8_t>(std::countr_zero(black) / 8) : 7;
  }
  const std::uint64_t pawns[2] = {whitePawns, blackPawns};
  for (std::uint8_t c : {White, Black}) {
    f.Material[c] = 100 * CountSquares(pawns[c]);
    for (std::uint64_t bits = pawns[c]; bits; bits &= bits - 1) f.Score[c] += PawnScore(f, c, std::countr_zero(bits));
    FillShelter(f, c);
  }
  return f;
}

TPawnCache::TPawnCache() : Entries(std::size_t{1} << EntryBits, TEntry{{Unfilled, Unfilled}, {}}) {}

const TPawnFigures& TPawnCache::Figures(std::uint64_t whitePawns, std::uint64_t blackPawns) {
  TEntry& entry = Entries[EntryIndex(whitePawns, blackPawns)];
  if (entry.Pawns[White] != whitePawns || entry.Pawns[Black] != blackPawns) {
    entry.Pawns[White] = whitePawns;
    entry.Pawns[Black] = blackPawns;
    entry.Figures = ComputePawnFigures(whitePawns, blackPawns);
  }
  return entry.Figures;
}

}  // namespace quorvine
