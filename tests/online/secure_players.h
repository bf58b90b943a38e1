// Players of a secure server as a client that holds Gateway.dat sees them:
// each logged in through the game's account and calling through a
// connection of their own database account, as the program does. Alice
// (white, the creator) and Bob play the game "g1", in which Alice has moved;
// Mallory is online in the lobby. Root only prepares and inspects rows. The
// results are the players' word (no referee) unless a test calls Referee.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/online/online_fixture.h"

namespace quorvine::testing {

inline constexpr std::int64_t One = 1, Zero = 0;

// A logged-in player: the session key and a connection of the player's own
// database account.
struct TPlayer {
  std::string Key;
  TConnectParams Account;
  std::unique_ptr<TSqlLink> Link;

  TSqlResult Call(const std::string& sql, const TSqlParams& params = {}) { return Link->Execute(sql, params); }
  // A further connection of the same account.
  std::unique_ptr<TSqlLink> Connect() const;
};

// The count a procedure answered (0 for no row).
long long Done(const TSqlResult& answer);
// The same on a thread of a race: an error (a deadlock lost five times)
// counts as nothing done and fails the test.
long long Call(TSqlLink& link, const std::string& sql, const TSqlParams& params);
// A fresh request id.
std::string Id();
// Runs the calls on threads of their own, all let go at once.
void Race(const std::vector<std::function<void()>>& calls);
// The player of a login's or a registration's answer on via, connected the
// same way (the player's own account is for the host it came from; its
// password comes from the player's key); no key when it was refused.
TPlayer ConnectedPlayer(const TSqlLink& via, const TSqlResult& answer, const std::string& playerKey);
// Registers a player through the game's account on link.
TPlayer RegisteredPlayer(TSqlLink& link, const std::string& name, const std::string& password);

class SecurePlayersTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Alice creates the game as white, Bob joins and Alice moves.
  void StartGame(const std::string& game);
  // The player of a login's or a registration's answer on via, connected
  // the same way (the player's own account is for the host it came from;
  // its password comes from the player's key); no key when it was refused.
  TPlayer Connected(const TSqlLink& via, const TSqlResult& answer, const std::string& key) const;
  // Registers a player through the game's account on link.
  TPlayer Enter(const std::string& name, const std::string& password) { return Enter(Gateway, name, password); }
  TPlayer Enter(TSqlLink& link, const std::string& name, const std::string& password);
  TPlayer LogIn(TSqlLink& link, const std::string& name, const std::string& password);
  // The key derived from a password with the account's salt and limits.
  std::string KeyOf(TSqlLink& link, const std::string& name, const std::string& password);
  // A connection of the game's account through the server's socket: a client
  // on another host ("localhost").
  std::unique_ptr<TSqlLink> FromAnotherHost();

  // Lets the server's housekeeping event run every second (as its definer)
  // until done() holds; a failure when 30 s have passed first.
  [[nodiscard]] ::testing::AssertionResult KeepHouseUntil(const std::function<bool()>& done);
  // Stops the server's housekeeping event for the rest of the test (until
  // KeepHouseUntil) and waits until no run of it is still at work; a
  // failure when 30 s have passed first.
  [[nodiscard]] ::testing::AssertionResult HoldHousekeeping();

  // The referee of the database (the row "Rozhodci", set as root): the
  // server's rules functions, or the players' word.
  void Referee(bool server);
  // Whether the server has the rules functions of the plugin.
  bool RulesOnServer();

  // Every row of the tables of the game, as root sees them.
  std::string Snapshot();
  std::vector<std::string> Counters(const std::string& name);

  TProgramFolder Folder;
  std::unique_ptr<TTestDatabase> Db;
  TConnectParams Params;
  TSqlLink Gateway;  // Mallory's connection of the game's account
  TPlayer Alice, Bob, Mallory;
};

}  // namespace quorvine::testing
