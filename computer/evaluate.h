// The static evaluation: material, piece-square tables, pawn structure,
// rook files and the seventh rank, king safety fading with the enemy's
// material. Hundredths of a pawn, seen from the side to move.
#pragma once

#include <cstdint>

#include "engine/tcboard.h"

namespace quorvine {

// One evaluator per search: it keeps the figures of the position it last
// looked at as scratch, so one object must not serve two threads at once.
class TEvaluator {
 public:
  int Evaluate(const TCBoard& board);

 private:
  // Each side's rearmost pawn per file (files 1..8; 0 and 9 are borders):
  // the row, or 0 (white) and 7 (black) when the file has none.
  std::uint8_t PawnRow[2][10] = {};
  std::int32_t PieceMaterial[2] = {};
  std::int32_t PawnMaterial[2] = {};

  void GatherMaterial(const TCBoard& board);
  int PieceTerms(const TCBoard& board, std::uint8_t colour);
  int PawnScore(std::uint8_t colour, int square) const;
  int KingSafetyScore(std::uint8_t colour, int square) const;
  int ShieldScore(int file, std::uint8_t colour) const;
};

}  // namespace quorvine
