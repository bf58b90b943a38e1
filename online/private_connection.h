// Whether what the program sends on a connection stays between it and the
// server: the connection is encrypted, or reaches only this machine (a
// loopback address, "localhost"), so no secret crosses a network in clear.
// The password itself is sent only on such a connection. No Qt here.
#pragma once

#include "online/sql_link.h"

namespace quorvine {

// True when params ask for encryption (the link refuses a server without
// it), or when every host they name, Host and MoreHosts, is this machine.
bool PrivateConnection(const TConnectParams& params);

}  // namespace quorvine
