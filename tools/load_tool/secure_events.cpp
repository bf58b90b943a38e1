/*
 * Runs a simulated client's refresh, move and chat events as secure procedure calls through the
 * runner. RunSecureRefresh polls the client's presence, its game through RefreshGame, the room
 * lists for non-players, and the chat since client.Position, then moves Position to the server's
 * time. It answers whether the other player's move arrived. MyTurn on TSimClient is shared:
 * refresh sets it when the turn passes to the client, and RunSecureMove clears it.
 */
#include "tools/load_tool/secure_events.h"

#include "online/chat_statements.h"
#include "online/request_id.h"
#include "online/secure_statements.h"

namespace quorvine::load {
namespace {

namespace secure = sql::secure;

// An open game only lists its players. A running game first checks whether the move has passed to
// this client.
void RefreshGame(TStatementRunner& runner, TSimClient& client, bool& moveCame) {
  const TClientPlan& plan = client.Plan;
  if (plan.Role == TRole::OpenGame) {
    runner.Run(secure::GamePlayers, {plan.Game});
    return;
  }
  // The turn is asked only while the client lacks it; when it has come, the move is read and both
  // MyTurn and moveCame are set.
  if (!client.MyTurn && TurnOf(runner.Run(secure::GameTurn, {plan.Game}), plan.Name)) {
    runner.Run(secure::ReadMove, {plan.Game});
    client.MyTurn = moveCame = true;
    return;
  }
  runner.Run(secure::GamePlayers, {plan.Game});
  runner.Run(secure::PlayerState, {plan.Other});
  // A draw offer is taken only by the client on move.
  if (client.MyTurn) runner.Run(secure::TakeDrawOffer, {client.Key, plan.Game, NewRequestId()});
}

}  // namespace

bool RunSecureRefresh(TStatementRunner& runner, TSimClient& client) {
  const TClientPlan& plan = client.Plan;
  bool moveCame = false;
  runner.Run(secure::LastSeen, {client.Key});
  if (plan.Role != TRole::Lobby) RefreshGame(runner, client, moveCame);
  // Lobby clients and open-game creators also poll the room and the open games.
  if (plan.Role != TRole::Playing) {
    runner.Run(secure::PlayersInRoom, {plan.Room});
    runner.Run(secure::OpenGames, {plan.Name});
  }
  runner.Run(secure::ChatSince, {client.Key, client.Position, plan.Room});
  // A zero server time leaves Position unchanged, so the next refresh asks from the old point.
  if (const std::int64_t now = NumberOf(runner.Run(sql::ServerTime))) client.Position = now;
  return moveCame;
}

void RunSecureMove(TStatementRunner& runner, TSimClient& client, std::mt19937& random) {
  const TClientPlan& plan = client.Plan;
  const TSqlResult turn = runner.Run(secure::GameTurn, {plan.Game});
  // Cleared before the check, so a client that finds it is not its turn waits for a refresh to
  // give the turn back.
  client.MyTurn = false;
  if (!TurnOf(turn, plan.Name)) return;
  std::uniform_int_distribution<int> square(0, 63);
  // Two squares from 0 to 63 are joined as digits; e.g. 12 and 5 give "125".
  const std::string text = std::to_string(square(random)) + std::to_string(square(random));
  runner.Run(secure::SendMove, {client.Key, plan.Game, text, NewRequestId()});
}

void RunSecureChatLine(TStatementRunner& runner, TSimClient& client, int clients, std::mt19937& random) {
  static const std::string Words = "kdo si da partii? pekna hra, diky za hru, dobry tah, jeste jednu? ";
  std::uniform_int_distribution<int> percent(0, 99), length(5, 60), other(0, clients - 1);
  // About 5 % of lines are private, addressed to a random planned client's account.
  const std::string to = percent(random) < 5 ? AccountName(other(random)) : std::string();
  runner.Run(secure::PostChat, {client.Key, client.Plan.Room, to, Words.substr(0, length(random)), NewRequestId()});
}

}  // namespace quorvine::load
