// What both forms of the protocol share: the server's variables and time,
// the chat read page by page, and the delivery of a move whose earlier try
// may have got through.
#include "online/online_protocol.h"

#include <chrono>

#include "online/chat_statements.h"

namespace quorvine {
namespace {

// The number a field holds; 0 for none.
std::int64_t NumberIn(const std::string& field) {
  try {
    std::size_t used = 0;
    const long long value = std::stoll(field, &used);
    return used == field.size() ? value : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

// The second after a position (a number, year first), as the same kind of
// number.
std::int64_t NextSecond(std::int64_t position) {
  using namespace std::chrono;
  const auto field = [position](std::int64_t unit, int width) { return static_cast<int>(position / unit % width); };
  const year_month_day day{year(field(10000000000LL, 10000)), month(static_cast<unsigned>(field(100000000, 100))),
                           std::chrono::day(static_cast<unsigned>(field(1000000, 100)))};
  const int hour = field(10000, 100), minute = field(100, 100), second = field(1, 100);
  if (!day.ok() || hour > 23 || minute > 59 || second > 59) return position + 1;
  const sys_seconds time = sys_days(day) + hours(hour) + minutes(minute) + seconds(second) + seconds(1);
  const year_month_day next{floor<days>(time)};
  const hh_mm_ss clock{time - floor<days>(time)};
  return static_cast<std::int64_t>(static_cast<int>(next.year())) * 10000000000LL +
         static_cast<std::int64_t>(static_cast<unsigned>(next.month())) * 100000000 +
         static_cast<std::int64_t>(static_cast<unsigned>(next.day())) * 1000000 + clock.hours().count() * 10000 +
         clock.minutes().count() * 100 + clock.seconds().count();
}

// Pages one fetch reads at most; the rest comes with the next fetch.
constexpr int MostPagesAtOnce = 20;

}  // namespace

bool SameServerName(const std::string& a, const std::string& b) {
  const auto trimmed = [](const std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    return std::string_view(text).substr(0, end);
  };
  return trimmed(a) == trimmed(b);
}

bool TGameTurn::TurnOf(const std::string& name) const {
  return (SameServerName(Creator, name) && CreatorToMove) || (SameServerName(Opponent, name) && !CreatorToMove);
}

TReply<bool> TOnlineProtocol::Refereed() {
  if (!Secure()) return {TSqlStatus::Ran, false};
  const TReply<std::optional<std::string>> referee = Variable("Rozhodci");
  return {referee.Status, referee.Value.value_or(std::string()) == "server"};
}

TReply<std::optional<std::string>> TOnlineProtocol::Variable(const std::string& name) {
  return ReplyFrom<std::optional<std::string>>(Channel.Run(Reads.Variable, {name}),
                                               [](const TSqlResult& found) -> std::optional<std::string> {
                                                 if (found.Rows.empty()) return std::nullopt;
                                                 return found.Value(0, "Hodnota");
                                               });
}

TReply<std::int64_t> TOnlineProtocol::ServerTime() {
  return ReplyFrom<std::int64_t>(Channel.Run(sql::ServerTime), [](const TSqlResult& found) {
    return found.Rows.empty() || found.Rows[0].empty() ? std::int64_t{0} : NumberIn(found.Rows[0][0]);
  });
}

std::int64_t LeadingNumber(const std::string& field) {
  try {
    return std::stoll(field);
  } catch (const std::exception&) {
    return 0;
  }
}

// --- the reads both forms share -------------------------------------------------------

namespace {

// The field of the first row, none when there is no row.
std::optional<std::string> FirstRow(const TSqlResult& found, std::string_view column) {
  if (found.Rows.empty()) return std::nullopt;
  return found.Value(0, column);
}

}  // namespace

TReply<std::optional<std::string>> TOnlineProtocol::PlayerState(const std::string& name) {
  return ReplyFrom<std::optional<std::string>>(Channel.Run(Reads.PlayerState, {name}),
                                               [](const TSqlResult& found) { return FirstRow(found, "Stav"); });
}

TReply<std::optional<std::string>> TOnlineProtocol::PlayerRoom(const std::string& name) {
  return ReplyFrom<std::optional<std::string>>(Channel.Run(Reads.PlayerRoom, {name}),
                                               [](const TSqlResult& found) { return FirstRow(found, "Kde"); });
}

TReply<std::vector<std::string>> TOnlineProtocol::PlayersInRoom(const std::string& room) {
  return ReplyFrom<std::vector<std::string>>(Channel.Run(Reads.PlayersInRoom, {room}), [](const TSqlResult& found) {
    std::vector<std::string> names;
    for (std::size_t row = 0; row < found.Rows.size(); ++row) names.push_back(found.Value(row, "Jmeno"));
    return names;
  });
}

TReply<std::optional<TGameTurn>> TOnlineProtocol::GameTurn(const std::string& game) {
  return ReplyFrom<std::optional<TGameTurn>>(
      Channel.Run(Reads.GameTurn, {game}), [](const TSqlResult& found) -> std::optional<TGameTurn> {
        if (found.Rows.empty()) return std::nullopt;
        return TGameTurn{found.Value(0, "AJmeno"), found.Value(0, "BJmeno"), found.Value(0, "ANaTahu") == "1",
                         found.Value(0, "Tah")};
      });
}

TOutcome TOnlineProtocol::CreateTimedGame(const std::string& game, bool white, const std::string& opponent,
                                          const TTimeControl& clock) {
  return clock.None() ? CreateGame(game, white, opponent) : TOutcome::Refused;
}

TReply<std::optional<TClockReading>> TOnlineProtocol::GameClock(const std::string& game) {
  static_cast<void>(game);
  TReply<std::optional<TClockReading>> none;
  none.Status = TSqlStatus::Ran;
  return none;
}

TReply<std::optional<std::array<std::string, 5>>> TOnlineProtocol::Counters(const std::string& name) {
  return ReplyFrom<std::optional<std::array<std::string, 5>>>(
      Channel.Run(Reads.Counters, {name}), [](const TSqlResult& found) -> std::optional<std::array<std::string, 5>> {
        if (found.Rows.empty()) return std::nullopt;
        return std::array<std::string, 5>{found.Value(0, "BilVyher"), found.Value(0, "CerVyher"),
                                          found.Value(0, "BilProher"), found.Value(0, "CerProher"),
                                          found.Value(0, "Remiz")};
      });
}

std::vector<TChatLine> TOnlineProtocol::ChatLineRows(const TSqlResult& found) {
  std::vector<TChatLine> lines;
  for (std::size_t row = 0; row < found.Rows.size(); ++row) {
    lines.push_back({found.Value(row, "Kdo"), found.Value(row, "Co")});
  }
  return lines;
}

std::vector<TOpenGameRow> TOnlineProtocol::OpenGameRows(const TSqlResult& found) {
  std::vector<TOpenGameRow> games;
  for (std::size_t row = 0; row < found.Rows.size(); ++row) {
    // The open form's rows have no time control; the secure form's answer
    // Tempo (empty: no clock) and Pridavek.
    const TTimeControl clock{static_cast<int>(NumberIn(found.Value(row, "Tempo"))),
                             static_cast<int>(NumberIn(found.Value(row, "Pridavek")))};
    games.push_back(
        {found.Value(row, "JmenoHry"), found.Value(row, "AJmeno"), found.Value(row, "ANaTahu") == "1", clock});
  }
  return games;
}

std::vector<TLadderRow> TOnlineProtocol::LadderRows(const TSqlResult& found) {
  std::vector<TLadderRow> rows;
  for (std::size_t row = 0; row < found.Rows.size(); ++row) {
    rows.push_back({found.Value(row, "Jmeno"),
                    {found.Value(row, "BilVyher"), found.Value(row, "CerVyher"), found.Value(row, "BilProher"),
                     found.Value(row, "CerProher"), found.Value(row, "Remiz")}});
  }
  return rows;
}

// --- the chat ------------------------------------------------------------------------------

TReply<TChatRead> TOnlineProtocol::ChatLines(const std::string& room, std::int64_t position) {
  return ReadPages(position, [&](std::int64_t since) { return ChatPage(room, since); });
}

TReply<TChatRead> TOnlineProtocol::Notices(std::int64_t position) {
  return ReadPages(position, [&](std::int64_t since) { return NoticePage(since); });
}

// A page holds at most ChatPageRows lines from since on. When one comes back
// full, the lines after it may be many: the next page starts at the time of
// the page's last line (its lines of that second come again; the window
// drops them as repeats). Only when a page is not full has every line up to
// now been read, and the position moves to the server's time. A full page
// whose lines all share one second cannot move on by time: the next page
// starts a second later, which skips that second's lines past the page (only
// a flood of more than ChatPageRows lines within one second). After
// MostPagesAtOnce pages the position stays at the next page's start, for the
// next fetch. Answered when the first page was; lines that were not read
// keep the position where it was.
TReply<TChatRead> TOnlineProtocol::ReadPages(std::int64_t position,
                                             const std::function<TReply<TChatPage>(std::int64_t)>& readPage) {
  TReply<TChatRead> reply;
  reply.Value.Position = position;
  std::int64_t since = position;
  for (int page = 0; page < MostPagesAtOnce; ++page) {
    TReply<TChatPage> found = readPage(since);
    if (page == 0) reply.Status = found.Status;
    if (!found.Answered()) return reply;
    for (TChatLine& line : found.Value.Lines) reply.Value.Lines.push_back(std::move(line));
    if (found.Value.Lines.size() < static_cast<std::size_t>(sql::ChatPageRows)) {
      const TReply<std::int64_t> now = ServerTime();
      if (now.Answered() && now.Value > 0) reply.Value.Position = now.Value;
      return reply;
    }
    const std::int64_t last = found.Value.TimeOfLast;
    if (last <= 0) return reply;
    since = last > since ? last : NextSecond(since);
    reply.Value.Position = since;
  }
  return reply;
}

TMoveDelivery TOnlineProtocol::DeliverMove(const std::string& game, const std::string& move,
                                           const std::string& previous) {
  const TReply<std::optional<TGameTurn>> turn = GameTurn(game);
  if (!turn.Answered()) return TMoveDelivery::Unknown;
  if (!turn.Value) return TMoveDelivery::Refused;
  if (!turn.Value->TurnOf(Name)) {
    // The turn has passed: an earlier try got through.
    return turn.Value->LastMove == move ? TMoveDelivery::Written : TMoveDelivery::Refused;
  }
  // The player's turn, but the row holds a newer move than the one the turn
  // began with: an earlier try got through and the opponent has answered.
  if (turn.Value->LastMove != previous) return TMoveDelivery::Written;
  // Nobody else writes the row on the player's turn.
  const TSqlResult written = WriteMove(game, move, !turn.Value->CreatorToMove);
  if (!written.Ran()) return TMoveDelivery::Unknown;
  if (written.RowsAffected == 1) return TMoveDelivery::Written;
  // Still the player's turn on the same row: the server would not take this
  // move; anything else means the row changed under the try.
  const TReply<std::optional<TGameTurn>> after = GameTurn(game);
  const bool unchanged =
      after.Answered() && after.Value && after.Value->TurnOf(Name) && after.Value->LastMove == previous;
  return unchanged ? TMoveDelivery::Rejected : TMoveDelivery::Refused;
}

}  // namespace quorvine
