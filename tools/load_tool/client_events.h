// What one simulated client does, statement for statement as the program
// does it: the refresh of the lobby, the chat and the running game every
// 10 seconds, the housekeeping every 30, a move when it has the move, a
// chat line now and then, and the ladder now and then.
#pragma once

#include <chrono>
#include <memory>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>

#include "online/sql_link.h"
#include "tools/load_tool/population.h"
#include "tools/load_tool/stats.h"

namespace quorvine::load {

using TClock = std::chrono::steady_clock;

// At most `perSecond` statements a second, over all connections.
class TRateLimit {
 public:
  explicit TRateLimit(int perSecond) : Step(std::chrono::nanoseconds(1000000000LL / perSecond)) {}
  // Waits for this statement's turn.
  void Acquire();

 private:
  std::mutex Lock;
  const std::chrono::nanoseconds Step;
  TClock::time_point Next{};
};

// One connection of a worker: runs statements within the rate limit,
// counts them, and counts a failure instead of stopping, connecting again
// when the connection was lost.
class TStatementRunner {
 public:
  TStatementRunner(const TConnectParams& params, TRateLimit& limit, TStats& stats);
  TSqlResult Run(const char* sql, const TSqlParams& params = {});
  TSqlResult Run(const std::string& sql) { return Run(sql.c_str()); }
  std::int64_t DeadlockRetries() const { return Link.DeadlockRetries; }
  // Runs the following statements on another connection (a secure
  // client's own), or again on the worker's own with nullptr.
  void Use(TSqlLink* link) { Using = link; }

 private:
  TSqlLink Link;
  TSqlLink* Using = nullptr;
  TRateLimit& Limit;
  TStats& Stats;
};

struct TSimClient {
  TClientPlan Plan;
  // Serialises the client's events, as the program's one thread does.
  std::mutex Lock;
  // The chat position: the server's time of the last fetch.
  std::int64_t Position = 0;
  // Its board is enabled: it has the move.
  bool MyTurn = false;
  // On a secure server: the session key that logging in gave, and the
  // connection of the session's own account, which runs all its statements.
  std::string Key;
  std::unique_ptr<TSqlLink> Session;
};

// The number in the first field of the first row; 0 for none.
std::int64_t NumberOf(const TSqlResult& result);
// The turn in a row (AJmeno, ANaTahu, BJmeno) of the game's turn is the
// named player's.
bool TurnOf(const TSqlResult& turn, const std::string& name);

// The refresh; true when it found that the move has come to the client.
bool RunRefresh(TStatementRunner& runner, TSimClient& client);
void RunHousekeeping(TStatementRunner& runner);
// SendMove: the turn check and the move.
void RunMove(TStatementRunner& runner, TSimClient& client, std::mt19937& random);
// One chat line to the client's room, one in twenty privately to a player.
void RunChatLine(TStatementRunner& runner, TSimClient& client, int clients, std::mt19937& random);

// The ladder's statement under a ranking order; "" when the order is not a
// plain arithmetic expression over columns and numbers.
std::string LadderStatement(const std::string& rankingOrder);

}  // namespace quorvine::load
