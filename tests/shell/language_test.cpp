// Changing the language: the texts of the chosen file, the window caption,
// the failures that stop a change part-way, the guide page and the credits.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "kit/radio_group.h"
#include "kit/string_grid.h"
#include "shell/ui_text_slots.h"
#include "tests/support/program_folder.h"

namespace quorvine::testing {
namespace {

// Each test gets its own program folder, its own scripted dialogs and a form opened on them. Form
// is declared last because members are built in declaration order, so Folder and Dialogs exist
// when Folder.Open runs.
class LanguageTest : public ::testing::Test {
 protected:
  // Selects the entry at index and then calls the change handler directly, so each call makes one
  // change. In the test folder index 0 is Czech, whose texts read "ces N", and index 1 is English,
  // "eng N", where N is the slot.
  void Choose(int index) {
    Form->CBJazyk->setCurrentIndex(index);
    Form->CBJazykChange();
  }

  // Files written or removed here before an open or before a Choose are what the form reads.
  TProgramFolder Folder;
  // Records messages, opened addresses and opened windows instead of showing them.
  TScriptedDialogs Dialogs;
  std::unique_ptr<TForm1> Form = Folder.Open(Dialogs);
};

// A second form is opened after the settings file is written, and it starts in English. Its
// captions take the English texts, but the title keeps the program's name. Only a change of
// language made at run time sets the title, from slot 26.
TEST_F(LanguageTest, StartupAppliesTheStoredLanguageButKeepsTheProgramsCaption) {
  Folder.WriteLines("Quorvine.ini", {"-1", "-1", "1", "0", "0"});
  TScriptedDialogs dialogs;
  auto form = Folder.Open(dialogs);
  EXPECT_EQ(form->CBJazyk->currentText(), "English");
  EXPECT_EQ(form->Button2->text(), "eng 0");
  EXPECT_EQ(form->Label15->text(), "eng 66");
  EXPECT_EQ(form->windowTitle(), "Quorvine");
  form->CBJazyk->setCurrentIndex(0);
  form->CBJazykChange();
  EXPECT_EQ(form->windowTitle(), "ces 26");
  EXPECT_EQ(form->Button2->text(), "ces 0");
}

// With the full English file no message is shown, and each control's text equals the English text
// of its slot constant.
TEST_F(LanguageTest, EveryCaptionComesFromItsSlot) {
  Choose(1);
  EXPECT_TRUE(Dialogs.Messages.empty());
  const std::pair<QAbstractButton*, int> buttons[] = {
      {Form->Button2, TwoPlayersCaptionSlot},    {Form->Button4, ReplayCaptionSlot},
      {Form->Button8, RulesCaptionSlot},         {Form->BNavrat, BackToMenuCaptionSlot},
      {Form->BDT, NextMoveCaptionSlot},          {Form->Button15, WebPageCaptionSlot},
      {Form->Button16, DownloadCaptionSlot},     {Form->BVzdat, ResignCaptionSlot},
      {Form->BRemis, DrawCaptionSlot},           {Form->Button1, OnlinePlayCaptionSlot},
      {Form->CBNovyUcet, NewAccountCaptionSlot}, {Form->BPrihl, LoginCaptionSlot},
      {Form->Button7, JoinGameCaptionSlot},      {Form->CBBil, CreatorWhiteCaptionSlot},
      {Form->Button3, CreateGameCaptionSlot},    {Form->Button10, LadderCaptionSlot},
      {Form->BOdhl, LogoutCaptionSlot},          {Form->Button12, ShowProfileCaptionSlot},
      {Form->Button11, CloseLadderCaptionSlot},  {Form->Button13, VsComputerCaptionSlot},
      {Form->Button9, ComputerMoveCaptionSlot}};
  // Streaming the slot names the failing pair in the report.
  for (const auto& [button, slot] : buttons) EXPECT_EQ(button->text(), SlotText("eng", slot)) << slot;
  const std::pair<QLabel*, int> labels[] = {
      {Form->Label2, ChooseSavedGameCaptionSlot}, {Form->Label4, SquareColoursCaptionSlot},
      {Form->Label8, OpenGamesCaptionSlot},       {Form->Label7, PlayersOnlineCaptionSlot},
      {Form->Label11, ProfileCaptionSlot},        {Form->Label10, RankCaptionSlot},
      {Form->Label12, ChooseSideCaptionSlot},     {Form->Label14, SearchDepthCaptionSlot},
      {Form->Label15, ThinkingTimeCaptionSlot}};
  for (const auto& [label, slot] : labels) EXPECT_EQ(label->text(), SlotText("eng", slot)) << slot;
  EXPECT_EQ(Form->EHraJmeno->text(), "eng 35");
  EXPECT_EQ(Form->EBJmeno->text(), "eng 36");
  // The ladder's title, and its heads: the words of slot 46, one over each column.
  EXPECT_EQ(Form->Label9->text(), "eng 45");
  QStringList heads;
  for (const QLabel* head : Form->LadderHeads) heads << head->text();
  // Slot 46 reads "eng 46", which is two words for four heads, so the last two heads stay empty.
  EXPECT_EQ(heads, QStringList({"eng", "46", "", ""}));
  // The login note joins slot 47 and slot 48 with three line breaks.
  EXPECT_EQ(Form->Label5->text(), "eng 47\n\n\neng 48");
  EXPECT_EQ(Form->RGPostaveni->Items(), QStringList({"eng 6", "eng 7", "eng 8"}));
  // Refilling the radio group's items keeps the first position chosen.
  EXPECT_EQ(Form->RGPostaveni->ItemIndex(), 0);
  EXPECT_EQ(Form->windowTitle(), "eng 26");
  // UiText looks the slot up in the loaded texts, so it answers in English too.
  EXPECT_EQ(Form->UiText(21), "eng 21");
}

// A finished game's result in the status line is told in the language
// chosen after it ended, not in the one it ended in.
TEST_F(LanguageTest, AFinishedGamesResultFollowsTheLanguage) {
  Form->resize(800, 600);
  // Starts a two-player game while Czech is chosen. White is to move and resigns, so black wins,
  // and the status line must be rebuilt from the English winner-lead and black-side texts.
  Form->Button2Click();
  Form->ResignGame();  // white, to move, resigns
  Choose(1);
  EXPECT_EQ(Form->LInf->text(), SlotText("eng", WinnerLeadSlot) + SlotText("eng", BlackSideSlot));
}

// The profile grid's heads follow a change of language at once, before any
// profile is shown.
TEST_F(LanguageTest, TheProfileGridsHeadsFollowTheLanguage) {
  // English comes first and Czech second, so the heads are shown to follow a change in both
  // directions.
  for (const auto& [index, language] : {std::pair{1, QStringLiteral("eng")}, std::pair{0, QStringLiteral("ces")}}) {
    Choose(index);
    EXPECT_EQ(Form->StringGrid1->Cell(1, 0), SlotText(language, ProfileWhiteSlot));
    EXPECT_EQ(Form->StringGrid1->Cell(2, 0), SlotText(language, ProfileBlackSlot));
    EXPECT_EQ(Form->StringGrid1->Cell(0, 2), SlotText(language, ProfileLossesSlot));
    EXPECT_EQ(Form->StringGrid1->Cell(0, 3), SlotText(language, ProfileDrawsSlot));
    EXPECT_EQ(Form->StringGrid1->Cell(3, 0), SlotText(language, ProfileTotalSlot));
  }
}

// The file has lines for slots 0 to 45 only. One error is shown and the change stops where slot 46
// is needed. Captions set before that point, such as slots 0 and 44, are English; the ladder title
// and heads, the login note and the computer-play captions keep Czech.
TEST_F(LanguageTest, AFileOf46LinesStopsTheChangeAtSlot46) {
  Folder.Write("Docs/Eng.lng", LanguageFile("eng", 46));
  Choose(1);
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Kind, TMessageKind::Error);
  EXPECT_EQ(Form->Button11->text(), "eng 44");
  EXPECT_EQ(Form->Button2->text(), "eng 0");
  EXPECT_EQ(Form->Label9->text(), "ces 45");
  EXPECT_EQ(Form->LadderHeads[0]->text(), "ces");
  EXPECT_EQ(Form->Label5->text(), "ces 47\n\n\nces 48");
  for (QAbstractButton* button : {Form->Button13, Form->Button9}) EXPECT_TRUE(button->text().startsWith("ces"));
  for (QLabel* label : {Form->Label12, Form->Label14, Form->Label15}) EXPECT_TRUE(label->text().startsWith("ces"));
  // Later lookups of a missing slot fail the same way.
  EXPECT_EQ(Form->UiText(45), "eng 45");
  EXPECT_ANY_THROW(Form->UiText(46));
}

// Slots past the file's end fall back to built-in texts, which are Czech for some slots and
// English for others, whatever language is chosen. TakeBackCaptionSlot is 67, one past the test
// files' end.
TEST_F(LanguageTest, SlotsPastTheFormsOnesFallBackToTheirBuiltInTexts) {
  // The test files end at slot 66.
  Choose(1);
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_EQ(Form->Button14->text(), QString::fromUtf8("Vrátit tah"));
  EXPECT_EQ(Form->UiText(TakeBackCaptionSlot), QString::fromUtf8("Vrátit tah"));
  EXPECT_EQ(Form->UiText(ComputerThinkingSlot), QString::fromUtf8("Computer thinking…"));
  // Every slot from UiTextSlots up to but not including AllUiTextSlots has a built-in text.
  // AllUiTextSlots itself is out of range and throws.
  for (int slot = UiTextSlots; slot < AllUiTextSlots; ++slot) EXPECT_NO_THROW(Form->UiText(slot)) << slot;
  EXPECT_ANY_THROW(Form->UiText(AllUiTextSlots));
  // A file that has a later slot gives its own text.
  QByteArray longer = LanguageFile("eng", TakeBackCaptionSlot + 1);
  Folder.Write("Docs/Eng.lng", longer);
  Choose(1);
  EXPECT_EQ(Form->Button14->text(), "eng 67");
  EXPECT_EQ(Form->UiText(CreditsSlot), Form->Label3->text());
  EXPECT_EQ(Form->UiText(CreditsSlot), *BuiltInUiText(CreditsSlot));
}

// The options' captions and the title of the guide's window speak the
// chosen language; a file that ends earlier gives the built-in texts.
TEST_F(LanguageTest, TheOptionsAndTheGuidesWindowTakeTheirTextsFromTheFile) {
  // This file has every slot, so the option captions and the guide title come from it.
  Folder.Write("Docs/Eng.lng", LanguageFile("eng", AllUiTextSlots));
  Choose(1);
  const std::pair<QCheckBox*, int> boxes[] = {{Form->CBAnimate, AnimateCaptionSlot},
                                              {Form->CBTahy, MoveMarksCaptionSlot},
                                              {Form->CBStrana, OwnSideBelowCaptionSlot},
                                              {Form->CBZvuk, MoveSoundsCaptionSlot}};
  for (const auto& [box, slot] : boxes) EXPECT_EQ(box->text(), SlotText("eng", slot)) << slot;
  // The guide window takes its title when it opens, and it opens over the form.
  Form->Button8Click();
  ASSERT_EQ(Dialogs.OpenedWindows.size(), 1u);
  EXPECT_EQ(Dialogs.OpenedWindows[0].Title, SlotText("eng", GuideTitleSlot));
  EXPECT_EQ(Dialogs.OpenedWindows[0].Over, Form.get());
  // The Czech test file ends at slot 66, so after switching back the option boxes and the guide
  // title show their built-in texts.
  Choose(0);
  EXPECT_EQ(Form->CBAnimate->text(), "Animate");
  Form->Button8Click();
  EXPECT_EQ(Dialogs.OpenedWindows.back().Title, *BuiltInUiText(GuideTitleSlot));
}

TEST_F(LanguageTest, AMissingFileChangesNothing) {
  // Without the file, one message naming its full path is shown. Unlike with a short file, the
  // loaded texts stay Czech as well as the captions.
  Folder.Remove("Docs/Eng.lng");
  Choose(1);
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(Dialogs.Messages[0].Text.contains(Folder.FilePath("Docs/Eng.lng")));
  EXPECT_EQ(Form->Button2->text(), "ces 0");
  EXPECT_EQ(Form->UiText(0), "ces 0");
}

TEST_F(LanguageTest, ATypedNameThatIsNoLanguageChangesNothing) {
  Form->show();
  // Typing into the editable box starts a change. "X" names no entry, so a message is shown and
  // the captions stay Czech.
  QTest::keyClicks(Form->CBJazyk->lineEdit(), "X");
  EXPECT_FALSE(Dialogs.Messages.empty());
  EXPECT_EQ(Form->Button2->text(), "ces 0");
  // Typing a language's name in other letter case chooses it.
  Form->CBJazyk->lineEdit()->clear();
  Dialogs.Messages.clear();
  QTest::keyClicks(Form->CBJazyk->lineEdit(), "ENGLISH");
  EXPECT_EQ(Form->Button2->text(), "eng 0");
}

TEST_F(LanguageTest, OnlyTheFirstOfTwoEqualNamesCanBeApplied) {
  // Each index line holds a name, a file and a code, separated by tildes. The second and third
  // names differ only in case, so choosing the third still finds the second by name and applies
  // Eng.lng, not Deu.lng.
  Folder.WriteLines("Docs/index.dat", {"Česky~Ces.lng~CZE-1", "ENGLISH~Eng.lng~ENG-1", "english~Deu.lng~GER-1"});
  // Deu.lng exists, so the outcome cannot come from a missing file.
  Folder.Write("Docs/Deu.lng", LanguageFile("deu"));
  TScriptedDialogs dialogs;
  auto form = Folder.Open(dialogs);
  form->CBJazyk->setCurrentIndex(2);
  form->CBJazykChange();
  EXPECT_EQ(form->Button2->text(), "eng 0");
}

TEST_F(LanguageTest, AnIndexLineWithoutFileNameFailsToLoad) {
  // A line without tildes still gives an entry named by the whole line, and an empty line gives an
  // empty entry. Choosing "Nothing" shows one message and keeps Czech.
  Folder.WriteLines("Docs/index.dat", {"Česky~Ces.lng~CZE-1", "Nothing", ""});
  TScriptedDialogs dialogs;
  auto form = Folder.Open(dialogs);
  ASSERT_EQ(form->CBJazyk->count(), 3);
  EXPECT_EQ(form->CBJazyk->itemText(2), "");
  ASSERT_EQ(form->CBJazyk->itemText(1), "Nothing");
  form->CBJazyk->setCurrentIndex(1);
  form->CBJazykChange();
  EXPECT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(form->Button2->text(), "ces 0");
}

TEST_F(LanguageTest, ReadsWindows1250AndUtf8Files) {
  // Slot 0's line is replaced twice. First it holds bytes that are not valid UTF-8, which are read
  // as Windows-1250; then it holds UTF-8 text, which is read as UTF-8. File lines end in CR LF.
  QByteArray cp1250 = LanguageFile("x");
  cp1250.replace("x 0\r\n", "Dva hr\xE1\xE8i\r\n");
  Folder.Write("Docs/Eng.lng", cp1250);
  Choose(1);
  EXPECT_EQ(Form->Button2->text(), QString::fromUtf8("Dva hráči"));
  QByteArray utf8 = LanguageFile("x");
  utf8.replace("x 0\r\n", QString::fromUtf8("Zwei Spieler – Weiß\r\n").toUtf8());
  Folder.Write("Docs/Eng.lng", utf8);
  Choose(1);
  EXPECT_EQ(Form->Button2->text(), QString::fromUtf8("Zwei Spieler – Weiß"));
}

TEST_F(LanguageTest, TheRulesButtonOpensTheGuideOfTheLanguage) {
  // The guide page's name is "Guide" plus the language file's name without its extension: Ces.lng
  // gives GuideCes.html and X gives GuideX.html.
  Folder.WriteLines("Docs/index.dat", {"Česky~Ces.lng~CZE-1", "Short~X~ENG-1"});
  Folder.Write("Docs/X", LanguageFile("x"));
  TScriptedDialogs dialogs;
  auto form = Folder.Open(dialogs);
  form->show();
  // The left click opens the Czech guide, and the handler called after the change opens the other
  // one, two addresses in all.
  QTest::mouseClick(form->Button8, Qt::LeftButton);
  form->CBJazyk->setCurrentIndex(1);
  form->CBJazykChange();
  form->Button8Click();
  ASSERT_EQ(dialogs.Opened.size(), 2u);
  EXPECT_EQ(dialogs.Opened[0], QUrl::fromLocalFile(Folder.FilePath("Docs/GuideCes.html")));
  EXPECT_EQ(dialogs.Opened[1], QUrl::fromLocalFile(Folder.FilePath("Docs/GuideX.html")));
}

// A right press shows the credits and a middle press hides them again; neither press opens the
// guide.
TEST_F(LanguageTest, RightOrMiddlePressTogglesTheCreditsWithoutTheGuide) {
  Form->show();
  EXPECT_TRUE(Form->Label3->isHidden());
  QTest::mousePress(Form->Button8, Qt::RightButton);
  EXPECT_FALSE(Form->Label3->isHidden());
  QTest::mousePress(Form->Button8, Qt::MiddleButton);
  EXPECT_TRUE(Form->Label3->isHidden());
  EXPECT_TRUE(Dialogs.Opened.empty());
}

}  // namespace
}  // namespace quorvine::testing
