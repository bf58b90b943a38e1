// The board view of the real window: what a repaint draws into the board's
// picture, the slide of a moved piece and the square label.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>

#include "engine/fen.h"
#include "kit/paint_box.h"
#include "kit/piece_picture.h"
#include "kit/panel.h"
#include "kit/radio_group.h"
#include "tests/support/program_folder.h"

namespace quorvine::testing {
namespace {

class BoardViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form->show();
    Form->Button2Click();
    Form->Panel1->resize(168 + 820, 820);  // a paint box 820 wide: squares of 100
    ASSERT_EQ(Form->PB->width(), 820);
    Form->TickCount = [this] { return Now; };
    Form->AnimStart = 1000;
    Now = 100000;
  }

  QColor Pixel(int x, int y) const { return Form->BoardBitmap.pixelColor(x, y); }
  QColor Background() const { return Form->Panel1->palette().color(QPalette::Window); }
  // The grey level of the test picture drawn in the middle of a square.
  int PictureAt(QPoint corner) const { return Pixel(corner.x() + 50, corner.y() + 50).red(); }
  void Play(const char* moves) {
    for (const QString& move : QString(moves).split(' ')) {
      const auto m = ParseMoveText(move.toStdString());
      ASSERT_TRUE(m && Form->Game().Board().PlayUserMove(m->From, m->To, 0)) << move.toStdString();
    }
  }

  TProgramFolder Folder;
  TScriptedDialogs Dialogs;
  std::unique_ptr<TForm1> Form = Folder.Open(Dialogs);
  std::uint32_t Now = 0;
};

TEST_F(BoardViewTest, SquaresCoordinatesAndStatusLine) {
  Form->CDBila.Color = QColor(240, 220, 180);
  Form->CDCerna.Color = QColor(120, 80, 40);
  for (int orientation : {0, 1}) {
    Form->RGPostaveni->SetItemIndex(orientation);
    Form->Chess1Paint();
    EXPECT_EQ(Pixel(10, 10), QColor(240, 220, 180));  // the top-left square is light
    EXPECT_EQ(Pixel(110, 10), QColor(120, 80, 40));
    EXPECT_EQ(Pixel(815, 815), Background());  // the corner of the strips
  }
  Form->RGPostaveni->SetItemIndex(0);
  Form->Chess1Paint();
  EXPECT_EQ(Pixel(10, 710), QColor(120, 80, 40));  // a1 is dark with white at the bottom
  // A green letter under every file and a digit beside every rank.
  for (int i = 0; i < 8; ++i) {
    bool letter = false;
    bool digit = false;
    for (int d = 0; d < 100 && !(letter && digit); ++d) {
      for (int s = 800; s < 820; ++s) {
        letter |= Pixel(100 * i + d, s).green() > Pixel(100 * i + d, s).red() + 60;
        digit |= Pixel(s, 100 * i + d).green() > Pixel(s, 100 * i + d).red() + 60;
      }
    }
    EXPECT_TRUE(letter && digit) << i;
  }
  EXPECT_EQ(Form->LInf->text(), "ces move 1, to play: ces white");
  ASSERT_NO_FATAL_FAILURE(Play("e2e4"));
  Form->Chess1Paint();
  EXPECT_EQ(Form->LInf->text(), "ces move 1, to play: ces black");
}

TEST_F(BoardViewTest, PiecesFollowTheOrientation) {
  Form->Chess1Paint();
  const int whiteKing = 10 * 5 + 20;
  const int blackPawn = 10 * 6 + 20;
  EXPECT_EQ(PictureAt(Form->SquareOrigin(60)), whiteKing);
  EXPECT_EQ(PictureAt({400, 700}), whiteKing);
  EXPECT_EQ(Pixel(402, 702), Form->CDCerna.Color);  // the picture's key colour is left out
  Form->RGPostaveni->SetItemIndex(1);
  Form->Chess1Paint();
  EXPECT_EQ(PictureAt({300, 0}), whiteKing);    // e1 at the top, turned
  EXPECT_EQ(PictureAt({700, 600}), blackPawn);  // a7
  Form->RGPostaveni->SetItemIndex(2);
  ASSERT_NO_FATAL_FAILURE(Play("e2e4"));
  Form->Chess1Paint();
  EXPECT_EQ(PictureAt({300, 0}), whiteKing);  // black to move: turned
}

TEST_F(BoardViewTest, TheCheckFrameCoversTheWholePaintBox) {
  Form->Chess1Paint();
  EXPECT_EQ(Pixel(817, 400), Background());
  ASSERT_NO_FATAL_FAILURE(Play("f2f3 e7e5 g2g4 d8h4"));
  Form->Chess1Paint();
  EXPECT_EQ(Pixel(817, 400), QColor(Qt::black));
  EXPECT_EQ(Pixel(400, 817), QColor(Qt::black));
  EXPECT_EQ(Pixel(410, 3), QColor(Qt::black));
  EXPECT_EQ(Pixel(410, 10), Form->CDBila.Color);
  Form->Game().Board().UndoLastMove();
  Form->Chess1Paint();
  EXPECT_EQ(Pixel(817, 400), Background());
}

// On a screen of any density (here the picture's own, 96 or 192 dots an
// inch, and the scale the test runs at): the letters and digits stay in
// their strips, the check frame runs along the paint box's edge clear of
// them, and the screen shows the frame where the picture has it.
TEST_F(BoardViewTest, TheCoordinatesAndTheCheckFrameKeepTheirPlacesAtAnyDensity) {
  ASSERT_NO_FATAL_FAILURE(Play("f2f3 e7e5 g2g4 d8h4"));
  const auto coordinate = [](const QColor& c) { return c.green() > c.red() + 60 && c.green() < 200; };
  for (const int dpi : {96, 192}) {
    QImage picture(Form->PB->size(), QImage::Format_RGB32);
    picture.setDotsPerMeterX(qRound(dpi / 0.0254));
    picture.setDotsPerMeterY(qRound(dpi / 0.0254));
    Form->BoardBitmap = picture;
    Form->Chess1Paint();
    int inStrips = 0;
    for (int y = 0; y < 820; ++y) {
      for (int x = 0; x < 820; ++x) {
        if (!coordinate(Pixel(x, y))) continue;
        ASSERT_TRUE(x >= 800 || y >= 800) << dpi << " dpi: a coordinate over the squares at " << x << "," << y;
        ASSERT_TRUE(x < 816 && y < 816) << dpi << " dpi: a coordinate under the frame at " << x << "," << y;
        ++inStrips;
      }
    }
    EXPECT_GT(inStrips, 16 * 20) << dpi;
    for (int along = 10; along < 810; along += 10) {
      EXPECT_EQ(Pixel(817, along), QColor(Qt::black)) << dpi << " " << along;
      EXPECT_EQ(Pixel(along, 817), QColor(Qt::black)) << dpi << " " << along;
    }
  }
  const QImage shown = Form->PB->grab().toImage();
  const qreal scale = shown.devicePixelRatio();
  ASSERT_EQ(shown.width(), qRound(820 * scale));
  for (const QPoint at : {QPoint(817, 400), QPoint(400, 817), QPoint(410, 3), QPoint(410, 10), QPoint(10, 710)})
    EXPECT_EQ(shown.pixelColor(qRound(at.x() * scale), qRound(at.y() * scale)), Pixel(at.x(), at.y()))
        << at.x() << "," << at.y() << " at scale " << scale;
}

TEST_F(BoardViewTest, TheHighlightFramesTheSelectionOrTheLastTarget) {
  const QColor lime(0, 255, 0);
  const auto framed = [&](QPoint corner) {
    return Pixel(corner.x(), corner.y() + 50) == lime && Pixel(corner.x() + 8, corner.y() + 50) == lime &&
           Pixel(corner.x() + 4, corner.y() + 50) != lime;
  };
  Form->Chess1Paint();
  for (int x = 0; x < 800; x += 3) {
    for (int y = 0; y < 800; y += 3) ASSERT_NE(Pixel(x, y), lime) << x << "," << y;
  }
  ASSERT_TRUE(Form->Game().PlayMove(52, 36, 0));  // e2-e4
  Form->Game().RecordMove();
  Form->Chess1Paint();
  EXPECT_TRUE(framed(Form->SquareOrigin(36)));
  ASSERT_EQ(Form->Game().Press(9), TPress::Picked);  // black's pawn on b7
  Form->Chess1Paint();
  EXPECT_TRUE(framed(Form->SquareOrigin(9)));
  EXPECT_FALSE(framed(Form->SquareOrigin(36)));
}

TEST_F(BoardViewTest, TheMovedPieceSlidesForOneSecond) {
  ASSERT_TRUE(Form->Game().PlayMove(62, 45, 0));  // g1-f3
  Form->Game().RecordMove();
  const int whiteKnight = 10 * 1 + 20;
  Form->AnimStart = Now;
  Form->Chess1Paint();
  EXPECT_EQ(PictureAt({600, 700}), whiteKnight);  // still on g1
  Now += 500;
  Form->Chess1Paint();
  EXPECT_EQ(PictureAt({550, 600}), whiteKnight);  // half-way
  EXPECT_EQ(Pixel(550 + 50, 600 + 50).red(), whiteKnight);
  Now += 600;
  Form->Chess1Paint();
  EXPECT_EQ(PictureAt({500, 500}), whiteKnight);  // on f3
  // The frame that finds the second over stops the timer.
  Form->AnimStart = Now;
  Form->Anim->start();
  Now += 999;
  Form->AnimTimer();
  EXPECT_TRUE(Form->Anim->isActive());
  Now += 2;
  Form->AnimTimer();
  EXPECT_FALSE(Form->Anim->isActive());
}

TEST_F(BoardViewTest, ATinyPaintBoxIsNotPainted) {
  Form->BoardBitmap = QImage();
  Form->Panel1->resize(168 + 4, 4);
  Form->Chess1Paint();
  EXPECT_TRUE(Form->BoardBitmap.isNull());
}

TEST_F(BoardViewTest, TheSquareLabelNamesTheSquareUnderThePointer) {
  const std::tuple<int, QPoint, QString> cases[] = {
      {0, {450, 650}, "[E2]"},
      {1, {350, 150}, "[E2]"},
      {0, {10, 10}, "[A8]"},
      {1, {15, 12}, "[H1]"},
  };
  for (const auto& [orientation, point, label] : cases) {
    Form->RGPostaveni->SetItemIndex(orientation);
    QTest::mouseMove(Form->PB, point);
    EXPECT_EQ(Form->LPolicko->text(), label);
  }
  Form->RGPostaveni->SetItemIndex(0);
  Form->Panel1MouseMove({810, 400});
  EXPECT_EQ(Form->LPolicko->text(), "");  // the strips name no square
  Form->Panel1MouseMove({300, 300});
  Form->Panel1MouseMove({-3, 300});
  EXPECT_EQ(Form->LPolicko->text(), "[D5]");  // outside the paint box: unchanged
}

TEST(PiecePicture, TheLowerLeftColourIsTransparent) {
  TProgramFolder folder;
  const QImage picture = LoadTransparentPicture(folder.FilePath("Pics/3.bmp"));
  EXPECT_EQ(qAlpha(picture.pixel(0, 15)), 0);
  EXPECT_EQ(qAlpha(picture.pixel(15, 0)), 0);
  EXPECT_EQ(qAlpha(picture.pixel(8, 8)), 255);
}

}  // namespace
}  // namespace quorvine::testing
