// The menu's handlers and the switching between the menu and the game
// screen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "kit/controls.h"
#include "kit/paint_box.h"
#include "kit/image_box.h"
#include "kit/panel.h"
#include "shell/ui_text_slots.h"
#include "tests/support/program_folder.h"

namespace quorvine::testing {
namespace {

// Shows the form before each test. Form is declared after Folder and Dialogs, so both exist when
// it is opened.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override { Form->show(); }

  // True when the control would be visible if the form were shown, that is, when neither it nor
  // any parent up to the form is hidden.
  bool Shown(const QWidget* control) const { return control->isVisibleTo(Form.get()); }

  TProgramFolder Folder;
  TScriptedDialogs Dialogs;
  std::unique_ptr<TForm1> Form = Folder.Open(Dialogs);
};

// At start only the four main buttons stand on the menu. The online, replay, side-choice, login,
// language and credits controls are hidden.
TEST_F(MenuTest, StartsOnTheMainButtons) {
  for (QWidget* control : {Form->Button2, Form->Button4, Form->Button8, Form->Button13}) EXPECT_TRUE(Shown(control));
  for (QWidget* control : std::initializer_list<QWidget*>{Form->Button1, Form->LBGames, Form->Image5, Form->CSpinEdit1,
                                                          Form->Label5, Form->ComboBox1, Form->Label3}) {
    EXPECT_FALSE(Shown(control));
  }
  EXPECT_TRUE(Shown(Form->PMenu));
}

// A new two-player game's record holds the single byte 0xFF. Returning to the menu drops the
// selection made by Press and empties the record, and without the online parameter the online
// button stays hidden.
TEST_F(MenuTest, TwoPlayersOpensTheGameScreenAndReturnLeadsBack) {
  QTest::mouseClick(Form->Button2, Qt::LeftButton);
  EXPECT_FALSE(Shown(Form->PMenu));
  for (QWidget* control : {Form->BRemis, Form->BVzdat, Form->BNavrat, Form->Button14}) EXPECT_TRUE(Shown(control));
  // Neither the next-move button nor the computer-move button is shown in a two-player game.
  EXPECT_FALSE(Shown(Form->BDT));
  EXPECT_FALSE(Shown(Form->Button9));
  EXPECT_EQ(Form->Game().GameRecord().Bytes(), std::vector<std::uint8_t>{0xFF});
  ASSERT_EQ(Form->Game().Press(52), TPress::Picked);  // white's pawn on e2
  QTest::mouseClick(Form->BNavrat, Qt::LeftButton);
  EXPECT_TRUE(Shown(Form->PMenu));
  EXPECT_EQ(Form->Game().SelectedSquare(), -1);
  EXPECT_EQ(Form->Game().GameRecord().Size(), 0u);
  EXPECT_FALSE(Shown(Form->Button1));
}

// The side-choice step replaces the main buttons with the two kings and the depth and time boxes.
TEST_F(MenuTest, TheSideChoiceSetsTheComputersLimits) {
  QTest::mouseClick(Form->Button13, Qt::LeftButton);
  for (QWidget* control : {Form->Button2, Form->Button4, Form->Button8, Form->Button13}) EXPECT_FALSE(Shown(control));
  for (QWidget* control : std::initializer_list<QWidget*>{Form->Image5, Form->Image7, Form->Label12, Form->Label14,
                                                          Form->Label15, Form->CSpinEdit1, Form->CSpinEdit2}) {
    EXPECT_TRUE(Shown(control));
  }
  // Seconds in the time box become milliseconds: 60 gives 60000, 999999 gives 999999000, and zero
  // stays zero.
  const std::pair<int, int> times[] = {{0, 0}, {999999, 999999000}, {60, 60000}};
  for (const auto& [seconds, ms] : times) {
    Form->CSpinEdit2->setValue(seconds);
    Form->CSpinEdit1->setValue(32);
    // Passing Image5 as the clicked picture starts a game in which the computer plays black, so
    // the computer-move button stays hidden. Each pass starts a new game with the limits then set.
    Form->Image7Click(Form->Image5);
    EXPECT_EQ(Form->Computer().Limits().TimeMs, ms);
    EXPECT_EQ(Form->Computer().Limits().Depth, 32);
    EXPECT_TRUE(Form->Game().VsComputer());
    EXPECT_FALSE(Form->Game().ComputerWhite());
    EXPECT_FALSE(Shown(Form->Button9));
  }
  // A real click on Image7 gives the computer white and leaves the menu.
  QTest::mouseClick(Form->Image7, Qt::LeftButton);
  EXPECT_TRUE(Form->Game().ComputerWhite());
  EXPECT_FALSE(Shown(Form->PMenu));
}

TEST_F(MenuTest, TheAnimateBoxShowsATickWhenChecked) {
  // The bounds of the tick's colour in the drawn box.
  const auto tick = [this] {
    const QImage picture = Form->CBAnimate->grab().toImage();
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (picture.pixelColor(x, y) == QColor(0x5A, 0x3F, 0x1C)) bounds |= QRect(x, y, 1, 1);
    return bounds;
  };
  Form->CBAnimate->setChecked(false);
  EXPECT_TRUE(tick().isEmpty());
  Form->CBAnimate->setChecked(true);
  // When checked, the tick's colour spans the check-mark picture's full width and its height less
  // two pixels.
  EXPECT_EQ(tick().size(), QImage(QString::fromLatin1(CheckMarkPicture)).size() - QSize(0, 2));
}

// Only .gam files are listed, by name without extension, and an empty one is included. The names
// are sorted so the test does not depend on the list's order.
TEST_F(MenuTest, TheReplayListShowsTheSavedGames) {
  Folder.Write("Replays/first.gam", "\xFF");
  Folder.Write("Replays/second game.gam", "");
  Folder.Write("Replays/notes.txt", "");
  QTest::mouseClick(Form->Button4, Qt::LeftButton);
  EXPECT_TRUE(Shown(Form->LBGames));
  EXPECT_TRUE(Shown(Form->Label2));
  EXPECT_FALSE(Shown(Form->Button2));
  QStringList names;
  for (int i = 0; i < Form->LBGames->count(); ++i) names.append(Form->LBGames->item(i)->text());
  names.sort();
  EXPECT_EQ(names, QStringList({"first", "second game"}));
  // A release over the list with no entry chosen returns to the main buttons.
  Form->LBGamesMouseUp();
  EXPECT_TRUE(Shown(Form->Button2));
  EXPECT_FALSE(Shown(Form->LBGames));
}

// With no saved game the step says so in the list's place, and the way
// back stands below that.
TEST_F(MenuTest, AnEmptyReplayListSaysThatThereAreNoSavedGames) {
  // A folder holding only a non-.gam file counts as having no saved games.
  Folder.Write("Replays/notes.txt", "");
  Form->Button4Click();
  EXPECT_FALSE(Shown(Form->LBGames));
  EXPECT_FALSE(Shown(Form->Label2));
  ASSERT_TRUE(Shown(Form->LNoSavedGames));
  EXPECT_EQ(Form->LNoSavedGames->text(), Form->UiText(NoSavedGamesSlot));
  ASSERT_TRUE(Shown(Form->BZpet));
  EXPECT_GE(Form->BZpet->y(), Form->LNoSavedGames->geometry().bottom());
  // A game saved meanwhile is listed the next time, without the note.
  Form->BNavratClick();
  Folder.Write("Replays/first.gam", "\xFF");
  Form->Button4Click();
  EXPECT_TRUE(Shown(Form->LBGames));
  EXPECT_FALSE(Shown(Form->LNoSavedGames));
}

// Each step of the menu (the side choice, the saved games, listed or not)
// shows the way back to the main buttons: its button, and Escape, wherever
// the focus is in the step. Escape elsewhere leaves things as they are.
TEST_F(MenuTest, EveryStepOfTheMenuLeadsBackByItsButtonAndByEscape) {
  struct TStep {
    const char* Name;
    std::function<void()> Open;
    QWidget* Focus;  // the control the player works in there
  };
  // The steps run in order, because the third removes the game the second wrote. The third's focus
  // is the form itself, since that step has no list to work in.
  const TStep steps[] = {
      {"side choice", [this] { Form->Button13Click(); }, Form->CSpinEdit1},
      {"saved games",
       [this] {
         Folder.Write("Replays/first.gam", "\xFF");
         Form->Button4Click();
       },
       Form->LBGames},
      {"no saved games",
       [this] {
         Folder.Remove("Replays/first.gam");
         Form->Button4Click();
       },
       Form.get()},
  };
  // Both ways are tried on every step, each from a freshly opened step.
  const std::pair<const char*, std::function<void(QWidget*)>> ways[] = {
      {"its button", [this](QWidget*) { QTest::mouseClick(Form->BZpet, Qt::LeftButton); }},
      {"Escape", [](QWidget* focus) { QTest::keyClick(focus, Qt::Key_Escape); }},
  };
  QWidget* const stepControls[] = {Form->Image5,  Form->Image7, Form->CSpinEdit1,    Form->CSpinEdit2,
                                   Form->LBGames, Form->Label2, Form->LNoSavedGames, Form->BZpet};
  for (const TStep& step : steps) {
    for (const auto& [way, back] : ways) {
      SCOPED_TRACE(std::string(step.Name) + ", by " + way);
      step.Open();
      ASSERT_TRUE(Shown(Form->BZpet));
      // The step's back button carries the same caption as the game screen's return button.
      EXPECT_EQ(Form->BZpet->text(), Form->BNavrat->text());
      EXPECT_FALSE(Shown(Form->Button2));
      back(step.Focus);
      EXPECT_TRUE(Shown(Form->PMenu));
      for (QWidget* control : {Form->Button2, Form->Button4, Form->Button8, Form->Button13})
        EXPECT_TRUE(Shown(control));
      // Every control of every step is hidden again, whichever step was opened.
      for (QWidget* control : stepControls) EXPECT_FALSE(Shown(control)) << control->metaObject()->className();
    }
  }
  // On the main buttons and in a game Escape does nothing.
  QTest::keyClick(Form.get(), Qt::Key_Escape);
  EXPECT_TRUE(Shown(Form->Button2));
  Form->Button2Click();
  QTest::keyClick(Form.get(), Qt::Key_Escape);
  EXPECT_FALSE(Shown(Form->PMenu));
  // Nor does it after a game chosen in a step.
  Form->BNavratClick();
  Form->Button13Click();
  // A game against the computer started from the side choice leaves the menu, and Escape does not
  // bring it back.
  Form->Image7Click(Form->Image5);
  QTest::keyClick(Form.get(), Qt::Key_Escape);
  EXPECT_FALSE(Shown(Form->PMenu));
}

// The way back stands whole in the window below the step's controls, from
// the smallest window to the largest.
TEST_F(MenuTest, TheWayBackStandsBelowTheStepInsideTheWindow) {
  // One saved game exists, so the saved-games step shows its list.
  Folder.Write("Replays/first.gam", "\xFF");
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"side choice", [this] { Form->Button13Click(); }},
      {"saved games", [this] { Form->Button4Click(); }},
  };
  for (const QSize size : {QSize(MinimumWindowWidth, MinimumWindowHeight), QSize(640, 480), QSize(1920, 1080)}) {
    Form->resize(size);
    for (const auto& [name, open] : steps) {
      SCOPED_TRACE(
          QStringLiteral("%1 at %2x%3").arg(QLatin1String(name)).arg(size.width()).arg(size.height()).toStdString());
      // Returning first puts the menu back on its main buttons before each step opens.
      Form->BNavratClick();
      open();
      const QRect back = Form->BZpet->geometry();
      EXPECT_TRUE(Form->PMenu->rect().contains(back));
      // Only visible direct children of the menu are checked. The back button itself and Image1,
      // which covers the whole menu, are left out.
      for (const QWidget* control : Form->PMenu->findChildren<QWidget*>()) {
        if (control == Form->BZpet || control == Form->Image1 || !control->isVisible() ||
            control->parent() != Form->PMenu)
          continue;
        EXPECT_FALSE(control->geometry().intersects(back)) << control->metaObject()->className();
      }
    }
  }
}

TEST_F(MenuTest, TheOnlineParameterKeepsTheOnlineButtonWithTheMainButtons) {
  TScriptedDialogs dialogs;
  // The extra argument opens the form with the online parameter. The online button then stands
  // with the main buttons, hides during the side choice, and returns with them after a game.
  auto form = Folder.Open(dialogs, true);
  form->show();
  EXPECT_TRUE(form->Button1->isVisibleTo(form.get()));
  form->Button13Click();
  EXPECT_FALSE(form->Button1->isVisibleTo(form.get()));
  form->Image7Click(form->Image5);
  form->BNavratClick();
  EXPECT_TRUE(form->Button1->isVisibleTo(form.get()));
}

TEST_F(MenuTest, TheWebButtonsOpenTheirAddresses) {
  QTest::mouseClick(Form->Button15, Qt::LeftButton);
  QTest::mouseClick(Form->Button16, Qt::LeftButton);
  ASSERT_EQ(Dialogs.Opened.size(), 2u);
  // The first address is WebPageAddress itself; the download address is checked by its query and
  // by the end of its path.
  EXPECT_EQ(Dialogs.Opened[0], QUrl(WebPageAddress));
  EXPECT_EQ(Dialogs.Opened[1].query(), "dl=quorvine-linux");
  EXPECT_TRUE(Dialogs.Opened[1].path().endsWith("get_file.php"));
}

TEST_F(MenuTest, TheSideChoiceShowsTwoKings) {
  // The test folder has no side-choice pictures: the kings of the piece set
  // stand in for them.
  ASSERT_EQ(Form->Image5->Picture().size(), QSize(80, 80));
  ASSERT_EQ(Form->Image7->Picture().size(), QSize(80, 80));
  // Both pictures are 80 by 80, their centres have different grey levels, and the lower left
  // corner of Image7 stays fully transparent.
  EXPECT_EQ(qGray(Form->Image5->Picture().pixel(40, 40)), 10 * 5 + 20);
  EXPECT_EQ(qGray(Form->Image7->Picture().pixel(40, 40)), 10 * 11 + 20);
  EXPECT_EQ(qAlpha(Form->Image7->Picture().pixel(0, 79)), 0);
}

// Right after construction the engine thinks for up to 60 seconds and to depth 5, nothing is
// selected, no move has been made and no replay is loaded.
TEST_F(MenuTest, TheConstructorSetsTheEngineUp) {
  EXPECT_EQ(Form->Computer().Limits().TimeMs, 60000);
  EXPECT_EQ(Form->Computer().Limits().Depth, 5);
  EXPECT_EQ(Form->Game().Board().RuleSet, 4);
  EXPECT_EQ(Form->Game().SelectedSquare(), -1);
  EXPECT_EQ(Form->Game().LastTo(), -1);
  EXPECT_EQ(Form->Game().MovedPiece(), 6);
  EXPECT_EQ(Form->Game().ReplayRecord(), nullptr);
}

}  // namespace
}  // namespace quorvine::testing
