#include "tools/load_tool/secure_seed.h"

#include "online/password_key.h"
#include "online/request_id.h"
#include "online/secure_statements.h"
#include "tools/load_tool/options.h"
#include "tools/load_tool/seed.h"

namespace quorvine::load {
namespace {

// Every client's password; the server keeps the digest of its key.
constexpr const char* ClientPassword = "load tool";

// The salt and limits of every client: the program's limits with a salt of
// the tool's own, the same in every run, so that the players' own database
// accounts made by a first run's logins fit the key of every later run (a
// key of its own each run would change every account's password at its
// next login).
std::string ClientParams() {
  const std::string fresh = NewPasswordParams();
  return fresh.substr(0, fresh.rfind('$') + 1) + "bG9hZCB0b29sIHNhbHQhIQ";
}

}  // namespace

std::string ForgetSecureClients(TSqlLink& root, const std::vector<TClientPlan>& plans) {
  CheckPlaceable(root, plans);
  const std::string params = ClientParams();
  const std::string key = DerivePasswordKey(params, ClientPassword);
  if (key.empty()) throw TUsageError("the clients' salt and limits are refused");
  root.Execute(R"(UPDATE Players SET Stav="offline" WHERE Stav<>"offline";)");
  root.Execute("DELETE FROM Hry;");
  // The sessions end (the housekeeping ends their connections); the
  // players' own accounts stay. One transaction: a commit each would be a
  // flush of the log each.
  root.Execute("DELETE FROM Relace;");
  root.Transaction([&](TSqlLink& tx) {
    for (const TClientPlan& plan : plans) {
      tx.Execute("REPLACE INTO Hesla (Jmeno,Parametry,Otisk) VALUES (?,?,UNHEX(SHA2(UNHEX(?),256)));",
                 {plan.Name, params, key});
    }
    return TSqlResult{};
  });
  return key;
}

TSession LogIn(TSqlLink& link, const TClientPlan& plan, const std::string& key) {
  const TSqlResult answer = link.Execute(sql::secure::Login, {plan.Name, key, plan.Room, NewRequestId()});
  if (answer.Rows.empty() || answer.Rows[0].size() < 3 || answer.Rows[0][0].empty()) {
    throw TUsageError("the server refused the login of " + plan.Name);
  }
  return {plan.Name, answer.Rows[0][0], answer.Rows[0][1], answer.Rows[0][2], AccountPassword(key)};
}

}  // namespace quorvine::load
