// Chat lines, and the players' rooms.
#include <QDateTime>
#include <QSet>

#include "online/chat_statements.h"
#include "online/request_id.h"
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

// The second after a position, as the same kind of number.
std::int64_t NextSecond(std::int64_t position) {
  const auto field = [position](std::int64_t unit, int width) { return static_cast<int>(position / unit % width); };
  const QDateTime time(QDate(field(10000000000LL, 10000), field(100000000, 100), field(1000000, 100)),
                       QTime(field(10000, 100), field(100, 100), field(1, 100)), Qt::UTC);
  if (!time.isValid()) return position + 1;
  return time.addSecs(1).toString(QStringLiteral("yyyyMMddHHmmss")).toLongLong();
}

// Pages one refresh reads at most; the rest comes with the next refresh.
constexpr int MostPagesAtOnce = 20;

}  // namespace

// A page holds at most ChatPageRows lines from since on. When one comes back
// full, the lines after it may be many: the next page starts at the time of
// the page's last line (its lines of that second come again and are dropped
// as repeats). Only when a page is not full has every line up to now been
// read, and the position moves to the server's time. A full page whose lines
// all share one second cannot move on by time: the next page starts a second
// later, which skips that second's lines past the page (only a flood of more
// than ChatPageRows lines within one second). After MostPagesAtOnce pages
// the position stays at the next page's start, for the next refresh.
bool TForm2::FetchChatPages(QStringList& lines, QString& position, const std::function<void(std::int64_t)>& readPage,
                            const std::function<QString(std::int64_t, const TSqlResult&)>& timeOfLast) {
  QSet<QString> shown;
  for (const QString& line : lines) shown.insert(line.toCaseFolded());
  std::int64_t since = PositionValue(position);
  bool any = false;
  for (int page = 0; page < MostPagesAtOnce; ++page) {
    readPage(since);
    const TSqlResult found = Query;
    // Lines that were not read keep the position where it was, so that the
    // next fetch reads them.
    if (!found.Ran()) return any;
    for (const auto& row : found.Rows) {
      const QString line = QString::fromStdString(row[0]) + QStringLiteral(": ") + QString::fromStdString(row[1]);
      if (!shown.contains(line.toCaseFolded())) {
        shown.insert(line.toCaseFolded());
        lines.append(line);
      }
      any = true;
    }
    if (found.Rows.size() < static_cast<std::size_t>(sql::ChatPageRows)) {
      const QString now = ServerTime();
      if (!now.isEmpty()) position = now;
      return any;
    }
    const std::int64_t last = PositionValue(timeOfLast(since, found));
    if (last <= 0) return any;
    since = last > since ? last : NextSecond(since);
    position = QString::number(since);
  }
  return any;
}

bool TForm2::FetchChatLines(QStringList& lines, const QString& name, QString& position, const QString& room) {
  if (Secure) return SecureFetchChatLines(lines, name, position, room);
  const std::string user = Utf8(name);
  const std::string place = Utf8(room);
  return FetchChatPages(
      lines, position, [&](std::int64_t since) { RunSql(sql::ChatLinesSince, {since, place, user, user}); },
      [&](std::int64_t since, const TSqlResult&) {
        RunSql(sql::ChatLinesTimeOfLast, {since, place, user, user});
        return Query.Ran() && !Query.Rows.empty() ? Field(0, 0) : QString();
      });
}

bool TForm2::FetchNotices(QStringList& lines, QString& position) {
  if (Secure) {
    // Each line answers its time as a third column.
    return FetchChatPages(
        lines, position, [&](std::int64_t since) { RunSql(sql::secure::Notices, {since}); },
        [](std::int64_t, const TSqlResult& page) {
          return page.Rows.back().size() > 2 ? QString::fromStdString(page.Rows.back()[2]) : QString();
        });
  }
  return FetchChatPages(
      lines, position, [&](std::int64_t since) { RunSql(sql::NoticesSince, {since}); },
      [&](std::int64_t since, const TSqlResult&) {
        RunSql(sql::NoticesTimeOfLast, {since});
        return Query.Ran() && !Query.Rows.empty() ? Field(0, 0) : QString();
      });
}

bool TForm2::PostChatLine(const QString& sender, const QString& room, const QString& addressee,
                          const QString& text) {
  if (Secure) {
    RunSql(sql::secure::PostChat, {SessionKey, Utf8(room), Utf8(addressee), Utf8(text), NewRequestId()});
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
    RunSql(sql::secure::Where, {SessionKey, Utf8(name), Utf8(room), NewRequestId()});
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
    RunSql(sql::secure::SetRoom, {SessionKey, Utf8(room), NewRequestId()});
    return Done() == 1;
  }
  RunSql(sql::SetPlayerRoom, {Utf8(room), Utf8(name)});
  return Query.RowsAffected == 1;
}

}  // namespace quorvine
