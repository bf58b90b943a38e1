// An open installation with accounts, a running game and chat, turned
// secure by the set-up script: nothing is lost and the same passwords log
// in; a secure installation is never turned back to open.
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
    ASSERT_FALSE(alice->Secure);
    ASSERT_TRUE(alice->Login("alice", "alice-pw", "CZE-1", true));
    ASSERT_TRUE(bob->Login("bob", "bob-pw", "CZE-1", true));
    ASSERT_TRUE(alice->CreateGame("g1", "alice", true, ""));
    ASSERT_TRUE(bob->JoinGame("g1", "bob"));
    ASSERT_TRUE(alice->SendMove("g1", "alice", "5236"));
    ASSERT_TRUE(alice->PostChatLine("alice", "CZE-1", "", "hello"));
    Db->Run("UPDATE Players SET Remiz=3 WHERE Jmeno='bob'");
  }
  const std::string before = Rows();
  ASSERT_EQ(SetUpAgain(QStringLiteral("secure")), 0);
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(Db->Value("SELECT Hodnota FROM Promenne WHERE Nazev='Rezim'"), "secure");
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Players WHERE Heslo<>'' OR Stav<>'offline'"), 0);
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Hesla"), 2);

  auto alice = Client();
  ASSERT_TRUE(alice->Secure);
  EXPECT_FALSE(alice->Login("alice", "bob-pw", "CZE-1", false));
  EXPECT_TRUE(alice->Login("alice", "alice-pw", "CZE-1", false));
  EXPECT_TRUE(Client()->Login("bob", "bob-pw", "CZE-1", false));
  std::array<QString, 5> counters;
  ASSERT_TRUE(alice->ReadPlayerCounters("bob", counters));
  EXPECT_EQ(counters[4], QStringLiteral("3"));

  // Never back to open.
  const std::string secured = Rows();
  EXPECT_NE(SetUpAgain(QStringLiteral("open")), 0);
  EXPECT_EQ(Rows(), secured);
  EXPECT_EQ(Db->Value("SELECT Hodnota FROM Promenne WHERE Nazev='Rezim'"), "secure");
}

}  // namespace
}  // namespace quorvine::testing
