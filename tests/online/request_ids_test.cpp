// Calls repeated with their request ids on a secure server: a program whose
// answer was lost sends the same call again, and the server answers what
// the first try did without doing it twice. Each player calls through the
// connection of their own session's account; root only prepares and reads
// rows.
#include <mysql.h>

#include <atomic>

#include "online/password_key.h"
#include "online/secure_statements.h"
#include "tests/online/secure_players.h"

namespace quorvine::testing {
namespace {

class RepeatedCalls : public SecurePlayersTest {
 protected:
  long long Answers(const TPlayer& player) {
    return Db->Count("SELECT COUNT(*) FROM Vyrizene WHERE Konto=?", {player.Account.User});
  }
  static std::string SessionKeyOf(const TSqlResult& login) { return login.Rows.at(0).at(0); }
  static std::string AccountOf(const TSqlResult& login) { return login.Rows.at(0).at(1); }
  bool AccountExists(const std::string& account, const std::string& host) {
    return Db->Count("SELECT COUNT(*) FROM mysql.user WHERE User=? AND Host=?", {account, host}) == 1;
  }
};

TSqlParams With(TSqlParams params, const std::string& id) {
  params.push_back(id);
  return params;
}

// Every call that writes, twice with one id: the second answers as the first
// and its effect happens once. Where running the call again would change
// nothing visible, root changes the row between the two, so that a second
// run would show by undoing that.
TEST_F(RepeatedCalls, EachWritingCallTakesEffectOnceAndAnswersAlike) {
  // A logout's own connection lasts until the housekeeping's next look ends
  // it: the event holds still while the logout is sent twice over it.
  ASSERT_TRUE(HoldHousekeeping());
  struct TRepeat {
    const char* What;
    TPlayer* Caller;
    std::string Sql;
    TSqlParams Params;    // the id comes last
    std::string Before;   // as root, before the first try
    std::string Between;  // as root, between the tries
    std::string Effect;   // as root, after both
    std::string Expected;
  };
  const std::string results =
      "SELECT GROUP_CONCAT(CONCAT(Jmeno,':',BilVyher,CerVyher,BilProher,CerProher,Remiz) ORDER BY Jmeno) FROM Players";
  const std::vector<TRepeat> repeats = {
      {"a chat line",
       &Alice,
       sql::secure::PostChat,
       {Alice.Key, "CZE-1", "", "once"},
       "",
       "",
       "SELECT COUNT(*) FROM Chat WHERE Co='once'",
       "1"},
      {"a /where( question",
       &Alice,
       sql::secure::Where,
       {Alice.Key, "bob", "CZE-1"},
       "",
       "",
       "SELECT COUNT(*) FROM Chat WHERE Kdo='SYSTEM' AND Opt='alice'",
       "1"},
      {"a room",
       &Mallory,
       sql::secure::SetRoom,
       {Mallory.Key, "ENG-1"},
       "",
       "UPDATE Players SET Kde='moved' WHERE Jmeno='mallory'",
       "SELECT Kde FROM Players WHERE Jmeno='mallory'",
       "moved"},
      {"a draw offer",
       &Alice,
       sql::secure::OfferDraw,
       {Alice.Key, "g1"},
       "",
       "UPDATE Partie SET NabidkaOd=NULL WHERE JmenoHry='g1'",
       "SELECT COALESCE(NabidkaOd,'none') FROM Partie WHERE JmenoHry='g1'",
       "none"},
      {"taking the offer",
       &Bob,
       sql::secure::TakeDrawOffer,
       {Bob.Key, "g1"},
       "UPDATE Partie SET NabidkaOd='alice',NabidkaVidena=0 WHERE JmenoHry='g1'",
       "",
       "SELECT NabidkaVidena FROM Partie WHERE JmenoHry='g1'",
       "1"},
      {"a move",
       &Bob,
       sql::secure::SendMove,
       {Bob.Key, "g1", "1228"},
       "",
       "",
       "SELECT CONCAT(Tah,' ',ANaTahu) FROM Hry WHERE JmenoHry='g1'",
       "1228 1"},
      {"a claimed win",
       &Bob,
       sql::secure::EndGame,
       {Bob.Key, "g1", One, Zero, Zero},
       "",
       "",
       results,
       "alice:00100,bob:01000,mallory:00000"},
      {"removing the game",
       &Alice,
       sql::secure::EndGame,
       {Alice.Key, "g1", Zero, One, One},
       "",
       "",
       "SELECT COUNT(*) FROM Hry",
       "0"},
      {"back online",
       &Alice,
       sql::secure::BackOnline,
       {Alice.Key},
       "UPDATE Players SET Stav='hraje' WHERE Jmeno='alice'",
       "",
       "SELECT Stav FROM Players WHERE Jmeno='alice'",
       "online"},
      {"a new game",
       &Alice,
       sql::secure::CreateGame,
       {Alice.Key, "m2", One, ""},
       "",
       "UPDATE Hry SET ANaTahu=0 WHERE JmenoHry='m2'",
       "SELECT ANaTahu FROM Hry WHERE JmenoHry='m2'",
       "0"},
      {"joining it",
       &Mallory,
       sql::secure::JoinGame,
       {Mallory.Key, "m2"},
       "",
       "",
       "SELECT CONCAT(Stav,' ',BJmeno) FROM Hry WHERE JmenoHry='m2'",
       "hraje mallory"},
      {"a logout in the middle of it",
       &Mallory,
       sql::secure::Logout,
       {Mallory.Key, Zero},
       "",
       "",
       "SELECT CONCAT(Stav,' ',CerProher) FROM Players WHERE Jmeno='mallory'",
       "offline 1"},
  };
  for (const TRepeat& repeat : repeats) {
    SCOPED_TRACE(repeat.What);
    if (!repeat.Before.empty()) Db->Run(repeat.Before);
    const TSqlParams params = With(repeat.Params, Id());
    const TSqlResult first = repeat.Caller->Call(repeat.Sql, params);
    if (!repeat.Between.empty()) Db->Run(repeat.Between);
    const TSqlResult second = repeat.Caller->Call(repeat.Sql, params);
    EXPECT_EQ(Done(first), 1);
    EXPECT_EQ(second.Rows, first.Rows);
    EXPECT_EQ(Db->Value(repeat.Effect), repeat.Expected);
  }
}

// A refusal is kept as well: its repeat is refused again, even when the
// moment has changed meanwhile.
TEST_F(RepeatedCalls, ARefusalIsRefusedAgain) {
  const std::string id = Id();
  // Alice moved last: not her turn.
  ASSERT_EQ(Done(Alice.Call(sql::secure::SendMove, {Alice.Key, "g1", "1228", id})), 0);
  Db->Run("UPDATE Hry SET ANaTahu=1 WHERE JmenoHry='g1'");
  EXPECT_EQ(Done(Alice.Call(sql::secure::SendMove, {Alice.Key, "g1", "1228", id})), 0);
  EXPECT_EQ(Db->Value("SELECT Tah FROM Hry WHERE JmenoHry='g1'"), "5236");
  EXPECT_EQ(Done(Alice.Call(sql::secure::SendMove, {Alice.Key, "g1", "1228", Id()})), 1);
}

// Calls repeated while the first try still runs (the program gave up on it)
// wait for it and answer what it did: eight connections of one session
// sending one call with one id count one result and write one line.
TEST_F(RepeatedCalls, TwinsOfACallStillRunningAnswerAsItDoes) {
  constexpr int Twins = 8;
  Db->Run("ALTER USER '" + Alice.Account.User + "'@'127.0.0.1' WITH MAX_USER_CONNECTIONS 20");
  std::vector<std::unique_ptr<TSqlLink>> links;
  for (int i = 0; i < Twins; ++i) links.push_back(Alice.Connect());
  const struct {
    const char* What;
    std::string Sql;
    TSqlParams Params;
    std::string Effect;
    std::string Expected;
  } calls[] = {
      {"a claimed win",
       sql::secure::EndGame,
       {Alice.Key, "g1", One, One, Zero},
       "SELECT CONCAT(BilVyher,' ',(SELECT CerProher FROM Players WHERE Jmeno='bob')) FROM Players "
       "WHERE Jmeno='alice'",
       "1 1"},
      {"a chat line",
       sql::secure::PostChat,
       {Alice.Key, "CZE-1", "", "twins"},
       "SELECT COUNT(*) FROM Chat WHERE Co='twins'",
       "1"},
  };
  for (const auto& call : calls) {
    SCOPED_TRACE(call.What);
    const TSqlParams params = With(call.Params, Id());
    std::atomic<int> answered = 0;
    std::vector<std::function<void()>> twins;
    for (int i = 0; i < Twins; ++i) {
      twins.push_back([&, i] { answered += Call(*links[i], call.Sql, params); });
    }
    Race(twins);
    EXPECT_EQ(answered, Twins);
    EXPECT_EQ(Db->Value(call.Effect), call.Expected);
  }
}

// The ids of one session are its own: another player sending the same id
// gets their own call judged, never the other's answer, and the owner's
// answer stays. Nobody reads the answers of others.
TEST_F(RepeatedCalls, AnotherSessionsIdsAreItsOwn) {
  const std::string id = Id();
  ASSERT_EQ(Done(Bob.Call(sql::secure::SendMove, {Bob.Key, "g1", "1228", id})), 1);
  // Mallory plays no game: her move is refused, with her key or Bob's.
  EXPECT_EQ(Done(Mallory.Call(sql::secure::SendMove, {Mallory.Key, "g1", "1228", id})), 0);
  EXPECT_EQ(Done(Mallory.Call(sql::secure::SendMove, {Bob.Key, "g1", "1228", id})), 0);
  // Bob's new session starts with no answers: his old id is a call of its own there.
  ASSERT_EQ(Done(Bob.Call(sql::secure::Logout, {Bob.Key, Zero, Id()})), 1);
  Bob = LogIn(Gateway, "bob", "bob-pw");
  ASSERT_FALSE(Bob.Key.empty());
  EXPECT_EQ(Done(Bob.Call(sql::secure::SetRoom, {Bob.Key, "ENG-1", id})), 1);
  EXPECT_EQ(Db->Value("SELECT Kde FROM Players WHERE Jmeno='bob'"), "ENG-1");
  // The answers are not to be read, by the game's account or a session's.
  for (TSqlLink* link : {&Gateway, Mallory.Link.get()}) {
    EXPECT_THROW(link->Execute("SELECT * FROM Vyrizene"), TSqlError);
    EXPECT_THROW(link->Execute("SELECT q_answered(UNHEX(?))", {id}), TSqlError);
    EXPECT_THROW(link->Execute("CALL q_claim(UNHEX(?), @seen)", {id}), TSqlError);
    EXPECT_THROW(
        link->Execute("CALL q_enter('alice', ?, 'x', UNHEX(?), '%', @k, @a, @again)", {std::string(64, 'c'), id}),
        TSqlError);
  }
}

// A login whose answer was lost is sent again with its id: the player, whom
// the first try left online, gets in with a fresh session, and the session
// nobody holds the key of ends with its connections. Without that id, or
// with a wrong key, the player online stays refused.
TEST_F(RepeatedCalls, ALoginRepeatedAfterItsAnswerWasLostGetsAFreshSession) {
  ASSERT_EQ(Done(Mallory.Call(sql::secure::Logout, {Mallory.Key, One, Id()})), 1);
  const std::vector<std::string> counters = Counters("mallory");
  const std::string key = KeyOf(Gateway, "mallory", "mallory-pw");
  const std::string id = Id();
  const TSqlResult lost = Gateway.Execute(sql::secure::Login, {"mallory", key, "CZE-1", id});
  ASSERT_FALSE(SessionKeyOf(lost).empty());
  TPlayer unheld = Connected(Gateway, lost, key);
  ASSERT_EQ(unheld.Call(sql::secure::LastSeen, {unheld.Key}).Value(0, sql::secure::SessionValidColumn), "1");

  EXPECT_EQ(SessionKeyOf(Gateway.Execute(sql::secure::Login, {"mallory", key, "CZE-1", Id()})), "");
  EXPECT_EQ(SessionKeyOf(Gateway.Execute(sql::secure::Login, {"mallory", std::string(64, 'c'), "CZE-1", id})), "");
  EXPECT_EQ(Db->Value("SELECT Chyby FROM Pokusy WHERE Jmeno='mallory'"), "1");

  // The repeat may come from elsewhere: the link came back another way.
  const auto elsewhere = FromAnotherHost();
  const TSqlResult again = elsewhere->Execute(sql::secure::Login, {"mallory", key, "CZE-1", id});
  ASSERT_FALSE(SessionKeyOf(again).empty());
  EXPECT_NE(SessionKeyOf(again), SessionKeyOf(lost));
  // The player's own account for that host, the other account for this one.
  EXPECT_EQ(AccountOf(again), AccountOf(lost));
  EXPECT_TRUE(AccountExists(AccountOf(again), "127.0.0.1"));
  EXPECT_TRUE(AccountExists(AccountOf(again), "localhost"));
  TPlayer fresh = Connected(*elsewhere, again, key);
  EXPECT_EQ(Done(fresh.Call(sql::secure::SetRoom, {fresh.Key, "ENG-1", Id()})), 1);
  // The session nobody held ended with its connection.
  EXPECT_THROW(unheld.Link->Execute(sql::secure::SetRoom, {unheld.Key, "CZE-2", Id()}), TSqlError);
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Relace WHERE Jmeno='mallory'"), 1);
  EXPECT_EQ(Db->Value("SELECT CONCAT(Stav,' ',Kde) FROM Players WHERE Jmeno='mallory'"), "online ENG-1");
  EXPECT_EQ(Counters("mallory"), counters);
  // Should this answer be lost too, the same id works once more.
  EXPECT_FALSE(SessionKeyOf(elsewhere->Execute(sql::secure::Login, {"mallory", key, "CZE-1", id})).empty());
  EXPECT_THROW(fresh.Link->Execute(sql::secure::SetRoom, {fresh.Key, "CZE-2", Id()}), TSqlError);
}

// A registration whose answer was lost, sent again: the account exists once,
// counts once against the host's registrations, and logs in. After a logout
// the same registration is a login; with salt and limits of its own the name
// is taken, unheard; with the account's salt and a wrong key it is a wrong
// password like any.
TEST_F(RepeatedCalls, ARegistrationRepeatedLogsIn) {
  const std::string params = NewPasswordParams();
  const std::string key = DerivePasswordKey(params, "eve-pw");
  const std::string id = Id();
  const TSqlParams registration = {"eve", params, key, "CZE-1", id};
  const TSqlResult lost = Gateway.Execute(sql::secure::Register, registration);
  ASSERT_FALSE(SessionKeyOf(lost).empty());
  const long long registered = Db->Count("SELECT COUNT(*) FROM Registrace");

  const TSqlResult again = Gateway.Execute(sql::secure::Register, registration);
  ASSERT_FALSE(SessionKeyOf(again).empty());
  EXPECT_EQ(AccountOf(again), AccountOf(lost));
  EXPECT_NE(SessionKeyOf(again), SessionKeyOf(lost));
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Registrace"), registered);
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Players WHERE Jmeno='eve'"), 1);
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Kostry WHERE Jmeno='eve'"), 1);

  const std::string other = NewPasswordParams();
  EXPECT_EQ(SessionKeyOf(Gateway.Execute(sql::secure::Register, {"eve", params, key, "CZE-1", Id()})), "");
  EXPECT_EQ(SessionKeyOf(Gateway.Execute(sql::secure::Register,
                                         {"eve", other, DerivePasswordKey(other, "eve-pw"), "CZE-1", id})),
            "");
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Pokusy"), 0);

  TPlayer eve = Connected(Gateway, again, key);
  ASSERT_EQ(Done(eve.Call(sql::secure::Logout, {eve.Key, One, Id()})), 1);
  const std::string wrong(64, 'c');
  EXPECT_EQ(SessionKeyOf(Gateway.Execute(sql::secure::Register, {"eve", params, wrong, "CZE-1", id})), "");
  EXPECT_EQ(Db->Value("SELECT Chyby FROM Pokusy WHERE Jmeno='eve'"), "1");
  EXPECT_FALSE(SessionKeyOf(Gateway.Execute(sql::secure::Register, registration)).empty());
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Registrace"), registered);
  EXPECT_EQ(Db->Value("SELECT Stav FROM Players WHERE Jmeno='eve'"), "online");
}

// An id that is not 32 lowercase hex digits is refused, whatever the call;
// nothing changes and nothing is kept. The same calls with a good id go through.
TEST_F(RepeatedCalls, MalformedIdsAreRefusedAndKeepNothing) {
  const std::string good = Id();
  std::string upper = good;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  upper[0] = 'A';
  const std::string params = NewPasswordParams();
  const struct {
    const char* What;
    TSqlLink* Link;
    std::string Sql;
    TSqlParams Params;  // the id comes last
  } calls[] = {
      {"a room", Alice.Link.get(), sql::secure::SetRoom, {Alice.Key, "ENG-1"}},
      {"a chat line", Alice.Link.get(), sql::secure::PostChat, {Alice.Key, "CZE-1", "", "x"}},
      {"a move", Bob.Link.get(), sql::secure::SendMove, {Bob.Key, "g1", "1228"}},
      {"a logout", Mallory.Link.get(), sql::secure::Logout, {Mallory.Key, One}},
      {"a registration", &Gateway, sql::secure::Register, {"eve", params, DerivePasswordKey(params, "pw"), "CZE-1"}},
  };
  const std::vector<std::string> ids = {
      "",
      good.substr(1),
      good + "0",
      upper,
      good.substr(1) + "g",
      good.substr(1) + "\n",
      good.substr(0, 31) + " ",
      std::string(200000, 'a'),
      "0123456789abcdef0123456789abcdeF",
  };
  const std::string before = Snapshot();
  const long long kept = Db->Count("SELECT COUNT(*) FROM Vyrizene");
  for (const auto& call : calls) {
    for (const std::string& id : ids) {
      TSqlResult answer;
      ASSERT_NO_THROW(answer = call.Link->Execute(call.Sql, With(call.Params, id))) << call.What << " " << id.size();
      ASSERT_EQ(answer.Rows.size(), 1u) << call.What;
      EXPECT_TRUE(answer.Rows[0][0] == "0" || answer.Rows[0][0].empty()) << call.What << " " << id;
    }
    // No id at all.
    std::string sql = call.Sql;
    sql.replace(sql.rfind('?'), 1, "NULL");
    EXPECT_TRUE(Done(call.Link->Execute(sql, call.Params)) == 0) << call.What;
  }
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Vyrizene"), kept);
  for (const auto& call : calls) {
    const TSqlResult answer = call.Link->Execute(call.Sql, With(call.Params, good));
    EXPECT_FALSE(answer.Rows.at(0).at(0) == "0" || answer.Rows[0][0].empty()) << call.What;
  }
}

// A session keeps the answers of its newest 200 calls; they go with the
// session (its logout keeps its own answer), and housekeeping forgets those
// of sessions it ends and any older than 30 minutes.
TEST_F(RepeatedCalls, EachSessionKeepsItsNewestAnswersForAWhile) {
  std::vector<std::string> ids;
  for (int i = 0; i < 205; ++i) {
    ids.push_back(Id());
    ASSERT_EQ(Done(Alice.Call(sql::secure::SetRoom, {Alice.Key, "room" + std::to_string(i), ids.back()})), 1);
  }
  EXPECT_EQ(Answers(Alice), 200);
  Db->Run("UPDATE Players SET Kde='moved' WHERE Jmeno='alice'");
  // The newest is answered from what was kept; the oldest is a call of its own again.
  EXPECT_EQ(Done(Alice.Call(sql::secure::SetRoom, {Alice.Key, "room204", ids[204]})), 1);
  EXPECT_EQ(Db->Value("SELECT Kde FROM Players WHERE Jmeno='alice'"), "moved");
  EXPECT_EQ(Done(Alice.Call(sql::secure::SetRoom, {Alice.Key, "room0", ids[0]})), 1);
  EXPECT_EQ(Db->Value("SELECT Kde FROM Players WHERE Jmeno='alice'"), "room0");
  EXPECT_EQ(Answers(Alice), 200);

  // Bob's answers go with his logout, but for the logout's own.
  ASSERT_GT(Answers(Bob), 0);
  ASSERT_EQ(Done(Bob.Call(sql::secure::Logout, {Bob.Key, Zero, Id()})), 1);
  EXPECT_EQ(Answers(Bob), 1);

  // Mallory's program died; half of Alice's answers are 31 minutes old (both
  // at once, and Mallory's answers counted before: the event may run at any
  // moment).
  ASSERT_EQ(Done(Mallory.Call(sql::secure::PostChat, {Mallory.Key, "CZE-1", "", "last words", Id()})), 1);
  ASSERT_GT(Answers(Mallory), 0);
  Db->Together([&] {
    Db->Run("UPDATE Players SET PoslCas = CURRENT_TIMESTAMP - INTERVAL 11 MINUTE WHERE Jmeno='mallory'");
    Db->Run("UPDATE Vyrizene SET Cas = CURRENT_TIMESTAMP - INTERVAL 31 MINUTE WHERE Konto=? ORDER BY Poradi LIMIT 100",
            {Alice.Account.User});
  });
  EXPECT_TRUE(KeepHouseUntil([&] { return Answers(Mallory) == 0 && Answers(Alice) == 100; }));
  EXPECT_EQ(Answers(Mallory), 0);
  EXPECT_EQ(Answers(Alice), 100);
  EXPECT_EQ(Answers(Bob), 1);
}

// A connection of the client library of its own, which tells the names of
// an answer's columns (the link keeps the rows only): connected as the
// program connects to account.
class TNamesOfColumns {
 public:
  explicit TNamesOfColumns(const TConnectParams& account) : Db(mysql_init(nullptr)) {
    if (!mysql_real_connect(Db, account.Host.c_str(), account.User.c_str(), account.Password.c_str(), nullptr, 0,
                            nullptr, CLIENT_MULTI_RESULTS) ||
        (!account.Role.empty() && mysql_query(Db, ("SET ROLE `" + account.Role + "`").c_str()) != 0) ||
        mysql_query(Db, ("USE `" + account.Database + "`").c_str()) != 0) {
      ADD_FAILURE() << account.User << ": " << mysql_error(Db);
    }
  }
  ~TNamesOfColumns() { mysql_close(Db); }
  TNamesOfColumns(const TNamesOfColumns&) = delete;
  TNamesOfColumns& operator=(const TNamesOfColumns&) = delete;

  // The names of the columns of the call's answer (its first result).
  std::vector<std::string> Of(const std::string& call) {
    std::vector<std::string> names;
    if (mysql_query(Db, call.c_str()) != 0) {
      ADD_FAILURE() << call << ": " << mysql_error(Db);
      return names;
    }
    do {
      if (MYSQL_RES* result = mysql_store_result(Db)) {
        if (names.empty()) {
          const MYSQL_FIELD* fields = mysql_fetch_fields(result);
          for (unsigned i = 0; i < mysql_num_fields(result); ++i) names.emplace_back(fields[i].name);
        }
        mysql_free_result(result);
      }
    } while (mysql_next_result(Db) == 0);
    return names;
  }

 private:
  MYSQL* Db;
};

// Every answer's columns have the names online/secure_statements.h gives
// them, refusals included.
TEST_F(RepeatedCalls, EveryAnswerHasNamedColumns) {
  using TNames = std::vector<std::string>;
  const auto quoted = [](const std::string& text) {
    std::string literal = "'";
    literal.append(text).append("'");
    return literal;
  };
  const std::string a = quoted(Alice.Key);
  const auto id = [&] { return quoted(Id()); };
  const TNames counted = {"Pocet"};
  const TNames entered = {"Klic", "Konto", "Role"};
  const TNames chat = {"Kdo", "Co", "Kdy"};
  const TNames turn = {"AJmeno", "ANaTahu", "BJmeno"};
  const TNames counters = {"BilVyher", "CerVyher", "BilProher", "CerProher", "Remiz"};
  TNames ladder = {"Jmeno"};
  ladder.insert(ladder.end(), counters.begin(), counters.end());
  const std::string wrong = quoted(std::string(64, 'c'));
  const struct {
    bool AtTheGateway;
    std::string Call;
    TNames Names;
  } answers[] = {
      {true, "CALL q_password_params('alice')", {"Parametry"}},
      {true, "CALL q_login('alice'," + wrong + ",'CZE-1'," + id() + ")", entered},
      {true, "CALL q_register('alice','x'," + wrong + ",'CZE-1'," + id() + ")", entered},
      {true, "CALL q_upgrade_login('alice','pw','x'," + wrong + ",'CZE-1'," + id() + ")", entered},
      {true, "CALL q_notices(0)", chat},
      {true, "CALL q_variable('Rezim')", {"Hodnota"}},
      {false, "CALL q_variable('Rozhodci')", {"Hodnota"}},
      {false, "CALL q_logout(" + wrong + ",1," + id() + ")", counted},
      {false, "CALL q_last_seen(" + a + ")", {"Pocet", "Platna"}},
      {false, "CALL q_back_online(" + a + "," + id() + ")", counted},
      {false, "CALL q_player_state('bob')", {"Stav"}},
      {false, "CALL q_set_room(" + a + ",'CZE-1'," + id() + ")", counted},
      {false, "CALL q_player_room('bob')", {"Kde"}},
      {false, "CALL q_post_chat(" + a + ",'CZE-1','','named'," + id() + ")", counted},
      {false, "CALL q_where(" + a + ",'bob','CZE-1'," + id() + ")", counted},
      {false, "CALL q_chat_since(" + a + ",0,'CZE-1')", chat},
      {false, "CALL q_notices(0)", chat},
      {false, "CALL q_players_in_room('CZE-1')", {"Jmeno"}},
      {false, "CALL q_open_games('alice')", {"JmenoHry", "AJmeno", "ANaTahu", "Tempo", "Pridavek"}},
      {false, "CALL q_create_game(" + a + ",'g1',1,''," + id() + ")", counted},
      {false, "CALL q_create_timed_game(" + a + ",'g1',1,'',300,3," + id() + ")", counted},
      {false, "CALL q_join_game(" + a + ",'g1'," + id() + ")", counted},
      {false, "CALL q_game_turn('g1')", turn},
      {false, "CALL q_game_turn_move('g1')", {"AJmeno", "ANaTahu", "BJmeno", "Tah"}},
      {false, "CALL q_game_players('g1')", {"AJmeno", "BJmeno"}},
      {false, "CALL q_read_move('g1')", {"Tah"}},
      {false, "CALL q_send_move(" + a + ",'g1','1228'," + id() + ")", counted},
      {false, "CALL q_offer_draw(" + a + ",'g1'," + id() + ")", counted},
      {false, "CALL q_take_draw_offer(" + a + ",'g1'," + id() + ")", counted},
      {false, "CALL q_end_game(" + a + ",'g1',1,1,0," + id() + ")", counted},
      {false, "CALL q_game_clock('g1')", {"Tempo", "Pridavek", "Bily", "Cerny", "BilyNaTahu", "Bezi", "PadlBily"}},
      {false, "CALL q_ladder()", ladder},
      {false, "CALL q_rank('alice')", {"Poradi"}},
      {false, "CALL q_counters('alice')", counters},
  };
  TNamesOfColumns gateway(Params), alice(Alice.Account);
  for (const auto& answer : answers) {
    EXPECT_EQ((answer.AtTheGateway ? gateway : alice).Of(answer.Call), answer.Names) << answer.Call;
  }
}

}  // namespace
}  // namespace quorvine::testing
