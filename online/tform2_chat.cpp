// Chat lines, and the players' rooms.
#include "online/chat_statements.h"
#include "online/tform2.h"

namespace quorvine {
namespace {

// The position as the server gave it (a number, year first); one that is
// not a number reads from the beginning.
std::int64_t PositionValue(const QString& position) {
  bool ok = false;
  const qlonglong value = position.toLongLong(&ok);
  return ok ? value : 0;
}

}  // namespace

bool TForm2::FetchChatLines(QStringList& lines, const QString& name, QString& position, const QString& room) {
  const std::string user = Utf8(name);
  RunSql(sql::ChatLinesSince, {PositionValue(position), Utf8(room), user, user});
  const TSqlResult found = Query;
  // Lines that were not read keep the position where it was, so that the
  // next fetch reads them.
  if (!found.Ran()) return false;
  for (const auto& row : found.Rows) {
    const QString line = QString::fromStdString(row[0]) + QStringLiteral(": ") + QString::fromStdString(row[1]);
    if (!lines.contains(line, Qt::CaseInsensitive)) lines.append(line);
  }
  RunSql(sql::ServerTime);
  if (Query.Ran() && !Query.Rows.empty()) position = Field(0, 0);
  return !found.Rows.empty();
}

bool TForm2::PostChatLine(const QString& sender, const QString& room, const QString& addressee,
                          const QString& text) {
  RunSql(sql::PostChatLine, {Utf8(room), Utf8(addressee), Utf8(sender), Utf8(text)});
  return Query.RowsAffected == 1;
}

QString TForm2::GetPlayerRoom(const QString& name) {
  RunSql(sql::PlayerRoom, {Utf8(name)});
  return Query.Rows.empty() ? QString() : Field(0, 0);
}

QString TForm2::ServerTime() {
  RunSql(sql::ServerTime);
  return Query.Ran() && !Query.Rows.empty() ? Field(0, 0) : QString();
}

bool TForm2::SetPlayerRoom(const QString& name, const QString& room) {
  RunSql(sql::SetPlayerRoom, {Utf8(room), Utf8(name)});
  return Query.RowsAffected == 1;
}

}  // namespace quorvine
