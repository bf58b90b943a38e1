// Filling the database before a run: the accounts and a day of chat of an
// empty database (Seed), and the logged-in clients with their games at the
// start of every run (PlaceClients). These are the tool's own statements,
// not the program's, and are not measured.
#pragma once

#include <vector>

#include "online/sql_link.h"
#include "tools/load_tool/options.h"
#include "tools/load_tool/population.h"

namespace quorvine::load {

// The password hash of every seeded account: no password gives it, so
// nobody logs in with one. A client's protocol takes it as its session's
// key (the logout names it).
inline constexpr const char* SeededHash = "seeded, no password";

// Fills an empty database: options.Accounts accounts (a fifth of them
// without a finished game), options.ChatLines chat lines spread over the
// last 24 hours in the rooms, the games' rooms and privately, and a few
// notices of the room "SYSTEM". Throws TUsageError when Players, Hry or
// Chat already hold rows.
void Seed(TSqlLink& link, const TLoadOptions& options);

// Logs the planned clients in: every other account goes offline, the
// clients' rows become "online" in their rooms (or "hraje" in their games),
// and the games are made anew. Throws TUsageError when the database holds
// accounts the tool did not seed, or fewer accounts than clients.
void PlaceClients(TSqlLink& link, const std::vector<TClientPlan>& plans);

// Throws TUsageError when the database holds accounts the tool did not
// seed, or fewer accounts than clients.
void CheckPlaceable(TSqlLink& link, const std::vector<TClientPlan>& plans);

}  // namespace quorvine::load
