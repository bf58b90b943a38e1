/*
 * Runs the login storm. One connection per thread is opened before the clock starts; then the
 * threads pull client numbers from a shared atomic counter, so each client is entered exactly once
 * and faster threads take more clients. Each login is timed. A success adds its milliseconds; a
 * failure adds its client number and a shortened error text. Both go into the shared TStormFigures
 * under one mutex. PrintStorm turns the figures into the summary line, an optional server CPU line
 * and one line per error.
 */
#include "tools/load_tool/login_storm.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "tools/load_tool/options.h"
#include "tools/load_tool/stats.h"

namespace quorvine::load {
namespace {

using TStormClock = std::chrono::steady_clock;

// Next is the next client number to hand out; Lock guards every write to Figures.
struct TStormShared {
  explicit TStormShared(TStormFigures& figures) : Figures(figures) {}
  std::atomic<int> Next{0};
  std::mutex Lock;
  TStormFigures& Figures;
};

// Enters one client after another until none is left; a failure is
// counted by its error and the client's number.
void EnterClients(TStormShared& shared, TSqlLink& link, int clients, const std::function<void(int, TSqlLink&)>& enter) {
  // The atomic increment gives each number to one thread only; a thread stops at its first number
  // at or past clients.
  for (int client = shared.Next++; client < clients; client = shared.Next++) {
    const TStormClock::time_point start = TStormClock::now();
    std::string error;
    try {
      enter(client, link);
    } catch (const std::exception& failure) {
      error = failure.what();
    }
    // The time is taken before locking, so waiting for other threads is not counted in the login.
    const double milliseconds = std::chrono::duration<double, std::milli>(TStormClock::now() - start).count();
    std::lock_guard guard(shared.Lock);
    if (error.empty()) {
      shared.Figures.Milliseconds.push_back(milliseconds);
    } else {
      shared.Figures.Failed.push_back(client);
      // Errors are keyed by their first 120 characters, so messages that begin alike share one
      // count.
      ++shared.Figures.Errors[error.substr(0, 120)];
    }
  }
}

}  // namespace

TStormFigures RunStorm(const TConnectParams& params, int clients, int threads,
                       const std::function<void(int, TSqlLink&)>& enter) {
  TStormFigures figures;
  figures.Clients = clients;
  figures.Connections = threads;
  // The connections first, so that the storm's time is the logins'.
  std::deque<TSqlLink> links(threads);
  for (int i = 0; i < threads; ++i) {
    links[i].Params = BeginningWithHost(params, i);
    links[i].Connect();
  }
  TStormShared shared(figures);
  const TStormClock::time_point start = TStormClock::now();
  std::vector<std::thread> workers;
  for (int i = 0; i < threads; ++i) {
    // i is captured by value. links and shared are captured by reference, and they outlive the
    // threads because every thread is joined before returning.
    workers.emplace_back([&, i] { EnterClients(shared, links[i], clients, enter); });
  }
  for (std::thread& worker : workers) worker.join();
  figures.Seconds = std::chrono::duration<double>(TStormClock::now() - start).count();
  // Failures arrive in completion order across threads; sorting puts them in client order.
  std::sort(figures.Failed.begin(), figures.Failed.end());
  return figures;
}

void PrintStorm(std::ostream& out, const TStormFigures& figures) {
  const std::vector<double>& one = figures.Milliseconds;
  char line[320];
  std::snprintf(line, sizeof line,
                "login storm        %d clients on %d connections in %.2f s, %.1f per second; one login p50 %.2f ms  "
                "p95 %.2f ms  p99 %.2f ms  max %.2f ms; failed %zu\n",
                figures.Clients, figures.Connections, figures.Seconds,
                figures.Seconds > 0 ? one.size() / figures.Seconds : 0.0, Percentile(one, 50), Percentile(one, 95),
                Percentile(one, 99), one.empty() ? 0.0 : *std::max_element(one.begin(), one.end()),
                figures.Failed.size());
  out << line;
  // The CPU line appears only when the server's CPU time was measured (not negative) and the storm
  // took time.
  if (figures.ServerCpuSeconds >= 0 && figures.Seconds > 0) {
    std::snprintf(line, sizeof line, "  server CPU in the storm %.1f s, %.1f %% of one core\n",
                  figures.ServerCpuSeconds, 100.0 * figures.ServerCpuSeconds / figures.Seconds);
    out << line;
  }
  for (const auto& [text, count] : figures.Errors) out << "  " << count << " x " << text << "\n";
}

}  // namespace quorvine::load
