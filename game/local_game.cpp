/*
 * Keeps the window's game without any widgets. It holds the board position, the picked square, the
 * last move and the game records. Press classifies a press on a square. PickedTargets reads the
 * board's first move segment, so every move played must leave that segment regenerated. RecordMove
 * runs after each move: it writes the record, clears the pick and asks JudgeEnding for the end of
 * the game. TakeBack undoes two plies and steps the current record back to match.
 */
#include "game/local_game.h"

#include <utility>

#include "rules/online_game.h"

namespace quorvine {

TMoveSound SoundOf(const TRecordedMove& move) {
  if (move.Check) return CheckSound;
  return move.Captured ? CaptureSound : PlainMoveSound;
}

TLocalGame::TLocalGame() { Position.RuleSet = GameRuleSet; }

void TLocalGame::Start(TOpponent opponent, bool standardVariant) {
  Against = opponent;
  // StartReplay creates Replayed before calling Start with Replay, so the new replay survives this
  // line.
  if (opponent != TOpponent::Replay) Replayed.reset();
  Position.NewGame();
  SetStandardVariant(standardVariant);
  ClearMoves();
  Over = false;
  Waiting = false;
  Thinking = false;
  Record.Clear();
  // StartReplay passes the saved record's HasHeader, so a header in a replayed record selects the
  // standard variant.
  if (standardVariant) Record.Write(StandardHeader);
}

void TLocalGame::PlayAgainstComputer(bool computerWhite) {
  Against = TOpponent::Computer;
  ComputerPlaysWhite = computerWhite;
}

void TLocalGame::SetStandardVariant(bool standard) { Position.PromotionZoneRank = standard ? 8 : 7; }

void TLocalGame::StartReplay(std::vector<std::uint8_t> bytes) {
  Replayed = std::make_unique<TGameRecord>();
  Replayed->Assign(std::move(bytes));
  Start(TOpponent::Replay, Replayed->HasHeader());
  Replayed->Seek(Replayed->FirstEntry());
}

void TLocalGame::RestartReplay() {
  if (!Replayed) return;
  Replayed->Seek(Replayed->FirstEntry());
  ForgetLastMove();
  Position.NewGame();
  Over = false;
}

void TLocalGame::EndReplay() {
  Replayed.reset();
  if (Against == TOpponent::Replay) Against = TOpponent::Player;
}

bool TLocalGame::MyTurn() const { return BoardOpen() && !Over && !Thinking; }

bool TLocalGame::ComputerToMove() const {
  return Against == TOpponent::Computer && (Position.SideToMove == White) == ComputerPlaysWhite;
}

TPress TLocalGame::Press(int square) {
  if (Over || Thinking || square < 0 || square > 63) return TPress::Ignored;
  if (Position.SquareColor[square] == Position.SideToMove) {
    if (square == Selected) return TPress::Kept;
    Selected = square;
    return TPress::Picked;
  }
  if (Selected < 0 || Selected > 63) {
    Moved = NoPiece;
    return TPress::Ignored;
  }
  return TPress::Move;
}

std::uint64_t TLocalGame::PickedTargets() {
  if (Selected < 0 || Selected > 63 || !MyTurn()) return 0;
  std::uint64_t targets = 0;
  // The moves of the current position lie in the first segment, ListStart[0] to ListStart[1]. A
  // From of 64 or more means no move.
  for (std::uint32_t i = Position.ListStart[0]; i < Position.ListStart[1]; ++i) {
    const TChessMove move = Position.MoveList[i].Move;
    if (move.From != Selected || move.To > 63) continue;
    const std::uint64_t bit = std::uint64_t{1} << move.To;
    // IsLegal runs only until one move to a square proves legal. For example, four promotions to
    // e8 cost one check when the first is legal.
    if ((targets & bit) == 0 && Position.IsLegal(move)) targets |= bit;
  }
  return targets;
}

bool TLocalGame::PlayPickedMove(int square) {
  if (Selected < 0 || Selected > 63) return false;
  // The piece is read before the move, while it still stands on the start square.
  Moved = Position.SquarePiece[Selected];
  if (Position.PlayUserMove(Selected, square, 0)) {
    To = square;
    return true;
  }
  Moved = NoPiece;
  return false;
}

bool TLocalGame::PlayMove(int from, int to, int promote) {
  if (from < 0 || from > 63 || to < 0 || to > 63) return false;
  Selected = from;
  Moved = Position.SquarePiece[from];
  if (!Position.PlayUserMove(from, to, promote)) return false;
  To = to;
  return true;
}

bool TLocalGame::PlayChosenMove(TChessMove move) {
  if (move.From > 63 || move.To > 63) return false;
  const std::uint8_t piece = Position.SquarePiece[move.From];
  if (!Position.MakeMove(move)) return false;
  Moved = piece;
  Selected = move.From;
  To = move.To;
  // Resetting to ply 0 and generating again refills the first segment, which PickedTargets and the
  // next press depend on.
  Position.SearchPly = 0;
  Position.GenerateMoves(false);
  return true;
}

TRecordedMove TLocalGame::RecordMove() {
  TRecordedMove move;
  // The piece written is the one now standing on To, so a promotion records the new piece.
  Record.WriteMove(Selected, To, Position.SquarePiece[To]);
  From = Selected;
  Selected = -1;
  move.From = From;
  move.To = To;
  move.MovedPiece = Moved;
  // The capture is taken from the undo record of the ply just played.
  move.Captured = Position.GamePly > 0 && Position.UndoStack[Position.GamePly - 1].Captured != NoPiece;
  move.Check = Position.IsInCheck(Position.SideToMove);
  move.BlackToMove = Position.SideToMove == Black;
  move.Ending = JudgeEnding(Position);
  return move;
}

bool TLocalGame::TakeBack() {
  TGameRecord& record = CurrentRecord();
  if (Position.GamePly > 1) {
    Position.UndoLastMove();
    Position.UndoLastMove();
    // The record steps back 8 bytes, clamped at 0. A record at position 5 goes to 0.
    record.Seek(record.Position() >= 8 ? record.Position() - 8 : 0);
    ShowLastMoveOfBoard();
    return true;
  }
  Position.NewGame();
  if (Replayed)
    RestartReplay();
  else
    Record.Seek(Record.FirstEntry());
  ClearMoves();
  return false;
}

void TLocalGame::ShowLastMoveOfBoard() {
  ClearMoves();
  if (Position.GamePly <= 0) return;
  const TChessMove last = Position.UndoStack[Position.GamePly - 1].Move;
  From = last.From;
  To = last.To;
  // Read from the target square, so a promoted pawn shows as its new piece.
  Moved = Position.SquarePiece[last.To];
}

void TLocalGame::Resign() {
  Record.Write(ResignMarker);
  Over = true;
}

void TLocalGame::AgreeDraw() {
  Record.Write(DrawMarker);
  Over = true;
}

void TLocalGame::ForgetLastMove() {
  Selected = -1;
  To = -1;
  Record.Clear();
}

void TLocalGame::ClearMoves() {
  Selected = -1;
  From = -1;
  To = -1;
  Moved = NoPiece;
}

}  // namespace quorvine
