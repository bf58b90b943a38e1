// The secure form of the protocol. The password never leaves the program
// (but once for an account of the server's open days, FirstSecureLogin):
// the server hands out the account's salt and limits, the program derives
// the Argon2id key, and the server compares a digest of it and answers a
// session key, which every later call carries and which lives only in this
// object.
#include "online/secure_protocol.h"

#include <sodium.h>

#include "online/account_statements.h"
#include "online/open_protocol.h"
#include "online/password_key.h"
#include "online/request_id.h"
#include "online/secure_statements.h"

namespace quorvine {
namespace {

namespace secure = sql::secure;

void Forget(std::string& secret) {
  if (!secret.empty()) sodium_memzero(secret.data(), secret.size());
  secret.clear();
}

// The count a procedure answered in its first field; 0 when none.
std::int64_t CountOf(const TSqlResult& result) {
  if (result.Rows.empty() || result.Rows[0].empty()) return 0;
  return LeadingNumber(result.Rows[0][0]);
}

TOutcome StatusOutcome(TSqlStatus status) { return status == TSqlStatus::Lost ? TOutcome::Unknown : TOutcome::Refused; }

}  // namespace

TSecureProtocol::TSecureProtocol(TSqlChannel& channel, TAccountNotes* notes)
    : TOnlineProtocol(channel, {secure::Variable, secure::GameTurnAndMove, secure::PlayerState, secure::PlayerRoom,
                                secure::PlayersInRoom, secure::Counters}),
      Notes(notes) {}

TSecureProtocol::~TSecureProtocol() { Forget(Key); }

TSqlResult TSecureProtocol::Write(const std::string& call, TSqlParams params, int tries) {
  params.emplace_back(NewRequestId());
  TSqlResult result;
  for (int attempt = 0; attempt < tries; ++attempt) {
    result = Channel.Run(call, params);
    if (result.Status != TSqlStatus::Lost) break;
    if (result.ErrorCode == SqlSessionEnded) {
      Ended = true;
      break;
    }
  }
  return result;
}

TOutcome TSecureProtocol::OutcomeOf(const TSqlResult& result) {
  if (!result.Ran()) return StatusOutcome(result.Status);
  return CountOf(result) >= 1 ? TOutcome::Done : TOutcome::Refused;
}

// --- accounts and presence -----------------------------------------------------

TOutcome TSecureProtocol::Login(const std::string& name, const std::string& password, const std::string& room,
                                bool newAccount) {
  if (const std::optional<TAccountNote> note = Notes ? Notes->Find(name) : std::nullopt) {
    if (const std::optional<TOutcome> outcome = LoginAsOwnAccount(name, password, room, *note)) return *outcome;
  }
  // Otherwise through the game's account of Gateway.dat.
  Channel.UseGatewayAccount();
  TSqlResult found = Channel.Run(secure::PasswordParams, {name});
  for (int attempt = 1; attempt < LoginTries && found.Status == TSqlStatus::Lost; ++attempt) {
    found = Channel.Run(secure::PasswordParams, {name});
  }
  if (!found.Ran()) return StatusOutcome(found.Status);
  const bool known = !found.Rows.empty();
  if (!known && !newAccount) return TOutcome::Refused;
  if (known && found.Rows[0][0].empty()) return FirstSecureLogin(name, password, room);
  const std::string params = known ? found.Rows[0][0] : NewPasswordParams();
  // No connection waits idle through the key's derivation, where another
  // holder of the game's account could see and end it: the login's call
  // goes on a connection made for it.
  Channel.Release();
  std::string key = DerivePasswordKey(params, password);
  if (key.empty()) return TOutcome::Refused;
  TSqlResult answer = known ? Write(secure::Login, {name, key, room}, LoginTries)
                            : Write(secure::Register, {name, params, key, room}, LoginTries);
  const TOutcome outcome = Enter(name, answer, key, params);
  Forget(key);
  return outcome;
}

// The account dates from the server's open days: the server's referee
// checks the password itself against the old hash, once, and the account
// takes the new key made here. The password goes only where nobody else
// reads it, and only to a server that can check it.
TOutcome TSecureProtocol::FirstSecureLogin(const std::string& name, const std::string& password,
                                           const std::string& room) {
  if (!Channel.Private()) return TOutcome::Withheld;
  const TReply<std::optional<std::string>> referee = Variable(secure::RefereeVariable);
  if (!referee.Answered()) return StatusOutcome(referee.Status);
  if (referee.Value != secure::RefereeOnServer) return TOutcome::NoReferee;
  const std::string params = NewPasswordParams();
  Channel.Release();
  std::string key = DerivePasswordKey(params, password);
  if (key.empty()) return TOutcome::Refused;
  TSqlResult answer = Write(secure::UpgradeLogin, {name, password, params, key, room}, LoginTries);
  const TOutcome outcome = Enter(name, answer, key, params);
  Forget(key);
  return outcome;
}

// A login through the player's own account, which lets only the right
// password in; the server may still refuse it by its own judgement (a
// player online already, a name locked out from this host), as it would
// the game's account's way.
std::optional<TOutcome> TSecureProtocol::LoginAsOwnAccount(const std::string& name, const std::string& password,
                                                           const std::string& room, const TAccountNote& note) {
  std::string key = DerivePasswordKey(note.Params, password);
  std::string accountPassword = AccountPassword(key);
  if (accountPassword.empty()) return std::nullopt;
  Channel.UseSessionAccount(note.Account, accountPassword, note.Role);
  Forget(accountPassword);
  TSqlResult answer = Write(secure::Login, {name, key, room}, LoginTries);
  std::optional<TOutcome> outcome;
  if (answer.ErrorCode == SqlSessionEnded) {
    // The account refused the connection: the note no longer fits.
    Ended = false;
  } else {
    outcome = Enter(name, answer, key, note.Params);
  }
  if (outcome != TOutcome::Done) Channel.UseGatewayAccount();
  Forget(key);
  return outcome;
}

// The session of a login's answer: its key, the player's own account and
// its role; the account's password comes from the player's key. What the
// program keeps of the account (Notes) lets the next login connect as it.
TOutcome TSecureProtocol::Enter(const std::string& name, TSqlResult& answer, const std::string& playerKey,
                                const std::string& params) {
  if (!answer.Ran()) return StatusOutcome(answer.Status);
  if (answer.Rows.empty() || answer.Rows[0].size() < 3 || answer.Rows[0][0].empty()) return TOutcome::Refused;
  Forget(Key);
  Key = answer.Rows[0][0];
  Name = name;
  if (Notes) Notes->Keep(name, {answer.Rows[0][1], answer.Rows[0][2], params});
  std::string accountPassword = AccountPassword(playerKey);
  Channel.UseSessionAccount(answer.Rows[0][1], accountPassword, answer.Rows[0][2]);
  Forget(accountPassword);
  Forget(answer.Rows[0][0]);
  return TOutcome::Done;
}

// A logout without an answer keeps the session: the player is still logged
// in on the server, and is told so.
TOutcome TSecureProtocol::Logout(bool white) {
  if (Key.empty()) return TOutcome::Done;
  const TSqlResult result = Write(secure::Logout, {Key, std::int64_t{white ? 1 : 0}});
  const TOutcome outcome = OutcomeOf(result);
  // The session's account refused after a lost answer: this logout (or the
  // housekeeping) ended the session.
  if (outcome == TOutcome::Unknown && result.ErrorCode != SqlSessionEnded) return outcome;
  // Refused: the server had already ended the session (its housekeeping).
  DropSession();
  return TOutcome::Done;
}

void TSecureProtocol::DropSession() {
  Forget(Key);
  Ended = false;
  Name.clear();
  Channel.UseGatewayAccount();
}

void TSecureProtocol::AdoptSession(const TSession& session) {
  Forget(Key);
  Key = session.Key;
  Name = session.Name;
  Channel.UseSessionAccount(session.Account, session.AccountPassword, session.Role);
}

TSqlStatus TSecureProtocol::LastSeen() {
  TSqlResult result = Channel.Run(secure::LastSeen, {Key});
  // The server ends a session's connections with it: asked again on the
  // connection made anew, it tells whether that was the reason.
  if (result.Status == TSqlStatus::Lost && result.ErrorCode != SqlSessionEnded) {
    result = Channel.Run(secure::LastSeen, {Key});
  }
  // The server ended the connection with the session and refuses its
  // account, or answered that the key names no session any more (on a
  // connection it has not ended yet).
  if (result.ErrorCode == SqlSessionEnded) Ended = true;
  if (result.Ran() && result.Has(secure::SessionValidColumn) && result.Value(0, secure::SessionValidColumn) == "0")
    Ended = true;
  return result.Status;
}

// --- chat and rooms ----------------------------------------------------------------

TOutcome TSecureProtocol::PostChat(const std::string& room, const std::string& addressee, const std::string& text) {
  return OutcomeOf(Write(secure::PostChat, {Key, room, addressee, text}));
}

// The server writes its own answers; nobody else may send as "SYSTEM".
TOutcome TSecureProtocol::AnswerWhere(const std::string& name, const std::string& room) {
  return OutcomeOf(Write(secure::Where, {Key, name, room}));
}

TOutcome TSecureProtocol::SetRoom(const std::string& room) { return OutcomeOf(Write(secure::SetRoom, {Key, room})); }

// Each line answers its time as a third column.
TReply<TOnlineProtocol::TChatPage> TSecureProtocol::PageFrom(const TSqlResult& page) {
  return ReplyFrom<TChatPage>(page, [](const TSqlResult& found) {
    TChatPage lines{ChatLineRows(found), 0};
    if (!found.Rows.empty() && found.Rows.back().size() > 2) lines.TimeOfLast = LeadingNumber(found.Rows.back()[2]);
    return lines;
  });
}

TReply<TOnlineProtocol::TChatPage> TSecureProtocol::ChatPage(const std::string& room, std::int64_t since) {
  return PageFrom(Channel.Run(secure::ChatSince, {Key, since, room}));
}

TReply<TOnlineProtocol::TChatPage> TSecureProtocol::NoticePage(std::int64_t since) {
  return PageFrom(Channel.Run(secure::Notices, {since}));
}

// --- the lobby -------------------------------------------------------------------------

TOutcome TSecureProtocol::CreateGame(const std::string& game, bool white, const std::string& opponent) {
  return OutcomeOf(Write(secure::CreateGame, {Key, game, std::int64_t{white ? 1 : 0}, opponent}));
}

TOutcome TSecureProtocol::CreateTimedGame(const std::string& game, bool white, const std::string& opponent,
                                          const TTimeControl& clock) {
  return OutcomeOf(Write(secure::CreateTimedGame, {Key, game, std::int64_t{white ? 1 : 0}, opponent,
                                                   std::int64_t{clock.Seconds}, std::int64_t{clock.Increment}}));
}

TOutcome TSecureProtocol::JoinGame(const std::string& game) { return OutcomeOf(Write(secure::JoinGame, {Key, game})); }

TReply<std::vector<TOpenGameRow>> TSecureProtocol::OpenGames() {
  return ReplyFrom<std::vector<TOpenGameRow>>(Channel.Run(secure::OpenGames, {Name}), OpenGameRows);
}

// --- the game ------------------------------------------------------------------------------

TSqlResult TSecureProtocol::WriteMove(const std::string& game, const std::string& move, bool creatorMovesNext) {
  static_cast<void>(creatorMovesNext);  // the server turns the move over itself
  TSqlResult result = Write(secure::SendMove, {Key, game, move});
  if (result.Ran()) result.RowsAffected = CountOf(result);
  return result;
}

TReply<std::optional<TClockReading>> TSecureProtocol::GameClock(const std::string& game) {
  return ReplyFrom<std::optional<TClockReading>>(
      Channel.Run(secure::GameClock, {game}), [](const TSqlResult& found) -> std::optional<TClockReading> {
        if (found.Rows.empty()) return std::nullopt;
        TClockReading clock;
        clock.Control = {static_cast<int>(LeadingNumber(found.Value(0, "Tempo"))),
                         static_cast<int>(LeadingNumber(found.Value(0, "Pridavek")))};
        clock.WhiteLeftMs = LeadingNumber(found.Value(0, "Bily"));
        clock.BlackLeftMs = LeadingNumber(found.Value(0, "Cerny"));
        clock.WhiteToMove = found.Value(0, "BilyNaTahu") == "1";
        clock.Running = found.Value(0, "Bezi") == "1";
        const std::string& out = found.Value(0, "PadlBily");
        if (!out.empty()) clock.WhiteOutOfTime = out == "1";
        return clock;
      });
}

// The server checks that the game is the player's, running and ended after
// their own last move, and counts the result once, by the colours the two
// had at its start. Any other end only removes the game: the server
// counted the result with the referee's judgement of the deciding move, or
// counts the mover's claim.
TOutcome TSecureProtocol::EndGame(const std::string& game, int result, bool white, TGameEnd end) {
  // The receiver of the deciding move (2) is told apart from a game left
  // without a result (1): the server may count the former's end.
  const std::int64_t closing = end == TGameEnd::Moved ? 0 : end == TGameEnd::Received ? 2 : 1;
  return OutcomeOf(Write(secure::EndGame, {Key, game, std::int64_t{result}, std::int64_t{white ? 1 : 0}, closing}));
}

TOutcome TSecureProtocol::BackOnline() { return OutcomeOf(Write(secure::BackOnline, {Key})); }

// The server takes an offer that meets the opponent's standing one as
// agreement (answer 2: drawn now, as the player's move).
TOutcome TSecureProtocol::OfferDraw(const std::string& game, const std::string& opponent, std::int64_t since) {
  static_cast<void>(opponent);  // the server knows the game's other player
  static_cast<void>(since);
  const TSqlResult result = Write(secure::OfferDraw, {Key, game});
  if (result.Ran() && CountOf(result) == 2) return TOutcome::Agreed;
  return OutcomeOf(result);
}

TReply<TDrawOffers> TSecureProtocol::TakeDrawOffers(const std::string& game, const std::string& opponent,
                                                    std::int64_t since) {
  static_cast<void>(opponent);  // the server knows the offers of this game
  static_cast<void>(since);
  return ReplyFrom<TDrawOffers>(Write(secure::TakeDrawOffer, {Key, game}), [](const TSqlResult& found) {
    const std::int64_t answer = CountOf(found);
    return answer == 2 ? TDrawOffers::Agreed : answer == 1 ? TDrawOffers::Offered : TDrawOffers::None;
  });
}

// --- the ladder ------------------------------------------------------------------------------

// A secure server sorts by its own "Razeni".
TReply<std::vector<TLadderRow>> TSecureProtocol::Ladder(const std::string& order) {
  static_cast<void>(order);
  return ReplyFrom<std::vector<TLadderRow>>(Channel.Run(secure::Ladder), LadderRows);
}

TReply<std::optional<std::int64_t>> TSecureProtocol::Rank(const std::string& name, const std::string& order) {
  static_cast<void>(order);
  return ReplyFrom<std::optional<std::int64_t>>(
      Channel.Run(secure::Rank, {name}), [](const TSqlResult& found) -> std::optional<std::int64_t> {
        if (found.Rows.empty() || found.Rows[0].empty() || found.Rows[0][0].empty()) return std::nullopt;
        return LeadingNumber(found.Rows[0][0]);
      });
}

std::unique_ptr<TOnlineProtocol> MakeProtocol(TSqlChannel& channel, bool secure, TAccountNotes* notes) {
  if (secure) return std::make_unique<TSecureProtocol>(channel, notes);
  return std::make_unique<TOpenProtocol>(channel);
}

TReply<bool> ReadSecureMode(TSqlChannel& channel) {
  const TSqlResult offered = channel.Run(secure::VariableOffered);
  if (!offered.Ran()) return {offered.Status, false};
  const bool procedure = !offered.Rows.empty() && offered.Value(0, "Procedury") != "0";
  const TSqlResult mode =
      channel.Run(procedure ? secure::Variable : sql::ServerVariable, {std::string(secure::ModeVariable)});
  return {mode.Status, mode.Ran() && !mode.Rows.empty() && mode.Value(0, "Hodnota") == secure::SecureMode};
}

}  // namespace quorvine
