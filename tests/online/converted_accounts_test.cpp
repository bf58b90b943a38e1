// Accounts of an open installation turned secure, as the program logs them
// in: the first login sends the password for the server's referee to check
// against the old hash, and gives the account a new salt and key; the key a
// dump of the open days gives (the hash part of the old hash) never logs
// anybody in; the password never goes in clear to another machine, nor to a
// server that cannot check it.
#include "online/password_key.h"
#include "online/request_id.h"
#include "online/secure_statements.h"
#include "tests/online/online_fixture.h"

namespace quorvine::testing {
namespace {

namespace secure = sql::secure;

class ConvertedAccounts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SecureRun()) GTEST_SKIP() << "runs with the open databases";
    Db = std::make_unique<TTestDatabase>(TestServer(), Gateway(), QStringLiteral("open"));
    for (const char* name : {"alice", "bob"}) {
      auto client = Client();
      ASSERT_TRUE(LogIn(*client, name, QString(name) + "-pw", "CZE-1", true)) << name;
      ASSERT_TRUE(LogOut(*client, true)) << name;
    }
    // What a dump of the open days holds: the hashes, and so the keys of before.
    AliceOldHash = Db->Value("SELECT Heslo FROM Players WHERE Jmeno='alice'");
    DumpKey = Db->Value(
        "SELECT LOWER(HEX(FROM_BASE64(CONCAT(SUBSTRING_INDEX(Heslo,'$',-1),'=')))) FROM Players "
        "WHERE Jmeno='alice'");
    ASSERT_EQ(DumpKey.size(), 64u);
    const QString name = QString::fromStdString(Db->Name);
    ASSERT_EQ(RunScript(QStringLiteral("db-setup.sh"),
                        {"--socket", TestServer().Socket, "--database", name, "--user", name, "--gateway", Gateway(),
                         "--tool", QStringLiteral(QUORVINE_GATEWAY_TOOL), "--mode", "secure"}),
              0);
    // A holder of Gateway.dat, on a connection of the game's account.
    Holder.Params = Client()->LinkForTests().Params;
    Holder.Connect();
  }

  QString Gateway() const { return Folder.FilePath(QStringLiteral("Gateway.dat")); }
  std::unique_ptr<TForm2> Client() {
    auto link = std::make_unique<TForm2>();
    link->ReadGateway(Gateway());
    link->ReadServerMode();
    return link;
  }
  void Referee() { GiveReferee(*Db, {{AliceOldHash, "alice-pw"}}); }
  // A login as the holder of Gateway.dat makes it, with a key of their choice.
  std::string LoginWithKey(const std::string& key) {
    return Holder.Execute(secure::Login, {"alice", key, "CZE-1", NewRequestId()}).Rows.at(0).at(0);
  }
  // Alice's first login as the program makes it, with her password.
  static TSqlParams FirstLogin(const std::string& params) {
    return {"alice", "alice-pw", params, DerivePasswordKey(params, "alice-pw"), "CZE-1", NewRequestId()};
  }
  std::string Params() { return Db->Value("SELECT Parametry FROM Hesla WHERE Jmeno='alice'"); }
  long long OldHashes() { return Db->Count("SELECT COUNT(*) FROM StaraHesla"); }
  std::string WrongInARow() { return Db->Value("SELECT Chyby FROM Pokusy WHERE Jmeno='alice'"); }

  TProgramFolder Folder;
  std::unique_ptr<TTestDatabase> Db;
  TSqlLink Holder;
  std::string AliceOldHash, DumpKey;
};

TEST_F(ConvertedAccounts, TheFirstLoginUpgradesTheAccountAndTheDumpsKeyNeverLogsIn) {
  Referee();
  ASSERT_EQ(OldHashes(), 2);
  ASSERT_EQ(Params(), "");
  // Before the upgrade: the dump's key and a wrong password are refused,
  // and each counts as a wrong password.
  EXPECT_EQ(LoginWithKey(DumpKey), "");
  auto alice = Client();
  EXPECT_EQ(alice->Protocol().Login("alice", "bob-pw", "CZE-1", false), TOutcome::Refused);
  EXPECT_EQ(WrongInARow(), "2");
  EXPECT_EQ(OldHashes(), 2);

  ASSERT_EQ(alice->Protocol().Login("alice", "alice-pw", "CZE-1", false), TOutcome::Done);
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM StaraHesla WHERE Jmeno='alice'"), 0);
  const std::string upgraded = Params();
  EXPECT_TRUE(upgraded.starts_with("$argon2id$v=19$m=")) << upgraded;
  EXPECT_FALSE(AliceOldHash.starts_with(upgraded));  // a salt of its own
  EXPECT_EQ(WrongInARow(), "");
  ASSERT_EQ(alice->Protocol().Logout(true), TOutcome::Done);

  // From now on a login as any other: the new key, never the old one.
  EXPECT_EQ(LoginWithKey(DumpKey), "");
  EXPECT_EQ(alice->Protocol().Login("alice", "alice-pw", "CZE-1", false), TOutcome::Done);
  EXPECT_EQ(Params(), upgraded);
  EXPECT_EQ(Db->Value("SELECT Stav FROM Players WHERE Jmeno='alice'"), "online");
}

// Wrong passwords of first logins lock the name out from the host as wrong
// keys do; the right password is then refused unheard, and the account stays
// as it was.
TEST_F(ConvertedAccounts, WrongFirstLoginsLockTheNameOut) {
  Referee();
  auto alice = Client();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(alice->Protocol().Login("alice", "guess", "CZE-1", false), TOutcome::Refused);
  EXPECT_EQ(LoginWithKey(DumpKey), "");
  EXPECT_EQ(alice->Protocol().Login("alice", "alice-pw", "CZE-1", false), TOutcome::Refused);
  EXPECT_EQ(WrongInARow(), "5");
  EXPECT_EQ(Params(), "");
  Db->Run("UPDATE Pokusy SET PosledniChyba = CURRENT_TIMESTAMP - INTERVAL 31 SECOND");
  EXPECT_EQ(alice->Protocol().Login("alice", "alice-pw", "CZE-1", false), TOutcome::Done);
}

// The first login's answer lost: the same call again logs in with the key
// it gave the account, and ends the session the first try made.
TEST_F(ConvertedAccounts, AFirstLoginRepeatedAfterItsAnswerWasLostLogsIn) {
  Referee();
  const std::string params = NewPasswordParams();
  const TSqlParams call = FirstLogin(params);
  const std::string first = Holder.Execute(secure::UpgradeLogin, call).Rows.at(0).at(0);
  ASSERT_FALSE(first.empty());
  const std::string again = Holder.Execute(secure::UpgradeLogin, call).Rows.at(0).at(0);
  EXPECT_FALSE(again.empty());
  EXPECT_NE(again, first);
  EXPECT_EQ(Params(), params);
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Relace WHERE Jmeno='alice'"), 1);
}

// A server without the referee cannot check the old password: the program
// does not send it and says why; a call made anyway is refused and counts
// nothing. With the row but without the function (the plugin gone), the
// call is refused the same way, not failed.
TEST_F(ConvertedAccounts, WithoutARefereeThePasswordIsNotSentAndTheAccountWaits) {
  auto alice = Client();
  for (const char* row :
       {"DELETE FROM Promenne WHERE Nazev='Rozhodci'", "REPLACE INTO Promenne VALUES ('Rozhodci', 'hraci')"}) {
    Db->Run(row);
    EXPECT_EQ(alice->Protocol().Login("alice", "alice-pw", "CZE-1", false), TOutcome::NoReferee) << row;
    EXPECT_EQ(Holder.Execute(secure::UpgradeLogin, FirstLogin(NewPasswordParams())).Rows.at(0).at(0), "") << row;
  }
  if (!RefereeOnServer(*Db)) {
    Db->Run("REPLACE INTO Promenne VALUES ('Rozhodci', 'server')");
    TSqlResult answer;
    ASSERT_NO_THROW(answer = Holder.Execute(secure::UpgradeLogin, FirstLogin(NewPasswordParams())));
    EXPECT_EQ(answer.Rows.at(0).at(0), "");
  }
  EXPECT_EQ(Params(), "");
  EXPECT_EQ(OldHashes(), 2);
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Pokusy"), 0);
}

// Gateway.dat names another machine (as a further host) and no encryption:
// the password stays in the program. The server would have taken it (the
// connection comes from its own machine), so the account unchanged shows
// that nothing was sent.
TEST_F(ConvertedAccounts, ThePasswordNeverGoesInClearToAnotherMachine) {
  Referee();
  auto alice = Client();
  alice->LinkForTests().Params.MoreHosts = {"192.0.2.1"};
  EXPECT_EQ(alice->Protocol().Login("alice", "alice-pw", "CZE-1", false), TOutcome::Withheld);
  EXPECT_EQ(Params(), "");
  EXPECT_EQ(OldHashes(), 2);
  EXPECT_EQ(Db->Value("SELECT Stav FROM Players WHERE Jmeno='alice'"), "offline");
}

}  // namespace
}  // namespace quorvine::testing
