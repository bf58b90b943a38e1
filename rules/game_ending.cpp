/*
 * Judges the end a position makes, checking for a legal move first so that mate or stalemate
 * outranks a third repetition or the 100-ply count.
 */
#include "rules/game_ending.h"

namespace quorvine {

TGameEnding JudgeEnding(TCBoard& board) {
  if (!board.HasLegalMove()) return board.IsInCheck(board.SideToMove) ? TGameEnding::Mate : TGameEnding::Stalemate;
  if (board.RepetitionCount() >= 3) return TGameEnding::Repetition;
  if (board.HalfmoveClock >= 100) return TGameEnding::FiftyMoves;
  return TGameEnding::None;
}

}  // namespace quorvine
