// Taking moves back, resignation, draws, the result and the offer to save
// the game.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "records/replay.h"
#include "kit/dialogs.h"
#include "kit/paint_box.h"
#include "shell/tform1.h"
#include "shell/ui_text_slots.h"

namespace quorvine {

void TForm1::Button14Click() {
  // A slide under way ends first: the move now last on the board is
  // framed, not slid again.
  StopSlide();
  // The list loses the entries of the plies taken back: the last line, and
  // white's half of the line before when black's move stood alone there.
  const bool oddPly = Game().Board().GamePly % 2 == 1;
  if (Game().TakeBack()) {
    delete LBTrns->takeItem(LBTrns->count() - 1);
    if (oddPly && LBTrns->count() > 0) {
      QListWidgetItem* last = LBTrns->item(LBTrns->count() - 1);
      last->setText(last->text().section(u'\t', 0, 0));
    }
  } else {
    LBTrns->clear();
  }
  // The square named last may hold another piece now, or none.
  LPolicko->clear();
  // Back to the start of a game the computer opens, or (taken back during
  // the slide of the player's move) to the computer's turn.
  if (Game().ComputerToMove()) Button9Click(nullptr);
  Chess1Paint();
}

void TForm1::BVzdatClick(QObject*) {
  if (Game().GameOver()) return;
  const bool online = !Session().GameName().isEmpty();
  // Online a resignation is this board's move, which the opponent's board
  // takes only in turn.
  if (online && (Game().Board().SideToMove == White) != Session().IAmWhite()) return TellNotDone(ResignOnOwnTurnSlot);
  // A click meant for another button resigns nothing: the player confirms.
  if (!UserDialogs().Question(this, UiText(ResignCaptionSlot), UiText(ResignQuestionSlot))) return;
  // The refresh runs while the question shows: the game (or the session)
  // may have ended meanwhile.
  if (Game().GameOver() || online == Session().GameName().isEmpty()) return;
  if (online) return OnlineResign();
  ResignGame();
}

void TForm1::BRemisClick() {
  if (!Session().GameName().isEmpty()) return OnlineDraw();
  AgreeDraw();
  ResetBoardState();
  // The cleared highlight shows at once.
  Chess1Paint();
}

void TForm1::ResignGame() {
  if (Game().GameOver()) return;
  Game().Resign();
  FinishGame(Game().Board().SideToMove == Black, Game().GameRecord(), true);
}

void TForm1::AgreeDraw() {
  if (Game().GameOver()) return;
  Game().AgreeDraw();
  FinishGame(Game().Board().SideToMove == Black, Game().GameRecord(), false);
}

void TForm1::FinishGame(bool blackToMove, const TGameRecord& record, bool decisive) {
  const bool online = !Session().GameName().isEmpty();
  Game().EndGame();
  KeepGameForExport(!decisive ? TPgnResult::Draw : blackToMove ? TPgnResult::WhiteWins : TPgnResult::BlackWins);
  // The status line tells the result instead of a move to come.
  ShownResult = !decisive ? TPgnResult::Draw : blackToMove ? TPgnResult::WhiteWins : TPgnResult::BlackWins;
  ShowFinalPosition();
  Button14->hide();
  if (online) FinishOnlineGame(blackToMove, decisive);
  if (decisive)
    UserDialogs().MessageBox(this, TMessageKind::Information, UiText(GameOverSlot),
                             UiText(WinnerLeadSlot) + UiText(blackToMove ? WhiteSideSlot : BlackSideSlot));
  else
    UserDialogs().MessageBox(this, TMessageKind::Information, UiText(GameOverSlot), UiText(DrawnGameSlot));
  if (!Game().ReplayRecord()) OfferToSave(record);
  if (online) KeepFinishedGame();
}

void TForm1::ShowFinalPosition() {
  // A slide under way ends at once: the last piece stands on its square.
  StopSlide();
  Chess1Paint();
  // Painted now, not after the result's box has gone.
  PB->repaint();
}

// The save prompt: cancelled or unchanged saves nothing; any other entry,
// the empty one too, names the file in Replays/. A name that would leave
// that folder is refused and the prompt shown again; so is a file that
// cannot be written (a name the system refuses, a full disk), after its
// error, so that the game can still be saved under another name.
void TForm1::OfferToSave(const TGameRecord& record) {
  const QString initial = UiText(DoNotSaveSlot);
  for (;;) {
    const std::optional<QString> name =
        UserDialogs().InputLine(this, UiText(SaveGameTitleSlot), UiText(SaveGamePromptSlot), initial);
    if (!name || *name == initial) return;
    if (SaveNameProblem(name->toStdString())) {
      UserDialogs().MessageBox(this, TMessageKind::Warning, UiText(SaveGameTitleSlot),
                               UiText(SaveNameRefusedSlot).arg(*name));
      continue;
    }
    const QString folder = Folders().Replays;
    QDir().mkpath(folder);
    const QString path = folder + *name + QStringLiteral(".gam");
    std::string error;
    if (SaveRecordFile(QFile::encodeName(path).toStdString(), record.Bytes(), error)) return;
    ShowError(UserDialogs(), this, UiText(SaveFailedSlot).arg(path) + u'\n' + QString::fromStdString(error));
  }
}

}  // namespace quorvine
