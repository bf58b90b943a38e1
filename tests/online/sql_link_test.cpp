// The connection itself: texts bound as parameters arrive unchanged, counts
// are rows actually changed, and two connections racing for one row.
#include <sodium.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <QTimer>

#include "online/account_statements.h"
#include "tests/online/online_fixture.h"

namespace quorvine::testing {
namespace {

// The game's account runs the tables' statements itself: an open server's.
class SqlLinkTest : public OnlineTest {
 protected:
  void SetUp() override {
    if (SecureRun()) GTEST_SKIP() << "the statements of an open server";
  }
};

TEST_F(SqlLinkTest, OddTextsGoThroughUnchanged) {
  const std::vector<std::string> texts = {
      "O'Brien", "say \"hi\"", "back\\slash", "100%", "a_b", "Žluťoučký kůň", "''; DROP TABLE Players; --",
      "\\'\\\"", "%_%", "日本語", std::string(1000, 'x'), "Ř" + std::string(500, 'y'),
  };
  Link->ReadGateway(Folder.FilePath(QStringLiteral("Gateway.dat")));
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    Link->RunSql(R"(INSERT INTO Chat VALUES (CURRENT_TIMESTAMP,?,"",?,?);)", {text.substr(0, 40), "k", text});
    EXPECT_EQ(Link->Query.RowsAffected, 1);
    Link->RunSql("SELECT Mistnost,Co FROM Chat WHERE Co=?;", {text});
    ASSERT_EQ(Link->Query.Rows.size(), 1u);
    EXPECT_EQ(Link->Query.Rows[0][0], text.substr(0, 40));
    EXPECT_EQ(Link->Query.Rows[0][1], text);
    Link->RunSql("DELETE FROM Chat WHERE Co=?;", {text});
  }
  // '%' and '_' are no wildcards in an equality.
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Chat"), 0);
}

TEST_F(SqlLinkTest, CountsOnlyRowsThatChange) {
  Db->Run(R"(INSERT INTO Players VALUES ("p","h","online","r",0,0,0,0,0,0))");
  Link->ReadGateway(Folder.FilePath(QStringLiteral("Gateway.dat")));
  Link->RunSql(R"(UPDATE Players SET Stav="online" WHERE Jmeno=?;)", {"p"});
  EXPECT_EQ(Link->Query.RowsAffected, 0);
  Link->RunSql(R"(UPDATE Players SET Stav="hraje" WHERE Jmeno=?;)", {"p"});
  EXPECT_EQ(Link->Query.RowsAffected, 1);
  // A second row with the same key changes nothing and keeps the link.
  Link->RunSql(R"(INSERT INTO Players VALUES (?,"h","online","r",0,0,0,0,0,0);)", {"p"});
  EXPECT_EQ(Link->Query.RowsAffected, 0);
  EXPECT_FALSE(Link->isVisible());
}

TEST_F(SqlLinkTest, AHostThatDoesNotAnswerGivesWayToTheNext) {
  const std::string live = "127.0.0.1:" + TestServer().Port.toStdString();
  TSqlLink game;
  game.Params = GameParams();
  game.Params.Host = "127.0.0.1:1";  // nobody listens
  game.Params.MoreHosts = {"127.0.0.1:2", live};
  game.Connect();
  EXPECT_EQ(game.HostInUse(), 2u);
  EXPECT_EQ(game.Execute("SELECT 1").Rows.at(0).at(0), "1");
  // The next connection starts with the host that worked.
  game.Params.MoreHosts = {"127.0.0.1:2", live, "127.0.0.1:3"};
  game.Connect();
  EXPECT_EQ(game.HostInUse(), 2u);
  // When none answers, the error is the last host's.
  game.Params.Host = "127.0.0.1:1";
  game.Params.MoreHosts = {"127.0.0.1:2"};
  EXPECT_THROW(game.Connect(), TSqlError);
  EXPECT_FALSE(game.Connected());
}

TEST_F(SqlLinkTest, TheAccountMayOnlyReadTheServerVariables) {
  TSqlLink game;
  game.Params = GameParams();
  game.Connect();
  EXPECT_EQ(game.Execute(R"(SELECT Hodnota FROM Promenne WHERE Nazev="Stav";)").Rows.at(0).at(0), "Zapnuto");
  const auto refused = [&](const std::string& sql) {
    try {
      game.Execute(sql);
    } catch (const TSqlError& error) {
      return error.Code == 1142 || error.Code == 1044;  // command denied, access denied
    }
    return false;
  };
  EXPECT_TRUE(refused(R"(UPDATE Promenne SET Hodnota="x" WHERE Nazev="Stav")"));
  EXPECT_TRUE(refused(R"(INSERT INTO Promenne VALUES ("a","b"))"));
  EXPECT_TRUE(refused("DELETE FROM Promenne"));
  EXPECT_TRUE(refused("DROP TABLE Chat"));
  EXPECT_TRUE(refused("CREATE TABLE Extra (a INT)"));
  EXPECT_EQ(game.Execute("DELETE FROM Hry").RowsAffected, 0);
}

// Two connections of the game's account, started together.
std::array<TSqlResult, 2> Race(const TConnectParams& params, const std::string& sql,
                               const std::array<TSqlParams, 2>& values) {
  std::array<TSqlLink, 2> links;
  for (TSqlLink& link : links) {
    link.Params = params;
    link.Connect();
  }
  std::atomic<int> ready = 0;
  std::array<TSqlResult, 2> results;
  std::array<std::thread, 2> threads;
  for (int i = 0; i < 2; ++i) {
    threads[i] = std::thread([&, i] {
      ++ready;
      while (ready < 2) std::this_thread::yield();
      try {
        results[i] = links[i].Execute(sql, values[i]);
      } catch (const TSqlError& error) {
        results[i].RowsAffected = error.Code == SqlDuplicateKey ? 0 : -2;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  return results;
}

TEST_F(SqlLinkTest, RacingConnectionsChangeARowOnce) {
  Db->Run(R"(INSERT INTO Players VALUES ("p","h","offline","",0,0,0,0,0,0))");
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    Db->Run(R"(UPDATE Players SET Stav="offline")");
    // Two clients logging in to one account: one of them gets in.
    const auto login = Race(GameParams(), sql::LoginUpdate, {{{"a", "p", "h"}, {"b", "p", "h"}}});
    EXPECT_EQ(login[0].RowsAffected + login[1].RowsAffected, 1);
    // Two clients registering one name: one row.
    const std::string name = "n" + std::to_string(round);
    const auto registered = Race(GameParams(), sql::Register, {{{name, "h", "r"}, {name, "h", "r"}}});
    EXPECT_EQ(registered[0].RowsAffected + registered[1].RowsAffected, 1);
    // Two clients adding losses: none is lost.
    const auto losses = Race(GameParams(), sql::AddWhiteLosses, {{{std::int64_t{1}, "p"}, {std::int64_t{2}, "p"}}});
    EXPECT_EQ(losses[0].RowsAffected + losses[1].RowsAffected, 2);
  }
  EXPECT_EQ(Db->Count(R"(SELECT BilProher FROM Players WHERE Jmeno="p")"), 30);
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Players"), 11);
}

// Plays a deadlock against what client runs on a thread of its own, on
// the rows "a" and "b" of Players: another client's transaction holds "b"
// and, having changed more, is not the one the server undoes. Once client
// holds "a" and waits for "b", the other transaction asks for "a". False
// when client never came to wait (the other transaction then gives way).
bool PlayDeadlock(TTestDatabase& db, const TConnectParams& params, const std::function<void()>& client) {
  db.Run(R"(INSERT INTO Players VALUES ("a","h","online","",0,0,0,0,0,0),("b","h","online","",0,0,0,0,0,0))");
  db.Run(R"(INSERT INTO Players SELECT CONCAT("x",seq),"h","online","",0,0,0,0,0,0 FROM seq_1_to_500)");
  TSqlLink other;
  other.Params = params;
  other.Connect();
  other.Execute("START TRANSACTION");
  other.Execute(R"(UPDATE Players SET Remiz=Remiz+1 WHERE Jmeno LIKE "x1%")");
  other.Execute(R"(UPDATE Players SET Remiz=Remiz+1 WHERE Jmeno="b")");
  std::thread thread(client);
  // Asked seldom: reading the server's lock tables holds up the locking
  // itself.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool waiting = false;
  while (!(waiting = db.Count("SELECT COUNT(*) FROM information_schema.INNODB_LOCK_WAITS") > 0) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  if (waiting) {
    other.Execute(R"(UPDATE Players SET Remiz=Remiz+1 WHERE Jmeno="a")");
    other.Execute("COMMIT");
  } else {
    other.Execute("ROLLBACK");
  }
  thread.join();
  return waiting;
}

TEST_F(SqlLinkTest, AStatementUndoneToEndADeadlockRunsAgain) {
  TSqlLink game;
  game.Params = GameParams();
  game.Connect();
  TSqlResult both;
  const bool deadlocked = PlayDeadlock(*Db, GameParams(), [&] {
    try {
      both = game.Execute(R"(UPDATE Players SET Remiz=Remiz+1 WHERE Jmeno IN ("a","b"))");
    } catch (const TSqlError&) {
      both.RowsAffected = -2;
    }
  });
  ASSERT_TRUE(deadlocked) << "the statement never waited for the other transaction's lock within 30 s";
  EXPECT_EQ(both.RowsAffected, 2);
  EXPECT_EQ(game.DeadlockRetries, 1);
  EXPECT_EQ(Db->Count(R"(SELECT SUM(Remiz) FROM Players WHERE Jmeno IN ("a","b"))"), 4);
}

TEST_F(SqlLinkTest, FieldsAreFoundByTheirColumnNames) {
  Db->Run(R"(INSERT INTO Players VALUES ("p","h","online","r",0,0,0,0,0,0))");
  TSqlLink game;
  game.Params = GameParams();
  game.Connect();
  const TSqlResult result = game.Execute(
      R"(SELECT Jmeno, Stav AS State, 7 AS `Sedm`, NULL AS n, 1 AS dup, 2 AS DUP FROM Players WHERE Jmeno=?)", {"p"});
  EXPECT_EQ(result.Columns, (std::vector<std::string>{"Jmeno", "State", "Sedm", "n", "dup", "DUP"}));
  struct TCase {
    std::size_t Row;
    const char* Column;
    bool Has;
    const char* Value;
  };
  const std::vector<TCase> cases = {
      {0, "Jmeno", true, "p"},
      {0, "JMENO", true, "p"},
      {0, "State", true, "online"},
      {0, "state", true, "online"},
      {0, "Stav", false, ""},  // the alias hides the column's own name
      {0, "Sedm", true, "7"},
      {0, "n", true, ""},  // NULL
      {0, "Nothing", false, ""},
      {0, "dup", true, "1"},
      {0, "DUP", true, "2"},  // the exact name first
      {0, "Dup", true, "1"},  // then the first alike
      {1, "Jmeno", true, ""},  // no such row
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Column) + " of row " + std::to_string(c.Row));
    EXPECT_EQ(result.Has(c.Column), c.Has);
    EXPECT_EQ(result.Value(c.Row, c.Column), c.Value);
  }
  // A writing statement has no columns.
  EXPECT_TRUE(game.Execute(R"(UPDATE Players SET Remiz=1 WHERE Jmeno=?)", {"p"}).Columns.empty());

  // A procedure's call: the columns of its first result set, whose rows
  // are kept.
  Db->Run("CREATE PROCEDURE q_two_answers() BEGIN SELECT 1 AS First, 'x' AS `Second one`; SELECT 2 AS Other; END");
  const TSqlResult called = Db->Run("CALL q_two_answers()");
  EXPECT_EQ(called.Columns, (std::vector<std::string>{"First", "Second one"}));
  ASSERT_EQ(called.Rows.size(), 1u);
  EXPECT_EQ(called.Value(0, "second ONE"), "x");
  EXPECT_FALSE(called.Has("Other"));
}

TEST_F(SqlLinkTest, EveryStatementTellsWhetherItRanFoundNothingOrDidNotRun) {
  Link->UserDialogs = &Dialogs;
  struct TCase {
    const char* What;
    std::string Sql;
    TSqlParams Params;
    TSqlStatus Status;
    std::size_t Rows;
    std::int64_t Changed;
  };
  const std::vector<TCase> cases = {
      {"a row", "SELECT 1;", {}, TSqlStatus::Ran, 1, -1},
      {"no row", "SELECT Jmeno FROM Players WHERE Jmeno=?;", {"nobody"}, TSqlStatus::Ran, 0, -1},
      {"one changed", R"(INSERT INTO Chat VALUES (CURRENT_TIMESTAMP,"r","","k","x");)", {}, TSqlStatus::Ran, 0, 1},
      {"none changed", R"(DELETE FROM Chat WHERE Co="y";)", {}, TSqlStatus::Ran, 0, 0},
      // A room longer than its column: the server refuses that statement
      // and the connection stays.
      {"too long", R"(INSERT INTO Chat VALUES (CURRENT_TIMESTAMP,?,"","k","x");)", {std::string(300, 'r')},
       TSqlStatus::Refused, 0, -1},
      {"after the refusal", "SELECT 2;", {}, TSqlStatus::Ran, 1, -1},
  };
  std::uint64_t unanswered = Link->Unanswered;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TAnswerWatch watch(*Link);
    Link->RunSql(c.Sql, c.Params);
    EXPECT_EQ(Link->Query.Status, c.Status);
    EXPECT_EQ(Link->Query.Rows.size(), c.Rows);
    EXPECT_EQ(Link->Query.RowsAffected, c.Changed);
    EXPECT_EQ(watch.AllAnswered(), c.Status == TSqlStatus::Ran);
    EXPECT_FALSE(Link->isVisible());  // no reconnect dialog for any of them
    if (c.Status != TSqlStatus::Ran) ++unanswered;
  }
  EXPECT_EQ(Link->Unanswered, unanswered);
  // The refusal was told, with the server's words.
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(Dialogs.Messages[0].Text.contains("too long")) << Dialogs.Messages[0].Text.toStdString();

  // While the link is busy nothing is sent.
  Link->Busy = true;
  TAnswerWatch watch(*Link);
  Link->RunSql(R"(INSERT INTO Chat VALUES (CURRENT_TIMESTAMP,"r","","k","skipped");)");
  Link->Busy = false;
  EXPECT_EQ(Link->Query.Status, TSqlStatus::Skipped);
  EXPECT_EQ(Link->Query.RowsAffected, -1);
  EXPECT_FALSE(watch.AllAnswered());
  EXPECT_EQ(Db->Count(R"(SELECT COUNT(*) FROM Chat WHERE Co="skipped")"), 0);
}

TEST_F(SqlLinkTest, AStatementWithoutAnAnswerLeavesTheWindowLiveAndTheDialogTakesOver) {
  Db->Run(R"(INSERT INTO Players VALUES ("p","h","online","r",0,0,0,0,0,0))");
  Link->MainWindow = Form.get();
  Link->AnswerWaitMs = 600;
  Link->RunSql("SELECT 1;");  // connected
  // Another connection holds the row, so the statement waits for it.
  Db->Run("START TRANSACTION");
  Db->Run(R"(SELECT * FROM Players WHERE Jmeno="p" FOR UPDATE)");
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(50);
  bool dialogEarly = true, dialogLater = false, windowDisabled = false;
  QTimer::singleShot(300, [&] { dialogEarly = Link->isVisible(); });
  QTimer::singleShot(1200, [&] {
    dialogLater = Link->isVisible() && Link->isEnabled();
    windowDisabled = !Form->isEnabled();
    Db->Run("COMMIT");
  });
  Link->RunSql(R"(UPDATE Players SET Remiz=Remiz+1 WHERE Jmeno=?;)", {"p"});
  EXPECT_GE(ticks, 15);  // the event loop ran all the while
  EXPECT_FALSE(dialogEarly);
  EXPECT_TRUE(dialogLater);
  EXPECT_TRUE(windowDisabled);
  // The answer came: it counts, nothing is lost, the dialog goes.
  EXPECT_EQ(Link->Query.Status, TSqlStatus::Ran);
  EXPECT_EQ(Link->Query.RowsAffected, 1);
  EXPECT_FALSE(Link->isVisible());
  EXPECT_TRUE(Form->isEnabled());
  EXPECT_FALSE(Link->Timer1->isActive());
}

}  // namespace
}  // namespace quorvine::testing
