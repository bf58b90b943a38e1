// Figures of the evaluation: piece values and the piece-square tables,
// written from white's side, rank 8 first.
#pragma once

#include <array>
#include <cstdint>

namespace quorvine::eval {

// Indexed by piece kind. The evaluation sums the entries from Knight to King, each times that
// kind's count; pawn material comes from the pawn figures instead.
inline constexpr std::array<int, 6> PieceValue = {100, 300, 300, 500, 900, 0};

// Piece material of a full side: the divisor of the king-safety scaling.
inline constexpr int FullPieceMaterial = 3100;
// At or below this much enemy piece material a king uses the endgame table.
inline constexpr int EndgameMaterial = 1200;

using Table = std::array<std::int8_t, 64>;

// Ranks 8 and 1 stay 0, since no pawn stands there. A centre pawn scores -40 on d2 or e2 and 8 on
// d4 or e4, so e2-e4 is worth 48.
inline constexpr Table PawnTable = {0, 0,  0,  0,   0,   0,  0,  0,  //
                                    5, 10, 15, 20,  20,  15, 10, 5,  //
                                    4, 8,  12, 16,  16,  12, 8,  4,  //
                                    3, 6,  9,  12,  12,  9,  6,  3,  //
                                    2, 4,  6,  8,   8,   6,  4,  2,  //
                                    1, 2,  3,  -10, -10, 3,  2,  1,  //
                                    0, 0,  0,  -40, -40, 0,  0,  0,  //
                                    0, 0,  0,  0,   0,   0,  0,  0};

// The rim costs 10 and the four centre squares gain 10. b1 and g1 cost 30, so an undeveloped
// knight scores least.
inline constexpr Table KnightTable = {-10, -10, -10, -10, -10, -10, -10, -10,  //
                                      -10, 0,   0,   0,   0,   0,   0,   -10,  //
                                      -10, 0,   5,   5,   5,   5,   0,   -10,  //
                                      -10, 0,   5,   10,  10,  5,   0,   -10,  //
                                      -10, 0,   5,   10,  10,  5,   0,   -10,  //
                                      -10, 0,   5,   5,   5,   5,   0,   -10,  //
                                      -10, 0,   0,   0,   0,   0,   0,   -10,  //
                                      -10, -30, -10, -10, -10, -10, -30, -10};

// The knight's table with its own back rank.
inline constexpr Table BishopTable = [] {
  Table t = KnightTable;
  // c1 and f1 cost 20.
  constexpr std::int8_t backRank[8] = {-10, -10, -20, -10, -10, -20, -10, -10};
  for (int c = 0; c < 8; ++c) t[56 + c] = backRank[c];
  return t;
}();

// The king loses 40 above the second rank and 20 on it. On the back rank it gains 40 on c1 and g1
// and loses 20 on d1 and f1.
inline constexpr Table KingTable = {-40, -40, -40, -40, -40, -40, -40, -40,  //
                                    -40, -40, -40, -40, -40, -40, -40, -40,  //
                                    -40, -40, -40, -40, -40, -40, -40, -40,  //
                                    -40, -40, -40, -40, -40, -40, -40, -40,  //
                                    -40, -40, -40, -40, -40, -40, -40, -40,  //
                                    -40, -40, -40, -40, -40, -40, -40, -40,  //
                                    -20, -20, -20, -20, -20, -20, -20, -20,  //
                                    0,   20,  40,  -20, 0,   -20, 40,  20};

// Rises from 0 in the corners to 60 in the centre, which draws the king forward once enemy
// material is low.
inline constexpr Table KingEndgameTable = {0,  10, 20, 30, 30, 20, 10, 0,   //
                                           10, 20, 30, 40, 40, 30, 20, 10,  //
                                           20, 30, 40, 50, 50, 40, 30, 20,  //
                                           30, 40, 50, 60, 60, 50, 40, 30,  //
                                           30, 40, 50, 60, 60, 50, 40, 30,  //
                                           20, 30, 40, 50, 50, 40, 30, 20,  //
                                           10, 20, 30, 40, 40, 30, 20, 10,  //
                                           0,  10, 20, 30, 30, 20, 10, 0};

}  // namespace quorvine::eval
