// TCBoard: the chess engine object. One plain value holding a position with
// everything the rules, the search and the evaluation work on, in fixed-size
// arrays; nothing is allocated after construction.
//
// The rules live in engine/ (position, generation, attacks, making moves,
// move text); the search and the evaluation are further operations of the
// same object, defined in computer/.
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/types.h"

namespace quorvine {

class TCBoard {
 public:
  TCBoard();

  // --- evaluation scratch ---------------------------------------------------
  std::uint8_t PawnRow[2][10] = {};
  std::int32_t PieceMaterial[2] = {};
  std::int32_t PawnMaterial[2] = {};

  // --- search control ---------------------------------------------------------
  // True while a search can be abandoned by the clock (see CheckClock).
  bool AbortPoint = false;
  bool SearchAborted = false;
  // Set from another thread to end a running search at its next clock poll,
  // as if its time were up. Owned by whoever runs the search; null: none.
  const std::atomic<bool>* StopRequest = nullptr;

  // --- position -----------------------------------------------------------------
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
  TScoredMove MoveList[MoveListCapacity];
  std::uint32_t ListStart[MaxPlies + 1] = {};
  std::int32_t HistoryScore[64][64] = {};
  TUndoRecord UndoStack[UndoCapacity];

  // --- search -------------------------------------------------------------------
  std::int32_t TimeLimitMs = 0;
  std::int32_t DepthLimit = 0;
  std::uint32_t SearchStartMs = 0;
  std::uint32_t SearchStopMs = 0;
  // Nodes of the current search, counted across its iterations (64 bits so
  // that a search of many minutes never wraps).
  std::int64_t NodeCount = 0;
  std::vector<std::string>* ThinkingOutput = nullptr;
  TChessMove PvTable[MaxPlies][MaxPlies] = {};
  std::int32_t PvEnd[MaxPlies] = {};
  bool FollowingPv = false;

  // --- keys ---------------------------------------------------------------------
  std::uint32_t PieceKeys[2][6][64] = {};
  std::uint32_t SideKey = 0;
  std::uint32_t EpKeys[64] = {};

  // --- position set-up (engine/position.cpp) ------------------------------------
  void NewGame();
  void ComputeKey();
  // After SquareColor/SquarePiece or the other position fields were written
  // directly (a loaded position): recomputes the key and the engine's own
  // bookkeeping, resets the plies and generates the moves of the position.
  // The move operations and the evaluation rely on that bookkeeping.
  void PositionChanged();

  // --- rules (engine/movegen.cpp, attack.cpp, makemove.cpp) ---------------------
  void GenerateMoves(bool capturesOnly);
  void PushMove(int from, int to);
  bool IsAttacked(int square, std::uint8_t byColour) const;
  bool IsInCheck(std::uint8_t colour) const;
  bool MakeMove(TChessMove move);
  void UnmakeMove();
  bool PlayUserMove(int from, int to, int promote);
  // Whether the move may be played here: played and taken back at once.
  bool IsLegal(TChessMove move);
  // Whether any move of the ply-0 segment is legal (false: mate or stalemate).
  bool HasLegalMove();
  bool UndoLastMove();
  int RepetitionCount() const;

  // Number of entries in the segment of ply p.
  int SegmentSize(int ply) const { return static_cast<int>(ListStart[ply + 1] - ListStart[ply]); }

  // --- computer player (computer/) -----------------------------------------------
  // The computer's move for the window: an opening pick in the first two
  // plies, otherwise SearchMove. Leaves the move in PvTable[0][0] (From 64 or
  // more when there is none) and the position as it was.
  void ChooseMove();
  // The iterative-deepening search within DepthLimit and TimeLimitMs.
  void SearchMove();
  int AlphaBeta(int alpha, int beta, int depth);
  void CheckClock();
  int Evaluate();
  int PawnScore(int square);
  int KingSafetyScore(int square);
  int ShieldScore(int file, std::uint8_t colour);

 private:
  // Squares of each colour's pieces by piece code, one bit per square. Kept
  // by every change of a square so that scans can skip empty squares.
  std::uint64_t PieceBits[2][6] = {};
  std::uint64_t ColorBits[2] = {};

  void RebuildBits();
  void GeneratePawnMoves(int s, bool capturesOnly);
  void GeneratePieceMoves(int s, bool capturesOnly);
  bool TryCastle(int from, int to);
  void PlacePiece(int s, std::uint8_t colour, std::uint8_t piece);
  void ClearSquare(int s);
  std::uint32_t KeyDelta(const TUndoRecord& r, std::uint8_t movedPiece, std::uint8_t newPiece) const;
  bool PickOpening();
  void DeepenIteratively();
  void SettleResult();
  void WriteThinkingLines(int depth, int score);
};

// Coordinate text of a move: e2e4, e7e8q, e4e4r.
std::string MoveToText(TChessMove move);

// Milliseconds of a monotonic clock, wrapping in 32 bits.
std::uint32_t NowMs();

}  // namespace quorvine
