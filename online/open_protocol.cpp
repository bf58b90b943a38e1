// The open form of the protocol. Passwords are never sent or compared in
// the clear: the stored hash of the account is read, the typed password is
// checked against it here, and the updates then name the stored hash, so
// that they still change a row only for the right password.
#include "online/open_protocol.h"

#include "online/account_statements.h"
#include "online/chat_statements.h"
#include "online/game_statements.h"
#include "online/ladder_statements.h"
#include "online/move_code.h"
#include "online/password_hash.h"
#include "online/ranking_order.h"

namespace quorvine {
namespace {

// The read-backs of steps whose answer was lost.
namespace readback {
// name
constexpr const char* PlayerPlace = "SELECT Stav,Kde FROM Players WHERE Jmeno=?;";
// sender, room, addressee, text: before a chat line is stored, the
// server's time (as one number) and the lines alike stored from that
// second on, which an earlier line sent within the same second may be
constexpr const char* ChatLinesFromNow =
    "SELECT CURRENT_TIMESTAMP + 0 AS Od, COUNT(*) AS Pocet FROM Chat WHERE Kdo=? AND Mistnost=? AND Opt=? AND "
    "Co=? AND Cas >= CURRENT_TIMESTAMP;";
// sender, room, addressee, text, that time: the lines alike stored since
constexpr const char* ChatLinesSince =
    "SELECT COUNT(*) AS Pocet FROM Chat WHERE Kdo=? AND Mistnost=? AND Opt=? AND Co=? AND Cas >= ?;";
}  // namespace readback

// The changed rows of the last statement as a step's result; a step whose
// condition failed gives up: what it changed is undone.
TSqlResult Changed(std::int64_t rows) {
  TSqlResult result;
  result.Status = TSqlStatus::Ran;
  result.RowsAffected = rows;
  return result;
}

TSqlResult GiveUp(TSqlLink& link) {
  link.Execute("ROLLBACK;");
  return Changed(0);
}

TReply<bool> Happened(const TSqlResult& found, const std::function<bool(const TSqlResult&)>& test) {
  return ReplyFrom<bool>(found, test);
}

}  // namespace

TSqlResult TOpenProtocol::RunTwiceIfLost(const std::string& sql, const TSqlParams& params) {
  TSqlResult result = Channel.Run(sql, params);
  if (result.Status == TSqlStatus::Lost) result = Channel.Run(sql, params);
  return result;
}

// Runs the step's statements as one transaction: they all happen or none.
// When the answer is lost, the step reads back whether it happened (the
// commit may have got through), and only when it did not is it run once
// more. Done when the step's last statement changed rows.
TOutcome TOpenProtocol::RunStep(const TSqlWork& work, const std::function<TReply<bool>()>& happened) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const TSqlResult result = Channel.RunTogether(work);
    if (result.Ran()) return result.RowsAffected > 0 ? TOutcome::Done : TOutcome::Refused;
    if (result.Status != TSqlStatus::Lost) return TOutcome::Refused;
    const TReply<bool> check = happened();
    if (!check.Answered()) return TOutcome::Unknown;
    if (check.Value) return TOutcome::Done;
  }
  return TOutcome::Unknown;
}

TOpenProtocol::TOpenProtocol(TSqlChannel& channel)
    : TOnlineProtocol(channel, {sql::ServerVariable, sql::RunningGameTurnAndMove, sql::PlayerState, sql::PlayerRoom,
                                sql::PlayersInRoom, sql::PlayerCounters}) {}

// --- accounts and presence -----------------------------------------------------

TReply<std::string> TOpenProtocol::StoredHash(const std::string& name) {
  return ReplyFrom<std::string>(RunTwiceIfLost(sql::StoredHash, {name}), [](const TSqlResult& found) {
    return found.Rows.empty() ? std::string() : found.Value(0, "Heslo");
  });
}

TOutcome TOpenProtocol::Login(const std::string& name, const std::string& password, const std::string& room,
                              bool newAccount) {
  const TReply<std::string> hash = StoredHash(name);
  if (!hash.Answered()) return TOutcome::Unknown;
  // The account exists: log in when the password is right and the row is
  // offline; registering the name again fails.
  if (!hash.Value.empty()) {
    if (!VerifyPassword(hash.Value, password)) return TOutcome::Refused;
    return LogIn(name, hash.Value, room);
  }
  if (!newAccount) return TOutcome::Refused;
  return Register(name, password, room);
}

TOutcome TOpenProtocol::LogIn(const std::string& name, const std::string& hash, const std::string& room) {
  const TOutcome outcome = RunStep(
      [&](TSqlLink& link) {
        return link.Execute(sql::LoginUpdate, {room, name, hash});
      },
      [&] {
        // Online in the room: the login got through (the row was offline).
        return Happened(Channel.Run(readback::PlayerPlace, {name}), [&](const TSqlResult& found) {
          return !found.Rows.empty() && found.Value(0, "Stav") == "online" && found.Value(0, "Kde") == room;
        });
      });
  if (outcome == TOutcome::Done) {
    Name = name;
    Hash = hash;
  }
  return outcome;
}

// A new account and its first last-seen time stand together: an account
// left with none would be removed by the next housekeeping at once.
TOutcome TOpenProtocol::Register(const std::string& name, const std::string& password, const std::string& room) {
  const std::string hash = HashPassword(password);
  const TOutcome outcome = RunStep(
      [&](TSqlLink& link) {
        const TSqlResult added = link.Execute(sql::Register, {name, hash, room});
        if (added.RowsAffected != 1) return GiveUp(link);
        link.Execute(sql::UpdateLastSeen, {name});
        return Changed(1);
      },
      [&] {
        // The account is there with this password: it is the one made here.
        return Happened(Channel.Run(sql::StoredHash, {name}), [&](const TSqlResult& found) {
          return !found.Rows.empty() && VerifyPassword(found.Value(0, "Heslo"), password);
        });
      });
  if (outcome == TOutcome::Done) {
    Name = name;
    Hash = StoredHash(name).Value;
    if (Hash.empty()) Hash = hash;
  }
  return outcome;
}

// The player goes offline; the running games go, each counted as lost by
// the player, and the other games go too; all of it or nothing.
TOutcome TOpenProtocol::Logout(bool white) {
  if (Name.empty()) return TOutcome::Done;
  const std::string user = Name;
  const std::string hash = Hash;
  const TOutcome outcome = RunStep(
      [&](TSqlLink& link) {
        const TSqlResult offline = link.Execute(sql::LogoutUpdate, {user, hash});
        if (offline.RowsAffected != 1) {
          // Already offline (the housekeeping let the player go): done.
          const TSqlResult state = link.Execute(sql::PlayerState, {user});
          return Changed(!state.Rows.empty() && state.Value(0, "Stav") == "offline" ? 1 : 0);
        }
        const std::int64_t running = link.Execute(sql::DeleteRunningOfPlayer, {std::string(), user, user}).RowsAffected;
        link.Execute(sql::DeleteAllOfPlayer, {std::string(), user, user});
        if (running > 0) link.Execute(white ? sql::AddWhiteLosses : sql::AddBlackLosses, {running, user});
        return Changed(1);
      },
      [&] {
        return Happened(Channel.Run(sql::PlayerState, {user}), [](const TSqlResult& found) {
          return !found.Rows.empty() && found.Value(0, "Stav") == "offline";
        });
      });
  if (outcome != TOutcome::Unknown) DropSession();
  return outcome;
}

void TOpenProtocol::DropSession() {
  Ended = false;
  Name.clear();
  Hash.clear();
}

// An open server keeps no session: the player is whoever the statements
// name, and the logout names the stored hash.
void TOpenProtocol::AdoptSession(const TSession& session) {
  Name = session.Name;
  Hash = session.Key;
}

TSqlStatus TOpenProtocol::LastSeen() { return Channel.Run(sql::UpdateLastSeen, {Name}).Status; }

TSqlStatus TOpenProtocol::KeepHouse() {
  TSqlStatus status = TSqlStatus::Ran;
  for (const char* statement : sql::Housekeeping) {
    const TSqlResult result = Channel.Run(statement);
    if (!result.Ran()) status = result.Status;
  }
  return status;
}

// --- chat and rooms ----------------------------------------------------------------

// A line is a row like any other of its sender's ("gg" twice is two
// lines), so what became of an insert whose answer was lost is told by the
// count of lines alike from the server's time just before it: one more than
// then, and it was stored. One that was not is not sent again here: an
// insert still on its way (a server that hangs) could yet arrive, and the
// line would be there twice. The player, told, sends it again.
TOutcome TOpenProtocol::PostLine(const std::string& sender, const std::string& room, const std::string& addressee,
                                 const std::string& text) {
  const TSqlResult before = RunTwiceIfLost(readback::ChatLinesFromNow, {sender, room, addressee, text});
  if (!before.Ran()) return before.Status == TSqlStatus::Lost ? TOutcome::Unknown : TOutcome::Refused;
  const TSqlResult stored = Channel.Run(sql::PostChatLine, {room, addressee, sender, text});
  if (stored.Ran()) return stored.RowsAffected == 1 ? TOutcome::Done : TOutcome::Refused;
  if (stored.Status != TSqlStatus::Lost) return TOutcome::Refused;
  const TSqlResult after =
      Channel.Run(readback::ChatLinesSince, {sender, room, addressee, text, LeadingNumber(before.Value(0, "Od"))});
  if (!after.Ran()) return TOutcome::Unknown;
  return LeadingNumber(after.Value(0, "Pocet")) > LeadingNumber(before.Value(0, "Pocet")) ? TOutcome::Done
                                                                                          : TOutcome::Unknown;
}

TOutcome TOpenProtocol::PostChat(const std::string& room, const std::string& addressee, const std::string& text) {
  return PostLine(Name, room, addressee, text);
}

TOutcome TOpenProtocol::AnswerWhere(const std::string& name, const std::string& room) {
  const TReply<std::optional<std::string>> where = PlayerRoom(name);
  if (!where.Answered()) return TOutcome::Unknown;
  return PostLine(SystemSender, room, Name, name + ": " + where.Value.value_or(std::string()));
}

TOutcome TOpenProtocol::SetRoom(const std::string& room) {
  const TSqlResult result = RunTwiceIfLost(sql::SetPlayerRoom, {room, Name});
  if (!result.Ran()) return result.Status == TSqlStatus::Lost ? TOutcome::Unknown : TOutcome::Refused;
  return TOutcome::Done;
}

TReply<TOnlineProtocol::TChatPage> TOpenProtocol::ChatPage(const std::string& room, std::int64_t since) {
  return PageOf(sql::ChatLinesSince, sql::ChatLinesTimeOfLast, {since, room, Name, Name});
}

TReply<TOnlineProtocol::TChatPage> TOpenProtocol::NoticePage(std::int64_t since) {
  return PageOf(sql::NoticesSince, sql::NoticesTimeOfLast, {since});
}

// A page of lines; when it is full, the time of its last line, read with
// the same values.
TReply<TOnlineProtocol::TChatPage> TOpenProtocol::PageOf(const char* lines, const char* timeOfLast,
                                                         const TSqlParams& params) {
  TReply<TChatPage> reply = ReplyFrom<TChatPage>(Channel.Run(lines, params), [](const TSqlResult& found) {
    return TChatPage{ChatLineRows(found), 0};
  });
  if (reply.Answered() && reply.Value.Lines.size() >= static_cast<std::size_t>(sql::ChatPageRows)) {
    const TSqlResult last = Channel.Run(timeOfLast, params);
    if (last.Ran() && !last.Rows.empty()) reply.Value.TimeOfLast = LeadingNumber(last.Rows[0][0]);
  }
  return reply;
}

// --- the lobby -------------------------------------------------------------------------

// The name must not be another player's game; both players must be online
// (or the creator alone, for a game open to anybody). The creator's other
// games go; all of it or nothing.
TOutcome TOpenProtocol::CreateGame(const std::string& game, bool white, const std::string& opponent) {
  const std::string creator = Name;
  return RunStep(
      [&](TSqlLink& link) {
        if (!link.Execute(sql::GameByName, {game, creator}).Rows.empty()) return GiveUp(link);
        const TSqlResult states = link.Execute(sql::StatesOfTwo, {creator, opponent});
        const std::size_t rows = states.Rows.size();
        if (!(rows == 2 || (rows == 1 && opponent.empty()))) return GiveUp(link);
        const std::string first = states.Value(0, "Stav");
        const std::string second = states.Value(rows == 2 ? 1 : 0, "Stav");
        const bool bothOnline = first == "online" && second == "online";
        const bool oneOnline = first == "online" || second == "online";
        if (!(bothOnline || (opponent.empty() && oneOnline))) return GiveUp(link);
        link.Execute(sql::DeleteRunningAsCreator, {std::string(), creator});
        link.Execute(sql::DeleteAllAsCreator, {std::string(), creator});
        return link.Execute(sql::CreateGame, {game, creator, std::int64_t{white ? 1 : 0}, opponent});
      },
      [&] {
        return Happened(Channel.Run(sql::GameSides, {game}), [&](const TSqlResult& found) {
          return !found.Rows.empty() && SameServerName(found.Value(0, "AJmeno"), creator);
        });
      });
}

// Both players to the game, the game to "hraje" with the joiner, the
// joiner's other games gone; all of it or nothing.
TOutcome TOpenProtocol::JoinGame(const std::string& game) {
  const std::string joiner = Name;
  return RunStep(
      [&](TSqlLink& link) {
        const TSqlResult sides = link.Execute(sql::GameSides, {game});
        if (sides.Rows.empty()) return GiveUp(link);
        const std::string creator = sides.Value(0, "AJmeno");
        const std::string other = SameServerName(creator, joiner) ? sides.Value(0, "BJmeno") : creator;
        // A joiner who is not "online" would change the creator's row alone.
        const TSqlResult state = link.Execute(sql::PlayerState, {joiner});
        if (state.Rows.empty() || state.Value(0, "Stav") != "online") return GiveUp(link);
        if (link.Execute(sql::PlayersToGame, {game, joiner, other}).RowsAffected != 2) return GiveUp(link);
        if (link.Execute(sql::TakeGame, {joiner, game, joiner}).RowsAffected != 1) return GiveUp(link);
        link.Execute(sql::DeleteRunningOfPlayer, {game, joiner, joiner});
        link.Execute(sql::DeleteAllOfPlayer, {game, joiner, joiner});
        return Changed(1);
      },
      [&] {
        return Happened(Channel.Run(sql::RunningGamePlayers, {game}), [&](const TSqlResult& found) {
          return !found.Rows.empty() && SameServerName(found.Value(0, "BJmeno"), joiner);
        });
      });
}

TReply<std::vector<TOpenGameRow>> TOpenProtocol::OpenGames() {
  return ReplyFrom<std::vector<TOpenGameRow>>(Channel.Run(sql::OpenGamesFor, {Name, Name}), OpenGameRows);
}

// --- the game ------------------------------------------------------------------------------

TSqlResult TOpenProtocol::WriteMove(const std::string& game, const std::string& move, bool creatorMovesNext) {
  return Channel.Run(sql::WriteMove, {move, std::int64_t{creatorMovesNext ? 1 : 0}, game});
}

// The result is counted by the first of the two boards to end the game,
// whichever it is: that board changes both players' rows from "hraje" back
// to "online" and writes both counters, together; after it neither row
// changes again, so the other board counts nothing. The mover's board
// leaves the row, from which the other board reads the deciding move; the
// receiver's board counts (unless the mover's did) and removes the row in
// one step. A row is so never gone before its result is counted, and a
// mover's end that comes late (its answer lost, its server away) finds the
// result counted by the receiver instead of nothing.
TOutcome TOpenProtocol::EndGame(const std::string& game, int result, bool white, TGameEnd end) {
  if (end == TGameEnd::Abandoned) {
    const TSqlResult deleted = RunTwiceIfLost(sql::DeleteGame, {game});
    if (!deleted.Ran()) return deleted.Status == TSqlStatus::Lost ? TOutcome::Unknown : TOutcome::Refused;
    return deleted.RowsAffected == 1 ? TOutcome::Done : TOutcome::Refused;
  }
  const TSqlResult sides = RunTwiceIfLost(sql::GameSides, {game});
  if (!sides.Ran()) return sides.Status == TSqlStatus::Lost ? TOutcome::Unknown : TOutcome::Refused;
  if (sides.Rows.empty()) return TOutcome::Refused;
  const TGameSides players{sides.Value(0, "AJmeno"), sides.Value(0, "BJmeno")};
  if (end == TGameEnd::Moved) return CountEnd(game, players, result, white);
  return CountAndRemove(game, players, result, white);
}

// The counting of a game's result, within a step: false when the players'
// rows had changed already (the other board counted), and nothing is
// counted.
bool TOpenProtocol::CountResult(TSqlLink& link, const TGameSides& players, int result, bool white) {
  // Remiz, BilVyher, BilProher, CerVyher, CerProher.
  const auto column = [](bool whitePlayer, int score) {
    return score == 0 ? 0 : (whitePlayer ? 1 : 3) + (score > 0 ? 0 : 1);
  };
  if (link.Execute(sql::PlayersBackOnline, {players.Creator, players.Opponent}).RowsAffected != 2) return false;
  link.Execute(sql::AddResult[column(white, result)], {Name});
  link.Execute(sql::AddResult[column(!white, -result)], {players.Other(Name)});
  return true;
}

// The mover's end: the result, counted unless the receiver's board did.
// After a lost answer, ended when nobody plays the game any more.
TOutcome TOpenProtocol::CountEnd(const std::string& game, const TGameSides& players, int result, bool white) {
  return RunStep([&](TSqlLink& link) { return Changed(CountResult(link, players, result, white) ? 1 : 0); },
                 [&] {
                   const TSqlResult mine = Channel.Run(readback::PlayerPlace, {Name});
                   const TSqlResult theirs = Channel.Run(readback::PlayerPlace, {players.Other(Name)});
                   TReply<bool> ended;
                   ended.Status = mine.Ran() && theirs.Ran() ? TSqlStatus::Ran : TSqlStatus::Lost;
                   const auto playing = [&game](const TSqlResult& found) {
                     return !found.Rows.empty() && found.Value(0, "Stav") == "hraje" && found.Value(0, "Kde") == game;
                   };
                   ended.Value = !(playing(mine) && playing(theirs));
                   return ended;
                 });
}

// The receiver's end: the row removed first (held from then on, so that no
// logout counts the game as abandoned meanwhile), then the result counted
// unless the mover's board did. After a lost answer, done when the row is
// gone.
TOutcome TOpenProtocol::CountAndRemove(const std::string& game, const TGameSides& players, int result, bool white) {
  return RunStep(
      [&](TSqlLink& link) {
        if (link.Execute(sql::DeleteGame, {game}).RowsAffected != 1) return GiveUp(link);
        CountResult(link, players, result, white);
        return Changed(1);
      },
      [&] {
        return Happened(Channel.Run(sql::GameSides, {game}),
                        [](const TSqlResult& found) { return found.Rows.empty(); });
      });
}

TOutcome TOpenProtocol::BackOnline() {
  const TSqlResult result = RunTwiceIfLost(sql::PlayerBackOnline, {Name});
  if (!result.Ran()) return result.Status == TSqlStatus::Lost ? TOutcome::Unknown : TOutcome::Refused;
  return TOutcome::Done;
}

// The opponent's standing offer is taken first: on the player's turn the
// offer then accepts it, as the move that takes an offer does; otherwise
// the player's own offer goes out, and the opponent's board, which holds an
// offer of its own, takes it as agreement on its turn.
TOutcome TOpenProtocol::OfferDraw(const std::string& game, const std::string& opponent, std::int64_t since) {
  const TReply<TDrawOffers> standing = TakeDrawOffers(game, opponent, since);
  if (!standing.Answered()) return TOutcome::Unknown;
  if (standing.Value == TDrawOffers::Offered) {
    const TReply<std::optional<TGameTurn>> turn = GameTurn(game);
    if (!turn.Answered()) return TOutcome::Unknown;
    if (turn.Value && turn.Value->TurnOf(Name)) {
      switch (DeliverMove(game, DrawAcceptText, turn.Value->LastMove)) {
        case TMoveDelivery::Written:
          return TOutcome::Agreed;
        case TMoveDelivery::Unknown:
          return TOutcome::Unknown;
        case TMoveDelivery::Refused:
        case TMoveDelivery::Rejected:
          return TOutcome::Refused;
      }
    }
  }
  return PostLine(Name, game, opponent, DrawOfferText);
}

TReply<TDrawOffers> TOpenProtocol::TakeDrawOffers(const std::string& game, const std::string& opponent,
                                                  std::int64_t since) {
  return ReplyFrom<TDrawOffers>(
      Channel.Run(sql::TakeDrawOffers, {game, Name, opponent, std::string(DrawOfferText), since}),
      [](const TSqlResult& found) { return found.RowsAffected > 0 ? TDrawOffers::Offered : TDrawOffers::None; });
}

// --- the ladder ------------------------------------------------------------------------------

TReply<std::vector<TLadderRow>> TOpenProtocol::Ladder(const std::string& order) {
  // Without a usable order there is no sort key, and no statement is run.
  if (!IsArithmeticOrder(order)) return {TSqlStatus::Ran, {}};
  return ReplyFrom<std::vector<TLadderRow>>(Channel.Run(sql::Ladder(order)), LadderRows);
}

TReply<std::optional<std::int64_t>> TOpenProtocol::Rank(const std::string& name, const std::string& order) {
  if (!IsArithmeticOrder(order)) return {TSqlStatus::Ran, std::nullopt};
  return ReplyFrom<std::optional<std::int64_t>>(Channel.Run(sql::LadderRank(order), {name}),
                                                [](const TSqlResult& found) -> std::optional<std::int64_t> {
                                                  if (found.Rows.empty() || found.Value(0, "poradi").empty())
                                                    return std::nullopt;
                                                  return LeadingNumber(found.Value(0, "poradi"));
                                                });
}

}  // namespace quorvine
