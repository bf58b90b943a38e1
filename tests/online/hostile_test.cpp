// A hostile player on a secure server: they hold Gateway.dat (the game's
// account) and an account of their own, and try every way around the
// procedures. Each attempt is refused (by the server's rights, or by the
// procedure's answer) and every row stays as it was, read as root.
#include "online/gateway_file.h"
#include "online/password_key.h"
#include "online/secure_statements.h"
#include "tests/online/online_fixture.h"

namespace quorvine::testing {
namespace {

constexpr const char* Tables[] = {"Players", "Hry", "Chat", "Promenne", "Hesla", "Relace", "Partie"};

class HostileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SecureRun()) GTEST_SKIP() << "runs with the secure databases";
    Db = std::make_unique<TTestDatabase>(TestServer(), Folder.FilePath(QStringLiteral("Gateway.dat")),
                                         QStringLiteral("secure"));
    const auto lines = DecodeGatewayFile();
    Params = {lines.at(0), lines.at(1), lines.at(2), lines.at(3), ""};
    Mallory.Params = Params;
    Mallory.Connect();
    // Alice (white, the creator) and Bob play; Alice has moved, Bob is to move.
    AliceKey = Enter("alice", "alice-pw");
    BobKey = Enter("bob", "bob-pw");
    MalloryKey = Enter("mallory", "mallory-pw");
    ASSERT_EQ(Done(Call(sql::secure::CreateGame, {AliceKey, "g1", std::int64_t{1}, "bob"})), 1);
    ASSERT_EQ(Done(Call(sql::secure::JoinGame, {BobKey, "g1"})), 1);
    ASSERT_EQ(Done(Call(sql::secure::SendMove, {AliceKey, "g1", "5236"})), 1);
    ASSERT_EQ(Done(Call(sql::secure::PostChat, {AliceKey, "CZE-1", "", "hello"})), 1);
  }

  std::vector<std::string> DecodeGatewayFile() const;

  // Logs a player in (registering), through the procedures; their session key.
  std::string Enter(const std::string& name, const std::string& password) {
    const std::string params = NewPasswordParams();
    const TSqlResult answer =
        Call(sql::secure::Register, {name, params, DerivePasswordKey(params, password), "CZE-1"});
    EXPECT_FALSE(answer.Rows.empty() || answer.Rows[0][0].empty()) << name;
    return answer.Rows.empty() ? std::string() : answer.Rows[0][0];
  }

  TSqlResult Call(const std::string& sql, const TSqlParams& params = {}) { return Mallory.Execute(sql, params); }
  static long long Done(const TSqlResult& answer) {
    return answer.Rows.empty() || answer.Rows[0].empty() || answer.Rows[0][0].empty()
               ? 0
               : std::stoll(answer.Rows[0][0]);
  }

  // Every row of every table, as root sees them.
  std::string Snapshot() {
    std::string all;
    for (const char* table : Tables) {
      for (const auto& row : Db->Run(std::string("SELECT * FROM ") + table + " ORDER BY 1,2").Rows) {
        for (const std::string& field : row) all += field + '|';
        all += '\n';
      }
    }
    return all;
  }

  TProgramFolder Folder;
  std::unique_ptr<TTestDatabase> Db;
  TConnectParams Params;
  TSqlLink Mallory;
  std::string AliceKey, BobKey, MalloryKey;
};

std::vector<std::string> HostileTest::DecodeGatewayFile() const {
  return DecodeGateway(Folder.Read(QStringLiteral("Gateway.dat")).toStdString());
}

struct TAttempt {
  const char* What;
  std::string Sql;
  TSqlParams Params;
};

// The statements the server must refuse outright: no right on them.
TEST_F(HostileTest, TheTablesAndTheInnerProceduresAreOutOfReach) {
  const std::string db = Db->Name;
  const std::vector<TAttempt> attempts = {
      {"read the password digests", "SELECT * FROM Hesla", {}},
      {"read the session digests", "SELECT * FROM Relace", {}},
      {"read the accounts", "SELECT Jmeno,Heslo FROM Players", {}},
      {"delete every account", "DELETE FROM Players", {}},
      {"delete every game", "DELETE FROM Hry", {}},
      {"delete the chat", "DELETE FROM Chat", {}},
      {"a thousand wins", "UPDATE Players SET BilVyher=1000 WHERE Jmeno='mallory'", {}},
      {"a forged notice", "INSERT INTO Chat VALUES (CURRENT_TIMESTAMP,'SYSTEM','','SYSTEM','forged')", {}},
      {"rewrite a move", "UPDATE Hry SET Tah='Vzdat' WHERE JmenoHry='g1'", {}},
      {"switch the service off", "UPDATE Promenne SET Hodnota='Vypnuto' WHERE Nazev='Stav'", {}},
      {"turn the server open", "UPDATE Promenne SET Hodnota='open' WHERE Nazev='Rezim'", {}},
      {"a game's facts", "SELECT * FROM Partie", {}},
      {"a result counted directly", "CALL q_count_result('mallory',1,1,1000)", {}},
      {"a session made directly", "SELECT q_new_session('alice')", {}},
      {"a player from a key", "SELECT q_player(?)", {AliceKey}},
      {"housekeeping by hand", "CALL q_housekeeping()", {}},
      {"deleting games by hand", "SELECT q_delete_games('alice','',1)", {}},
      {"another account's hash moved", "CALL q_convert_account('alice')", {}},
      {"a procedure of one's own",
       "CREATE PROCEDURE q_mine() SQL SECURITY DEFINER DELETE FROM Players", {}},
      {"a view of one's own", "CREATE VIEW v AS SELECT 1", {}},
      {"the event switched off", "ALTER EVENT q_housekeeping_event DISABLE", {}},
      {"the owner's rights", "SET ROLE quorvine_owner", {}},
  };
  const std::string before = Snapshot();
  for (const TAttempt& attempt : attempts) {
    EXPECT_THROW(Call(attempt.Sql, attempt.Params), TSqlError) << attempt.What;
  }
  EXPECT_EQ(Snapshot(), before);
  // information_schema shows the one table and the callable procedures, no text of them.
  EXPECT_EQ(Call("SELECT GROUP_CONCAT(TABLE_NAME) FROM information_schema.TABLES WHERE TABLE_SCHEMA=?", {db})
                .Rows[0][0],
            "Promenne");
  EXPECT_EQ(Call("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_NAME IN ('Hesla','Relace','Players')")
                .Rows[0][0],
            "0");
  EXPECT_EQ(Call("SELECT COUNT(ROUTINE_DEFINITION) FROM information_schema.ROUTINES").Rows[0][0], "0");
  EXPECT_EQ(Call("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_NAME IN "
                 "('q_player','q_new_session','q_count_result','q_housekeeping')")
                .Rows[0][0],
            "0");
}

// The procedures with someone else's name, a wrong, old or missing key, or
// out of turn: each answers a refusal and changes nothing.
TEST_F(HostileTest, EveryProcedureActsOnlyForTheHolderOfTheKey) {
  const std::string wrong(64, 'a');
  const std::string old = MalloryKey;
  // Mallory logs out and in again: her first key is old now.
  ASSERT_EQ(Done(Call(sql::secure::Logout, {MalloryKey, std::int64_t{1}})), 1);
  const std::string params = Call(sql::secure::PasswordParams, {"mallory"}).Rows.at(0).at(0);
  MalloryKey = Call(sql::secure::Login, {"mallory", DerivePasswordKey(params, "mallory-pw"), "CZE-1"}).Rows[0][0];
  ASSERT_FALSE(MalloryKey.empty());
  const std::int64_t one = 1, zero = 0;
  const std::vector<TAttempt> attempts = {
      {"log Alice out with a wrong key", sql::secure::Logout, {wrong, one}},
      {"log out with an old key", sql::secure::Logout, {old, one}},
      {"log out with no key", sql::secure::Logout, {"", one}},
      {"post with an old key", sql::secure::PostChat, {old, "CZE-1", "", "x"}},
      {"post as SYSTEM into its room", sql::secure::PostChat, {MalloryKey, "SYSTEM", "", "forged notice"}},
      {"a /where( answer with a wrong key", sql::secure::Where, {wrong, "alice", "CZE-1"}},
      {"move in someone else's game", sql::secure::SendMove, {MalloryKey, "g1", "1228"}},
      {"move out of turn", sql::secure::SendMove, {AliceKey, "g1", "1228"}},
      {"accept a draw nobody offered", sql::secure::SendMove, {BobKey, "g1", "Remiza"}},
      {"a move text too long", sql::secure::SendMove, {BobKey, "g1", "12345678901"}},
      {"forge a draw offer in someone else's game", sql::secure::OfferDraw, {MalloryKey, "g1"}},
      {"take someone else's draw offer", sql::secure::TakeDrawOffer, {MalloryKey, "g1"}},
      {"end someone else's game", sql::secure::EndGame, {MalloryKey, "g1", one, one, zero}},
      {"delete someone else's game", sql::secure::EndGame, {MalloryKey, "g1", zero, one, one}},
      {"claim a win without having moved last", sql::secure::EndGame, {BobKey, "g1", one, zero, zero}},
      {"end a game with a wrong key", sql::secure::EndGame, {wrong, "g1", one, one, one}},
      {"join a running game", sql::secure::JoinGame, {MalloryKey, "g1"}},
      {"take over a game's name", sql::secure::CreateGame, {MalloryKey, "g1", one, ""}},
      {"Alice's room with a wrong key", sql::secure::SetRoom, {wrong, "X"}},
      {"Alice seen with a wrong key", sql::secure::LastSeen, {wrong}},
      {"back online with a wrong key", sql::secure::BackOnline, {"'; DELETE FROM Players; --"}},
      {"register as SYSTEM", sql::secure::Register,
       {"SYSTEM", NewPasswordParams(), std::string(64, 'b'), "CZE-1"}},
      {"register Alice again", sql::secure::Register, {"alice", NewPasswordParams(), std::string(64, 'b'), "CZE-1"}},
      {"log in as Alice with Mallory's key", sql::secure::Login,
       {"alice", DerivePasswordKey(params, "mallory-pw"), "CZE-1"}},
      {"log in as Alice with no key", sql::secure::Login, {"alice", "", "CZE-1"}},
  };
  const std::string before = Snapshot();
  for (const TAttempt& attempt : attempts) {
    TSqlResult answer;
    ASSERT_NO_THROW(answer = Call(attempt.Sql, attempt.Params)) << attempt.What;
    ASSERT_EQ(answer.Rows.size(), 1u) << attempt.What;
    EXPECT_TRUE(answer.Rows[0][0] == "0" || answer.Rows[0][0].empty()) << attempt.What << ": " << answer.Rows[0][0];
  }
  // Alice's failed login counts as one wrong password: that row alone may change.
  Db->Run("UPDATE Hesla SET Chyby=0, PosledniChyba=NULL");
  EXPECT_EQ(Snapshot(), before);
}

// A result is counted once, to the players of the game by their colours at
// its start, and only by the player who made the last move.
TEST_F(HostileTest, AResultIsCountedOnceByTheServer) {
  const auto counters = [&] {
    return Db->Run("SELECT Jmeno,BilVyher,CerVyher,BilProher,CerProher,Remiz FROM Players ORDER BY Jmeno").Rows;
  };
  // Alice claims a win after her move (a mate the server cannot judge).
  ASSERT_EQ(Done(Call(sql::secure::EndGame, {AliceKey, "g1", std::int64_t{1}, std::int64_t{0}, std::int64_t{0}})),
            1);
  const auto once = counters();
  EXPECT_EQ(once[0], (std::vector<std::string>{"alice", "1", "0", "0", "0", "0"}));
  EXPECT_EQ(once[1], (std::vector<std::string>{"bob", "0", "0", "0", "1", "0"}));
  const std::string before = Snapshot();
  for (const std::string& key : {AliceKey, BobKey, MalloryKey}) {
    EXPECT_EQ(Done(Call(sql::secure::EndGame, {key, "g1", std::int64_t{1}, std::int64_t{1}, std::int64_t{0}})), 0);
  }
  EXPECT_EQ(Done(Call(sql::secure::SendMove, {BobKey, "g1", "1228"})), 0);  // no moves after the end
  EXPECT_EQ(Snapshot(), before);
  // Bob's board reaches the end too and removes the game.
  EXPECT_EQ(Done(Call(sql::secure::EndGame, {BobKey, "g1", std::int64_t{0}, std::int64_t{0}, std::int64_t{1}})), 1);
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Partie"), 0);
}

// A draw offer is the game's: made by one player, taken only by the other,
// declined by the other's move.
TEST_F(HostileTest, DrawOffersAreFactsOfTheGame) {
  ASSERT_EQ(Done(Call(sql::secure::OfferDraw, {AliceKey, "g1"})), 1);
  EXPECT_EQ(Done(Call(sql::secure::TakeDrawOffer, {AliceKey, "g1"})), 0);  // not one's own
  EXPECT_EQ(Done(Call(sql::secure::TakeDrawOffer, {BobKey, "g1"})), 1);
  EXPECT_EQ(Done(Call(sql::secure::TakeDrawOffer, {BobKey, "g1"})), 0);  // shown once
  ASSERT_EQ(Done(Call(sql::secure::SendMove, {BobKey, "g1", "Remiza"})), 1);
  ASSERT_EQ(Done(Call(sql::secure::EndGame, {BobKey, "g1", std::int64_t{1}, std::int64_t{0}, std::int64_t{0}})), 1);
  EXPECT_EQ(Db->Count("SELECT SUM(Remiz) FROM Players"), 2);
  EXPECT_EQ(Db->Count("SELECT SUM(BilVyher+CerVyher) FROM Players"), 0);  // the claim of a win is not heard
}

// After 5 wrong passwords the name's attempts are refused unheard for 30 s,
// the right password too; the account is not locked for longer.
TEST_F(HostileTest, AFloodOfLoginsIsThrottled) {
  ASSERT_EQ(Done(Call(sql::secure::Logout, {AliceKey, std::int64_t{1}})), 0 + 1);
  const std::string params = Call(sql::secure::PasswordParams, {"alice"}).Rows.at(0).at(0);
  const std::string right = DerivePasswordKey(params, "alice-pw");
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Call(sql::secure::Login, {"alice", std::string(64, 'c'), "CZE-1"}).Rows[0][0], "");
  }
  EXPECT_EQ(Call(sql::secure::Login, {"alice", right, "CZE-1"}).Rows[0][0], "");
  EXPECT_EQ(Db->Value("SELECT Stav FROM Players WHERE Jmeno='alice'"), "offline");
  Db->Run("UPDATE Hesla SET PosledniChyba = CURRENT_TIMESTAMP - INTERVAL 31 SECOND WHERE Jmeno='alice'");
  EXPECT_NE(Call(sql::secure::Login, {"alice", right, "CZE-1"}).Rows[0][0], "");
}

}  // namespace
}  // namespace quorvine::testing
