// Errors that escape a handler: whatever the handler (a timer, a button, a
// press on the board, a queued call) and whatever the error, it ends in the
// error box and the program goes on; the box never opens inside itself.
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <chrono>
#include <new>
#include <stdexcept>

#include "engine/fen.h"
#include "kit/guarded_application.h"
#include "kit/image_box.h"
#include "kit/program_error.h"
#include "tests/game/game_fixture.h"
#include "tests/support/wait_until.h"

namespace quorvine::testing {
namespace {

// A third language whose file ends after slot 23: the result box can be
// shown, the save prompt (slot 24) cannot.
class ShortLanguage : public GameWindowTest {
 protected:
  void SetUp() override {
    Folder.WriteLines("Docs/index.dat", {"Česky~Ces.lng~CZE-1", "English~Eng.lng~ENG-1", "Short~Short.lng~SHO-1"});
    Folder.Write("Docs/Short.lng", LanguageFile("short", 24));
    Form = Folder.Open(Dialogs);
    GameWindowTest::SetUp();
    Form->CBJazyk->setCurrentIndex(2);
    Form->CBJazykChange();
    const auto shown = TakeMessages();  // the change stops at slot 24
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].Kind, TMessageKind::Error);
  }
  // The error box that ended the last failed handler.
  void ExpectOneErrorBox(const std::vector<TShownMessage>& shown) {
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().Kind, TMessageKind::Error);
    EXPECT_TRUE(shown.back().Text.contains("24")) << shown.back().Text.toStdString();
    EXPECT_EQ(
        std::count_if(shown.begin(), shown.end(), [](const TShownMessage& m) { return m.Kind == TMessageKind::Error; }),
        1);
  }
  // The program still answers: back to the menu by the button.
  void ExpectTheProgramRuns() {
    QTest::mouseClick(Form->BNavrat, Qt::LeftButton);
    EXPECT_FALSE(Form->PMenu->isHidden());
    EXPECT_TRUE(Form->isVisible());
  }
};

TEST_F(ShortLanguage, TheComputersMatingReplyAtTheEndOfTheSlideEndsInTheBox) {
  std::uint32_t now = 100000;
  Form->TickCount = [&now] { return now; };
  Form->CBAnimate->setChecked(true);
  Form->CSpinEdit1->setValue(2);
  Form->Button13Click();
  QTest::mouseClick(Form->Image5, Qt::LeftButton);  // the user plays white
  ASSERT_TRUE(Form->Game().VsComputer());
  std::string error;
  // Two quiet moves first, so that the computer searches rather than opens.
  ASSERT_TRUE(LoadFen(Form->Game().Board(), "1r4k1/p4ppp/8/8/8/8/P4PPP/6K1 w - - 0 1", error)) << error;
  ASSERT_TRUE(Form->Game().Board().PlayUserMove(SquareOf("a2"), SquareOf("a3"), 0));
  ASSERT_TRUE(Form->Game().Board().PlayUserMove(SquareOf("a7"), SquareOf("a6"), 0));
  ASSERT_NO_FATAL_FAILURE(Moves("a3a4"));
  ASSERT_TRUE(Form->Anim->isActive());
  now += 1001;  // the end of the user's slide: the computer mates with Rb1
  ASSERT_TRUE(
      WaitUntil([&] { return !Dialogs.Messages.empty() && Dialogs.Messages.back().Kind == TMessageKind::Error; },
                std::chrono::milliseconds(20000), "an error box"));
  const auto shown = TakeMessages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].Title, "short 20");  // the result box, then the missing prompt
  ASSERT_NO_FATAL_FAILURE(ExpectOneErrorBox(shown));
  EXPECT_TRUE(Form->Game().GameOver());
  EXPECT_EQ(Form->Game().Board().SquarePiece[SquareOf("b1")], Rook);
  EXPECT_TRUE(Form->Button9->isEnabled());  // the ended reply gave its button back

  ExpectTheProgramRuns();
  Form->KeptSetting = 31;
  EXPECT_TRUE(Form->close());
  EXPECT_EQ(Folder.Read("Quorvine.ini"), QByteArray("0\r\n16777215\r\n2\r\n0\r\n31\r\n"));
}

TEST_F(ShortLanguage, AButtonsClickEndsInTheBox) {
  Form->Button2Click();
  ASSERT_NO_FATAL_FAILURE(Moves("e2e4"));
  QTest::mouseClick(Form->BVzdat, Qt::LeftButton);  // resigning asks to save
  ASSERT_NO_FATAL_FAILURE(ExpectOneErrorBox(TakeMessages()));
  ExpectTheProgramRuns();
}

TEST_F(ShortLanguage, APressOnTheBoardEndsInTheBox) {
  Form->Button2Click();
  ASSERT_NO_FATAL_FAILURE(Moves("f2f3 e7e5 g2g4"));
  ASSERT_NO_FATAL_FAILURE(Moves("d8h4"));  // mate
  ASSERT_NO_FATAL_FAILURE(ExpectOneErrorBox(TakeMessages()));
  EXPECT_TRUE(Form->Game().GameOver());
  ExpectTheProgramRuns();
}

// Every kind of error, from the handlers of a timer, of a button connected
// as the window connects its buttons and of a queued call, is shown by its
// message.
TEST_F(GameWindowTest, EveryKindOfErrorFromEveryKindOfHandlerIsShown) {
  struct Case {
    std::function<void()> Throw;
    QString Text;
  };
  const Case errors[] = {
      {[] { throw TProgramError(QStringLiteral("a file error")); }, "a file error"},
      {[] { throw std::bad_alloc(); }, OutOfMemoryText},
      {[] { throw std::runtime_error("a standard error"); }, "a standard error"},
      {[] { throw 42; }, UnknownErrorText},
  };
  for (const Case& c : errors) {
    QTimer::singleShot(0, Form.get(), c.Throw);
    ASSERT_TRUE(WaitUntil([&] { return Dialogs.Messages.size() == size_t{1}; }, std::chrono::milliseconds(5000),
                          "one error box"));
    QPushButton button(Form.get());
    ConnectHandler(&button, &QPushButton::clicked, &button, c.Throw);
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QMetaObject::invokeMethod(Form.get(), c.Throw, Qt::QueuedConnection);
    ASSERT_TRUE(WaitUntil([&] { return Dialogs.Messages.size() == size_t{3}; }, std::chrono::milliseconds(5000),
                          "3 error boxes"));
    for (const TShownMessage& shown : TakeMessages()) {
      EXPECT_EQ(shown.Kind, TMessageKind::Error);
      EXPECT_EQ(shown.Text, c.Text);
    }
  }
}

// Dialogs whose error box, while open, runs events that fail again.
class TFailingAgainDialogs : public TScriptedDialogs {
 public:
  void MessageBox(QWidget* parent, TMessageKind kind, const QString& title, const QString& text) override {
    TScriptedDialogs::MessageBox(parent, kind, title, text);
    for (int i = 0; i < 3; ++i) {
      QMetaObject::invokeMethod(
          parent, [] { throw TProgramError(QStringLiteral("again")); }, Qt::QueuedConnection);
      QCoreApplication::processEvents();
    }
  }
};

TEST(Guard, TheErrorBoxNeverOpensInsideItself) {
  TProgramFolder folder;
  TFailingAgainDialogs dialogs;
  auto form = folder.Open(dialogs);
  form->show();
  QMetaObject::invokeMethod(
      form.get(), [] { throw TProgramError(QStringLiteral("first")); }, Qt::QueuedConnection);
  ASSERT_TRUE(WaitUntil([&] { return !dialogs.Messages.empty(); }, std::chrono::milliseconds(5000), "an error box"));
  QCoreApplication::processEvents();
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Text, "first");
  // Once closed, the box shows the next error again.
  QMetaObject::invokeMethod(
      form.get(), [] { throw TProgramError(QStringLiteral("next")); }, Qt::QueuedConnection);
  ASSERT_TRUE(WaitUntil([&] { return dialogs.Messages.size() == size_t{2}; }, std::chrono::milliseconds(5000),
                        "2 error boxes"));
  EXPECT_EQ(dialogs.Messages[1].Text, "next");
}

}  // namespace
}  // namespace quorvine::testing
