// Starting a game on the board, and the entry points through which the
// board, the timers and the buttons of the game screen reach the game
// controller. Moves from the mouse, the computer's reply, the end of a
// slide and the replay of a chosen game are the controller's work, which
// is not written yet: until then these entry points keep the window
// consistent and do nothing further.
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "game/board_geometry.h"
#include "game/paint_box.h"
#include "shell/panel.h"
#include "shell/tform1.h"

namespace quorvine {

void TForm1::StartGame(bool online) {
  VsComputer = false;
  Button9->hide();
  PB->show();
  Board.NewGame();
  GameOver = false;
  LBTrns->clear();
  PChat->setGeometry(Bevel1->geometry());
  PChat->setVisible(online);
  MChat->clear();
  DrawOffered = false;
  Button14->setVisible(!online);
  GameRecord->buffer().clear();
  GameRecord->seek(0);
  if (ComboBox1->currentText() == QLatin1String("Standard")) GameRecord->write("\xFF", 1);
  ComboBox1Change();
}

void TForm1::ComboBox1Change() {
  Board.PromotionZoneRank = ComboBox1->currentText() == QLatin1String("Standard") ? 8 : 7;
}

void TForm1::ChessMouseDown(Qt::MouseButton, QPoint point) { ClickSquare(point.x(), point.y()); }

void TForm1::ClickSquare(int x, int y) {
  // A press on the coordinate strips is no press on a square.
  if (SquareAt(x, y) < 0) return;
}

void TForm1::CompleteMove() {}

void TForm1::Button9Click(QObject*) {}

void TForm1::LBGamesMouseUp() {
  if (LBGames->currentItem() == nullptr || !LBGames->currentItem()->isSelected()) {
    BNavratClick();
    return;
  }
}

void TForm1::Timer2Timer() {
  // Housekeeping of online play runs only while a user is logged in.
  if (UserName.isEmpty()) return;
}

}  // namespace quorvine
