/*
 * Treats a connection as private when its params name a TLS CA, or else when the main host and
 * each extra host is loopback.
 */
#include "online/private_connection.h"

namespace quorvine {
namespace {

bool ThisMachine(const std::string& entry) {
  std::string host;
  unsigned port = 0;
  SplitHostPort(entry, host, port);
  // Only localhost, ::1 and hosts beginning with "127." count as this machine.
  return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

}  // namespace

bool PrivateConnection(const TConnectParams& params) {
  if (!params.TlsCa.empty()) return true;
  if (!ThisMachine(params.Host)) return false;
  for (const std::string& host : params.MoreHosts) {
    if (!ThisMachine(host)) return false;
  }
  return true;
}

}  // namespace quorvine
