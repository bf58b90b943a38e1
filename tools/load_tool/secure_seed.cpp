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

}  // namespace

std::string ForgetSecureClients(TSqlLink& root, const std::vector<TClientPlan>& plans) {
  CheckPlaceable(root, plans);
  const std::string params = NewPasswordParams();
  const std::string key = DerivePasswordKey(params, ClientPassword);
  root.Execute(R"(UPDATE Players SET Stav="offline" WHERE Stav<>"offline";)");
  root.Execute("DELETE FROM Hry;");
  root.Execute("DELETE FROM Relace;");
  // The sessions' accounts go with the next login's sweep. One transaction:
  // a commit each would be a flush of the log each.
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
