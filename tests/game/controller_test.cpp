// The game controller driven through the real window: moves by mouse, the
// move list, the record, the end of the game, take-back and saving.
#include <QLabel>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "engine/fen.h"
#include "kit/image_box.h"
#include "shell/ui_text_slots.h"
#include "tests/game/game_fixture.h"

namespace quorvine::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

class TwoPlayers : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    Form->Button2Click();
  }
  // Puts a position on the board in the middle of a two-player game.
  void SetPosition(const char* fen) {
    std::string error;
    ASSERT_TRUE(LoadFen(Form->Game().Board(), fen, error)) << error;
  }
};

TEST_F(TwoPlayers, GameToMateWithMoveListRecordAndSave) {
  Dialogs.Inputs.push_back(QStringLiteral("mate"));
  ASSERT_NO_FATAL_FAILURE(Moves("f2f3 e7e5 g2g4"));
  EXPECT_TRUE(TakeMessages().empty());
  ASSERT_NO_FATAL_FAILURE(Moves("d8h4"));
  ASSERT_TRUE(Form->Game().GameOver());
  const auto shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Title, "ces 20");
  EXPECT_EQ(shown[0].Text, "ces 19ces black");  // black, who made the last move, wins
  EXPECT_EQ(MoveList(), (QStringList{"1   f3\t e5", "2   g4\tDh4"}));
  const Bytes expected = {0xFF, 2, 1, 2, 2, 3, 6, 3, 4, 1, 1, 1, 3, 4, 7, 0, 3};
  EXPECT_EQ(Form->Game().GameRecord().Bytes(), expected);
  EXPECT_EQ(FileBytes("Replays/mate.gam"), expected);
  EXPECT_FALSE(Form->Button14->isVisible());

  // After the end, resignation and draw change nothing but the highlight.
  Form->BVzdatClick(Form->BVzdat);
  Form->BRemisClick();
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_TRUE(Dialogs.Questions.empty());
  EXPECT_EQ(Form->Game().LastTo(), -1);
  ASSERT_NO_FATAL_FAILURE(Moves("e1f2"));
  EXPECT_EQ(Form->Game().Board().GamePly, 4);
}

// The move that ends the game is in the list and on its square when the
// result is told, also when its slide had only begun.
TEST_F(TwoPlayers, TheFinalMoveIsListedAndShownBeforeTheResult) {
  std::uint32_t now = 100000;
  Form->TickCount = [&now] { return now; };
  ASSERT_NO_FATAL_FAILURE(Moves("f2f3 e7e5 g2g4"));
  Form->CBAnimate->setChecked(true);
  QStringList listed;
  int onTarget = -1;
  int onStart = -1;
  bool sliding = true;
  Dialogs.WhileMessageShows = [&] {
    listed = MoveList();
    const auto grey = [&](const char* square) {
      const QPoint corner = Form->SquareOrigin(SquareOf(square));
      return Form->BoardBitmap.pixelColor(corner.x() + 50, corner.y() + 50).red();
    };
    onTarget = grey("h4");
    onStart = grey("d8");
    sliding = Form->Anim->isActive();
  };
  ASSERT_NO_FATAL_FAILURE(Moves("d8h4"));
  ASSERT_EQ(TakeMessages().size(), 1u);
  EXPECT_EQ(listed, (QStringList{"1   f3\t e5", "2   g4\tDh4"}));
  const int blackQueen = 10 * (6 + 4) + 20;  // the grey of the test's picture
  EXPECT_EQ(onTarget, blackQueen);
  EXPECT_NE(onStart, blackQueen);
  EXPECT_FALSE(sliding);
}

// The status line names the winner or the draw once a game has ended, and
// a new game starts without the last game's status or square label.
TEST_F(TwoPlayers, AFinishedGameShowsItsResultAndANewGameStartsClean) {
  Form->Panel1MouseMove(QPoint(350, 350));
  EXPECT_FALSE(Form->LPolicko->text().isEmpty());
  ASSERT_NO_FATAL_FAILURE(Moves("f2f3 e7e5 g2g4 d8h4"));
  ASSERT_TRUE(Form->Game().GameOver());
  EXPECT_EQ(Form->LInf->text(), "ces 19ces black");
  Form->BNavratClick();
  Form->Button2Click();
  EXPECT_TRUE(Form->LPolicko->text().isEmpty());
  Form->Chess1Paint();
  EXPECT_EQ(Form->LInf->text(), "ces move 1, to play: ces white");
  ASSERT_NO_FATAL_FAILURE(Moves("e2e4"));
  Form->BRemisClick();
  ASSERT_TRUE(Form->Game().GameOver());
  EXPECT_EQ(Form->LInf->text(), "ces 28");
}

TEST_F(TwoPlayers, SelectionCapturesAndEnglishLetters) {
  Form->CBJazyk->setCurrentText(QStringLiteral("English"));
  ASSERT_NO_FATAL_FAILURE(Press(SquareOf("e2")));
  EXPECT_EQ(Form->Game().SelectedSquare(), SquareOf("e2"));
  ASSERT_NO_FATAL_FAILURE(Press(SquareOf("e5")));  // no move: the selection stays
  EXPECT_EQ(Form->Game().SelectedSquare(), SquareOf("e2"));
  EXPECT_EQ(Form->Game().MovedPiece(), 6);
  ASSERT_NO_FATAL_FAILURE(Press(SquareOf("e4")));
  ASSERT_NO_FATAL_FAILURE(Moves("d7d5 e4d5 d8d5 b1c3 d5a5 g1f3 c8g4 f1c4 b8c6"));
  EXPECT_EQ(MoveList(), (QStringList{"1   e4\t d5", "2   e4xd5\tQxd5", "3  Nc3\tQa5", "4  Nf3\tBg4", "5  Bc4\tNc6"}));
  ASSERT_NO_FATAL_FAILURE(Moves("e1g1"));
  EXPECT_EQ(MoveList().last(), "6  Kg1");
}

TEST_F(TwoPlayers, TakeBackInPairs) {
  ASSERT_NO_FATAL_FAILURE(Moves("e2e4 e7e5 g1f3"));
  Form->Button14Click();  // odd: white's line goes, black's move leaves the line before
  EXPECT_EQ(MoveList(), (QStringList{"1   e4"}));
  EXPECT_EQ(Form->Game().Board().GamePly, 1);
  EXPECT_EQ(Form->Game().GameRecord().Position(), 5u);
  ASSERT_NO_FATAL_FAILURE(Moves("e7e6 d2d4"));
  EXPECT_EQ(MoveList(), (QStringList{"1   e4\t e6", "2   d4"}));
  ASSERT_NO_FATAL_FAILURE(Moves("d7d5"));
  Form->Button14Click();  // even: the whole last line
  EXPECT_EQ(MoveList(), (QStringList{"1   e4\t e6"}));
  EXPECT_EQ(Form->Game().Board().GamePly, 2);
  // The record keeps its bytes; later moves overwrite them.
  EXPECT_EQ(Form->Game().GameRecord().Size(), 17u);
  Form->Button14Click();
  Form->Button14Click();  // at the start: the board restarts, the record keeps its header
  EXPECT_EQ(Form->Game().Board().GamePly, 0);
  EXPECT_TRUE(MoveList().isEmpty());
  EXPECT_EQ(Form->Game().GameRecord().Position(), 1u);
}

// After a take-back the frame stands on the move now last on the board (on
// none at the start), nothing is picked, and the square label names no
// square the board has changed under.
TEST_F(TwoPlayers, ATakeBackFramesTheMoveNowLast) {
  struct Case {
    const char* Moves;
    const char* Framed;  // the move framed after the take-back; "" none
  };
  const Case cases[] = {
      {"e2e4 e7e5 d2d4 d7d5", "e7e5"},
      {"e2e4 e7e5 d2d4", "e2e4"},
      {"e2e4 e7e5", ""},
      {"e2e4", ""},
  };
  // Whether the square shows the highlight's colour anywhere.
  const auto framed = [this](int square) {
    const QPoint corner = Form->SquareOrigin(square);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        if (Form->BoardBitmap.pixelColor(corner + QPoint(x, y)) == Form->CDSel.Color) return true;
    return false;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Moves);
    Form->Button2Click();
    ASSERT_NO_FATAL_FAILURE(Moves(QString::fromLatin1(c.Moves)));
    ASSERT_NO_FATAL_FAILURE(Press(SquareOf("b1")));  // a piece picked, then taken back
    Form->Panel1MouseMove(Form->SquareOrigin(SquareOf("e5")) + QPoint(50, 50));
    ASSERT_FALSE(Form->LPolicko->text().isEmpty());
    Form->Button14Click();
    const QString framedMove = QString::fromLatin1(c.Framed);
    EXPECT_EQ(Form->Game().LastFrom(), framedMove.isEmpty() ? -1 : SquareOf(framedMove.left(2)));
    EXPECT_EQ(Form->Game().LastTo(), framedMove.isEmpty() ? -1 : SquareOf(framedMove.mid(2, 2)));
    EXPECT_EQ(Form->Game().SelectedSquare(), -1);
    EXPECT_TRUE(Form->LPolicko->text().isEmpty());
    for (const char* square : {"e4", "e5", "d4", "d5", "b1"}) {
      EXPECT_EQ(framed(SquareOf(square)), framedMove.mid(2, 2) == QLatin1String(square)) << square;
    }
  }
}

// A take-back during a slide ends it: the move now last stands framed on
// its square, not sliding there again.
TEST_F(TwoPlayers, ATakeBackDuringASlideShowsTheMoveNowLastInPlace) {
  std::uint32_t now = 100000;
  Form->TickCount = [&now] { return now; };
  Form->CBAnimate->setChecked(true);
  ASSERT_NO_FATAL_FAILURE(Moves("e2e4 e7e5 d2d4"));  // each press ends the slide before it
  ASSERT_TRUE(Form->Anim->isActive());
  Form->Button14Click();
  EXPECT_FALSE(Form->Anim->isActive());
  const auto grey = [this](const char* square) {
    const QPoint corner = Form->SquareOrigin(SquareOf(square));
    return Form->BoardBitmap.pixelColor(corner.x() + 50, corner.y() + 50).red();
  };
  const int whitePawn = 10 * 0 + 20;  // the grey of the test's picture
  EXPECT_EQ(grey("e4"), whitePawn);
  EXPECT_NE(grey("e2"), whitePawn);
}

// "Vzdát se" asks first: a click meant for another button resigns nothing.
// The question's default answer is No.
TEST_F(TwoPlayers, AResignationIsConfirmedFirst) {
  struct Case {
    const char* Name;
    std::deque<bool> Answers;
    bool Resigned;
  };
  const Case cases[] = {{"the default answer", {}, false}, {"No", {false}, false}, {"Yes", {true}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Form->Button2Click();
    ASSERT_NO_FATAL_FAILURE(Moves("e2e4"));
    Dialogs.Questions.clear();
    Dialogs.Answers = c.Answers;
    QTest::mouseClick(Form->BVzdat, Qt::LeftButton);
    ASSERT_EQ(Dialogs.Questions.size(), 1u);
    EXPECT_EQ(Dialogs.Questions[0].Title, Form->UiText(ResignCaptionSlot));
    EXPECT_EQ(Dialogs.Questions[0].Text, Form->UiText(ResignQuestionSlot));
    EXPECT_EQ(Form->Game().GameOver(), c.Resigned);
    EXPECT_EQ(TakeMessages().size(), c.Resigned ? 1u : 0u);  // the result
    EXPECT_EQ(Form->Game().GameRecord().Bytes().back() == 99, c.Resigned);
  }
}

TEST_F(TwoPlayers, DrawsAreDeclaredOnTheRightMove) {
  const QString shuffle = QStringLiteral("g1f3 g8f6 f3g1 f6g8 ");
  ASSERT_NO_FATAL_FAILURE(Moves(shuffle + shuffle + "g1f3 g8f6 f3g1"));
  EXPECT_FALSE(Form->Game().GameOver());
  ASSERT_NO_FATAL_FAILURE(Moves("f6g8"));  // the start position a third time since
  EXPECT_TRUE(Form->Game().GameOver());
  ASSERT_EQ(TakeMessages().size(), 1u);

  Form->Button2Click();
  ASSERT_NO_FATAL_FAILURE(SetPosition("4k3/8/8/8/8/8/8/R3K3 w - - 98 1"));
  ASSERT_NO_FATAL_FAILURE(Moves("a1a2"));
  EXPECT_FALSE(Form->Game().GameOver());
  ASSERT_NO_FATAL_FAILURE(Moves("e8d8"));
  EXPECT_TRUE(Form->Game().GameOver());
  auto shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Text, "ces 21");

  Form->Button2Click();
  ASSERT_NO_FATAL_FAILURE(SetPosition("k7/8/2Q5/8/8/8/8/7K w - - 0 1"));
  ASSERT_NO_FATAL_FAILURE(Moves("c6b6"));
  EXPECT_TRUE(Form->Game().GameOver());
  shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Text, "ces 21");
}

TEST_F(TwoPlayers, ResignationAndAgreedDraw) {
  ASSERT_NO_FATAL_FAILURE(Moves("e2e4"));
  Dialogs.Answers = {true};
  Form->BVzdatClick(Form->BVzdat);
  auto shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Text, "ces 19ces white");  // black resigned: white wins
  EXPECT_EQ(Form->Game().GameRecord().Bytes().back(), 99);

  Form->Button2Click();
  ASSERT_NO_FATAL_FAILURE(Moves("d2d4"));
  Form->BRemisClick();
  shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Text, "ces 21");
  EXPECT_TRUE(Form->Game().GameOver());
  EXPECT_EQ(Form->Game().GameRecord().Size(), 0u);  // the draw resets the board state
  // ...and the board shows it at once: no highlight frame is left on it.
  const QImage& board = Form->BoardBitmap;
  int highlighted = 0;
  for (int y = 0; y < board.height(); ++y)
    for (int x = 0; x < board.width(); ++x) highlighted += board.pixelColor(x, y) == Form->CDSel.Color;
  EXPECT_EQ(highlighted, 0);
}

TEST_F(TwoPlayers, SavePrompt) {
  struct Case {
    std::optional<QString> Answer;
    QString File;  // empty: nothing saved
  };
  const Case cases[] = {
      {std::nullopt, ""},
      {QStringLiteral("ces 22"), ""},  // the initial text unchanged
      {QStringLiteral(""), "Replays/.gam"},
      {QStringLiteral("Partie 1"), "Replays/Partie 1.gam"},
  };
  for (const Case& c : cases) {
    Form->Button2Click();
    Dialogs.Inputs = {c.Answer};
    ASSERT_NO_FATAL_FAILURE(Moves("e2e4"));
    Dialogs.Answers = {true};
    Form->BVzdatClick(Form->BVzdat);
    const QStringList saved = QDir(Folder.FilePath("Replays")).entryList({"*.gam"}, QDir::Files | QDir::Hidden);
    if (c.File.isEmpty()) {
      EXPECT_TRUE(saved.isEmpty()) << saved.join(',').toStdString();
    } else {
      EXPECT_EQ(FileBytes(c.File), (Bytes{0xFF, 3, 1, 3, 3, 99}));
      Folder.Remove(c.File);
    }
  }
}

TEST_F(TwoPlayers, SaveNamesLeavingTheFolderAreAskedAgain) {
  Dialogs.Inputs = {QStringLiteral("../escape"), QStringLiteral("sub/dir"), QStringLiteral("kept")};
  ASSERT_NO_FATAL_FAILURE(Moves("e2e4"));
  Dialogs.Answers = {true};
  Form->BVzdatClick(Form->BVzdat);
  const auto shown = TakeMessages();
  ASSERT_EQ(shown.size(), 3u);  // the result, then two refusals
  EXPECT_NE(shown[1].Text.indexOf("../escape"), -1);
  EXPECT_TRUE(Dialogs.Inputs.empty());
  EXPECT_FALSE(QFile::exists(Folder.FilePath("escape.gam")));
  EXPECT_FALSE(FileBytes("Replays/kept.gam").empty());
}

TEST_F(TwoPlayers, UnwritableFileIsReportedAndTheGameStays) {
  // A file where the folder of saved games should be.
  QDir(Folder.FilePath("Replays")).removeRecursively();
  Folder.Write("Replays", "not a folder");
  Dialogs.Inputs = {QStringLiteral("lost")};
  ASSERT_NO_FATAL_FAILURE(Moves("e2e4"));
  Dialogs.Answers = {true};
  Form->BVzdatClick(Form->BVzdat);
  const auto shown = TakeMessages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].Kind, TMessageKind::Error);
  EXPECT_TRUE(Form->PMenu->isHidden());
  EXPECT_EQ(Form->Game().Board().GamePly, 1);
}

TEST_F(TwoPlayers, RefusedWritesAskAgainUnderAnotherName) {
  // A name longer than the system allows, then one of a folder in the way.
  QDir().mkpath(Folder.FilePath("Replays/taken.gam"));
  Dialogs.Inputs = {QString(300, u'x'), QStringLiteral("taken"), QStringLiteral("kept")};
  ASSERT_NO_FATAL_FAILURE(Moves("e2e4"));
  Dialogs.Answers = {true};
  Form->BVzdatClick(Form->BVzdat);
  const auto shown = TakeMessages();
  ASSERT_EQ(shown.size(), 3u);  // the result, then two errors
  EXPECT_EQ(shown[1].Kind, TMessageKind::Error);
  EXPECT_EQ(shown[2].Kind, TMessageKind::Error);
  EXPECT_TRUE(Dialogs.Inputs.empty());
  EXPECT_EQ(FileBytes("Replays/kept.gam"), (Bytes{0xFF, 3, 1, 3, 3, 99}));
}

class AgainstTheComputer : public GameWindowTest {
 protected:
  void Choose(TImage* king) {
    Form->CSpinEdit1->setValue(2);
    Form->Button13Click();
    Form->Image7Click(king);
  }
};

TEST_F(AgainstTheComputer, ComputerAsWhiteOpensAndTakeBackAtTheStartReplays) {
  Choose(Form->Image7);
  ASSERT_NO_FATAL_FAILURE(AwaitReply());
  ASSERT_EQ(Form->Game().Board().GamePly, 1);
  const QStringList openings = {"1   c4", "1   d4", "1   e4"};
  EXPECT_TRUE(openings.contains(MoveList().value(0))) << MoveList().value(0).toStdString();
  ASSERT_NO_FATAL_FAILURE(Moves("e7e6"));
  ASSERT_NO_FATAL_FAILURE(AwaitReply());
  ASSERT_EQ(Form->Game().Board().GamePly, 3);
  Form->Button14Click();  // odd: back to the computer's first move
  EXPECT_EQ(Form->Game().Board().GamePly, 1);
  EXPECT_EQ(MoveList().size(), 1);
  Form->Button14Click();  // at the start: the computer opens again
  ASSERT_NO_FATAL_FAILURE(AwaitReply());
  EXPECT_EQ(Form->Game().Board().GamePly, 1);
  EXPECT_TRUE(openings.contains(MoveList().value(0)));
}

// Against the computer the player confirms a resignation too; the computer
// gives up (it finds no move) without asking the player.
TEST_F(AgainstTheComputer, ThePlayersResignationIsConfirmedTheComputersIsNot) {
  Choose(Form->Image5);
  ASSERT_NO_FATAL_FAILURE(Moves("e2e4"));
  ASSERT_NO_FATAL_FAILURE(AwaitReply());
  Form->BVzdatClick(Form->BVzdat);  // the default answer, No
  EXPECT_EQ(Dialogs.Questions.size(), 1u);
  EXPECT_FALSE(Form->Game().GameOver());

  // Black, the computer, to move without a move (and the game not judged).
  Dialogs.Questions.clear();
  std::string error;
  ASSERT_TRUE(LoadFen(Form->Game().Board(), "k7/8/1Q6/8/8/8/8/7K b - - 0 1", error)) << error;
  ASSERT_TRUE(Form->Game().ComputerToMove());
  Form->Button9Click(nullptr);
  ASSERT_NO_FATAL_FAILURE(AwaitReply());
  EXPECT_TRUE(Dialogs.Questions.empty());
  EXPECT_TRUE(Form->Game().GameOver());
  const auto shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Text, "ces 19ces white");  // black resigned: white wins
}

TEST_F(AgainstTheComputer, ComputerAsBlackAnswers) {
  Choose(Form->Image5);
  EXPECT_EQ(Form->Game().Board().GamePly, 0);
  ASSERT_NO_FATAL_FAILURE(Moves("e2e4"));
  ASSERT_NO_FATAL_FAILURE(AwaitReply());
  ASSERT_EQ(Form->Game().Board().GamePly, 2);
  const QStringList answers = {"1   e4\t c5", "1   e4\t c6", "1   e4\t d5",
                               "1   e4\t d6", "1   e4\t e5", "1   e4\t e6"};
  EXPECT_TRUE(answers.contains(MoveList().value(0))) << MoveList().value(0).toStdString();
  ASSERT_NO_FATAL_FAILURE(Moves("g1f3"));
  ASSERT_NO_FATAL_FAILURE(AwaitReply());
  EXPECT_EQ(Form->Game().Board().GamePly, 4);  // a searched reply
  EXPECT_FALSE(Form->Button9->isVisible());
}

TEST_F(AgainstTheComputer, WithTheSlideTheReplyWaitsForTheSecond) {
  std::uint32_t now = 100000;
  Form->TickCount = [&now] { return now; };
  Form->CBAnimate->setChecked(true);
  Choose(Form->Image5);
  ASSERT_NO_FATAL_FAILURE(Moves("e2e4"));
  EXPECT_EQ(Form->Game().Board().GamePly, 1);
  ASSERT_NO_FATAL_FAILURE(Moves("e4e5"));  // ends the slide; refused while the computer answers
  EXPECT_EQ(Form->Game().Board().GamePly, 1);
  now += 1001;
  Form->AnimTimer();
  ASSERT_NO_FATAL_FAILURE(AwaitReply());
  EXPECT_EQ(Form->Game().Board().GamePly, 2);  // the computer's reply, now sliding in turn
  EXPECT_TRUE(Form->Anim->isActive());
}

// A game of the given length that never repeats a position and keeps the
// fifty-move rule away: pieces wander, and a pawn steps when the halfmove
// clock grows large.
QStringList WanderingGame(int plies) {
  auto board = std::make_unique<TCBoard>();
  board->RuleSet = 4;
  QStringList moves;
  for (int ply = 0; ply < plies; ++ply) {
    const bool pawnTime = board->HalfmoveClock >= 80;
    std::optional<TChessMove> chosen;
    for (int pass = 0; pass < 2 && !chosen; ++pass) {
      for (std::uint32_t i = board->ListStart[0]; i < board->ListStart[1] && !chosen; ++i) {
        const TChessMove m = board->MoveList[i].Move;
        const bool pawn = board->SquarePiece[m.From] == Pawn;
        const bool quiet = board->SquarePiece[m.To] == NoPiece;
        if (pass == 0 && (!quiet || pawn != pawnTime)) continue;
        if (!board->PlayUserMove(m.From, m.To, m.Promote)) continue;
        if (board->RepetitionCount() == 0 && board->HalfmoveClock < 100 && board->HasLegalMove()) chosen = m;
        board->UndoLastMove();
      }
    }
    if (!chosen) break;
    moves << QString::fromStdString(MoveToText(*chosen)).left(4);
    board->PlayUserMove(chosen->From, chosen->To, chosen->Promote);
  }
  return moves;
}

TEST_F(TwoPlayers, GamesLongerThanFourHundredPliesGoOnAndReplay) {
  const QStringList game = WanderingGame(430);
  ASSERT_EQ(game.size(), 430);
  Form->OfferComputerMove = true;
  Form->Button2Click();
  ASSERT_NO_FATAL_FAILURE(Moves(game.join(u' ')));
  ASSERT_FALSE(Form->Game().GameOver());
  ASSERT_EQ(Form->Game().Board().GamePly, 430);
  Form->Button9Click(Form->Button9);  // the computer moves past 400 plies
  ASSERT_NO_FATAL_FAILURE(AwaitReply());
  ASSERT_EQ(Form->Game().Board().GamePly, 431);
  EXPECT_EQ(Form->Game().GameRecord().Size(), 1u + 4u * 431u);
  EXPECT_EQ(Form->LBTrns->count(), 216);

  // Saved and replayed to the same position.
  Dialogs.Inputs = {QStringLiteral("long")};
  Dialogs.Answers = {true};
  Form->BVzdatClick(Form->BVzdat);
  const std::uint32_t key = Form->Game().Board().PositionKey;
  Form->BNavratClick();
  Form->Button4Click();
  Form->LBGames->setCurrentItem(Form->LBGames->findItems("long", Qt::MatchExactly).value(0));
  Form->LBGamesMouseUp();
  for (int i = 0; i < 431; ++i) Form->BDTClick();
  EXPECT_EQ(Form->Game().Board().GamePly, 431);
  EXPECT_EQ(Form->Game().Board().PositionKey, key);
  Form->BDTClick();
  EXPECT_TRUE(Form->Game().GameOver());  // the resignation marker
}

}  // namespace
}  // namespace quorvine::testing
