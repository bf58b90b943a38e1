// The end of a game reached on two boards, in every order of their steps:
// the mover's board sends the deciding move and ends the game, the
// receiver's board reads the move and ends it too. Between any two
// statements of one board, the other board's whole end runs (as when the
// server was away and came back to the other client first), and the
// statement then goes on, or is cut before it was sent or after it took
// effect. Whatever the order, the result is counted once, both players are
// back "online", and the game's row is gone.
#include <QCheckBox>
#include <utility>

#include "shell/tform1.h"
#include "tests/online/online_fixture.h"

namespace quorvine::testing {
namespace {

enum class TEndCut { None, Before, After };

// A server link with the test's hand in it: the protocol's statements pass
// through Run and RunTogether, and at the At-th of them since Hook (a
// transaction counts as one) the test's action runs; the statement then
// goes on, or is cut before it is sent, or after it took effect (its answer
// lost, the connection still there).
class THookedLink : public TForm2 {
 public:
  void Hook(int at, TEndCut cut, std::function<void()> action) {
    At = at;
    Cut = cut;
    Action = std::move(action);
    Count = 0;
  }
  // The statements since Hook.
  int Statements() const { return Count; }

  TSqlResult Run(const std::string& sql, const TSqlParams& params = {}) override {
    return Through([&] { return TForm2::Run(sql, params); });
  }
  TSqlResult RunTogether(const TSqlWork& work) override {
    return Through([&] { return TForm2::RunTogether(work); });
  }

 private:
  TSqlResult Through(const std::function<TSqlResult()>& statement) {
    if (++Count != At || !Action) return statement();
    const std::function<void()> action = std::exchange(Action, {});
    if (Cut == TEndCut::None) {
      action();
      return statement();
    }
    if (Cut == TEndCut::After) statement();
    action();
    TSqlResult lost;
    lost.Status = TSqlStatus::Lost;
    lost.ErrorCode = SqlFaultLost;
    lost.ErrorText = "cut by the test";
    return lost;
  }

  int At = 0;
  TEndCut Cut = TEndCut::None;
  std::function<void()> Action;
  int Count = 0;
};

// One program: its window, its dialogs and its link.
struct TBoardClient {
  TScriptedDialogs Dialogs;
  std::unique_ptr<TForm1> Form;
  std::unique_ptr<THookedLink> Link;
  QString Name;

  ~TBoardClient() {
    if (Form) Form->ServerLink = nullptr;
  }
};

class GameEndOrderTest : public OnlineTest, public ::testing::WithParamInterface<TEndCut> {
 protected:
  GameEndOrderTest() {
    // Two new accounts for each cell, from one host within the hour.
    Db->Run("UPDATE Promenne SET Hodnota='1000000' WHERE Nazev='RegistraceZaHodinu'");
  }
  // Fresh players at fool's mate: Bob has white and has played f3 and g4,
  // Alice (black, the game's creator) is to mate with d8-h4.
  void Prepare() {
    Alice.reset();
    Bob.reset();
    ASSERT_TRUE(Player(Alice, QStringLiteral("ann")));
    ASSERT_TRUE(Player(Bob, QStringLiteral("bob")));
    Alice->Form->CBBil->setChecked(false);
    Alice->Form->Button3Click();
    ASSERT_EQ(Alice->Form->Session().GameName(), Alice->Name);
    Bob->Form->TRefreshTimer();
    Bob->Form->Button7Click();
    ASSERT_EQ(Bob->Form->Session().GameName(), Alice->Name);
    Alice->Form->TRefreshTimer();
    for (const auto& [from, to] : {std::pair{"f2", "f3"}, {"e7", "e5"}, {"g2", "g4"}}) {
      ASSERT_TRUE(PlayOnTheBoardToMove(*Alice->Form, *Bob->Form, from, to));
    }
  }
  // Alice's presses of the mate, which her board sends and ends the game with.
  void Mate() {
    PressSquare(*Alice->Form, Sq("d8"));
    PressSquare(*Alice->Form, Sq("h4"));
  }
  // Whatever either board still has to do, then the end as it must be:
  // Alice's win with black, Bob's loss with white, once; both players
  // online; the row gone.
  void ExpectCountedOnce() {
    for (TBoardClient* client : {Alice.get(), Bob.get(), Alice.get()}) client->Form->TRefreshTimer();
    EXPECT_EQ(Counters(Alice->Name), "0,1,0,0,0,online");
    EXPECT_EQ(Counters(Bob->Name), "0,0,1,0,0,online");
    EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Hry WHERE JmenoHry=?", {Utf8(Alice->Name)}), 0);
    EXPECT_TRUE(Alice->Form->Session().GameName().isEmpty());
    EXPECT_TRUE(Bob->Form->Session().GameName().isEmpty());
  }
  std::string Counters(const QString& name) {
    return Db->Value(
        "SELECT CONCAT_WS(',',BilVyher,CerVyher,BilProher,CerProher,Remiz,Stav) FROM Players WHERE Jmeno=?",
        {Utf8(name)});
  }

  std::unique_ptr<TBoardClient> Alice, Bob;

 private:
  // A program logged in (registered) under a name of its own for each
  // cell, so that the cells share the database; its timers stopped.
  [[nodiscard]] ::testing::AssertionResult Player(std::unique_ptr<TBoardClient>& client, const QString& prefix) {
    client = std::make_unique<TBoardClient>();
    client->Form = Folder.Open(client->Dialogs, true);
    client->Link = std::make_unique<THookedLink>();
    client->Form->ServerLink = client->Link.get();
    client->Form->show();
    client->Form->CBAnimate->setChecked(false);
    client->Name = prefix + QString::number(++Names);
    return LoginWithoutTimers(*client->Form, client->Name);
  }
  int Names = 0;
};

std::string EndCellName(int statement, TEndCut cut) {
  const char* cuts[] = {"delayed", "cut before it was sent", "cut after it took effect"};
  return "statement " + std::to_string(statement) + " " + cuts[static_cast<int>(cut)];
}

// The players' order: the mate reaches the row, the mover's end waits (the
// server was killed and came back to the receiver first), the receiver
// reads the mate and ends the game, then the mover's end goes on.
TEST_P(GameEndOrderTest, TheReceiversEndBetweenTwoStatementsOfTheMovers) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  Alice->Link->Hook(0, TEndCut::None, {});
  Mate();
  const int statements = Alice->Link->Statements();
  ExpectCountedOnce();
  ASSERT_GT(statements, 2);
  for (int k = 1; k <= statements; ++k) {
    SCOPED_TRACE(EndCellName(k, GetParam()));
    ASSERT_NO_FATAL_FAILURE(Prepare());
    Alice->Link->Hook(k, GetParam(), [&] { Bob->Form->TRefreshTimer(); });
    Mate();
    ExpectCountedOnce();
  }
}

// A secure server without its referee (the players' programs judge) counts
// the receiver's end too: the receiver's own loss, once, in the players'
// order as well.
TEST_P(GameEndOrderTest, WithoutTheServersRefereeTheReceiversEndCountsItsLoss) {
  if (!SecureRun()) GTEST_SKIP() << "an open server has no referee to turn off";
  Db->Run("REPLACE INTO Promenne VALUES ('Rozhodci', 'hraci')");
  ASSERT_NO_FATAL_FAILURE(Prepare());
  Alice->Link->Hook(0, TEndCut::None, {});
  Mate();
  const int statements = Alice->Link->Statements();
  ExpectCountedOnce();
  for (int k = 1; k <= statements; ++k) {
    SCOPED_TRACE(EndCellName(k, GetParam()));
    ASSERT_NO_FATAL_FAILURE(Prepare());
    Alice->Link->Hook(k, GetParam(), [&] { Bob->Form->TRefreshTimer(); });
    Mate();
    ExpectCountedOnce();
  }
}

// The other way round: the mate is on the row, the receiver's board reads
// it, and the mover's end (as the mover's board makes it: the end of the
// game, then back online) comes between two statements of the receiver's.
TEST_P(GameEndOrderTest, TheMoversEndBetweenTwoStatementsOfTheReceivers) {
  const auto mateOnTheRow = [&] {
    const std::string game = Utf8(Alice->Name);
    const std::string previous = Db->Value("SELECT Tah FROM Hry WHERE JmenoHry=?", {game});
    ASSERT_EQ(Alice->Link->Protocol().DeliverMove(game, "339", previous), TMoveDelivery::Written);  // d8-h4
  };
  const auto moversEnd = [&] {
    TOnlineProtocol& mover = Alice->Link->Protocol();
    mover.EndGame(Utf8(Alice->Name), 1, false, TGameEnd::Moved);
    mover.BackOnline();
  };
  ASSERT_NO_FATAL_FAILURE(Prepare());
  ASSERT_NO_FATAL_FAILURE(mateOnTheRow());
  Bob->Link->Hook(0, TEndCut::None, {});
  Bob->Form->TRefreshTimer();
  const int statements = Bob->Link->Statements();
  moversEnd();
  ExpectCountedOnce();
  ASSERT_GT(statements, 2);
  for (int k = 1; k <= statements; ++k) {
    SCOPED_TRACE(EndCellName(k, GetParam()));
    ASSERT_NO_FATAL_FAILURE(Prepare());
    ASSERT_NO_FATAL_FAILURE(mateOnTheRow());
    Bob->Link->Hook(k, GetParam(), moversEnd);
    Bob->Form->TRefreshTimer();
    ExpectCountedOnce();
  }
}

std::string EndCutName(const ::testing::TestParamInfo<TEndCut>& info) {
  const char* names[] = {"delayed", "cut_before", "cut_after"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Cuts, GameEndOrderTest, ::testing::Values(TEndCut::None, TEndCut::Before, TEndCut::After),
                         EndCutName);

}  // namespace
}  // namespace quorvine::testing
