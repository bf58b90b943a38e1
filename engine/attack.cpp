// Attack and check tests. The attack test looks outward from the attacked
// square, which finds exactly the attackers a walk from every piece would.
#include "engine/geometry.h"
#include "engine/tcboard.h"

namespace quorvine {
namespace {

constexpr int Diagonals[4] = {-11, -9, 9, 11};
constexpr int Orthogonals[4] = {-10, -1, 1, 10};

}  // namespace

bool TCBoard::IsAttacked(int square, std::uint8_t byColour) const {
  auto isPiece = [this, byColour](int t, std::uint8_t piece) {
    return t >= 0 && SquarePiece[t] == piece && SquareColor[t] == byColour;
  };

  // Pawns: a white pawn on p attacks p - 9 (column not a) and p - 7 (column
  // not h); a black pawn attacks p + 7 (column not a) and p + 9 (column not h).
  if (byColour == White) {
    if (square + 9 < 64 && (square + 9) % 8 != 0 && isPiece(square + 9, Pawn)) return true;
    if (square + 7 < 64 && (square + 7) % 8 != 7 && isPiece(square + 7, Pawn)) return true;
  } else {
    if (square - 7 >= 0 && (square - 7) % 8 != 0 && isPiece(square - 7, Pawn)) return true;
    if (square - 9 >= 0 && (square - 9) % 8 != 7 && isPiece(square - 9, Pawn)) return true;
  }

  for (int d : PieceDirections[Knight].Steps)
    if (isPiece(Step(square, d), Knight)) return true;
  for (int d : PieceDirections[King].Steps)
    if (isPiece(Step(square, d), King)) return true;

  // Sliders; in rule set 4 also over one piece adjacent to the square that
  // stands on rows 2..5.
  auto slider = [&](int d, std::uint8_t piece) {
    const int first = Step(square, d);
    int t = first;
    while (t >= 0 && SquarePiece[t] == NoPiece) t = Step(t, d);
    if (t < 0) return false;
    if (SquareColor[t] == byColour && (SquarePiece[t] == piece || SquarePiece[t] == Queen)) return true;
    if (RuleSet != 4 || t != first || first < 16 || first >= 48) return false;
    t = Step(t, d);
    while (t >= 0 && SquarePiece[t] == NoPiece) t = Step(t, d);
    return t >= 0 && SquareColor[t] == byColour && (SquarePiece[t] == piece || SquarePiece[t] == Queen);
  };
  for (int d : Diagonals)
    if (slider(d, Bishop)) return true;
  for (int d : Orthogonals)
    if (slider(d, Rook)) return true;
  return false;
}

bool TCBoard::IsInCheck(std::uint8_t colour) const {
  // The first king of the colour in square order; none counts as in check.
  if (colour > Black || PieceBits[colour][King] == 0) return true;
  return IsAttacked(std::countr_zero(PieceBits[colour][King]), colour ^ 1);
}

}  // namespace quorvine
