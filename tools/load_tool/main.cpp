// quorvine-load: simulates N logged-in players of online play against the
// local database server and reports what the server sustains.
//
//   quorvine-load --gateway Gateway.dat --socket DIR/mysqld.sock --seed
//   quorvine-load --gateway Gateway.dat --socket DIR/mysqld.sock --clients 2000 --seconds 120
//
// --seed fills an empty database (10 000 accounts, a day of chat). Every
// run then logs the first N accounts in, all at once (the login storm, as
// after a server's restart, measured as a line of its own), puts 40 % of
// them into running games and 5 % behind open games, and runs each client
// on the program's schedule for the given time. Every client speaks
// through the program's own protocol (online/online_protocol.h, the form
// of the server's mode), calling it as the window does. The summary gives
// statements per second, the time of one refresh cycle (p50/p95/p99) and
// of the other events, and the CPU time of the server process.
//
// A Gateway.dat that names the nodes of a cluster (lines 5 and on) spreads
// the connections over the nodes, connection i beginning with node i; the
// CPU time is then that of all nodes together.
//
// On a secure server (--mode secure, or the server's own mode, the row
// "Rezim" of Promenne) the protocol calls its procedures: each client is
// logged in through q_login (one key derivation for all), its protocol
// adopts the session and, as the program does, holds a connection of its
// session's own account, on which all its statements run (so the server's
// max_connections must exceed the clients, and this process must be
// allowed a descriptor per client: it raises its limit of open files as
// far as it may). The seed and the placing of the clients then run as the
// server's root through --socket.
//
// Bounded: at most 20 000 clients, 600 seconds, and --rate statements per
// second; only a server on this machine (127.0.0.1, localhost or a socket).
// Bad arguments: a line on standard error, exit code 2; a server that
// cannot be reached: exit code 1.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

#include "online/secure_statements.h"
#include "online/sql_link.h"
#include "tools/load_tool/file_limit.h"
#include "tools/load_tool/login_storm.h"
#include "tools/load_tool/options.h"
#include "tools/load_tool/process_cpu.h"
#include "tools/load_tool/secure_seed.h"
#include "tools/load_tool/seed.h"
#include "tools/load_tool/simulation.h"

namespace quorvine::load {
namespace {

std::string FirstValue(TSqlLink& link, const char* sql) {
  const TSqlResult result = link.Execute(sql);
  return result.Rows.empty() || result.Rows[0].empty() ? std::string() : result.Rows[0][0];
}

// The server process: the one given, or the one the server's pid file names.
int ServerPid(TSqlLink& link, int given) {
  if (given) return IsDatabaseServer(given) ? given : 0;
  std::ifstream file(FirstValue(link, "SELECT @@pid_file;"));
  int pid = 0;
  if (!(file >> pid) || !IsDatabaseServer(pid)) return 0;
  return pid;
}

// The server processes: the one given, or that of each node of a cluster
// (each host of Gateway.dat); none when one of them is unknown.
std::vector<int> ServerPids(const TConnectParams& params, int given) {
  std::vector<int> pids;
  for (std::size_t k = 0; k < 1 + params.MoreHosts.size(); ++k) {
    TSqlLink node;
    node.Params = BeginningWithHost(params, static_cast<int>(k));
    node.Params.MoreHosts.clear();  // this node or none
    node.Connect();
    const int pid = ServerPid(node, given);
    if (!pid) return {};
    if (std::find(pids.begin(), pids.end(), pid) == pids.end()) pids.push_back(pid);
  }
  return pids;
}

// The CPU seconds of all the processes; none when one cannot be read.
std::optional<double> CpuSeconds(const std::vector<int>& pids) {
  if (pids.empty()) return std::nullopt;
  double sum = 0;
  for (const int pid : pids) {
    const std::optional<double> seconds = ProcessCpuSeconds(pid);
    if (!seconds) return std::nullopt;
    sum += *seconds;
  }
  return sum;
}

bool SecureServer(TSqlLink& link, const TLoadOptions& options) {
  if (!options.Mode.empty()) return options.Mode == sql::secure::SecureMode;
  // A secure server offers the procedure of its variables; an open one has none.
  return FirstValue(link, sql::secure::VariableOffered) != "0";
}

// The server's root on the database of params, through the local socket.
void ConnectRoot(TSqlLink& root, const TConnectParams& params) {
  if (params.Socket.empty()) throw TUsageError("a secure server needs --socket: the tool seeds it as root");
  root.Params = {"localhost", params.Database, "root", "", params.Socket};
  root.Connect();
}

// Throws TUsageError when the server allows fewer connections than the
// clients hold (a secure server's clients hold one each, besides the
// tool's own).
void CheckServerConnections(TSqlLink& root, int needed) {
  const long allowed = std::stol(FirstValue(root, "SELECT @@max_connections;"));
  if (allowed >= needed) return;
  throw TUsageError("the server allows " + std::to_string(allowed) +
                    " connections (max_connections), the clients need " + std::to_string(needed) +
                    ": start it with db-server.sh start DIR --club, or raise max_connections");
}

double ToolCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int Main(const std::vector<std::string>& arguments) {
  TLoadOptions options = ParseOptions(arguments);
  if (!options.Threads) {
    options.Threads = std::clamp(2 * static_cast<int>(std::thread::hardware_concurrency()), 2, 16);
  }
  // Before any connection: the limit holds for the descriptors made from
  // then on.
  const long fileLimit = RaiseFileLimit();
  const TConnectParams params = ConnectionOf(options);
  TSqlLink link;
  link.Params = params;
  link.Connect();
  const bool secure = SecureServer(link, options);
  CheckFilesFit(FilesNeeded(options.Clients, options.Threads, secure), fileLimit);
  std::optional<TSqlLink> root;
  if (secure) {
    ConnectRoot(root.emplace(), params);
    CheckServerConnections(*root, FilesNeeded(options.Clients, options.Threads, secure));
  }
  TSqlLink& seeding = secure ? *root : link;
  if (options.Seed) {
    std::cout << "seeding " << options.Accounts << " accounts and " << options.ChatLines << " chat lines\n";
    Seed(seeding, options);
  }
  const std::vector<TClientPlan> plans = PlanClients(options.Clients);
  std::string key;
  if (secure) {
    key = ForgetSecureClients(*root, plans);
  } else {
    ForgetOpenClients(link, plans);
  }
  std::cout << (secure ? "secure server: the clients call its procedures\n" : "open server\n");
  const std::int64_t position = std::stoll(FirstValue(link, "SELECT CURRENT_TIMESTAMP + 0;"));
  const std::vector<int> pids = ServerPids(params, options.ServerPid);

  TSimulation simulation(options, params, plans, position, secure);
  if (simulation.LadderOrder().empty()) std::cout << "no usable \"Razeni\": the ladder is left out\n";
  const std::optional<double> stormBefore = CpuSeconds(pids);
  TStormFigures storm = simulation.EnterAll(
      [&](int i, TSqlLink& gateway) { return secure ? LogIn(gateway, plans[i], key) : LogInOpen(gateway, plans[i]); });
  const std::optional<double> stormAfter = CpuSeconds(pids);
  if (stormBefore && stormAfter) storm.ServerCpuSeconds = *stormAfter - *stormBefore;
  PrintStorm(std::cout, storm);
  if (storm.Milliseconds.empty()) throw TUsageError("no client got in");
  MakeGames(seeding, plans, secure);
  simulation.FetchFirstChat();
  std::printf("entering           news box %.2f ms, first chat fetch %.2f ms\n", simulation.Entering().NewsMilliseconds,
              simulation.Entering().RoomMilliseconds);
  const std::optional<double> serverBefore = CpuSeconds(pids);
  const double toolBefore = ToolCpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  const TStats stats = simulation.Run();
  TRunFigures figures;
  // The schedule's span: the last events may end a little before it.
  figures.Seconds = std::max<double>(options.Seconds,
                                     std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  const std::optional<double> serverAfter = CpuSeconds(pids);
  if (serverBefore && serverAfter) figures.ServerCpuSeconds = *serverAfter - *serverBefore;
  figures.ToolCpuSeconds = ToolCpuSeconds() - toolBefore;
  figures.Clients = options.Clients;
  figures.Connections = options.Threads;
  std::fflush(stdout);
  PrintSummary(std::cout, stats, figures);
  return 0;
}

}  // namespace
}  // namespace quorvine::load

int main(int argc, char** argv) {
  try {
    return quorvine::load::Main(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const quorvine::load::TUsageError& error) {
    std::cerr << "quorvine-load: " << error.what() << "\n";
    return 2;
  } catch (const quorvine::TSqlError& error) {
    std::cerr << "quorvine-load: the server failed: " << error.what() << "\n";
    return 1;
  }
}
