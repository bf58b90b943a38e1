// The reconnect dialog for real: a server of the test's own is stopped
// while a user is logged in and started again; and, in child processes, the
// dialog's button and its countdown ending the process.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include "tests/online/online_fixture.h"

namespace quorvine::testing {
namespace {

const QString ServerDir = QStringLiteral(QUORVINE_RECONNECT_DB_DIR);

class ReconnectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RunScript(QStringLiteral("db-server.sh"), {"start", ServerDir}), 0);
    Server = ReadServerInfo(ServerDir);
    // Read by the client library when it starts, before the first link.
    qputenv("MYSQL_TCP_PORT", Server.Port.toUtf8());
    Db = std::make_unique<TTestDatabase>(Server, Folder.FilePath(QStringLiteral("Gateway.dat")));
    Form = Folder.Open(Dialogs, true);
    Link = std::make_unique<TForm2>();
    Form->ServerLink = Link.get();
    Form->show();
  }
  void TearDown() override {
    Form->ServerLink = nullptr;
    Link.reset();
    Db.reset();
    RunScript(QStringLiteral("db-server.sh"), {"stop", ServerDir});
  }
  long long Lines(const std::string& text) {
    return Db->Count("SELECT COUNT(*) FROM Chat WHERE Co=?", {text});
  }

  TServerInfo Server;
  TProgramFolder Folder;
  TScriptedDialogs Dialogs;
  std::unique_ptr<TTestDatabase> Db;
  std::unique_ptr<TForm1> Form;
  std::unique_ptr<TForm2> Link;
};

TEST_F(ReconnectTest, AStoppedServerIsWaitedForAndTheFailedStatementNotRepeated) {
  Form->Button1Click();
  Form->EName->setText(QStringLiteral("ann"));
  Form->EPass->setText(QStringLiteral("pw"));
  Form->CBNovyUcet->setChecked(true);
  Form->BPrihlClick();
  ASSERT_EQ(Form->UserName, QStringLiteral("ann"));
  ASSERT_EQ(RunScript(QStringLiteral("db-server.sh"), {"stop", ServerDir}), 0);

  const std::string insert = R"(INSERT INTO Chat VALUES (CURRENT_TIMESTAMP,"r","","ann",?);)";
  bool dialogSeen = false, windowDisabled = false, timerRunning = false;
  std::int64_t whileUp = 0;
  QTimer::singleShot(500, Link.get(), [&] {
    dialogSeen = Link->isVisible() && Link->isEnabled();
    windowDisabled = !Form->isEnabled();
    timerRunning = Link->Timer1->isActive() && Link->Timer1->interval() == 300000;
    // A statement asked for meanwhile is not run.
    whileUp = Link->Run(insert, {"while the dialog is up"}).RowsAffected;
    RunScript(QStringLiteral("db-server.sh"), {"start", ServerDir, Server.Port});
  });
  const TSqlResult failed = Link->Run(insert, {"failed"});
  EXPECT_TRUE(dialogSeen);
  EXPECT_TRUE(windowDisabled);
  EXPECT_TRUE(timerRunning);
  EXPECT_EQ(whileUp, -1);
  EXPECT_EQ(failed.RowsAffected, -1);
  EXPECT_FALSE(Link->isVisible());
  EXPECT_TRUE(Form->isEnabled());
  EXPECT_FALSE(Link->Timer1->isActive());

  EXPECT_EQ(Link->Run(insert, {"next"}).RowsAffected, 1);
  Db->Admin.Connect();  // the root's link was cut with the server
  const auto count = [&](const std::string& text) { return Lines(text); };
  EXPECT_EQ(count("failed"), 0);
  EXPECT_EQ(count("while the dialog is up"), 0);
  EXPECT_EQ(count("next"), 1);
  // The client carries on: the refresh and the logout work.
  Form->TRefreshTimer();
  Form->BOdhlClick();
}

void ExpectProbeEnds(const QString& mode) {
  QProcess probe;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("MYSQL_TCP_PORT"), QStringLiteral("1"));  // nobody listens
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  probe.setProcessEnvironment(environment);
  probe.start(QStringLiteral(QUORVINE_RECONNECT_PROBE), {mode});
  ASSERT_TRUE(probe.waitForFinished(20000));
  EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(probe.exitCode(), ReconnectQuitExitCode);
  EXPECT_TRUE(probe.readAllStandardOutput().contains("dialog shown"));
}

TEST(ReconnectDialog, TheQuitButtonEndsTheProcess) { ExpectProbeEnds(QStringLiteral("button")); }

TEST(ReconnectDialog, TheCountdownEndsTheProcess) { ExpectProbeEnds(QStringLiteral("countdown")); }

}  // namespace
}  // namespace quorvine::testing
