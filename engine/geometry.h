// Board geometry: the 10 x 12 frame that moves are walked on, the piece
// directions, the colour mirror and the castling masks.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "engine/types.h"

namespace quorvine {

// Frame index -> square, -1 off the board.
inline constexpr std::array<std::int8_t, 120> Mailbox120 = [] {
  std::array<std::int8_t, 120> t{};
  for (int i = 0; i < 120; ++i) {
    const int row = i / 10, col = i % 10;
    t[i] = (row >= 2 && row <= 9 && col >= 1 && col <= 8) ? static_cast<std::int8_t>((row - 2) * 8 + (col - 1))
                                                          : std::int8_t{-1};
  }
  return t;
}();

// Rows 2..5 (ranks 6..3): a bishop, rook or queen may jump a piece
// standing there.
constexpr bool IsJumpRow(int s) { return s >= 16 && s < 48; }

// Square -> frame index.
inline constexpr std::array<std::int8_t, 64> Mailbox64 = [] {
  std::array<std::int8_t, 64> t{};
  for (int s = 0; s < 64; ++s) t[s] = static_cast<std::int8_t>(21 + (s / 8) * 10 + s % 8);
  return t;
}();

// One step from square s in frame direction d; -1 leaves the board.
inline constexpr int Step(int s, int d) { return Mailbox120[Mailbox64[s] + d]; }

// Directions per piece code, in generation order. Pawns use none.
struct DirectionSet {
  std::array<std::int8_t, 8> Steps;
  std::uint8_t Count;
  bool Slides;
};
inline constexpr std::array<DirectionSet, 6> PieceDirections = {{
    {{0, 0, 0, 0, 0, 0, 0, 0}, 0, false},            // pawn
    {{-21, -19, -12, -8, 8, 12, 19, 21}, 8, false},  // knight
    {{-11, -9, 9, 11, 0, 0, 0, 0}, 4, true},         // bishop
    {{-10, -1, 1, 10, 0, 0, 0, 0}, 4, true},         // rook
    {{-11, -10, -9, -1, 1, 9, 10, 11}, 8, true},     // queen
    {{-11, -10, -9, -1, 1, 9, 10, 11}, 8, false},    // king
}};

// The square mirrored between white's and black's side.
inline constexpr int Flip(int s) { return s ^ 56; }

// CastleRights &= CastleMask[From] & CastleMask[To] after every move.
inline constexpr std::array<std::uint8_t, 64> CastleMask = [] {
  std::array<std::uint8_t, 64> t{};
  for (auto& v : t) v = 15;
  t[0] = 7;
  t[4] = 3;
  t[7] = 11;
  t[56] = 13;
  t[60] = 12;
  t[63] = 14;
  return t;
}();

// Castling flags.
inline constexpr std::uint8_t WhiteShort = 1;
inline constexpr std::uint8_t WhiteLong = 2;
inline constexpr std::uint8_t BlackShort = 4;
inline constexpr std::uint8_t BlackLong = 8;

// Start position, both arrays row by row.
inline constexpr std::array<std::uint8_t, 64> StartColor = [] {
  std::array<std::uint8_t, 64> t{};
  for (int s = 0; s < 64; ++s) t[s] = s < 16 ? Black : (s >= 48 ? White : NoColor);
  return t;
}();
inline constexpr std::array<std::uint8_t, 64> StartPiece = [] {
  constexpr std::uint8_t back[8] = {Rook, Knight, Bishop, Queen, King, Bishop, Knight, Rook};
  std::array<std::uint8_t, 64> t{};
  for (int s = 0; s < 64; ++s) {
    const int row = s / 8;
    t[s] = (row == 0 || row == 7) ? back[s % 8] : (row == 1 || row == 6) ? Pawn : NoPiece;
  }
  return t;
}();

}  // namespace quorvine

namespace quorvine {

// The eight line directions; bishops use the diagonal ones, rooks the
// straight ones, queens and kings all, each in generation order.
inline constexpr std::array<int, 8> LineDirections = {-11, -10, -9, -1, 1, 9, 10, 11};
inline constexpr std::array<std::uint8_t, 4> DiagonalIndexes = {0, 2, 5, 7};  // -11 -9 9 11
inline constexpr std::array<std::uint8_t, 4> StraightIndexes = {1, 3, 4, 6};  // -10 -1 1 10

// The number of squares of a set, by halves summed in place (the build
// targets processors that may lack a counting instruction).
constexpr int CountSquares(std::uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555ull;
  bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((bits * 0x0101010101010101ull) >> 56);
}

// The squares met walking from a square in one line direction, nearest first.
struct Ray {
  std::uint8_t Count = 0;
  std::array<std::uint8_t, 7> Squares{};
  std::uint64_t Mask = 0;
};

inline constexpr auto Rays = [] {
  std::array<std::array<Ray, 8>, 64> rays{};
  for (int s = 0; s < 64; ++s)
    for (int i = 0; i < 8; ++i)
      for (int t = Step(s, LineDirections[i]); t >= 0; t = Step(t, LineDirections[i])) {
        Ray& r = rays[s][i];
        r.Squares[r.Count++] = static_cast<std::uint8_t>(t);
        r.Mask |= std::uint64_t{1} << t;
      }
  return rays;
}();

// The nearest square of a set of squares on line direction i from a square:
// directions 0..3 walk down the square numbers, 4..7 up.
constexpr int NearestOnLine(std::uint64_t squares, int i) {
  return i < 4 ? 63 - std::countl_zero(squares) : std::countr_zero(squares);
}

// Knight targets of each square, in generation order, and as a set.
struct Targets {
  std::uint8_t Count = 0;
  std::array<std::uint8_t, 8> Squares{};
  std::uint64_t Mask = 0;
};

inline constexpr auto KnightTargets = [] {
  std::array<Targets, 64> targets{};
  for (int s = 0; s < 64; ++s)
    for (int d : PieceDirections[Knight].Steps)
      if (const int t = Step(s, d); t >= 0) {
        targets[s].Squares[targets[s].Count++] = static_cast<std::uint8_t>(t);
        targets[s].Mask |= std::uint64_t{1} << t;
      }
  return targets;
}();

inline constexpr auto KingNeighbours = [] {
  std::array<std::uint64_t, 64> masks{};
  for (int s = 0; s < 64; ++s)
    for (const Ray& r : Rays[s])
      if (r.Count) masks[s] |= std::uint64_t{1} << r.Squares[0];
  return masks;
}();

}  // namespace quorvine
