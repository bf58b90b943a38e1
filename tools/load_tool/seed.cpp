/*
 * Fills an empty database with generated accounts and chat, checks that a database holds only
 * tool-made accounts, and prepares it for an open-server run. Seed refuses when any rows exist. It
 * then draws everything from one generator with the fixed seed 11, accounts first and chat second,
 * so equal options give equal data. InsertRows batches the multi-row inserts. CheckPlaceable
 * guards ForgetOpenClients. LogInOpen logs one client in. MakeGames sets every client's status and
 * room and adds one game row per creator, all in one transaction.
 */
#include "tools/load_tool/seed.h"

#include <functional>
#include <random>

#include "online/account_statements.h"

namespace quorvine::load {
namespace {

// Rows per INSERT; an account row carries 9 parameters, so a full batch binds 1800.
constexpr int AccountsPerStatement = 200;
constexpr int LinesPerStatement = 500;
constexpr int DaySeconds = 24 * 3600;
constexpr int MonthSeconds = 30 * DaySeconds;
// Accounts without a finished game go 30 hours after they were last seen.
constexpr int RecentSeconds = 29 * 3600;

// Reads the first column of the first row; no rows count as 0.
long long Count(TSqlLink& link, const std::string& sql) {
  const TSqlResult result = link.Execute(sql);
  return result.Rows.empty() ? 0 : std::stoll(result.Rows[0][0]);
}

// Runs "INSERT INTO table VALUES row,row,..." for `count` rows, `perStatement`
// at a time; `addRow` appends the parameters of row i.
void InsertRows(TSqlLink& link, const std::string& table, const std::string& row, int count, int perStatement,
                const std::function<void(int, TSqlParams&)>& addRow) {
  // Batches of perStatement rows and then a remainder; e.g. 450 rows at 200 give 200, 200 and 50.
  for (int first = 0; first < count; first += perStatement) {
    const int rows = std::min(perStatement, count - first);
    std::string sql = "INSERT INTO " + table + " VALUES ";
    TSqlParams params;
    for (int i = 0; i < rows; ++i) {
      if (i) sql += ',';
      sql += row;
      addRow(first + i, params);
    }
    link.Execute(sql + ";", params);
  }
}

void SeedAccounts(TSqlLink& link, int accounts, std::mt19937& random) {
  std::uniform_int_distribution<int> games(1, 150), month(0, MonthSeconds), recent(0, RecentSeconds);
  std::uniform_real_distribution<double> share(0.0, 1.0);
  InsertRows(link, "Players", "(?,?,\"offline\",?,CURRENT_TIMESTAMP - INTERVAL ? SECOND,?,?,?,?,?)", accounts,
             AccountsPerStatement, [&](int i, TSqlParams& params) {
               // Every fifth account (0, 5, 10 ...) has no games and was seen within
               // RecentSeconds; the others were seen within a month.
               const bool played = i % 5 != 0;
               const int total = played ? games(random) : 0;
               // Wins, losses and draws with each colour, in the column order.
               const int whiteWins = static_cast<int>(total * 0.25 * share(random));
               const int blackWins = static_cast<int>(total * 0.25 * share(random));
               const int whiteLosses = static_cast<int>(total * 0.25 * share(random));
               const int draws = static_cast<int>(total * 0.1 * share(random));
               // The remainder makes the five counts sum to total. The other four take at most 85
               // % between them, so it never goes negative; e.g. total 100 with shares 0.5, 0.2,
               // 0.8 and 0.3 gives 12, 5, 20 and 3, leaving 60.
               const int blackLosses = total - whiteWins - blackWins - whiteLosses - draws;
               // The order follows the placeholders: name, hash, room, seconds since last seen,
               // then the five counts.
               params.insert(params.end(),
                             {AccountName(i), std::string(SeededHash), std::string(Rooms[i % std::size(Rooms)]),
                              std::int64_t{played ? month(random) : recent(random)}, std::int64_t{whiteWins},
                              std::int64_t{blackWins}, std::int64_t{whiteLosses}, std::int64_t{blackLosses},
                              std::int64_t{draws}});
             });
}

void SeedChat(TSqlLink& link, int lines, int accounts, std::mt19937& random) {
  std::uniform_int_distribution<int> second(0, DaySeconds - 1), account(0, accounts - 1), percent(0, 99),
      length(10, 80), room(0, std::size(Rooms) - 1);
  const std::string words = "dobry tah, gg, kdo si da partii? hezka hra, diky za hru, remiza? ";
  InsertRows(link, "Chat", "(CURRENT_TIMESTAMP - INTERVAL ? SECOND,?,?,?,?)", lines, LinesPerStatement,
             [&](int, TSqlParams& params) {
               const int kind = percent(random);
               // 80 % to a room, 15 % in a game's room, 5 % private.
               const std::string where =
                   kind < 80 || kind >= 95 ? Rooms[room(random)] : GameOf(account(random) / 2 * 2, true);
               const std::string to = kind >= 95 ? AccountName(account(random)) : std::string();
               params.insert(params.end(), {std::int64_t{second(random)}, where, to, AccountName(account(random)),
                                            (words + words).substr(0, length(random))});
             });
  // Twenty system notices, dated 0 to 19 days back.
  InsertRows(link, "Chat", "(CURRENT_TIMESTAMP - INTERVAL ? DAY,\"SYSTEM\",\"\",\"SYSTEM\",?)", 20, 20,
             [](int i, TSqlParams& params) {
               params.insert(params.end(), {std::int64_t{i}, "Notice " + std::to_string(i)});
             });
}

}  // namespace

void Seed(TSqlLink& link, const TLoadOptions& options) {
  // Any row in any of the three tables makes the sum nonzero and stops the seeding.
  if (Count(link, "SELECT (SELECT COUNT(*) FROM Players)+(SELECT COUNT(*) FROM Hry)+(SELECT COUNT(*) FROM Chat);")) {
    throw TUsageError("--seed needs an empty database: Players, Hry or Chat hold rows");
  }
  // A fixed seed gives the same accounts and chat on every run.
  std::mt19937 random(11);
  SeedAccounts(link, options.Accounts, random);
  SeedChat(link, options.ChatLines, options.Accounts, random);
}

void CheckPlaceable(TSqlLink& link, const std::vector<TClientPlan>& plans) {
  // Every seeded name starts with AccountPrefix, so any other name marks a database the tool did
  // not make.
  if (Count(link, std::string("SELECT COUNT(*) FROM Players WHERE Jmeno NOT LIKE \"") + AccountPrefix + "%\";")) {
    throw TUsageError("the database holds accounts the tool did not seed; load only a database made with --seed");
  }
  // The plans use accounts 0 to N-1, so the table must hold at least N rows.
  if (Count(link, "SELECT COUNT(*) FROM Players;") < static_cast<long long>(plans.size())) {
    throw TUsageError("the database holds fewer accounts than --clients");
  }
}

// Clears the statuses and games left by an earlier run before the clients log in again.
void ForgetOpenClients(TSqlLink& link, const std::vector<TClientPlan>& plans) {
  CheckPlaceable(link, plans);
  link.Execute(R"(UPDATE Players SET Stav="offline" WHERE Stav<>"offline";)");
  link.Execute("DELETE FROM Hry;");
}

TSession LogInOpen(TSqlLink& link, const TClientPlan& plan) {
  const TSqlResult found = link.Execute(sql::StoredHash, {plan.Name});
  if (found.Rows.empty() || found.Rows[0].empty()) throw TUsageError("no account " + plan.Name);
  const std::string hash = found.Rows[0][0];
  // Exactly one updated row means the login was accepted; zero means the stored hash or account
  // did not match.
  if (link.Execute(sql::LoginUpdate, {plan.Room, plan.Name, hash}).RowsAffected != 1) {
    throw TUsageError("the server did not let " + plan.Name + " in");
  }
  return {plan.Name, hash};
}

void MakeGames(TSqlLink& link, const std::vector<TClientPlan>& plans, bool secure) {
  link.Transaction([&](TSqlLink& tx) {
    for (const TClientPlan& plan : plans) {
      const bool playing = plan.Role == TRole::Playing;
      // Players get "hraje", the rest keep their status; everyone gets their room and the current
      // time.
      tx.Execute(R"(UPDATE Players SET Stav=IF(?,"hraje",Stav),Kde=?,PoslCas=CURRENT_TIMESTAMP WHERE Jmeno=?;)",
                 {std::int64_t{playing ? 1 : 0}, plan.Room, plan.Name});
      // Only the creator of a pair inserts the game row, so each game is written once.
      if (!plan.Creator) continue;
      // An open game's creator is always the one to move.
      const bool creatorMoves = playing ? plan.MyTurn : true;
      tx.Execute(R"(INSERT INTO Hry VALUES (?,?,?,?,?,"ZACATEK",CURRENT_TIMESTAMP);)",
                 {plan.Game, std::string(playing ? "hraje" : "hleda"), plan.Name, std::int64_t{creatorMoves ? 1 : 0},
                  playing ? plan.Other : std::string()});
      // The first to move plays white, as the server's referee reads the moves.
      if (secure) {
        tx.Execute("INSERT INTO Partie (JmenoHry,ABily) VALUES (?,?);",
                   {plan.Game, std::int64_t{creatorMoves ? 1 : 0}});
      }
    }
    return TSqlResult{};
  });
}

}  // namespace quorvine::load
