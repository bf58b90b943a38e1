// The open form of the protocol: the program runs the tables' statements
// itself, exactly as every other client of the database does, so the rows
// stay as those clients know them. The statements of one step that must
// stand together run as one transaction; after a lost answer the step reads
// back what became of it before anything is repeated.
#pragma once

#include "online/online_protocol.h"

namespace quorvine {

class TOpenProtocol : public TOnlineProtocol {
 public:
  explicit TOpenProtocol(TSqlChannel& channel);

  bool Secure() const override { return false; }

  TOutcome Login(const std::string& name, const std::string& password, const std::string& room,
                 bool newAccount) override;
  TOutcome Logout(bool white) override;
  void DropSession() override;
  void AdoptSession(const TSession& session) override;
  TSqlStatus LastSeen() override;
  TSqlStatus KeepHouse() override;

  TOutcome PostChat(const std::string& room, const std::string& addressee, const std::string& text) override;
  TOutcome AnswerWhere(const std::string& name, const std::string& room) override;
  TOutcome SetRoom(const std::string& room) override;

  TOutcome CreateGame(const std::string& game, bool white, const std::string& opponent) override;
  TOutcome JoinGame(const std::string& game) override;
  TReply<std::vector<TOpenGameRow>> OpenGames() override;

  TOutcome EndGame(const std::string& game, int result, bool white, TGameEnd end) override;
  TOutcome BackOnline() override;
  TOutcome OfferDraw(const std::string& game, const std::string& opponent, std::int64_t since) override;
  TReply<TDrawOffers> TakeDrawOffers(const std::string& game, const std::string& opponent, std::int64_t since) override;

  TReply<std::vector<TLadderRow>> Ladder(const std::string& order) override;
  TReply<std::optional<std::int64_t>> Rank(const std::string& name, const std::string& order) override;

 protected:
  TReply<TChatPage> ChatPage(const std::string& room, std::int64_t since) override;
  TReply<TChatPage> NoticePage(std::int64_t since) override;
  TReply<TChatPage> PageOf(const char* lines, const char* timeOfLast, const TSqlParams& params);
  TSqlResult WriteMove(const std::string& game, const std::string& move, bool creatorMovesNext) override;

 private:
  // A statement that changes nothing when it runs twice: run once more when
  // its answer was lost.
  TSqlResult RunTwiceIfLost(const std::string& sql, const TSqlParams& params);
  // A step of statements that run together (see RunStep in the source).
  TOutcome RunStep(const TSqlWork& work, const std::function<TReply<bool>()>& happened);
  TOutcome LogIn(const std::string& name, const std::string& hash, const std::string& room);
  TOutcome Register(const std::string& name, const std::string& password, const std::string& room);
  // One chat line from sender (the player, or "SYSTEM" for an answer).
  TOutcome PostLine(const std::string& sender, const std::string& room, const std::string& addressee,
                    const std::string& text);
  // The stored password hash of an account: "" for none.
  TReply<std::string> StoredHash(const std::string& name);

  // A game's two players, as its row names them.
  struct TGameSides {
    std::string Creator;
    std::string Opponent;
    // The player of the two who is not name.
    const std::string& Other(const std::string& name) const {
      return SameServerName(Creator, name) ? Opponent : Creator;
    }
  };
  // The two ends of a game with a result (see EndGame in the source).
  bool CountResult(TSqlLink& link, const TGameSides& players, int result, bool white);
  TOutcome CountEnd(const std::string& game, const TGameSides& players, int result, bool white);
  TOutcome CountAndRemove(const std::string& game, const TGameSides& players, int result, bool white);

  // The stored hash of the player's account, which the logout names.
  std::string Hash;
};

}  // namespace quorvine
