// Construction, the start position and the position key.
#include <algorithm>

#include "engine/geometry.h"
#include "engine/keys.h"
#include "engine/tcboard.h"

namespace quorvine {

TCBoard::TCBoard() {
  RuleSet = 0;
  NewGame();
  // Set after NewGame, whose move generation reads this only in rule set 1, and RuleSet is 0 here.
  PromotionZoneRank = 7;
}

void TCBoard::NewGame() {
  std::copy(StartColor.begin(), StartColor.end(), SquareColor);
  std::copy(StartPiece.begin(), StartPiece.end(), SquarePiece);
  for (auto& colour : CapturedPool) std::fill(std::begin(colour), std::end(colour), 0);
  SideToMove = White;
  Opponent = Black;
  // All four low bits of the castling flags set.
  CastleRights = 15;
  EpSquare = NoSquare;
  HalfmoveClock = 0;
  PositionChanged();
}

void TCBoard::PositionChanged() {
  // Opponent is derived by flipping bit 0 of SideToMove, so a loaded position only has to set
  // SideToMove.
  Opponent = SideToMove ^ 1;
  SearchPly = 0;
  // With GamePly 0, UnmakeMove, UndoLastMove and RepetitionCount see no earlier moves.
  GamePly = 0;
  RebuildBits();
  ComputeKey();
  // Ply 0's segment starts at the front of MoveList; GenerateMoves then writes ListStart[1].
  ListStart[0] = 0;
  GenerateMoves(false);
}

void TCBoard::ComputeKey() {
  std::uint32_t key = 0;
  for (int s = 0; s < 64; ++s)
    if (SquarePiece[s] < NoPiece) key ^= PositionKeys.Piece[SquareColor[s]][SquarePiece[s]][s];
  if (SideToMove == Black) key ^= PositionKeys.Side;
  // An EpSquare of 64 or more adds no key.
  if (EpSquare < 64) key ^= PositionKeys.Ep[EpSquare];
  PositionKey = key;
}

void TCBoard::RebuildBits() {
  for (auto& colour : PieceBits)
    for (auto& bits : colour) bits = 0;
  ColorBits[White] = ColorBits[Black] = 0;
  Occupied = 0;
  for (auto& colour : PieceCounts)
    for (auto& count : colour) count = 0;
  for (int s = 0; s < 64; ++s) {
    if (SquarePiece[s] != NoPiece) Occupied |= std::uint64_t{1} << s;
    // A square with a piece code but no valid colour still counts in Occupied, yet enters no
    // colour's sets or counts.
    if (SquarePiece[s] >= NoPiece || SquareColor[s] > Black) continue;
    PieceBits[SquareColor[s]][SquarePiece[s]] |= std::uint64_t{1} << s;
    ColorBits[SquareColor[s]] |= std::uint64_t{1} << s;
    ++PieceCounts[SquareColor[s]][SquarePiece[s]];
  }
}

}  // namespace quorvine
