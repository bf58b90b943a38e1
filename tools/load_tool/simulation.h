// The run: the simulated clients on the real schedule (each client's
// refresh every 10 s and housekeeping every 30 s, spread evenly over the
// period; moves, chat lines and ladder openings at random times), served by
// a pool of worker threads that each hold one connection. Each client
// speaks through a protocol object of its own (online/online_protocol.h),
// the one the program makes for the server's mode.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <queue>
#include <vector>

#include "tools/load_tool/login_storm.h"
#include "tools/load_tool/options.h"
#include "tools/load_tool/sim_client.h"

namespace quorvine::load {

inline constexpr std::chrono::seconds RefreshPeriod{10};
inline constexpr std::chrono::seconds HousekeepingPeriod{30};

// What entering online play costs once: the news box from position 0 and
// the first fetch of a room's chat from position 0.
struct TEnteringCost {
  double NewsMilliseconds = 0;
  double RoomMilliseconds = 0;
};

class TSimulation {
 public:
  // params: the game's account of Gateway.dat. position: the server's
  // time, when the clients' games began and their first chat position.
  // secure: the server's mode. Reads the ladder's order and measures the
  // news box of entering, before the clients log in, on a connection of its
  // own. Throws TSqlError when a connection cannot be made.
  TSimulation(const TLoadOptions& options, const TConnectParams& params, const std::vector<TClientPlan>& plans,
              std::int64_t position, bool secure);
  // The login storm: every client enters at once, on options.Threads
  // connections of the game's account. A client's entering is logIn(client,
  // link), which answers its session, then its protocol adopting it and,
  // on a secure server, making the connection of the session's own
  // account, which the client holds from then on, as the program does. A
  // client that did not get in sits the run out.
  TStormFigures EnterAll(const std::function<TSession(int, TSqlLink&)>& logIn);
  // The first fetch of a room's chat after the login, timed (as entering
  // online play does), by the last client that got in.
  void FetchFirstChat();
  // The ladder's order ("Razeni") as the window reads it; "" when the
  // server has no usable one: the ladder is then left out.
  const std::string& LadderOrder() const { return Order; }
  const TEnteringCost& Entering() const { return EnteringCost; }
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
  void Handle(const TEvent& event, TStatementRunner& runner, TStats& stats, TGameMoves& board, std::mt19937& random);
  TClock::duration RandomWait(int meanSeconds, std::mt19937& random) const;
  void ScheduleStart(TClock::time_point start);
  // The ladder's order and the news box, through the last client's
  // protocol on a connection of its own.
  void ReadOrderAndNews();

  const TLoadOptions Options;
  const TConnectParams Params;
  const bool Secure;
  std::string Order;
  TEnteringCost EnteringCost;
  std::deque<TSimClient> Clients;
  TRateLimit Limit;
  TClock::time_point End;
  std::mutex QueueLock;
  std::condition_variable QueueChanged;
  std::priority_queue<TEvent, std::vector<TEvent>, std::greater<TEvent>> Queue;
};

}  // namespace quorvine::load
