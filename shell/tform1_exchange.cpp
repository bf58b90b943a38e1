// The game between two clients on the window's side: every local move goes
// to the game row, the opponent's moves come in with the refresh, the end of
// the game is counted once, and a game whose row or opponent vanished
// returns the player to the lobby.
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include "kit/dialogs.h"
#include "kit/paint_box.h"
#include "kit/panel.h"
#include "online/move_code.h"
#include "online/online_protocol.h"
#include "online/server_names.h"
#include "shell/tform2.h"
#include "shell/tform1.h"
#include "shell/ui_text_slots.h"

namespace quorvine {

bool TForm1::LocalMoveIsSendable(int from, int to) {
  if (Session().GameName().isEmpty()) return true;
  for (std::uint32_t i = Game().Board().ListStart[0]; i < Game().Board().ListStart[1]; ++i) {
    const TChessMove move = Game().Board().MoveList[i].Move;
    if (move.From != from || move.To != to || !Game().Board().IsLegal(move)) continue;
    const bool sendable = OnlineMoveIsSendable(Game().Board(), move);
    if (!sendable) UserDialogs().MessageBox(this, TMessageKind::Warning, QString(), UiText(MoveNotSendableSlot));
    return sendable;
  }
  return true;
}

QString TForm1::LastMoveText() const {
  const TChessMove move{static_cast<std::uint8_t>(Game().LastFrom()), static_cast<std::uint8_t>(Game().LastTo()), 0};
  return QString::fromStdString(OnlineMoveText(
      move, Game().LastTo() >= 0 && Game().LastTo() < 64 ? Game().Board().SquarePiece[Game().LastTo()] : 0));
}

void TForm1::SendLocalMove() {
  if (Session().GameName().isEmpty() || Game().GameOver() || !ServerLink) return;
  Session().SetPendingMove(LastMoveText());
  Game().SetWaitingForOpponent(true);
  ShowTurn();
  SendPendingMove();
  // Moving declines the offers made to this player.
  if (Session().OpponentOffersDraw()) TakeDrawOffers();
  ShowDrawOffer(false);
  // The other clock runs now; a move too late ended the game on time.
  EndedOnTime();
}

bool TForm1::SendPendingMove() {
  // A try without an answer is made once more at once: by then the link
  // has been made again. After that the refresh tries.
  for (int attempt = 0; attempt < 2; ++attempt) {
    switch (Online().DeliverMove(Utf8(Session().GameName()), Utf8(Session().PendingMove()),
                                 Utf8(Session().LastSeenMove()))) {
      case TMoveDelivery::Written:
      case TMoveDelivery::Refused:  // the row is gone or not ours: the refresh sees to that
        Session().SetPendingMove(QString());
        return true;
      case TMoveDelivery::Rejected: {
        // A move that ended the game on this board is told by the end's
        // count (FinishOnlineGame); any other ends the game here.
        const QString text = Session().PendingMove();
        Session().SetPendingMove(QString());
        if (Game().GameOver()) return true;
        // A move after the mover's time ran out is refused too: then the
        // clock tells the end.
        if (EndedOnTime()) return false;
        LeaveGameWithoutResult(MoveRefusedSlot, text);
        return false;
      }
      case TMoveDelivery::Unknown:
        break;
    }
  }
  return false;
}

TDrawOffers TForm1::TakeDrawOffers() {
  if (Session().Opponent().isEmpty() || Session().GameStart().isEmpty()) return TDrawOffers::None;
  const TReply<TDrawOffers> offers = Online().TakeDrawOffers(Utf8(Session().GameName()), Utf8(Session().Opponent()),
                                                             Session().GameStart().toLongLong());
  return offers.Answered() ? offers.Value : TDrawOffers::None;
}

void TForm1::RefreshGame() {
  const std::string game = Utf8(Session().GameName());
  const std::string me = Utf8(Session().UserName());
  if (Session().InLobby()) {
    // The creator of an open game waits in the lobby until it is joined.
    const TReply<std::optional<TGameTurn>> joined = Online().GameTurn(game);
    if (joined.Value && SameServerName(joined.Value->Creator, me)) {
      EnterOnlineGame(Session().GameName(), Session().IAmWhite());
      Session().SetOpponent(QString::fromStdString(joined.Value->Opponent));
    }
    return;
  }
  if (Game().GameOver()) return;
  // Until this board's move is on the row, the row still holds the
  // opponent's previous move: nothing is read from it meanwhile.
  if (!Session().PendingMove().isEmpty() && !SendPendingMove()) return;
  if (EndedOnTime()) return;
  // Nothing is decided on statements that did not answer.
  const TReply<std::optional<TGameTurn>> turn = Online().GameTurn(game);
  if (!turn.Answered()) return;
  if (!turn.Value) return LeaveVanishedGame();
  if (Game().WaitingForOpponent() && turn.Value->TurnOf(me))
    return ReceiveMove(QString::fromStdString(turn.Value->LastMove));
  const std::string other = SameServerName(turn.Value->Creator, me) ? turn.Value->Opponent : turn.Value->Creator;
  Session().SetOpponent(QString::fromStdString(other));
  const TReply<std::optional<std::string>> state = Online().PlayerState(other);
  if (!state.Answered()) return;
  if (state.Value.value_or(std::string()) != "hraje") return LeaveVanishedGame();
  if (Session().GameStart().isEmpty()) Session().SetGameStart(ServerTimeText());
  // The opponent's offers show on either turn.
  const TDrawOffers offers = TakeDrawOffers();
  if (offers == TDrawOffers::Agreed) return AgreeDraw();  // the server made the agreed draw this board's move
  if (offers == TDrawOffers::Offered) ShowDrawOffer(true);
  // Two offers crossed: on this board's turn, its own takes the opponent's.
  const bool myTurn = (Game().Board().SideToMove == White) == Session().IAmWhite() && !Game().WaitingForOpponent();
  if (myTurn && Session().DrawOffered() && Session().OpponentOffersDraw()) AcceptDrawOffer();
}

void TForm1::ReceiveMove(const QString& text) {
  // The row still holds the move this board already played: no new move.
  if (text == Session().LastSeenMove()) return;
  Session().SetLastSeenMove(text);
  if (text == QLatin1String(ResignText)) return ResignGame();
  if (text == QLatin1String(DrawAcceptText)) return AgreeDraw();
  const std::optional<TChessMove> move = ReadOnlineMove(Game().Board(), text.toStdString());
  if (!move) return LeaveGameWithoutResult(BrokenGameSlot, text);
  Game().PlayChosenMove(*move);
  AfterMove();
  if (!Game().GameOver()) {
    Game().SetWaitingForOpponent(false);
    ShowTurn();
    // This player's clock runs now.
    EndedOnTime();
  }
}

void TForm1::ShowDrawOffer(bool offered) {
  Session().SetOpponentOffersDraw(offered);
  ShowDrawOffers();
  if (offered) Chess1Paint();
}

void TForm1::ShowDrawOffers() {
  const bool offered = Session().InGame() && Session().OpponentOffersDraw();
  const bool own = Session().InGame() && Session().DrawOffered() && !offered;
  BRemis->setStyleSheet(offered ? QStringLiteral("background: #f5d742; font-weight: bold;") : QString());
  BRemis->setToolTip(offered ? UiText(DrawOfferedSlot) : own ? UiText(DrawOfferOutSlot) : QString());
  // The caption changes only while an offer is out: the form's own caption
  // is the language's, set with the others.
  if (own)
    BRemis->setText(UiText(DrawOfferOutSlot));
  else if (BRemis->text() == UiText(DrawOfferOutSlot))
    BRemis->setText(UiText(DrawCaptionSlot));
}

void TForm1::OnlineResign() {
  if (Game().GameOver()) return;
  if ((Game().Board().SideToMove == White) != Session().IAmWhite()) return;
  Session().SetPendingMove(QString::fromLatin1(ResignText));
  SendPendingMove();
  ResignGame();
}

void TForm1::AcceptDrawOffer() {
  // The opponent's board learns it from the game row.
  Session().SetPendingMove(QString::fromLatin1(DrawAcceptText));
  SendPendingMove();
  AgreeDraw();
}

void TForm1::OnlineDraw() {
  if (Game().GameOver()) return;
  const bool myTurn = (Game().Board().SideToMove == White) == Session().IAmWhite() && !Game().WaitingForOpponent();
  if (Session().OpponentOffersDraw() && myTurn) return AcceptDrawOffer();
  const TReply<std::optional<TGameTurn>> turn = Online().GameTurn(Utf8(Session().GameName()));
  TOutcome offered = TOutcome::Unknown;
  if (turn.Answered() && turn.Value) {
    const std::string me = Utf8(Session().UserName());
    const std::string other = SameServerName(turn.Value->Creator, me) ? turn.Value->Opponent : turn.Value->Creator;
    Session().SetOpponent(QString::fromStdString(other));
    if (Session().GameStart().isEmpty()) Session().SetGameStart(ServerTimeText());
    offered = Online().OfferDraw(Utf8(Session().GameName()), other, Session().GameStart().toLongLong());
  }
  // The offer met the opponent's on this board's turn: drawn with this move.
  if (offered == TOutcome::Agreed) return AgreeDraw();
  if (offered != TOutcome::Done) return TellNotDone(DrawOfferNotSentSlot);
  Session().SetDrawOffered(true);
  ShowDrawOffers();
}

void TForm1::FinishOnlineGame(bool blackToMove, bool decisive) {
  // The move that ended the game on this board (a mate or a drawn position)
  // is sent like any other, so that the other board ends the same way.
  const bool opponentToMove = blackToMove == Session().IAmWhite();
  if (!Game().WaitingForOpponent() && opponentToMove && Game().LastFrom() >= 0 && Game().LastTo() >= 0) {
    Session().SetPendingMove(LastMoveText());
    SendPendingMove();
  }
  Session().SetPendingMove(QString());
  StopClocks(true);
  const int result = !decisive ? 0 : opponentToMove ? 1 : -1;
  const std::string game = Utf8(Session().GameName());
  // A board waiting for the opponent ended the game with the move it read.
  const TGameEnd end = Game().WaitingForOpponent() ? TGameEnd::Received : TGameEnd::Moved;
  const TOutcome ended = Online().EndGame(game, result, Session().IAmWhite(), end);
  if (end == TGameEnd::Moved && ended == TOutcome::Refused) CheckEndCounted(game);
  // The player goes back to the lobby "online" whatever became of the end:
  // the other board may have counted it, or the server never answered.
  BackOnline();
}

void TForm1::BackOnline() {
  // The protocol tries it once more when it got no answer.
  Online().BackOnline();
}

void TForm1::ReturnToLobby() {
  Session().SetDrawOffered(false);
  ShowDrawOffer(false);
  ShowRoom(LanguageRoom());
  CBMistnostChange();
  // The player is back in the lobby from here on: the room change above
  // still refreshes the finished game, not the lobby.
  Session().MoveTo(TOnlinePlace::Lobby);
  POnline->setGeometry(rect());
  POnline->show();
  POnline->raise();
  PMenu->hide();
  PlaceChat();
  PChat->show();
  PChat->raise();
}

void TForm1::KeepFinishedGame() {
  // The game is over for the server and the session; the player stays at
  // its board (and in its room's chat) until closing it.
  ShowDrawOffer(false);
  // Its clocks stay on the board as they stopped.
  const TGameClock clocks = Session().Clock();
  Session().ForgetGame();
  Session().Clock() = clocks;
  ShowGameButtons();
  PGMnuResize();
}

void TForm1::ShowGameButtons() {
  // A running online game offers resigning and a draw; its finished board
  // only closing.
  const bool running = Session().InGame() && !Game().GameOver();
  const bool finished = Session().Place() == TOnlinePlace::Game && !Session().InGame();
  BVzdat->setVisible(running);
  BRemis->setVisible(running);
  BZavrit->setVisible(finished);
}

void TForm1::BZavritClick() {
  if (Session().Place() != TOnlinePlace::Game || Session().InGame()) return;
  ReturnToLobby();
  AfterOnlineGame(true);
}

void TForm1::AfterOnlineGame(bool decisive) {
  // After a draw as after a win, the finished game's name is let go.
  Session().ForgetGame();
  if (decisive) ResetBoardState();
  TRefreshTimer();
}

void TForm1::LeaveVanishedGame() {
  // The server ended it on time meanwhile: that is told instead.
  if (EndedOnTime()) return;
  Game().EndGame();
  UserDialogs().MessageBox(this, TMessageKind::Information, UiText(GameOverSlot), UiText(GameVanishedSlot));
  BackOnline();
  ReturnToLobby();
  AfterOnlineGame(true);
}

void TForm1::CheckEndCounted(const std::string& game) {
  if (!Online().Secure()) return;
  const TReply<std::optional<TGameTurn>> turn = Online().GameTurn(game);
  if (!turn.Answered() || !turn.Value) return;  // counted and removed by the other board, or unknown
  UserDialogs().MessageBox(this, TMessageKind::Warning, UiText(GameOverSlot), UiText(EndNotCountedSlot));
  Online().EndGame(game, 0, Session().IAmWhite(), TGameEnd::Abandoned);
}

void TForm1::LeaveGameWithoutResult(TUiTextSlot why, const QString& text) {
  Game().EndGame();
  UserDialogs().MessageBox(this, TMessageKind::Warning, UiText(GameOverSlot), UiText(why).arg(text));
  Online().EndGame(Utf8(Session().GameName()), 0, Session().IAmWhite(), TGameEnd::Abandoned);
  BackOnline();
  ReturnToLobby();
  AfterOnlineGame(true);
}

}  // namespace quorvine
