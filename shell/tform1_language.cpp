// Languages: the language box, the texts of the chosen language file (and
// Qt's own texts in the same language), the guide page of the rules button
// and the credits label.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <functional>
#include <vector>

#include "kit/dialogs.h"
#include "kit/program_error.h"
#include "kit/radio_group.h"
#include "shell/tform1.h"
#include "shell/text_fields.h"
#include "shell/qt_translation.h"
#include "shell/text_file.h"
#include "shell/ui_text_slots.h"

namespace quorvine {
namespace {

// One caption of the window, set from one or more slots once all of them
// are present.
struct TSlotText {
  std::vector<int> Slots;
  std::function<void(const QStringList&)> Apply;
};

std::function<void(const QStringList&)> SetText(QAbstractButton* control) {
  return [control](const QStringList& texts) { control->setText(texts[0]); };
}

std::function<void(const QStringList&)> SetText(QLabel* control) {
  return [control](const QStringList& texts) { control->setText(texts[0]); };
}

std::function<void(const QStringList&)> SetText(QLineEdit* control) {
  return [control](const QStringList& texts) { control->setText(texts[0]); };
}

// The ladder's column heads from their line: the words between runs of
// two or more spaces (or single spaces, when that gives fewer than four).
QStringList LadderHeadWords(const QString& line) {
  QStringList words = line.trimmed().split(QRegularExpression(QStringLiteral(" {2,}|\t")), Qt::SkipEmptyParts);
  if (words.size() < 4) words = line.simplified().split(u' ', Qt::SkipEmptyParts);
  return words;
}

}  // namespace

QString TForm1::UiText(int slot) const {
  if (slot >= UiTexts.size()) {
    if (const std::optional<QString> builtIn = BuiltInUiText(slot)) return *builtIn;
  }
  if (slot < 0 || slot >= UiTexts.size()) {
    throw TProgramError(
        QStringLiteral("The language file has no text %1: it has only %2 lines.").arg(slot).arg(UiTexts.size()));
  }
  return UiTexts[slot];
}

int TForm1::ChosenLanguage() const {
  const QString text = CBJazyk->currentText();
  for (int i = 0; i < CBJazyk->count(); ++i) {
    if (CBJazyk->itemText(i).compare(text, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

void TForm1::CBJazykChange() {
  try {
    ChangeLanguage();
  } catch (const TProgramError& error) {
    ShowError(UserDialogs(), this, error.Message);
  }
}

void TForm1::ChangeLanguage() {
  const int index = ChosenLanguage();
  if (index < 0 || index >= LanguageList.size()) {
    throw TProgramError(QStringLiteral("List index out of bounds (%1): \"%2\" is not a language of %3.")
                            .arg(index)
                            .arg(CBJazyk->currentText(), Folder + QStringLiteral("Docs/index.dat")));
  }
  const QString file = GetField(LanguageList[index], QStringLiteral("~"), 2);
  UiTexts = ReadTextLines(Folder + QStringLiteral("Docs/") + file);
  ApplyTexts();
}

void TForm1::ApplyTexts() {
  const std::vector<TSlotText> table = {
      {{TwoPlayersCaptionSlot}, SetText(Button2)},
      {{ReplayCaptionSlot}, SetText(Button4)},
      {{RulesCaptionSlot}, SetText(Button8)},
      {{ChooseSavedGameCaptionSlot}, SetText(Label2)},
      {{WhiteBelowSlot, BlackBelowSlot, SideToMoveBelowSlot},
       [this](const QStringList& texts) {
         RGPostaveni->SetItems(texts);
         RGPostaveni->SetItemIndex(0);
       }},
      {{BackToMenuCaptionSlot},
       [this](const QStringList& texts) {
         // The way back from the menu's steps says the same as the game screen's.
         BNavrat->setText(texts[0]);
         BZpet->setText(texts[0]);
       }},
      {{NoSavedGamesSlot}, SetText(LNoSavedGames)},
      {{NextMoveCaptionSlot}, SetText(BDT)},
      {{WebPageCaptionSlot}, SetText(Button15)},
      {{DownloadCaptionSlot}, SetText(Button16)},
      {{SquareColoursCaptionSlot}, SetText(Label4)},
      {{WindowTitleSlot}, [this](const QStringList& texts) { setWindowTitle(texts[0]); }},
      {{ResignCaptionSlot}, SetText(BVzdat)},
      {{DrawCaptionSlot}, SetText(BRemis)},
      {{OnlinePlayCaptionSlot}, SetText(Button1)},
      {{NewAccountCaptionSlot}, SetText(CBNovyUcet)},
      {{LoginCaptionSlot}, SetText(BPrihl)},
      {{OpenGamesCaptionSlot}, SetText(Label8)},
      {{PlayersOnlineCaptionSlot}, SetText(Label7)},
      {{JoinGameCaptionSlot}, SetText(Button7)},
      {{NewGameNameSlot}, SetText(EHraJmeno)},
      {{AnyOpponentSlot}, SetText(EBJmeno)},
      {{CreatorWhiteCaptionSlot}, SetText(CBBil)},
      {{CreateGameCaptionSlot}, SetText(Button3)},
      {{LadderCaptionSlot}, SetText(Button10)},
      {{LogoutCaptionSlot}, SetText(BOdhl)},
      {{ProfileCaptionSlot}, SetText(Label11)},
      {{ShowProfileCaptionSlot}, SetText(Button12)},
      {{RankCaptionSlot}, SetText(Label10)},
      {{CloseLadderCaptionSlot},
       [this](const QStringList& texts) {
         // "Zavřít" closes the ladder, and a finished online game's board.
         Button11->setText(texts[0]);
         BZavrit->setText(texts[0]);
       }},
      {{PlayersWordSlot}, SetText(LPlayersWord)},
      {{LadderTitleSlot, LadderHeadsSlot},
       [this](const QStringList& texts) {
         // The title, and the heads that the spaces of their line place over
         // the ladder's columns: each head is set over its own column.
         Label9->setText(texts[0].trimmed());
         const QStringList words = LadderHeadWords(texts[1]);
         for (std::size_t i = 0; i < LadderHeads.size(); ++i) LadderHeads[i]->setText(words.value(static_cast<int>(i)));
       }},
      {{LoginNameCaptionSlot, PasswordCaptionSlot},
       [this](const QStringList& texts) { Label5->setText(texts[0] + QStringLiteral("\n\n\n") + texts[1]); }},
      {{ProfileWhiteSlot, ProfileBlackSlot, ProfileTotalSlot, ProfileWinsSlot, ProfileLossesSlot, ProfileDrawsSlot},
       [this](const QStringList&) { ShowProfileCaptions(*StringGrid1); }},
      {{WaitingForOpponentSlot}, SetText(LWaiting)},
      {{VsComputerCaptionSlot}, SetText(Button13)},
      {{ComputerMoveCaptionSlot}, SetText(Button9)},
      {{ChooseSideCaptionSlot}, SetText(Label12)},
      {{SearchDepthCaptionSlot}, SetText(Label14)},
      {{ThinkingTimeCaptionSlot}, SetText(Label15)},
      {{TakeBackCaptionSlot}, SetText(Button14)},
      {{PgnExportCaptionSlot},
       [this](const QStringList& texts) {
         for (QPushButton* button : {BPgn, BPgnLobby}) button->setText(texts[0]);
       }},
      {{NoClockSlot, TimeControlSlot}, [this](const QStringList& texts) { FillTimeControls(texts[0], texts[1]); }},
      {{CreditsSlot}, SetText(Label3)},
      {{QtLanguageSlot}, [this](const QStringList& texts) { QtTexts->Use(texts[0].trimmed()); }},
      {{OkButtonSlot, CancelButtonSlot, YesButtonSlot, NoButtonSlot, CloseLadderCaptionSlot},
       [this](const QStringList& texts) {
         // "Zavřít" closes the program's own window of a page as well.
         UserDialogs().ButtonTexts = {texts[0], texts[1], texts[2], texts[3], texts[4]};
       }},
      {{AnimateCaptionSlot}, SetText(CBAnimate)},
      {{MoveMarksCaptionSlot}, SetText(CBTahy)},
      {{OwnSideBelowCaptionSlot}, SetText(CBStrana)},
      {{MoveSoundsCaptionSlot}, SetText(CBZvuk)},
  };
  for (const TSlotText& entry : table) {
    QStringList texts;
    for (int slot : entry.Slots) texts.append(UiText(slot));
    entry.Apply(texts);
  }
  PlaceAfterTextChange();
  // The status line (whose move, a finished game's result) speaks the new
  // language at once.
  Chess1Paint();
}

void TForm1::Button8Click() {
  const int index = ChosenLanguage();
  if (index < 0 || index >= LanguageList.size()) {
    ShowError(UserDialogs(), this,
              QStringLiteral("List index out of bounds (%1): \"%2\" is not a language.")
                  .arg(index)
                  .arg(CBJazyk->currentText()));
    return;
  }
  const QString file = GetField(LanguageList[index], QStringLiteral("~"), 2);
  const QString page = Folder + QStringLiteral("Docs/Guide") + file.left(3) + QStringLiteral(".html");
  UserDialogs().OpenDocument(QUrl::fromLocalFile(page), TPageWindow{this, UiText(GuideTitleSlot)});
}

void TForm1::Button8MouseDown(Qt::MouseButton button) {
  if (button != Qt::RightButton && button != Qt::MiddleButton) return;
  Label3->setHidden(!Label3->isHidden());
}

}  // namespace quorvine
