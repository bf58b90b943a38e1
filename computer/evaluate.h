// The static evaluation: material, piece-square tables, pawn structure,
// rook files and the seventh rank, king safety fading with the enemy's
// material. Hundredths of a pawn, seen from the side to move.
#pragma once

#include <cstdint>

#include "computer/pawn_cache.h"
#include "engine/tcboard.h"

namespace quorvine {

// One evaluator per search: it keeps the figures of the position it last
// looked at, and those of the pawn structures it met, as scratch, so one
// object must not serve two threads at once.
class TEvaluator {
 public:
  int Evaluate(const TCBoard& board);

 private:
  TPawnCache Pawns;
  // The pawn figures of the position being evaluated.
  const TPawnFigures* PawnsNow = nullptr;
  std::int32_t PieceMaterial[2] = {};

  void GatherMaterial(const TCBoard& board);
  int PieceTerms(const TCBoard& board, std::uint8_t colour);
  int KingSafetyScore(std::uint8_t colour, int square) const;
};

}  // namespace quorvine
