// TOnlineSession: what the program knows of its player's online session,
// without the window: who is logged in, where the player is (outside, in
// the lobby, in a game), the running game and its exchange (the side, the
// draw offers, the move on its way, the last move seen, the opponent, the
// time since which offers count, the clocks), the chat read so far with the text being
// typed, and the server's settings read on entering.
//
// The window shows it and changes it only through these calls. A login
// starts from a clean session and a logout forgets everything of the
// player, so nothing of one player (a game, a draft line, the chat) is left
// for the next.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "online/game_clock.h"

namespace quorvine {

// Where the player is in online play.
enum class TOnlinePlace { Outside, Lobby, Game };

class TOnlineSession {
 public:
  // --- the player ---------------------------------------------------------
  // The user is logged in exactly when the name is not empty.
  const QString& UserName() const { return User; }
  bool LoggedIn() const { return !User.isEmpty(); }
  // A login of name: the session starts clean; the window moves the player
  // into the lobby once it shows it.
  void LogIn(QString name);
  // A logout, or a session the server ended: the player's state is
  // forgotten; the server's settings stay.
  void LogOut();

  TOnlinePlace Place() const { return Where; }
  bool InLobby() const { return Where == TOnlinePlace::Lobby; }
  void MoveTo(TOnlinePlace place) { Where = place; }

  // --- the game -----------------------------------------------------------
  // A game is an online game exactly when its name is not empty.
  const QString& GameName() const { return Game; }
  bool InGame() const { return !Game.isEmpty(); }
  bool IAmWhite() const { return White; }
  // A game this player created and waits in: offers count from start.
  void CreateGame(QString name, bool white, QString start);
  // A game this player enters: its exchange starts afresh. (The texts are
  // taken by value: a caller may pass this session's own GameName.)
  void EnterGame(QString name, bool white, QString startMove);
  // Lets go of the finished game: its name and its exchange.
  void ForgetGame();
  // The exchange of a game the window is leaving, its name kept.
  void ForgetExchange();

  bool DrawOffered() const { return OfferSent; }
  void SetDrawOffered(bool offered) { OfferSent = offered; }
  // An offer of the opponent waits for "Remíza".
  bool OpponentOffersDraw() const { return OfferWaiting; }
  void SetOpponentOffersDraw(bool offered) { OfferWaiting = offered; }
  // A text of this board the game row may not hold yet.
  const QString& PendingMove() const { return Pending; }
  void SetPendingMove(const QString& text) { Pending = text; }
  // The row's move text when this player's turn began.
  const QString& LastSeenMove() const { return LastSeen; }
  void SetLastSeenMove(const QString& text) { LastSeen = text; }
  // The other player of the running game, once read.
  const QString& Opponent() const { return Other; }
  void SetOpponent(const QString& name) { Other = name; }
  // A game this player created with a clock, not joined yet.
  bool WaitsWithClock() const { return TimedWait; }
  void SetWaitsWithClock(bool waits) { TimedWait = waits; }
  // The game's clocks as last read (none shown for a game without one).
  TGameClock& Clock() { return Clocks; }
  const TGameClock& Clock() const { return Clocks; }
  // Server time (one number) since which draw offers count; "" unknown.
  const QString& GameStart() const { return Start; }
  void SetGameStart(const QString& time) { Start = time; }

  // --- the chat -------------------------------------------------------------
  // Server time up to which chat lines were read.
  const QString& ChatPosition() const { return ChatRead; }
  void SetChatPosition(const QString& time) { ChatRead = time; }
  // The lines shown, one entry each.
  QStringList& ChatLines() { return Lines; }
  const QStringList& ChatLines() const { return Lines; }
  // The line being typed and not yet sent.
  const QString& ChatDraft() const { return Draft; }
  void SetChatDraft(const QString& text) { Draft = text; }

  // --- the server's settings, read on entering online play ----------------
  // Games needed for each player picture of the ladder.
  const std::array<int, 5>& IconLimits() const { return Icons; }
  void SetIconLimits(const std::array<int, 5>& limits) { Icons = limits; }
  // The ladder's sort expression ("Razeni"); "" when unusable.
  const QString& RankingOrder() const { return Order; }
  void SetRankingOrder(const QString& order) { Order = order; }

 private:
  QString User;
  TOnlinePlace Where = TOnlinePlace::Outside;
  QString Game;
  bool White = false;
  bool OfferSent = false;
  bool OfferWaiting = false;
  QString Pending;
  QString LastSeen;
  QString Other;
  QString Start;
  TGameClock Clocks;
  bool TimedWait = false;
  QString ChatRead = QStringLiteral("0");
  QStringList Lines;
  QString Draft;
  std::array<int, 5> Icons{};
  QString Order;
};

}  // namespace quorvine
