// Where the simulated clients' statements go: the load tool's side of the
// protocol's channel (online/sql_channel.h). Every statement waits for its
// turn under the rate limit over all connections, and is counted, with its
// failure, in the figures of the worker thread that runs it; a lost
// connection is made again for the next statement.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "online/sql_channel.h"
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

// A worker thread's statements: its own connection (the game's account of
// Gateway.dat), the shared rate limit and the worker's figures. Counts a
// failure instead of stopping.
class TStatementRunner {
 public:
  // Connects; throws TSqlError when the server cannot be reached.
  TStatementRunner(const TConnectParams& params, TRateLimit& limit, TStats& stats);
  // One statement on link (the worker's own connection, or a client's);
  // the status as the protocol reads it (Answer, online/sql_channel.h).
  TSqlResult Run(TSqlLink& link, const std::string& sql, const TSqlParams& params);
  // Statements as one transaction on link, counted each.
  TSqlResult RunTogether(TSqlLink& link, const TSqlWork& work);
  TSqlLink& OwnLink() { return Link; }

 private:
  // Counts what became of call's statements (sent: how many), and makes a
  // lost connection again.
  TSqlResult Counted(TSqlLink& link, const std::string& what, const std::function<TSqlResult()>& call);

  TSqlLink Link;
  TRateLimit& Limit;
  TStats& Stats;
};

// The channel of one simulated client. Its statements run on the
// connection of the worker that handles the client's event (the game's
// account), or, once the protocol uses a session's account, on a
// connection of that account held by the client alone, as the program
// holds its one connection.
class TLoadChannel : public TSqlChannel {
 public:
  // gateway: the game's account; a session's account connects to the same
  // hosts.
  explicit TLoadChannel(TConnectParams gateway) : Gateway(std::move(gateway)) {}
  ~TLoadChannel() override;

  // The worker that runs the following statements; nullptr when none does
  // (the statements are then not sent: Skipped).
  void RunOn(TStatementRunner* runner) { Runner = runner; }
  // Makes the session account's connection now, so that the run does not
  // wait for it; nothing without a session's account. Throws TSqlError.
  void Connect();
  // Deadlocks the session's connection has retried.
  std::int64_t DeadlockRetries() const { return Session ? Session->DeadlockRetries : 0; }

  TSqlResult Run(const std::string& sql, const TSqlParams& params = {}) override;
  TSqlResult RunTogether(const TSqlWork& work) override;
  void UseSessionAccount(const std::string& account, const std::string& password, const std::string& role) override;
  void UseGatewayAccount() override;
  void Release() override;
  bool Private() const override;

 private:
  TSqlLink& LinkInUse() { return Session ? *Session : Runner->OwnLink(); }
  // The result, with a refused session's account as SqlSessionEnded.
  TSqlResult SessionAnswer(TSqlResult result) const;

  const TConnectParams Gateway;
  std::unique_ptr<TSqlLink> Session;
  TStatementRunner* Runner = nullptr;
};

}  // namespace quorvine::load
