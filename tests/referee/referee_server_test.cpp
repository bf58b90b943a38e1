// The referee on a real server: the run's server loads the build's plugin
// and the set-up registers it, so the game's own account gets its answers,
// also on many connections at once (a password check perhaps only when
// asked again); a server without the plugin is set up all the same and
// says that the players judge.
#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "online/gateway_file.h"
#include "online/password_cost.h"
#include "online/password_hash.h"
#include "online/password_key.h"
#include "online/request_id.h"
#include "online/secure_statements.h"
#include "tests/online/private_server.h"
#include "tests/referee/udf_call.h"

namespace quorvine::testing {
namespace {

// The Gateway.dat account's connection to the server at address.
TConnectParams GameAccount(const TProgramFolder& folder, const std::string& address) {
  const auto lines = DecodeGateway(folder.Read(QStringLiteral("Gateway.dat")).toStdString());
  return {address, lines.at(1), lines.at(2), lines.at(3), ""};
}

// A game of 40 plies and its moves text; the first ply's answer after each.
const std::vector<std::string> Opening = {
    "e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "f8c5", "c2c3", "g8f6", "d2d4", "e5d4", "c3d4", "c5b4", "b1c3", "f6e4",
    "e1g1", "b4c3", "b2c3", "d7d5", "c4d5", "d8d5", "f1e1", "c8e6", "c1g5", "h7h6", "g5h4", "e8g8", "a2a4", "a7a6",
    "a1b1", "a8b8", "h2h3", "b7b5", "a4b5", "a6b5", "d1d3", "f8e8", "e1e2", "g7g5", "h4g3", "e4g3"};

// The questions one connection asks, and whether every answer was right.
bool AskAll(TSqlLink& link, const std::string& stored, int rounds) {
  const std::string game = test::OnlineGame(Opening);
  const std::string last = test::OnlineText(Opening.back());
  const std::string before = game.substr(0, game.size() - last.size() - 1);
  bool right = true;
  for (int i = 0; i < rounds; ++i) {
    const TSqlResult r = link.Execute(
        "SELECT COALESCE(quorvine_play(?, ?), '-'), COALESCE(quorvine_play(?, '1228'), '-'), "
        "COALESCE(quorvine_outcome(?), '-'), COALESCE(quorvine_outcome('9999'), '-')",
        {before, last, game, game});
    right = right && r.Rows.size() == 1 && r.Rows[0] == std::vector<std::string>{game, "-", "", "-"};
  }
  // The plugin checks only a few passwords at once in the whole server and
  // refuses (NULL) the calls beyond those: a refusal is asked again.
  return right && PasswordCheck(link, stored, "secret") == "1" && PasswordCheck(link, stored, "other") == "0";
}

class RefereeOnServer : public ::testing::Test {
 protected:
  TProgramFolder Folder;
  TTestDatabase Db{TestServer(), Folder.FilePath(QStringLiteral("Gateway.dat")), QStringLiteral("secure")};
  std::string Address = "127.0.0.1:" + TestServer().Port.toStdString();
};

TEST_F(RefereeOnServer, GameAccountGetsTheAnswers) {
  EXPECT_EQ(Db.Value("SELECT Hodnota FROM Promenne WHERE Nazev='Rozhodci'"), "server");
  SetPasswordCost(LowestPasswordCost());
  TSqlLink link;
  link.Params = GameAccount(Folder, Address);
  EXPECT_TRUE(AskAll(link, HashPassword("secret"), 1));
  // A hostile argument far past the bounds is answered NULL like any other.
  EXPECT_EQ(link.Execute("SELECT quorvine_outcome(REPEAT('5236 ', 200000)) IS NULL").Rows.at(0).at(0), "1");
}

TEST_F(RefereeOnServer, ThirtyTwoConnectionsAtOnce) {
  SetPasswordCost(LowestPasswordCost());
  const std::string stored = HashPassword("secret");
  constexpr int Connections = 32;
  std::vector<std::unique_ptr<TSqlLink>> links;
  for (int i = 0; i < Connections; ++i) {
    links.push_back(std::make_unique<TSqlLink>());
    links.back()->Params = GameAccount(Folder, Address);
    links.back()->Connect();
  }
  std::vector<char> right(Connections, 0);
  std::vector<std::thread> threads;
  for (int i = 0; i < Connections; ++i) {
    threads.emplace_back([&, i] {
      try {
        right[i] = AskAll(*links[i], stored, 5);
      } catch (const TSqlError&) {
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < Connections; ++i) EXPECT_TRUE(right[i]) << "connection " << i;
  TSqlLink after;
  after.Params = GameAccount(Folder, Address);
  EXPECT_EQ(after.Execute("SELECT quorvine_outcome('')").Rows.at(0).at(0), "");
}

// A server of the test's own, started without the build's plugin folder.
class RefereeWithoutPlugin : public PrivateServerTest {
 protected:
  void SetUp() override {
    qunsetenv("QUORVINE_PLUGIN_DIR");
    PrivateServerTest::SetUp();
  }
  TProgramFolder Folder;
};

TEST_F(RefereeWithoutPlugin, SetUpSucceedsAndThePlayersJudge) {
  const std::unique_ptr<TTestDatabase> db =
      MakeDatabase(Folder.FilePath(QStringLiteral("Gateway.dat")), QStringLiteral("secure"));
  EXPECT_EQ(db->Value("SELECT Hodnota FROM Promenne WHERE Nazev='Rozhodci'"), "hraci");
  EXPECT_EQ(db->Value("SELECT Hodnota FROM Promenne WHERE Nazev='Rezim'"), "secure");
}

// The row says "server" on a server without the function (a plugin folder
// that lost it): a first login of an account of the open days, through the
// game's account, is refused as "cannot tell", not failed, counts nothing
// and keeps the old hash.
TEST_F(RefereeWithoutPlugin, AFirstLoginWithoutTheFunctionIsRefused) {
  const std::unique_ptr<TTestDatabase> db =
      MakeDatabase(Folder.FilePath(QStringLiteral("Gateway.dat")), QStringLiteral("secure"));
  db->Run("INSERT INTO Players VALUES ('olga',?,'offline','CZE-1',CURRENT_TIMESTAMP,0,0,0,0,0)",
          {HashPassword("olga-pw")});
  db->Run("REPLACE INTO Promenne VALUES ('Rozhodci', 'server')");
  TSqlLink link;
  link.Params = GameAccount(Folder, Server.Address().toStdString());
  ASSERT_EQ(link.Execute(sql::secure::PasswordParams, {"olga"}).Rows.at(0).at(0), "");
  const std::string params = NewPasswordParams();
  TSqlResult answer;
  ASSERT_NO_THROW(answer = link.Execute(
                      sql::secure::UpgradeLogin,
                      {"olga", "olga-pw", params, DerivePasswordKey(params, "olga-pw"), "CZE-1", NewRequestId()}));
  EXPECT_EQ(answer.Rows.at(0).at(0), "");
  EXPECT_EQ(db->Count("SELECT COUNT(*) FROM Pokusy"), 0);
  EXPECT_EQ(db->Count("SELECT COUNT(*) FROM StaraHesla"), 1);
}

}  // namespace
}  // namespace quorvine::testing
