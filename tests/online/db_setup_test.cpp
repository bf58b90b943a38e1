// The set-up script on the run's server, in the run's mode: the hosts that a
// club server's game account connects from (any host, a network), hosts that
// are none, and a set-up that fails half-way, which leaves no account it
// made and changes none that was there. Root only inspects.
#include <unistd.h>

#include <algorithm>

#include "online/gateway_file.h"
#include "tests/online/online_fixture.h"

namespace quorvine::testing {
namespace {

class DbSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int made = 0;
    Name = "qv_setup_" + std::to_string(::getpid()) + "_" + std::to_string(made++);
    Root.Params = ServerAdmin(TestServer());
    Root.Connect();
  }
  void TearDown() override {
    for (const std::string& host : Hosts()) Root.Execute("DROP USER IF EXISTS '" + Name + "'@'" + host + "'");
    Root.Execute("DROP ROLE IF EXISTS `" + Name + "_player`");
    Root.Execute("DROP DATABASE IF EXISTS `" + Name + "`");
  }

  // Runs the script for the test's database and user with these client
  // hosts, then the further arguments (a later option wins); its exit code.
  int Setup(const QStringList& hosts, const QStringList& more = {}) {
    const QString name = QString::fromStdString(Name);
    QStringList arguments = {
        "--socket", TestServer().Socket, "--database", name,     "--user",
        name,       "--gateway",         Gateway(),    "--tool", QStringLiteral(QUORVINE_GATEWAY_TOOL),
        "--mode",   TestMode()};
    // The name data of the run's secure database, rather than made anew.
    if (SecureRun())
      arguments << "--names-from"
                << "qv_names";
    for (const QString& host : hosts) arguments << "--client-host" << host;
    return RunScript(QStringLiteral("db-setup.sh"), arguments + more);
  }
  QString Gateway() const { return Folder.FilePath(QStringLiteral("Gateway.dat")); }
  // The hosts of the game's accounts, as the server keeps them.
  std::vector<std::string> Hosts() {
    std::vector<std::string> hosts;
    for (const auto& row : Root.Execute("SELECT Host FROM mysql.global_priv WHERE User=? ORDER BY Host", {Name}).Rows) {
      hosts.push_back(row.at(0));
    }
    return hosts;
  }
  // Every right of the game's account from host, one line each, in order.
  std::string Grants(const std::string& host) {
    std::vector<std::string> lines;
    for (const auto& row : Root.Execute("SHOW GRANTS FOR '" + Name + "'@'" + host + "'").Rows)
      lines.push_back(row.at(0));
    std::sort(lines.begin(), lines.end());
    std::string all;
    for (const std::string& line : lines) all += line + '\n';
    return all;
  }
  // A right the game's account has in the run's mode and in no other.
  std::string ModesRight() const {
    return SecureRun() ? "GRANT EXECUTE ON PROCEDURE `" + Name + "`.`q_login`"
                       : "GRANT SELECT, INSERT, UPDATE, DELETE ON `" + Name + "`.`Players`";
  }
  // A connection of the game's account with Gateway.dat: the user it is
  // connected as (user@host, the account's host), or the server's refusal.
  std::string ConnectedAs() {
    const auto lines = DecodeGateway(Folder.Read(QStringLiteral("Gateway.dat")).toStdString());
    TSqlLink game;
    game.Params = {lines.at(0), lines.at(1), lines.at(2), lines.at(3), ""};
    try {
      game.Connect();
      return game.Execute("SELECT CURRENT_USER()").Rows.at(0).at(0);
    } catch (const TSqlError& error) {
      return error.what();
    }
  }

  TProgramFolder Folder;
  std::string Name;
  TSqlLink Root;
};

// Any host ("%"), a network, a network by its mask: the accounts have the
// mode's rights, and the one for any host lets the game in from here.
TEST_F(DbSetupTest, TheGameAccountConnectsFromAnyHostPattern) {
  const struct {
    QString Host;
    std::string Kept;  // as the server writes it
  } cases[] = {{"%", "%"},
               {"192.168.1.%", "192.168.1.%"},
               {"10.1.0.0/255.255.0.0", "10.1.0.0/255.255.0.0"},
               {"Club-Server.example", "club-server.example"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Host.toStdString());
    ASSERT_EQ(Setup({c.Host}), 0);
    const std::vector<std::string> hosts = Hosts();
    EXPECT_NE(std::find(hosts.begin(), hosts.end(), c.Kept), hosts.end());
    EXPECT_NE(Grants(c.Kept).find(ModesRight()), std::string::npos) << Grants(c.Kept);
    // A secure server keeps its authentication, to put it back (Brana).
    if (SecureRun()) {
      EXPECT_EQ(Root.Execute("SELECT COUNT(*) FROM `" + Name + "`.Brana WHERE Konto=? AND Hostitel=?", {Name, c.Kept})
                    .Rows.at(0)
                    .at(0),
                "1");
    }
  }
  // Only the account for any host matches a connection from here.
  EXPECT_EQ(ConnectedAs(), Name + "@%");
}

// A host with a quote, a backslash, a blank or nothing at all is no host: the
// script refuses it before it does anything.
TEST_F(DbSetupTest, AHostThatIsNoHostIsRefusedBeforeAnythingIsDone) {
  for (const QString& host : {QStringLiteral("club'; DROP USER root; --"), QStringLiteral("a\\b"),
                              QStringLiteral("192.168.1.% "), QString()}) {
    SCOPED_TRACE(host.toStdString());
    EXPECT_EQ(Setup({host}), 2);
    EXPECT_TRUE(Hosts().empty());
    EXPECT_TRUE(Root.Execute("SHOW DATABASES LIKE '" + Name + "'").Rows.empty());
  }
}

// A set-up that fails half-way (its statements stop at the first that
// fails): an account it made is gone again, and one that was there before
// keeps its password and rights.
TEST_F(DbSetupTest, ASetUpThatFailsHalfWayLeavesNoAccountItMade) {
  if (!SecureRun()) GTEST_SKIP() << "the failures made here are of the secure set-up";
  const std::string table = "`" + Name + "`.Brana";
  const struct {
    const char* What;
    bool ThereBefore;
    QStringList Arguments;
    std::vector<std::string> Made;  // by root first
  } cases[] = {
      {"name data from a database that is not there", false, {"--names-from", "qv_none"}, {}},
      {"the same when setting up again", true, {"--names-from", "qv_none"}, {}},
      // The last statement fails, after every account was made.
      {"the table of kept authentications of another form",
       false,
       {},
       {"CREATE DATABASE `" + Name + "`", "CREATE TABLE " + table + " (Konto VARCHAR(128) PRIMARY KEY)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    for (const std::string& statement : c.Made) Root.Execute(statement);
    std::string grants;
    if (c.ThereBefore) {
      ASSERT_EQ(Setup({"%"}), 0);
      grants = Grants("%");
    }
    EXPECT_NE(Setup({"%"}, c.Arguments), 0);
    if (c.ThereBefore) {
      EXPECT_EQ(Grants("%"), grants);
      EXPECT_EQ(ConnectedAs(), Name + "@%");
    } else {
      EXPECT_TRUE(Hosts().empty());
    }
    TearDown();
  }
}

}  // namespace
}  // namespace quorvine::testing
