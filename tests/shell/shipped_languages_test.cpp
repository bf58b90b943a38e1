// The language index, language files and guide pages that ship with the
// program: every language applies completely, and the Czech file keeps the
// form's own wording.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <iterator>
#include <set>

#include "shell/text_fields.h"
#include "shell/text_file.h"
#include "shell/ui_text_slots.h"
#include "tests/support/program_folder.h"

namespace quorvine::testing {
namespace {

// Each test starts from the shipped `Docs` files copied over the generated index and language
// files, then opens the form in that folder.
class ShippedLanguages : public ::testing::Test {
 protected:
  void SetUp() override {
    // The copy must come before `Open`, because start-up reads the index and the starting language
    // file.
    Folder.CopyFiles(QStringLiteral(QUORVINE_DATA_DIR "/Docs"), QStringLiteral("Docs"));
    Form = Folder.Open(Dialogs);
  }

  TProgramFolder Folder;
  TScriptedDialogs Dialogs;
  std::unique_ptr<TForm1> Form;
};

TEST_F(ShippedLanguages, EveryLanguageAppliesCompletelyAndHasItsGuide) {
  // The shipped index is read as lines. Field 2 of each line names the language file and field 3
  // names the room used by the online play.
  const QStringList index = ReadTextLines(Folder.FilePath("Docs/index.dat"));
  ASSERT_EQ(index.size(), 4);
  const QStringList rooms = {"CZE-1", "SVK-1", "ENG-1", "GER-1"};
  for (int i = 0; i < index.size(); ++i) {
    EXPECT_EQ(GetField(index[i], "~", 3), rooms[i]);
    // Each language is selected by its position in the index, as the player would choose it.
    Form->CBJazyk->setCurrentIndex(i);
    Form->CBJazykChange();
    // Any message means the language file failed to load or apply, so none may appear for any
    // language.
    EXPECT_TRUE(Dialogs.Messages.empty()) << index[i].toStdString();
    // `UiTexts` must hold exactly `AllUiTextSlots` entries after each change, with no blank entry.
    EXPECT_EQ(Form->UiTexts.size(), AllUiTextSlots) << index[i].toStdString();
    for (int slot = 0; slot < Form->UiTexts.size(); ++slot) {
      EXPECT_FALSE(Form->UiTexts[slot].trimmed().isEmpty()) << index[i].toStdString() << " slot " << slot;
    }
    // The ladder heading lines up with its columns as the Czech one does.
    EXPECT_TRUE(Form->UiText(LadderTitleSlot).startsWith(QString(20, u' ')));
    // The guide name comes from the first three letters of the language file name, e.g. `Ces.lng`
    // gives `Docs/GuideCes.html`.
    const QString guide = "Docs/Guide" + GetField(index[i], "~", 2).left(3) + ".html";
    EXPECT_TRUE(QFileInfo(Folder.FilePath(guide)).isFile()) << guide.toStdString();
  }
  // The first index entry is the Czech one that the default settings start with.
  EXPECT_EQ(Form->CBJazyk->itemText(0), QString::fromUtf8("Česky"));
}

TEST_F(ShippedLanguages, CzechKeepsTheFormsOwnWording) {
  const std::pair<int, const char*> wording[] = {
      {TwoPlayersCaptionSlot, "Dva hráči"},
      {ReplayCaptionSlot, "Přehrát hru"},
      {RulesCaptionSlot, "Pravidla"},
      {ChooseSavedGameCaptionSlot, "Vyberte záznam hry:"},
      {WhiteBelowSlot, "Bílý dole"},
      {BlackBelowSlot, "Černý dole"},
      {SideToMoveBelowSlot, "Hráč na tahu dole"},
      {BackToMenuCaptionSlot, "Návrat do menu"},
      {NextMoveCaptionSlot, "Další tah"},
      {WebPageCaptionSlot, "Webové stránky"},
      {DownloadCaptionSlot, "Stáhnout novou verzi"},
      {SquareColoursCaptionSlot, "Vlastní barva polí:"},
      {ResignCaptionSlot, "Vzdát se"},
      {DrawCaptionSlot, "Remíza"},
      {OnlinePlayCaptionSlot, "Internetová hra"},
      {NewAccountCaptionSlot, "Založit nový účet"},
      {LoginCaptionSlot, "Přihlásit"},
      {OpenGamesCaptionSlot, "Hry"},
      {PlayersOnlineCaptionSlot, "Hráči online"},
      {JoinGameCaptionSlot, "Vstoupit do hry"},
      {NewGameNameSlot, "Jmeno hry"},
      {CreatorWhiteCaptionSlot, "vy jste bílý"},
      {CreateGameCaptionSlot, "Založit hru"},
      {LadderCaptionSlot, "Statistiky hráčů"},
      {LogoutCaptionSlot, "Odhlásit se"},
      {ProfileCaptionSlot, "Profil hráče:"},
      {ShowProfileCaptionSlot, "Zobraz"},
      {RankCaptionSlot, "Pořadí v žebříčku:"},
      {CloseLadderCaptionSlot, "Zavřít"},
      {LadderTitleSlot, "                    ŽEBŘÍČEK HRÁČŮ "},
      {LadderHeadsSlot, "jméno                    výher         proher       remíz"},
      {LoginNameCaptionSlot, "Jméno:"},
      {PasswordCaptionSlot, "Heslo:"},
      // The reconnect dialog speaks Czech too (the form itself had English there).
      {ReconnectTitleSlot, "Čekejte prosím"},
      {ConnectionLostSlot, "Spojení se serverem bylo přerušeno."},
      {ReconnectingSlot, "Pokouším se znovu připojit."},
      {QuitProgramSlot, "Ukončit program"},
      {VsComputerCaptionSlot, "Hra s počítačem"},
      {ComputerMoveCaptionSlot, "Tah počítače"},
      {ChooseSideCaptionSlot, "Vyberte svoji stranu"},
      // The texts the program composes or shows in its messages.
      {WhiteSideSlot, "bílý"},
      {BlackSideSlot, "černý"},
      {MoveNumberLeadSlot, "Tah "},
      {SideToMoveLeadSlot, ", hraje "},
      {WinnerLeadSlot, "Zvítězil "},
      {GameOverSlot, "Konec hry"},
      {DrawnGameSlot, "Hra skončila remízou."},
      {DoNotSaveSlot, "neukládat"},
      {SaveGameTitleSlot, "Uložit hru"},
      {SaveGamePromptSlot, "Zadejte název záznamu hry (ponecháte-li „neukládat“, hra se neuloží):"},
      {WindowTitleSlot, "Quorvine – šachy"},
      {AnyOpponentSlot, "kdokoli"},
      {ProfileWhiteSlot, "Bílý"},
      {ProfileBlackSlot, "Černý"},
      {ProfileTotalSlot, "Celkem"},
      {ProfileWinsSlot, "Výhry"},
      {ProfileLossesSlot, "Prohry"},
      {ProfileDrawsSlot, "Remízy"},
      {ChooseGameFirstSlot, "Nejprve vyberte hru ze seznamu."},
      {SearchDepthCaptionSlot, "Hloubka propočtu (půltahy):"},
      {ThinkingTimeCaptionSlot, "Čas na tah (sekundy):"},
      // Lines no code reads keep their place.
      {NewGameSlot, "Nová hra"},
      {DeleteSavedGameSlot, "Smazat záznam"},
      {PreviousMoveSlot, "Předchozí tah"},
      {HelpSlot, "Nápověda"},
      {WaitingForOpponentSlot, "Čekám na soupeře"},
      {OpponentLeftSlot, "Soupeř odešel"},
  };
  ASSERT_EQ(Form->CBJazyk->currentText(), QString::fromUtf8("Česky"));
  // The slot number is printed with each failure, so a mismatch points at the line of the language
  // file.
  for (const auto& [slot, text] : wording) EXPECT_EQ(Form->UiText(slot), QString::fromUtf8(text)) << slot;
  // Every line of the form has its name, and no two names share a line.
  std::set<int> named;
  for (const auto& [slot, text] : wording) named.insert(slot);
  // The set is the same size as the table only when no slot appears twice.
  EXPECT_EQ(named.size(), std::size(wording));
  // Comparing with `UiTextSlots` shows that the table covers every slot the form has.
  EXPECT_EQ(named.size(), static_cast<std::size_t>(UiTextSlots));
  // The file itself is Windows-1250 text.
  const QByteArray bytes = Folder.Read("Docs/Ces.lng");
  // The raw bytes are checked, not decoded text, so saving the file in another encoding or with
  // other line ends fails here.
  EXPECT_TRUE(bytes.startsWith("Dva hr\xE1\xE8i\r\n"));
}

}  // namespace
}  // namespace quorvine::testing
