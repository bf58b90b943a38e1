// Filling the database before a run: the accounts and a day of chat of an
// empty database (Seed), and the logged-in clients with their games at the
// start of every run, before and after their logins (ForgetOpenClients,
// MakeGames). These are the tool's own statements, not the program's, and
// are not measured; one client's login is (LogInOpen, on a secure server
// LogIn).
#pragma once

#include <vector>

#include "online/online_protocol.h"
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

// Before the clients of an open server enter: every account goes offline
// and the games go. Throws TUsageError as CheckPlaceable.
void ForgetOpenClients(TSqlLink& link, const std::vector<TClientPlan>& plans);

// One client entering an open server, on link (the game's account), as
// the protocol's Login does there: the stored hash read, and the row set
// online in the client's room where it names that hash and is offline (the
// program checks the typed password against the hash in between: the
// client's work, left out). Answers the session its protocol adopts.
// Throws TUsageError when the row did not go online, TSqlError on the
// server's failure.
TSession LogInOpen(TSqlLink& link, const TClientPlan& plan);

// After the clients entered: each is seen just now (so that housekeeping
// keeps it online), the players of running games go into them, and the
// games are made anew (on a secure server with their facts, the first to
// move playing white). On link: the game's account of an open server, the
// root of a secure one. One transaction.
void MakeGames(TSqlLink& link, const std::vector<TClientPlan>& plans, bool secure);

// Throws TUsageError when the database holds accounts the tool did not
// seed, or fewer accounts than clients.
void CheckPlaceable(TSqlLink& link, const std::vector<TClientPlan>& plans);

}  // namespace quorvine::load
