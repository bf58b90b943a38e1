#include "online/online_session.h"

namespace quorvine {

void TOnlineSession::LogIn(const QString& name) {
  LogOut();
  User = name;
  Where = TOnlinePlace::Lobby;
}

void TOnlineSession::LogOut() {
  const std::array<int, 5> icons = Icons;
  const QString order = Order;
  *this = TOnlineSession();
  Icons = icons;
  Order = order;
}

void TOnlineSession::CreateGame(const QString& name, bool white, const QString& start) {
  ForgetGame();
  Game = name;
  White = white;
  Start = start;
}

void TOnlineSession::EnterGame(const QString& name, bool white, const QString& startMove) {
  const QString start = Start;
  ForgetGame();
  Game = name;
  White = white;
  LastSeen = startMove;
  // A joined game's offers count from the join, a created one's from its creation.
  Start = start;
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
}

}  // namespace quorvine
