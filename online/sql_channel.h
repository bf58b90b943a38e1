// Where the online protocol's statements go: the program's link, which
// waits for an answer with the windows painted and makes a lost connection
// again behind its dialog, or one connection of the load tool. Every call
// returns its own result; nothing is kept between two calls. No Qt here.
#pragma once

#include <functional>
#include <string>

#include "online/sql_link.h"

namespace quorvine {

// Statements that run together: they run on one connection inside one
// transaction (TSqlLink::Transaction) and answer one result.
using TSqlWork = std::function<TSqlResult(TSqlLink&)>;

// The channel's own error when the session's database account is refused
// on connecting: the server has ended the session (a logout, or its
// housekeeping), and nothing more can be done in it. The statement was not
// run (or, when its answer was lost before, was the one that ended it).
// The number lies outside the server's and the client library's numbers.
inline constexpr unsigned SqlSessionEnded = 19002;

class TSqlChannel {
 public:
  virtual ~TSqlChannel() = default;
  // Runs one statement. The result's Status tells what became of it:
  // Skipped (not sent), Ran, Refused (connection kept) or Lost (the
  // connection failed; by the time this returns, a link that makes the
  // connection again has done so).
  virtual TSqlResult Run(const std::string& sql, const TSqlParams& params = {}) = 0;
  // Runs work as one transaction, with the same statuses: Lost means that
  // nobody knows whether it committed.
  virtual TSqlResult RunTogether(const TSqlWork& work) = 0;
  // The account the next statements connect with: the player's own account
  // (with the password derived from the player's key) with its role, and
  // back to the game's account of Gateway.dat.
  virtual void UseSessionAccount(const std::string& account, const std::string& password, const std::string& role) = 0;
  virtual void UseGatewayAccount() = 0;
  // Ends the connection now; the next statement makes it again (on the
  // same account). For a long step between two statements, during which
  // an idle connection of the game's account would be there for any other
  // holder of it to see and end.
  virtual void Release() = 0;
  // Whether a secret may go as it is: the connection is encrypted, or
  // reaches only this machine (online/private_connection.h).
  virtual bool Private() const = 0;
};

// Runs call (one statement or a transaction on link) and turns its error
// into a status: a refused duplicate of a unique key ran and changed
// nothing, a connection error is Lost, any other error Refused.
TSqlResult Answer(const std::function<TSqlResult()>& call);

}  // namespace quorvine
