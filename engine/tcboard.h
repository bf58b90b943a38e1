// TCBoard: the chess position and its rules: the squares, the keys, move
// generation, attack and check tests, making and taking back moves,
// repetitions and move text. The position is a few hundred bytes of fixed
// arrays; the move list and the undo stack live apart from it and grow with
// the plies that are reached, so a board is cheap to make and to copy. It
// holds no state of any player: whoever searches it keeps its own.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/types.h"

namespace quorvine {

class TCBoard {
 public:
  TCBoard();

  // --- position -----------------------------------------------------------------
  // Each square holds a piece code 0..5 with a colour 0 or 1, or NoPiece with
  // NoColor.
  std::uint8_t RuleSet = 0;            // 0, 1, 2 or 4
  std::uint8_t PromotionZoneRank = 7;  // rule set 1: 8 last rank, 7 last two ranks
  std::uint8_t SquareColor[64] = {};
  std::uint8_t SquarePiece[64] = {};
  std::uint8_t SideToMove = White;
  std::uint8_t Opponent = Black;
  std::uint8_t CastleRights = 15;
  std::uint8_t EpSquare = NoSquare;
  std::uint8_t HalfmoveClock = 0;
  std::uint32_t PositionKey = 0;
  std::int32_t SearchPly = 0;
  std::int32_t GamePly = 0;
  std::uint8_t CapturedPool[2][6] = {};

  // --- move list, one segment per ply -----------------------------------------
  // Generation makes room for the segment of the ply it fills, so the list
  // holds at least ListStart[p + 1] entries once ply p was generated.
  std::vector<TScoredMove> MoveList;
  std::uint32_t ListStart[MaxPlies + 1] = {};
  // Entries 0 .. GamePly - 1 are the moves played; it grows with GamePly,
  // up to UndoCapacity.
  std::vector<TUndoRecord> UndoStack;

  // --- position set-up (engine/position.cpp) ------------------------------------
  void NewGame();
  void ComputeKey();
  // After SquareColor/SquarePiece or the other position fields were written
  // directly (a loaded position): recomputes the key and the engine's own
  // bookkeeping, resets the plies and generates the moves of the position.
  // The move operations and PieceSet rely on that bookkeeping.
  void PositionChanged();

  // --- rules (engine/movegen.cpp, attack.cpp, makemove.cpp, legal_count.cpp) ----
  void GenerateMoves(bool capturesOnly);
  bool IsAttacked(int square, std::uint8_t byColour) const;
  bool IsInCheck(std::uint8_t colour) const;
  bool MakeMove(TChessMove move);
  void UnmakeMove();
  bool PlayUserMove(int from, int to, int promote);
  // Whether the move may be played here: played and taken back at once.
  bool IsLegal(TChessMove move);
  // Whether any move of the ply-0 segment is legal (false: mate or stalemate).
  bool HasLegalMove();
  // How many moves of the segment of SearchPly, as generated for the
  // position, IsLegal would accept.
  int CountLegalMoves();
  bool UndoLastMove();
  int RepetitionCount() const;

  // Number of entries in the segment of ply p.
  int SegmentSize(int ply) const { return static_cast<int>(ListStart[ply + 1] - ListStart[ply]); }

  // The squares of colour's pieces of one piece code, one bit per square.
  std::uint64_t PieceSet(std::uint8_t colour, std::uint8_t piece) const { return PieceBits[colour][piece]; }
  // The number of those squares.
  int PieceCount(std::uint8_t colour, std::uint8_t piece) const { return PieceCounts[colour][piece]; }

 private:
  // Squares of each colour's pieces by piece code, one bit per square. Kept
  // by every change of a square so that scans can skip empty squares.
  std::uint64_t PieceBits[2][6] = {};
  std::uint64_t ColorBits[2] = {};
  // The squares whose SquarePiece is not NoPiece.
  std::uint64_t Occupied = 0;
  std::uint8_t PieceCounts[2][6] = {};

  struct TMoveRules;

  void RebuildBits();
  // The start of the segment of SearchPly, with room for every move of the
  // position behind it.
  TScoredMove* SegmentRoom();
  void GrowUndoStack();
  std::uint64_t LinesToKingWithSliders(int king) const;
  // Each appends its moves at out and returns the end of them.
  template <bool CapturesOnly>
  TScoredMove* GenerateSide(const TMoveRules& rules, TScoredMove* out) const;
  template <bool CapturesOnly>
  TScoredMove* GeneratePawnMoves(int s, const TMoveRules& rules, TScoredMove* out) const;
  template <bool CapturesOnly>
  TScoredMove* GeneratePieceMoves(int s, const TMoveRules& rules, TScoredMove* out) const;
  TScoredMove* GenerateCastling(const TMoveRules& rules, TScoredMove* out) const;
  bool TryCastle(int from, int to);
  void PlacePiece(int s, std::uint8_t colour, std::uint8_t piece);
  void ShiftPiece(int from, int to, std::uint8_t piece);
  void ClearSquare(int s);
  std::uint32_t KeyDelta(const TUndoRecord& r, std::uint8_t movedPiece, std::uint8_t newPiece) const;
};

// Coordinate text of a move: e2e4, e7e8q, e4e4r.
std::string MoveToText(TChessMove move);

}  // namespace quorvine
