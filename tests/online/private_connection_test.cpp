// Which connections may carry the password itself: encrypted ones, and those
// whose every host is this machine.
#include <gtest/gtest.h>

#include "online/private_connection.h"

namespace quorvine::testing {
namespace {

TEST(PrivateConnection, OnlyEncryptedOrThisMachinesConnectionsArePrivate) {
  const struct {
    std::string Host;
    std::vector<std::string> MoreHosts;
    std::string TlsCa;
    bool Private;
  } cases[] = {
      {"127.0.0.1", {}, "", true},
      {"localhost", {}, "", true},
      {"127.0.0.1:3307", {"[::1]:3308", "::1", "localhost:3309"}, "", true},
      {"db.example.org", {}, "", false},
      {"192.0.2.1", {}, "", false},
      {"127.0.0.1", {"192.0.2.1"}, "", false},  // the further node is another machine
      {"localhost.example.org", {}, "", false},
      {"[::2]:3306", {}, "", false},
      {"db.example.org", {"192.0.2.1"}, "system", true},
      {"db.example.org", {}, "club-ca.pem", true},
  };
  for (const auto& c : cases) {
    TConnectParams params;
    params.Host = c.Host;
    params.MoreHosts = c.MoreHosts;
    params.TlsCa = c.TlsCa;
    EXPECT_EQ(PrivateConnection(params), c.Private) << c.Host << " " << c.TlsCa;
  }
}

}  // namespace
}  // namespace quorvine::testing
