// Shared encodings of the chess engine: squares, colours, pieces, the move
// record and the capacities of the engine's fixed arrays.
#pragma once

#include <cstdint>

namespace quorvine {

// Squares 0..63 row by row from black's side: 0 = a8, 7 = h8, 56 = a1, 63 = h1.
inline constexpr int SquareRow(int s) { return s / 8; }
inline constexpr int SquareColumn(int s) { return s % 8; }

// Colour codes.
inline constexpr std::uint8_t White = 0;
inline constexpr std::uint8_t Black = 1;
inline constexpr std::uint8_t NoColor = 6;

// Piece codes.
inline constexpr std::uint8_t Pawn = 0;
inline constexpr std::uint8_t Knight = 1;
inline constexpr std::uint8_t Bishop = 2;
inline constexpr std::uint8_t Rook = 3;
inline constexpr std::uint8_t Queen = 4;
inline constexpr std::uint8_t King = 5;
inline constexpr std::uint8_t NoPiece = 6;

// "No square" in EpSquare.
inline constexpr std::uint8_t NoSquare = 255;

// The move record: exactly three bytes, compared as three bytes.
// A From of 64 or more means "no move".
struct TChessMove {
  std::uint8_t From = 0;
  std::uint8_t To = 0;
  std::uint8_t Promote = 0;

  friend bool operator==(const TChessMove&, const TChessMove&) = default;
};
static_assert(sizeof(TChessMove) == 3);

// A generated move with its ordering score: captures, drops and promotions
// score from CaptureScoreBase up, a quiet move scores QuietMoveScore, so a
// searcher may put its own order on the quiet moves.
struct TScoredMove {
  TChessMove Move;
  std::int32_t Score = 0;
};
inline constexpr std::int32_t QuietMoveScore = 0;
inline constexpr std::int32_t CaptureScoreBase = 1000000;

struct TUndoRecord {
  TChessMove Move;
  std::uint8_t Captured = NoPiece;
  std::uint8_t CastleRights = 0;
  std::uint8_t EpSquare = NoSquare;
  std::uint8_t HalfmoveClock = 0;
  std::uint32_t PositionKey = 0;
};

// Plies of one path of moves played and taken back on top of a game
// (SearchPly): the move list holds one segment per ply.
inline constexpr int MaxPlies = 32;

// Upper bound on the pseudo-legal moves of one position in any rule set.
// A side never has more than 16 pieces (no rule set adds pieces; loaded
// positions are checked for it). Every move of a piece lands on one of the
// squares of its rays (a jump lands on a ray square beyond the blocker), and
// no piece has more ray squares than a central queen (27); a pawn has at most
// 8 moves (four exchanges, two captures, two pushes). Castling adds two.
// Generation makes room for a segment by this bound (by the side's real
// count of pieces should a position written square by square hold more).
inline constexpr int MaxPiecesPerSide = 16;
inline constexpr int MaxMovesPerPiece = 27;
inline constexpr int MaxMovesPerPosition = MaxPiecesPerSide * MaxMovesPerPiece + 2;
// The most entries a move list grows to (at most 16 pieces a side).
inline constexpr int MoveListCapacity = MaxPlies * MaxMovesPerPosition;

// Longest game the window can reach: a game ends in a draw once 100 plies
// pass without a pawn move or a capture, and there are at most 16 * 6 pawn
// moves and 30 captures. Between two such resets, and after the last one,
// at most 100 plies are played.
inline constexpr int MaxResettingMoves = 16 * 6 + 30;
inline constexpr int MaxGamePlies = (MaxResettingMoves + 1) * 100;
// The undo stack also holds the plies of a running search on top of a game.
inline constexpr int UndoCapacity = MaxGamePlies + MaxPlies;

}  // namespace quorvine
