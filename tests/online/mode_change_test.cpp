// An open installation with accounts, a running game and chat, turned
// secure by the set-up script: nothing is lost and the same passwords log
// in (the server's referee checks them once); a secure installation is
// never turned back to open.
#include "tests/online/online_fixture.h"

namespace quorvine::testing {
namespace {

class ModeChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SecureRun()) GTEST_SKIP() << "runs with the open databases";
    Db = std::make_unique<TTestDatabase>(TestServer(), Gateway(), QStringLiteral("open"));
  }

  QString Gateway() const { return Folder.FilePath(QStringLiteral("Gateway.dat")); }
  int SetUpAgain(const QString& mode) {
    const QString name = QString::fromStdString(Db->Name);
    return RunScript(QStringLiteral("db-setup.sh"),
                     {"--socket", TestServer().Socket, "--database", name, "--user", name, "--gateway", Gateway(),
                      "--tool", QStringLiteral(QUORVINE_GATEWAY_TOOL), "--mode", mode});
  }
  std::unique_ptr<TForm2> Client() {
    auto link = std::make_unique<TForm2>();
    link->ReadGateway(Gateway());
    link->ReadServerMode();
    return link;
  }
  // Everything but the password column, which moves.
  std::string Rows() {
    std::string all;
    for (const char* sql : {"SELECT Jmeno,Kde,BilVyher,CerVyher,BilProher,CerProher,Remiz FROM Players ORDER BY 1",
                            "SELECT JmenoHry,Stav,AJmeno,ANaTahu,BJmeno,Tah FROM Hry ORDER BY 1",
                            "SELECT Mistnost,Opt,Kdo,Co FROM Chat ORDER BY 4"}) {
      for (const auto& row : Db->Run(sql).Rows) {
        for (const std::string& field : row) all += field + '|';
        all += '\n';
      }
    }
    return all;
  }

  TProgramFolder Folder;
  std::unique_ptr<TTestDatabase> Db;
};

TEST_F(ModeChangeTest, AnOpenInstallationTurnedSecureKeepsEverything) {
  {
    auto alice = Client(), bob = Client();
    ASSERT_FALSE(alice->Secure());
    TOnlineProtocol& a = alice->Protocol();
    TOnlineProtocol& b = bob->Protocol();
    ASSERT_EQ(a.Login("alice", "alice-pw", "CZE-1", true), TOutcome::Done);
    ASSERT_EQ(b.Login("bob", "bob-pw", "CZE-1", true), TOutcome::Done);
    ASSERT_EQ(a.CreateGame("g1", true, ""), TOutcome::Done);
    ASSERT_EQ(b.JoinGame("g1"), TOutcome::Done);
    ASSERT_EQ(a.DeliverMove("g1", "5236", "ZACATEK"), TMoveDelivery::Written);
    ASSERT_EQ(a.PostChat("CZE-1", "", "hello"), TOutcome::Done);
    Db->Run("UPDATE Players SET Remiz=3 WHERE Jmeno='bob'");
  }
  const std::string before = Rows();
  const std::vector<std::pair<std::string, std::string>> hashes = {
      {Db->Value("SELECT Heslo FROM Players WHERE Jmeno='alice'"), "alice-pw"},
      {Db->Value("SELECT Heslo FROM Players WHERE Jmeno='bob'"), "bob-pw"}};
  ASSERT_EQ(SetUpAgain(QStringLiteral("secure")), 0);
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(Db->Value("SELECT Hodnota FROM Promenne WHERE Nazev='Rezim'"), "secure");
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Players WHERE Heslo<>'' OR Stav<>'offline'"), 0);
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Hesla"), 2);

  GiveReferee(*Db, hashes);
  auto alice = Client();
  ASSERT_TRUE(alice->Secure());
  EXPECT_EQ(alice->Protocol().Login("alice", "bob-pw", "CZE-1", false), TOutcome::Refused);
  EXPECT_EQ(alice->Protocol().Login("alice", "alice-pw", "CZE-1", false), TOutcome::Done);
  EXPECT_EQ(Client()->Protocol().Login("bob", "bob-pw", "CZE-1", false), TOutcome::Done);
  const auto counters = alice->Protocol().Counters("bob");
  ASSERT_TRUE(counters.Value);
  EXPECT_EQ((*counters.Value)[4], "3");

  // Never back to open.
  const std::string secured = Rows();
  EXPECT_NE(SetUpAgain(QStringLiteral("open")), 0);
  EXPECT_EQ(Rows(), secured);
  EXPECT_EQ(Db->Value("SELECT Hodnota FROM Promenne WHERE Nazev='Rezim'"), "secure");
}

}  // namespace
}  // namespace quorvine::testing
