// The run: the simulated clients on the real schedule (each client's
// refresh every 10 s and housekeeping every 30 s, spread evenly over the
// period; moves, chat lines and ladder openings at random times), served by
// a pool of worker threads that each hold one connection.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <queue>
#include <vector>

#include "tools/load_tool/client_events.h"
#include "tools/load_tool/options.h"
#include "tools/load_tool/secure_seed.h"

namespace quorvine::load {

inline constexpr std::chrono::seconds RefreshPeriod{10};
inline constexpr std::chrono::seconds HousekeepingPeriod{30};

class TSimulation {
 public:
  // position: the server's time, the clients' first chat position.
  // ladder: the ladder's statement, "" to leave the ladder out.
  // sessions: on a secure server the clients' sessions, in the order of
  // plans: each client connects with its session's account and calls the
  // procedures there; none on an open one.
  TSimulation(const TLoadOptions& options, const TConnectParams& params, const std::vector<TClientPlan>& plans,
              std::int64_t position, std::string ladder, const std::vector<TSecureSession>& sessions = {});
  // Runs for options.Seconds on options.Threads connections; throws TSqlError when a worker cannot connect.
  TStats Run();

 private:
  struct TEvent {
    TClock::time_point Due;
    int Client;
    TEventKind Kind;
    bool operator>(const TEvent& other) const { return Due > other.Due; }
  };

  void Schedule(const TEvent& event);
  // The next event once it is due; false when the run is over.
  bool NextEvent(TEvent& event);
  void Work(TStatementRunner& runner, TStats& stats, unsigned seed);
  // Runs one event and schedules what follows it.
  void Handle(const TEvent& event, TStatementRunner& runner, TStats& stats, std::mt19937& random);
  TClock::duration RandomWait(int meanSeconds, std::mt19937& random) const;
  void ScheduleStart(TClock::time_point start);

  const TLoadOptions Options;
  const TConnectParams Params;
  const std::string Ladder;
  const bool Secure;
  std::deque<TSimClient> Clients;
  TRateLimit Limit;
  TClock::time_point End;
  std::mutex QueueLock;
  std::condition_variable QueueChanged;
  std::priority_queue<TEvent, std::vector<TEvent>, std::greater<TEvent>> Queue;
};

}  // namespace quorvine::load
