// Logging the planned clients in on a secure server. The game's account may
// only call the procedures, so the tool's own statements run as the
// server's root (through the local socket, on the database of Gateway.dat),
// and each client logs in through q_login as the program does.
#pragma once

#include <string>
#include <vector>

#include "online/online_protocol.h"
#include "online/sql_link.h"
#include "tools/load_tool/population.h"

namespace quorvine::load {

// As root, before the clients log in: every account goes offline, the
// sessions and games go, and the clients' accounts get one password, whose
// key is derived once here and answered (the program derives it at each
// login: 64 MiB of Argon2id, the client's work, left out). Throws
// TUsageError as CheckPlaceable.
std::string ForgetSecureClients(TSqlLink& root, const std::vector<TClientPlan>& plans);

// One client's login through q_login on link (the game's account), with
// the key of ForgetSecureClients: what the protocol's Login does after
// deriving the key. Answers the session (its key, its database account and
// role) for the client's protocol to adopt. Throws TUsageError when the
// login is refused, TSqlError on the server's failure.
TSession LogIn(TSqlLink& link, const TClientPlan& plan, const std::string& key);

}  // namespace quorvine::load
