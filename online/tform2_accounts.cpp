// Logging in and out, presence and housekeeping. Passwords are never sent
// or compared in the clear: the stored hash of the account is read, the
// typed password is checked against it here, and the updates then name the
// stored hash, so that they still change a row only for the right password.
#include "online/account_statements.h"
#include "online/new_name.h"
#include "online/password_hash.h"
#include "online/secure_statements.h"
#include "online/tform2.h"

namespace quorvine {

std::string TForm2::StoredHash(const std::string& name) {
  RunSql(sql::StoredHash, {name});
  return Query.Rows.empty() ? std::string() : Query.Rows[0][0];
}

bool TForm2::Login(const QString& name, const QString& password, const QString& room, bool newAccount) {
  if (Secure) return SecureLogin(name, password, room, newAccount);
  const std::string user = Utf8(name);
  const std::string hash = StoredHash(user);
  if (!hash.empty()) {
    // The account exists: log in when the password is right and the row is
    // offline; registering the name again fails.
    if (!VerifyPassword(hash, Utf8(password))) return false;
    RunSql(sql::LoginUpdate, {Utf8(room), user, hash});
    return Query.RowsAffected == 1;
  }
  // Never a new name that hides characters or reads as a chat line's start.
  if (!newAccount || !NewNameAllowed(name)) return false;
  RunSql(sql::Register, {user, HashPassword(Utf8(password)), Utf8(room)});
  return Query.RowsAffected == 1;
}

bool TForm2::Logout(const QString& name, const QString& password, bool white) {
  if (Secure) return SecureLogout(white);
  const std::string user = Utf8(name);
  const std::string hash = StoredHash(user);
  if (hash.empty() || !VerifyPassword(hash, Utf8(password))) return false;
  RunSql(sql::LogoutUpdate, {user, hash});
  if (Query.RowsAffected != 1) return false;
  const int running = DeleteOtherGames(name, QString(), true);
  if (running == 0) return true;
  RunSql(white ? sql::AddWhiteLosses : sql::AddBlackLosses, {std::int64_t{running}, user});
  return Query.RowsAffected == 1;
}

int TForm2::DeleteOtherGames(const QString& name, const QString& keptGame, bool asOpponent) {
  // A secure server removes a player's other games itself.
  if (Secure) return 0;
  const std::string user = Utf8(name);
  const std::string kept = Utf8(keptGame);
  if (asOpponent) {
    RunSql(sql::DeleteRunningOfPlayer, {kept, user, user});
  } else {
    RunSql(sql::DeleteRunningAsCreator, {kept, user});
  }
  const auto running = static_cast<int>(std::max<std::int64_t>(Query.RowsAffected, 0));
  if (asOpponent) {
    RunSql(sql::DeleteAllOfPlayer, {kept, user, user});
  } else {
    RunSql(sql::DeleteAllAsCreator, {kept, user});
  }
  return running;
}

bool TForm2::Housekeeping() {
  // A secure server keeps house by itself (its event scheduler).
  if (Secure) return true;
  for (const char* statement : sql::Housekeeping) RunSql(statement);
  return true;
}

void TForm2::UpdateLastSeen(const QString& name) {
  if (Secure) return RunSql(sql::secure::LastSeen, {SessionKey});
  RunSql(sql::UpdateLastSeen, {Utf8(name)});
}

}  // namespace quorvine
