/*
 * Provides the helpers and the setup for tests that act as players of a secure server. SetUp reads
 * the connection parameters back from the Gateway.dat the test database writes, connects the
 * game's account as Gateway, and registers Alice, Bob and Mallory through it. Each player then
 * gets a link of their own database account. Root, through Db, sets the referee row, runs the
 * housekeeping event and reads the tables. Every setup call that must succeed checks for an
 * answered count of 1.
 */
#include "tests/online/secure_players.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "online/gateway_file.h"
#include "online/password_key.h"
#include "online/request_id.h"
#include "online/secure_statements.h"
#include "tests/support/wait_until.h"

namespace quorvine::testing {
namespace {

// The tables of the game. (Vyrizene, the sessions' record of their own
// answers, grows with every call that is heard, refused or not.)
constexpr const char* Tables[] = {"Players", "Hry", "Chat", "Promenne", "Hesla", "StaraHesla", "Relace", "Partie"};

}  // namespace

// Copies Account, so the new link logs in as the same database user, on the same host, with the
// same role.
std::unique_ptr<TSqlLink> TPlayer::Connect() const {
  auto link = std::make_unique<TSqlLink>();
  link->Params = Account;
  link->Connect();
  return link;
}

// The first field of the first row is read as an integer. A missing row, an empty row or an empty
// field gives 0; a non-numeric field makes std::stoll throw.
long long Done(const TSqlResult& answer) {
  return answer.Rows.empty() || answer.Rows[0].empty() || answer.Rows[0][0].empty() ? 0 : std::stoll(answer.Rows[0][0]);
}

// The error is reported with ADD_FAILURE rather than thrown, so a thread of Race can fail the test
// without ending the process.
long long Call(TSqlLink& link, const std::string& sql, const TSqlParams& params) {
  try {
    return Done(link.Execute(sql, params));
  } catch (const TSqlError& error) {
    ADD_FAILURE() << error.what();
    return 0;
  }
}

std::string Id() { return NewRequestId(); }

// Each thread spins on go until all are made, so the calls start together rather than in creation
// order; go is captured by reference, and that holds because every thread is joined before return.
void Race(const std::vector<std::function<void()>>& calls) {
  std::atomic<bool> go = false;
  std::vector<std::thread> threads;
  for (const auto& call : calls) {
    threads.emplace_back([&go, call] {
      while (!go) std::this_thread::yield();
      call();
    });
  }
  go = true;
  for (std::thread& thread : threads) thread.join();
}

void SecurePlayersTest::SetUp() {
  if (!SecureRun()) GTEST_SKIP() << "runs with the secure databases";
  Db = std::make_unique<TTestDatabase>(TestServer(), Folder.FilePath(QStringLiteral("Gateway.dat")),
                                       QStringLiteral("secure"));
  // The first four decoded lines are the game account's connection fields; the fifth field stays
  // empty.
  const auto lines = DecodeGateway(Folder.Read(QStringLiteral("Gateway.dat")).toStdString());
  Params = {lines.at(0), lines.at(1), lines.at(2), lines.at(3), ""};
  Gateway.Params = Params;
  Gateway.Connect();
  Alice = Enter("alice", "alice-pw");
  Bob = Enter("bob", "bob-pw");
  Mallory = Enter("mallory", "mallory-pw");
  // Results are taken on the players' word until a test calls Referee(true).
  Referee(false);
  ASSERT_NO_FATAL_FAILURE(StartGame("g1"));
  ASSERT_EQ(Done(Alice.Call(sql::secure::PostChat, {Alice.Key, "CZE-1", "", "hello", Id()})), 1);
}

void SecurePlayersTest::StartGame(const std::string& game) {
  ASSERT_EQ(Done(Alice.Call(sql::secure::CreateGame, {Alice.Key, game, One, "bob", Id()})), 1);
  ASSERT_EQ(Done(Bob.Call(sql::secure::JoinGame, {Bob.Key, game, Id()})), 1);
  ASSERT_EQ(Done(Alice.Call(sql::secure::SendMove, {Alice.Key, game, "5236", Id()})), 1);
}

TPlayer ConnectedPlayer(const TSqlLink& via, const TSqlResult& answer, const std::string& playerKey) {
  TPlayer player;
  // A refused login or registration answers fewer than three columns or an empty key; the player
  // then has no key and no link.
  if (answer.Rows.empty() || answer.Rows[0].size() < 3 || answer.Rows[0][0].empty()) return player;
  player.Key = answer.Rows[0][0];
  player.Account = via.Params;
  player.Account.User = answer.Rows[0][1];
  // The database password is derived from the player's key, so only a holder of the key can
  // connect as that account.
  player.Account.Password = AccountPassword(playerKey);
  player.Account.Role = answer.Rows[0][2];
  player.Link = player.Connect();
  return player;
}

TPlayer RegisteredPlayer(TSqlLink& link, const std::string& name, const std::string& password) {
  // Fresh password parameters per registration, so two players with the same password get
  // different keys.
  const std::string params = NewPasswordParams();
  const std::string key = DerivePasswordKey(params, password);
  TPlayer player = ConnectedPlayer(link, link.Execute(sql::secure::Register, {name, params, key, "CZE-1", Id()}), key);
  EXPECT_FALSE(player.Key.empty()) << name;
  return player;
}

TPlayer SecurePlayersTest::Connected(const TSqlLink& via, const TSqlResult& answer, const std::string& key) const {
  return ConnectedPlayer(via, answer, key);
}

TPlayer SecurePlayersTest::Enter(TSqlLink& link, const std::string& name, const std::string& password) {
  return RegisteredPlayer(link, name, password);
}

std::string SecurePlayersTest::KeyOf(TSqlLink& link, const std::string& name, const std::string& password) {
  // Fails with std::out_of_range when the name has no row of password parameters.
  return DerivePasswordKey(link.Execute(sql::secure::PasswordParams, {name}).Rows.at(0).at(0), password);
}

TPlayer SecurePlayersTest::LogIn(TSqlLink& link, const std::string& name, const std::string& password) {
  const std::string key = KeyOf(link, name, password);
  return Connected(link, link.Execute(sql::secure::Login, {name, key, "CZE-1", Id()}), key);
}

std::unique_ptr<TSqlLink> SecurePlayersTest::FromAnotherHost() {
  auto link = std::make_unique<TSqlLink>();
  link->Params = Params;
  link->Params.Host = "localhost";
  link->Params.Socket = TestServer().Socket.toStdString();
  link->Connect();
  return link;
}

::testing::AssertionResult SecurePlayersTest::KeepHouseUntil(const std::function<bool()>& done) {
  Db->Run("ALTER DEFINER='quorvine_keeper'@'localhost' EVENT q_housekeeping_event ON SCHEDULE EVERY 1 SECOND ENABLE");
  // Polls done() every 200 ms.
  return WaitUntil(done, std::chrono::seconds(30), "the housekeeping event's work", std::chrono::milliseconds(200));
}

::testing::AssertionResult SecurePlayersTest::HoldHousekeeping() {
  Db->Run("ALTER DEFINER='quorvine_keeper'@'localhost' EVENT q_housekeeping_event DISABLE");
  // A run shows as its definer, or as the procedures' owner within them;
  // between two calls of the test nothing else of this database is at work.
  return WaitUntil(
      [&] {
        // The run is over when no session of the keeper or the owner is left in this database.
        return Db->Count(
                   "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = DATABASE() AND "
                   "USER IN ('quorvine_keeper', 'quorvine_owner')") == 0;
      },
      std::chrono::seconds(30), "the end of the housekeeping's run");
}

void SecurePlayersTest::Referee(bool server) {
  Db->Run("REPLACE INTO Promenne VALUES ('Rozhodci', ?)", {std::string(server ? "server" : "hraci")});
}

bool SecurePlayersTest::RulesOnServer() {
  // A function the server lists but could not load (its plugin folder
  // changed) fails when called.
  try {
    // True only when the call succeeds and its first field is empty; any server error, such as a
    // function that cannot load, gives false.
    return Db->Run("SELECT quorvine_outcome(quorvine_play('', '5236'))").Rows.at(0).at(0).empty();
  } catch (const TSqlError&) {
    return false;
  }
}

std::string SecurePlayersTest::Snapshot() {
  std::string all;
  for (const char* table : Tables) {
    // The rows are sorted by the first two columns so that two snapshots of the same data compare
    // equal.
    for (const auto& row : Db->Run(std::string("SELECT * FROM ") + table + " ORDER BY 1,2").Rows) {
      for (const std::string& field : row) all += field + '|';
      all += '\n';
    }
  }
  return all;
}

std::vector<std::string> SecurePlayersTest::Counters(const std::string& name) {
  // Throws std::out_of_range when no player has that name.
  return Db->Run("SELECT BilVyher,CerVyher,BilProher,CerProher,Remiz FROM Players WHERE Jmeno=?", {name}).Rows.at(0);
}

}  // namespace quorvine::testing
