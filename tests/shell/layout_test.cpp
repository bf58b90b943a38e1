// The layout rules: the board square, the side panel's stack, the menu's
// column and the chat strip, on the real window's panels.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "kit/owner_drawn_list.h"
#include "kit/paint_box.h"
#include "kit/image_box.h"
#include "shell/layout.h"
#include "kit/panel.h"
#include "kit/radio_group.h"
#include "tests/support/program_folder.h"

namespace quorvine::testing {
namespace {

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { Form->show(); }

  TProgramFolder Folder;
  TScriptedDialogs Dialogs;
  std::unique_ptr<TForm1> Form = Folder.Open(Dialogs);
};

TEST_F(LayoutTest, TheBoardStaysSquareBesideTheSidePanel) {
  struct TCase {
    int Width, Height, Side;
  };
  // 161 for the side panel and 7 for the hidden gauge.
  const TCase cases[] = {{968, 800, 800}, {968, 801, 800}, {700, 640, 532}, {1600, 1000, 1000}, {100, 300, 0}};
  for (const TCase& c : cases) {
    Form->Panel1->resize(c.Width, c.Height);
    EXPECT_EQ(Form->PB->geometry(), QRect(1, 1, c.Side, c.Side)) << c.Width << "x" << c.Height;
    EXPECT_EQ(Form->PGMnu->geometry(), QRect(c.Width - 162, 1, 161, c.Height - 2));
  }
}

TEST_F(LayoutTest, TheSidePanelStacksFromItsBottom) {
  Form->Panel1->resize(1000, 644);
  ASSERT_EQ(Form->PGMnu->height(), 642);
  EXPECT_EQ(Form->Button14->y(), 615);
  EXPECT_EQ(Form->BRemis->y(), 588);
  EXPECT_EQ(Form->BVzdat->y(), 561);
  EXPECT_EQ(Form->BDT->y(), 561);
  EXPECT_EQ(Form->BNavrat->y(), 534);
  EXPECT_EQ(Form->LPolicko->y(), 509);
  EXPECT_EQ(Form->RGPostaveni->y(), 446);
  EXPECT_EQ(Form->LBTrns->geometry(), QRect(1, 16, 159, 428));
  EXPECT_EQ(Form->LInf->pos(), QPoint(34, 3));
}

TEST_F(LayoutTest, TheMenuFormsACentredColumn) {
  Form->PMenu->resize(600, 500);
  EXPECT_EQ(Form->Button1->pos(), QPoint(189, 116));
  EXPECT_EQ(Form->Button13->pos(), QPoint(189, 156));
  EXPECT_EQ(Form->Button8->pos(), QPoint(189, 276));
  EXPECT_EQ(Form->Image5->pos(), QPoint(195, 129));
  EXPECT_EQ(Form->Image7->pos(), QPoint(300, 129));
  EXPECT_EQ(Form->CSpinEdit1->pos(), QPoint(195, 298));
  EXPECT_EQ(Form->CSpinEdit2->pos(), QPoint(195, 340));
  EXPECT_EQ(Form->Label14->y() + Form->Label14->height(), 298);
  EXPECT_EQ(Form->LBGames->pos(), QPoint(Form->Label2->x(), 132));
  EXPECT_EQ(Form->Verze->x() + Form->Verze->width(), 600);
  EXPECT_EQ(Form->Button16->x(), Form->Verze->x() - Form->Button16->width() - 10);
  EXPECT_EQ(Form->Button15->x(), Form->Button16->x());
  EXPECT_EQ(Form->Image1->geometry(), QRect(0, 0, 600, 500));
}

TEST_F(LayoutTest, ASmallMenuLetsTheColumnRunOffTheTop) {
  Form->PMenu->resize(100, 100);
  EXPECT_EQ(Form->Button1->pos(), QPoint(-61, -84));
  const TMenuColumn column = MenuColumn(221, 27, 222, 28, 105);
  EXPECT_EQ(column.ButtonLeft, 0);  // -1 / 2 rounds toward zero
  EXPECT_EQ(column.Button1Top, -120);
}

// The credits stand whole at the menu's foot, clear of the buttons at its
// top right, down to the smallest window.
TEST_F(LayoutTest, TheCreditsStandWholeAtTheMenusFoot) {
  Form->Button8MouseDown(Qt::RightButton);
  for (const QSize size : {QSize(500, 350), QSize(640, 480), QSize(1920, 1080)}) {
    Form->resize(size);
    const QRect credits = Form->Label3->geometry();
    const std::string at = std::to_string(size.width());
    EXPECT_TRUE(Form->PMenu->rect().contains(credits)) << at;
    for (const QWidget* control : std::initializer_list<const QWidget*>{Form->Button15, Form->Button16, Form->Verze})
      EXPECT_FALSE(credits.intersects(control->geometry())) << at;
    const QRect needed = Form->Label3->fontMetrics().boundingRect(QRect(0, 0, credits.width(), 10000), Qt::TextWordWrap,
                                                                  Form->Label3->text());
    EXPECT_LE(needed.height(), credits.height()) << at;
    // With QUORVINE_SCREENSHOTS naming a folder, the menu is kept there to look at.
    if (const QString folder = qEnvironmentVariable("QUORVINE_SCREENSHOTS"); !folder.isEmpty())
      Form->grab().save(QStringLiteral("%1/credits-%2x%3.png").arg(folder).arg(size.width()).arg(size.height()));
  }
}

// The login fills the menu's column, its fields beside their captions.
TEST_F(LayoutTest, TheLoginStandsInTheMenusColumn) {
  for (const QSize size : {QSize(500, 350), QSize(640, 480), QSize(1920, 1080)}) {
    Form->resize(size);
    const std::string at = std::to_string(size.width());
    for (const QWidget* control :
         std::initializer_list<const QWidget*>{Form->Label5, Form->EName, Form->EPass, Form->CBNovyUcet, Form->BPrihl})
      EXPECT_TRUE(Form->PMenu->rect().contains(control->geometry())) << at;
    EXPECT_EQ(Form->EName->y(), Form->Button1->y()) << at;
    EXPECT_GT(Form->EName->x(), Form->Label5->geometry().right()) << at;
    EXPECT_GT(Form->EPass->y(), Form->EName->geometry().bottom()) << at;
    EXPECT_GT(Form->BPrihl->y(), Form->CBNovyUcet->geometry().bottom()) << at;
  }
}

TEST_F(LayoutTest, TheChatInputFillsTheStrip) {
  Form->PChat->show();
  Form->PChat->resize(480, 200);
  EXPECT_EQ(Form->PChat2->geometry(), QRect(0, 177, 480, 23));
  EXPECT_EQ(Form->EChat->x(), 67);
  EXPECT_EQ(Form->EChat->width(), 412);
  EXPECT_EQ(Form->EChat->y(), 1);
}

TEST_F(LayoutTest, TheChatLiesOverTheLobbysFrameBetweenItsLists) {
  Form->POnline->show();
  for (const QSize size : {QSize(900, 700), QSize(640, 480), QSize(1920, 1080)}) {
    Form->resize(size);
    const QRect chat = Form->PChat->geometry();
    EXPECT_EQ(chat, QRect(Form->POnline->mapTo(Form.get(), Form->Bevel2->pos()), Form->Bevel2->size()));
    EXPECT_TRUE(Form->rect().contains(chat)) << size.width();
    EXPECT_GT(chat.left(), Form->LBHry->geometry().right()) << size.width();
    EXPECT_LT(chat.right(), Form->LBUziv->geometry().left()) << size.width();
    EXPECT_GT(chat.top(), Form->Memo2->geometry().bottom()) << size.width();
  }
}

// Every size from the smallest window to a large one, and narrow and wide
// shapes: the chat of an online game never covers a square of the board
// or a control of the side panel, and stays large enough to use.
TEST_F(LayoutTest, TheChatOfAnOnlineGameNeverCoversTheBoard) {
  Form->Session().EnterGame(QStringLiteral("game"), true, QString());
  Form->StartGame(true);
  Form->POnline->hide();
  const QSize sizes[] = {{500, 350},   {640, 480},  {800, 600},   {1024, 768},  {1280, 1024}, {1366, 768},
                         {1400, 1050}, {1600, 900}, {1920, 1080}, {2560, 1440}, {700, 1000},  {1000, 700}};
  for (const QSize size : sizes) {
    Form->resize(size);
    QTest::qWait(1);
    const QRect chat = Form->PChat->geometry();
    const QRect board(Form->Panel1->mapTo(Form.get(), Form->PB->pos()), Form->PB->size());
    const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
    EXPECT_TRUE(Form->rect().contains(chat)) << at;
    EXPECT_FALSE(chat.intersects(board)) << at;
    EXPECT_GE(chat.width(), 150) << at;
    EXPECT_GE(chat.height(), 80) << at;
    for (const QWidget* control : Form->PGMnu->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (control->isHidden()) continue;
      const QRect place(control->mapTo(Form.get(), QPoint(0, 0)), control->size());
      EXPECT_FALSE(chat.intersects(place)) << at << " " << control->metaObject()->className();
    }
  }
}

// A small online game, with and without clocks, at 640 by 480 and at 640 by
// 512 (a 1280 by 1024 screen at scale 2): its chat shares the side panel,
// and still the move list shows twelve moves and the chat its input with
// three lines above it, no control of the side panel over another.
TEST_F(LayoutTest, ASmallOnlineGameShowsTwelveMovesAndAUsableChat) {
  Form->Session().EnterGame(QStringLiteral("game"), true, QString());
  Form->StartGame(true);
  Form->POnline->hide();
  Form->BNavrat->hide();  // as entering online play hides it
  for (int i = 1; i <= 40; ++i) Form->LBTrns->addItem(QStringLiteral("%1  Jf3\tJc6").arg(i));
  for (const bool clocks : {false, true}) {
    if (clocks) {
      Form->Session().Clock().Set(TClockReading{}, 0);
    } else {
      Form->Session().Clock().Clear();
    }
    for (const QSize size : {QSize(640, 480), QSize(640, 512)}) {
      Form->resize(size);
      Form->PGMnuResize();
      QTest::qWait(1);
      const std::string at = std::to_string(size.height()) + (clocks ? " with clocks" : "");
      ASSERT_EQ(Form->LClockWhite->isVisible(), clocks);
      EXPECT_GE(Form->LBTrns->viewport()->height(), 12 * Form->LBTrns->sizeHintForRow(0)) << at;
      EXPECT_GE(Form->MChat->viewport()->height(), 3 * Form->MChat->fontMetrics().lineSpacing()) << at;
      const QRect input(Form->EChat->mapTo(Form.get(), QPoint(0, 0)), Form->EChat->size());
      EXPECT_TRUE(Form->rect().contains(input)) << at;
      EXPECT_GE(input.width(), 80) << at;
      QList<QRect> taken = {Form->PChat->geometry()};
      for (const QWidget* control : Form->PGMnu->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isHidden()) continue;
        const QRect place(control->mapTo(Form.get(), QPoint(0, 0)), control->size());
        for (const QRect& other : taken)
          EXPECT_FALSE(place.intersects(other)) << at << " " << control->metaObject()->className();
        taken << place;
      }
    }
  }
}

}  // namespace
}  // namespace quorvine::testing
