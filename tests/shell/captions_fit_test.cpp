// The shipped languages on every screen of the local program: every slot is
// present, every caption fits its control (measured in the control's own
// font), and Qt's own dialogs speak the chosen language.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QApplication>

#include "kit/image_box.h"
#include "kit/panel.h"
#include "kit/qt_dialogs.h"
#include "kit/string_grid.h"
#include "shell/ui_text_slots.h"
#include "tests/support/program_folder.h"

namespace quorvine::testing {
namespace {

struct TScreen {
  const char* Name;
  std::function<void(TForm1&)> Open;
};

// The window sizes every screen is checked at: the small and the large.
const QSize CheckedSizes[] = {{640, 480}, {1920, 1080}};

// Where a visible control of online play does not lie whole inside the
// window: "control at x,y wxh".
QString Outside(const TForm1& form, const QWidget* control) {
  const QRect place(control->mapTo(&form, QPoint(0, 0)), control->size());
  if (form.rect().contains(place)) return {};
  return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6 outside the window")
      .arg(control->metaObject()->className(), control->objectName())
      .arg(place.x())
      .arg(place.y())
      .arg(place.width())
      .arg(place.height());
}

// The controls that must lie whole inside the window: those of online play,
// of the login, and the way back from the menu's steps.
bool MustLieInside(const TForm1& form, const QWidget* control) {
  for (const QWidget* panel : {static_cast<const QWidget*>(form.POnline), static_cast<const QWidget*>(form.PChat),
                               static_cast<const QWidget*>(form.PZebrik)}) {
    if (panel == control || panel->isAncestorOf(control)) return true;
  }
  return control == form.Label5 || control == form.EName || control == form.EPass || control == form.CBNovyUcet ||
         control == form.BPrihl || control == form.BZpet;
}

// Where a caption does not fit: "control: text (needs x, has y)".
QString Misfit(const QWidget* control, const QString& text, QSize needed, QSize room) {
  if (needed.width() <= room.width() && needed.height() <= room.height()) return {};
  return QStringLiteral("%1 \"%2\": needs %3x%4, has %5x%6")
      .arg(control->metaObject()->className(), text)
      .arg(needed.width())
      .arg(needed.height())
      .arg(room.width())
      .arg(room.height());
}

QSize TextSize(const QFont& font, const QString& text) {
  const QFontMetrics metrics(font);
  int width = 0;
  const QStringList lines = text.split(u'\n');
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  return {width, metrics.height() * static_cast<int>(lines.size())};
}

// The room a button style leaves for the caption of a button or box.
QRect ContentsOf(const QAbstractButton* button, QStyle::SubElement element) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  return button->style()->subElementRect(element, &option, button);
}

QString CheckCaption(const QWidget* control) {
  if (const auto* label = qobject_cast<const QLabel*>(control)) {
    if (label->text().isEmpty()) return {};
    const QSize room = label->contentsRect().size();
    if (label->wordWrap()) {
      const QRect needed =
          QFontMetrics(label->font()).boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, label->text());
      return Misfit(label, label->text(), needed.size(), room);
    }
    return Misfit(label, label->text(), TextSize(label->font(), label->text()), room);
  }
  const auto* button = qobject_cast<const QAbstractButton*>(control);
  if (!button || button->text().isEmpty()) return {};
  const QStyle::SubElement element = qobject_cast<const QCheckBox*>(button)      ? QStyle::SE_CheckBoxContents
                                     : qobject_cast<const QRadioButton*>(button) ? QStyle::SE_RadioButtonContents
                                                                                 : QStyle::SE_PushButtonContents;
  return Misfit(button, button->text(), TextSize(button->font(), button->text()), ContentsOf(button, element).size());
}

class ShippedLanguagesOnEveryScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder.CopyFiles(QStringLiteral(QUORVINE_DATA_DIR "/Docs"), QStringLiteral("Docs"));
    Folder.Write("Replays/game.gam", QByteArray("\xFF\x34\x24\x04\x00", 5));
    Form = Folder.Open(Dialogs);
    Form->show();
    Form->resize(CheckedSizes[0]);
  }

  void Choose(int language) {
    Form->CBJazyk->setCurrentIndex(language);
    Form->CBJazykChange();
  }

  // Every screen of the local program, each opened from the main menu.
  std::vector<TScreen> Screens() const {
    return {
        {"menu", [](TForm1&) {}},
        {"credits", [](TForm1& f) { f.Button8MouseDown(Qt::RightButton); }},
        {"side choice", [](TForm1& f) { f.Button13Click(); }},
        {"saved games", [](TForm1& f) { f.Button4Click(); }},
        {"no saved games",
         [this](TForm1& f) {
           Folder.Remove(QStringLiteral("Replays/game.gam"));
           f.Button4Click();
           Folder.Write("Replays/game.gam", QByteArray("\xFF\x34\x24\x04\x00", 5));
         }},
        {"two players", [](TForm1& f) { f.Button2Click(); }},
        {"two players with the computer's button",
         [](TForm1& f) {
           f.OfferComputerMove = true;
           f.Button2Click();
           f.OfferComputerMove = false;
         }},
        {"against the computer",
         [](TForm1& f) {
           f.Button13Click();
           f.Image7Click(f.Image5);
         }},
        {"replay",
         [](TForm1& f) {
           f.Button4Click();
           f.LBGames->setCurrentRow(0);
           f.LBGamesMouseUp();
         }},
        // The screens of online play, shown as their handlers show them.
        {"login",
         [](TForm1& f) {
           for (QWidget* c : std::initializer_list<QWidget*>{f.Button1, f.Button2, f.Button4, f.Button8, f.Button13})
             c->hide();
           for (QWidget* c : std::initializer_list<QWidget*>{f.Label5, f.EName, f.EPass, f.CBNovyUcet, f.BPrihl})
             c->show();
         }},
        {"lobby and chat",
         [](TForm1& f) {
           f.POnline->show();
           f.POnline->raise();
           f.PChat->show();
           f.PChat->raise();
         }},
        {"online game with chat",
         [](TForm1& f) {
           f.Session().EnterGame(QStringLiteral("game"), true, QString());
           f.StartGame(true);
           f.PMenu->hide();
           f.PChat->raise();
         }},
        {"ladder with a profile",
         [](TForm1& f) {
           f.PZebrik->show();
           f.PZebrik->raise();
           f.StringGrid1->SetCell(1, 0, f.UiText(ProfileWhiteSlot));
           f.StringGrid1->SetCell(0, 2, f.UiText(ProfileLossesSlot));
           f.Lrank->setText(QStringLiteral("1234"));
         }},
    };
  }

  TProgramFolder Folder;
  TScriptedDialogs Dialogs;
  std::unique_ptr<TForm1> Form;
};

TEST_F(ShippedLanguagesOnEveryScreen, EveryCaptionFitsItsControl) {
  QStringList misfits;
  for (int language = 0; language < Form->CBJazyk->count(); ++language) {
    for (const QSize size : CheckedSizes) {
      Form->resize(size);
      for (const TScreen& screen : Screens()) {
        Choose(language);
        Form->Session().ForgetGame();
        Form->BNavratClick();
        Form->Label3->hide();
        for (QWidget* panel : std::initializer_list<QWidget*>{Form->POnline, Form->PChat, Form->PZebrik}) panel->hide();
        screen.Open(*Form);
        QTest::qWait(1);
        const QString where = QStringLiteral("%1, %2 at %3x%4: ")
                                  .arg(Form->CBJazyk->currentText(), screen.Name)
                                  .arg(size.width())
                                  .arg(size.height());
        for (const QWidget* control : Form->findChildren<QWidget*>()) {
          if (!control->isVisible()) continue;
          const QString misfit = CheckCaption(control);
          if (!misfit.isEmpty()) misfits << where + misfit;
          const QString outside = MustLieInside(*Form, control) ? Outside(*Form, control) : QString();
          if (!outside.isEmpty()) misfits << where + outside;
        }
      }
    }
    Form->resize(CheckedSizes[0]);
    // The status line's longest texts: a three-digit move, and the computer thinking.
    const QSize room = Form->LInf->contentsRect().size();
    // The profile grid's heads, each in its column.
    const QFontMetrics cells(Form->StringGrid1->font());
    for (int slot :
         {ProfileWhiteSlot, ProfileBlackSlot, ProfileTotalSlot, ProfileWinsSlot, ProfileLossesSlot, ProfileDrawsSlot}) {
      const int column = slot <= ProfileTotalSlot ? slot - ProfileWhiteSlot + 1 : 0;
      const int room = Form->StringGrid1->ColWidths.size() > static_cast<std::size_t>(column) && column == 0
                           ? Form->StringGrid1->ColWidths[0]
                           : Form->StringGrid1->DefaultColWidth;
      if (cells.horizontalAdvance(Form->UiText(slot)) > room)
        misfits << QStringLiteral("%1, profile grid: \"%2\" wider than its column (%3)")
                       .arg(Form->CBJazyk->currentText(), Form->UiText(slot))
                       .arg(room);
    }
    // A finished game's result, in the status line too.
    for (const QString& text :
         {Form->UiText(WinnerLeadSlot) + Form->UiText(WhiteSideSlot),
          Form->UiText(WinnerLeadSlot) + Form->UiText(BlackSideSlot), Form->UiText(DrawCaptionSlot),
          Form->UiText(MoveNumberLeadSlot) + QStringLiteral("999") + Form->UiText(SideToMoveLeadSlot) +
              Form->UiText(BlackSideSlot),
          Form->UiText(MoveNumberLeadSlot) + QStringLiteral("999") + Form->UiText(SideToMoveLeadSlot) +
              Form->UiText(WhiteSideSlot),
          Form->UiText(ComputerThinkingSlot)}) {
      const QString misfit = Misfit(Form->LInf, text, TextSize(Form->LInf->font(), text), room);
      if (!misfit.isEmpty()) misfits << Form->CBJazyk->currentText() + QStringLiteral(", status line: ") + misfit;
    }
  }
  EXPECT_TRUE(misfits.isEmpty()) << misfits.join(u'\n').toStdString();
}

TEST_F(ShippedLanguagesOnEveryScreen, EverySlotIsPresentAndTheCaptionsOfLaterSlotsFollowTheLanguage) {
  QStringList takeBack, credits;
  for (int language = 0; language < Form->CBJazyk->count(); ++language) {
    Choose(language);
    ASSERT_EQ(Form->UiTexts.size(), AllUiTextSlots) << language;
    takeBack << Form->Button14->text();
    credits << Form->Label3->text();
    EXPECT_EQ(Form->Button14->text(), Form->UiTexts[TakeBackCaptionSlot]);
    EXPECT_EQ(Form->Label3->text(), Form->UiTexts[CreditsSlot]);
    for (int slot : {SaveNameRefusedSlot, SaveFailedSlot, SavedGameUnreadableSlot})
      EXPECT_TRUE(Form->UiTexts[slot].contains(QStringLiteral("%1"))) << language << " slot " << slot;
  }
  EXPECT_EQ(takeBack.value(0), QString::fromUtf8("Vrátit tah"));
  EXPECT_EQ(takeBack.removeDuplicates(), 0);
  EXPECT_EQ(credits.removeDuplicates(), 0);
}

TEST_F(ShippedLanguagesOnEveryScreen, QtsOwnDialogsSpeakTheChosenLanguage) {
  const auto colourTitle = [] { return QCoreApplication::translate("QColorDialog", "Select Color"); };
  const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
  for (int language = 0; language < Form->CBJazyk->count(); ++language) {
    Choose(language);
    const bool english = Form->UiText(QtLanguageSlot) == QStringLiteral("en");
    EXPECT_EQ(colourTitle() == QStringLiteral("Select Color"), english) << colourTitle().toStdString();
  }
  // Qt's Slovak has no texts of its own for the standard buttons.
  Choose(0);
  EXPECT_EQ(cancel(), QString::fromUtf8("Zrušit"));
  Choose(3);
  EXPECT_EQ(cancel(), QStringLiteral("Abbrechen"));
  Form.reset();  // the window takes its translation with it
  EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
}

// The pages the program shows in windows of its own: the page of each
// window that shows.
QList<QTextBrowser*> ShownPages() {
  QList<QTextBrowser*> pages;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible()) pages << window->findChildren<QTextBrowser*>(Qt::FindDirectChildrenOnly);
  }
  return pages;
}

// Qt's Slovak lacks the standard buttons' texts: the program's own slots
// give them, in the message box, the question and the input line.
TEST_F(ShippedLanguagesOnEveryScreen, TheDialogsButtonsSpeakTheChosenLanguage) {
  Choose(1);
  // The change of Qt's translation reaches the window's widgets later, by events.
  QCoreApplication::processEvents();
  ASSERT_EQ(Form->CBJazyk->currentText(), QStringLiteral("Slovensky"));
  EXPECT_EQ(Dialogs.ButtonTexts.Cancel, QString::fromUtf8("Zrušiť"));
  TQtDialogs shown;
  shown.ButtonTexts = Dialogs.ButtonTexts;
  QStringList captions;
  const auto readAndClose = [&captions] {
    QTimer::singleShot(0, [&captions] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog) return;
      for (const QPushButton* button : dialog->findChildren<QPushButton*>()) captions << button->text();
      dialog->close();
    });
  };
  readAndClose();
  EXPECT_FALSE(shown.InputLine(Form.get(), QStringLiteral("t"), QStringLiteral("p"), QString()).has_value());
  captions.sort();
  EXPECT_EQ(captions, QStringList({QStringLiteral("OK"), QString::fromUtf8("Zrušiť")}));
  captions.clear();
  readAndClose();
  shown.MessageBox(Form.get(), TMessageKind::Information, QStringLiteral("t"), QStringLiteral("text"));
  EXPECT_EQ(captions, QStringList({QStringLiteral("OK")}));
  captions.clear();
  readAndClose();
  EXPECT_FALSE(shown.Question(Form.get(), QStringLiteral("t"), QStringLiteral("text")));
  EXPECT_EQ(captions.size(), 2);
  EXPECT_TRUE(captions.contains(QString::fromUtf8("Áno")));
  EXPECT_TRUE(captions.contains(QStringLiteral("Nie")));
}

// A question answers No unless Yes is chosen: Enter and Escape give the
// default, No.
TEST_F(ShippedLanguagesOnEveryScreen, AQuestionAnswersNoUnlessYesIsChosen) {
  struct Case {
    const char* Name;
    std::function<void(QMessageBox&)> Answer;
    bool Yes;
  };
  const Case cases[] = {
      {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, false},
      {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
      {"the window closed", [](QMessageBox& box) { box.close(); }, false},
      {"No", [](QMessageBox& box) { box.button(QMessageBox::No)->click(); }, false},
      {"Yes", [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); }, true},
  };
  TQtDialogs shown;
  for (const Case& c : cases) {
    bool asked = false;
    // Answers the box once it shows.
    QTimer answer;
    answer.setInterval(1);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box || !box->isVisible()) continue;
        answer.stop();
        asked = true;
        c.Answer(*box);
        return;
      }
    });
    answer.start();
    EXPECT_EQ(shown.Question(Form.get(), QStringLiteral("t"), QStringLiteral("text")), c.Yes) << c.Name;
    EXPECT_TRUE(asked) << c.Name;
  }
}

// Without a program of the desktop for web pages, "Pravidla" shows the
// guide in a window of the program.
TEST_F(ShippedLanguagesOnEveryScreen, TheGuideOpensInTheProgramWhenTheDesktopCannot) {
  TQtDialogs shown;
  QList<QUrl> asked;
  shown.OpenWithDesktop = [&asked](const QUrl& url) {
    asked << url;
    return false;
  };
  const QUrl guide = QUrl::fromLocalFile(Folder.FilePath(QStringLiteral("Docs/GuideCes.html")));
  shown.OpenDocument(guide);
  shown.OpenDocument(QUrl(QStringLiteral("https://quorvine.net/")));
  EXPECT_EQ(asked.size(), 2);
  const QList<QTextBrowser*> pages = ShownPages();
  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(pages[0]->source(), guide);
  EXPECT_FALSE(pages[0]->toPlainText().trimmed().isEmpty());
  pages[0]->window()->close();
}

// Without a window manager the guide's window has no frame to close it by:
// its own button closes it, in the chosen language, and so does Escape.
TEST_F(ShippedLanguagesOnEveryScreen, TheGuidesWindowClosesByItsButtonAndByEscape) {
  Choose(1);
  TQtDialogs shown;
  shown.ButtonTexts = Dialogs.ButtonTexts;
  shown.OpenWithDesktop = [](const QUrl&) { return false; };
  const QUrl guide = QUrl::fromLocalFile(Folder.FilePath(QStringLiteral("Docs/GuideSlo.html")));
  const std::pair<const char*, std::function<void(QTextBrowser&)>> closings[] = {
      {"its button",
       [](QTextBrowser& page) {
         const QList<QPushButton*> buttons = page.window()->findChildren<QPushButton*>();
         ASSERT_EQ(buttons.size(), 1);
         EXPECT_EQ(buttons[0]->text(), QString::fromUtf8("Zavrieť"));
         EXPECT_TRUE(buttons[0]->isVisible());
         QTest::mouseClick(buttons[0], Qt::LeftButton);
       }},
      {"Escape in the page", [](QTextBrowser& page) { QTest::keyClick(&page, Qt::Key_Escape); }},
  };
  for (const auto& [how, close] : closings) {
    shown.OpenDocument(guide, TPageWindow{Form.get(), QString()});
    const QList<QTextBrowser*> pages = ShownPages();
    ASSERT_EQ(pages.size(), 1) << how;
    const QPointer<QWidget> window = pages[0]->window();
    close(*pages[0]);
    EXPECT_TRUE(window.isNull() || !window->isVisible()) << how;
    EXPECT_TRUE(ShownPages().isEmpty()) << how;
  }
}

// The program's window of the guide stands centred over the main window,
// titled as asked, else with the page's own title.
TEST_F(ShippedLanguagesOnEveryScreen, TheGuidesWindowStandsOverTheMainWindowWithItsTitle) {
  TQtDialogs shown;
  shown.OpenWithDesktop = [](const QUrl&) { return false; };
  // Where a page of 800 by 600 (at most nine tenths of the screen) centred
  // over the window lies whole on the screen.
  const QRect screen = Form->screen()->availableGeometry();
  Form->setGeometry(QRect(screen.center() - QPoint(320, 240), QSize(640, 480)));
  const QUrl guide = QUrl::fromLocalFile(Folder.FilePath(QStringLiteral("Docs/GuideEng.html")));
  shown.OpenDocument(guide, TPageWindow{Form.get(), QStringLiteral("The rules")});
  shown.OpenDocument(guide, TPageWindow{Form->Button8, QString()});
  QList<QTextBrowser*> pages = Form->findChildren<QTextBrowser*>();
  ASSERT_EQ(pages.size(), 2);
  QStringList titles;
  for (QTextBrowser* page : pages) {
    QWidget* window = page->window();
    EXPECT_TRUE(window != Form.get() && window->isVisible());
    const QPoint off = window->frameGeometry().center() - Form->frameGeometry().center();
    EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();
    titles << window->windowTitle();
  }
  titles.sort();
  EXPECT_EQ(titles, QStringList({QString::fromUtf8("Quorvine – rules"), QStringLiteral("The rules")}));
  // The pages go with the window.
  Form.reset();
  EXPECT_TRUE(ShownPages().isEmpty());
}

}  // namespace
}  // namespace quorvine::testing
