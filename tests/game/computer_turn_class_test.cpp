// The computer's search on a worker thread, without a window: the move
// comes back through the event loop, the given board is left alone, and a
// stopped search never answers.
#include "game/computer_turn.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <optional>
#include <string>

#include "engine/fen.h"

namespace quorvine {
namespace {

class ComputerTurnClass : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "computer_turn_class_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) App = new QCoreApplication(argc, argv);
  }

  // Runs the event loop until done holds or 60 s pass.
  static bool RunUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(60000);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
  }

  // Runs the event loop for ms milliseconds.
  static void RunFor(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  // The start position after 1.e4 e5: past the opening picks, so the
  // computer searches.
  static TCBoard AfterTwoPlies() {
    TCBoard board = Position(std::string(StartFen).c_str());
    EXPECT_TRUE(board.PlayUserMove(*SquareFromName("e2"), *SquareFromName("e4"), 0));
    EXPECT_TRUE(board.PlayUserMove(*SquareFromName("e7"), *SquareFromName("e5"), 0));
    return board;
  }

  static TCBoard Position(const char* fen) {
    TCBoard board;
    std::string error;
    EXPECT_TRUE(LoadFen(board, fen, error)) << error;
    return board;
  }

  static QCoreApplication* App;
};
QCoreApplication* ComputerTurnClass::App = nullptr;

TEST_F(ComputerTurnClass, TheChosenMoveComesBackAndTheGivenBoardStaysAsItWas) {
  // Two quiet plies (past the opening picks), then white mates with Qd8.
  TCBoard board = Position("6k1/5ppp/8/8/8/8/8/3Q1K2 w - - 0 1");
  ASSERT_TRUE(board.PlayUserMove(*SquareFromName("f1"), *SquareFromName("g1"), 0));
  ASSERT_TRUE(board.PlayUserMove(*SquareFromName("g8"), *SquareFromName("h8"), 0));
  const std::uint32_t key = board.PositionKey;
  TComputerTurn turn(1);
  turn.SetLimits({3, 60000});
  std::optional<TChessMove> answer;
  turn.Start(board, true, [&](TChessMove move) { answer = move; });
  ASSERT_TRUE(turn.Running());
  ASSERT_NE(turn.Position(), nullptr);
  EXPECT_EQ(turn.Position()->PositionKey, key);
  ASSERT_TRUE(RunUntil([&] { return answer.has_value(); })) << "no move within a minute";
  EXPECT_FALSE(turn.Running());
  EXPECT_EQ(turn.Position(), nullptr);
  EXPECT_EQ(answer->From, *SquareFromName("d1"));
  EXPECT_EQ(answer->To, *SquareFromName("d8"));
  EXPECT_FALSE(turn.ThinkingLines().empty());
  EXPECT_EQ(board.PositionKey, key);
}

TEST_F(ComputerTurnClass, AStoppedSearchNeverAnswers) {
  TComputerTurn turn(1);
  turn.SetLimits({32, 600000});  // far longer than the test
  bool answered = false;
  turn.Start(AfterTwoPlies(), false, [&](TChessMove) { answered = true; });
  RunFor(100);
  ASSERT_TRUE(turn.Running());
  turn.Stop();
  EXPECT_FALSE(turn.Running());
  RunFor(100);  // a finished signal still on its way is dropped
  EXPECT_FALSE(answered);

  // The same object searches again afterwards.
  bool again = false;
  turn.SetLimits({1, 60000});
  turn.Start(AfterTwoPlies(), false, [&](TChessMove) { again = true; });
  EXPECT_TRUE(RunUntil([&] { return again; }));
}

}  // namespace
}  // namespace quorvine
