// How the board plays for the player: the marks on the squares a picked
// piece may go to, a press during a slide, the player's own side at the
// bottom and the move sounds.
#include <QCheckBox>
#include <QSpinBox>
#include <QTimer>

#include "engine/fen.h"
#include "kit/image_box.h"
#include "kit/radio_group.h"
#include "kit/sound_effects.h"
#include "tests/game/game_fixture.h"

namespace quorvine::testing {
namespace {

class FeelTest : public GameWindowTest {
 protected:
  void SetPosition(const char* fen) {
    std::string error;
    ASSERT_TRUE(LoadFen(Form->Game().Board(), fen, error)) << error;
  }
  QColor Pixel(QPoint at) const { return Form->BoardBitmap.pixelColor(at); }
  // A colour within a few steps of another (the marks are drawn smoothed).
  static bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 24;
  }
  // The mark a square shows on a board of squares of 100: a dot in its
  // middle, a ring near its edge, or none.
  char MarkOn(int square) const {
    const QPoint corner = Form->SquareOrigin(square);
    const QColor mark = Form->CDSel.Color;
    if (Near(Pixel(corner + QPoint(50, 50)), mark)) return 'o';
    if (Near(Pixel(corner + QPoint(50, 7)), mark) && Near(Pixel(corner + QPoint(93, 50)), mark)) return 'O';
    return '.';
  }
  // The marks of the whole board, rank 8 first: "." none, "o" a dot, "O" a
  // ring; the picked square itself is "*".
  QString Marks() const {
    QString marks;
    for (int square = 0; square < 64; ++square) {
      marks += square == Form->Game().SelectedSquare() ? u'*' : QChar::fromLatin1(MarkOn(square));
      if (square % 8 == 7 && square != 63) marks += u'/';
    }
    return marks;
  }
};

TEST_F(FeelTest, MarksShowWhereThePickedPieceMayGoByTheRules) {
  Form->CBTahy->setChecked(true);
  Form->Button2Click();
  struct TCase {
    const char* Fen;
    const char* Picked;
    const char* Marks;
  };
  const TCase cases[] = {
      // Pawn steps from the start.
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2",
       "......../......../......../......../....o.../....o.../....*.../........"},
      // A capture is ringed, the step beside it dotted.
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4",
       "......../......../......../...Oo.../....*.../......../......../........"},
      // A knight pinned to its king has no move at all.
      {"4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", "e2",
       "......../......../......../......../......../......../....*.../........"},
      // Castling is marked, but not through an attacked square.
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1",
       "......../......../......../......../......../......../...ooo../...o*oo."},
      {"4kr2/8/8/8/8/8/8/4K2R w K - 0 1", "e1",
       "......../......../......../......../......../......../...oo.../...o*..."},
      // A rook takes the first piece in its way, or jumps it on the middle ranks.
      {"4k3/8/8/8/R1p1p3/8/8/4K3 w - - 0 1", "a4",
       "o......./o......./o......./o......./*oOo..../o......./o......./o......."},
  };
  for (const TCase& c : cases) {
    ASSERT_NO_FATAL_FAILURE(SetPosition(c.Fen));
    Form->Game().Unpick();
    ASSERT_NO_FATAL_FAILURE(Press(SquareOf(c.Picked)));
    EXPECT_EQ(Marks(), c.Marks) << c.Fen;
  }
  // Off, and while the player may not move, nothing is marked.
  ASSERT_NO_FATAL_FAILURE(SetPosition(cases[0].Fen));
  ASSERT_NO_FATAL_FAILURE(Press(SquareOf("e2")));
  Form->CBTahy->setChecked(false);
  EXPECT_EQ(Marks().count(u'o'), 0);
  Form->CBTahy->setChecked(true);
  Form->Game().SetWaitingForOpponent(true);
  Form->Chess1Paint();
  EXPECT_EQ(Marks().count(u'o'), 0);
}

TEST_F(FeelTest, MarksShowOnTheSmallestBoard) {
  Form->CBTahy->setChecked(true);
  Form->Button2Click();
  Form->resize(MinimumWindowWidth, MinimumWindowHeight);
  Form->Panel1->resize(MinimumWindowWidth, MinimumWindowHeight);
  ASSERT_NO_FATAL_FAILURE(SetPosition("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1"));
  QTest::mouseClick(Form->PB, Qt::LeftButton, {}, Form->SquareOrigin(SquareOf("e4")) + QPoint(5, 5));
  ASSERT_EQ(Form->Game().SelectedSquare(), SquareOf("e4"));
  // Each mark covers a fifteenth of its square or more.
  const int side = (Form->PB->width() - 20) / 8;
  for (const char* target : {"e5", "d5"}) {
    const QPoint corner = Form->SquareOrigin(SquareOf(target));
    int marked = 0;
    for (int x = 0; x < side; ++x)
      for (int y = 0; y < side; ++y) marked += Near(Pixel(corner + QPoint(x, y)), Form->CDSel.Color);
    EXPECT_GE(marked * 15, side * side) << target << " on squares of " << side;
  }
}

TEST_F(FeelTest, APressDuringASlideEndsItAndCounts) {
  std::uint32_t now = 100000;
  Form->TickCount = [&now] { return now; };
  Form->CBAnimate->setChecked(true);
  Form->Button2Click();
  ASSERT_NO_FATAL_FAILURE(Moves("e2e4"));
  ASSERT_TRUE(Form->Anim->isActive());
  now += 300;
  ASSERT_NO_FATAL_FAILURE(Press(SquareOf("e7")));  // black picks while white's pawn slides
  EXPECT_FALSE(Form->Anim->isActive());
  EXPECT_EQ(Form->Game().SelectedSquare(), SquareOf("e7"));
  const int whitePawn = 20;
  EXPECT_EQ(Pixel(Form->SquareOrigin(SquareOf("e4")) + QPoint(50, 50)).red(), whitePawn);  // the slide is over
  ASSERT_NO_FATAL_FAILURE(Press(SquareOf("e5")));
  EXPECT_EQ(Form->Game().Board().GamePly, 2);
  EXPECT_TRUE(Form->Anim->isActive());  // black's own slide
  EXPECT_EQ(MoveList(), QStringList{"1   e4\t e5"});

  // Against the computer, a press during the player's slide lets it answer at once.
  Form->CSpinEdit1->setValue(2);
  Form->Button13Click();
  Form->Image7Click(Form->Image5);
  ASSERT_NO_FATAL_FAILURE(Moves("d2d4"));
  ASSERT_TRUE(Form->Anim->isActive());
  ASSERT_NO_FATAL_FAILURE(Press(SquareOf("a2")));
  EXPECT_TRUE(Form->ComputerThinking());
  ASSERT_NO_FATAL_FAILURE(AwaitReply());
  EXPECT_EQ(Form->Game().Board().GamePly, 2);
}

TEST_F(FeelTest, OwnSideAtTheBottomTurnsTheBoardForBlackOnly) {
  const auto vsComputer = [this](TImage* king) {
    Form->BNavratClick();
    Form->CSpinEdit1->setValue(1);
    Form->Button13Click();
    Form->Image7Click(king);
    AwaitReply();
  };
  // Off: the orientation stays as the player left it.
  vsComputer(Form->Image7);
  EXPECT_EQ(Form->RGPostaveni->ItemIndex(), 0);
  Form->CBStrana->setChecked(true);
  vsComputer(Form->Image7);
  EXPECT_EQ(Form->RGPostaveni->ItemIndex(), 1);
  EXPECT_TRUE(Form->Turned());
  vsComputer(Form->Image5);
  EXPECT_EQ(Form->RGPostaveni->ItemIndex(), 0);
  // Online, as black.
  Form->Session().EnterGame(QStringLiteral("game"), false, QString());
  Form->StartGame(true);
  EXPECT_EQ(Form->RGPostaveni->ItemIndex(), 1);
  Form->Session().ForgetGame();
  // A game without a side of one's own goes back to white at the bottom...
  Form->BNavratClick();
  Form->Button2Click();
  EXPECT_EQ(Form->RGPostaveni->ItemIndex(), 0);
  // ...but an orientation the player chose stays, and the player may
  // still turn the board in a game the option turned.
  Form->RGPostaveni->SetItemIndex(2);
  Form->RGPostaveniClick();
  Form->BNavratClick();
  Form->Button2Click();
  EXPECT_EQ(Form->RGPostaveni->ItemIndex(), 2);
  vsComputer(Form->Image7);
  Form->RGPostaveni->SetItemIndex(0);
  Form->RGPostaveniClick();
  EXPECT_FALSE(Form->Turned());
}

TEST_F(FeelTest, EveryMoveAsksForItsSound) {
  std::vector<int> asked;
  Form->MoveSounds().OnPlay = [&asked](int sound) { asked.push_back(sound); };
  Form->Button2Click();
  ASSERT_NO_FATAL_FAILURE(Moves("e2e4"));
  EXPECT_TRUE(asked.empty());  // off
  Form->CBZvuk->setChecked(true);
  // A plain move, a capture, a check, and a capture that checks.
  ASSERT_NO_FATAL_FAILURE(Moves("f7f6 e4e5 f6e5 d1h5 g7g6 h5g6"));
  EXPECT_EQ(asked,
            (std::vector<int>{PlainMoveSound, PlainMoveSound, CaptureSound, CheckSound, PlainMoveSound, CheckSound}));
  // Without a sound output (the tests have none) nothing was heard, and
  // nothing was said.
  EXPECT_FALSE(Form->MoveSounds().Ready(PlainMoveSound));
  EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
}  // namespace quorvine::testing
