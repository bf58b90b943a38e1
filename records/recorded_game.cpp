/*
 * Reads a saved record back into engine moves and a PGN result. It steps through NextReplayEvent
 * with gameOver false, so Restart never comes. Each decoded move is played on a board set up as an
 * online game, and the game stops at a marker, at an ending the position reaches, or at a move the
 * board refuses.
 */
#include "records/recorded_game.h"

#include "records/replay.h"
#include "rules/online_game.h"

namespace quorvine {

// Any value other than White counts as Black losing.
TPgnResult LossOf(std::uint8_t loser) { return loser == White ? TPgnResult::BlackWins : TPgnResult::WhiteWins; }

TPgnResult ResultOfEnding(TGameEnding ending, std::uint8_t sideToMove) {
  switch (ending) {
    case TGameEnding::None:
      return TPgnResult::Unfinished;
    case TGameEnding::Mate:
      return LossOf(sideToMove);
    case TGameEnding::Stalemate:
    case TGameEnding::Repetition:
    case TGameEnding::FiftyMoves:
      break;
  }
  return TPgnResult::Draw;
}

TRecordedGame ReadRecordedGame(const std::vector<std::uint8_t>& bytes) {
  TRecordedGame game;
  TGameRecord record;
  record.Assign(bytes);
  record.Seek(record.FirstEntry());
  TCBoard board;
  StartOnlineGame(board);
  for (;;) {
    const ReplayEvent event = NextReplayEvent(record, false);
    switch (event.Action) {
      case ReplayAction::Resign:
        // The side to move when the marker is read is the side that resigned.
        game.Result = LossOf(board.SideToMove);
        return game;
      case ReplayAction::Draw:
        game.Result = TPgnResult::Draw;
        return game;
      case ReplayAction::Restart:
      case ReplayAction::Leave:
        return game;
      case ReplayAction::Move:
        break;
    }
    const RecordedMove& m = event.Move;
    if (!board.PlayUserMove(m.From, m.To, m.Promote)) return game;
    // The undo entry of the ply just played holds the move in the board's own form, not the
    // decoded bytes, and that is what the PGN writer replays.
    const TUndoRecord& played = board.UndoStack[board.GamePly - 1];
    game.Moves.push_back(played.Move);
    const TGameEnding ending = JudgeEnding(board);
    if (ending != TGameEnding::None) {
      game.Result = ResultOfEnding(ending, board.SideToMove);
      return game;
    }
  }
}

}  // namespace quorvine
