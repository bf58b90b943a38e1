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
  VsComputer = false;
  Button9->hide();
  PB->show();
  Board.NewGame();
  GameOver = false;
  ResultLine.clear();
  LBTrns->clear();
  LPolicko->clear();
  PlaceGameChat();
  PChat->setGeometry(QRect(Panel1->mapTo(this, Bevel1->pos()), Bevel1->size()));
  PChat->setVisible(online);
  ClearChat();
  DrawOffered = false;
  Button14->setVisible(!online);
  GameRecord.Clear();
  if (ComboBox1->currentText() == QLatin1String("Standard")) GameRecord.Write(StandardHeader);
  ComboBox1Change();
}

void TForm1::ComboBox1Change() {
  Board.PromotionZoneRank = ComboBox1->currentText() == QLatin1String("Standard") ? 8 : 7;
}

void TForm1::ChessMouseDown(Qt::MouseButton, QPoint point) { ClickSquare(point.x(), point.y()); }

void TForm1::ClickSquare(int x, int y) {
  // Presses wait for the slide to end and for the computer's reply.
  if (GameOver || Anim->isActive() || Thinking) return;
  // A press on the coordinate strips is no press on a square.
  const int square = SquareAt(x, y);
  if (square < 0) return;
  if (Board.SquareColor[square] == Board.SideToMove) {
    if (square != SelectedSquare) {
      SelectedSquare = square;
      Chess1Paint();
    }
    return;
  }
  if (SelectedSquare >= 0 && SelectedSquare < 64) {
    if (!LocalMoveIsSendable(SelectedSquare, square)) return;
    MovedPiece = Board.SquarePiece[SelectedSquare];
    if (Board.PlayUserMove(SelectedSquare, square, 0)) {
      LastTo = square;
      AfterMove();
      SendLocalMove();
      return;
    }
  }
  MovedPiece = NoPiece;
}

void TForm1::AfterMove() {
  if (GameOver) return;
  DrawOffered = false;
  GameRecord.WriteMove(SelectedSquare, LastTo, Board.SquarePiece[LastTo]);
  LastFrom = SelectedSquare;
  SelectedSquare = -1;
  // The move's text is taken now: the end of an online game resets the
  // last move before the move is listed.
  const bool captured = Board.UndoStack[Board.GamePly - 1].Captured != NoPiece;
  const bool czech = CBJazyk->currentText() == QStringLiteral("Česky");
  const QString text = MoveListText(MovedPiece, LastFrom, LastTo, captured, czech);

  const bool blackToMove = Board.SideToMove == Black;
  if (!Board.HasLegalMove())
    FinishGame(blackToMove, GameRecord, Board.IsInCheck(Board.SideToMove));
  else if (Board.RepetitionCount() >= 3 || Board.HalfmoveClock >= 100)
    FinishGame(blackToMove, GameRecord, false);

  EnterInMoveList(text);

  if (CBAnimate->isChecked()) {
    AnimStart = TickCount();
    Anim->start();
    Chess1Paint();
  } else {
    CompleteMove();
  }
}

void TForm1::EnterInMoveList(const QString& text) {
  if (Board.GamePly % 2 == 1 || LBTrns->count() == 0) {
    LBTrns->addItem(QString::number(LBTrns->count() + 1) + QStringLiteral("  ") + text);
  } else {
    QListWidgetItem* last = LBTrns->item(LBTrns->count() - 1);
    last->setText(last->text() + u'\t' + text);
  }
  LBTrns->scrollToBottom();
}

void TForm1::CompleteMove() {
  if (GameOver) return;
  if (VsComputer && (Board.SideToMove == White) == ComputerWhite) Button9Click(nullptr);
  SelectedSquare = -1;
  Chess1Paint();
}

}  // namespace quorvine
