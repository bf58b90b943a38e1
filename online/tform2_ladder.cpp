// The ladder of players: every account in the ranking order, and one
// player's rank.
#include "online/ladder_statements.h"
#include "online/ranking_order.h"
#include "online/secure_statements.h"
#include "online/tform2.h"

namespace quorvine {

bool TForm2::LoadLadder(QStringList& lines) {
  lines.clear();
  // Without a usable order there is no sort key, and no statement is run.
  const std::string order = Utf8(RankingOrder);
  if (!IsArithmeticOrder(order)) return false;
  // A secure server sorts by its own "Razeni".
  RunSql(Secure ? std::string(sql::secure::Ladder) : sql::Ladder(order));
  if (Query.Rows.empty()) return false;
  for (const auto& row : Query.Rows) {
    QString line;
    for (const std::string& field : row) line += QString::fromStdString(field) + u'\t';
    lines.append(line);
  }
  return true;
}

int TForm2::GetLadderRank(const QString& name) {
  const std::string order = Utf8(RankingOrder);
  if (!IsArithmeticOrder(order)) return -1;
  RunSql(Secure ? std::string(sql::secure::Rank) : sql::LadderRank(order), {Utf8(name)});
  if (Query.Rows.empty()) return -1;
  bool ok = false;
  const int rank = Field(0, 0).toInt(&ok);
  return ok ? rank : -1;
}

bool TForm2::ReadPlayerCounters(const QString& name, std::array<QString, 5>& counters) {
  RunSql(Secure ? sql::secure::Counters : sql::PlayerCounters, {Utf8(name)});
  if (Query.Rows.empty()) return false;
  for (std::size_t i = 0; i < counters.size(); ++i) counters[i] = Field(0, i);
  return true;
}

}  // namespace quorvine
