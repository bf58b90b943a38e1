// The computer's turn. The search runs on a worker thread of Qt's pool on
// the window's own Board, so the window goes on repainting and can be
// closed meanwhile. Until the reply is played nothing else touches Board:
// the board view draws a copy of the position, presses on the board are
// ignored and the buttons of the game screen are disabled.
#include <QFutureWatcher>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>

#include "kit/guarded_application.h"
#include "kit/paint_box.h"
#include "shell/tform1.h"

namespace quorvine {

void TForm1::Button9Click(QObject* sender) {
  if (sender && (!GameName.isEmpty() || !OfferComputerMove)) return;
  if (GameOver || Thinking) return;
  if (!Search) {
    Search = new QFutureWatcher<void>(this);
    ConnectHandler(Search, &QFutureWatcher<void>::finished, this, [this] { ComputerMoved(); });
  }
  Button9->setEnabled(false);
  EnableGameButtons(false);
  ThinkingLines.clear();
  Board.ThinkingOutput = nullptr;
  if (Memo1->isVisible()) {
    Memo1->clear();
    Board.ThinkingOutput = &ThinkingLines;
  }
  ThinkingView = std::make_unique<TCBoard>(Board);
  StopSearch = false;
  SearchEnded = false;
  Board.StopRequest = &StopSearch;
  Thinking = true;
  Chess1Paint();
  Search->setFuture(QtConcurrent::run([this] {
    Board.ChooseMove();
    SearchEnded.store(true, std::memory_order_release);
  }));
}

void TForm1::ComputerMoved() {
  if (!Thinking) return;  // stopped: the reply is dropped
  static_cast<void>(SearchEnded.load(std::memory_order_acquire));  // Board is the window's again
  Thinking = false;
  ThinkingView.reset();
  Board.ThinkingOutput = nullptr;
  for (const std::string& line : ThinkingLines) Memo1->appendPlainText(QString::fromStdString(line));
  EnableGameButtons(true);
  // Also when an error ends the reply (a text the language lacks).
  const auto enableButton = qScopeGuard([this] { Button9->setEnabled(true); });

  const TChessMove m = Board.PvTable[0][0];
  const std::uint8_t piece = m.From < 64 ? Board.SquarePiece[m.From] : NoPiece;
  if (m.From < 64 && Board.MakeMove(m)) {
    MovedPiece = piece;
    LastTo = m.To;
    SelectedSquare = m.From;
    Board.SearchPly = 0;
    Board.GenerateMoves(false);
    AfterMove();
  } else {
    BVzdatClick(nullptr);
  }
}

void TForm1::StopThinking() {
  if (!Thinking) return;
  StopSearch = true;
  Search->waitForFinished();
  static_cast<void>(SearchEnded.load(std::memory_order_acquire));
  Thinking = false;
  ThinkingView.reset();
  Board.ThinkingOutput = nullptr;
  EnableGameButtons(true);
  Button9->setEnabled(true);
}

// The buttons of the game screen that read or change the game.
void TForm1::EnableGameButtons(bool enabled) {
  for (QPushButton* button : {BNavrat, BDT, BVzdat, BRemis, Button14}) button->setEnabled(enabled);
}

void TForm1::Button9MouseDown(Qt::MouseButton button) {
  if (button == Qt::RightButton) Button9Click(Button9);
}

}  // namespace quorvine
