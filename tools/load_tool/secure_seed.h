// Logging the planned clients in on a secure server. The game's account may
// only call the procedures, so the tool's own statements run as the
// server's root (through the local socket, on the database of Gateway.dat),
// and each client logs in through q_login as the program does.
#pragma once

#include <string>
#include <vector>

#include "online/sql_link.h"
#include "tools/load_tool/population.h"

namespace quorvine::load {

// As root: every account goes offline, the sessions and games go, and the
// clients' accounts get one password (its key derived once). Then each
// client logs in on link; as root again the games are made anew with their
// facts, and the players of running games go into them. Answers the
// clients' session keys, in the order of plans. Throws TUsageError as
// PlaceClients does, or when a login is refused.
std::vector<std::string> PlaceSecureClients(TSqlLink& root, TSqlLink& link, const std::vector<TClientPlan>& plans);

}  // namespace quorvine::load
