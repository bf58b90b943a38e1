// The connection itself: texts bound as parameters arrive unchanged, counts
// are rows actually changed, and two connections racing for one row.
#include <sodium.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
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
      "O'Brien",
      "say \"hi\"",
      "back\\slash",
      "100%",
      "a_b",
      "Žluťoučký kůň",
      "''; DROP TABLE Players; --",
      "\\'\\\"",
      "%_%",
      "日本語",
      std::string(1000, 'x'),
      "Ř" + std::string(500, 'y'),
  };
  Link->ReadGateway(Folder.FilePath(QStringLiteral("Gateway.dat")));
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_EQ(Link->Run(R"(INSERT INTO Chat VALUES (CURRENT_TIMESTAMP,?,"",?,?);)", {text.substr(0, 40), "k", text})
                  .RowsAffected,
              1);
    const TSqlResult found = Link->Run("SELECT Mistnost,Co FROM Chat WHERE Co=?;", {text});
    ASSERT_EQ(found.Rows.size(), 1u);
    EXPECT_EQ(found.Value(0, "Mistnost"), text.substr(0, 40));
    EXPECT_EQ(found.Value(0, "Co"), text);
    Link->Run("DELETE FROM Chat WHERE Co=?;", {text});
  }
  // '%' and '_' are no wildcards in an equality.
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Chat"), 0);
}

TEST_F(SqlLinkTest, CountsOnlyRowsThatChange) {
  Db->Run(R"(INSERT INTO Players VALUES ("p","h","online","r",0,0,0,0,0,0))");
  Link->ReadGateway(Folder.FilePath(QStringLiteral("Gateway.dat")));
  EXPECT_EQ(Link->Run(R"(UPDATE Players SET Stav="online" WHERE Jmeno=?;)", {"p"}).RowsAffected, 0);
  EXPECT_EQ(Link->Run(R"(UPDATE Players SET Stav="hraje" WHERE Jmeno=?;)", {"p"}).RowsAffected, 1);
  // A second row with the same key changes nothing and keeps the link.
  EXPECT_EQ(Link->Run(R"(INSERT INTO Players VALUES (?,"h","online","r",0,0,0,0,0,0);)", {"p"}).RowsAffected, 0);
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
  // itself. Only a wait in this test's database counts: the tests beside
  // it on the same server wait for locks of their own.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  const std::string waits =
      "SELECT COUNT(*) FROM information_schema.INNODB_TRX t JOIN information_schema.PROCESSLIST p"
      " ON p.ID = t.trx_mysql_thread_id WHERE t.trx_state = 'LOCK WAIT' AND p.DB = DATABASE()";
  bool waiting = false;
  while (!(waiting = db.Count(waits) > 0) && std::chrono::steady_clock::now() < deadline) {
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

TEST_F(SqlLinkTest, ATransactionUndoneToEndADeadlockRunsAgainFromItsStart) {
  TSqlLink game;
  game.Params = GameParams();
  game.Connect();
  int runs = 0;
  std::int64_t changed = -2;
  const bool deadlocked = PlayDeadlock(*Db, GameParams(), [&] {
    try {
      changed = game.Transaction([&](TSqlLink& link) {
                      ++runs;
                      link.Execute(R"(UPDATE Players SET Remiz=Remiz+1 WHERE Jmeno="a")");
                      return link.Execute(R"(UPDATE Players SET Remiz=Remiz+1 WHERE Jmeno="b")");
                    })
                    .RowsAffected;
    } catch (const TSqlError&) {
    }
  });
  ASSERT_TRUE(deadlocked) << "the transaction never waited for the other transaction's lock within 30 s";
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(game.DeadlockRetries, 1);
  EXPECT_FALSE(game.InTransaction());
  // Had only the deadlocked statement run again, "a" would lack the
  // client's change, which the server undid with it.
  EXPECT_EQ(Db->Count(R"(SELECT Remiz FROM Players WHERE Jmeno="a")"), 2);
  EXPECT_EQ(Db->Count(R"(SELECT Remiz FROM Players WHERE Jmeno="b")"), 2);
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
      {0, "Jmeno", true, "p"},      {0, "JMENO", true, "p"}, {0, "State", true, "online"},
      {0, "state", true, "online"}, {0, "Stav", false, ""},  // the alias hides the column's own name
      {0, "Sedm", true, "7"},       {0, "n", true, ""},      // NULL
      {0, "Nothing", false, ""},    {0, "dup", true, "1"},   {0, "DUP", true, "2"},  // the exact name first
      {0, "Dup", true, "1"},                                                         // then the first alike
      {1, "Jmeno", true, ""},                                                        // no such row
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

// The lines of Chat written with a mark, as the server keeps them.
long long Lines(TTestDatabase& db, const std::string& mark) {
  return db.Count("SELECT COUNT(*) FROM Chat WHERE Co LIKE CONCAT(?, '%')", {mark});
}

TSqlResult WriteLine(TSqlLink& link, const std::string& text, const std::string& room = "r") {
  return link.Execute(R"(INSERT INTO Chat VALUES (CURRENT_TIMESTAMP,?,"","k",?))", {room, text});
}

enum class TEnd { Committed, Refused, Lost, Thrown };

TEnd EndOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const TSqlError& error) {
    return IsConnectionError(error.Code) ? TEnd::Lost : TEnd::Refused;
  } catch (const std::exception&) {
    return TEnd::Thrown;
  }
  return TEnd::Committed;
}

TEST_F(SqlLinkTest, ATransactionKeepsAllOfItsWorkOrNone) {
  // The work writes two lines, then does Last; the statements are
  // 1 START TRANSACTION, 2 and 3 the lines, 4 COMMIT.
  struct TCase {
    const char* What;
    std::optional<TSqlFault> Fault;
    std::function<void(TSqlLink&)> Last;
    TEnd End;
    long long Lines;  // kept
    bool Connected;   // afterwards
    int Statements;   // sent, a ROLLBACK after a failure included
  };
  const auto nothing = [](TSqlLink&) {};
  const std::vector<TCase> cases = {
      {"committed", std::nullopt, nothing, TEnd::Committed, 2, true, 4},
      {"a statement refused", std::nullopt, [](TSqlLink& link) { WriteLine(link, "x", std::string(300, 'r')); },
       TEnd::Refused, 0, true, 5},
      {"the work gives up", std::nullopt, [](TSqlLink&) { throw std::runtime_error("changed my mind"); }, TEnd::Thrown,
       0, true, 4},
      {"lost before the second line", TSqlFault{3, TSqlFaultKind::LostBefore}, nothing, TEnd::Lost, 0, false, 3},
      {"the second line's answer lost", TSqlFault{3, TSqlFaultKind::LostAfter}, nothing, TEnd::Lost, 0, false, 3},
      {"the second line refused", TSqlFault{3, TSqlFaultKind::Refused}, nothing, TEnd::Refused, 0, true, 4},
      {"lost before COMMIT", TSqlFault{4, TSqlFaultKind::LostBefore}, nothing, TEnd::Lost, 0, false, 4},
      {"COMMIT refused", TSqlFault{4, TSqlFaultKind::Refused}, nothing, TEnd::Refused, 0, true, 5},
      // Committed; only the answer is gone.
      {"COMMIT's answer lost", TSqlFault{4, TSqlFaultKind::LostAfter}, nothing, TEnd::Lost, 2, false, 4},
  };
  TSqlLink game;
  game.Params = GameParams();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string mark = std::string(c.What) + ":";
    if (c.Fault) {
      game.ArmFault(*c.Fault);
    } else {
      game.DisarmFault();
    }
    bool inside = false;
    const TEnd end = EndOf([&] {
      game.Transaction([&](TSqlLink& link) {
        inside = link.InTransaction();
        WriteLine(link, mark + "1");
        WriteLine(link, mark + "2");
        c.Last(link);
        return TSqlResult{};
      });
    });
    EXPECT_EQ(end, c.End);
    EXPECT_TRUE(inside);
    EXPECT_FALSE(game.InTransaction());
    EXPECT_EQ(game.Connected(), c.Connected);
    EXPECT_EQ(Lines(*Db, mark), c.Lines);
    EXPECT_EQ(game.StatementsSinceArmed(), c.Statements);
    // The link goes on, on a new connection when the old one was closed.
    EXPECT_EQ(game.Execute("SELECT 1").Value(0, "1"), "1");
  }
  // Nothing left open came through later either.
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Chat"), 4);
}

TEST_F(SqlLinkTest, ATransactionReturnsItsWorksAnswer) {
  TSqlLink game;
  game.Params = GameParams();
  game.DisarmFault();
  const TSqlResult answer = game.Transaction([](TSqlLink& link) {
    WriteLine(link, "answer");
    return link.Execute("SELECT COUNT(*) AS Written FROM Chat");
  });
  EXPECT_EQ(answer.Value(0, "Written"), "1");
  EXPECT_EQ(game.StatementsSinceArmed(), 4);
}

TEST_F(SqlLinkTest, AnArmedFaultCutsAStepBetweenItsStatements) {
  // A step of two statements, outside any transaction.
  const auto step = [](TSqlLink& link, const std::string& mark) {
    WriteLine(link, mark + "1");
    WriteLine(link, mark + "2");
  };
  TSqlLink game;
  game.Params = GameParams();
  step(game, "count:");
  EXPECT_EQ(game.StatementsSinceArmed(), 2);
  game.DisarmFault();
  EXPECT_EQ(game.StatementsSinceArmed(), 0);

  struct TCase {
    const char* What;
    TSqlFaultKind Kind;
    TEnd End;
    long long SecondLines;  // the second statement's lines kept
    bool Connected;
  };
  const std::vector<TCase> cases = {
      {"lost before", TSqlFaultKind::LostBefore, TEnd::Lost, 0, false},
      {"lost after", TSqlFaultKind::LostAfter, TEnd::Lost, 1, false},
      {"refused", TSqlFaultKind::Refused, TEnd::Refused, 0, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string mark = std::string(c.What) + ":";
    game.ArmFault({2, c.Kind});
    EXPECT_EQ(EndOf([&] { step(game, mark); }), c.End);
    EXPECT_EQ(game.StatementsSinceArmed(), 2);
    EXPECT_EQ(game.Connected(), c.Connected);
    EXPECT_EQ(Lines(*Db, mark + "1"), 1);
    EXPECT_EQ(Lines(*Db, mark + "2"), c.SecondLines);
    // The fault has fired: the step runs whole, on a new connection when
    // the old one was closed.
    EXPECT_EQ(EndOf([&] { step(game, "again " + mark); }), TEnd::Committed);
    EXPECT_TRUE(game.Connected());
    EXPECT_EQ(Lines(*Db, "again " + mark), 2);
    EXPECT_EQ(game.StatementsSinceArmed(), 4);
  }
  // A fault taken away never fires.
  game.ArmFault({1, TSqlFaultKind::LostBefore});
  game.DisarmFault();
  EXPECT_EQ(EndOf([&] { step(game, "disarmed:"); }), TEnd::Committed);
  EXPECT_EQ(Lines(*Db, "disarmed:"), 2);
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
      {"too long",
       R"(INSERT INTO Chat VALUES (CURRENT_TIMESTAMP,?,"","k","x");)",
       {std::string(300, 'r')},
       TSqlStatus::Refused,
       0,
       -1},
      {"after the refusal", "SELECT 2;", {}, TSqlStatus::Ran, 1, -1},
  };
  std::uint64_t unanswered = Link->Unanswered;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TAnswerWatch watch(*Link);
    const TSqlResult result = Link->Run(c.Sql, c.Params);
    EXPECT_EQ(result.Status, c.Status);
    EXPECT_EQ(result.Rows.size(), c.Rows);
    EXPECT_EQ(result.RowsAffected, c.Changed);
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
  const TSqlResult skipped = Link->Run(R"(INSERT INTO Chat VALUES (CURRENT_TIMESTAMP,"r","","k","skipped");)");
  Link->Busy = false;
  EXPECT_EQ(skipped.Status, TSqlStatus::Skipped);
  EXPECT_EQ(skipped.RowsAffected, -1);
  EXPECT_FALSE(watch.AllAnswered());
  EXPECT_EQ(Db->Count(R"(SELECT COUNT(*) FROM Chat WHERE Co="skipped")"), 0);
}

TEST_F(SqlLinkTest, AStatementWithoutAnAnswerLeavesTheWindowLiveAndTheDialogTakesOver) {
  Db->Run(R"(INSERT INTO Players VALUES ("p","h","online","r",0,0,0,0,0,0))");
  Link->MainWindow = Form.get();
  Link->AnswerWaitMs = 600;
  Link->Run("SELECT 1;");  // connected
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
  const TSqlResult counted = Link->Run(R"(UPDATE Players SET Remiz=Remiz+1 WHERE Jmeno=?;)", {"p"});
  EXPECT_GE(ticks, 15);  // the event loop ran all the while
  EXPECT_FALSE(dialogEarly);
  EXPECT_TRUE(dialogLater);
  EXPECT_TRUE(windowDisabled);
  // The answer came: it counts, nothing is lost, the dialog goes.
  EXPECT_EQ(counted.Status, TSqlStatus::Ran);
  EXPECT_EQ(counted.RowsAffected, 1);
  EXPECT_FALSE(Link->isVisible());
  EXPECT_TRUE(Form->isEnabled());
  EXPECT_FALSE(Link->Timer1->isActive());
}

}  // namespace
}  // namespace quorvine::testing
