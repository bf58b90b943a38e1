/*
 * Resets parts of the online session: a logout rebuilds the whole object from its defaults but
 * carries the server's icon limits and ranking order across, and each game call clears the old
 * exchange before setting the new one.
 */
#include "online/online_session.h"

#include <utility>

namespace quorvine {

void TOnlineSession::LogIn(QString name) {
  LogOut();
  User = std::move(name);
}

void TOnlineSession::LogOut() {
  // Saved before the reset, which would otherwise return them to their defaults.
  const std::array<int, 5> icons = Icons;
  const QString order = Order;
  *this = TOnlineSession();
  Icons = icons;
  Order = order;
}

void TOnlineSession::CreateGame(QString name, bool white, QString start) {
  ForgetGame();
  Game = std::move(name);
  White = white;
  Start = std::move(start);
}

void TOnlineSession::EnterGame(QString name, bool white, QString startMove) {
  // Taken out before ForgetGame clears Start, so the created game's time survives.
  QString start = std::move(Start);
  ForgetGame();
  Game = std::move(name);
  White = white;
  LastSeen = std::move(startMove);
  // A joined game's offers count from the join, a created one's from its creation.
  Start = std::move(start);
  Where = TOnlinePlace::Game;
}

void TOnlineSession::ForgetGame() {
  ForgetExchange();
  Game.clear();
  White = false;
}

void TOnlineSession::ForgetExchange() {
  OfferSent = false;
  OfferWaiting = false;
  Pending.clear();
  LastSeen.clear();
  Other.clear();
  Start.clear();
  Clocks.Clear();
  TimedWait = false;
}

}  // namespace quorvine
