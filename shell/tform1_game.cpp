// The game controller: starting a game, moves from the mouse, what follows
// every move (record, end of the game, move list, slide) and the hand-over
// to the computer's turn.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "game/board_geometry.h"
#include "game/move_text.h"
#include "kit/paint_box.h"
#include "kit/dialogs.h"
#include "kit/panel.h"
#include "kit/program_error.h"
#include "shell/tform1.h"

namespace quorvine {

void TForm1::StartGame(bool online) {
  Game().Start(online ? TOpponent::Online : TOpponent::Player, ComboBox1->currentText() == QLatin1String("Standard"));
  Button9->hide();
  PB->show();
  ShowTurn();
  ShownResult.reset();
  LBTrns->clear();
  LPolicko->clear();
  PGMnuResize();
  PlaceChat();
  PChat->setVisible(online);
  if (online)
    ShowGameButtons();
  else
    BZavrit->hide();
  ClearChat();
  Session().SetDrawOffered(false);
  ShowDrawOffers();
  Button14->setVisible(!online);
  if (online) {
    ShowOwnSideBelow(Session().IAmWhite());
  } else {
    ForgetOwnSideBelow();
  }
  FinishedGame.reset();
  ShowPgnExport();
}

void TForm1::ComboBox1Change() { Game().SetStandardVariant(ComboBox1->currentText() == QLatin1String("Standard")); }

void TForm1::ChessMouseDown(Qt::MouseButton, QPoint point) { ClickSquare(point.x(), point.y()); }

void TForm1::ClickSquare(int x, int y) {
  // A press during a slide ends it and counts; presses wait for the
  // computer's reply.
  if (Anim->isActive()) EndSlide();
  // A press on the coordinate strips is no press on a square.
  const int square = SquareAt(x, y);
  switch (Game().Press(square)) {
    case TPress::Picked:
      Chess1Paint();
      return;
    case TPress::Move:
      if (!LocalMoveIsSendable(Game().SelectedSquare(), square)) return;
      if (Game().PlayPickedMove(square)) {
        AfterMove();
        SendLocalMove();
      }
      return;
    case TPress::Kept:
    case TPress::Ignored:
      return;
  }
}

void TForm1::AfterMove() {
  if (Game().GameOver()) return;
  Session().SetDrawOffered(false);
  ShowDrawOffers();
  const TRecordedMove move = Game().RecordMove();
  const bool czech = CBJazyk->currentText() == QStringLiteral("Česky");
  EnterInMoveList(MoveListText(move.MovedPiece, move.From, move.To, move.Captured, czech));
  PlayMoveSound(move);

  // The move that ends the game stands in the list and on its square before
  // the result is told.
  if (move.Ending != TGameEnding::None)
    return FinishGame(move.BlackToMove, Game().GameRecord(), move.Ending == TGameEnding::Mate);

  if (CBAnimate->isChecked()) {
    AnimStart = TickCount();
    Anim->start();
    Chess1Paint();
  } else {
    CompleteMove();
  }
}

// The board takes presses while it is open to the player: not while the
// online opponent is to move, never in a replay.
void TForm1::ShowTurn() { PB->setEnabled(Game().BoardOpen()); }

void TForm1::EnterInMoveList(const QString& text) {
  if (Game().Board().GamePly % 2 == 1 || LBTrns->count() == 0) {
    LBTrns->addItem(QString::number(LBTrns->count() + 1) + QStringLiteral("  ") + text);
  } else {
    QListWidgetItem* last = LBTrns->item(LBTrns->count() - 1);
    last->setText(last->text() + u'\t' + text);
  }
  LBTrns->scrollToBottom();
}

void TForm1::CompleteMove() {
  if (Game().GameOver()) return;
  if (Game().ComputerToMove()) Button9Click(nullptr);
  Game().Unpick();
  Chess1Paint();
}

}  // namespace quorvine
