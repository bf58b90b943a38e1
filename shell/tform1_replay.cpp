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
  const std::string path = QFile::encodeName(Folders().Replays).toStdString() +
                           chosen->data(SavedGameFileRole).toByteArray().toStdString();
  std::string error;
  auto bytes = LoadRecordFile(path, error);
  if (!bytes) {
    ShowError(UserDialogs(), this, UiText(SavedGameUnreadableSlot).arg(chosen->text()) + u'\n' + QString::fromStdString(error));
    return;
  }
  StartGame(false);
  ReplayRecord = std::make_unique<TGameRecord>();
  ReplayRecord->Assign(std::move(*bytes));
  ComboBox1->setCurrentText(ReplayRecord->HasHeader() ? QStringLiteral("Standard") : QStringLiteral("Destroyer"));
  ReplayRecord->Seek(ReplayRecord->FirstEntry());
  ComboBox1Change();
  PMenu->hide();
  BDT->show();
  PB->setEnabled(false);
}

void TForm1::BDTClick() {
  if (ReplayRecord) ReplayStep(*ReplayRecord);
  Chess1Paint();
}

void TForm1::RestartReplay() {
  ReplayRecord->Seek(ReplayRecord->FirstEntry());
  ResetBoardState();
  Board.NewGame();
  GameOver = false;
}

void TForm1::ReplayStep(TGameRecord& record) {
  const ReplayEvent event = NextReplayEvent(record, GameOver);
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
  if (m.From < 0 || m.From > 63 || m.To < 0 || m.To > 63) {
    BNavratClick();
    return;
  }
  SelectedSquare = m.From;
  MovedPiece = Board.SquarePiece[m.From];
  if (!Board.PlayUserMove(m.From, m.To, m.Promote)) {
    BNavratClick();
    return;
  }
  LastTo = m.To;
  AfterMove();
}

}  // namespace quorvine
