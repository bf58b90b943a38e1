// Accounts of a secure server's open days, as the program logs them in:
// the first login sends the password for the server's referee to check
// against the old hash, and gives the account a new salt and key; the key a
// dump of the open days gives (the hash part of the old hash) never logs
// anybody in; the password never goes in clear to another machine, nor to a
// server that cannot check it. The accounts are rows of the open form that
// the server converts when it first sees them, as it converts an open
// installation (mode_change_test.cpp).
#include "online/password_hash.h"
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
    if (!SecureRun()) GTEST_SKIP() << "runs with the secure databases";
    Db = std::make_unique<TTestDatabase>(TestServer(), Gateway(), QStringLiteral("secure"));
    for (const char* name : {"alice", "bob"}) {
      OldHashes.emplace_back(HashPassword(std::string(name) + "-pw"), std::string(name) + "-pw");
      Db->Run("INSERT INTO Players VALUES (?,?,'offline','CZE-1',CURRENT_TIMESTAMP,0,0,0,0,1)",
              {std::string(name), OldHashes.back().first});
    }
    // What a dump of the open days holds: the hashes, and so the keys of before.
    DumpKey = Db->Value(
        "SELECT LOWER(HEX(FROM_BASE64(CONCAT(SUBSTRING_INDEX(Heslo,'$',-1),'=')))) FROM Players "
        "WHERE Jmeno='alice'");
    ASSERT_EQ(DumpKey.size(), 64u);
    // A holder of Gateway.dat, on a connection of the game's account.
    Holder.Params = Client()->LinkForTests().Params;
    Holder.Connect();
    // The server converts them when it first sees them, as a login does.
    for (const char* name : {"alice", "bob"}) {
      ASSERT_EQ(Holder.Execute(secure::PasswordParams, {std::string(name)}).Rows.at(0).at(0), "") << name;
    }
  }

  QString Gateway() const { return Folder.FilePath(QStringLiteral("Gateway.dat")); }
  std::unique_ptr<TForm2> Client() {
    auto link = std::make_unique<TForm2>();
    link->ReadGateway(Gateway());
    link->ReadServerMode();
    return link;
  }
  TOutcome LogIn(TForm2& link, const std::string& password) {
    return link.Protocol().Login("alice", password, "CZE-1", false);
  }
  // A login as the holder of Gateway.dat makes it, with a key of their choice.
  std::string LoginWithKey(const std::string& key) {
    return Holder.Execute(secure::Login, {"alice", key, "CZE-1", NewRequestId()}).Rows.at(0).at(0);
  }
  // A first login as the program makes it, with the password.
  static TSqlParams FirstLogin(const std::string& name, const std::string& params) {
    return {name, name + "-pw", params, DerivePasswordKey(params, name + "-pw"), "CZE-1", NewRequestId()};
  }
  std::string Params(const std::string& name = "alice") {
    return Db->Value("SELECT Parametry FROM Hesla WHERE Jmeno=?", {name});
  }
  long long OldHashesKept() { return Db->Count("SELECT COUNT(*) FROM StaraHesla"); }
  std::string WrongInARow() { return Db->Value("SELECT Chyby FROM Pokusy WHERE Jmeno='alice'"); }

  TProgramFolder Folder;
  std::unique_ptr<TTestDatabase> Db;
  TSqlLink Holder;
  std::vector<std::pair<std::string, std::string>> OldHashes;
  std::string DumpKey;
};

TEST_F(ConvertedAccounts, TheFirstLoginUpgradesTheAccountAndTheDumpsKeyNeverLogsIn) {
  GiveReferee(*Db, OldHashes);
  auto alice = Client();
  // Another machine named in Gateway.dat (a further host), no encryption:
  // the password stays here. The server would have taken it (the connection
  // comes from its own machine), so the account as it was shows that
  // nothing was sent.
  alice->LinkForTests().Params.MoreHosts = {"192.0.2.1"};
  EXPECT_EQ(LogIn(*alice, "alice-pw"), TOutcome::Withheld);
  EXPECT_EQ(Params(), "");
  EXPECT_EQ(OldHashesKept(), 2);
  alice->LinkForTests().Params.MoreHosts.clear();

  // Before the upgrade: the dump's key and a wrong password are refused,
  // and each counts as a wrong password.
  EXPECT_EQ(LoginWithKey(DumpKey), "");
  EXPECT_EQ(LogIn(*alice, "bob-pw"), TOutcome::Refused);
  EXPECT_EQ(WrongInARow(), "2");
  EXPECT_EQ(OldHashesKept(), 2);

  ASSERT_EQ(LogIn(*alice, "alice-pw"), TOutcome::Done);
  EXPECT_EQ(OldHashesKept(), 1);
  const std::string upgraded = Params();
  EXPECT_TRUE(upgraded.starts_with("$argon2id$v=19$m=")) << upgraded;
  EXPECT_FALSE(OldHashes[0].first.starts_with(upgraded));  // a salt of its own
  EXPECT_EQ(WrongInARow(), "");
  ASSERT_EQ(alice->Protocol().Logout(true), TOutcome::Done);

  // From now on a login as any other: the new key, never the old one.
  EXPECT_EQ(LoginWithKey(DumpKey), "");
  EXPECT_EQ(LogIn(*alice, "alice-pw"), TOutcome::Done);
  EXPECT_EQ(Params(), upgraded);
  EXPECT_EQ(Db->Value("SELECT Remiz FROM Players WHERE Jmeno='alice'"), "1");

  // Bob's first answer is lost: the same call again logs in with the key it
  // gave the account, and ends the session the first try made.
  const TSqlParams call = FirstLogin("bob", NewPasswordParams());
  const std::string first = Holder.Execute(secure::UpgradeLogin, call).Rows.at(0).at(0);
  ASSERT_FALSE(first.empty());
  const std::string again = Holder.Execute(secure::UpgradeLogin, call).Rows.at(0).at(0);
  EXPECT_FALSE(again.empty());
  EXPECT_NE(again, first);
  EXPECT_EQ(Params("bob"), std::get<std::string>(call[2]));
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Relace WHERE Jmeno='bob'"), 1);
}

// Wrong passwords of first logins lock the name out from the host as wrong
// keys do; the right password is then refused unheard, and the account stays
// as it was.
TEST_F(ConvertedAccounts, WrongFirstLoginsLockTheNameOut) {
  GiveReferee(*Db, OldHashes);
  auto alice = Client();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(LogIn(*alice, "guess"), TOutcome::Refused);
  EXPECT_EQ(LoginWithKey(DumpKey), "");
  EXPECT_EQ(LogIn(*alice, "alice-pw"), TOutcome::Refused);
  EXPECT_EQ(WrongInARow(), "5");
  EXPECT_EQ(Params(), "");
  Db->Run("UPDATE Pokusy SET PosledniChyba = CURRENT_TIMESTAMP - INTERVAL 31 SECOND");
  EXPECT_EQ(LogIn(*alice, "alice-pw"), TOutcome::Done);
}

// A server without the referee cannot check the old password: the program
// does not send it and says why; a call made anyway is refused and counts
// nothing. With the row but without the function (a server without the
// plugin), the call is refused the same way, not failed.
TEST_F(ConvertedAccounts, WithoutARefereeThePasswordIsNotSentAndTheAccountWaits) {
  auto alice = Client();
  for (const char* row :
       {"DELETE FROM Promenne WHERE Nazev='Rozhodci'", "REPLACE INTO Promenne VALUES ('Rozhodci', 'hraci')"}) {
    Db->Run(row);
    EXPECT_EQ(LogIn(*alice, "alice-pw"), TOutcome::NoReferee) << row;
    EXPECT_EQ(Holder.Execute(secure::UpgradeLogin, FirstLogin("alice", NewPasswordParams())).Rows.at(0).at(0), "")
        << row;
  }
  if (!RefereeOnServer(*Db)) {
    Db->Run("REPLACE INTO Promenne VALUES ('Rozhodci', 'server')");
    TSqlResult answer;
    ASSERT_NO_THROW(answer = Holder.Execute(secure::UpgradeLogin, FirstLogin("alice", NewPasswordParams())));
    EXPECT_EQ(answer.Rows.at(0).at(0), "");
  }
  EXPECT_EQ(Params(), "");
  EXPECT_EQ(OldHashesKept(), 2);
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Pokusy"), 0);
}

}  // namespace
}  // namespace quorvine::testing
