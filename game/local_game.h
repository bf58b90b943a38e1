// TLocalGame: the game on the board as the window plays it, without the
// window: the position, the game's record (and a saved game's record while
// it is replayed), the picked square, the last move, who plays which side,
// whether the player may move now, and the end of the game.
//
// The window shows it and hands it every press and every move; it keeps no
// game state of its own. Start() begins every game from a clean state, so
// nothing of the last game (its last move, its record, the picked square, a
// replay, a locked board) is left over.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tcboard.h"
#include "records/game_record.h"
#include "rules/game_ending.h"

namespace quorvine {

// Who answers the player's moves.
enum class TOpponent { Player, Computer, Replay, Online };

// What a move played on the board wrote and found (RecordMove).
struct TRecordedMove {
  int From = -1;
  int To = -1;
  std::uint8_t MovedPiece = NoPiece;
  bool Captured = false;
  bool Check = false;        // the side to move after it is in check
  bool BlackToMove = false;  // the side to move after it
  TGameEnding Ending = TGameEnding::None;
};

// The sound of a move, numbered as the program's sound files are: check,
// else a capture, else a plain move.
enum TMoveSound : int { PlainMoveSound = 0, CaptureSound = 1, CheckSound = 2 };
TMoveSound SoundOf(const TRecordedMove& move);

// What a press on a square did (Press).
enum class TPress { Ignored, Picked, Kept, Move };

class TLocalGame {
 public:
  TLocalGame();

  // --- a new game ---------------------------------------------------------
  // The starting position; nothing picked, no last move, not over, the
  // board open to the player (unless a replay or the opponent moves
  // first); the record emptied and, for the standard variant, its header
  // written. A replay's record is dropped unless opponent is Replay.
  void Start(TOpponent opponent, bool standardVariant);
  // The game just started is one against the computer, which plays white
  // (else black).
  void PlayAgainstComputer(bool computerWhite);
  // The variant: in the standard one pawns promote on the last rank, in
  // the other on the last two.
  void SetStandardVariant(bool standard);
  // A saved game to replay: the game restarts at its first move.
  void StartReplay(std::vector<std::uint8_t> bytes);
  // Back to the replay's first move.
  void RestartReplay();
  void EndReplay();

  // --- what the window shows -----------------------------------------------
  TCBoard& Board() { return Position; }
  const TCBoard& Board() const { return Position; }
  TOpponent Opponent() const { return Against; }
  bool VsComputer() const { return Against == TOpponent::Computer; }
  bool ComputerWhite() const { return ComputerPlaysWhite; }
  int SelectedSquare() const { return Selected; }
  int LastFrom() const { return From; }
  int LastTo() const { return To; }
  std::uint8_t MovedPiece() const { return Moved; }
  bool GameOver() const { return Over; }
  TGameRecord& GameRecord() { return Record; }
  const TGameRecord& GameRecord() const { return Record; }
  // The saved game being replayed; null when no replay runs.
  TGameRecord* ReplayRecord() { return Replayed.get(); }
  // The record the game's moves go to and take-backs rewind: the replay's
  // while one runs.
  TGameRecord& CurrentRecord() { return Replayed ? *Replayed : Record; }

  // --- whose turn ---------------------------------------------------------
  // Whether presses on the board may move now: not over, not while the
  // computer thinks, not while an online opponent is to move, never in a
  // replay.
  bool MyTurn() const;
  // Whether the board is the player's at all in this game: not while an
  // online opponent is to move, never in a replay.
  bool BoardOpen() const { return !Waiting && Against != TOpponent::Replay; }
  // An online game: the opponent is to move (locked) or the player (open).
  void SetWaitingForOpponent(bool waiting) { Waiting = waiting; }
  bool WaitingForOpponent() const { return Waiting; }
  // The computer searches: the board is not the player's meanwhile.
  void SetComputerThinking(bool thinking) { Thinking = thinking; }
  bool ComputerThinking() const { return Thinking; }
  // In a game against the computer: the side to move is the computer's.
  bool ComputerToMove() const;

  // --- moves --------------------------------------------------------------
  // A press on square (-1: not on a square). A piece of the side to move is
  // picked (Picked, or Kept when it already was); on any other square with
  // a piece picked the answer is Move: the window may then PlayPickedMove
  // to it. Ignored changes nothing.
  TPress Press(int square);
  // The squares the picked piece may go to by the rules, one bit each (bit
  // s for square s); none when nothing is picked or the player may not move
  // now (MyTurn).
  std::uint64_t PickedTargets();
  // Plays the picked piece to square; false (position unchanged, the piece
  // still picked) when the rules refuse the move.
  bool PlayPickedMove(int square);
  // Plays a move from one square to another (the computer's, the
  // opponent's, a replay's); false when the rules refuse it.
  bool PlayMove(int from, int to, int promote);
  // After every move played: writes it into the record, makes it the last
  // move, lets go of the picked square and judges the end of the game.
  TRecordedMove RecordMove();
  // Takes back the last two plies (or restarts the game when fewer were
  // played); true when two plies went, false when the game restarted.
  // Nothing is picked after it, and the last move is the one now last on
  // the board (none after a restart).
  bool TakeBack();
  // The game ends by resignation of the side to move, an agreed draw, or
  // the end RecordMove found.
  void Resign();
  void AgreeDraw();
  void EndGame() { Over = true; }
  // Lets go of the picked square.
  void Unpick() { Selected = -1; }
  // Plays a move the computer chose or the opponent sent, as the engine
  // makes it, and makes the position ready for the next press; false when
  // the rules refuse it.
  bool PlayChosenMove(TChessMove move);
  // Forgets the picked square and the last move (the window's frame goes)
  // and empties the game's record.
  void ForgetLastMove();

 private:
  TCBoard Position;
  TOpponent Against = TOpponent::Player;
  bool ComputerPlaysWhite = false;
  int Selected = -1;
  int From = -1;
  int To = -1;
  std::uint8_t Moved = NoPiece;
  bool Over = false;
  bool Waiting = false;
  bool Thinking = false;
  TGameRecord Record;
  std::unique_ptr<TGameRecord> Replayed;

  void ClearMoves();
  // The move last played on the board becomes the last move.
  void ShowLastMoveOfBoard();
};

}  // namespace quorvine
