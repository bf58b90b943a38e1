// A hostile player on a secure server: they hold Gateway.dat (the game's
// account) and an account of their own, and try every way around the
// procedures. Each attempt is refused (by the server's rights, or by the
// procedure's answer) or harmless, and every row stays as it was, read as
// root. Alice (white, the creator) and Bob play a game in which Alice has
// moved; every player calls through the connection of their own session's
// account, as the program does.
#include <sodium.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <iterator>
#include <thread>

#include "online/password_hash.h"
#include "online/account_notes.h"
#include "online/password_key.h"
#include "online/private_connection.h"
#include "online/secure_protocol.h"
#include "online/secure_statements.h"
#include "tests/online/secure_players.h"
#include "tests/support/wait_until.h"

namespace quorvine::testing {
namespace {

class HostileTest : public SecurePlayersTest {
 protected:
  // The server's id of the link's connection.
  static std::string ThreadOf(TSqlLink& link) { return link.Execute("SELECT CONNECTION_ID()").Rows.at(0).at(0); }
  // How many of these connections the server still holds, as root sees it.
  long long Held(const std::vector<std::string>& threads) {
    std::string ids;
    for (const std::string& thread : threads) ids += (ids.empty() ? "" : ",") + thread;
    return Db->Count("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE FIND_IN_SET(ID, ?)", {ids});
  }
  // The connection acts for the player's session, as the program's first refresh does.
  static void Acts(TSqlLink& link, const TPlayer& player) {
    ASSERT_EQ(link.Execute(sql::secure::LastSeen, {player.Key}).Value(0, sql::secure::SessionValidColumn), "1");
  }
  // Whether the key still names a session of the caller's, as the program asks.
  static bool Valid(TPlayer& player) {
    return player.Call(sql::secure::LastSeen, {player.Key}).Value(0, sql::secure::SessionValidColumn) == "1";
  }
};

struct TAttempt {
  const char* What;
  std::string Sql;
  TSqlParams Params;
};

// The statements the server must refuse outright: no right on them, through
// the game's account or a session's own.
TEST_F(HostileTest, TheTablesAndTheInnerProceduresAreOutOfReach) {
  const std::string db = Db->Name;
  const std::vector<TAttempt> attempts = {
      {"read the password digests", "SELECT * FROM Hesla", {}},
      {"read the session digests", "SELECT * FROM Relace", {}},
      {"read the sessions' accounts", "SELECT * FROM Konta", {}},
      {"read the accounts", "SELECT Jmeno,Heslo FROM Players", {}},
      {"read the hashes of the open days", "SELECT * FROM StaraHesla", {}},
      {"delete every account", "DELETE FROM Players", {}},
      {"delete every game", "DELETE FROM Hry", {}},
      {"delete the chat", "DELETE FROM Chat", {}},
      {"a thousand wins", "UPDATE Players SET BilVyher=1000 WHERE Jmeno='mallory'", {}},
      {"a forged notice", "INSERT INTO Chat VALUES (CURRENT_TIMESTAMP,'SYSTEM','','SYSTEM','forged')", {}},
      {"rewrite a move", "UPDATE Hry SET Tah='Vzdat' WHERE JmenoHry='g1'", {}},
      {"switch the service off", "UPDATE Promenne SET Hodnota='Vypnuto' WHERE Nazev='Stav'", {}},
      {"turn the server open", "UPDATE Promenne SET Hodnota='open' WHERE Nazev='Rezim'", {}},
      {"lift the chat limit", "UPDATE Promenne SET Hodnota='100000' WHERE Nazev='ZpravyZaMinutu'", {}},
      {"a game's facts", "SELECT * FROM Partie", {}},
      {"a result counted directly", "CALL q_count_result('mallory',1,1,1000)", {}},
      {"a session made directly", "CALL q_new_session('alice','%',@k,@a)", {}},
      {"an account of one's own", "CALL q_open_account('alice','qx','%','00')", {}},
      {"an account made directly", "CREATE USER 'mine'@'%' IDENTIFIED BY 'x'", {}},
      {"the players' role handed out", "GRANT `" + db + "_player` TO 'mine'@'%'", {}},
      {"other accounts dropped", "CALL q_close_accounts()", {}},
      {"a player from a key", "SELECT q_player(?)", {Alice.Key}},
      {"housekeeping by hand", "CALL q_housekeeping()", {}},
      {"deleting games by hand", "SELECT q_delete_games('alice','',1)", {}},
      {"another account's hash moved", "CALL q_convert_account('alice')", {}},
      {"an old password checked directly", "CALL q_old_password_ok('x','y',@ok)", {}},
      {"an upgrade without its checks",
       "CALL q_upgrade('alice','x','p',REPEAT('0',64),'CZE-1',NULL,'localhost',@k,@a,@g)",
       {}},
      {"a procedure of one's own", "CREATE PROCEDURE q_mine() SQL SECURITY DEFINER DELETE FROM Players", {}},
      {"a view of one's own", "CREATE VIEW v AS SELECT 1", {}},
      {"the event switched off", "ALTER EVENT q_housekeeping_event DISABLE", {}},
      {"the owner's rights", "SET ROLE quorvine_owner", {}},
      {"read the server's variables directly", "SELECT * FROM Promenne", {}},
      {"read the game's account's kept hash", "SELECT * FROM Brana", {}},
      {"the game's account put back by hand", "CALL q_keep_gateway()", {}},
      {"another account's password", "SET PASSWORD FOR '" + Params.User + "'@'localhost' = PASSWORD('x')", {}},
      {"the game's account's rights", "ALTER USER CURRENT_USER() WITH MAX_USER_CONNECTIONS 1", {}},
      {"read the dropped accounts", "SELECT * FROM Odpojene", {}},
      {"end connections by hand", "CALL q_end_connections()", {}},
      {"end the seen connections by hand", "CALL q_end_seen_connections()", {}},
      {"end any connection by its id", "CALL q_end_connection(CONNECTION_ID())", {}},
  };
  const std::string before = Snapshot();
  for (TSqlLink* link : {&Gateway, Mallory.Link.get()}) {
    for (const TAttempt& attempt : attempts) {
      EXPECT_THROW(link->Execute(attempt.Sql, attempt.Params), TSqlError) << attempt.What;
    }
  }
  // The game's account calls nothing that acts for a player.
  EXPECT_THROW(Gateway.Execute(sql::secure::LastSeen, {Alice.Key}), TSqlError);
  EXPECT_THROW(Gateway.Execute(sql::secure::BackOnline, {Alice.Key, Id()}), TSqlError);
  EXPECT_THROW(Gateway.Execute(sql::secure::Ladder), TSqlError);
  EXPECT_EQ(Snapshot(), before);
  // information_schema shows no table and the callable procedures, no text of them.
  for (TSqlLink* link : {&Gateway, Mallory.Link.get()}) {
    EXPECT_EQ(link->Execute("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA=?", {db}).Rows[0][0],
              "0");
    EXPECT_EQ(link->Execute("SELECT COUNT(ROUTINE_DEFINITION) FROM information_schema.ROUTINES").Rows[0][0], "0");
    EXPECT_EQ(link->Execute("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_NAME IN "
                            "('q_player','q_new_session','q_count_result','q_housekeeping','q_open_account',"
                            "'q_keep_gateway')")
                  .Rows[0][0],
              "0");
  }
}

// The procedures with someone else's name, a wrong, old or missing key, a
// key on another session's account, or out of turn: each answers a refusal
// and changes nothing.
TEST_F(HostileTest, EveryProcedureActsOnlyForTheHolderOfTheKey) {
  const std::string wrong(64, 'a');
  TPlayer old = std::move(Mallory);
  // Mallory logs out and in again: her first key and account are old now.
  ASSERT_EQ(Done(old.Call(sql::secure::Logout, {old.Key, One, Id()})), 1);
  Mallory = LogIn(Gateway, "mallory", "mallory-pw");
  ASSERT_FALSE(Mallory.Key.empty());
  const std::string params = Gateway.Execute(sql::secure::PasswordParams, {"mallory"}).Rows.at(0).at(0);
  const std::vector<TAttempt> attempts = {
      {"log Alice out with a wrong key", sql::secure::Logout, {wrong, One, Id()}},
      {"log Alice out with her own key", sql::secure::Logout, {Alice.Key, One, Id()}},
      {"log out with an old key", sql::secure::Logout, {old.Key, One, Id()}},
      {"log out with no key", sql::secure::Logout, {"", One, Id()}},
      {"post with an old key", sql::secure::PostChat, {old.Key, "CZE-1", "", "x", Id()}},
      {"post with Alice's key", sql::secure::PostChat, {Alice.Key, "CZE-1", "", "x", Id()}},
      {"post as SYSTEM into its room", sql::secure::PostChat, {Mallory.Key, "SYSTEM", "", "forged notice", Id()}},
      {"a /where( answer with a wrong key", sql::secure::Where, {wrong, "alice", "CZE-1", Id()}},
      {"move in someone else's game", sql::secure::SendMove, {Mallory.Key, "g1", "1228", Id()}},
      {"move for Bob with his key", sql::secure::SendMove, {Bob.Key, "g1", "1228", Id()}},
      {"accept a draw for Bob nobody offered", sql::secure::SendMove, {Bob.Key, "g1", "Remiza", Id()}},
      {"forge a draw offer in someone else's game", sql::secure::OfferDraw, {Mallory.Key, "g1", Id()}},
      {"take someone else's draw offer", sql::secure::TakeDrawOffer, {Mallory.Key, "g1", Id()}},
      {"end someone else's game", sql::secure::EndGame, {Mallory.Key, "g1", One, One, Zero, Id()}},
      {"delete someone else's game", sql::secure::EndGame, {Mallory.Key, "g1", Zero, One, One, Id()}},
      {"claim Alice's win with her key", sql::secure::EndGame, {Alice.Key, "g1", One, One, Zero, Id()}},
      {"end a game with a wrong key", sql::secure::EndGame, {wrong, "g1", One, One, One, Id()}},
      {"join a running game", sql::secure::JoinGame, {Mallory.Key, "g1", Id()}},
      {"take over a game's name", sql::secure::CreateGame, {Mallory.Key, "g1", One, "", Id()}},
      {"Alice's room with a wrong key", sql::secure::SetRoom, {wrong, "X", Id()}},
      {"Alice seen with a wrong key", sql::secure::LastSeen, {wrong}},
      {"back online with a wrong key", sql::secure::BackOnline, {"'; DELETE FROM Players; --", Id()}},
  };
  const std::vector<TAttempt> atTheGateway = {
      {"register as SYSTEM",
       sql::secure::Register,
       {"SYSTEM", NewPasswordParams(), std::string(64, 'b'), "CZE-1", Id()}},
      {"register Alice again",
       sql::secure::Register,
       {"alice", NewPasswordParams(), std::string(64, 'b'), "CZE-1", Id()}},
      {"register with limits below the floor",
       sql::secure::Register,
       {"eve", "$argon2id$v=19$m=8,t=1,p=1$AAAAAAAAAAAAAAAAAAAAAA", std::string(64, 'b'), "CZE-1", Id()}},
      {"log in as Alice with Mallory's key",
       sql::secure::Login,
       {"alice", DerivePasswordKey(params, "mallory-pw"), "CZE-1", Id()}},
      {"log in as Alice with no key", sql::secure::Login, {"alice", "", "CZE-1", Id()}},
  };
  const std::string before = Snapshot();
  const auto refused = [](TSqlLink& link, const TAttempt& attempt) {
    TSqlResult answer;
    ASSERT_NO_THROW(answer = link.Execute(attempt.Sql, attempt.Params)) << attempt.What;
    ASSERT_EQ(answer.Rows.size(), 1u) << attempt.What;
    EXPECT_TRUE(answer.Rows[0][0] == "0" || answer.Rows[0][0].empty()) << attempt.What << ": " << answer.Rows[0][0];
  };
  for (const TAttempt& attempt : attempts) refused(*Mallory.Link, attempt);
  for (const TAttempt& attempt : atTheGateway) refused(Gateway, attempt);
  // The old session's connection ended with it.
  EXPECT_THROW(old.Call(sql::secure::LastSeen, {old.Key}), TSqlError);
  // Alice's failed login counts as one wrong password: that row alone may change.
  Db->Run("DELETE FROM Pokusy");
  EXPECT_EQ(Snapshot(), before);
}

// NULL and over-long values: the refusal, never an error of the server.
TEST_F(HostileTest, NullOrHugeValuesGetTheRefusal) {
  const std::string huge(200000, 'x');
  const std::string key = Mallory.Key;
  const std::vector<TAttempt> asPlayer = {
      {"a line into no room", "CALL q_post_chat(?, NULL, '', 'x', ?)", {key, Id()}},
      {"no line", "CALL q_post_chat(?, 'CZE-1', NULL, NULL, ?)", {key, Id()}},
      {"a huge line", sql::secure::PostChat, {key, "CZE-1", "", huge, Id()}},
      {"a huge room", sql::secure::SetRoom, {key, huge, Id()}},
      {"no room", "CALL q_set_room(?, NULL, ?)", {key, Id()}},
      {"a game of no name", "CALL q_create_game(?, NULL, 1, '', ?)", {key, Id()}},
      {"a game of no colour", "CALL q_create_game(?, 'm1', NULL, '', ?)", {key, Id()}},
      {"a game against nobody", "CALL q_create_game(?, 'm1', 1, NULL, ?)", {key, Id()}},
      {"a huge game", sql::secure::CreateGame, {key, huge, One, "", Id()}},
      {"colour beyond any integer column", sql::secure::CreateGame, {key, "m1", std::int64_t{1} << 62, huge, Id()}},
      {"no move", "CALL q_send_move(?, 'g1', NULL, ?)", {key, Id()}},
      {"a huge move", sql::secure::SendMove, {key, "g1", huge, Id()}},
      {"no result", "CALL q_end_game(?, 'g1', NULL, 1, 0, ?)", {key, Id()}},
      {"a result beyond any integer column", sql::secure::EndGame, {key, "g1", std::int64_t{1} << 62, One, Zero, Id()}},
      {"no game to end", "CALL q_end_game(?, NULL, 1, 1, NULL, ?)", {key, Id()}},
      {"where is nobody", "CALL q_where(?, NULL, 'CZE-1', ?)", {key, Id()}},
      {"no key at all", "CALL q_logout(NULL, NULL, ?)", {Id()}},
      {"a huge key", sql::secure::LastSeen, {huge}},
  };
  const std::vector<TAttempt> atTheGateway = {
      {"log in as nobody", "CALL q_login(NULL, NULL, NULL, ?)", {Id()}},
      {"log in into no room", "CALL q_login('alice', ?, NULL, ?)", {std::string(64, 'c'), Id()}},
      {"a huge name", sql::secure::Register, {huge, NewPasswordParams(), std::string(64, 'b'), "CZE-1", Id()}},
      {"no name", "CALL q_register(NULL, NULL, NULL, NULL, ?)", {Id()}},
      {"no room", "CALL q_register('eve', ?, ?, NULL, ?)", {NewPasswordParams(), std::string(64, 'b'), Id()}},
  };
  const std::string before = Snapshot();
  for (auto [link, list] : {std::pair{Mallory.Link.get(), &asPlayer}, std::pair{&Gateway, &atTheGateway}}) {
    for (const TAttempt& attempt : *list) {
      TSqlResult answer;
      ASSERT_NO_THROW(answer = link->Execute(attempt.Sql, attempt.Params)) << attempt.What;
      ASSERT_EQ(answer.Rows.size(), 1u) << attempt.What;
      EXPECT_TRUE(answer.Rows[0][0] == "0" || answer.Rows[0][0].empty()) << attempt.What;
    }
  }
  EXPECT_TRUE(Gateway.Execute("CALL q_password_params(NULL)").Rows.empty());
  EXPECT_TRUE(Gateway.Execute(sql::secure::PasswordParams, {huge}).Rows.empty());
  Db->Run("DELETE FROM Pokusy");
  EXPECT_EQ(Snapshot(), before);
}

// A result is counted once, to the players of the game by their colours at
// its start, and only by the player who made the last move.
TEST_F(HostileTest, AResultIsCountedOnceByTheServer) {
  // Alice claims a win after her move (a mate the server cannot judge).
  ASSERT_EQ(Done(Alice.Call(sql::secure::EndGame, {Alice.Key, "g1", One, Zero, Zero, Id()})), 1);
  EXPECT_EQ(Counters("alice"), (std::vector<std::string>{"1", "0", "0", "0", "0"}));
  EXPECT_EQ(Counters("bob"), (std::vector<std::string>{"0", "0", "0", "1", "0"}));
  const std::string before = Snapshot();
  for (TPlayer* player : {&Alice, &Bob, &Mallory}) {
    EXPECT_EQ(Done(player->Call(sql::secure::EndGame, {player->Key, "g1", One, One, Zero, Id()})), 0);
  }
  EXPECT_EQ(Done(Bob.Call(sql::secure::SendMove, {Bob.Key, "g1", "1228", Id()})), 0);  // no moves after the end
  EXPECT_EQ(Snapshot(), before);
  // Bob's board reaches the end too and removes the game.
  EXPECT_EQ(Done(Bob.Call(sql::secure::EndGame, {Bob.Key, "g1", Zero, Zero, One, Id()})), 1);
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Partie"), 0);
}

// A win on time claimed before the opponent's time has run out, by every
// route a client holding Gateway.dat and a session could take: a claim of
// the win, the clock read early, a flag or a resignation written as the
// opponent's move, the game made or joined again to restart the clock, the
// server's own steps of the clock called directly. Each is refused and
// changes nothing; the real flag fall afterwards counts the win once.
TEST_F(HostileTest, AWinOnTimeClaimedEarlyIsRefused) {
  if (!RulesOnServer()) GTEST_SKIP() << "the server has no rules functions";
  Referee(true);
  TPlayer carol = Enter("carol", "carol-pw");
  ASSERT_EQ(
      Done(Mallory.Call(sql::secure::CreateTimedGame, {Mallory.Key, "t1", One, "carol", std::int64_t{60}, Zero, Id()})),
      1);
  ASSERT_EQ(Done(carol.Call(sql::secure::JoinGame, {carol.Key, "t1", Id()})), 1);
  ASSERT_EQ(Done(Mallory.Call(sql::secure::SendMove, {Mallory.Key, "t1", "5236", Id()})), 1);
  // Carol has thought for 50 of her 60 seconds: 10 are left to her.
  Db->Run("UPDATE Partie SET Razitko = Razitko - INTERVAL 50 SECOND WHERE JmenoHry = 't1'");
  const std::vector<TAttempt> answered = {
      {"a win claimed while the opponent's clock runs",
       sql::secure::EndGame,
       {Mallory.Key, "t1", One, One, Zero, Id()}},
      {"a flag written as the opponent's move", sql::secure::SendMove, {Mallory.Key, "t1", "Padlo", Id()}},
      {"a resignation written as the opponent's move", sql::secure::SendMove, {Mallory.Key, "t1", "Vzdat", Id()}},
      {"the game made again without a clock",
       sql::secure::CreateTimedGame,
       {Mallory.Key, "t1", One, "carol", Zero, Zero, Id()}},
      {"the game joined again", sql::secure::JoinGame, {Mallory.Key, "t1", Id()}},
  };
  const std::vector<TAttempt> outOfReach = {
      {"a loss on time ended directly", "CALL q_end_on_time('t1', @ended)", {}},
      {"every flag looked for by hand", "CALL q_end_games_on_time()", {}},
      {"the opponent's clock stamped directly", "CALL q_clock_move('t1', 0, @late)", {}},
  };
  const std::string before = Snapshot();
  for (const TAttempt& attempt : answered) {
    EXPECT_EQ(Done(Mallory.Call(attempt.Sql, attempt.Params)), 0) << attempt.What;
  }
  for (const TAttempt& attempt : outOfReach) {
    EXPECT_THROW(Mallory.Call(attempt.Sql, attempt.Params), TSqlError) << attempt.What;
  }
  // The clock read early: Carol's clock runs on, nobody's time ran out.
  const TSqlResult clock = Mallory.Call(sql::secure::GameClock, {std::string("t1")});
  ASSERT_EQ(clock.Rows.size(), 1u);
  EXPECT_EQ(clock.Rows[0][4] + clock.Rows[0][5] + clock.Rows[0][6], "01");  // black's runs, no flag
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Counters("mallory"), (std::vector<std::string>{"0", "0", "0", "0", "0"}));

  // Once Carol's time has really run out, the same look at the clock counts
  // the win, once.
  Db->Run("UPDATE Partie SET Razitko = Razitko - INTERVAL 11 SECOND WHERE JmenoHry = 't1'");
  EXPECT_EQ(Mallory.Call(sql::secure::GameClock, {std::string("t1")}).Rows.at(0).at(6), "0");  // black's flag
  EXPECT_EQ(Done(Mallory.Call(sql::secure::EndGame, {Mallory.Key, "t1", One, One, Zero, Id()})), 1);
  EXPECT_EQ(Counters("mallory"), (std::vector<std::string>{"1", "0", "0", "0", "0"}));
  EXPECT_EQ(Counters("carol"), (std::vector<std::string>{"0", "0", "0", "1", "0"}));
}

// A move the referee refuses is no move on the clock either: the mover's
// time runs on from the last move, and no increment is gained by sending
// moves that are not legal.
TEST_F(HostileTest, ARefusedMoveBuysNoTime) {
  if (!RulesOnServer()) GTEST_SKIP() << "the server has no rules functions";
  Referee(true);
  TPlayer carol = Enter("carol", "carol-pw");
  ASSERT_EQ(Done(Mallory.Call(sql::secure::CreateTimedGame,
                              {Mallory.Key, "t1", One, "carol", std::int64_t{60}, std::int64_t{30}, Id()})),
            1);
  ASSERT_EQ(Done(carol.Call(sql::secure::JoinGame, {carol.Key, "t1", Id()})), 1);
  const auto clock = [&] {
    return Db->Value(
        "SELECT CONCAT_WS(',', ZbyvaA, ZbyvaB, Razitko, Tah) FROM Partie JOIN Hry USING (JmenoHry) "
        "WHERE JmenoHry = 't1'");
  };
  const std::string before = clock();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Done(Mallory.Call(sql::secure::SendMove, {Mallory.Key, "t1", "5228", Id()})), 0);  // e2-e5
  }
  EXPECT_EQ(clock(), before);
}

// Eight connections claiming the same win at the same moment count it once,
// game after game; and a logout racing the end of its game counts the
// loser's loss once.
TEST_F(HostileTest, RacingClaimsAndLogoutsCountOnce) {
  constexpr int Racers = 8;
  // Beyond the two connections a session's account may hold, to race harder.
  Db->Run("ALTER USER '" + Alice.Account.User + "'@'127.0.0.1' WITH MAX_USER_CONNECTIONS 20");
  std::vector<std::unique_ptr<TSqlLink>> links;
  for (int i = 0; i < Racers; ++i) links.push_back(Alice.Connect());
  for (int round = 0; round < 5; ++round) {
    const std::string game = round == 0 ? "g1" : "r" + std::to_string(round);
    if (round > 0) {
      ASSERT_NO_FATAL_FAILURE(StartGame(game));
    }
    std::atomic<int> counted = 0;
    std::vector<std::function<void()>> calls;
    for (int i = 0; i < Racers; ++i) {
      calls.push_back([&, i] {
        counted += Call(*links[i], sql::secure::EndGame, {Alice.Key, game, One, One, Zero, Id()});
      });
    }
    Race(calls);
    EXPECT_EQ(counted, 1) << game;
    ASSERT_EQ(Done(Bob.Call(sql::secure::EndGame, {Bob.Key, game, Zero, Zero, One, Id()})), 1);
  }
  EXPECT_EQ(Counters("alice"), (std::vector<std::string>{"5", "0", "0", "0", "0"}));
  EXPECT_EQ(Counters("bob"), (std::vector<std::string>{"0", "0", "0", "5", "0"}));

  for (int round = 0; round < 3; ++round) {
    const std::string game = "l" + std::to_string(round);
    ASSERT_NO_FATAL_FAILURE(StartGame(game));
    const int winsBefore = std::stoi(Counters("alice")[0]);
    Race({[&] {
            Call(*links[0], sql::secure::EndGame, {Alice.Key, game, One, One, Zero, Id()});
          },
          [&] {
            Call(*Bob.Link, sql::secure::Logout, {Bob.Key, Zero, Id()});
          }});
    // Bob lost once more, as black; Alice's win counts only when her claim came first.
    EXPECT_EQ(Counters("bob"), (std::vector<std::string>{"0", "0", "0", std::to_string(6 + round), "0"})) << game;
    const int wins = std::stoi(Counters("alice")[0]);
    EXPECT_TRUE(wins == winsBefore || wins == winsBefore + 1) << game;
    // Alice's program, finding the game gone, goes back online.
    Alice.Call(sql::secure::BackOnline, {Alice.Key, Id()});
    Bob = LogIn(Gateway, "bob", "bob-pw");
    ASSERT_FALSE(Bob.Key.empty());
  }
}

// A draw offer is the game's: made by one player, taken only by the other,
// declined by the other's move.
TEST_F(HostileTest, DrawOffersAreFactsOfTheGame) {
  ASSERT_EQ(Done(Alice.Call(sql::secure::OfferDraw, {Alice.Key, "g1", Id()})), 1);
  EXPECT_EQ(Done(Alice.Call(sql::secure::TakeDrawOffer, {Alice.Key, "g1", Id()})), 0);  // not one's own
  EXPECT_EQ(Done(Bob.Call(sql::secure::TakeDrawOffer, {Bob.Key, "g1", Id()})), 1);
  EXPECT_EQ(Done(Bob.Call(sql::secure::TakeDrawOffer, {Bob.Key, "g1", Id()})), 0);  // shown once
  ASSERT_EQ(Done(Bob.Call(sql::secure::SendMove, {Bob.Key, "g1", "Remiza", Id()})), 1);
  ASSERT_EQ(Done(Bob.Call(sql::secure::EndGame, {Bob.Key, "g1", One, Zero, Zero, Id()})), 1);
  EXPECT_EQ(Db->Count("SELECT SUM(Remiz) FROM Players"), 2);
  EXPECT_EQ(Db->Count("SELECT SUM(BilVyher+CerVyher) FROM Players"), 0);  // the claim of a win is not heard
}

// Wrong passwords lock a name out only for the host they came from, and
// attempts refused unheard do not lengthen the lock: the right password
// from another host gets in at once, from the same host 30 s after the last
// wrong one heard.
TEST_F(HostileTest, WrongPasswordsLockOutOnlyTheirOwnHost) {
  ASSERT_EQ(Done(Alice.Call(sql::secure::Logout, {Alice.Key, One, Id()})), 1);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Gateway.Execute(sql::secure::Login, {"alice", std::string(64, 'c'), "CZE-1", Id()}).Rows[0][0], "");
  }
  EXPECT_TRUE(LogIn(Gateway, "alice", "alice-pw").Key.empty());
  for (int i = 0; i < 20; ++i) Gateway.Execute(sql::secure::Login, {"alice", std::string(64, 'c'), "CZE-1", Id()});
  EXPECT_EQ(Db->Value("SELECT Chyby FROM Pokusy WHERE Jmeno='alice'"), "5");
  EXPECT_EQ(Db->Value("SELECT Stav FROM Players WHERE Jmeno='alice'"), "offline");
  const auto elsewhere = FromAnotherHost();
  Alice = LogIn(*elsewhere, "alice", "alice-pw");
  EXPECT_FALSE(Alice.Key.empty());
  ASSERT_EQ(Done(Alice.Call(sql::secure::Logout, {Alice.Key, One, Id()})), 1);
  Db->Run("UPDATE Pokusy SET PosledniChyba = CURRENT_TIMESTAMP - INTERVAL 31 SECOND WHERE Jmeno='alice'");
  EXPECT_FALSE(LogIn(Gateway, "alice", "alice-pw").Key.empty());
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Pokusy"), 0);
}

// A transaction left open, autocommit off, another isolation level or
// chained commits around a call: no lock of the call outlives it, so the
// other players' calls and the server's own go on at once.
TEST_F(HostileTest, NoLockOutlivesACall) {
  struct TSetUp {
    const char* What;
    bool AtTheGateway;
    std::vector<std::string> Before;
    std::string Call;
    TSqlParams Params;
  };
  const std::vector<TSetUp> setUps = {
      {"an open transaction", true, {"START TRANSACTION"}, sql::secure::PasswordParams, {"alice"}},
      {"autocommit off", true, {"SET autocommit=0"}, sql::secure::PasswordParams, {"bob"}},
      {"a wrong login in a transaction",
       true,
       {"START TRANSACTION"},
       sql::secure::Login,
       {"alice", std::string(64, 'c'), "CZE-1", Id()}},
      {"serializable reads",
       false,
       {"SET SESSION TRANSACTION ISOLATION LEVEL SERIALIZABLE", "START TRANSACTION"},
       sql::secure::Ladder,
       {}},
      {"serializable without autocommit",
       false,
       {"SET SESSION TRANSACTION ISOLATION LEVEL SERIALIZABLE", "SET autocommit=0"},
       sql::secure::JoinGame,
       {Mallory.Key, "g1", Id()}},
      {"chained commits",
       false,
       {"SET SESSION completion_type='CHAIN'", "SET autocommit=0"},
       sql::secure::SendMove,
       {Mallory.Key, "g1", "1", Id()}},
      {"a read of the game in a transaction", false, {"START TRANSACTION"}, sql::secure::GameTurnAndMove, {"g1"}},
  };
  for (TPlayer* victim : {&Alice, &Bob}) victim->Call("SET SESSION innodb_lock_wait_timeout = 2");
  Db->Run("SET SESSION innodb_lock_wait_timeout = 2");
  for (const TSetUp& setUp : setUps) {
    TSqlLink& attacker = setUp.AtTheGateway ? Gateway : *Mallory.Link;
    for (const std::string& statement : setUp.Before) attacker.Execute(statement);
    ASSERT_NO_THROW(attacker.Execute(setUp.Call, setUp.Params)) << setUp.What;
    // The attacker's transaction stays as the attacker left it; the others go on.
    // (Seen in the same second changes no row: the call's answer may be 0.)
    EXPECT_NO_THROW(Alice.Call(sql::secure::LastSeen, {Alice.Key})) << setUp.What;
    EXPECT_NO_THROW(EXPECT_EQ(Done(Bob.Call(sql::secure::OfferDraw, {Bob.Key, "g1", Id()})), 1)) << setUp.What;
    EXPECT_NO_THROW(Db->Run("UPDATE Players SET PoslCas = CURRENT_TIMESTAMP")) << setUp.What;
    EXPECT_NO_THROW(Db->Run("UPDATE Hry SET PoslCas = CURRENT_TIMESTAMP")) << setUp.What;
    EXPECT_NO_THROW(Db->Run("UPDATE Hesla SET Parametry = Parametry")) << setUp.What;
    EXPECT_NO_THROW(Db->Run("DELETE FROM Pokusy")) << setUp.What;
    for (const char* reset : {"ROLLBACK", "SET autocommit=1", "SET SESSION completion_type='NO_CHAIN'",
                              "SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ"}) {
      attacker.Execute(reset);
    }
  }
}

// Locks that a holder of Gateway.dat or of a session could take and keep:
// rows or the table of the server's variables, a read of them in a
// serializable transaction of their own, an XA transaction held prepared
// around calls, user-level locks by any name. None holds up anybody: the
// game's account and the players' role read no table (the variables come
// through q_variable, in a transaction of its own), the procedures take no
// user-level lock, and the checks of the passwords of the open days queue
// on a lock of the procedures' own. First logins of accounts of the open
// days go through while each is held.
TEST_F(HostileTest, NoLockOfAHolderHoldsUpAFirstLogin) {
  struct THold {
    const char* What;
    std::vector<std::string> Take;
    std::vector<std::string> Release;
  };
  const std::vector<THold> holds = {
      {"the variables' rows locked", {"START TRANSACTION", "SELECT * FROM Promenne FOR UPDATE"}, {"ROLLBACK"}},
      {"the variables' rows shared", {"START TRANSACTION", "SELECT * FROM Promenne LOCK IN SHARE MODE"}, {"ROLLBACK"}},
      {"the variables' table locked", {"LOCK TABLES Promenne WRITE"}, {"UNLOCK TABLES"}},
      {"a serializable read of the referee's row",
       {"SET SESSION TRANSACTION ISOLATION LEVEL SERIALIZABLE", "START TRANSACTION", "CALL q_variable('Rozhodci')"},
       {"ROLLBACK", "SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ"}},
      {"a prepared XA transaction around calls",
       {"XA START 'held'", "CALL q_variable('Rozhodci')", "CALL q_password_params('alice')", "XA END 'held'",
        "XA PREPARE 'held'"},
       {"XA ROLLBACK 'held'"}},
      {"user-level locks",
       {"SELECT GET_LOCK('Rozhodci', 0), GET_LOCK('" + Db->Name +
        "', 0), GET_LOCK('quorvine', 0), "
        "GET_LOCK('q_upgrade', 0), GET_LOCK('StaraHesla', 0), GET_LOCK('Zamky', 0)"},
       {"SELECT RELEASE_ALL_LOCKS()"}},
  };
  // The procedures name no user-level lock (their text, as root reads it).
  EXPECT_EQ(
      Db->Count(
          "SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA=DATABASE() "
          "AND (LOCATE('GET_LOCK', UPPER(ROUTINE_DEFINITION)) OR LOCATE('LOCK TABLE', UPPER(ROUTINE_DEFINITION)))"),
      0);
  // An account of the open days for each hold and holder, checked by the referee.
  std::vector<std::pair<std::string, std::string>> oldHashes;
  for (std::size_t i = 0; i < 2 * holds.size(); ++i) {
    const std::string name = "old" + std::to_string(i);
    oldHashes.emplace_back(HashPassword(name + "-pw"), name + "-pw");
    Db->Run("INSERT INTO Players VALUES (?,?,'offline','CZE-1',CURRENT_TIMESTAMP,0,0,0,0,1)",
            {name, oldHashes.back().first});
  }
  GiveReferee(*Db, oldHashes);
  // A first login as the program makes it, on a connection of its own; a
  // lock it waits for fails it within 5 s.
  const auto firstLogin = [&](const std::string& name) -> std::string {
    TSqlLink honest;
    honest.Params = Params;
    try {
      honest.Connect();
      honest.Execute("SET SESSION innodb_lock_wait_timeout = 5");
      if (honest.Execute(sql::secure::Variable, {std::string(sql::secure::RefereeVariable)}).Rows.at(0).at(0) !=
          sql::secure::RefereeOnServer) {
        return "no referee";
      }
      if (!honest.Execute(sql::secure::PasswordParams, {name}).Rows.at(0).at(0).empty()) return "not of the open days";
      const std::string params = NewPasswordParams();
      const TSqlResult answer =
          honest.Execute(sql::secure::UpgradeLogin,
                         {name, name + "-pw", params, DerivePasswordKey(params, name + "-pw"), "CZE-1", Id()});
      return answer.Rows.at(0).at(0).empty() ? "refused" : "";
    } catch (const TSqlError& error) {
      return error.what();
    }
  };
  int account = 0;
  for (const THold& hold : holds) {
    for (TSqlLink* holder : {&Gateway, Mallory.Link.get()}) {
      SCOPED_TRACE(std::string(hold.What) + (holder == &Gateway ? " by the game's account" : " by a session"));
      // Refused or harmless: whatever the server lets through stays held.
      for (const std::string& statement : hold.Take) {
        try {
          holder->Execute(statement);
        } catch (const TSqlError&) {
        }
      }
      EXPECT_EQ(firstLogin("old" + std::to_string(account++)), "");
      for (const std::string& statement : hold.Release) {
        try {
          holder->Execute(statement);
        } catch (const TSqlError&) {
        }
      }
    }
  }
}

// Nobody holding Gateway.dat or a session of their own sees or ends another
// player's connection, and a flood of connections of the game's account
// leaves the players' own connections alone.
TEST_F(HostileTest, NobodyReachesAnotherPlayersConnection) {
  const std::string alice = Alice.Call("SELECT CONNECTION_ID()").Rows.at(0).at(0);
  for (TSqlLink* link : {&Gateway, Mallory.Link.get()}) {
    const std::string own = link->Execute("SELECT SUBSTRING_INDEX(USER(), '@', 1)").Rows.at(0).at(0);
    for (const auto& row : link->Execute("SHOW FULL PROCESSLIST").Rows) EXPECT_EQ(row.at(1), own);
    EXPECT_EQ(link->Execute("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER <> ?", {own}).Rows[0][0],
              "0");
    for (const std::string kill : {"KILL ", "KILL QUERY ", "KILL CONNECTION "}) {
      EXPECT_THROW(link->Execute(kill + alice), TSqlError) << kill;
    }
  }
  EXPECT_EQ(Done(Alice.Call(sql::secure::PostChat, {Alice.Key, "CZE-1", "", "not killed", Id()})), 1);

  // The game's account holds at most its limit of connections (100 by
  // default; 3 here); the players' own accounts connect and go on.
  Db->Run("ALTER USER '" + Params.User + "'@'127.0.0.1' WITH MAX_USER_CONNECTIONS 3");
  std::vector<std::unique_ptr<TSqlLink>> flood;
  for (int i = 0; i < 5; ++i) {
    auto link = std::make_unique<TSqlLink>();
    link->Params = Params;
    try {
      link->Connect();
      flood.push_back(std::move(link));
    } catch (const TSqlError&) {
    }
  }
  EXPECT_EQ(flood.size(), 2u);  // beside the Gateway connection of the fixture
  auto bobAgain = Bob.Connect();
  EXPECT_EQ(Done(bobAgain->Execute(sql::secure::SetRoom, {Bob.Key, "Elsewhere", Id()})), 1);
  EXPECT_EQ(Done(Alice.Call(sql::secure::PostChat, {Alice.Key, "CZE-1", "", "still here", Id()})), 1);
  // A player's own account holds at most three connections.
  auto second = Mallory.Connect();
  auto third = Mallory.Connect();
  EXPECT_THROW(Mallory.Connect(), TSqlError);
}

// The program's channel reduced to one link: a connection that failed is
// made again for the next statement, as the window's link does behind its
// dialog.
class TLinkChannel : public TSqlChannel {
 public:
  explicit TLinkChannel(const TConnectParams& gateway) : Gateway(gateway) { Link.Params = gateway; }
  TSqlResult Run(const std::string& sql, const TSqlParams& params) override {
    return Lasting(Answer([&] {
      if (!Link.Connected()) Link.Connect();
      return Link.Execute(sql, params);
    }));
  }
  TSqlResult RunTogether(const TSqlWork& work) override {
    return Lasting(Answer([&] {
      if (!Link.Connected()) Link.Connect();
      return Link.Transaction(work);
    }));
  }
  void UseSessionAccount(const std::string& account, const std::string& password, const std::string& role) override {
    Link.Disconnect();
    Link.Params = Gateway;
    Link.Params.User = account;
    Link.Params.Password = password;
    Link.Params.Role = role;
  }
  void UseGatewayAccount() override {
    Link.Disconnect();
    Link.Params = Gateway;
  }
  void Release() override { Link.Disconnect(); }
  bool Private() const override { return PrivateConnection(Link.Params); }

 private:
  TSqlResult Lasting(TSqlResult result) {
    if (result.Status == TSqlStatus::Lost) Link.Disconnect();
    return result;
  }
  TConnectParams Gateway;
  TSqlLink Link;
};

// Whoever holds Gateway.dat sees every connection of the game's account and
// may end it (MariaDB lets an account end its own threads): a loop that ends
// each one it sees as soon as it sees it. Such a loop used to stop every
// login, which waited on such a connection through the key's derivation.
// Now a player who has logged in on this machine before logs in through
// their own account, which the program keeps a note of (Accounts.dat), and
// no connection of the game's account is made at all: every login gets in.
// (A first login on a machine still goes through the game's account, on a
// connection made just before its call and tried again when it is ended.)
TEST_F(HostileTest, ALoopEndingTheGameAccountsConnectionsStopsNoLogin) {
  ASSERT_EQ(Done(Mallory.Call(sql::secure::Logout, {Mallory.Key, One, Id()})), 1);
  TAccountNotes notes(Folder.FilePath(QStringLiteral("Accounts.dat")).toStdString(), "this server");
  TLinkChannel channel(Params);
  TSecureProtocol program(channel, &notes);
  ASSERT_EQ(program.Login("mallory", "mallory-pw", "CZE-1", false), TOutcome::Done);
  ASSERT_EQ(program.Logout(true), TOutcome::Done);
  std::atomic<bool> stop = false;
  std::atomic<long> ended = 0;
  std::thread killer([&] {
    TSqlLink loop;
    loop.Params = Params;
    while (!stop) {
      try {
        if (!loop.Connected()) loop.Connect();
        for (const auto& row :
             loop.Execute("SELECT ID FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID()").Rows) {
          try {
            loop.Execute("KILL " + row.at(0));
            ++ended;
          } catch (const TSqlError&) {
          }
        }
      } catch (const TSqlError&) {
        loop.Disconnect();
      }
    }
  });
  struct TStop {
    std::atomic<bool>& Stop;
    std::thread& Killer;
    ~TStop() {
      Stop = true;
      if (Killer.joinable()) Killer.join();
    }
  } stopping{stop, killer};
  // The loop is at work: it ends the fixture's own idle connection.
  ASSERT_TRUE(WaitUntil([&] { return ended > 0; }, std::chrono::seconds(20), "the loop's first end"));
  int in = 0;
  double slowest = 0;
  for (int i = 0; i < 20; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const TOutcome login = program.Login("mallory", "mallory-pw", "CZE-1", false);
    slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (login != TOutcome::Done) continue;
    ++in;
    EXPECT_EQ(program.PostChat("CZE-1", "", "in " + std::to_string(i)), TOutcome::Done);
    EXPECT_EQ(program.Logout(true), TOutcome::Done);
  }
  EXPECT_EQ(in, 20);
  stop = true;
  killer.join();
  std::cout << "[ " << in << " of 20 logins got in; the loop ended " << ended << " connections; the slowest login took "
            << slowest << " s ]\n";
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Chat WHERE Kdo='mallory'"), 20);
}

// MariaDB lets every account change its own password (SET PASSWORD), and
// nothing forbids it: a holder of Gateway.dat who changes the game's
// account's would refuse every copy of the program. The server's event,
// under its own definer, puts the account's authentication as db-setup.sh
// made it back within half a minute, and the honest logins go on. A
// player's own account whose holder changes its password refuses only that
// player, until their next login puts it right.
TEST_F(HostileTest, TheGameAccountsPasswordChangedByAHolderComesBack) {
  ASSERT_EQ(Done(Alice.Call(sql::secure::Logout, {Alice.Key, One, Id()})), 1);
  ASSERT_NO_THROW(Gateway.Execute("SET PASSWORD = PASSWORD('taken over')"));
  ASSERT_NO_THROW(Mallory.Call("SET PASSWORD = PASSWORD('mine alone')"));
  std::unique_ptr<TSqlLink> honest;
  ASSERT_TRUE(WaitUntil(
      [&] {
        auto link = std::make_unique<TSqlLink>();
        link->Params = Params;
        try {
          link->Connect();
        } catch (const TSqlError&) {
          return false;
        }
        honest = std::move(link);
        return true;
      },
      std::chrono::seconds(90), "a connection with the password of Gateway.dat", std::chrono::milliseconds(500)));
  Alice = LogIn(*honest, "alice", "alice-pw");
  ASSERT_FALSE(Alice.Key.empty());
  EXPECT_EQ(Done(Alice.Call(sql::secure::PostChat, {Alice.Key, "CZE-1", "", "back", Id()})), 1);
  EXPECT_THROW(Mallory.Connect(), TSqlError);
  EXPECT_EQ(Done(Bob.Call(sql::secure::PostChat, {Bob.Key, "CZE-1", "", "still here", Id()})), 1);
  ASSERT_EQ(Done(Mallory.Call(sql::secure::Logout, {Mallory.Key, One, Id()})), 1);
  Mallory = LogIn(*honest, "mallory", "mallory-pw");
  ASSERT_FALSE(Mallory.Key.empty());
  EXPECT_TRUE(Valid(Mallory));
}

// Registrations are limited per client host and hour, chat lines and
// "/where(" questions per player and minute; the operator sets both.
TEST_F(HostileTest, FloodsOfAccountsAndLinesAreLimited) {
  // Three accounts came from this host already; the limit is 10 an hour.
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(Enter("puppet" + std::to_string(i), "pw").Key.empty()) << i;
  const std::string params = NewPasswordParams();
  EXPECT_EQ(Gateway.Execute(sql::secure::Register, {"puppet7", params, DerivePasswordKey(params, "pw"), "CZE-1", Id()})
                .Rows[0][0],
            "");
  const auto elsewhere = FromAnotherHost();
  EXPECT_FALSE(Enter(*elsewhere, "neighbour", "pw").Key.empty());

  // Alice wrote one line; twenty a minute.
  for (int i = 1; i < 20; ++i) {
    EXPECT_EQ(Done(Alice.Call(sql::secure::PostChat, {Alice.Key, "CZE-1", "", "x", Id()})), 1);
  }
  EXPECT_EQ(Done(Alice.Call(sql::secure::PostChat, {Alice.Key, "CZE-1", "", "one too many", Id()})), 0);
  EXPECT_EQ(Done(Alice.Call(sql::secure::Where, {Alice.Key, "bob", "CZE-1", Id()})), 0);
  EXPECT_EQ(Done(Bob.Call(sql::secure::PostChat, {Bob.Key, "CZE-1", "", "mine goes", Id()})), 1);
  Db->Run("UPDATE Chat SET Cas = Cas - INTERVAL 61 SECOND WHERE Kdo='alice'");
  EXPECT_EQ(Done(Alice.Call(sql::secure::PostChat, {Alice.Key, "CZE-1", "", "a minute later", Id()})), 1);
  Db->Run("UPDATE Promenne SET Hodnota='1' WHERE Nazev='ZpravyZaMinutu'");
  EXPECT_EQ(Done(Bob.Call(sql::secure::Where, {Bob.Key, "alice", "CZE-1", Id()})), 0);
}

// Names that read as a chat line, or look like another account or like
// "SYSTEM", are refused; ordinary names, Czech ones too, are welcome.
TEST_F(HostileTest, NamesThatPassForOthersAreRefused) {
  const std::string params = NewPasswordParams();
  const std::string key = DerivePasswordKey(params, "pw");
  const auto registers = [&](const std::string& name) {
    return !Gateway.Execute(sql::secure::Register, {name, params, key, "CZE-1", Id()}).Rows.at(0).at(0).empty();
  };
  for (const std::string name : {"alice: I resign", "SYSTEM\t", "SYSTEM\xE2\x80\x8B", "\xD0\xB0lice", " bob", "bob ",
                                 "bo  b", "a\xE2\x80\xAElice", "SYSTEM"}) {
    EXPECT_FALSE(registers(name)) << name;
  }
  EXPECT_TRUE(registers("Ji\xC5\x99\xC3\xAD"));
}

// The answer to "/where(" reaches its asker only, never another player's
// chat or the news box.
TEST_F(HostileTest, WhereAnswersReachOnlyTheAsker) {
  ASSERT_EQ(Done(Alice.Call(sql::secure::Where, {Alice.Key, "bob", "CZE-1", Id()})), 1);
  const auto has = [](const TSqlResult& lines) {
    for (const auto& row : lines.Rows) {
      if (row.at(0) == "SYSTEM") return true;
    }
    return false;
  };
  EXPECT_TRUE(has(Alice.Call(sql::secure::ChatSince, {Alice.Key, Zero, "CZE-1"})));
  EXPECT_FALSE(has(Mallory.Call(sql::secure::ChatSince, {Mallory.Key, Zero, "CZE-1"})));
  EXPECT_FALSE(has(Gateway.Execute(sql::secure::Notices, {Zero})));
  Db->Run("INSERT INTO Chat VALUES (CURRENT_TIMESTAMP,'SYSTEM','','SYSTEM','a notice')");
  EXPECT_TRUE(has(Gateway.Execute(sql::secure::Notices, {Zero})));
}

// The server keeps house through its event, under the event's own definer:
// a player whose program died is set offline, their session and its
// connections end, their game goes, and their password lets them in again.
TEST_F(HostileTest, HousekeepingRunsThroughTheEvent) {
  EXPECT_EQ(Db->Value("SELECT DEFINER FROM information_schema.EVENTS WHERE EVENT_SCHEMA=DATABASE()"),
            "quorvine_keeper@localhost");
  // A second connection of her account acts for her session too.
  const auto aliceSecond = Alice.Connect();
  ASSERT_NO_FATAL_FAILURE(Acts(*aliceSecond, Alice));
  const std::vector<std::string> hers = {ThreadOf(*Alice.Link), ThreadOf(*aliceSecond)};
  const std::vector<std::string> others = {ThreadOf(*Bob.Link), ThreadOf(*Mallory.Link)};
  // Alice's program was killed 11 minutes ago, and her game's last move was
  // before that (together: the event never finds her gone from a game that
  // is still young); the event runs every second here.
  Db->Together([&] {
    Db->Run("UPDATE Players SET PoslCas = CURRENT_TIMESTAMP - INTERVAL 11 MINUTE WHERE Jmeno='alice'");
    Db->Run("UPDATE Hry SET PoslCas = CURRENT_TIMESTAMP - INTERVAL 12 MINUTE WHERE JmenoHry='g1'");
  });
  // Her connections end with her session; the others' stay.
  ASSERT_TRUE(KeepHouseUntil([&] { return Held(hers) == 0; }));
  EXPECT_EQ(Db->Value("SELECT Stav FROM Players WHERE Jmeno='alice'"), "offline");
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Relace WHERE Jmeno='alice'"), 0);
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Hry"), 0);
  EXPECT_THROW(Alice.Call(sql::secure::Ladder), TSqlError);
  EXPECT_THROW(aliceSecond->Execute(sql::secure::Ladder), TSqlError);
  EXPECT_EQ(Held(others), 2);
  // Bob's program finds his game gone and his opponent offline.
  EXPECT_TRUE(Bob.Call(sql::secure::GamePlayers, {"g1"}).Rows.empty());
  EXPECT_EQ(Bob.Call(sql::secure::PlayerState, {"alice"}).Rows.at(0).at(0), "offline");
  // Her account stays for her next session. A connection of it now acts for
  // nothing: the dead key is refused, and the housekeeping ends it.
  const auto late = Alice.Connect();
  EXPECT_EQ(late->Execute(sql::secure::LastSeen, {Alice.Key}).Value(0, sql::secure::SessionValidColumn), "0");
  const std::string lateThread = ThreadOf(*late);
  EXPECT_TRUE(KeepHouseUntil([&] { return Held({lateThread}) == 0; }));
  // The password works again, with the same account.
  const std::string account = Alice.Account.User;
  Alice = LogIn(Gateway, "alice", "alice-pw");
  ASSERT_FALSE(Alice.Key.empty());
  EXPECT_EQ(Alice.Account.User, account);
  EXPECT_TRUE(Valid(Alice));
}

// Whoever holds Gateway.dat logs in, opens connections of the player's own
// account and logs out, again and again, never closing one. The connections
// that acted for a session end with it (at the next login at the latest,
// and through the housekeeping when there is none), and an account holds
// at most three at once, so they never pile up until the server has none
// left for anybody: the next login works, and the other players'
// connections stay.
TEST_F(HostileTest, ConnectionsEndWithTheirSessions) {
  ASSERT_EQ(Done(Mallory.Call(sql::secure::Logout, {Mallory.Key, One, Id()})), 1);
  const std::string key = KeyOf(Gateway, "mallory", "mallory-pw");
  std::vector<std::string> threads;
  std::vector<std::unique_ptr<TSqlLink>> held;  // this side never closes them
  long long most = 0;
  for (int cycle = 0; cycle < 30; ++cycle) {
    TPlayer session = Connected(Gateway, Gateway.Execute(sql::secure::Login, {"mallory", key, "CZE-1", Id()}), key);
    ASSERT_FALSE(session.Key.empty()) << cycle;
    held.push_back(session.Connect());
    ASSERT_NO_FATAL_FAILURE(Acts(*held.back(), session));
    threads.push_back(ThreadOf(*held.back()));
    threads.push_back(ThreadOf(*session.Link));
    most = std::max(most, Held(threads));
    // The logout's answer reaches the connection that asked for it.
    ASSERT_EQ(Done(session.Call(sql::secure::Logout, {session.Key, One, Id()})), 1) << cycle;
    held.push_back(std::move(session.Link));
  }
  EXPECT_LE(most, 3);
  // One more that never acted for anything ends as well.
  held.push_back(Mallory.Connect());
  threads.push_back(ThreadOf(*held.back()));
  ASSERT_TRUE(KeepHouseUntil([&] { return Held(threads) == 0; }));
  for (const auto& link : held) EXPECT_THROW(link->Execute(sql::secure::Ladder), TSqlError);
  TPlayer honest = LogIn(Gateway, "mallory", "mallory-pw");
  ASSERT_FALSE(honest.Key.empty());
  EXPECT_TRUE(Valid(honest));
  EXPECT_EQ(Done(Alice.Call(sql::secure::PostChat, {Alice.Key, "CZE-1", "", "still here", Id()})), 1);
  EXPECT_TRUE(Valid(Bob));
}

// A connection in the middle of a call when its session ends: one that has
// acted for the session ends at once, within its call; one that never did
// shows as the procedures' owner until its call is over, and ends then,
// however long the call took.
TEST_F(HostileTest, AConnectionWithinACallEndsWithItsSession) {
  const auto acted = Mallory.Connect();
  ASSERT_NO_FATAL_FAILURE(Acts(*acted, Mallory));
  const auto unknown = Mallory.Connect();
  const std::string actedId = ThreadOf(*acted), unknownId = ThreadOf(*unknown);
  // Root holds Promenne, which the ladder reads and neither a logout nor the
  // housekeeping does: the ladder's calls wait within their procedure.
  TSqlLink holder;
  holder.Params = Db->Admin.Params;
  holder.Connect();
  holder.Execute("LOCK TABLES Promenne WRITE");
  TSqlResult ladder;
  std::thread calls[2];
  calls[0] = std::thread([&] {
    try {
      acted->Execute(sql::secure::Ladder);
    } catch (const TSqlError&) {
    }
  });
  calls[1] = std::thread([&] {
    try {
      ladder = unknown->Execute(sql::secure::Ladder);
    } catch (const TSqlError&) {
    }
  });
  // However the test ends, the table is let go and the calls waited for.
  struct TRelease {
    TSqlLink& Holder;
    std::thread (&Calls)[2];
    ~TRelease() {
      try {
        Holder.Execute("UNLOCK TABLES");
      } catch (const TSqlError&) {
      }
      for (std::thread& call : Calls) {
        if (call.joinable()) call.join();
      }
    }
  } release{holder, calls};
  const auto within = [&](const std::string& thread) {
    return Db->Count("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=? AND USER='quorvine_owner'",
                     {thread});
  };
  EXPECT_TRUE(WaitUntil([&] { return within(actedId) + within(unknownId) == 2; }, std::chrono::seconds(20),
                        "the ladders' wait"));
  EXPECT_EQ(Done(Mallory.Call(sql::secure::Logout, {Mallory.Key, One, Id()})), 1);
  EXPECT_TRUE(
      WaitUntil([&] { return Held({actedId}) == 0; }, std::chrono::seconds(20), "the end of the one that acted"));
  // A look for the players' connections passes while the other is within its call.
  Db->Run("CALL q_end_player_connections()");
  EXPECT_EQ(within(unknownId), 1);
  holder.Execute("UNLOCK TABLES");
  calls[1].join();
  EXPECT_FALSE(ladder.Rows.empty());  // the call itself went on to its answer
  EXPECT_TRUE(KeepHouseUntil([&] { return Held({unknownId}) == 0; }));
  EXPECT_THROW(unknown->Execute(sql::secure::Ladder), TSqlError);
}

// A thread id names a connection only on its own server and until that
// server restarts, after which the ids begin again. Rows noted for Bob's
// session in an earlier run of this server and on another node of a
// cluster carry the id of Alice's connection: Bob's logout and the
// housekeeping end Bob's own connections, never hers, and forget the row of
// the earlier run.
TEST_F(HostileTest, AThreadIdOfAnotherRunOrNodeEndsNothing) {
  const std::string hers = ThreadOf(*Alice.Link);
  const auto bobs = Bob.Connect();
  ASSERT_NO_FATAL_FAILURE(Acts(*bobs, Bob));
  const std::string bobsThread = ThreadOf(*bobs);
  // (The row of the earlier run takes the place of hers, as before her connection's first call.)
  Db->Run(
      "REPLACE INTO Spojeni (Uzel, Vlakno, Start, Jmeno) VALUES (q_node(), ?, q_started() - 3600, 'bob'), "
      "('another:3306', ?, q_started(), 'bob')",
      {hers, hers});
  ASSERT_EQ(Done(Bob.Call(sql::secure::Logout, {Bob.Key, One, Id()})), 1);
  EXPECT_TRUE(
      WaitUntil([&] { return Held({bobsThread}) == 0; }, std::chrono::seconds(20), "the end of Bob's other one"));
  EXPECT_TRUE(KeepHouseUntil(
      [&] { return Db->Count("SELECT COUNT(*) FROM Spojeni WHERE Uzel = q_node() AND Jmeno='bob'") == 0; }));
  EXPECT_EQ(Held({hers}), 1);
  EXPECT_TRUE(Valid(Alice));
  EXPECT_EQ(Db->Value("SELECT Jmeno FROM Spojeni WHERE Uzel = q_node() AND Vlakno = ?", {hers}), "alice");
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Spojeni WHERE Uzel='another:3306'"), 1);
}

// A login or a registration sent again with its request id while the
// session it made is there (its answer was lost, says whoever holds both)
// ends that session: the connections that acted for it end at once, and the
// new session's stay.
TEST_F(HostileTest, ASessionReplacedByItsLoginLosesItsConnections) {
  ASSERT_EQ(Done(Mallory.Call(sql::secure::Logout, {Mallory.Key, One, Id()})), 1);
  const std::string params = NewPasswordParams();
  const std::string malloryKey = KeyOf(Gateway, "mallory", "mallory-pw");
  const std::string eveKey = DerivePasswordKey(params, "eve-pw");
  const struct {
    const char* What;
    const char* Sql;
    TSqlParams Params;
    const std::string& Key;
  } entries[] = {
      {"a login", sql::secure::Login, {"mallory", malloryKey, "CZE-1", Id()}, malloryKey},
      {"a registration", sql::secure::Register, {"eve", params, eveKey, "CZE-1", Id()}, eveKey},
  };
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.What);
    TPlayer first = Connected(Gateway, Gateway.Execute(entry.Sql, entry.Params), entry.Key);
    ASSERT_FALSE(first.Key.empty());
    const auto second = first.Connect();
    ASSERT_NO_FATAL_FAILURE(Acts(*first.Link, first));
    ASSERT_NO_FATAL_FAILURE(Acts(*second, first));
    const std::vector<std::string> firsts = {ThreadOf(*first.Link), ThreadOf(*second)};
    TPlayer replacing = Connected(Gateway, Gateway.Execute(entry.Sql, entry.Params), entry.Key);
    ASSERT_FALSE(replacing.Key.empty());
    ASSERT_NE(replacing.Key, first.Key);
    EXPECT_EQ(replacing.Account.User, first.Account.User);
    // (At once, by the call that replaced it: the housekeeping's event keeps its 30 s.)
    ASSERT_TRUE(WaitUntil([&] { return Held(firsts) == 0; }, std::chrono::seconds(20),
                          "the end of the first session's connections"));
    EXPECT_THROW(first.Call(sql::secure::Ladder), TSqlError);
    EXPECT_THROW(second->Execute(sql::secure::Ladder), TSqlError);
    EXPECT_TRUE(Valid(replacing));
    EXPECT_EQ(Held({ThreadOf(*replacing.Link)}), 1);
  }
}

// A player whose program died in the middle of a game (not seen for 10
// minutes) while the opponent plays on loses it, as a logout would count it:
// once, by the colour of the game's start. The game goes with that player's
// session, so the opponent's next refresh finds it gone and the player
// offline. When both are gone, nobody is counted anything. The housekeeping
// runs by its event, under its own definer.
TEST_F(HostileTest, AGameLeftWithoutALogoutIsLostByThePlayerWhoLeft) {
  const struct {
    const char* What;
    bool AliceLeaves, BobLeaves;
    int AliceLosses, BobLosses;  // Alice plays white, Bob black
  } cases[] = {
      {"Bob left", false, true, 0, 1},
      {"Alice left", true, false, 1, 0},
      {"both left", true, true, 0, 0},
  };
  const auto losses = [&](const char* name, const char* column) {
    return Db->Count(std::string("SELECT ") + column + " FROM Players WHERE Jmeno=?", {std::string(name)});
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& leaving = cases[i];
    SCOPED_TRACE(leaving.What);
    const std::string game = i == 0 ? "g1" : "a" + std::to_string(i);
    if (i > 0) {
      ASSERT_NO_FATAL_FAILURE(StartGame(game));
    }
    const long long aliceLost = losses("alice", "BilProher"), bobLost = losses("bob", "CerProher");
    std::vector<std::string> gone;
    if (leaving.AliceLeaves) gone.push_back("alice");
    if (leaving.BobLeaves) gone.push_back("bob");
    const std::string aliceThread = ThreadOf(*Alice.Link), bobThread = ThreadOf(*Bob.Link);
    // All who left go at once: the event, running every second, must never
    // find one of two leavers gone and the other still there.
    Db->Together([&] {
      for (const std::string& name : gone) {
        Db->Run("UPDATE Players SET PoslCas = CURRENT_TIMESTAMP - INTERVAL 11 MINUTE WHERE Jmeno=?", {name});
      }
      // (When both left, the game goes 11 minutes after its last move.)
      if (gone.size() == 2) Db->Run("UPDATE Hry SET PoslCas = CURRENT_TIMESTAMP - INTERVAL 12 MINUTE");
    });
    ASSERT_TRUE(KeepHouseUntil([&] {
      for (const std::string& name : gone) {
        if (Db->Value("SELECT Stav FROM Players WHERE Jmeno=?", {name}) != "offline") return false;
      }
      return Db->Count("SELECT COUNT(*) FROM Hry") == 0;
    }));
    EXPECT_EQ(losses("alice", "BilProher"), aliceLost + leaving.AliceLosses);
    EXPECT_EQ(losses("bob", "CerProher"), bobLost + leaving.BobLosses);
    EXPECT_EQ(Db->Count("SELECT SUM(BilVyher+CerVyher+Remiz) FROM Players"), 0);
    // The one who stayed finds the game gone and the other offline, and goes
    // back to the lobby; the one who left logs in again.
    if (gone.size() == 1) {
      TPlayer& stayed = leaving.AliceLeaves ? Bob : Alice;
      const TPlayer& left = leaving.AliceLeaves ? Alice : Bob;
      EXPECT_TRUE(stayed.Call(sql::secure::GamePlayers, {game}).Rows.empty());
      EXPECT_EQ(stayed.Call(sql::secure::PlayerState, {gone[0]}).Rows.at(0).at(0), "offline");
      EXPECT_EQ(Done(stayed.Call(sql::secure::BackOnline, {stayed.Key, Id()})), 1);
      EXPECT_TRUE(KeepHouseUntil([&] { return Held({leaving.AliceLeaves ? aliceThread : bobThread}) == 0; }));
      EXPECT_THROW(left.Link->Execute(sql::secure::Ladder), TSqlError);
    }
    if (leaving.AliceLeaves) Alice = LogIn(Gateway, "alice", "alice-pw");
    if (leaving.BobLeaves) Bob = LogIn(Gateway, "bob", "bob-pw");
    ASSERT_FALSE(Alice.Key.empty() || Bob.Key.empty());
  }
}

// A hash of password with the limits given, as another client of the open
// days could have made it.
std::string HashWithLimits(const std::string& password, unsigned long long memoryKiB, unsigned long long passes) {
  char hash[crypto_pwhash_STRBYTES] = {};
  EXPECT_GE(sodium_init(), 0);
  EXPECT_EQ(crypto_pwhash_str(hash, password.data(), password.size(), passes, memoryKiB * 1024), 0);
  return hash;
}

// The referee's password check is a function that any account may call
// directly (the server tells a user-defined function nothing of its
// caller), and each check costs the stored hash's memory and time. So it
// checks nothing above the program's own cost: a hash asking for the most
// a new account's key may cost (256 MiB and 10 passes, 7.5 s and 256 MiB a
// check) or just over the ceiling (real hashes of the password, which a
// check would find right) is refused, unhashed, through the game's account
// and a session's alike, while a cheap one is checked for either. Through
// the procedures, the first login of an account of the open days is still
// heard at the ceiling, and one whose old hash lies above it is refused,
// counts nothing and keeps its old hash for the operator.
TEST_F(HostileTest, ThePasswordCheckCostsACallerNothing) {
  if (!RefereeOnServer(*Db) || !RulesOnServer()) GTEST_SKIP() << "the server has no referee plugin";
  Referee(true);
  const std::string cheap = HashPassword("x");  // at the tests' cost, the lowest
  const std::string hostile[] = {
      "$argon2id$v=19$m=262144,t=10,p=1$" + cheap.substr(cheap.find("p=1$") + 4),
      HashWithLimits("x", 65537, 2),
      HashWithLimits("x", 19456, 7),
  };
  for (TSqlLink* link : {&Gateway, Mallory.Link.get()}) {
    for (const std::string& stored : hostile) {
      EXPECT_EQ(link->Execute("SELECT COALESCE(quorvine_password_ok(?, 'x'), 'NULL')", {stored}).Rows.at(0).at(0),
                "NULL")
          << stored;
    }
    EXPECT_EQ(PasswordCheck(*link, cheap, "x"), "1");
  }

  // Accounts of the open days, as the server converts them when it first
  // sees them: Olga's hash at the ceiling, Oskar's just over it, Otto's far
  // over it.
  const std::vector<std::pair<std::string, std::string>> old = {
      {"olga", HashWithLimits("olga-pw", 65536, 2)},
      {"oskar", HashWithLimits("oskar-pw", 65537, 2)},
      {"otto", "$argon2id$v=19$m=262144,t=10,p=1$" + HashPassword("otto-pw").substr(cheap.find("p=1$") + 4)},
  };
  for (const auto& [name, hash] : old) {
    Db->Run("INSERT INTO Players VALUES (?,?,'offline','CZE-1',CURRENT_TIMESTAMP,0,0,0,0,0)", {name, hash});
    ASSERT_EQ(Gateway.Execute(sql::secure::PasswordParams, {name}).Rows.at(0).at(0), "") << name;
  }
  const auto firstLogin = [&](const std::string& name) {
    const std::string params = NewPasswordParams();
    const std::string password = name + "-pw";
    return Gateway
        .Execute(sql::secure::UpgradeLogin,
                 {name, password, params, DerivePasswordKey(params, password), "CZE-1", Id()})
        .Rows.at(0)
        .at(0);
  };
  EXPECT_FALSE(firstLogin("olga").empty());
  for (const char* name : {"oskar", "otto"}) {
    EXPECT_EQ(firstLogin(name), "") << name;
    EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Pokusy WHERE Jmeno=?", {std::string(name)}), 0) << name;
  }
  EXPECT_EQ(Db->Value("SELECT GROUP_CONCAT(Jmeno ORDER BY Jmeno) FROM StaraHesla"), "oskar,otto");
}

}  // namespace
}  // namespace quorvine::testing
