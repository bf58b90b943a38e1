#include "tools/load_tool/sim_client.h"

#include "online/move_code.h"

namespace quorvine::load {
namespace {

// The other player of a running game.
std::string OtherOf(const TGameTurn& turn, const std::string& me) {
  return SameServerName(turn.Creator, me) ? turn.Opponent : turn.Creator;
}

// TForm1::SendPendingMove: a try without an answer is made once more at
// once; after that the refresh tries.
bool SendPendingMove(TSimClient& client) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    switch (client.Protocol->DeliverMove(client.Plan.Game, client.PendingMove, client.LastSeenMove)) {
      case TMoveDelivery::Written:
      case TMoveDelivery::Refused:
      case TMoveDelivery::Rejected:
        client.PendingMove.clear();
        return true;
      case TMoveDelivery::Unknown:
        break;
    }
  }
  return false;
}

bool TakeDrawOffers(TSimClient& client, const std::string& opponent) {
  return client.Protocol->TakeDrawOffers(client.Plan.Game, opponent, client.GameStart).Value == TDrawOffers::Offered;
}

// TForm1::RefreshGame. A game that vanished, or whose opponent left, would
// send the player back to the lobby; the simulated games never end, so the
// client only stops there.
bool RefreshGame(TSimClient& client) {
  TOnlineProtocol& online = *client.Protocol;
  const std::string& game = client.Plan.Game;
  const std::string& me = client.Plan.Name;
  if (client.Plan.Role == TRole::OpenGame) {
    // The creator of an open game waits in the lobby until it is joined.
    online.GameTurn(game);
    return false;
  }
  if (!client.PendingMove.empty() && !SendPendingMove(client)) return false;
  const TReply<std::optional<TGameTurn>> turn = online.GameTurn(game);
  if (!turn.Answered() || !turn.Value) return false;
  if (!client.MyTurn && turn.Value->TurnOf(me)) {
    // The row still holds the move this client has seen: no new move.
    if (turn.Value->LastMove == client.LastSeenMove) return false;
    client.LastSeenMove = turn.Value->LastMove;
    client.MyTurn = true;
    return true;
  }
  const std::string other = OtherOf(*turn.Value, me);
  const TReply<std::optional<std::string>> state = online.PlayerState(other);
  if (!state.Answered() || state.Value.value_or(std::string()) != "hraje") return false;
  // Offers are seen on either turn.
  if (TakeDrawOffers(client, other)) client.OpponentOffersDraw = true;
  return false;
}

}  // namespace

TSimClient::TSimClient(const TClientPlan& plan, const TConnectParams& gateway, bool secure)
    : Plan(plan),
      Channel(gateway),
      Protocol(MakeProtocol(Channel, secure)),
      MyTurn(plan.MyTurn),
      LastSeenMove(StartText) {}

bool RunRefresh(TSimClient& client) {
  TOnlineProtocol& online = *client.Protocol;
  const TClientPlan& plan = client.Plan;
  online.LastSeen();
  const bool moveCame = plan.Role != TRole::Lobby && RefreshGame(client);
  if (plan.Role != TRole::Playing) {
    // The lobby's lists.
    online.PlayersInRoom(plan.Room);
    online.OpenGames();
  }
  client.Position = online.ChatLines(plan.Room, client.Position).Value.Position;
  return moveCame;
}

void RunHousekeeping(TSimClient& client) { client.Protocol->KeepHouse(); }

void RunMove(TSimClient& client, TGameMoves& board, std::mt19937& random) {
  if (!client.MyTurn) return;
  // The opponent's move, which brought the turn here, joins the game first.
  if (client.Moves && client.LastSeenMove != StartText) {
    client.Moves = board.WithMove(*client.Moves, client.LastSeenMove);
  }
  const std::optional<std::string> move = client.Moves ? board.PickMove(*client.Moves, random) : std::nullopt;
  // A game over on the board (or no longer known) gets no move.
  if (!move) return;
  client.Moves = *board.WithMove(*client.Moves, *move);
  client.PendingMove = *move;
  client.MyTurn = false;
  SendPendingMove(client);
  // Moving declines the offers made to this client.
  if (client.OpponentOffersDraw) TakeDrawOffers(client, client.Plan.Other);
  client.OpponentOffersDraw = false;
}

void RunChatLine(TSimClient& client, int clients, std::mt19937& random) {
  static const std::string Words = "kdo si da partii? pekna hra, diky za hru, dobry tah, jeste jednu? ";
  std::uniform_int_distribution<int> percent(0, 99), length(5, 60), other(0, clients - 1);
  const std::string to = percent(random) < 5 ? AccountName(other(random)) : std::string();
  client.Protocol->PostChat(client.Plan.Room, to, Words.substr(0, length(random)));
}

void RunLadder(TSimClient& client, const std::string& order) { client.Protocol->Ladder(order); }

}  // namespace quorvine::load
