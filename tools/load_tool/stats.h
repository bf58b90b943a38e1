// What a run measured: the time of each simulated event by kind, how late
// the schedule ran, the statements and their failures; and the summary
// printed at the end.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace quorvine::load {

enum class TEventKind { Refresh, Housekeeping, Move, ChatLine, Ladder };
inline constexpr int EventKinds = 5;

// One worker's figures; merged at the end.
struct TStats {
  std::vector<double> Milliseconds[EventKinds];
  // How long after its due time each event started.
  std::vector<double> LateMilliseconds;
  std::int64_t Statements = 0;
  // Statements the server undid to end a deadlock and that ran again.
  std::int64_t DeadlockRetries = 0;
  // Failed statements by the server's error text.
  std::map<std::string, std::int64_t> Errors;

  void Merge(const TStats& other);
};

struct TRunFigures {
  int Clients = 0;
  int Connections = 0;
  double Seconds = 0;
  // CPU seconds of the server process and of this tool during the run;
  // negative when unknown.
  double ServerCpuSeconds = -1;
  double ToolCpuSeconds = -1;
};

// The value below which `percent` of the values lie (nearest rank); 0 for none.
double Percentile(std::vector<double> values, double percent);

void PrintSummary(std::ostream& out, const TStats& stats, const TRunFigures& figures);

}  // namespace quorvine::load
