#include "tools/load_tool/load_channel.h"

#include <sodium.h>

#include <thread>

#include "online/private_connection.h"

namespace quorvine::load {

void TRateLimit::Acquire() {
  TClock::time_point turn;
  {
    std::lock_guard guard(Lock);
    turn = std::max(TClock::now(), Next);
    Next = turn + Step;
  }
  std::this_thread::sleep_until(turn);
}

TStatementRunner::TStatementRunner(const TConnectParams& params, TRateLimit& limit, TStats& stats)
    : Limit(limit), Stats(stats) {
  Link.Params = params;
  Link.Connect();
}

TSqlResult TStatementRunner::Counted(TSqlLink& link, const std::string& what, const std::function<TSqlResult()>& call) {
  const TSqlResult result = Answer([&] {
    if (!link.Connected()) link.Connect();
    return call();
  });
  if (result.ErrorCode != 0 && result.Status != TSqlStatus::Ran) {
    // Counted by the error and the statement's beginning.
    ++Stats.Errors[std::to_string(result.ErrorCode) + " " + result.ErrorText + " in: " + what.substr(0, 40)];
  }
  if (result.Status == TSqlStatus::Lost) {
    try {
      link.Connect();
    } catch (const TSqlError&) {
      // The next statement tries again.
    }
  }
  return result;
}

TSqlResult TStatementRunner::Run(TSqlLink& link, const std::string& sql, const TSqlParams& params) {
  Limit.Acquire();
  ++Stats.Statements;
  return Counted(link, sql, [&] { return link.Execute(sql, params); });
}

// The transaction waits for one turn of the limit; each of its statements
// counts, START TRANSACTION and COMMIT (or ROLLBACK) included.
TSqlResult TStatementRunner::RunTogether(TSqlLink& link, const TSqlWork& work) {
  Limit.Acquire();
  const int before = link.StatementsSinceArmed();
  TSqlResult result = Counted(link, "a transaction", [&] { return link.Transaction(work); });
  Stats.Statements += std::max(1, link.StatementsSinceArmed() - before);
  return result;
}

TLoadChannel::~TLoadChannel() { UseGatewayAccount(); }

void TLoadChannel::Connect() {
  if (Session) Session->Connect();
}

TSqlResult TLoadChannel::Run(const std::string& sql, const TSqlParams& params) {
  if (!Runner) return {};
  return SessionAnswer(Runner->Run(LinkInUse(), sql, params));
}

TSqlResult TLoadChannel::RunTogether(const TSqlWork& work) {
  if (!Runner) return {};
  return SessionAnswer(Runner->RunTogether(LinkInUse(), work));
}

// As the program's channel answers: a session's account that the server no
// longer knows means that the server has ended the session.
TSqlResult TLoadChannel::SessionAnswer(TSqlResult result) const {
  if (Session && result.ErrorCode == SqlAccessDenied) {
    result.Status = TSqlStatus::Lost;
    result.ErrorCode = SqlSessionEnded;
  }
  return result;
}

void TLoadChannel::UseSessionAccount(const std::string& account, const std::string& password, const std::string& role) {
  UseGatewayAccount();
  Session = std::make_unique<TSqlLink>();
  Session->Params = Gateway;
  Session->Params.User = account;
  Session->Params.Password = password;
  Session->Params.Role = role;
}

void TLoadChannel::UseGatewayAccount() {
  if (!Session) return;
  Session->Disconnect();
  std::string& password = Session->Params.Password;
  if (!password.empty()) sodium_memzero(password.data(), password.size());
  Session.reset();
}

// The game's account's connections are the workers', shared by the clients
// and never idle for long; a session's own one is made again on its next
// statement.
void TLoadChannel::Release() {
  if (Session) Session->Disconnect();
}

bool TLoadChannel::Private() const { return PrivateConnection(Gateway); }

}  // namespace quorvine::load
