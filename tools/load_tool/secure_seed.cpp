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

// Answers the key of the clients' password.
std::string ForgetSessions(TSqlLink& root, const std::vector<TClientPlan>& plans) {
  const std::string params = NewPasswordParams();
  const std::string key = DerivePasswordKey(params, ClientPassword);
  root.Execute(R"(UPDATE Players SET Stav="offline" WHERE Stav<>"offline";)");
  root.Execute("DELETE FROM Hry;");
  root.Execute("DELETE FROM Relace;");
  // The sessions' accounts go with the next login's sweep.
  for (const TClientPlan& plan : plans) {
    root.Execute("REPLACE INTO Hesla (Jmeno,Parametry,Otisk) VALUES (?,?,UNHEX(SHA2(UNHEX(?),256)));",
                 {plan.Name, params, key});
  }
  return key;
}

// What the protocol's Login does, with the key derived once for all.
TSession LogIn(TSqlLink& link, const TClientPlan& plan, const std::string& key) {
  const TSqlResult answer = link.Execute(sql::secure::Login, {plan.Name, key, plan.Room, NewRequestId()});
  if (answer.Rows.empty() || answer.Rows[0].size() < 3 || answer.Rows[0][0].empty()) {
    throw TUsageError("the server refused the login of " + plan.Name);
  }
  return {plan.Name, answer.Rows[0][0], answer.Rows[0][1], answer.Rows[0][2], AccountPassword(key)};
}

void MakeGames(TSqlLink& root, const std::vector<TClientPlan>& plans) {
  for (const TClientPlan& plan : plans) {
    const bool playing = plan.Role == TRole::Playing;
    // Seen just now, so that the server's housekeeping keeps them online.
    root.Execute(R"(UPDATE Players SET Stav=IF(?,"hraje",Stav),Kde=?,PoslCas=CURRENT_TIMESTAMP WHERE Jmeno=?;)",
                 {std::int64_t{playing ? 1 : 0}, plan.Room, plan.Name});
    if (!plan.Creator) continue;
    const bool creatorMoves = playing ? plan.MyTurn : true;
    root.Execute(R"(INSERT INTO Hry VALUES (?,?,?,?,?,"ZACATEK",CURRENT_TIMESTAMP);)",
                 {plan.Game, std::string(playing ? "hraje" : "hleda"), plan.Name, std::int64_t{creatorMoves ? 1 : 0},
                  playing ? plan.Other : std::string()});
    // The first to move plays white, as the server's referee reads the moves.
    root.Execute("INSERT INTO Partie (JmenoHry,ABily) VALUES (?,?);", {plan.Game, std::int64_t{creatorMoves ? 1 : 0}});
  }
}

}  // namespace

std::vector<TSession> PlaceSecureClients(TSqlLink& root, TSqlLink& link, const std::vector<TClientPlan>& plans) {
  CheckPlaceable(root, plans);
  const std::string key = ForgetSessions(root, plans);
  std::vector<TSession> sessions;
  for (const TClientPlan& plan : plans) sessions.push_back(LogIn(link, plan, key));
  MakeGames(root, plans);
  return sessions;
}

}  // namespace quorvine::load
