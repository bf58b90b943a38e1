// Two complete clients in one process, each a main window with its own
// server link, play through the shared database: the lobby, a whole game,
// resignation, draws, and games that vanish or break.
#include <cstdlib>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "kit/owner_drawn_list.h"
#include "kit/paint_box.h"
#include "kit/panel.h"
#include "online/game_clock.h"
#include "online/move_code.h"
#include "shell/ui_text_slots.h"
#include "tests/online/online_fixture.h"
#include "tests/support/wait_until.h"

namespace quorvine::testing {
namespace {

// Squares by name: "e2" is 52.

class TwoClientsTest : public OnlineTest {
 protected:
  TwoClientsTest() {
    Bob = Folder.Open(BobDialogs, true);
    BobLink = std::make_unique<TForm2>();
    BobLink->ReadGateway(Folder.FilePath(QStringLiteral("Gateway.dat")));
    Bob->ServerLink = BobLink.get();
    Bob->show();
    Alice = Form.get();
  }
  void SetUp() override {
    ASSERT_TRUE(LoginWithoutTimers(*Alice, QStringLiteral("alice")));
    ASSERT_TRUE(LoginWithoutTimers(*Bob, QStringLiteral("bob")));
    for (TForm1* form : {Alice, Bob.get()}) form->CBAnimate->setChecked(false);
  }
  ~TwoClientsTest() override {
    if (Bob) Bob->ServerLink = nullptr;
    BobLink.reset();
  }

  // A third player with a link of its own, logged in (registered) in the
  // room where Alice is.
  std::unique_ptr<TForm2> Player(const QString& name) {
    auto link = std::make_unique<TForm2>();
    link->ReadGateway(Folder.FilePath(QStringLiteral("Gateway.dat")));
    EXPECT_TRUE(link->ReadServerMode());
    const QString room = QString::fromStdString(Db->Value("SELECT Kde FROM Players WHERE Jmeno='alice'"));
    EXPECT_TRUE(LogIn(*link, name, QStringLiteral("secret"), room, true));
    return link;
  }

  // Alice creates a game with the colour given, Bob joins it, and Alice's
  // refresh brings her to the board.
  [[nodiscard]] ::testing::AssertionResult StartGame(bool aliceWhite) {
    Alice->CBBil->setChecked(aliceWhite);
    Alice->Button3Click();
    if (Alice->Session().GameName() != QStringLiteral("alice"))
      return ::testing::AssertionFailure() << "no game created";
    Bob->Button7Click();
    if (Bob->Session().GameName() != QStringLiteral("alice"))
      return ::testing::AssertionFailure() << "the game not joined";
    Alice->TRefreshTimer();
    if (Alice->POnline->isVisible() || Bob->POnline->isVisible()) {
      return ::testing::AssertionFailure() << "not both players at the board";
    }
    return ::testing::AssertionSuccess();
  }

  void Press(TForm1& form, int square) { PressSquare(form, square); }
  // Plays a move on the board of the side to move and lets the other
  // client's refresh bring it over.
  [[nodiscard]] ::testing::AssertionResult Play(const char* from, const char* to) {
    return PlayOnTheBoardToMove(*Alice, *Bob, from, to);
  }

  std::string Counters(const char* name) {
    return Db->Value(
        "SELECT CONCAT_WS(',',BilVyher,CerVyher,BilProher,CerProher,Remiz,Stav) FROM Players WHERE Jmeno=?",
        {std::string(name)});
  }
  long long Games() { return Db->Count("SELECT COUNT(*) FROM Hry"); }
  QStringList MoveList(const TForm1& form) {
    QStringList lines;
    for (int i = 0; i < form.LBTrns->count(); ++i) lines << form.LBTrns->item(i)->text();
    return lines;
  }

  TForm1* Alice = nullptr;
  TScriptedDialogs BobDialogs;
  std::unique_ptr<TForm1> Bob;
  std::unique_ptr<TForm2> BobLink;
};

TEST_F(TwoClientsTest, AWholeGameToMateIsPlayedOnBothBoardsAndCountedOnce) {
  Alice->TRefreshTimer();
  EXPECT_EQ(Alice->LBUziv->count(), 2);  // both in the room
  ASSERT_TRUE(StartGame(true));
  EXPECT_TRUE(Alice->Session().IAmWhite());
  EXPECT_FALSE(Bob->Session().IAmWhite());
  EXPECT_TRUE(Alice->PB->isEnabled());
  EXPECT_FALSE(Bob->PB->isEnabled());
  EXPECT_EQ(Db->Value("SELECT CONCAT(Stav,Kde) FROM Players WHERE Jmeno='bob'"), "hrajealice");

  ASSERT_TRUE(Play("e2", "e4"));
  EXPECT_EQ(Db->Value("SELECT Tah FROM Hry"), "5236");
  ASSERT_TRUE(Play("e7", "e5"));
  EXPECT_EQ(Db->Value("SELECT Tah FROM Hry"), "1228");
  ASSERT_TRUE(Play("f1", "c4"));
  ASSERT_TRUE(Play("b8", "c6"));
  EXPECT_EQ(Db->Value("SELECT Tah FROM Hry"), "118");  // read back as b8-c6
  ASSERT_TRUE(Play("d1", "h5"));
  ASSERT_TRUE(Play("g8", "f6"));
  EXPECT_EQ(MoveList(*Alice), MoveList(*Bob));
  EXPECT_EQ(Alice->Game().Board().PositionKey, Bob->Game().Board().PositionKey);

  Dialogs.Inputs.push_back(QStringLiteral("alice-game"));
  BobDialogs.Inputs.push_back(QStringLiteral("bob-game"));
  // While each board tells the result, the mate stands on it and in its list.
  QStringList listedAtResult[2];
  Dialogs.WhileMessageShows = [&] {
    listedAtResult[0] = MoveList(*Alice);
    EXPECT_TRUE(Alice->PB->isVisible() && Alice->POnline->isHidden());
  };
  BobDialogs.WhileMessageShows = [&] {
    listedAtResult[1] = MoveList(*Bob);
    EXPECT_TRUE(Bob->PB->isVisible() && Bob->POnline->isHidden());
    EXPECT_EQ(Bob->Game().Board().SquarePiece[Sq("f7")], Queen);
  };
  ASSERT_TRUE(Play("h5", "f7"));  // mate

  EXPECT_EQ(Counters("alice"), "1,0,0,0,0,online");
  EXPECT_EQ(Counters("bob"), "0,0,0,1,0,online");
  EXPECT_EQ(Games(), 0);
  EXPECT_EQ(MoveList(*Alice), MoveList(*Bob));
  EXPECT_EQ(MoveList(*Alice).last(), QStringLiteral("4  Dxf7"));  // the test language is not "Česky"
  for (const QStringList& listed : listedAtResult) EXPECT_EQ(listed, MoveList(*Alice));
  EXPECT_EQ(Folder.Read(QStringLiteral("Replays/alice-game.gam")), Folder.Read(QStringLiteral("Replays/bob-game.gam")));
  // Each board stays with the final position and its result until its
  // player closes it; the chat of the game's room stays beside it.
  for (TForm1* form : {Alice, Bob.get()}) {
    EXPECT_TRUE(form->Session().GameName().isEmpty());
    form->TRefreshTimer();
    EXPECT_TRUE(form->POnline->isHidden());
    EXPECT_TRUE(form->PChat->isVisible());
    EXPECT_EQ(form->CBMistnost->currentText(), QStringLiteral("alice"));
    EXPECT_EQ(form->Game().LastTo(), Sq("f7"));
    EXPECT_EQ(form->LInf->text(), form->UiText(WinnerLeadSlot) + form->UiText(WhiteSideSlot));
    EXPECT_TRUE(form->BZavrit->isVisible());
    EXPECT_FALSE(form->BVzdat->isVisible());
    EXPECT_FALSE(form->BRemis->isVisible());
    form->BZavritClick();
    EXPECT_TRUE(form->POnline->isVisible());
    EXPECT_NE(form->CBMistnost->currentText(), QStringLiteral("alice"));
  }
  ASSERT_FALSE(Dialogs.Messages.empty());
  EXPECT_EQ(Dialogs.Messages[0].Text, BobDialogs.Messages[0].Text);  // the same winner on both

  // Back in the lobby, each player may export the game, both players named.
  for (auto [form, dialogs] : {std::pair{Alice, &Dialogs}, std::pair{Bob.get(), &BobDialogs}}) {
    ASSERT_TRUE(form->BPgnLobby->isVisible());
    const QString file = form->Session().UserName() + QStringLiteral(".pgn");
    dialogs->SavePaths.push_back(Folder.FilePath(file));
    form->BPgnLobby->click();
    const QString pgn = QString::fromUtf8(Folder.Read(file));
    EXPECT_TRUE(pgn.startsWith(QStringLiteral("[Event \"Quorvine online game alice\"]\n"))) << pgn.toStdString();
    EXPECT_TRUE(pgn.contains(QStringLiteral("[White \"alice\"]\n[Black \"bob\"]\n[Result \"1-0\"]\n")))
        << pgn.toStdString();
    EXPECT_TRUE(pgn.endsWith(QStringLiteral("4. Qxf7# 1-0\n"))) << pgn.toStdString();
  }

  // Ending the same game again writes nothing.
  EXPECT_NE(Link->Protocol().EndGame("alice", 1, true, TGameEnd::Moved), TOutcome::Done);
  EXPECT_EQ(Counters("alice"), "1,0,0,0,0,online");
}

// On a secure server a game may have a clock: the lobby shows its time
// control, both boards show both clocks with the side to move's running,
// and a player whose time runs out loses on both boards, once: the late
// mover's own board ends it, and the opponent's next refresh too.
TEST_F(TwoClientsTest, BothBoardsShowBothClocksAndAGameLostOnTimeEndsOnBoth) {
  if (!SecureRun()) {
    EXPECT_TRUE(Alice->CBTempo->isHidden());  // an open server keeps no clock
    return;
  }
  ASSERT_FALSE(Alice->CBTempo->isHidden());
  Alice->CBTempo->setCurrentIndex(3);
  const QString control = Alice->UiText(TimeControlSlot).arg(5).arg(3);
  EXPECT_EQ(Alice->CBTempo->currentText(), control);
  Alice->CBBil->setChecked(true);
  Alice->Button3Click();
  Bob->TRefreshTimer();
  ASSERT_EQ(Bob->LBHry->count(), 1);
  EXPECT_TRUE(Bob->LBHry->item(0)->text().endsWith(QStringLiteral("  5+3")));
  Bob->Button7Click();
  Alice->TRefreshTimer();
  ASSERT_TRUE(Alice->POnline->isHidden() && Bob->POnline->isHidden());
  for (TForm1* form : {Alice, Bob.get()}) {
    ASSERT_TRUE(form->Session().Clock().Shown());
    EXPECT_FALSE(form->LClockWhite->isHidden());
    EXPECT_FALSE(form->LClockBlack->isHidden());
    EXPECT_TRUE(form->Session().Clock().Runs(true));
    // 5 minutes and the first move's 3 s, a second at most gone.
    EXPECT_GE(form->LClockBlack->text().right(4), QStringLiteral("5:02"));
    EXPECT_TRUE(form->LClockBlack->text().startsWith(QStringLiteral(" ") + form->UiText(ProfileBlackSlot)));
    EXPECT_GT(form->LClockWhite->geometry().bottom(), 0);
    EXPECT_LT(form->LClockBlack->geometry().bottom(), form->LBTrns->geometry().top());
  }
  ASSERT_TRUE(Play("e2", "e4"));
  for (TForm1* form : {Alice, Bob.get()}) EXPECT_TRUE(form->Session().Clock().Runs(false));

  // Black's time runs out; Bob's move comes too late.
  Db->Run("UPDATE Partie SET Razitko = Razitko - INTERVAL 6 MINUTE");
  Dialogs.Messages.clear();
  BobDialogs.Messages.clear();
  Press(*Bob, Sq("e7"));
  Press(*Bob, Sq("e5"));
  const QString told = Bob->UiText(OutOfTimeSlot).arg(Bob->UiText(ProfileBlackSlot)) + u'\n' +
                       Bob->UiText(WinnerLeadSlot) + Bob->UiText(WhiteSideSlot);
  ASSERT_EQ(BobDialogs.Messages.size(), 1u);
  EXPECT_EQ(BobDialogs.Messages[0].Text, told);
  EXPECT_EQ(Db->Value("SELECT Tah FROM Hry"), "5236");  // the late move was refused
  Alice->TRefreshTimer();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, told);
  EXPECT_EQ(Counters("alice"), "1,0,0,0,0,online");
  EXPECT_EQ(Counters("bob"), "0,0,0,1,0,online");
  for (TForm1* form : {Alice, Bob.get()}) {
    EXPECT_TRUE(form->Session().GameName().isEmpty());
    // The board stays until closed, its clocks stopped as the server left them.
    EXPECT_TRUE(form->Session().Clock().Shown());
    EXPECT_FALSE(form->Session().Clock().Runs(true) || form->Session().Clock().Runs(false));
    EXPECT_TRUE(form->LClockBlack->text().endsWith(QStringLiteral("0:00")));
    EXPECT_TRUE(form->POnline->isHidden());
    form->BZavritClick();
    EXPECT_FALSE(form->POnline->isHidden());
    EXPECT_FALSE(form->Session().Clock().Shown());
  }
}

// A timed game ended by a mate: while the result is told and after it,
// both boards show the clocks the server stopped at the mate, alike, none
// of them running, and no button of a running game.
TEST_F(TwoClientsTest, AFinishedTimedGameShowsTheServersStoppedClocksAndNoGameButtons) {
  if (!SecureRun()) GTEST_SKIP() << "an open server keeps no clock";
  Alice->CBTempo->setCurrentIndex(3);
  Alice->CBBil->setChecked(true);
  Alice->Button3Click();
  Bob->TRefreshTimer();
  Bob->LBHry->setCurrentRow(0);
  Bob->Button7Click();
  Alice->TRefreshTimer();
  for (const auto& [from, to] :
       {std::pair{"e2", "e4"}, {"e7", "e5"}, {"f1", "c4"}, {"b8", "c6"}, {"d1", "h5"}, {"g8", "f6"}})
    ASSERT_TRUE(Play(from, to));
  // White thought 20 s longer than the boards have seen.
  Db->Run("UPDATE Partie SET Razitko = Razitko - INTERVAL 20 SECOND");
  // Without the server's referee the server learns of the mate only from
  // the mover's end of the game a moment later, while black's clock runs:
  // there the boards agree to a second.
  const bool refereed = Db->Value("SELECT Hodnota FROM Promenne WHERE Nazev='Rozhodci'") == "server";
  const auto seconds = [](const QString& shown) {
    long long total = 0;
    for (const QString& part : shown.split(QLatin1Char(' '), Qt::SkipEmptyParts).last().split(QLatin1Char(':'))) {
      total = total * 60 + part.toLongLong();
    }
    return total;
  };
  const auto agree = [&](const QString& a, const QString& b) {
    return refereed ? a == b : std::abs(seconds(a) - seconds(b)) <= 1;
  };
  const auto check = [&](TForm1& form, const char* when) {
    const std::string white = Db->Value("SELECT IF(ABily=1,ZbyvaA,ZbyvaB) FROM Partie");
    const std::string black = Db->Value("SELECT IF(ABily=1,ZbyvaB,ZbyvaA) FROM Partie");
    if (white.empty()) return;  // the row is gone: the test below compares the boards
    for (const auto& [label, left] : {std::pair{form.LClockWhite, white}, {form.LClockBlack, black}}) {
      EXPECT_TRUE(label->isVisible()) << when;
      EXPECT_TRUE(agree(label->text().split(QLatin1Char(' '), Qt::SkipEmptyParts).last(),
                        QString::fromStdString(TGameClock::Text(std::stoll(left)))))
          << when << " " << label->text().toStdString() << " " << left;
      EXPECT_FALSE(label->styleSheet().contains(QStringLiteral("bold"))) << when;
    }
  };
  Dialogs.WhileMessageShows = [&] { check(*Alice, "Alice's result box"); };
  BobDialogs.WhileMessageShows = [&] { check(*Bob, "Bob's result box"); };
  ASSERT_TRUE(Play("h5", "f7"));  // mate
  ASSERT_TRUE(Alice->Game().GameOver() && Bob->Game().GameOver());
  for (TForm1* form : {Alice, Bob.get()}) {
    form->TRefreshTimer();
    EXPECT_FALSE(form->BVzdat->isVisible());
    EXPECT_FALSE(form->BRemis->isVisible());
    EXPECT_TRUE(form->BZavrit->isVisible());
    for (QLabel* label : {form->LClockWhite, form->LClockBlack}) {
      EXPECT_TRUE(label->isVisible());
      EXPECT_FALSE(label->styleSheet().contains(QStringLiteral("bold")));
    }
  }
  EXPECT_TRUE(agree(Alice->LClockWhite->text(), Bob->LClockWhite->text()))
      << Alice->LClockWhite->text().toStdString() << " " << Bob->LClockWhite->text().toStdString();
  EXPECT_TRUE(agree(Alice->LClockBlack->text(), Bob->LClockBlack->text()))
      << Alice->LClockBlack->text().toStdString() << " " << Bob->LClockBlack->text().toStdString();
  // Pressing the draw button of the finished game (were it shown) changes nothing.
  Alice->BRemisClick();
  EXPECT_EQ(Alice->BRemis->text(), Alice->UiText(DrawCaptionSlot));
  // Closed, the board's clocks go with it; the next game starts with its own.
  for (TForm1* form : {Alice, Bob.get()}) {
    form->BZavritClick();
    EXPECT_FALSE(form->Session().Clock().Shown());
  }
  Alice->CBTempo->setCurrentIndex(0);
  ASSERT_TRUE(StartGame(true));
  for (TForm1* form : {Alice, Bob.get()}) {
    EXPECT_TRUE(form->BVzdat->isVisible());
    EXPECT_TRUE(form->BRemis->isVisible());
    EXPECT_FALSE(form->BZavrit->isVisible());
    EXPECT_FALSE(form->LClockWhite->isVisible());
  }
}

// A program that dies mid-game (no logout, no sign of life) is let go by
// the housekeeping after 10 minutes; the opponent's next refresh ends the
// game there.
TEST_F(TwoClientsTest, AnAbandonedGameEndsForTheOpponentByTheHousekeepingRule) {
  ASSERT_TRUE(StartGame(true));
  ASSERT_TRUE(Play("e2", "e4"));
  Bob->ServerLink = nullptr;
  Bob.reset();
  BobLink.reset();
  Db->Run("UPDATE Players SET PoslCas = CURRENT_TIMESTAMP - INTERVAL 9 MINUTE WHERE Jmeno='bob'");
  RunHousekeeping();
  Alice->TRefreshTimer();
  EXPECT_EQ(Alice->Session().GameName(), QStringLiteral("alice"));  // not yet: Bob may be back
  Db->Run("UPDATE Players SET PoslCas = CURRENT_TIMESTAMP - INTERVAL 601 SECOND WHERE Jmeno='bob'");
  RunHousekeeping();
  Dialogs.Messages.clear();
  Alice->TRefreshTimer();
  EXPECT_TRUE(Alice->Session().GameName().isEmpty());
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, Alice->UiText(GameVanishedSlot));
  EXPECT_EQ(Counters("alice"), "0,0,0,0,0,online");
  EXPECT_TRUE(Alice->POnline->isVisible());
}

// A resignation is this board's move: on the opponent's turn the player is
// told so and nothing is asked or sent; on one's own turn it is confirmed
// first (the default answer, No, sends nothing).
TEST_F(TwoClientsTest, ResignationCountsOnlyOnTheResignersTurn) {
  ASSERT_TRUE(StartGame(false));  // Bob has white and is to move
  Alice->BVzdatClick(Alice->BVzdat);
  EXPECT_FALSE(Alice->Game().GameOver());
  EXPECT_EQ(Db->Value("SELECT Tah FROM Hry"), "ZACATEK");
  EXPECT_TRUE(Dialogs.Questions.empty());
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, Alice->UiText(ResignOnOwnTurnSlot));
  Bob->BVzdatClick(Bob->BVzdat);  // not confirmed
  EXPECT_EQ(BobDialogs.Questions.size(), 1u);
  EXPECT_FALSE(Bob->Game().GameOver());
  EXPECT_EQ(Db->Value("SELECT Tah FROM Hry"), "ZACATEK");
  BobDialogs.Answers = {true};
  Bob->BVzdatClick(Bob->BVzdat);
  EXPECT_EQ(Db->Value("SELECT CONCAT(Tah,ANaTahu) FROM Hry"), "Vzdat1");
  EXPECT_EQ(Counters("bob"), "0,0,1,0,0,online");
  EXPECT_EQ(Counters("alice"), "0,1,0,0,0,online");
  Alice->TRefreshTimer();
  EXPECT_TRUE(Alice->Session().GameName().isEmpty());
  EXPECT_EQ(Games(), 0);
  EXPECT_EQ(Counters("alice"), "0,1,0,0,0,online");
}

TEST_F(TwoClientsTest, AnOfferedDrawIsAcceptedInTurnOrDeclinedByMoving) {
  ASSERT_TRUE(StartGame(true));
  ASSERT_TRUE(Play("e2", "e4"));
  Alice->BRemisClick();  // offered while Bob is to move
  EXPECT_TRUE(Alice->Session().DrawOffered());
  Bob->TRefreshTimer();
  EXPECT_TRUE(Bob->Session().OpponentOffersDraw());
  ASSERT_TRUE(Play("e7", "e5"));  // declined
  EXPECT_FALSE(Bob->Session().OpponentOffersDraw());
  EXPECT_FALSE(Alice->Session().DrawOffered());
  Alice->TRefreshTimer();
  EXPECT_FALSE(Alice->Session().OpponentOffersDraw());

  ASSERT_TRUE(Play("g1", "f3"));
  Alice->BRemisClick();
  Bob->TRefreshTimer();
  ASSERT_TRUE(Bob->Session().OpponentOffersDraw());
  Bob->BRemisClick();  // accepted on Bob's turn
  EXPECT_EQ(Counters("alice"), "0,0,0,0,1,online");
  EXPECT_EQ(Counters("bob"), "0,0,0,0,1,online");
  Alice->TRefreshTimer();
  EXPECT_EQ(Games(), 0);
  EXPECT_EQ(Counters("alice"), "0,0,0,0,1,online");
  for (TForm1* form : {Alice, Bob.get()}) {
    EXPECT_TRUE(form->Session().GameName().isEmpty());
    form->BZavritClick();
    EXPECT_TRUE(form->POnline->isVisible());
  }
  EXPECT_EQ(Dialogs.Messages.back().Text, BobDialogs.Messages.back().Text);  // the draw on both
}

TEST_F(TwoClientsTest, AnOfferShowsOnEitherTurnAndTheOffererSeesItIsOut) {
  ASSERT_TRUE(StartGame(true));
  Alice->BRemisClick();  // on her own turn, before her move
  EXPECT_EQ(Alice->BRemis->text(), Alice->UiText(DrawOfferOutSlot));
  EXPECT_TRUE(Alice->BRemis->styleSheet().isEmpty());
  Bob->TRefreshTimer();  // Bob waits for her move
  EXPECT_TRUE(Bob->Session().OpponentOffersDraw());
  EXPECT_FALSE(Bob->BRemis->styleSheet().isEmpty());
  EXPECT_EQ(Bob->BRemis->toolTip(), Bob->UiText(DrawOfferedSlot));
  ASSERT_TRUE(Play("e2", "e4"));  // her move keeps her offer
  EXPECT_TRUE(Bob->Session().OpponentOffersDraw());
  Bob->BRemisClick();  // taken on his turn
  Alice->TRefreshTimer();
  EXPECT_EQ(Counters("alice"), "0,0,0,0,1,online");
  EXPECT_EQ(Counters("bob"), "0,0,0,0,1,online");
  EXPECT_EQ(Games(), 0);
  // Nothing of the offers stays on the button, after the game nor in the next.
  for (TForm1* form : {Alice, Bob.get()}) form->BZavritClick();
  ASSERT_TRUE(StartGame(true));
  for (TForm1* form : {Alice, Bob.get()}) {
    EXPECT_TRUE(form->BRemis->styleSheet().isEmpty());
    EXPECT_TRUE(form->BRemis->toolTip().isEmpty());
    EXPECT_EQ(form->BRemis->text(), form->UiText(DrawCaptionSlot));
  }
}

// Both press "Remíza" before either board shows the other's offer: the
// second press takes the first offer, on the second presser's turn at once,
// otherwise with the first presser's next refresh.
TEST_F(TwoClientsTest, TwoOffersCrossingMakeADraw) {
  for (const bool secondOnTurn : {true, false}) {
    SCOPED_TRACE(secondOnTurn ? "the second press on its turn" : "the second press waiting");
    const std::string draws = secondOnTurn ? "1" : "2";
    ASSERT_TRUE(StartGame(true));
    ASSERT_TRUE(Play("e2", "e4"));  // Bob to move
    TForm1& first = secondOnTurn ? *Alice : *Bob;
    TForm1& second = secondOnTurn ? *Bob : *Alice;
    first.BRemisClick();
    second.BRemisClick();
    first.TRefreshTimer();
    second.TRefreshTimer();
    for (TForm1* form : {Alice, Bob.get()}) {
      EXPECT_TRUE(form->Session().GameName().isEmpty());
      form->BZavritClick();  // the finished board is left for the lobby
      EXPECT_TRUE(form->POnline->isVisible());
      EXPECT_TRUE(form->BRemis->styleSheet().isEmpty());
    }
    EXPECT_EQ(Games(), 0);
    EXPECT_EQ(Counters("alice"), "0,0,0,0," + draws + ",online");
    EXPECT_EQ(Counters("bob"), "0,0,0,0," + draws + ",online");
    ASSERT_FALSE(Dialogs.Messages.empty());
    ASSERT_FALSE(BobDialogs.Messages.empty());
    EXPECT_EQ(Dialogs.Messages.back().Text, Alice->UiText(DrawnGameSlot));
    EXPECT_EQ(BobDialogs.Messages.back().Text, Bob->UiText(DrawnGameSlot));
  }
}

// A logout in the middle of a game: online play can be entered again at
// once, and nothing of the player's (the typed line, the last move's frame)
// is left for the next game or player.
TEST_F(TwoClientsTest, ALogoutLeavesOnlinePlayOpenAndNothingOfThePlayer) {
  ASSERT_TRUE(StartGame(true));
  ASSERT_TRUE(Play("e2", "e4"));
  Alice->EChat->setText(QStringLiteral("half a line"));
  Alice->BOdhlClick();
  EXPECT_TRUE(Alice->Session().UserName().isEmpty());
  EXPECT_TRUE(Alice->PMenu->isVisible());
  EXPECT_TRUE(Alice->Button1->isVisible());
  EXPECT_TRUE(Alice->EChat->text().isEmpty());
  Alice->Button13Click();
  Alice->Image7Click(Alice->Image5);  // white against the computer
  EXPECT_LT(Alice->Game().LastFrom(), 0);
  EXPECT_LT(Alice->Game().LastTo(), 0);
}

// The room box shows a game's name from its start, wherever the program
// sets it: at the game's board on both sides, and back in the lobby.
TEST_F(TwoClientsTest, TheRoomBoxShowsTheStartOfALongName) {
  const QString game = QStringLiteral("Bohdan Maximilian");
  Alice->EHraJmeno->setText(game);
  Alice->Button3Click();
  ASSERT_EQ(Alice->Session().GameName(), game);
  Bob->Button7Click();
  Alice->TRefreshTimer();
  for (TForm1* form : {Alice, Bob.get()}) {
    SCOPED_TRACE(form->Session().UserName().toStdString());
    ASSERT_TRUE(form->Session().InGame());
    ASSERT_EQ(form->CBMistnost->currentText(), game);
    // The line keeps its cursor, and so its view, at the first letter.
    EXPECT_EQ(form->CBMistnost->lineEdit()->cursorPosition(), 0);
  }
  const bool aliceToMove = Alice->PB->isEnabled();
  TForm1& mover = aliceToMove ? *Alice : *Bob;
  (aliceToMove ? Dialogs : BobDialogs).Answers = {true};
  mover.BVzdatClick(mover.BVzdat);
  mover.BZavritClick();
  ASSERT_TRUE(mover.POnline->isVisible());
  EXPECT_EQ(mover.CBMistnost->lineEdit()->cursorPosition(), 0);
}

// The lobby says that a created game waits, until it is joined.
TEST_F(TwoClientsTest, ACreatedGameShowsThatItWaitsUntilJoined) {
  EXPECT_FALSE(Alice->LWaiting->isVisible());
  Alice->Button3Click();
  EXPECT_TRUE(Alice->LWaiting->isVisible());
  EXPECT_EQ(Alice->LWaiting->text(), Alice->UiText(WaitingForOpponentSlot));
  Bob->Button7Click();
  Alice->TRefreshTimer();
  ASSERT_FALSE(Alice->POnline->isVisible());
  // The game's chat lies beside the board, not where the lobby's was.
  const QRect board(Alice->Panel1->mapTo(Alice, Alice->PB->pos()), Alice->PB->size());
  EXPECT_FALSE(Alice->PChat->geometry().intersects(board));
  Dialogs.Answers = {true};
  Alice->BVzdatClick(Alice->BVzdat);
  Bob->TRefreshTimer();
  Alice->BZavritClick();
  EXPECT_TRUE(Alice->POnline->isVisible());
  EXPECT_FALSE(Alice->LWaiting->isVisible());
}

// The window closed while the refresh shows the end of a game: no box (the
// save prompt) follows, the player is logged out, and once the refresh is
// done the window closes for good.
TEST_F(TwoClientsTest, ClosingWhileTheRefreshShowsABoxEndsWithoutFurtherBoxes) {
  ASSERT_TRUE(StartGame(true));
  ASSERT_TRUE(Play("e2", "e4"));
  BobDialogs.Answers = {true};
  Bob->BVzdatClick(Bob->BVzdat);
  bool closed = false;
  Alice->OnClosed = [&closed] { closed = true; };
  Dialogs.Inputs.push_back(QStringLiteral("alice-game"));  // the save prompt's answer, if it were asked
  Dialogs.WhileMessageShows = [this] { Alice->close(); };
  Alice->TRefreshTimer();
  ASSERT_EQ(Dialogs.Messages.size(), 1U);
  EXPECT_EQ(Dialogs.Inputs.size(), 1U);  // not asked
  EXPECT_TRUE(WaitUntil([&] { return closed; }, std::chrono::seconds(5), "the window closes"));
  EXPECT_FALSE(Alice->isVisible());
  EXPECT_EQ(Counters("alice"), "1,0,0,0,0,offline");
}

// A move the secure server does not take on the player's turn (here a draw
// taken that the server no longer holds offered, as a server whose view of
// the game differs would answer) ends the game on that board: the refusal
// is told, the game removed and nothing counted; the other board finds the
// game gone.
TEST_F(TwoClientsTest, AMoveTheServerRefusesEndsTheGameWithoutAResult) {
  if (!SecureRun()) GTEST_SKIP() << "an open server takes every move on the player's turn";
  ASSERT_TRUE(StartGame(true));
  ASSERT_TRUE(Play("e2", "e4"));
  Alice->BRemisClick();
  Bob->TRefreshTimer();
  ASSERT_TRUE(Bob->Session().OpponentOffersDraw());
  Db->Run("UPDATE Partie SET NabidkaOd = NULL");
  Bob->BRemisClick();
  ASSERT_FALSE(BobDialogs.Messages.empty());
  EXPECT_EQ(BobDialogs.Messages.back().Text, Bob->UiText(MoveRefusedSlot).arg(QStringLiteral("Remiza")));
  EXPECT_EQ(BobDialogs.Messages.size(), 1U);  // no result besides
  EXPECT_TRUE(Bob->Session().GameName().isEmpty());
  EXPECT_TRUE(Bob->POnline->isVisible());
  EXPECT_EQ(Games(), 0);
  Alice->TRefreshTimer();
  EXPECT_TRUE(Alice->Session().GameName().isEmpty());
  EXPECT_EQ(Counters("alice"), "0,0,0,0,0,online");
  EXPECT_EQ(Counters("bob"), "0,0,0,0,0,online");
}

TEST_F(TwoClientsTest, ADrawByRepetitionOnOneBoardIsSentAndReachedOnTheOther) {
  ASSERT_TRUE(StartGame(true));
  // The start position stands for the third time after Bob's twelfth move.
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(Play("g1", "f3"));
    ASSERT_TRUE(Play("g8", "f6"));
    ASSERT_TRUE(Play("f3", "g1"));
    ASSERT_TRUE(Play("f6", "g8"));
  }
  EXPECT_EQ(Counters("alice"), "0,0,0,0,1,online");
  EXPECT_EQ(Counters("bob"), "0,0,0,0,1,online");
  EXPECT_EQ(Games(), 0);
  EXPECT_EQ(MoveList(*Alice), MoveList(*Bob));
  EXPECT_TRUE(Alice->Session().GameName().isEmpty());
  EXPECT_TRUE(Bob->Session().GameName().isEmpty());
}

TEST_F(TwoClientsTest, AnOpponentWhoLogsOutOrAVanishedRowSendsThePlayerBackToTheLobby) {
  ASSERT_TRUE(StartGame(true));
  ASSERT_TRUE(Play("e2", "e4"));
  Bob->BOdhlClick();
  EXPECT_EQ(Counters("bob"), "0,0,0,1,0,offline");  // his abandoned game is his loss
  Alice->TRefreshTimer();
  EXPECT_TRUE(Alice->Session().GameName().isEmpty());
  EXPECT_TRUE(Alice->POnline->isVisible());
  EXPECT_EQ(Counters("alice"), "0,0,0,0,0,online");
  ASSERT_FALSE(Dialogs.Messages.empty());
  EXPECT_EQ(Dialogs.Messages.back().Text, Alice->UiText(GameVanishedSlot));

  ASSERT_TRUE(LoginWithoutTimers(*Bob, QStringLiteral("bob")));
  ASSERT_TRUE(StartGame(true));
  Db->Run("DELETE FROM Hry");
  for (TForm1* form : {Alice, Bob.get()}) {
    form->TRefreshTimer();
    EXPECT_TRUE(form->Session().GameName().isEmpty());
    EXPECT_TRUE(form->POnline->isVisible());
  }
  EXPECT_EQ(Counters("alice"), "0,0,0,0,0,online");
  EXPECT_EQ(Counters("bob"), "0,0,0,1,0,online");
  // Back "online", both can play again.
  ASSERT_TRUE(StartGame(true));
}

TEST_F(TwoClientsTest, AMoveTextThatIsNoLegalMoveEndsTheGameWithoutAResult) {
  ASSERT_TRUE(StartGame(true));
  Db->Run("UPDATE Hry SET Tah='6364', ANaTahu=0");
  Bob->TRefreshTimer();
  EXPECT_TRUE(Bob->Session().GameName().isEmpty());
  EXPECT_TRUE(BobDialogs.Messages.back().Text.contains("6364"));
  EXPECT_EQ(Games(), 0);
  EXPECT_EQ(Counters("bob"), "0,0,0,0,0,online");
}

TEST_F(TwoClientsTest, ListsReservedGamesAndTheRaceOfTwoJoiners) {
  const std::unique_ptr<TForm2> carolLink = Player(QStringLiteral("carol"));
  // A game reserved for Carol is hers alone to see.
  Alice->TRefreshTimer();
  const QList<QListWidgetItem*> carol = Alice->LBUziv->findItems(QStringLiteral("carol"), Qt::MatchExactly);
  ASSERT_EQ(carol.size(), 1);
  Alice->LBUziv->setCurrentItem(carol[0]);
  Alice->LBUzivMouseDown();
  EXPECT_EQ(Alice->EBJmeno->text(), QStringLiteral("carol"));
  Alice->Button3Click();
  EXPECT_TRUE(BobLink->Protocol().OpenGames().Value.empty());
  EXPECT_EQ(carolLink->Protocol().OpenGames().Value.size(), 1u);
  EXPECT_TRUE(Link->Protocol().OpenGames().Value.empty());
  // Inviting oneself does nothing.
  Alice->EBJmeno->setText(QStringLiteral("alice"));
  Alice->Session().ForgetGame();
  Alice->Button3Click();
  EXPECT_TRUE(Alice->Session().GameName().isEmpty());

  // A new game of the same name replaces the reserved one; open to anybody.
  Alice->EBJmeno->setText(Alice->UiText(AnyOpponentSlot));
  Alice->Button3Click();
  EXPECT_EQ(Alice->Session().GameName(), QStringLiteral("alice"));
  EXPECT_EQ(Db->Value("SELECT CONCAT('[',BJmeno,']') FROM Hry"), "[]");
  Bob->TRefreshTimer();
  ASSERT_EQ(Bob->LBHry->count(), 1);
  EXPECT_EQ(Bob->LBHry->item(0)->text(), QString(QChar(1)) + QStringLiteral("alice") + QChar(5));

  // Bob joins first; Carol's join loses and leaves her "online".
  EXPECT_EQ(BobLink->Protocol().JoinGame("alice"), TOutcome::Done);
  EXPECT_EQ(carolLink->Protocol().JoinGame("alice"), TOutcome::Refused);
  EXPECT_EQ(Db->Value("SELECT Stav FROM Players WHERE Jmeno='carol'"), "online");
  EXPECT_EQ(Db->Value("SELECT CONCAT(Stav,BJmeno) FROM Hry"), "hrajebob");
  EXPECT_EQ(Counters("alice"), "0,0,0,0,0,hraje");
  EXPECT_EQ(Counters("bob"), "0,0,0,0,0,hraje");
}

TEST_F(TwoClientsTest, AMoveWhoseStatementFailedIsWrittenOnceTheLinkIsBack) {
  ASSERT_TRUE(StartGame(true));
  // Alice's connection dies just before her move.
  ASSERT_TRUE(KillConnection(*Db, *Link));
  Press(*Alice, Sq("e2"));
  Press(*Alice, Sq("e4"));
  EXPECT_EQ(Db->Value("SELECT CONCAT(Tah,ANaTahu) FROM Hry"), "52360");
  // Her own refresh does not take the row for Bob's reply.
  Alice->TRefreshTimer();
  EXPECT_FALSE(Alice->Game().GameOver());
  EXPECT_EQ(Alice->Game().Board().GamePly, 1);
  Bob->TRefreshTimer();
  EXPECT_EQ(Bob->Game().Board().GamePly, 1);
  EXPECT_TRUE(Bob->PB->isEnabled());
  // Bob's reply fails the same way and still arrives.
  ASSERT_TRUE(KillConnection(*Db, *BobLink));
  Press(*Bob, Sq("e7"));
  Press(*Bob, Sq("e5"));
  Alice->TRefreshTimer();
  EXPECT_EQ(MoveList(*Alice), MoveList(*Bob));
  EXPECT_EQ(Alice->Game().Board().PositionKey, Bob->Game().Board().PositionKey);
  EXPECT_TRUE(Alice->PB->isEnabled());
  EXPECT_TRUE(BobDialogs.Messages.empty());
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(TwoClientsTest, AMoveIsWrittenOnlyWhereTheRowShowsItIsNotThereYet) {
  // DeliverMove after a try whose answer was lost: the row tells whether
  // that try got through.
  struct TCase {
    const char* What;
    const char* Tah;
    int Turn;  // ANaTahu; alice created the game
    TMoveDelivery Result;
    const char* RowAfter;
  };
  const std::vector<TCase> cases = {
      {"not there yet", "ZACATEK", 1, TMoveDelivery::Written, "52360"},
      {"there already", "5236", 0, TMoveDelivery::Written, "52360"},
      {"there and answered", "1228", 1, TMoveDelivery::Written, "12281"},
      {"somebody else's move on the opponent's turn", "1430", 0, TMoveDelivery::Refused, "14300"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    Db->Run("DELETE FROM Hry");
    Db->Run(R"(INSERT INTO Hry VALUES ("g","hraje","alice",?,"bob",?,CURRENT_TIMESTAMP))",
            {std::int64_t{c.Turn}, std::string(c.Tah)});
    EXPECT_EQ(Link->Protocol().DeliverMove("g", "5236", "ZACATEK"), c.Result);
    EXPECT_EQ(Db->Value("SELECT CONCAT(Tah,ANaTahu) FROM Hry"), c.RowAfter);
  }
  Db->Run("DELETE FROM Hry");
  EXPECT_EQ(Link->Protocol().DeliverMove("g", "5236", "ZACATEK"), TMoveDelivery::Refused);
  Link->Busy = true;
  EXPECT_EQ(Link->Protocol().DeliverMove("g", "5236", "ZACATEK"), TMoveDelivery::Unknown);
  Link->Busy = false;
}

TEST_F(TwoClientsTest, ThePlayerStaysSeenWhileABoxOfTheRefreshIsOpen) {
  ASSERT_TRUE(StartGame(true));
  Db->Run("DELETE FROM Hry");
  bool seen = false;
  // While the vanished game's message is up, the refresh timer fires.
  Dialogs.WhileMessageShows = [&] {
    Db->Run("UPDATE Players SET PoslCas=CURRENT_TIMESTAMP - INTERVAL 9 MINUTE WHERE Jmeno='alice'");
    Alice->TRefreshTimer();
    seen =
        Db->Count(
            "SELECT COUNT(*) FROM Players WHERE Jmeno='alice' AND PoslCas > CURRENT_TIMESTAMP - INTERVAL 1 MINUTE") ==
        1;
  };
  Alice->TRefreshTimer();
  ASSERT_FALSE(Dialogs.Messages.empty());
  EXPECT_TRUE(seen);
  EXPECT_TRUE(Alice->Session().GameName().isEmpty());
}

TEST_F(TwoClientsTest, AJoinerWhoIsNotOnlineLeavesTheCreatorFreeToPlay) {
  Alice->Button3Click();
  ASSERT_EQ(Alice->Session().GameName(), QStringLiteral("alice"));
  const std::unique_ptr<TForm2> carolLink = Player(QStringLiteral("carol"));
  for (const char* state : {"offline", "hraje"}) {
    SCOPED_TRACE(state);
    Db->Run("UPDATE Players SET Stav=? WHERE Jmeno='carol'", {std::string(state)});
    EXPECT_NE(carolLink->Protocol().JoinGame("alice"), TOutcome::Done);
    EXPECT_EQ(Counters("alice"), "0,0,0,0,0,online");
    EXPECT_EQ(Db->Value("SELECT Stav FROM Players WHERE Jmeno='carol'"), state);
    EXPECT_EQ(Db->Value("SELECT Stav FROM Hry"), "hleda");
  }
  // The open game is still there to join.
  Bob->Button7Click();
  EXPECT_EQ(Bob->Session().GameName(), QStringLiteral("alice"));
}

TEST_F(TwoClientsTest, OnlyTheOpponentsOffersOfThisGameCount) {
  ASSERT_TRUE(StartGame(true));
  ASSERT_TRUE(Play("e2", "e4"));
  // Carol, in the game's room, and an offer left from an earlier game.
  Db->Run("INSERT INTO Chat VALUES (CURRENT_TIMESTAMP,'alice','bob','carol','Remiza?')");
  Db->Run("INSERT INTO Chat VALUES (CURRENT_TIMESTAMP - INTERVAL 1 HOUR,'alice','bob','alice','Remiza?')");
  Bob->TRefreshTimer();
  EXPECT_FALSE(Bob->Session().OpponentOffersDraw());
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Chat WHERE Opt='bob'"), 2);  // neither was taken
  ASSERT_TRUE(Play("e7", "e5"));
  ASSERT_TRUE(Play("g1", "f3"));
  Alice->BRemisClick();
  Bob->TRefreshTimer();
  ASSERT_TRUE(Bob->Session().OpponentOffersDraw());
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Chat WHERE Opt='bob'"), 2);  // only Alice's was taken
  Bob->BRemisClick();
  EXPECT_EQ(Counters("alice"), "0,0,0,0,1,online");
  EXPECT_EQ(Counters("bob"), "0,0,0,0,1,online");
}

TEST_F(TwoClientsTest, TheReceiverOfTheDecidingMoveIsBackOnlineWhenTheMoverNeverEndedTheGame) {
  ASSERT_TRUE(StartGame(true));
  ASSERT_TRUE(Play("f2", "f3"));
  ASSERT_TRUE(Play("e7", "e5"));
  ASSERT_TRUE(Play("g2", "g4"));
  // Bob's client writes the mate (d8-h4) and goes no further.
  Db->Run("UPDATE Hry SET Tah='339', ANaTahu=1");
  Alice->TRefreshTimer();
  EXPECT_TRUE(Alice->Session().GameName().isEmpty());
  EXPECT_EQ(Games(), 0);
  // On an open server, and on a secure one whose referee is off (the
  // players' programs judge), Alice's board counts the mate it read as her
  // loss, as Bob's would have counted it; a refereeing server counts only
  // what it saw played, and a row written behind its back counts nothing.
  const bool refereed = Link->Secure() && Db->Value("SELECT Hodnota FROM Promenne WHERE Nazev='Rozhodci'") == "server";
  EXPECT_EQ(Counters("alice"), refereed ? "0,0,0,0,0,online" : "0,0,1,0,0,online");
  if (!refereed) {
    EXPECT_EQ(Counters("bob"), "0,1,0,0,0,online");
  }
}

}  // namespace
}  // namespace quorvine::testing
