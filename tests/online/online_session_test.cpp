// The player's online session without a window: a login and a logout start
// clean, a game's exchange is let go with the game.
#include "online/online_session.h"

#include <gtest/gtest.h>

namespace quorvine {
namespace {

// A session with something in every part: a player in a game with an offer,
// a move on its way, the chat read and a line being typed.
TOnlineSession BusySession() {
  TOnlineSession session;
  session.SetIconLimits({1, 2, 3, 4, 5});
  session.SetRankingOrder(QStringLiteral("BilVyher+CerVyher"));
  session.LogIn(QStringLiteral("alice"));
  session.SetGameStart(QStringLiteral("1700000000"));
  session.EnterGame(QStringLiteral("alice-game"), true, QStringLiteral("ZACATEK"));
  session.SetDrawOffered(true);
  session.SetOpponentOffersDraw(true);
  session.SetPendingMove(QStringLiteral("e2e4"));
  session.SetOpponent(QStringLiteral("bob"));
  session.SetChatPosition(QStringLiteral("1700000100"));
  session.ChatLines() << QStringLiteral("bob: hi");
  session.SetChatDraft(QStringLiteral("half a line"));
  return session;
}

TEST(OnlineSession, ALogoutForgetsThePlayerButNotTheServersSettings) {
  TOnlineSession session = BusySession();
  EXPECT_EQ(session.Place(), TOnlinePlace::Game);
  EXPECT_EQ(session.GameStart(), QStringLiteral("1700000000"));  // entering keeps the join's time
  EXPECT_EQ(session.LastSeenMove(), QStringLiteral("ZACATEK"));

  session.LogOut();
  EXPECT_FALSE(session.LoggedIn());
  EXPECT_FALSE(session.InGame());
  EXPECT_EQ(session.Place(), TOnlinePlace::Outside);
  EXPECT_FALSE(session.IAmWhite());
  EXPECT_FALSE(session.DrawOffered());
  EXPECT_FALSE(session.OpponentOffersDraw());
  EXPECT_TRUE(session.PendingMove().isEmpty());
  EXPECT_TRUE(session.Opponent().isEmpty());
  EXPECT_TRUE(session.ChatLines().isEmpty());
  EXPECT_TRUE(session.ChatDraft().isEmpty());
  EXPECT_EQ(session.ChatPosition(), QStringLiteral("0"));
  EXPECT_EQ(session.IconLimits(), (std::array<int, 5>{1, 2, 3, 4, 5}));
  EXPECT_EQ(session.RankingOrder(), QStringLiteral("BilVyher+CerVyher"));
}

TEST(OnlineSession, ALoginStartsClean) {
  TOnlineSession session = BusySession();
  session.LogIn(QStringLiteral("bob"));
  EXPECT_EQ(session.UserName(), QStringLiteral("bob"));
  EXPECT_EQ(session.Place(), TOnlinePlace::Outside);
  EXPECT_FALSE(session.InGame());
  EXPECT_TRUE(session.ChatDraft().isEmpty());
  EXPECT_TRUE(session.PendingMove().isEmpty());
}

TEST(OnlineSession, ACreatedGameIsEnteredUnderItsOwnName) {
  TOnlineSession session;
  session.LogIn(QStringLiteral("alice"));
  session.CreateGame(QStringLiteral("alice"), true, QStringLiteral("1700000000"));
  // The window enters the game it created under the session's own name.
  session.EnterGame(session.GameName(), session.IAmWhite(), QStringLiteral("ZACATEK"));
  EXPECT_EQ(session.GameName(), QStringLiteral("alice"));
  EXPECT_TRUE(session.IAmWhite());
  EXPECT_EQ(session.GameStart(), QStringLiteral("1700000000"));
  EXPECT_EQ(session.LastSeenMove(), QStringLiteral("ZACATEK"));
}

TEST(OnlineSession, AFinishedGameTakesItsExchangeWithIt) {
  TOnlineSession session = BusySession();
  session.ForgetGame();
  EXPECT_TRUE(session.LoggedIn());
  EXPECT_FALSE(session.InGame());
  EXPECT_TRUE(session.PendingMove().isEmpty());
  EXPECT_TRUE(session.LastSeenMove().isEmpty());
  EXPECT_TRUE(session.Opponent().isEmpty());
  EXPECT_TRUE(session.GameStart().isEmpty());
  EXPECT_FALSE(session.OpponentOffersDraw());
  EXPECT_EQ(session.ChatLines().size(), 1);  // the chat is the room's, not the game's

  session.CreateGame(QStringLiteral("next"), false, QStringLiteral("1700000200"));
  EXPECT_EQ(session.GameName(), QStringLiteral("next"));
  EXPECT_FALSE(session.IAmWhite());
  EXPECT_EQ(session.GameStart(), QStringLiteral("1700000200"));
}

}  // namespace
}  // namespace quorvine
