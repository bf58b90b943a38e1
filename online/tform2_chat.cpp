// Chat lines, and the players' rooms.
#include "online/chat_statements.h"
#include "online/secure_statements.h"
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
  if (Secure) return SecureFetchChatLines(lines, name, position, room);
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
  if (Secure) {
    RunSql(sql::secure::PostChat, {SessionKey, Utf8(room), Utf8(addressee), Utf8(text)});
    return Done() == 1;
  }
  RunSql(sql::PostChatLine, {Utf8(room), Utf8(addressee), Utf8(sender), Utf8(text)});
  return Query.RowsAffected == 1;
}

QString TForm2::GetPlayerRoom(const QString& name) {
  RunSql(Secure ? sql::secure::PlayerRoom : sql::PlayerRoom, {Utf8(name)});
  return Query.Rows.empty() ? QString() : Field(0, 0);
}

bool TForm2::AnswerWhere(const QString& asker, const QString& name, const QString& room) {
  // A secure server writes its own answers; nobody else may send as "SYSTEM".
  if (Secure) {
    RunSql(sql::secure::Where, {SessionKey, Utf8(name), Utf8(room)});
    return Done() == 1;
  }
  const QString where = GetPlayerRoom(name);
  return PostChatLine(QLatin1String(SystemSender), room, asker, name + QStringLiteral(": ") + where);
}

QString TForm2::ServerTime() {
  RunSql(sql::ServerTime);
  return Query.Ran() && !Query.Rows.empty() ? Field(0, 0) : QString();
}

bool TForm2::SetPlayerRoom(const QString& name, const QString& room) {
  if (Secure) {
    RunSql(sql::secure::SetRoom, {SessionKey, Utf8(room)});
    return Done() == 1;
  }
  RunSql(sql::SetPlayerRoom, {Utf8(room), Utf8(name)});
  return Query.RowsAffected == 1;
}

}  // namespace quorvine
