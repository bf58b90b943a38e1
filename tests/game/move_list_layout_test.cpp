// The move list in the font it is drawn in: black's moves stand in one
// column and no move is clipped, up to move 999 and the widest move texts
// of either set of piece letters.
#include <QListWidget>
#include <QScrollBar>

#include "game/move_text.h"
#include "kit/move_list_view.h"
#include "tests/game/game_fixture.h"

namespace quorvine::testing {
namespace {

// The widest text a move can have in the list, by the given metrics.
QString WidestMoveText(const QFontMetrics& metrics, bool czech) {
  QString widest;
  for (int piece = 0; piece < 6; ++piece)
    for (int from = 0; from < 64; ++from)
      for (int to = 0; to < 64; ++to)
        for (bool captured : {false, true}) {
          const QString text = MoveListText(piece, from, to, captured, czech);
          if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest)) widest = text;
        }
  return widest;
}

// The columns of a row of the picture that differ from its background.
std::pair<int, int> InkColumns(const QImage& picture, int top, int bottom) {
  const QRgb background = picture.pixel(picture.width() - 1, top);
  int first = picture.width(), last = -1;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) != background) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  return {first, last};
}

class MoveListLayout : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    Form->Button2Click();
  }
};

TEST_F(MoveListLayout, TheLongestLinesFitByTheListsOwnFont) {
  QListWidget* list = Form->LBTrns;
  const QFontMetrics metrics(list->font());
  const int tabStop = MoveListTabStop(list->font());
  // The list with its vertical scroll bar, as in a long game.
  for (int i = 0; i < 100; ++i) list->addItem(QStringLiteral("1  a3\ta6"));
  QTest::qWait(1);
  ASSERT_TRUE(list->verticalScrollBar()->isVisible());
  const int room = list->viewport()->width() - MoveListIndent - 2;
  for (bool czech : {true, false}) {
    const QString widest = WidestMoveText(metrics, czech);
    EXPECT_LT(metrics.horizontalAdvance(QStringLiteral("999  ") + widest), tabStop) << widest.toStdString();
    EXPECT_LE(tabStop + metrics.horizontalAdvance(widest), room) << widest.toStdString();
  }
}

TEST_F(MoveListLayout, TheDrawnLinesKeepBlacksColumnWhole) {
  QListWidget* list = Form->LBTrns;
  const QString widest = WidestMoveText(QFontMetrics(list->font()), false);
  for (int i = 0; i < 60; ++i) list->addItem(QStringLiteral("1  a3\ta6"));
  // Black's widest move after white's shortest and after white's widest.
  list->addItem(QStringLiteral("9   a3\t") + widest);
  list->addItem(QStringLiteral("999  ") + widest + u'\t' + widest);
  list->scrollToBottom();
  QTest::qWait(1);
  const QImage picture = list->viewport()->grab().toImage();
  const QRect narrow = list->visualItemRect(list->item(60));
  const QRect wide = list->visualItemRect(list->item(61));
  ASSERT_TRUE(picture.rect().contains(narrow) && picture.rect().contains(wide));
  const auto [narrowFirst, narrowLast] = InkColumns(picture, narrow.top(), narrow.bottom());
  const auto [wideFirst, wideLast] = InkColumns(picture, wide.top(), wide.bottom());
  EXPECT_EQ(narrowFirst, wideFirst);      // both lines begin at the indent
  EXPECT_EQ(narrowLast, wideLast);        // black's move ends at the same place...
  EXPECT_LT(wideLast, wide.right() - 2);  // ...inside the line, unclipped
}

// White's and black's moves begin at their columns whatever the width of
// the move's number, and a pawn's move (written with a leading space for its
// missing letter) at the same place as a piece's.
TEST_F(MoveListLayout, TheMovesStandInColumnsWhateverTheNumber) {
  QListWidget* list = Form->LBTrns;
  list->addItem(QStringLiteral("1   e4\t e5"));
  list->addItem(QStringLiteral("10  e4\te5"));
  list->addItem(QStringLiteral("100  e4\te5"));
  QTest::qWait(1);
  const QImage picture = list->viewport()->grab().toImage();
  const int movesLeft = MoveListIndent + QFontMetrics(list->font()).horizontalAdvance(QStringLiteral("999  "));
  QList<QImage> moves;
  for (int row = 0; row < 3; ++row) {
    const QRect line = list->visualItemRect(list->item(row));
    moves << picture.copy(movesLeft, line.top(), line.width() - movesLeft, line.height());
  }
  EXPECT_EQ(moves[0], moves[1]);
  EXPECT_EQ(moves[1], moves[2]);
  // The numbers all begin at the indent.
  for (int row = 0; row < 3; ++row) {
    const QRect line = list->visualItemRect(list->item(row));
    EXPECT_EQ(InkColumns(picture.copy(0, line.top(), movesLeft, line.height()), 0, line.height()).first,
              InkColumns(picture.copy(0, list->visualItemRect(list->item(0)).top(), movesLeft, line.height()), 0,
                         line.height())
                  .first);
  }
}

}  // namespace
}  // namespace quorvine::testing
