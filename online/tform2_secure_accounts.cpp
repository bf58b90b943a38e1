// Logging in and out on a secure server, and the chat's reads there. The
// password never leaves the program: the server hands out the account's
// salt and limits, the program derives the Argon2id key, and the server
// compares a digest of it and answers a session key, which every later call
// carries and which lives only in this object.
#include <sodium.h>

#include "online/chat_statements.h"
#include "online/password_key.h"
#include "online/request_id.h"
#include "online/secure_statements.h"
#include "online/tform2.h"

namespace quorvine {
namespace {

void Forget(std::string& secret) {
  if (!secret.empty()) sodium_memzero(secret.data(), secret.size());
  secret.clear();
}

}  // namespace

std::int64_t TForm2::Done() const {
  if (Query.Rows.empty() || Query.Rows[0].empty()) return 0;
  bool ok = false;
  const qlonglong count = QString::fromStdString(Query.Rows[0][0]).toLongLong(&ok);
  return ok ? count : 0;
}

bool TForm2::SecureLogin(const QString& name, const QString& password, const QString& room, bool newAccount) {
  const std::string user = Utf8(name);
  // Logging in always starts from the game's account of Gateway.dat.
  UseGatewayAccount();
  RunSql(sql::secure::PasswordParams, {user});
  if (!Query.Ran()) return false;
  const bool known = !Query.Rows.empty();
  if (!known && !newAccount) return false;
  const std::string params = known ? Query.Rows[0][0] : NewPasswordParams();
  std::string key = DerivePasswordKey(params, Utf8(password));
  if (key.empty()) return false;
  if (known) {
    RunSql(sql::secure::Login, {user, key, Utf8(room), NewRequestId()});
  } else {
    RunSql(sql::secure::Register, {user, params, key, Utf8(room), NewRequestId()});
  }
  Forget(key);
  if (Query.Rows.empty() || Query.Rows[0].size() < 3 || Query.Rows[0][0].empty()) return false;
  Forget(SessionKey);
  SessionKey = Query.Rows[0][0];
  UseSessionAccount(Query.Rows[0][1], Query.Rows[0][2]);
  Forget(Query.Rows[0][0]);
  return true;
}

bool TForm2::SecureLogout(bool white) {
  RunSql(sql::secure::Logout, {SessionKey, std::int64_t{white ? 1 : 0}, NewRequestId()});
  const bool done = Done() == 1;
  // Whatever the answer, the session is over for this program; an account
  // the server did not drop now goes with its housekeeping.
  Forget(SessionKey);
  UseGatewayAccount();
  return done;
}

void TForm2::UseSessionAccount(const std::string& account, const std::string& role) {
  GatewayAccount = Link.Params;
  Link.Disconnect();
  Link.Params.User = account;
  Link.Params.Password = SessionKey;
  Link.Params.Role = role;
}

void TForm2::UseGatewayAccount() {
  if (!GatewayAccount) return;
  Link.Disconnect();
  Forget(Link.Params.Password);
  Link.Params = *GatewayAccount;
  GatewayAccount.reset();
}

bool TForm2::SecureFetchChatLines(QStringList& lines, const QString& name, QString& position, const QString& room) {
  static_cast<void>(name);  // the key names the player
  // Each line answers its time as a third column.
  return FetchChatPages(
      lines, position,
      [&](std::int64_t since) { RunSql(sql::secure::ChatSince, {SessionKey, since, Utf8(room)}); },
      [](std::int64_t, const TSqlResult& page) {
        return page.Rows.back().size() > 2 ? QString::fromStdString(page.Rows.back()[2]) : QString();
      });
}

}  // namespace quorvine
