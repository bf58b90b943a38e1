// The command line of quorvine-load, with its bounds: how many simulated
// clients, for how long, how fast at most, and the server it may reach
// (the local one only).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "online/sql_link.h"

namespace quorvine::load {

struct TUsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr int MaxClients = 20000;
inline constexpr int MaxSeconds = 600;
inline constexpr int MaxRate = 100000;
inline constexpr int MaxThreads = 64;
inline constexpr int MaxAccounts = 100000;
inline constexpr int MaxChatLines = 2000000;

struct TLoadOptions {
  std::string GatewayPath;
  std::string Socket;
  int Clients = 100;
  int Seconds = 60;
  // Statements per second, at most, over all connections.
  int Rate = 20000;
  // Connections, each served by a thread of its own (the run's and the
  // login storm's); 0: twice the cores.
  int Threads = 0;
  bool Seed = false;
  int Accounts = 10000;
  int ChatLines = 300000;
  // Mean seconds between one client's chat lines, ladder openings and moves.
  int ChatEvery = 600;
  int LadderEvery = 600;
  int ThinkSeconds = 20;
  // The server process whose CPU time is reported; 0: asked of the server.
  int ServerPid = 0;
  // "secure" or "open"; "": the server's own, the row "Rezim" of Promenne.
  std::string Mode;
};

// Throws TUsageError on an unknown option, a missing value or a value out
// of its bounds.
TLoadOptions ParseOptions(const std::vector<std::string>& arguments);

// The connection settings of Gateway.dat, with the socket when one is
// given. Throws TUsageError when the file cannot be read or names a server
// other than the local one.
TConnectParams ConnectionOf(const TLoadOptions& options);

// True for the names of this machine's own server: 127.0.0.1, ::1, localhost,
// with or without a port.
bool IsLoopbackHost(const std::string& host);

// The hosts of params, Host and then MoreHosts, turned so that host
// index % (number of hosts) comes first.
TConnectParams BeginningWithHost(const TConnectParams& params, int index);

inline constexpr const char* Usage =
    "usage: quorvine-load --gateway FILE [--socket PATH] [--clients N<=20000] [--seconds S<=600]\n"
    "                     [--rate STATEMENTS_PER_S] [--threads T] [--server-pid PID]\n"
    "                     [--chat-every S] [--ladder-every S] [--think S] [--mode secure|open]\n"
    "                     [--seed [--accounts A] [--chat-lines L]]";

}  // namespace quorvine::load
