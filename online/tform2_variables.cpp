// The server variables of Promenne that entering online play reads.
#include "online/ranking_order.h"
#include "online/secure_statements.h"
#include "online/tform2.h"

namespace quorvine {

QString TForm2::GetRankingOrder() {
  RunSql(R"(SELECT Hodnota FROM Promenne WHERE Nazev="Razeni";)");
  if (Query.Rows.empty()) return {};
  // The order becomes part of the ladder's statements: a value that is not
  // plain arithmetic over the counters counts as missing.
  if (!IsArithmeticOrder(Query.Rows[0][0])) return {};
  RankingOrder = Field(0, 0);
  return RankingOrder;
}

void TForm2::ReadServerMode() {
  RunSql(sql::secure::ServerMode);
  Secure = !Query.Rows.empty() && Query.Rows[0][0] == sql::secure::SecureMode;
}

QString TForm2::LoadIconLimits() {
  RunSql(R"(SELECT Hodnota FROM Promenne WHERE Nazev="CenyIkonek";)");
  if (Query.Rows.empty()) return QStringLiteral("5,15,30,50,75");
  return Field(0, 0);
}

}  // namespace quorvine
