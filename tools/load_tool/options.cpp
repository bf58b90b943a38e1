/*
 * Turns the tool's argument list into TLoadOptions, and the gateway file into connection settings
 * limited to this machine. ParseOptions takes the arguments in name-value pairs, except the bare
 * --seed flag. String options are stored as given; numeric ones are looked up in a table of member
 * pointers and checked against inclusive bounds by NumberValue. ConnectionOf decodes the gateway
 * file into TConnectParams and refuses any host that is not loopback, using BeginningWithHost to
 * list the further hosts.
 */
#include "tools/load_tool/options.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "online/gateway_file.h"

namespace quorvine::load {
namespace {

// One numeric option: the TLoadOptions member it sets, with its inclusive lowest and highest
// value.
struct TBound {
  int TLoadOptions::*Field;
  int Low;
  int High;
};

// Built once on the first call and searched by exact option name; e.g. "--think 5" sets
// ThinkSeconds, which must lie in 2..3600.
const std::map<std::string, TBound>& NumberOptions() {
  static const std::map<std::string, TBound> options = {
      {"--clients", {&TLoadOptions::Clients, 1, MaxClients}},
      {"--seconds", {&TLoadOptions::Seconds, 1, MaxSeconds}},
      {"--rate", {&TLoadOptions::Rate, 1, MaxRate}},
      {"--threads", {&TLoadOptions::Threads, 1, MaxThreads}},
      {"--accounts", {&TLoadOptions::Accounts, 1, MaxAccounts}},
      {"--chat-lines", {&TLoadOptions::ChatLines, 0, MaxChatLines}},
      {"--chat-every", {&TLoadOptions::ChatEvery, 10, 86400}},
      {"--ladder-every", {&TLoadOptions::LadderEvery, 30, 86400}},
      {"--think", {&TLoadOptions::ThinkSeconds, 2, 3600}},
      {"--server-pid", {&TLoadOptions::ServerPid, 1, 1 << 30}},
  };
  return options;
}

int NumberValue(const std::string& name, const std::string& text, const TBound& bound) {
  std::size_t used = 0;
  long value = 0;
  try {
    value = std::stol(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // stol stops at the first character it cannot read, so "12x" gives used 2, not 3, and is
  // refused. An empty or unreadable text throws, which leaves used at 0; the empty check is needed
  // because 0 then equals the size of "".
  if (used != text.size() || text.empty() || value < bound.Low || value > bound.High) {
    throw TUsageError(name + " takes a number from " + std::to_string(bound.Low) + " to " + std::to_string(bound.High));
  }
  // Every bound fits in an int, so the cast keeps the checked value.
  return static_cast<int>(value);
}

}  // namespace

TLoadOptions ParseOptions(const std::vector<std::string>& arguments) {
  TLoadOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    if (name == "--seed") {
      options.Seed = true;
      continue;
    }
    // Each name other than --seed needs a following value; a name at the end with none gives the
    // usage text.
    if (i + 1 >= arguments.size()) throw TUsageError(Usage);
    // The pre-increment consumes the value, so the loop's own ++i moves on to the next name; a
    // value beginning with "--" is still taken as the value.
    const std::string& value = arguments[++i];
    if (name == "--gateway") {
      options.GatewayPath = value;
    } else if (name == "--socket") {
      options.Socket = value;
    } else if (name == "--mode") {
      if (value != "secure" && value != "open") throw TUsageError("--mode takes secure or open");
      options.Mode = value;
    } else if (const auto found = NumberOptions().find(name); found != NumberOptions().end()) {
      // Stores through the member pointer; when an option is given twice, the last value wins.
      options.*(found->second.Field) = NumberValue(name, value, found->second);
    } else {
      throw TUsageError("unknown option " + name + "\n" + Usage);
    }
  }
  // --gateway is the only option without a default.
  if (options.GatewayPath.empty()) throw TUsageError(Usage);
  // Only checked when seeding, since the seeded accounts must cover every planned client (the
  // defaults are 10000 accounts and 100 clients).
  if (options.Seed && options.Accounts < options.Clients) {
    throw TUsageError("--accounts must be at least --clients");
  }
  return options;
}

bool IsLoopbackHost(const std::string& entry) {
  std::string host;
  unsigned port = 0;
  SplitHostPort(entry, host, port);
  return host == "127.0.0.1" || host == "localhost" || host == "::1";
}

TConnectParams BeginningWithHost(const TConnectParams& params, int index) {
  std::vector<std::string> hosts{params.Host};
  hosts.insert(hosts.end(), params.MoreHosts.begin(), params.MoreHosts.end());
  // Rotates by index modulo the host count; e.g. with 3 hosts and index 4 the second host comes
  // first. The list is never empty because Host is always in it.
  std::rotate(hosts.begin(), hosts.begin() + index % static_cast<int>(hosts.size()), hosts.end());
  TConnectParams turned = params;
  turned.Host = hosts.front();
  turned.MoreHosts.assign(hosts.begin() + 1, hosts.end());
  return turned;
}

TConnectParams ConnectionOf(const TLoadOptions& options) {
  std::ifstream file(options.GatewayPath, std::ios::binary);
  if (!file) throw TUsageError("cannot read " + options.GatewayPath);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::vector<std::string> lines = DecodeGateway(bytes);
  if (lines.size() < 4) throw TUsageError(options.GatewayPath + " holds fewer than four lines");
  TConnectParams params{lines[0], lines[1], lines[2], lines[3], options.Socket};
  // Lines 5 and on: the further nodes of a cluster (not with a socket).
  for (std::size_t n = 4; n < lines.size() && options.Socket.empty(); ++n) {
    if (!lines[n].empty()) params.MoreHosts.push_back(lines[n]);
  }
  // Load goes to this machine's own servers only.
  for (const std::string& host : BeginningWithHost(params, 0).MoreHosts) {
    if (!IsLoopbackHost(host)) throw TUsageError("refusing host " + host + ": only local servers");
  }
  if (!IsLoopbackHost(params.Host)) {
    throw TUsageError("refusing host " + params.Host + ": only the local server (127.0.0.1, localhost or a socket)");
  }
  // The check above runs first, so even with a socket the file's first host must be loopback
  // before Host is replaced.
  if (!params.Socket.empty()) params.Host = "localhost";
  return params;
}

}  // namespace quorvine::load
