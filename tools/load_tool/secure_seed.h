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

// As root: every account goes offline, the sessions and games go, and the
// clients' accounts get one password (its key derived once). Then each
// client logs in on link (the game's account); as root again the games are
// made anew with their facts, and the players of running games go into
// them. Answers the clients' sessions (the session key, the session's
// database account and its role), in the order of plans, for their
// protocols to adopt. Throws TUsageError as PlaceClients does, or when a
// login is refused.
std::vector<TSession> PlaceSecureClients(TSqlLink& root, TSqlLink& link, const std::vector<TClientPlan>& plans);

}  // namespace quorvine::load
