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
#include "tests/online/private_server.h"

namespace quorvine::testing {
namespace {

// Each test gets a server of its own, a database on it whose Gateway.dat lies in the program
// folder, and a shown main window using a TForm2 as its ServerLink.
class ReconnectTest : public PrivateServerTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PrivateServerTest::SetUp());
    Db = MakeDatabase(Folder.FilePath(QStringLiteral("Gateway.dat")));
    Form = Folder.Open(Dialogs, true);
    Link = std::make_unique<TForm2>();
    Form->ServerLink = Link.get();
    Form->show();
  }
  void TearDown() override {
    // The window's pointer is cleared before the link is destroyed, and the database is dropped
    // before the base class stops the server.
    if (Form) Form->ServerLink = nullptr;
    Link.reset();
    Db.reset();
    PrivateServerTest::TearDown();
  }
  long long Lines(const std::string& text) { return Db->Count("SELECT COUNT(*) FROM Chat WHERE Co=?", {text}); }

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
  ASSERT_EQ(Form->Session().UserName(), QStringLiteral("ann"));
  ASSERT_TRUE(Server.Stop());

  const std::string insert = R"(INSERT INTO Chat VALUES (CURRENT_TIMESTAMP,"r","","ann",?);)";
  bool dialogSeen = false, windowDisabled = false, timerRunning = false;
  std::int64_t whileUp = 0;
  // The callback has to run while the Run below is still waiting in the dialog; it checks the
  // dialog's state, asks for a second statement, then restarts the server so that the dialog can
  // close.
  QTimer::singleShot(500, Link.get(), [&] {
    dialogSeen = Link->isVisible() && Link->isEnabled();
    windowDisabled = !Form->isEnabled();
    timerRunning = Link->Timer1->isActive() && Link->Timer1->interval() == 300000;
    // A statement asked for meanwhile is not run.
    whileUp = Link->Run(insert, {"while the dialog is up"}).RowsAffected;
    EXPECT_TRUE(Server.Restart());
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
  // The zero counts show that neither the failed statement nor the one asked for during the dialog
  // was sent again after the reconnect.
  EXPECT_EQ(count("failed"), 0);
  EXPECT_EQ(count("while the dialog is up"), 0);
  EXPECT_EQ(count("next"), 1);
  // The client carries on: the refresh and the logout work.
  Form->TRefreshTimer();
  Form->BOdhlClick();
}

// Runs the probe with the offscreen platform, so no display is needed; the exit code together with
// "dialog shown" proves the dialog ended the process, not main's final return 0.
void ExpectProbeEnds(const QString& mode) {
  QProcess probe;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  probe.setProcessEnvironment(environment);
  probe.start(QStringLiteral(QUORVINE_RECONNECT_PROBE), {mode});
  ASSERT_TRUE(probe.waitForFinished(20000)) << "the probe did not end within 20 s";
  EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(probe.exitCode(), ReconnectQuitExitCode);
  EXPECT_TRUE(probe.readAllStandardOutput().contains("dialog shown"));
}

TEST(ReconnectDialog, TheQuitButtonEndsTheProcess) {
  ASSERT_NO_FATAL_FAILURE(ExpectProbeEnds(QStringLiteral("button")));
}

TEST(ReconnectDialog, TheCountdownEndsTheProcess) {
  ASSERT_NO_FATAL_FAILURE(ExpectProbeEnds(QStringLiteral("countdown")));
}

}  // namespace
}  // namespace quorvine::testing
