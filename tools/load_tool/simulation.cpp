/*
 * Runs the simulated clients from one time-ordered event queue that all workers share. The
 * constructor makes one client per plan and reads the ladder's order on an uncounted connection.
 * EnterAll logs the clients in, and Run queues each entered client's first events before it starts
 * the worker threads. Each worker takes the earliest event, waits until it is due, and runs it
 * under that client's lock with the worker's own runner bound to the client's channel. It then
 * puts the client's next event back. ScheduleStart pushes without taking QueueLock, so it must run
 * before any worker starts.
 */
#include "tools/load_tool/simulation.h"

#include <algorithm>
#include <thread>

#include "online/ranking_order.h"

namespace quorvine::load {
namespace {

double Milliseconds(TClock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// Milliseconds that call takes.
template <class F>
double Timed(F&& call) {
  const TClock::time_point start = TClock::now();
  call();
  return Milliseconds(TClock::now() - start);
}

}  // namespace

// Each client gets the server's time as both its chat position and its game start. It then reads
// only chat written after this point and counts draw offers from it.
TSimulation::TSimulation(const TLoadOptions& options, const TConnectParams& params,
                         const std::vector<TClientPlan>& plans, std::int64_t position, bool secure)
    : Options(options), Params(params), Secure(secure), Limit(options.Rate) {
  for (std::size_t i = 0; i < plans.size(); ++i) {
    // Client i's connections begin with node i of a cluster.
    TSimClient& client = Clients.emplace_back(plans[i], BeginningWithHost(params, static_cast<int>(i)), secure);
    client.Position = position;
    client.GameStart = position;
  }
  ReadOrderAndNews();
}

// As entering online play does before the login: the ladder's order and
// the news box. Not counted in the run's figures.
void TSimulation::ReadOrderAndNews() {
  TStats uncounted;
  TStatementRunner runner(Params, Limit, uncounted);
  // The runner is local, so the last client's channel is bound to it only for these two calls and
  // unbound before the runner goes out of scope.
  TSimClient& last = Clients.back();
  last.Channel.RunOn(&runner);
  // A value that is not plain arithmetic over the counters counts as
  // missing (TForm1::ReadRankingOrder).
  const TReply<std::optional<std::string>> order = last.Protocol->Variable("Razeni");
  // Order stays empty unless the variable answered, exists and passes IsArithmeticOrder. An empty
  // Order keeps ScheduleStart from queuing any Ladder event.
  if (order.Answered() && order.Value && IsArithmeticOrder(*order.Value)) Order = *order.Value;
  EnteringCost.NewsMilliseconds = Timed([&] { last.Protocol->Notices(0); });
  last.Channel.RunOn(nullptr);
}

TStormFigures TSimulation::EnterAll(const std::function<TSession(int, TSqlLink&)>& logIn) {
  // Entered is set only after logIn returns and the channel connects. If either throws, the client
  // keeps Entered false and gets no events in ScheduleStart.
  return RunStorm(Params, static_cast<int>(Clients.size()), Options.Threads, [&](int i, TSqlLink& link) {
    TSimClient& client = Clients[i];
    client.Protocol->AdoptSession(logIn(i, link));
    // Every client holds its session's connection from the start, as the
    // program does.
    client.Channel.Connect();
    client.Entered = true;
  });
}

// After the login: the first fetch of the room's chat. Not counted in the
// run's figures.
void TSimulation::FetchFirstChat() {
  // Searches from the back for the last client that got in. When none did, there is nothing to
  // time.
  const auto last = std::find_if(Clients.rbegin(), Clients.rend(), [](const TSimClient& c) { return c.Entered; });
  if (last == Clients.rend()) return;
  TStats uncounted;
  TStatementRunner runner(Params, Limit, uncounted);
  last->Channel.RunOn(&runner);
  EnteringCost.RoomMilliseconds = Timed([&] { last->Protocol->ChatLines(last->Plan.Room, 0); });
  last->Channel.RunOn(nullptr);
}

// share is uniform on [0, 2), so the mean wait is meanSeconds. For 30, the wait falls between 0
// and 60 s.
TClock::duration TSimulation::RandomWait(int meanSeconds, std::mt19937& random) const {
  std::uniform_real_distribution<double> share(0.0, 2.0);
  return std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(meanSeconds * share(random)));
}

// Pushes under QueueLock, then wakes one waiting worker so it rechecks the top and can take an
// event earlier than the one it slept for.
void TSimulation::Schedule(const TEvent& event) {
  {
    std::lock_guard guard(QueueLock);
    Queue.push(event);
  }
  QueueChanged.notify_one();
}

// The fixed seed gives the same first random offsets on every run with the same clients.
void TSimulation::ScheduleStart(TClock::time_point start) {
  std::mt19937 random(7);
  const auto count = static_cast<int>(Clients.size());
  // Converting the periods to the clock's duration keeps the integer division below from dropping
  // fractions of a second. With 100 clients, client 25's first refresh is due 10 s × 25 / 100 =
  // 2.5 s after the start.
  const TClock::duration refresh = RefreshPeriod, housekeeping = HousekeepingPeriod;
  for (int i = 0; i < count; ++i) {
    if (!Clients[i].Entered) continue;
    // Evenly spread: client i's timers fire i/count of a period after the start.
    Queue.push({start + refresh * i / count, i, TEventKind::Refresh});
    // A secure server keeps house by itself.
    if (!Secure) Queue.push({start + housekeeping * i / count, i, TEventKind::Housekeeping});
    Queue.push({start + RandomWait(Options.ChatEvery, random), i, TEventKind::ChatLine});
    if (!Order.empty()) Queue.push({start + RandomWait(Options.LadderEvery, random), i, TEventKind::Ladder});
    // Only clients holding the move at the start get a Move here. The others get one when a
    // refresh finds that the move has come.
    if (Clients[i].MyTurn) Queue.push({start + RandomWait(Options.ThinkSeconds, random), i, TEventKind::Move});
  }
}

// Ends the run once the queue is empty or its earliest event is due at or after End; later events
// stay queued. The loop rechecks the top after every wake, because Schedule may have pushed an
// earlier event or another worker may have taken this one.
bool TSimulation::NextEvent(TEvent& event) {
  std::unique_lock lock(QueueLock);
  for (;;) {
    if (Queue.empty() || Queue.top().Due >= End) return false;
    const TClock::time_point due = Queue.top().Due;
    if (TClock::now() >= due) break;
    QueueChanged.wait_until(lock, due);
  }
  event = Queue.top();
  Queue.pop();
  return true;
}

void TSimulation::Handle(const TEvent& event, TStatementRunner& runner, TStats& stats, TGameMoves& board,
                         std::mt19937& random) {
  TSimClient& client = Clients[event.Client];
  // A client's refresh, housekeeping and other events can fall due together. The lock keeps two
  // workers from running the same client at once.
  std::lock_guard guard(client.Lock);
  client.Channel.RunOn(&runner);
  const TClock::time_point started = TClock::now();
  TEvent next = event;
  bool again = true;
  switch (event.Kind) {
    case TEventKind::Refresh:
      // A refresh that finds the move schedules one Move after a random thinking time. Move events
      // are never repeated, so each turn gets only that one.
      if (RunRefresh(client)) {
        Schedule({started + RandomWait(Options.ThinkSeconds, random), event.Client, TEventKind::Move});
      }
      // Periodic events advance from their due time, so a late run does not shift the schedule.
      // Chat lines and ladder openings wait again from when they started.
      next.Due += RefreshPeriod;
      break;
    case TEventKind::Housekeeping:
      RunHousekeeping(client);
      next.Due += HousekeepingPeriod;
      break;
    case TEventKind::Move:
      RunMove(client, board, random);
      again = false;
      break;
    case TEventKind::ChatLine:
      RunChatLine(client, static_cast<int>(Clients.size()), random);
      next.Due = started + RandomWait(Options.ChatEvery, random);
      break;
    case TEventKind::Ladder:
      RunLadder(client, Order);
      next.Due = started + RandomWait(Options.LadderEvery, random);
      break;
  }
  const TClock::time_point finished = TClock::now();
  stats.Milliseconds[static_cast<int>(event.Kind)].push_back(Milliseconds(finished - started));
  // Lateness is the gap between the due time and the actual start. It excludes this event's own
  // work.
  stats.LateMilliseconds.push_back(Milliseconds(started - event.Due));
  client.Channel.RunOn(nullptr);
  if (again) Schedule(next);
}

// The generator is seeded from the worker's index in Run, and each worker has its own board, so
// neither is shared between threads.
void TSimulation::Work(TStatementRunner& runner, TStats& stats, unsigned seed) {
  std::mt19937 random(seed);
  TGameMoves board;
  TEvent event;
  while (NextEvent(event)) Handle(event, runner, stats, board, random);
}

TStats TSimulation::Run() {
  const int threads = Options.Threads;
  std::vector<TStats> stats(threads);
  // A deque keeps the earlier runners in place as more are added, and each worker gets its runner
  // by reference. Runner i writes into stats[i].
  std::deque<TStatementRunner> runners;
  // Connection i begins with node i of a cluster: the connections spread
  // evenly over the nodes.
  for (int i = 0; i < threads; ++i) runners.emplace_back(BeginningWithHost(Params, i), Limit, stats[i]);
  const TClock::time_point start = TClock::now();
  End = start + std::chrono::seconds(Options.Seconds);
  ScheduleStart(start);
  std::vector<std::thread> workers;
  for (int i = 0; i < threads; ++i) {
    workers.emplace_back([this, &runners, &stats, i] { Work(runners[i], stats[i], 1000u + i); });
  }
  for (std::thread& worker : workers) worker.join();
  // After the join, each worker's link's retries go to its own stats. All the clients' session
  // connections are added to stats[0].
  for (int i = 0; i < threads; ++i) stats[i].DeadlockRetries = runners[i].OwnLink().DeadlockRetries;
  for (const TSimClient& client : Clients) stats[0].DeadlockRetries += client.Channel.DeadlockRetries();
  TStats all;
  for (const TStats& one : stats) all.Merge(one);
  return all;
}

}  // namespace quorvine::load
