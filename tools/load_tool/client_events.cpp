/*
 * Each function here is one event of a simulated client: a fixed sequence of statements sent
 * through a TStatementRunner. The runner waits on the shared TRateLimit before each statement and
 * counts it. On a TSqlError it counts the error and returns an empty result instead of throwing.
 * RunRefresh reads the game or the lobby part according to the client's role, then the chat since
 * Position, and moves Position on. RunMove writes a random move only when TurnOf shows the turn is
 * the client's.
 */
#include "tools/load_tool/client_events.h"

#include <errmsg.h>

#include <thread>

#include "online/account_statements.h"
#include "online/chat_statements.h"
#include "online/game_statements.h"
#include "online/move_code.h"

namespace quorvine::load {
namespace {

// A client behind an open game only reads its players. Otherwise, when the move newly reaches the
// client, it reads the move, sets MyTurn and moveCame and stops there. Draw offers are taken only
// while it has the move.
void RefreshGame(TStatementRunner& runner, TSimClient& client, bool& moveCame) {
  const TClientPlan& plan = client.Plan;
  if (plan.Role == TRole::OpenGame) {
    runner.Run(sql::RunningGamePlayers, {plan.Game});
    return;
  }
  // Because && stops early, the turn is queried only while the client does not yet have the move.
  if (!client.MyTurn && TurnOf(runner.Run(sql::RunningGameTurn, {plan.Game}), plan.Name)) {
    runner.Run(sql::ReadMove, {plan.Game});
    client.MyTurn = moveCame = true;
    return;
  }
  runner.Run(sql::RunningGamePlayers, {plan.Game});
  runner.Run(sql::PlayerState, {plan.Other});
  // The opponent's offers since the game began; the simulated games have
  // no start of their own, so every offer in the game's room counts.
  if (client.MyTurn) {
    runner.Run(sql::TakeDrawOffers, {plan.Game, plan.Name, plan.Other, std::string(DrawOfferText), std::int64_t{0}});
  }
}

}  // namespace

// A failed statement's empty result, or a first field that is not a number, gives 0: "17" gives
// 17, "abc" gives 0.
std::int64_t NumberOf(const TSqlResult& result) {
  if (result.Rows.empty() || result.Rows[0].empty()) return 0;
  try {
    return std::stoll(result.Rows[0][0]);
  } catch (const std::exception&) {
    return 0;
  }
}

// Needs at least three fields in the first row. Example: with ("x","0","y"), row[1] is "0", so the
// turn is y's and not x's.
bool TurnOf(const TSqlResult& turn, const std::string& name) {
  if (turn.Rows.empty()) return false;
  const auto& row = turn.Rows[0];
  return (row[0] == name && row[1] == "1") || (row[2] == name && row[1] == "0");
}

// The next slot is reserved under the lock and the sleep happens outside it, so other threads can
// reserve meanwhile. Example: at 200 per second Step is 5 ms, and three callers arriving together
// run at now, now+5 ms and now+10 ms.
void TRateLimit::Acquire() {
  TClock::time_point turn;
  {
    std::lock_guard guard(Lock);
    turn = std::max(TClock::now(), Next);
    Next = turn + Step;
  }
  std::this_thread::sleep_until(turn);
}

TStatementRunner::TStatementRunner(const TConnectParams& params, TRateLimit& limit, TStats& stats)
    : Limit(limit), Stats(stats) {
  Link.Params = params;
  Link.Connect();
}

TSqlResult TStatementRunner::Run(const char* sql, const TSqlParams& params) {
  Limit.Acquire();
  ++Stats.Statements;
  // Use() can point Using at a session's connection; nullptr falls back to the worker's own Link.
  TSqlLink& link = Using ? *Using : Link;
  try {
    return link.Execute(sql, params);
  } catch (const TSqlError& error) {
    // Counted by the error and the statement's beginning.
    ++Stats.Errors[std::to_string(error.Code) + " " + error.what() + " in: " + std::string(sql).substr(0, 40)];
    // Only a lost server is reconnected. A failed reconnect is swallowed, so a later statement
    // meets the same error again.
    if (error.Code == CR_SERVER_GONE_ERROR || error.Code == CR_SERVER_LOST) {
      try {
        link.Connect();
      } catch (const TSqlError&) {
      }
    }
    // Callers see an empty result with no rows, which NumberOf reads as 0 and TurnOf as not our
    // turn.
    return {};
  }
}

bool RunRefresh(TStatementRunner& runner, TSimClient& client) {
  const TClientPlan& plan = client.Plan;
  bool moveCame = false;
  runner.Run(sql::UpdateLastSeen, {plan.Name});
  // A lobby client skips the game part and a playing client skips the lobby part; an open-game
  // client does both.
  if (plan.Role != TRole::Lobby) RefreshGame(runner, client, moveCame);
  if (plan.Role != TRole::Playing) {
    runner.Run(sql::PlayersInRoom, {plan.Room});
    runner.Run(sql::OpenGamesFor, {plan.Name, plan.Name});
  }
  runner.Run(sql::ChatLinesSince, {client.Position, plan.Room, plan.Name, plan.Name});
  // A failed ServerTime read gives 0 and leaves Position as it was, so the next fetch asks for the
  // same span again.
  if (const std::int64_t now = NumberOf(runner.Run(sql::ServerTime))) client.Position = now;
  return moveCame;
}

void RunHousekeeping(TStatementRunner& runner) {
  for (const char* statement : sql::Housekeeping) runner.Run(statement);
}

void RunMove(TStatementRunner& runner, TSimClient& client, std::mt19937& random) {
  const TClientPlan& plan = client.Plan;
  const TSqlResult turn = runner.Run(sql::RunningGameTurn, {plan.Game});
  client.MyTurn = false;
  if (!TurnOf(turn, plan.Name)) return;
  std::uniform_int_distribution<int> square(0, 63);
  // Two random square numbers run together, never checked against the rules: 12 and 28 give
  // "1228".
  const std::string text = std::to_string(square(random)) + std::to_string(square(random));
  // The flag written is the opposite of the current one, handing over the move: "1" becomes 0,
  // anything else becomes 1.
  runner.Run(sql::WriteMove, {text, std::int64_t{turn.Rows[0][1] == "1" ? 0 : 1}, plan.Game});
}

void RunChatLine(TStatementRunner& runner, TSimClient& client, int clients, std::mt19937& random) {
  static const std::string Words = "kdo si da partii? pekna hra, diky za hru, dobry tah, jeste jednu? ";
  std::uniform_int_distribution<int> percent(0, 99), length(5, 60), other(0, clients - 1);
  // Needs clients of at least 1. Lines with percent below 5 go to a random account; the rest have
  // an empty addressee.
  const std::string to = percent(random) < 5 ? AccountName(other(random)) : std::string();
  // A chat line is stored by the same insert as a draw offer: time, room,
  // addressee, sender, text.
  runner.Run(sql::PostDrawOffer, {client.Plan.Room, to, client.Plan.Name, Words.substr(0, length(random))});
}

// The order is pasted into ORDER BY, so it may hold only letters, digits, + - * / ( ) and spaces.
// Example: "BilVyher+CerVyher" gives "... ORDER BY BilVyher+CerVyher DESC ;", while "a;b" gives
// "".
std::string LadderStatement(const std::string& rankingOrder) {
  if (rankingOrder.empty()) return {};
  for (const char c : rankingOrder) {
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                         std::string_view("+-*/() ").find(c) != std::string_view::npos;
    if (!allowed) return {};
  }
  return "SELECT Jmeno,BilVyher,CerVyher,BilProher,CerProher,Remiz FROM Players ORDER BY " + rankingOrder +
         " DESC ;";
}

}  // namespace quorvine::load
