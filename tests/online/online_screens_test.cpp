// The screens of online play driven through their handlers on a real
// server, in every shipped language, in a small and a large window: every
// control lies whole inside the window and the game's chat beside the
// board. With QUORVINE_SCREENSHOTS naming a folder, each screen is also
// saved there as a picture to look at.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "kit/image_box.h"
#include "kit/owner_drawn_list.h"
#include "kit/paint_box.h"
#include "kit/panel.h"
#include "tests/online/online_fixture.h"

namespace quorvine::testing {
namespace {

const QSize Sizes[] = {{640, 480}, {1920, 1080}};

class OnlineScreens : public OnlineTest {
 protected:
  OnlineScreens() {
    // The shipped languages and pictures instead of the test's own.
    Folder.CopyFiles(QStringLiteral(QUORVINE_DATA_DIR "/Docs"), QStringLiteral("Docs"));
    Folder.CopyFiles(QStringLiteral(QUORVINE_PICTURES_DIR), QStringLiteral("Pics"));
    Form->ServerLink = nullptr;
    Form = Folder.Open(Dialogs, true);
    Form->ServerLink = Link.get();
    Form->show();
  }

  // Checks (and saves) the screen now shown in every language and size.
  void Check(const char* screen, const std::function<void()>& prepare = {}) {
    for (int language = 0; language < Form->CBJazyk->count(); ++language) {
      Form->CBJazyk->setCurrentIndex(language);
      Form->CBJazykChange();
      if (prepare) prepare();
      for (const QSize size : Sizes) {
        Form->resize(size);
        QTest::qWait(1);
        const std::string at =
            std::string(screen) + " " + Form->CBJazyk->currentText().toStdString() + " " + std::to_string(size.width());
        for (const QWidget* panel : {static_cast<QWidget*>(Form->POnline), static_cast<QWidget*>(Form->PChat),
                                     static_cast<QWidget*>(Form->PZebrik), static_cast<QWidget*>(Form->PMenu)}) {
          if (!panel->isVisible()) continue;
          for (const QWidget* control : panel->findChildren<QWidget*>()) {
            if (!control->isVisible() || control == Form->Image1) continue;
            const QRect place(control->mapTo(Form.get(), QPoint(0, 0)), control->size());
            EXPECT_TRUE(Form->rect().contains(place)) << at << " " << control->metaObject()->className();
          }
        }
        // A game's clocks: whole inside the window, their text whole inside them.
        for (const QLabel* clock : {Form->LClockWhite, Form->LClockBlack}) {
          if (!clock->isVisible()) continue;
          EXPECT_TRUE(Form->rect().contains(QRect(clock->mapTo(Form.get(), QPoint(0, 0)), clock->size()))) << at;
          EXPECT_LE(clock->fontMetrics().horizontalAdvance(clock->text()), clock->width()) << at;
        }
        if (!Form->Session().GameName().isEmpty() && Form->POnline->isHidden()) {
          const QRect board(Form->Panel1->mapTo(Form.get(), Form->PB->pos()), Form->PB->size());
          EXPECT_FALSE(Form->PChat->geometry().intersects(board)) << at;
        }
        Save(QStringLiteral("%1-%2-%3x%4.png")
                 .arg(QLatin1String(screen))
                 .arg(language)
                 .arg(size.width())
                 .arg(size.height()),
             Form->grab());
      }
    }
  }

  static void Save(const QString& name, const QPixmap& picture) {
    const QString folder = qEnvironmentVariable("QUORVINE_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    picture.save(folder + u'/' + name);
  }

  void AddLine(const char* room, const char* sender, const QString& text) {
    Db->Run("INSERT INTO Chat VALUES (CURRENT_TIMESTAMP,?,'',?,?)",
            {std::string(room), std::string(sender), text.toStdString()});
  }
};

TEST_F(OnlineScreens, EveryScreenLiesWholeInsideTheWindowInEveryLanguage) {
  for (const char* notice : {"Vítejte na serveru Quorvine!", "Turnaj začíná v sobotu v 18:00."})
    AddLine("SYSTEM", "SYSTEM", QString::fromUtf8(notice));
  Form->Button1Click();
  Check("login");

  Form->CBJazyk->setCurrentIndex(0);
  Form->CBJazykChange();
  ASSERT_TRUE(LoginWithoutTimers(*Form, QStringLiteral("alice")));
  TScriptedDialogs bobDialogs;
  std::unique_ptr<TForm1> bob = Folder.Open(bobDialogs, true);
  TForm2 bobLink;
  bobLink.ReadGateway(Folder.FilePath(QStringLiteral("Gateway.dat")));
  bob->ServerLink = &bobLink;
  bob->show();
  ASSERT_TRUE(LoginWithoutTimers(*bob, QStringLiteral("bob")));
  Db->Run("UPDATE Players SET BilVyher=7,CerVyher=3,BilProher=2,CerProher=4,Remiz=1 WHERE Jmeno='alice'");
  for (const char* line : {"Dobrý den všem!", "Hraje někdo partii?", "Ahoj, za chvíli založím hru."})
    AddLine("CZE-1", "bob", QString::fromUtf8(line));
  AddLine("CZE-1", "mallory", QString::fromUtf8("two\nlines \u202Ereversed?"));
  // On a secure server with a clock, which the game's screen shows.
  bob->CBTempo->setCurrentIndex(5);
  bob->Button3Click();
  Check("lobby", [&] { Form->TRefreshTimer(); });

  Form->Button10Click();
  Form->LBZebrik->setCurrentRow(0);
  Form->LBZebrikClick();
  Form->Button12Click();
  Check("ladder", [&] { Form->Button12Click(); });
  Form->Button11Click();

  Form->TRefreshTimer();
  Form->LBHry->setCurrentRow(0);
  Form->Button7Click();
  ASSERT_EQ(Form->Session().GameName(), QStringLiteral("bob"));
  AddLine("bob", "bob", QString::fromUtf8("Hodně štěstí!"));
  AddLine("bob", "alice", QString::fromUtf8("Díky, tobě taky."));
  // The creator's board plays e2-e4, which the joiner's refresh brings.
  bob->TRefreshTimer();
  ASSERT_EQ(bob->Session().GameName(), QStringLiteral("bob"));
  bob->CBAnimate->setChecked(false);
  for (int square : {52, 36}) bob->ClickSquare(bob->SquareOrigin(square).x() + 5, bob->SquareOrigin(square).y() + 5);
  Form->CBAnimate->setChecked(false);
  Form->TRefreshTimer();
  EXPECT_EQ(Form->Session().Clock().Shown(), SecureRun());
  Check("game");

  // The reconnect dialog as it stands over the disabled window, its texts
  // whole in every language.
  Link->setEnabled(true);
  Form->setEnabled(false);
  for (int language = 0; language < Form->CBJazyk->count(); ++language) {
    Form->CBJazyk->setCurrentIndex(language);
    Form->CBJazykChange();
    Link->SetTexts(Form->UiText(ReconnectTitleSlot), Form->UiText(ConnectionLostSlot), Form->UiText(ReconnectingSlot),
                   Form->UiText(QuitProgramSlot));
    for (const QString& line : {Form->UiText(ConnectionLostSlot), Form->UiText(ReconnectingSlot)})
      EXPECT_LE(Link->Label1->fontMetrics().horizontalAdvance(line), Link->Label1->width()) << line.toStdString();
    for (const QSize size : Sizes) {
      Form->resize(size);
      QTest::qWait(1);
      QPixmap screen = Form->grab();
      QPainter painter(&screen);
      const QPixmap dialog = Link->grab();
      painter.drawPixmap((size.width() - dialog.width()) / 2, (size.height() - dialog.height()) / 2, dialog);
      painter.end();
      Save(QStringLiteral("reconnect-%1-%2x%3.png").arg(language).arg(size.width()).arg(size.height()), screen);
    }
  }
  Form->setEnabled(true);
  Link->setEnabled(false);

  // The end of the game: Bob mates, and Alice's board stays with the final
  // move listed and its result until she closes it.
  for (const auto& [from, to] :
       {std::pair{"e7", "e5"}, {"f1", "c4"}, {"b8", "c6"}, {"d1", "h5"}, {"g8", "f6"}, {"h5", "f7"}})
    ASSERT_TRUE(PlayOnTheBoardToMove(*Form, *bob, from, to));
  ASSERT_TRUE(Form->Game().GameOver());
  EXPECT_TRUE(Form->LBTrns->item(Form->LBTrns->count() - 1)->text().endsWith(QStringLiteral("f7")));
  Check("end", [&] { EXPECT_FALSE(Form->BZavrit->isHidden()); });
  bob->ServerLink = nullptr;
}

// The widget a press at the middle of a square of form's board reaches.
bool BoardTakesPressOn(TForm1& form, int square) {
  const QPoint at = form.PB->mapTo(&form, form.SquareOrigin(square) + QPoint(6, 6));
  QWidget* hit = form.childAt(at);
  return hit == form.PB;
}

// Both boards of a game without a clock, at a small and a large window,
// take a press on every square once the game has begun, and again after a
// first game has ended: the chat lies beside the board, never over it.
TEST_F(OnlineScreens, AnUntimedGamesBoardTakesAPressOnEverySquare) {
  TScriptedDialogs bobDialogs;
  std::unique_ptr<TForm1> bob = Folder.Open(bobDialogs, true);
  TForm2 bobLink;
  bobLink.ReadGateway(Folder.FilePath(QStringLiteral("Gateway.dat")));
  bob->ServerLink = &bobLink;
  bob->show();
  ASSERT_TRUE(LoginWithoutTimers(*Form, QStringLiteral("alice")));
  ASSERT_TRUE(LoginWithoutTimers(*bob, QStringLiteral("bob")));
  for (TForm1* form : {Form.get(), bob.get()}) form->CBAnimate->setChecked(false);
  for (const QSize size : Sizes) {
    for (int round = 0; round < 2; ++round) {
      const std::string at = std::to_string(size.width()) + " game " + std::to_string(round + 1);
      for (TForm1* form : {Form.get(), bob.get()}) {
        form->resize(size);
        QTest::qWait(1);
      }
      bob->CBTempo->setCurrentIndex(0);
      bob->CBBil->setChecked(true);
      bob->Button3Click();
      QTest::qWait(20);
      Form->TRefreshTimer();
      Form->LBHry->setCurrentRow(0);
      Form->Button7Click();
      QTest::qWait(20);
      bob->TRefreshTimer();
      QTest::qWait(20);
      ASSERT_EQ(bob->Session().GameName(), QStringLiteral("bob")) << at;
      ASSERT_EQ(Form->Session().GameName(), QStringLiteral("bob")) << at;
      EXPECT_FALSE(Form->Session().Clock().Shown());
      for (TForm1* form : {Form.get(), bob.get()}) {
        for (int square = 0; square < 64; ++square)
          EXPECT_TRUE(BoardTakesPressOn(*form, square)) << at << " square " << square;
      }
      Save(QStringLiteral("untimed-%1-%2x%3.png").arg(round + 1).arg(size.width()).arg(size.height()), Form->grab());
      // Bob resigns; both close the finished board.
      bobDialogs.Answers.push_back(true);
      bob->BVzdatClick(nullptr);
      Form->TRefreshTimer();
      for (TForm1* form : {Form.get(), bob.get()}) form->BZavritClick();
      QTest::qWait(20);
    }
  }
  bob->ServerLink = nullptr;
}
}  // namespace
}  // namespace quorvine::testing
