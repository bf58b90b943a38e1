// One simulated client and what it does, through the program's own
// protocol (online/online_protocol.h) and as the window calls it: the
// refresh of the lobby, the running game and the chat every 10 seconds
// (TForm1::TRefreshTimer), the housekeeping every 30, a legal move when it
// has the move (TForm1::SendLocalMove), a chat line now and then, and the
// ladder now and then.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include "online/online_protocol.h"
#include "tools/load_tool/game_moves.h"
#include "tools/load_tool/load_channel.h"
#include "tools/load_tool/population.h"

namespace quorvine::load {

struct TSimClient {
  // gateway: the game's account; secure: the server's mode.
  TSimClient(const TClientPlan& plan, const TConnectParams& gateway, bool secure);

  TClientPlan Plan;
  // The client got in at the login storm; one that did not sits the run
  // out.
  bool Entered = false;
  // Serialises the client's events, as the program's one thread does.
  std::mutex Lock;
  TLoadChannel Channel;
  std::unique_ptr<TOnlineProtocol> Protocol;
  // The chat position: where the next fetch reads from.
  std::int64_t Position = 0;
  // Its board is enabled: it has the move.
  bool MyTurn = false;
  // The move text on the game row when the client's turn began, and a move
  // of the client's not yet known to be on the row.
  std::string LastSeenMove;
  std::string PendingMove;
  // The game's moves as this client's board knows them, its own last move
  // included; none once a received move was no legal one (the client then
  // moves no more).
  std::optional<std::string> Moves = std::string();
  // When the game began (the server's time as one number): the opponent's
  // draw offers count from there.
  std::int64_t GameStart = 0;
  // The opponent offers a draw: the client's move declines it.
  bool OpponentOffersDraw = false;
};

// The refresh; true when it found that the move has come to the client.
bool RunRefresh(TSimClient& client);
void RunHousekeeping(TSimClient& client);
// The client's move, when it has the move: a legal move of the game's
// position at random, played on the worker's board (the server's referee
// refuses any other).
void RunMove(TSimClient& client, TGameMoves& board, std::mt19937& random);
// One chat line to the client's room, one in twenty privately to one of
// the clients' players.
void RunChatLine(TSimClient& client, int clients, std::mt19937& random);
// The ladder under the ranking order.
void RunLadder(TSimClient& client, const std::string& order);

}  // namespace quorvine::load
