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
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>

#include "kit/image_box.h"
#include "kit/panel.h"
#include "shell/ui_text_slots.h"
#include "tests/support/program_folder.h"

namespace quorvine::testing {
namespace {

struct TScreen {
  const char* Name;
  std::function<void(TForm1&)> Open;
};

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
      const QRect needed = QFontMetrics(label->font()).boundingRect(QRect(0, 0, room.width(), 10000),
                                                                    Qt::TextWordWrap, label->text());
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
    Form->resize(640, 480);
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
        // The panels of online play, shown as their handlers show them.
        {"lobby and chat",
         [](TForm1& f) {
           f.POnline->move(0, 0);
           f.POnline->show();
           f.POnline->raise();
           f.PChat->show();
           f.PChat->raise();
         }},
        {"ladder",
         [](TForm1& f) {
           f.PZebrik->setGeometry(f.rect());
           f.PZebrik->show();
           f.PZebrik->raise();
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
    for (const TScreen& screen : Screens()) {
      Choose(language);
      Form->BNavratClick();
      Form->Label3->hide();
      for (QWidget* panel : std::initializer_list<QWidget*>{Form->POnline, Form->PChat, Form->PZebrik}) panel->hide();
      screen.Open(*Form);
      QTest::qWait(1);
      for (const QWidget* control : Form->findChildren<QWidget*>()) {
        if (!control->isVisible()) continue;
        const QString misfit = CheckCaption(control);
        if (!misfit.isEmpty())
          misfits << QStringLiteral("%1, %2: %3").arg(Form->CBJazyk->currentText(), screen.Name, misfit);
      }
    }
    // The status line's longest texts: a three-digit move, and the computer thinking.
    const QSize room = Form->LInf->contentsRect().size();
    for (const QString& text : {Form->UiText(17) + QStringLiteral("999") + Form->UiText(18) + Form->UiText(16),
                                Form->UiText(17) + QStringLiteral("999") + Form->UiText(18) + Form->UiText(15),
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

}  // namespace
}  // namespace quorvine::testing
