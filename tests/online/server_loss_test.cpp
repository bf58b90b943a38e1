// Two clients on a server of the test's own that goes away in the middle:
// stopped and started again, or frozen (SIGSTOP) and let go. The window
// keeps running, nothing is decided on statements that did not answer, and
// the game goes on once the server is back.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <vector>

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "kit/owner_drawn_list.h"
#include "kit/paint_box.h"
#include "kit/panel.h"
#include "online/gateway_file.h"
#include "shell/ui_text_slots.h"
#include "tests/online/online_fixture.h"
#include "tests/online/private_server.h"
#include "tests/support/wait_until.h"

namespace quorvine::testing {
namespace {

// The state letter in a stat file of /proc: 'T' when stopped.
char StateIn(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return '?';
  const QByteArray stat = file.readAll();
  const qsizetype end = stat.lastIndexOf(')');
  return end >= 0 && end + 2 < stat.size() ? stat[end + 2] : '?';
}

// Whether every thread of a process has stopped (a stop signal reaches each
// of them in turn).
bool EveryThreadStopped(pid_t pid) {
  const QString tasks = QStringLiteral("/proc/%1/task/").arg(pid);
  const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& thread : threads) {
    if (StateIn(tasks + thread + QStringLiteral("/stat")) != 'T') return false;
  }
  return !threads.isEmpty();
}

// Adds a "timeout=" line to the Gateway.dat at path: the seconds its
// links wait for an answer.
void SetReadTimeout(const QString& path, int seconds) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  std::vector<std::string> lines = DecodeGateway(file.readAll().toStdString());
  lines.push_back(GatewayTimeoutPrefix + std::to_string(seconds));
  ASSERT_TRUE(file.resize(0));
  file.write(QByteArray::fromStdString(EncodeGateway(lines)));
}

// Freezes a process, and lets it go again at the latest when it ends.
class TFrozen {
 public:
  explicit TFrozen(pid_t pid) : Pid(pid) {
    if (Pid > 0) ::kill(Pid, SIGSTOP);
  }
  ~TFrozen() { Release(); }
  // Waits (at most 5 s) until the process is stopped: the signal takes a
  // moment, in which a statement sent at once may still be answered.
  [[nodiscard]] ::testing::AssertionResult Stopped() const {
    return WaitUntil([&] { return EveryThreadStopped(Pid); }, std::chrono::seconds(5),
                     "the process " + std::to_string(Pid) + " to be frozen");
  }
  void Release() {
    if (Pid > 0) ::kill(Pid, SIGCONT);
    Pid = 0;
  }

 private:
  pid_t Pid;
};

class ServerLossTest : public PrivateServerTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PrivateServerTest::SetUp());
    Db = MakeDatabase(Folder.FilePath(QStringLiteral("Gateway.dat")), Mode());
    Alice = Open(AliceDialogs, AliceLink);
    Bob = Open(BobDialogs, BobLink);
  }
  // The mode of the test's database.
  virtual QString Mode() const { return TestMode(); }
  void TearDown() override {
    for (TForm1* form : {Alice.get(), Bob.get()}) {
      if (form) form->ServerLink = nullptr;
    }
    AliceLink.reset();
    BobLink.reset();
    Db.reset();
    PrivateServerTest::TearDown();
  }

  std::unique_ptr<TForm1> Open(TScriptedDialogs& dialogs, std::unique_ptr<TForm2>& link) {
    std::unique_ptr<TForm1> form = Folder.Open(dialogs, true);
    link = std::make_unique<TForm2>();
    form->ServerLink = link.get();
    form->CBAnimate->setChecked(false);
    form->show();
    return form;
  }
  void Press(TForm1& form, int square) { PressSquare(form, square); }
  // Alice creates a game with white, Bob joins it, Alice comes to the board.
  [[nodiscard]] ::testing::AssertionResult StartGame() {
    for (auto [form, name] : {std::pair{Alice.get(), "alice"}, std::pair{Bob.get(), "bob"}}) {
      auto loggedIn = LoginWithoutTimers(*form, QString::fromLatin1(name));
      if (!loggedIn) return loggedIn;
    }
    Alice->Button3Click();
    Bob->Button7Click();
    Alice->TRefreshTimer();
    if (Bob->Session().GameName() != QStringLiteral("alice"))
      return ::testing::AssertionFailure() << "the game not joined";
    if (Alice->POnline->isVisible()) return ::testing::AssertionFailure() << "the creator not at the board";
    return ::testing::AssertionSuccess();
  }
  std::string Value(const std::string& sql) {
    Db->Admin.Connect();  // the root's link may have been cut with the server
    return Db->Value(sql);
  }

  TProgramFolder Folder;
  TScriptedDialogs AliceDialogs, BobDialogs;
  std::unique_ptr<TTestDatabase> Db;
  std::unique_ptr<TForm1> Alice, Bob;
  std::unique_ptr<TForm2> AliceLink, BobLink;
};

TEST_F(ServerLossTest, WhileTheDialogIsUpNothingIsDecidedAndTheMoveGoesOnceTheServerIsBack) {
  ASSERT_TRUE(StartGame());
  ASSERT_TRUE(Server.Stop());
  bool dialogUp = false;
  // The timers fire while the dialog is up; the server comes back later.
  QTimer::singleShot(1000, AliceLink.get(), [&] {
    dialogUp = AliceLink->isVisible();
    Alice->TRefreshTimer();
    Alice->Timer2Timer();
    EXPECT_TRUE(Server.Restart());
  });
  Press(*Alice, Sq("e2"));
  Press(*Alice, Sq("e4"));
  EXPECT_TRUE(dialogUp);
  EXPECT_FALSE(AliceLink->isVisible());
  EXPECT_EQ(Alice->Session().GameName(), QStringLiteral("alice"));
  EXPECT_FALSE(Alice->Game().GameOver());
  EXPECT_FALSE(Alice->POnline->isVisible());
  EXPECT_TRUE(AliceDialogs.Messages.empty());
  EXPECT_EQ(Value("SELECT CONCAT(Tah,ANaTahu) FROM Hry"), "52360");
  EXPECT_EQ(Value("SELECT GROUP_CONCAT(Stav) FROM Players"), "hraje,hraje");

  // Bob's link finds its connection gone, makes it again, and the move
  // arrives; the game goes on.
  Bob->TRefreshTimer();
  Bob->TRefreshTimer();
  EXPECT_EQ(Bob->Game().Board().GamePly, 1);
  EXPECT_TRUE(Bob->PB->isEnabled());
  Press(*Bob, Sq("e7"));
  Press(*Bob, Sq("e5"));
  Alice->TRefreshTimer();
  EXPECT_EQ(Alice->Game().Board().PositionKey, Bob->Game().Board().PositionKey);
  EXPECT_TRUE(Alice->PB->isEnabled());
}

TEST_F(ServerLossTest, AFrozenServerLeavesTheWindowLiveAndTheDialogTakesOver) {
  ASSERT_TRUE(LoginWithoutTimers(*Alice, QStringLiteral("alice")));
  ASSERT_TRUE(LoginWithoutTimers(*Bob, QStringLiteral("bob")));
  Alice->TRefreshTimer();
  ASSERT_EQ(Alice->LBUziv->count(), 2);
  const pid_t server = Server.Pid();
  TFrozen frozen(server);
  ASSERT_TRUE(frozen.Stopped());
  QElapsedTimer clock;
  clock.start();
  int ticks = 0;
  qint64 dialogAt = -1;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    ++ticks;
    if (dialogAt < 0 && AliceLink->isVisible()) dialogAt = clock.elapsed();
  });
  ticker.start(100);
  QTimer::singleShot(7000, AliceLink.get(), [&] { frozen.Release(); });
  Alice->TRefreshTimer();
  ticker.stop();
  // The loop ran all the while (about 70 ticks), the dialog came within
  // about 5 s and went with the answer.
  EXPECT_GE(ticks, 50);
  EXPECT_GE(dialogAt, 3500);
  EXPECT_LE(dialogAt, 5500);
  EXPECT_FALSE(AliceLink->isVisible());
  EXPECT_TRUE(Alice->isEnabled());
  EXPECT_EQ(Alice->Session().UserName(), QStringLiteral("alice"));
  Alice->TRefreshTimer();
  EXPECT_EQ(Alice->LBUziv->count(), 2);
}

TEST_F(ServerLossTest, AServerThatWasNeverReachedIsToldAsSuch) {
  // Frozen: the connection is given up after its timeout, the window
  // painted meanwhile.
  {
    TFrozen frozen(Server.Pid());
    ASSERT_TRUE(frozen.Stopped());
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(100);
    Alice->Button1Click();
    EXPECT_GE(ticks, 30);
  }
  // Stopped: refused at once.
  ASSERT_TRUE(Server.Stop());
  Alice->Button1Click();
  ASSERT_EQ(AliceDialogs.Messages.size(), 2u);
  for (const TShownMessage& message : AliceDialogs.Messages) {
    EXPECT_EQ(message.Text, Alice->UiText(ServerUnreachableSlot));
  }
  EXPECT_FALSE(AliceLink->isVisible());
  EXPECT_TRUE(Alice->isEnabled());
  EXPECT_FALSE(Alice->BPrihl->isVisible());  // the login step is not shown
  // Once the server is there, entering works.
  ASSERT_TRUE(Server.Restart());
  Alice->Button1Click();
  EXPECT_TRUE(Alice->BPrihl->isVisible());
}

// A few cells of the steps cut off in the middle with a real server: killed
// (SIGKILL) as the mating move goes out and started again a moment later,
// and frozen past the links' read timeout (3 s here) while a join is sent,
// so that the join takes effect after the program gave it up. In both
// modes.
class ServerLossCells : public ServerLossTest, public ::testing::WithParamInterface<const char*> {
 protected:
  QString Mode() const override { return QString::fromLatin1(GetParam()); }
  std::string Counters(const char* name) {
    Db->Admin.Connect();
    return Db->Value(
        "SELECT CONCAT_WS(',',BilVyher,CerVyher,BilProher,CerProher,Remiz,Stav) FROM Players WHERE Jmeno=?",
        {std::string(name)});
  }
  [[nodiscard]] ::testing::AssertionResult Play(const char* from, const char* to) {
    return PlayOnTheBoardToMove(*Alice, *Bob, from, to);
  }
};

TEST_P(ServerLossCells, AMateWhileTheServerIsKilledCountsOnceWhenItIsBack) {
  ASSERT_TRUE(StartGame());
  for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{
           {"e2", "e4"}, {"e7", "e5"}, {"f1", "c4"}, {"b8", "c6"}, {"d1", "h5"}, {"g8", "f6"}}) {
    ASSERT_TRUE(Play(from, to));
  }
  ASSERT_TRUE(Server.Kill());
  QTimer::singleShot(1500, AliceLink.get(), [&] { EXPECT_TRUE(Server.Restart()); });
  Press(*Alice, Sq("h5"));
  Press(*Alice, Sq("f7"));  // mate
  EXPECT_TRUE(Alice->Game().GameOver() || Alice->Session().GameName().isEmpty());
  Bob->TRefreshTimer();
  Bob->TRefreshTimer();
  Alice->TRefreshTimer();
  EXPECT_EQ(Counters("alice"), "1,0,0,0,0,online");
  EXPECT_EQ(Counters("bob"), "0,0,0,1,0,online");
  EXPECT_TRUE(Alice->Session().GameName().isEmpty());
  EXPECT_TRUE(Bob->Session().GameName().isEmpty());
}

TEST_P(ServerLossCells, AJoinThatTakesEffectAfterTheProgramGaveItUpIsTakenAsDone) {
  ASSERT_NO_FATAL_FAILURE(SetReadTimeout(Folder.FilePath(QStringLiteral("Gateway.dat")), 3));
  ASSERT_TRUE(LoginWithoutTimers(*Alice, QStringLiteral("alice")));
  ASSERT_TRUE(LoginWithoutTimers(*Bob, QStringLiteral("bob")));
  Alice->Button3Click();
  ASSERT_EQ(Alice->Session().GameName(), QStringLiteral("alice"));
  const TSqlResult connectionBefore = BobLink->Run("SELECT CONNECTION_ID();");
  ASSERT_TRUE(connectionBefore.Ran());
  TFrozen frozen(Server.Pid());
  ASSERT_TRUE(frozen.Stopped());
  // 8 s: past the read timeout; the join waits in the server's socket and
  // runs when the server goes on.
  QTimer::singleShot(8000, AliceLink.get(), [&] { frozen.Release(); });
  EXPECT_EQ(BobLink->Protocol().JoinGame("alice"), TOutcome::Done);
  // The link gave the connection up and made a new one.
  EXPECT_NE(BobLink->Run("SELECT CONNECTION_ID();").Rows, connectionBefore.Rows);
  EXPECT_EQ(Counters("bob"), "0,0,0,0,0,hraje");
  EXPECT_EQ(Counters("alice"), "0,0,0,0,0,hraje");
  Db->Admin.Connect();
  EXPECT_EQ(Db->Value("SELECT CONCAT(Stav,'/',BJmeno) FROM Hry"), "hraje/bob");
  // The creator's board opens and the game goes on.
  Alice->TRefreshTimer();
  EXPECT_FALSE(Alice->POnline->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Modes, ServerLossCells, ::testing::Values("open", "secure"));

}  // namespace
}  // namespace quorvine::testing
