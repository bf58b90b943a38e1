// The statements of the ladder. The ranking order is part of their text, so
// it must have passed IsArithmeticOrder (online/ranking_order.h); the
// player's name is a parameter ('?').
#pragma once

#include <string>

namespace quorvine::sql {

// Every account with its counters, best first under the order (equal
// values by name).
inline std::string Ladder(const std::string& order) {
  std::string statement = "SELECT Jmeno,BilVyher,CerVyher,BilProher,CerProher,Remiz FROM Players ORDER BY (";
  statement.append(order).append(") DESC, Jmeno;");
  return statement;
}

// name: 1 + the number of accounts whose value under the order is greater
// than the player's, so that equal values share a rank.
inline std::string LadderRank(const std::string& order) {
  std::string statement = "SELECT COUNT(*)+1 AS poradi FROM Players WHERE (";
  statement.append(order).append(") > (SELECT (").append(order).append(") FROM Players WHERE Jmeno=?);");
  return statement;
}

// name: the five counters of one account.
inline constexpr const char* PlayerCounters =
    "SELECT BilVyher,CerVyher,BilProher,CerProher,Remiz FROM Players WHERE Jmeno=?;";

}  // namespace quorvine::sql
