// The game on the board without a window: presses, moves, the record, the
// end of a game, take-backs and whose turn it is.
#include "game/local_game.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/fen.h"

namespace quorvine {
namespace {

// Squares by name: a8 = 0 … h1 = 63.
int Sq(const char* name) { return SquareFromName(name).value(); }

// A from and to square pair in the same 0–63 numbering as Sq.
struct Move {
  int From, To;
};

// Plays moves as the window does after each: played, then recorded.
TRecordedMove PlayAll(TLocalGame& game, const std::vector<Move>& moves) {
  // An empty list returns this default-constructed move.
  TRecordedMove last;
  for (const Move& m : moves) {
    EXPECT_TRUE(game.PlayMove(m.From, m.To, 0)) << m.From << "-" << m.To;
    // The record is taken after every move, so the record stays in step with the board.
    last = game.RecordMove();
  }
  return last;
}

// Four plies after which white is mated.
const std::vector<Move> FoolsMate = {
    {Sq("f2"), Sq("f3")}, {Sq("e7"), Sq("e5")}, {Sq("g2"), Sq("g4")}, {Sq("d8"), Sq("h4")}};

TEST(LocalGame, APickedPieceMovesOnlyWhereTheRulesAllow) {
  TLocalGame game;
  game.Start(TOpponent::Player, true);
  EXPECT_EQ(game.Press(Sq("e7")), TPress::Ignored);  // black's pawn: white is to move
  EXPECT_EQ(game.Press(Sq("e5")), TPress::Ignored);  // nothing picked yet
  EXPECT_EQ(game.Press(Sq("e2")), TPress::Picked);
  // Pressing the picked square again keeps it picked rather than dropping it.
  EXPECT_EQ(game.Press(Sq("e2")), TPress::Kept);
  EXPECT_EQ(game.Press(-1), TPress::Ignored);
  // Press reports Move for any other square once a piece is picked. Legality is checked only by
  // PlayPickedMove, which refuses e2e5 and leaves the pick and the ply count untouched.
  ASSERT_EQ(game.Press(Sq("e5")), TPress::Move);
  EXPECT_FALSE(game.PlayPickedMove(Sq("e5")));
  EXPECT_EQ(game.SelectedSquare(), Sq("e2"));
  EXPECT_EQ(game.Board().GamePly, 0);

  ASSERT_TRUE(game.PlayPickedMove(Sq("e4")));
  const TRecordedMove move = game.RecordMove();
  EXPECT_EQ(move.From, Sq("e2"));
  EXPECT_EQ(move.To, Sq("e4"));
  EXPECT_EQ(move.MovedPiece, Pawn);
  // The flag reports the side to move after the recorded move, black after white's e4.
  EXPECT_TRUE(move.BlackToMove);
  EXPECT_EQ(move.Ending, TGameEnding::None);
  EXPECT_EQ(game.SelectedSquare(), -1);
  EXPECT_EQ(game.LastFrom(), Sq("e2"));
  EXPECT_EQ(game.LastTo(), Sq("e4"));
  // The standard header and the move's four bytes.
  EXPECT_EQ(game.GameRecord().Size(), 5u);
}

TEST(LocalGame, AMoveThatEndsTheGameSaysHow) {
  TLocalGame game;
  game.Start(TOpponent::Player, true);
  EXPECT_EQ(PlayAll(game, FoolsMate).Ending, TGameEnding::Mate);

  // Start on the same object clears the finished mate.
  game.Start(TOpponent::Player, true);
  const Move out{Sq("g1"), Sq("f3")}, outBlack{Sq("g8"), Sq("f6")};
  const Move back{Sq("f3"), Sq("g1")}, backBlack{Sq("f6"), Sq("g8")};
  // The start position stands for the fourth time: three times before.
  EXPECT_EQ(PlayAll(game, {out, outBlack, back, backBlack, out, outBlack, back, backBlack, out, outBlack, back}).Ending,
            TGameEnding::None);
  // The same game goes on from the eleven plies above, so this twelfth ply brings the start
  // position back the fourth time.
  EXPECT_EQ(PlayAll(game, {backBlack}).Ending, TGameEnding::Repetition);
}

TEST(LocalGame, ANewGameStartsCleanWhateverTheLastOneLeft) {
  TLocalGame game;
  // A replay, an online wait and a finished game are all left behind before the next Start.
  game.StartReplay({0xFF, 52, 36, 0, 0});
  game.Start(TOpponent::Online, true);
  PlayAll(game, FoolsMate);
  game.EndGame();
  game.SetWaitingForOpponent(true);
  ASSERT_EQ(game.Press(Sq("e1")), TPress::Ignored);

  // The false second argument chooses the variant without a header: the record stays empty and
  // PromotionZoneRank is 7. With true, one move makes the record 5 bytes long.
  game.Start(TOpponent::Computer, false);
  EXPECT_EQ(game.ReplayRecord(), nullptr);
  EXPECT_EQ(game.LastFrom(), -1);
  EXPECT_EQ(game.LastTo(), -1);
  EXPECT_EQ(game.SelectedSquare(), -1);
  EXPECT_EQ(game.MovedPiece(), NoPiece);
  EXPECT_FALSE(game.GameOver());
  EXPECT_TRUE(game.MyTurn());
  EXPECT_EQ(game.Board().GamePly, 0);
  EXPECT_EQ(game.GameRecord().Size(), 0u);  // the other variant has no header
  EXPECT_EQ(game.Board().PromotionZoneRank, 7);
}

// Three plies less two leave ply 1. The record position 5 is the header plus one four-byte move.
// With one ply left the take-back cannot remove two, so it returns false and resets to ply 0, just
// past the header.
TEST(LocalGame, TakeBackRemovesTwoPliesOrRestarts) {
  TLocalGame game;
  game.Start(TOpponent::Player, true);
  PlayAll(game, {{Sq("e2"), Sq("e4")}, {Sq("e7"), Sq("e5")}, {Sq("g1"), Sq("f3")}});
  EXPECT_TRUE(game.TakeBack());
  EXPECT_EQ(game.Board().GamePly, 1);
  EXPECT_EQ(game.GameRecord().Position(), 5u);
  EXPECT_FALSE(game.TakeBack());
  EXPECT_EQ(game.Board().GamePly, 0);
  EXPECT_EQ(game.GameRecord().Position(), 1u);
}

// A replay closes the board entirely. A finished game leaves the board open but gives no one the
// turn. An online wait closes it until the opponent moves.
TEST(LocalGame, WhoMayMove) {
  struct Case {
    const char* name;
    TOpponent opponent;
    bool waiting, thinking, over;
    bool boardOpen, myTurn;
  };
  const Case cases[] = {
      {"two players", TOpponent::Player, false, false, false, true, true},
      {"the computer thinks", TOpponent::Computer, false, true, false, true, false},
      {"online, the opponent to move", TOpponent::Online, true, false, false, false, false},
      {"online, the player to move", TOpponent::Online, false, false, false, true, true},
      {"a replay", TOpponent::Replay, false, false, false, false, false},
      {"a finished game", TOpponent::Player, false, false, true, true, false},
  };
  for (const Case& c : cases) {
    TLocalGame game;
    game.Start(c.opponent, true);
    game.SetWaitingForOpponent(c.waiting);
    game.SetComputerThinking(c.thinking);
    if (c.over) game.EndGame();
    EXPECT_EQ(game.BoardOpen(), c.boardOpen) << c.name;
    EXPECT_EQ(game.MyTurn(), c.myTurn) << c.name;
  }
  TLocalGame game;
  game.Start(TOpponent::Player, true);
  // PlayAgainstComputer switches ComputerToMove on and off directly.
  game.PlayAgainstComputer(true);
  EXPECT_TRUE(game.ComputerToMove());
  game.PlayAgainstComputer(false);
  EXPECT_FALSE(game.ComputerToMove());
}

}  // namespace
}  // namespace quorvine
