// The server variables of Promenne that entering online play reads.
#include "online/tform2.h"

namespace quorvine {

QString TForm2::GetRankingOrder() {
  RunSql(R"(SELECT Hodnota FROM Promenne WHERE Nazev="Razeni";)");
  if (Query.Rows.empty()) return {};
  RankingOrder = Field(0, 0);
  return RankingOrder;
}

QString TForm2::LoadIconLimits() {
  RunSql(R"(SELECT Hodnota FROM Promenne WHERE Nazev="CenyIkonek";)");
  if (Query.Rows.empty()) return QStringLiteral("5,15,30,50,75");
  return Field(0, 0);
}

}  // namespace quorvine
