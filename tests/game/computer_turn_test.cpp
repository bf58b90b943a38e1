// The computer's turn on a worker thread: the reply and the thinking lines
// are those of the engine's own search, and while a long search runs the
// window repaints, refuses the game's controls and closes.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "computer/search_runner.h"
#include "kit/image_box.h"
#include "shell/ui_text_slots.h"
#include "tests/game/game_fixture.h"

namespace quorvine::testing {
namespace {

class ComputerTurn : public GameWindowTest {
 protected:
  // A game against the computer, the user playing white.
  void PlayWhite(int depth, int seconds) {
    Form->CSpinEdit1->setValue(depth);
    Form->CSpinEdit2->setValue(seconds);
    Form->Button13Click();
    Form->Image7Click(Form->Image5);
  }
};

TEST_F(ComputerTurn, TheReplyAndItsThinkingLinesAreThoseOfTheSearchItself) {
  PlayWhite(4, 999999);
  ASSERT_NO_FATAL_FAILURE(Moves("e2e4"));
  ASSERT_NO_FATAL_FAILURE(AwaitReply());  // black's opening pick
  ASSERT_EQ(Form->Game().Board().GamePly, 2);
  auto expected = std::make_unique<TCBoard>(Form->Game().Board());
  ASSERT_TRUE(expected->PlayUserMove(SquareOf("g1"), SquareOf("f3"), 0));
  const SearchResult search = RunSearchCommand(*expected, 4, -1);
  ASSERT_EQ(search.Lines.size(), 8u);

  Form->Memo1->show();  // the thinking lines go to it only while it is shown
  ASSERT_NO_FATAL_FAILURE(Moves("g1f3"));
  ASSERT_NO_FATAL_FAILURE(AwaitReply());
  ASSERT_EQ(Form->Game().Board().GamePly, 4);
  EXPECT_EQ(Form->Game().LastFrom(), search.Best.From);
  EXPECT_EQ(Form->Game().LastTo(), search.Best.To);
  TGameRecord reply;
  reply.WriteMove(search.Best.From, search.Best.To, 0);
  const std::vector<std::uint8_t>& record = Form->Game().GameRecord().Bytes();
  ASSERT_EQ(record.size(), 1u + 4u * 4u);
  EXPECT_EQ(std::vector<std::uint8_t>(record.end() - 4, record.end()), reply.Bytes());
  QStringList lines;
  for (const std::string& line : search.Lines) lines << QString::fromStdString(line);
  EXPECT_EQ(Form->Memo1->toPlainText().split(u'\n'), lines);
  EXPECT_EQ(MoveList().size(), 2);
  EXPECT_TRUE(Form->Button9->isEnabled());
  EXPECT_TRUE(Form->BNavrat->isEnabled());
}

TEST_F(ComputerTurn, WhileALongSearchRunsTheWindowRepaintsWaitsAndCloses) {
  PlayWhite(32, 999999);
  ASSERT_NO_FATAL_FAILURE(Moves("e2e4"));
  ASSERT_NO_FATAL_FAILURE(AwaitReply());
  auto position = std::make_unique<TCBoard>(Form->Game().Board());
  ASSERT_TRUE(position->PlayUserMove(SquareOf("g1"), SquareOf("f3"), 0));
  Form->CDCerna.Color = QColor(10, 20, 30);
  ASSERT_NO_FATAL_FAILURE(Moves("g1f3"));  // a search of many hours
  ASSERT_TRUE(Form->ComputerThinking());

  // The board ignores presses; the game's buttons wait for the reply.
  ASSERT_NO_FATAL_FAILURE(Press(SquareOf("d2")));
  EXPECT_EQ(Form->Game().SelectedSquare(), -1);
  for (QPushButton* button : {Form->BNavrat, Form->BVzdat, Form->BRemis, Form->Button14, Form->Button9})
    EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();

  // Resized and repainted, it shows the position after the user's move and
  // that the computer is thinking.
  Form->Panel1->resize(168 + 420, 420);
  const QImage shown = Form->PB->grab().toImage();
  ASSERT_EQ(shown.size(), QSize(420, 420));
  const auto greyAt = [&](const char* square) {
    return qGray(shown.pixel(Form->SquareOrigin(SquareOf(square)) + QPoint(25, 25)));
  };
  EXPECT_EQ(greyAt("f3"), 10 * 1 + 20);  // the white knight
  EXPECT_EQ(greyAt("e4"), 10 * 0 + 20);  // the white pawn
  EXPECT_NE(greyAt("g1"), 10 * 1 + 20);
  EXPECT_EQ(Form->LInf->text(), Form->UiText(ComputerThinkingSlot));
  EXPECT_TRUE(Form->ComputerThinking());

  // Closing ends the search at its next clock poll and closes as usual.
  Form->close();
  EXPECT_FALSE(Form->ComputerThinking());
  QTest::qWait(20);  // the search's end is not taken as a reply
  EXPECT_EQ(Form->Game().Board().GamePly, 3);
  EXPECT_EQ(Form->Game().Board().SearchPly, 0);
  EXPECT_EQ(Form->Game().Board().PositionKey, position->PositionKey);  // unchanged by the stopped search...
  const QStringList settings = QString::fromLatin1(Folder.Read("Quorvine.ini")).split(QStringLiteral("\r\n"));
  EXPECT_EQ(settings.value(0), QString::number(30 * 65536 + 20 * 256 + 10));  // ...and the settings written
}

}  // namespace
}  // namespace quorvine::testing
