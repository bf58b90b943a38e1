// Logging in and out, presence and housekeeping on the server link.
#include <sodium.h>

#include <QFile>
#include <QCheckBox>
#include <chrono>

#include "online/password_hash.h"
#include "online/password_key.h"
#include "online/request_id.h"
#include "online/secure_statements.h"
#include <QLineEdit>
#include <QPlainTextEdit>

#include "kit/panel.h"
#include "shell/ui_text_slots.h"
#include "tests/online/online_fixture.h"
#include "tests/support/wait_until.h"

namespace quorvine::testing {
namespace {

class AccountsTest : public OnlineTest {
 protected:
  // A player row with the password "pw", as the server's mode keeps it;
  // lastSeen in minutes before now.
  void AddPlayer(const std::string& name, const std::string& state, int lastSeen, int draws = 0) {
    Db->Run(R"(INSERT INTO Players VALUES (?,?,?,"CZE-1",CURRENT_TIMESTAMP - INTERVAL ? MINUTE,0,0,0,0,?))",
            {name, Link->Secure() ? std::string() : HashPassword("pw"), state, std::int64_t{lastSeen},
             std::int64_t{draws}});
    if (!Link->Secure()) return;
    const std::string params = NewPasswordParams();
    Db->Run("INSERT INTO Hesla (Jmeno, Parametry, Otisk) VALUES (?, ?, UNHEX(SHA2(UNHEX(?), 256)))",
            {name, params, DerivePasswordKey(params, "pw")});
  }
  void AddGame(const std::string& game, const std::string& state, const std::string& a, const std::string& b,
               int age = 0) {
    Db->Run(R"(INSERT INTO Hry VALUES (?,?,?,1,?,"ZACATEK",CURRENT_TIMESTAMP - INTERVAL ? MINUTE))",
            {game, state, a, b, std::int64_t{age}});
  }
  std::string State(const std::string& name) { return Db->Value("SELECT Stav FROM Players WHERE Jmeno=?", {name}); }
  long long Games() { return Db->Count("SELECT COUNT(*) FROM Hry"); }
};

TEST_F(AccountsTest, RegistrationStoresAHashAndRefusesATakenName) {
  EXPECT_FALSE(LogIn(*Link, "ann", "secret", "CZE-1", false));  // a new name needs the box ticked
  ASSERT_TRUE(LogIn(*Link, "ann", "secret", "CZE-1", true));
  if (Link->Secure()) {
    // Only the salt and limits and a digest of the derived key are kept.
    EXPECT_EQ(Db->Value("SELECT Heslo FROM Players"), "");
    const auto secret = Db->Run("SELECT Parametry,LENGTH(Otisk) FROM Hesla WHERE Jmeno='ann'");
    ASSERT_EQ(secret.Rows.size(), 1u);
    EXPECT_EQ(secret.Rows[0][0].rfind("$argon2id$v=19$", 0), 0u);
    EXPECT_EQ(secret.Rows[0][1], "32");
    Db->Run(R"(UPDATE Players SET Stav="offline")");
    EXPECT_FALSE(LogIn(*Link, "ann", "other", "CZE-1", true));
    return;
  }
  const auto row = Db->Run("SELECT Heslo,Stav,Kde,BilVyher+CerVyher+BilProher+CerProher+Remiz FROM Players");
  ASSERT_EQ(row.Rows.size(), 1u);
  EXPECT_NE(row.Rows[0][0].find("$argon2id$"), std::string::npos);
  EXPECT_EQ(row.Rows[0][0].find("secret"), std::string::npos);
  EXPECT_EQ(row.Rows[0][1], "online");
  EXPECT_EQ(row.Rows[0][2], "CZE-1");
  EXPECT_EQ(row.Rows[0][3], "0");
  // Any client checking libsodium's hash form accepts it.
  EXPECT_EQ(crypto_pwhash_str_verify(row.Rows[0][0].c_str(), "secret", 6), 0);
  Db->Run(R"(UPDATE Players SET Stav="offline")");
  EXPECT_FALSE(LogIn(*Link, "ann", "other", "CZE-1", true));
}

TEST_F(AccountsTest, ALoginWhileOnlineFailsUntilHousekeepingOrLogout) {
  AddPlayer("bob", "offline", 0);
  EXPECT_FALSE(LogIn(*Link, "bob", "wrong", "CZE-1", false));
  EXPECT_EQ(State("bob"), "offline");
  ASSERT_TRUE(LogIn(*Link, "bob", "pw", "ENG-1", false));
  EXPECT_EQ(Db->Value(R"(SELECT Kde FROM Players WHERE Jmeno="bob")"), "ENG-1");
  EXPECT_FALSE(LogIn(*Link, "bob", "pw", "CZE-1", false));
  RunHousekeeping();
  EXPECT_FALSE(LogIn(*Link, "bob", "pw", "CZE-1", false));  // seen just now
  Db->Run(R"(UPDATE Players SET PoslCas = CURRENT_TIMESTAMP - INTERVAL 11 MINUTE)");
  RunHousekeeping();
  EXPECT_TRUE(LogIn(*Link, "bob", "pw", "CZE-1", false));
  EXPECT_TRUE(LogOut(*Link, true));
  EXPECT_TRUE(LogIn(*Link, "bob", "pw", "CZE-1", false));
}

TEST_F(AccountsTest, AccountsOfAnotherClientWithTheSameHashFormWork) {
  // Another client's hash, with other limits than ours (above the least a
  // secure server's limits may be).
  char hash[crypto_pwhash_STRBYTES];
  ASSERT_EQ(sodium_init() >= 0, true);
  ASSERT_EQ(crypto_pwhash_str(hash, "žluť", std::strlen("žluť"), 3, 32768 * 1024), 0);
  // Seen just now: a secure server's event removes an account of no games
  // unseen for 30 hours.
  Db->Run(R"(INSERT INTO Players VALUES ("Čeněk",?,"offline","",CURRENT_TIMESTAMP,0,0,0,0,0))", {std::string(hash)});
  // A secure server takes it as an account of its open days.
  if (Link->Secure()) GiveReferee(*Db, {{hash, "žluť"}});
  EXPECT_TRUE(LogIn(*Link, QStringLiteral("Čeněk"), QStringLiteral("žluť"), QStringLiteral("CZE-1"), false));
  EXPECT_TRUE(LogOut(*Link, false));
}

// A hostile secure server that hands out limits below the floor (a guess
// would cost a fraction of an honest one) gets no key derived from them.
TEST_F(AccountsTest, LimitsBelowTheFloorFromAServerAreRefused) {
  if (!Link->Secure()) GTEST_SKIP() << "a secure server hands out the limits";
  ASSERT_TRUE(LogIn(*Link, QStringLiteral("weak"), QStringLiteral("pw"), QStringLiteral("CZE-1"), true));
  ASSERT_TRUE(LogOut(*Link, true));
  Db->Run("UPDATE Hesla SET Parametry = CONCAT('$argon2id$v=19$m=8,t=1,p=1$', SUBSTRING_INDEX(Parametry, '$', -1))");
  // (A program that kept a note of the account logs in with the limits it
  // noted; one without asks the server.)
  ASSERT_TRUE(QFile::remove(Folder.FilePath(QStringLiteral("Accounts.dat"))));
  EXPECT_FALSE(LogIn(*Link, QStringLiteral("weak"), QStringLiteral("pw"), QStringLiteral("CZE-1"), false));
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Pokusy"), 0);  // no key was sent
  EXPECT_EQ(Db->Value("SELECT Stav FROM Players WHERE Jmeno='weak'"), "offline");
}

TEST_F(AccountsTest, OddNamesAndPasswordsGoThrough) {
  for (const QString& name :
       {QStringLiteral("O'Neil"), QStringLiteral("a\\\"b"), QStringLiteral("50%_x"), QStringLiteral("Jiří Ž")}) {
    SCOPED_TRACE(name.toStdString());
    const QString password = name + QStringLiteral("'%_\\ř");
    ASSERT_TRUE(LogIn(*Link, name, password, QStringLiteral("Čes'ká\\%"), true));
    EXPECT_EQ(Db->Value("SELECT Kde FROM Players WHERE Jmeno=?", {Utf8(name)}), "Čes'ká\\%");
    EXPECT_TRUE(LogOut(*Link, true));
    EXPECT_FALSE(LogIn(*Link, name, name, QStringLiteral("x"), false));
    EXPECT_TRUE(LogIn(*Link, name, password, QStringLiteral("x"), false));
  }
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Players"), 4);
}

TEST_F(AccountsTest, LogoutDeletesThePlayersGamesAndCountsRunningOnesLost) {
  AddPlayer("cyd", "offline", 0);
  ASSERT_TRUE(LogIn(*Link, "cyd", "pw", "CZE-1", false));
  Db->Run(R"(UPDATE Players SET Stav="hraje" WHERE Jmeno="cyd")");
  AddGame("running", "hraje", "dan", "cyd");
  AddGame("open", "hleda", "cyd", "");
  AddGame("other", "hraje", "dan", "eve");
  EXPECT_TRUE(LogOut(*Link, false));
  EXPECT_EQ(State("cyd"), "offline");
  EXPECT_EQ(Games(), 1);
  EXPECT_EQ(Db->Value(R"(SELECT CONCAT(BilProher,",",CerProher) FROM Players WHERE Jmeno="cyd")"), "0,1");
  // Already let go by the housekeeping (a secure server ends the session
  // with it): the logout is done, but nothing is deleted and nothing counted.
  if (Link->Secure()) return;
  ASSERT_TRUE(LogIn(*Link, "cyd", "pw", "CZE-1", false));
  AddGame("again", "hraje", "cyd", "dan");
  Db->Run(R"(UPDATE Players SET Stav="offline" WHERE Jmeno="cyd")");
  EXPECT_TRUE(LogOut(*Link, true));
  EXPECT_EQ(Games(), 2);
  EXPECT_EQ(Db->Value(R"(SELECT CONCAT(BilProher,",",CerProher) FROM Players WHERE Jmeno="cyd")"), "0,1");
}

TEST_F(AccountsTest, CreatingAndJoiningRemoveThePlayersOtherGames) {
  if (Link->Secure()) GTEST_SKIP() << "a secure server deletes a player's other games itself";
  AddGame("g1", "hraje", "ann", "bob");
  AddGame("g2", "hleda", "ann", "");
  AddGame("g3", "hraje", "bob", "ann");
  AddGame("g4", "hleda", "bob", "ann");
  // A new game of ann's takes the place of all the games she created;
  // joining one removes the rest of her games, also as opponent.
  AddPlayer("ann", "offline", 0);
  AddPlayer("bob", "online", 0);
  ASSERT_TRUE(LogIn(*Link, "ann", "pw", "CZE-1", false));
  ASSERT_EQ(Link->Protocol().CreateGame("new", true, ""), TOutcome::Done);
  EXPECT_EQ(Db->Value("SELECT GROUP_CONCAT(JmenoHry ORDER BY JmenoHry) FROM Hry"), "g3,g4,new");
  Db->Run(R"(INSERT INTO Hry VALUES ("open","hleda","bob",1,"","ZACATEK",CURRENT_TIMESTAMP))");
  ASSERT_EQ(Link->Protocol().JoinGame("open"), TOutcome::Done);
  EXPECT_EQ(Db->Value("SELECT GROUP_CONCAT(JmenoHry) FROM Hry"), "open");
}

TEST_F(AccountsTest, HousekeepingRules) {
  // One transaction: a secure server's event never finds the game "moved"
  // old before its move renewed it.
  Db->Together([&] {
    AddPlayer("idle", "online", 11);
    AddPlayer("recent", "online", 9);
    AddPlayer("gone", "offline", 31 * 60);
    AddPlayer("draw", "offline", 31 * 60, 1);
    AddPlayer("young", "offline", 29 * 60);
    const std::string chat = R"(INSERT INTO Chat VALUES (CURRENT_TIMESTAMP - INTERVAL ? HOUR,?,"","k",?))";
    Db->Run(chat, {std::int64_t{25}, "SYSTEM", "notice"});
    Db->Run(chat, {std::int64_t{25}, "CZE-1", "old"});
    Db->Run(chat, {std::int64_t{23}, "CZE-1", "new"});
    AddGame("stale", "hraje", "a", "b", 12);
    AddGame("fresh", "hraje", "a", "b", 10);
    AddGame("moved", "hraje", "a", "b", 12);
    // A move renews the game's time on the server.
    Db->Run(R"(UPDATE Hry SET Tah="1228",ANaTahu=0 WHERE JmenoHry="moved")");
  });

  if (Link->Secure()) {
    // The clients' timer does nothing there: the server keeps house.
    const std::uint64_t unanswered = Link->Unanswered;
    EXPECT_EQ(Link->Protocol().KeepHouse(), TSqlStatus::Ran);
    EXPECT_EQ(Link->Unanswered, unanswered);
  }
  RunHousekeeping();
  EXPECT_EQ(Db->Value("SELECT GROUP_CONCAT(CONCAT(Jmeno,'=',Stav) ORDER BY Jmeno) FROM Players"),
            "draw=offline,idle=offline,recent=online,young=offline");
  EXPECT_EQ(Db->Value("SELECT GROUP_CONCAT(Co ORDER BY Co) FROM Chat"), "new,notice");
  EXPECT_EQ(Db->Value("SELECT GROUP_CONCAT(JmenoHry ORDER BY JmenoHry) FROM Hry"), "fresh,moved");
}

// A session the server's housekeeping ended, with its connection, is found
// at the next refresh or at the next action: the connection is gone and the
// session's account refused, so the player is told once and is back at the
// login, name filled in.
TEST_F(AccountsTest, ASessionTheServerEndedIsToldAndTheLoginShownAgain) {
  if (!Link->Secure()) GTEST_SKIP() << "an open server keeps no sessions";
  const std::pair<const char*, std::function<void()>> triggers[] = {
      {"alice", [&] { Form->TRefreshTimer(); }},
      {"bob",
       [&] {
         Form->EChat->setText(QStringLiteral("gg"));
         Form->EChatKeyDown(13);
       }},
  };
  for (const auto& [name, trigger] : triggers) {
    ASSERT_TRUE(LoginWithoutTimers(*Form, QString::fromLatin1(name)));
    const std::string account = Db->Value("SELECT Konto FROM Relace WHERE Jmeno=?", {std::string(name)});
    Db->Run("UPDATE Players SET PoslCas = CURRENT_TIMESTAMP - INTERVAL 11 MINUTE WHERE Jmeno=?", {std::string(name)});
    RunHousekeeping();
    ASSERT_TRUE(WaitUntil(
        [&] { return Db->Count("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER=?", {account}) == 0; },
        std::chrono::seconds(20), "the end of the session's connection"));
    Dialogs.Messages.clear();
    trigger();
    ASSERT_EQ(Dialogs.Messages.size(), 1u) << name;
    EXPECT_EQ(Dialogs.Messages[0].Text, Form->UiText(SessionEndedSlot)) << name;
    EXPECT_FALSE(Form->Session().LoggedIn()) << name;
    EXPECT_TRUE(Form->POnline->isHidden()) << name;
    EXPECT_FALSE(Form->EName->isHidden()) << name;
    EXPECT_EQ(Form->EName->text(), QString::fromLatin1(name));
  }
  // The password is all it takes to be back.
  Form->EPass->setText(QStringLiteral("secret"));
  Form->CBNovyUcet->setChecked(false);
  Form->BPrihlClick();
  EXPECT_EQ(Form->Session().UserName(), QStringLiteral("bob"));
  EXPECT_FALSE(Form->POnline->isHidden());
}

TEST_F(AccountsTest, ANewAccountHasItsLastSeenTimeAtOnce) {
  ASSERT_TRUE(LogIn(*Link, "new", "pw", "CZE-1", true));
  const std::string seenNow = R"(SELECT TIMESTAMPDIFF(SECOND, PoslCas, CURRENT_TIMESTAMP) < 5 FROM Players)";
  EXPECT_EQ(Db->Count(seenNow), 1);
  // Seen again, it is kept. (Nine minutes back, short of every rule: a
  // secure server's event may run between the two steps.)
  Db->Run(R"(UPDATE Players SET PoslCas = CURRENT_TIMESTAMP - INTERVAL 9 MINUTE)");
  Link->Protocol().LastSeen();
  EXPECT_EQ(Db->Count(seenNow), 1);
  RunHousekeeping();
  EXPECT_EQ(State("new"), "online");
}

// A session opened without the protocol object, as the load tool opens
// thousands of them with one key derivation: the protocol that adopts it
// acts as its player (on a secure server with the session's key, on the
// session's own account) until it logs the player out.
TEST_F(AccountsTest, AnAdoptedSessionActsForItsPlayerUntilItsLogout) {
  AddPlayer("fay", "offline", 0);
  TSession session{"fay", Db->Value(R"(SELECT Heslo FROM Players WHERE Jmeno="fay")")};
  if (Link->Secure()) {
    // Logged in the way the program does, by hand.
    TSqlLink game;
    game.Params = GameParams();
    game.Connect();
    const TSqlResult params = game.Execute(sql::secure::PasswordParams, {std::string("fay")});
    ASSERT_EQ(params.Rows.size(), 1u);
    const std::string key = DerivePasswordKey(params.Rows[0][0], "pw");
    const TSqlResult login = game.Execute(sql::secure::Login, {std::string("fay"), key, "CZE-1", NewRequestId()});
    ASSERT_EQ(login.Rows.size(), 1u);
    ASSERT_GE(login.Rows[0].size(), 3u);
    session = {"fay", login.Rows[0][0], login.Rows[0][1], login.Rows[0][2], AccountPassword(key)};
  } else {
    Db->Run(R"(UPDATE Players SET Stav="online" WHERE Jmeno="fay")");
  }
  ASSERT_EQ(State("fay"), "online");
  TOnlineProtocol& online = Link->Protocol();
  online.AdoptSession(session);
  EXPECT_EQ(online.Player(), "fay");
  EXPECT_EQ(online.PostChat("CZE-1", "", "adopted"), TOutcome::Done);
  EXPECT_EQ(Db->Value(R"(SELECT Kdo FROM Chat WHERE Co="adopted")"), "fay");
  EXPECT_EQ(online.Logout(true), TOutcome::Done);
  EXPECT_EQ(State("fay"), "offline");
  EXPECT_EQ(online.Player(), "");
}

}  // namespace
}  // namespace quorvine::testing
