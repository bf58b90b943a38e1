// Attack and check tests. The attack test looks outward from the attacked
// square, which finds exactly the attackers a walk from every piece would.
#include "engine/geometry.h"
#include "engine/tcboard.h"

namespace quorvine {

bool TCBoard::IsAttacked(int square, std::uint8_t byColour) const {
  const std::uint64_t* by = PieceBits[byColour];
  // Pawns: a white pawn on p attacks p - 9 (column not a) and p - 7 (column
  // not h); a black pawn attacks p + 7 (column not a) and p + 9 (column not h).
  auto pawnOn = [&](int p) { return ((by[Pawn] >> p) & 1) != 0; };
  if (byColour == White) {
    if (square + 9 < 64 && (square + 9) % 8 != 0 && pawnOn(square + 9)) return true;
    if (square + 7 < 64 && (square + 7) % 8 != 7 && pawnOn(square + 7)) return true;
  } else {
    if (square - 7 >= 0 && (square - 7) % 8 != 0 && pawnOn(square - 7)) return true;
    if (square - 9 >= 0 && (square - 9) % 8 != 7 && pawnOn(square - 9)) return true;
  }
  if (KnightTargets[square].Mask & by[Knight]) return true;
  if (KingNeighbours[square] & by[King]) return true;

  // Sliders on the lines through the square: the first piece met, and in
  // rule set 4 also the first piece beyond a piece next to the square that
  // stands on rows 2..5.
  auto lineAttack = [&](int i, std::uint64_t sliders) {
    const Ray& ray = Rays[square][i];
    if (!(ray.Mask & sliders)) return false;
    const std::uint64_t blockers = ray.Mask & Occupied;
    const int first = NearestOnLine(blockers, i);
    if ((sliders >> first) & 1) return true;
    if (RuleSet != 4 || first != ray.Squares[0] || !IsJumpRow(first)) return false;
    const std::uint64_t beyond = blockers & ~(std::uint64_t{1} << first);
    return beyond && ((sliders >> NearestOnLine(beyond, i)) & 1);
  };
  const std::uint64_t diagonal = by[Bishop] | by[Queen], straight = by[Rook] | by[Queen];
  for (int i : DiagonalIndexes)
    if (lineAttack(i, diagonal)) return true;
  for (int i : StraightIndexes)
    if (lineAttack(i, straight)) return true;
  return false;
}

bool TCBoard::IsInCheck(std::uint8_t colour) const {
  // The first king of the colour in square order; none counts as in check.
  if (colour > Black || PieceBits[colour][King] == 0) return true;
  return IsAttacked(std::countr_zero(PieceBits[colour][King]), colour ^ 1);
}

}  // namespace quorvine
