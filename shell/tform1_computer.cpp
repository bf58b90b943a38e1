// The computer's turn. The search runs on a worker thread of Qt's pool on
// a copy of the position, which the board view draws meanwhile, so the
// window goes on repainting and can be closed. Until the reply is played
// the game stands still: presses on the board are ignored and the buttons
// of the game screen are disabled.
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
  if (Game().GameOver() || Game().ComputerThinking()) return;
  if (!Search) {
    Search = new QFutureWatcher<TChessMove>(this);
    ConnectHandler(Search, &QFutureWatcher<TChessMove>::finished, this, [this] { ComputerMoved(); });
  }
  Button9->setEnabled(false);
  EnableGameButtons(false);
  ThinkingLines.clear();
  std::vector<std::string>* thinking = nullptr;
  if (Memo1->isVisible()) {
    Memo1->clear();
    thinking = &ThinkingLines;
  }
  ThinkingView = std::make_unique<TCBoard>(Game().Board());
  StopSearch = false;
  Game().SetComputerThinking(true);
  Chess1Paint();
  Search->setFuture(QtConcurrent::run([this, limits = ComputerLimits, thinking] {
    return Computer->Choose(*ThinkingView, limits, &StopSearch, thinking);
  }));
}

void TForm1::ComputerMoved() {
  if (!Game().ComputerThinking()) return;  // stopped: the reply is dropped
  Game().SetComputerThinking(false);
  ThinkingView.reset();
  for (const std::string& line : ThinkingLines) Memo1->appendPlainText(QString::fromStdString(line));
  EnableGameButtons(true);
  // Also when an error ends the reply (a text the language lacks).
  const auto enableButton = qScopeGuard([this] { Button9->setEnabled(true); });

  if (Game().PlayChosenMove(Search->result())) {
    AfterMove();
  } else {
    BVzdatClick(nullptr);
  }
}

void TForm1::StopThinking() {
  if (!Game().ComputerThinking()) return;
  StopSearch = true;
  Search->waitForFinished();
  Game().SetComputerThinking(false);
  ThinkingView.reset();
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
