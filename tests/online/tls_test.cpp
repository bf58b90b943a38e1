// Encrypted connections against a server of the test's own with a
// certificate (db-server.sh --tls) and a Gateway.dat naming its authority
// (db-setup.sh --tls-ca): the right authority gives an encrypted
// connection, a wrong one is refused with its own message, and a server
// without encryption is never talked to in plain text.
#include <gtest/gtest.h>

#include <QProcess>
#include <QPushButton>

#include "shell/tform1.h"
#include "shell/ui_text_slots.h"
#include "tests/online/online_fixture.h"
#include "tests/online/private_server.h"

namespace quorvine::testing {
namespace {

class TlsTest : public PrivateServerTest {
 protected:
  TlsTest() : PrivateServerTest({"--tls"}) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PrivateServerTest::SetUp());
    ServerCa = Server.Dir() + QStringLiteral("/tls/ca.pem");
    Db = MakeDatabase(Gateway());
    Form = Folder.Open(Dialogs, true);
    Link = std::make_unique<TForm2>();
    Form->ServerLink = Link.get();
    Form->show();
  }
  void TearDown() override {
    if (Form) Form->ServerLink = nullptr;
    Link.reset();
    Db.reset();
    PrivateServerTest::TearDown();
  }
  QString Gateway() const { return Folder.FilePath(QStringLiteral("Gateway.dat")); }
  // Sets database db of server up again, encrypted with authority ca,
  // Gateway.dat naming the host with the server's port.
  [[nodiscard]] ::testing::AssertionResult SetUpEncrypted(const QString& ca, const TTestDatabase& db,
                                                          const TServerInfo& server) {
    const int code = RunScript(
        QStringLiteral("db-setup.sh"),
        {"--socket", server.Socket, "--database", QString::fromStdString(db.Name), "--user",
         QString::fromStdString(db.Name), "--gateway", Gateway(), "--tool", QStringLiteral(QUORVINE_GATEWAY_TOOL),
         "--mode", TestMode(), "--host", QStringLiteral("127.0.0.1:") + server.Port, "--tls-ca", ca});
    if (code == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the set-up script failed (exit code " << code << ")";
  }
  // An authority of the test's own, which signed nothing of the server's.
  QString OtherAuthority() {
    const QString ca = Folder.FilePath(QStringLiteral("other-ca.pem"));
    QProcess openssl;
    openssl.start(
        QStringLiteral("openssl"),
        {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1", "-subj",
         "/CN=Another authority", "-keyout", Folder.FilePath(QStringLiteral("other-ca-key.pem")), "-out", ca});
    EXPECT_TRUE(openssl.waitForFinished(30000));
    EXPECT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    return ca;
  }
  // Enters online play as the menu's button does.
  void Enter() {
    Dialogs.Messages.clear();
    Form->Button1Click();
  }

  QString ServerCa;
  TProgramFolder Folder;
  TScriptedDialogs Dialogs;
  std::unique_ptr<TTestDatabase> Db;
  std::unique_ptr<TForm1> Form;
  std::unique_ptr<TForm2> Link;
};

TEST_F(TlsTest, TheServersAuthorityGivesAnEncryptedConnectionAndPlainTextIsRefused) {
  ASSERT_TRUE(SetUpEncrypted(ServerCa, *Db, Server.Info()));
  Enter();
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_EQ(Link->ConnectParams().TlsCa, ServerCa.toStdString());
  const TSqlResult cipher = Link->Run("SHOW STATUS LIKE 'Ssl_cipher';");
  ASSERT_EQ(cipher.Status, TSqlStatus::Ran);
  EXPECT_NE(cipher.Value(0, "Value"), "");
  // The account itself requires encryption over the network: a client
  // that leaves it out (an older one, or a changed Gateway.dat) is refused.
  TSqlLink plain;
  plain.Params = Link->ConnectParams();
  plain.Params.TlsCa.clear();
  try {
    plain.Connect();
    ADD_FAILURE() << "a plain connection of the account";
  } catch (const TSqlError& error) {
    EXPECT_EQ(error.Code, 1045u) << error.what();
  }
}

TEST_F(TlsTest, AWrongAuthorityOrAPlainServerIsRefusedWithItsOwnMessage) {
  const QString other = OtherAuthority();
  // The run's shared server has no certificate: a database of the test's
  // own there, whose account would log in in plain text.
  const TServerInfo plainServer = TestServer();
  TTestDatabase plainDb(plainServer, Folder.FilePath(QStringLiteral("Plain.dat")));
  const struct {
    const char* What;
    QString Ca;
    const TTestDatabase& Db;
    TServerInfo Server;
  } cases[] = {
      {"another authority", other, *Db, Server.Info()},
      {"no file of authorities", Folder.FilePath(QStringLiteral("missing.pem")), *Db, Server.Info()},
      {"a server without encryption", ServerCa, plainDb, plainServer},
  };
  const QString message = Form->UiText(TlsRefusedSlot);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_TRUE(SetUpEncrypted(c.Ca, c.Db, c.Server));
    Enter();
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, message.arg(QString::fromStdString(Link->ConnectErrorText)));
    EXPECT_TRUE(IsTlsError(Link->ConnectErrorCode)) << Link->ConnectErrorCode << " " << Link->ConnectErrorText;
    EXPECT_FALSE(Link->isVisible());  // no reconnect dialog
    // Online play was not entered: the login does not show.
    EXPECT_FALSE(Form->BPrihl->isVisible());
  }
}

}  // namespace
}  // namespace quorvine::testing
