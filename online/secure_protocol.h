// The secure form of the protocol: the game's account may only call the
// server's procedures, which act for the player whose session key they are
// given, on the player's own database account. Every writing call carries
// a request id made here; a call whose answer was lost is made again with
// the same id once the link is back, and the server answers the first
// outcome again instead of doing it twice.
#pragma once

#include "online/account_notes.h"
#include "online/online_protocol.h"

namespace quorvine {

class TSecureProtocol : public TOnlineProtocol {
 public:
  // notes, when given, are what the program keeps of the players' own
  // accounts on this server: a login connects as the player's own account
  // at once when they name it.
  explicit TSecureProtocol(TSqlChannel& channel, TAccountNotes* notes = nullptr);
  ~TSecureProtocol() override;

  bool Secure() const override { return true; }

  TOutcome Login(const std::string& name, const std::string& password, const std::string& room,
                 bool newAccount) override;
  TOutcome Logout(bool white) override;
  void DropSession() override;
  void AdoptSession(const TSession& session) override;
  TSqlStatus LastSeen() override;
  TSqlStatus KeepHouse() override { return TSqlStatus::Ran; }  // the server's event does it

  TOutcome PostChat(const std::string& room, const std::string& addressee, const std::string& text) override;
  TOutcome AnswerWhere(const std::string& name, const std::string& room) override;
  TOutcome SetRoom(const std::string& room) override;

  TOutcome CreateGame(const std::string& game, bool white, const std::string& opponent) override;
  TOutcome CreateTimedGame(const std::string& game, bool white, const std::string& opponent,
                           const TTimeControl& clock) override;
  TOutcome JoinGame(const std::string& game) override;
  TReply<std::vector<TOpenGameRow>> OpenGames() override;

  TReply<std::optional<TClockReading>> GameClock(const std::string& game) override;
  TOutcome EndGame(const std::string& game, int result, bool white, TGameEnd end) override;
  TOutcome BackOnline() override;
  TOutcome OfferDraw(const std::string& game, const std::string& opponent, std::int64_t since) override;
  TReply<TDrawOffers> TakeDrawOffers(const std::string& game, const std::string& opponent, std::int64_t since) override;

  TReply<std::vector<TLadderRow>> Ladder(const std::string& order) override;
  TReply<std::optional<std::int64_t>> Rank(const std::string& name, const std::string& order) override;

  // Tries of one writing call whose answer keeps getting lost.
  static constexpr int WriteTries = 3;
  // Tries of a step of logging in, whose connection of the game's account
  // any other holder of it may end before the step's call begins.
  static constexpr int LoginTries = 8;

 protected:
  TReply<TChatPage> ChatPage(const std::string& room, std::int64_t since) override;
  TReply<TChatPage> NoticePage(std::int64_t since) override;
  TSqlResult WriteMove(const std::string& game, const std::string& move, bool creatorMovesNext) override;

 private:
  // Calls a writing procedure with params and a new request id, again with
  // the same id while the answer is lost (at most tries times).
  TSqlResult Write(const std::string& call, TSqlParams params, int tries = WriteTries);
  // A login straight through the player's own account, as notes name it:
  // nothing goes through the game's account. None when the account does
  // not let this password in (another password, host or server): the
  // login then goes the game's account's way.
  std::optional<TOutcome> LoginAsOwnAccount(const std::string& name, const std::string& password,
                                            const std::string& room, const TAccountNote& note);
  // The first login of an account of the server's open days.
  TOutcome FirstSecureLogin(const std::string& name, const std::string& password, const std::string& room);
  // Takes the session a login's or a registration's answer gives.
  TOutcome Enter(const std::string& name, TSqlResult& answer, const std::string& playerKey, const std::string& params);
  // What a writing call's count answer means.
  static TOutcome OutcomeOf(const TSqlResult& result);
  TReply<TChatPage> PageFrom(const TSqlResult& page);

  // The key the server gave at login; held only here, "" when logged out.
  std::string Key;
  TAccountNotes* Notes;
};

}  // namespace quorvine
