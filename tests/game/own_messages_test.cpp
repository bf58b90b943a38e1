// The program's own messages (past the form's slots) come from the chosen
// language file: a refused save name, an unwritable file, a saved game
// that went missing after the list was made.
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>

#include "shell/ui_text_slots.h"
#include "tests/game/game_fixture.h"

namespace quorvine::testing {
namespace {

class OwnMessages : public GameWindowTest {
 protected:
  void SetUp() override {
    QByteArray english = LanguageFile("eng");
    for (int slot = UiTextSlots; slot < AllUiTextSlots; ++slot)
      english += QStringLiteral("eng %1 [%2]\r\n").arg(slot).arg(QStringLiteral("%1")).toUtf8();
    Folder.Write("Docs/Eng.lng", english);
    Form->CBJazyk->setCurrentIndex(1);
    Form->CBJazykChange();
    GameWindowTest::SetUp();
  }
  // The text of a message the test language gives slot with name.
  static QString Expected(int slot, const QString& name) { return QStringLiteral("eng %1 [%2]").arg(slot).arg(name); }
};

TEST_F(OwnMessages, SavingAndReplayingSpeakTheChosenLanguage) {
  Form->Button2Click();
  Dialogs.Inputs = {QStringLiteral("a/b"), QStringLiteral("lost")};
  QDir(Folder.FilePath("Replays")).removeRecursively();
  Folder.Write("Replays", "not a folder");  // so that "lost" cannot be written
  ASSERT_NO_FATAL_FAILURE(Moves("e2e4"));
  Dialogs.Answers = {true};  // resigned indeed
  Form->BVzdatClick(Form->BVzdat);
  auto shown = TakeMessages();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1].Text, Expected(SaveNameRefusedSlot, "a/b"));
  EXPECT_TRUE(shown[2].Text.startsWith(Expected(SaveFailedSlot, Folder.FilePath("Replays/lost.gam")) + u'\n'))
      << shown[2].Text.toStdString();

  Folder.Remove("Replays");
  Folder.Write("Replays/gone.gam", QByteArray("\xFF", 1));
  Form->BNavratClick();
  Form->Button4Click();
  Folder.Remove("Replays/gone.gam");
  Form->LBGames->setCurrentItem(Form->LBGames->findItems("gone", Qt::MatchExactly).value(0));
  Form->LBGamesMouseUp();
  shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].Text.startsWith(Expected(SavedGameUnreadableSlot, "gone") + u'\n'));
}

}  // namespace
}  // namespace quorvine::testing
