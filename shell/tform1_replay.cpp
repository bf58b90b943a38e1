// The replay of a saved game on the game screen: loading the chosen record
// and playing its moves one by one through the ordinary game machinery.
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "kit/paint_box.h"
#include "records/replay.h"
#include "kit/dialogs.h"
#include "kit/panel.h"
#include "shell/tform1.h"
#include "shell/ui_text_slots.h"

namespace quorvine {

void TForm1::LBGamesMouseUp() {
  QListWidgetItem* chosen = LBGames->currentItem();
  if (chosen == nullptr || !chosen->isSelected()) {
    BNavratClick();
    return;
  }
  // The file is read first: one removed since the list was made is reported
  // and the menu with its list stays as it was.
  const std::string path =
      QFile::encodeName(Folders().Replays).toStdString() + chosen->data(SavedGameFileRole).toByteArray().toStdString();
  std::string error;
  auto bytes = LoadRecordFile(path, error);
  if (!bytes) {
    ShowError(UserDialogs(), this,
              UiText(SavedGameUnreadableSlot).arg(chosen->text()) + u'\n' + QString::fromStdString(error));
    return;
  }
  StartGame(false);
  Game().StartReplay(std::move(*bytes));
  ReplayedFile = QFile::decodeName(QByteArray::fromStdString(path));
  ShowPgnExport();
  ComboBox1->setCurrentText(Game().ReplayRecord()->HasHeader() ? QStringLiteral("Standard")
                                                               : QStringLiteral("Destroyer"));
  ComboBox1Change();
  PMenu->hide();
  LeaveMenuStep();
  BDT->show();
  ShowTurn();
}

void TForm1::BDTClick() {
  if (TGameRecord* record = Game().ReplayRecord()) ReplayStep(*record);
  Chess1Paint();
}

void TForm1::RestartReplay() {
  Anim->stop();
  Game().RestartReplay();
}

void TForm1::ReplayStep(TGameRecord& record) {
  const ReplayEvent event = NextReplayEvent(record, Game().GameOver());
  switch (event.Action) {
    case ReplayAction::Restart:
      RestartReplay();
      LBTrns->clear();
      return;
    case ReplayAction::Leave:
      BNavratClick();  // frees the record
      return;
    case ReplayAction::Resign:
      ResignGame();
      return;
    case ReplayAction::Draw:
      AgreeDraw();
      return;
    case ReplayAction::Move:
      break;
  }
  const RecordedMove& m = event.Move;
  if (!Game().PlayMove(m.From, m.To, m.Promote)) {
    BNavratClick();
    return;
  }
  AfterMove();
}

}  // namespace quorvine
