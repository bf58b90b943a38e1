// The computer's turn. The search (TComputerTurn) runs on a worker thread
// on a copy of the position, which the board view draws meanwhile, so the
// window goes on repainting and can be closed. Until the reply is played
// the game stands still: presses on the board are ignored and the buttons
// of the game screen are disabled.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

#include "kit/guarded_application.h"
#include "kit/paint_box.h"
#include "shell/tform1.h"

namespace quorvine {

void TForm1::Button9Click(QObject* sender) {
  if (sender && (Session().InGame() || !OfferComputerMove)) return;
  if (Game().GameOver() || Computer().Running()) return;
  Button9->setEnabled(false);
  EnableGameButtons(false);
  const bool showLines = Memo1->isVisible();
  if (showLines) Memo1->clear();
  Game().SetComputerThinking(true);
  Computer().Start(Game().Board(), showLines,
                   [this](TChessMove move) { TGuardedApplication::Run([this, move] { ComputerMoved(move); }); });
  Chess1Paint();
}

void TForm1::ComputerMoved(TChessMove move) {
  Game().SetComputerThinking(false);
  for (const std::string& line : Computer().ThinkingLines()) Memo1->appendPlainText(QString::fromStdString(line));
  EnableGameButtons(true);
  // Also when an error ends the reply (a text the language lacks).
  const auto enableButton = qScopeGuard([this] { Button9->setEnabled(true); });

  if (Game().PlayChosenMove(move)) {
    AfterMove();
  } else {
    // No move found: the computer resigns, without asking the user.
    ResignGame();
  }
}

void TForm1::StopThinking() {
  if (!Computer().Running()) return;
  Computer().Stop();
  Game().SetComputerThinking(false);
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
