// The login storm: every client enters online play at once, as after a
// server's restart, each on the connection of one of a few worker threads,
// as fast as the server lets them in. Measured apart from the run.
#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "online/sql_link.h"

namespace quorvine::load {

struct TStormFigures {
  int Clients = 0;
  int Connections = 0;
  // From the first login's start to the last one's end.
  double Seconds = 0;
  // One client's entering each, of those that got in.
  std::vector<double> Milliseconds;
  // The clients that did not get in, in their order, and why, by the
  // error's text.
  std::vector<int> Failed;
  std::map<std::string, int> Errors;
  // CPU seconds of the server during the storm; negative when unknown.
  double ServerCpuSeconds = -1;
};

// Enters clients 0 .. clients - 1, each once, by enter(client, link), on
// `threads` threads that each hold a connection of params (thread i's
// beginning with node i of a cluster). enter fails by throwing (TSqlError,
// TUsageError); its client then counts as failed and the others go on.
// Throws TSqlError when a thread cannot make its connection.
TStormFigures RunStorm(const TConnectParams& params, int clients, int threads,
                       const std::function<void(int, TSqlLink&)>& enter);

// The storm's line of the summary: clients, time, logins a second, one
// login's p50/p95/p99, the failures and their errors.
void PrintStorm(std::ostream& out, const TStormFigures& figures);

}  // namespace quorvine::load
