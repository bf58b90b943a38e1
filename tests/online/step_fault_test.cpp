// Every step of online play cut off between two of its statements: the link
// fails statement K of the step, before it is sent or after it took effect
// (its answer lost, as when the server hangs past the read timeout). Each
// cell then checks, as root, that the step ended in one known state: done
// once, or not done and the player told (what was typed kept), with nothing
// counted twice or lost, nobody left in a game, no chat line lost or
// doubled, and the step working when the player tries again.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <map>

#include "kit/panel.h"
#include "kit/paint_box.h"
#include "shell/ui_text_slots.h"
#include "tests/online/online_fixture.h"

namespace quorvine::testing {
namespace {

// One program: its window, its dialogs and its link.
struct TClient {
  TScriptedDialogs Dialogs;
  std::unique_ptr<TForm1> Form;
  std::unique_ptr<TForm2> Link;
  QString Name;

  ~TClient() {
    if (Form) Form->ServerLink = nullptr;
  }
  TSqlLink& Wire() { return Link->LinkForTests(); }
  // Whether the window told the player the text of slot.
  bool Told(int slot) const {
    for (const TShownMessage& message : Dialogs.Messages) {
      if (message.Text == Form->UiText(slot)) return true;
    }
    return false;
  }
};

class StepFaultTest;

// One step: brings two programs to the moment before it (alice acts), takes
// it, and checks what became of it.
struct TStep {
  const char* Name;
  void (*Prepare)(StepFaultTest& t);
  void (*Act)(StepFaultTest& t);
  void (*Check)(StepFaultTest& t);
};

class StepFaultTest : public OnlineTest, public ::testing::WithParamInterface<std::tuple<const TStep*, TSqlFaultKind>> {
 public:
  using OnlineTest::Db;

  StepFaultTest() {
    // Many registrations and chat lines from one host within the hour.
    Db->Run("UPDATE Promenne SET Hodnota='1000000' WHERE Nazev IN ('RegistraceZaHodinu','ZpravyZaMinutu')");
  }

  // A program entered into online play (not logged in), on the test's folder.
  std::unique_ptr<TClient> Client(const QString& name) {
    auto client = std::make_unique<TClient>();
    client->Form = Folder.Open(client->Dialogs, true);
    client->Link = std::make_unique<TForm2>();
    client->Link->ReconnectPause = std::chrono::milliseconds(20);
    client->Form->ServerLink = client->Link.get();
    client->Form->show();
    client->Form->CBAnimate->setChecked(false);
    client->Name = name;
    return client;
  }
  // ... logged in (registered) as client, its timers stopped; a failure
  // when it is not.
  [[nodiscard]] ::testing::AssertionResult Player(std::unique_ptr<TClient>& client, const QString& name) {
    client = Client(name);
    return LoginWithoutTimers(*client->Form, name);
  }
  // A name of its own for each cell, so that the cells share the database.
  QString Fresh(const char* prefix) { return QString::fromLatin1(prefix) + QString::number(++Names); }

  std::string Value(const std::string& sql, const QString& name) { return Db->Value(sql, {Utf8(name)}); }
  std::string State(const QString& name) { return Value("SELECT Stav FROM Players WHERE Jmeno=?", name); }
  // BilVyher,CerVyher,BilProher,CerProher,Remiz
  std::string Counters(const QString& name) {
    return Value("SELECT CONCAT_WS(',',BilVyher,CerVyher,BilProher,CerProher,Remiz) FROM Players WHERE Jmeno=?", name);
  }
  long long GamesOf(const QString& creator) {
    return Db->Count("SELECT COUNT(*) FROM Hry WHERE AJmeno=?", {Utf8(creator)});
  }
  // The lines of text from sender.
  long long Lines(const QString& sender, const QString& text) {
    return Db->Count("SELECT COUNT(*) FROM Chat WHERE Kdo=? AND Co=?", {Utf8(sender), Utf8(text)});
  }

  // Alice creates a game, Bob joins; Alice has white when aliceWhite.
  [[nodiscard]] ::testing::AssertionResult StartGame(bool aliceWhite) {
    Alice->Form->CBBil->setChecked(aliceWhite);
    Alice->Form->Button3Click();
    if (Alice->Form->Session().GameName() != Alice->Name) return ::testing::AssertionFailure() << "no game created";
    Bob->Form->TRefreshTimer();
    Bob->Form->Button7Click();
    if (Bob->Form->Session().GameName() != Alice->Name) return ::testing::AssertionFailure() << "the game not joined";
    Alice->Form->TRefreshTimer();
    if (Alice->Form->POnline->isVisible()) return ::testing::AssertionFailure() << "the creator not at the board";
    return ::testing::AssertionSuccess();
  }
  [[nodiscard]] ::testing::AssertionResult Play(const char* from, const char* to) {
    return PlayOnTheBoardToMove(*Alice->Form, *Bob->Form, from, to);
  }
  // Alice's presses of a move (the refresh of Bob is the check's).
  void Move(const char* from, const char* to) {
    PressSquare(*Alice->Form, Sq(from));
    PressSquare(*Alice->Form, Sq(to));
  }
  // Both players back in the lobby with the game counted: result for Alice
  // ("win", "loss", "draw") by her colour.
  void ExpectCountedOnce(const char* result, bool aliceWhite) {
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {"win", aliceWhite ? std::pair{"1,0,0,0,0", "0,0,0,1,0"} : std::pair{"0,1,0,0,0", "0,0,1,0,0"}},
        {"loss", aliceWhite ? std::pair{"0,0,1,0,0", "0,1,0,0,0"} : std::pair{"0,0,0,1,0", "1,0,0,0,0"}},
        {"draw", {"0,0,0,0,1", "0,0,0,0,1"}},
    };
    EXPECT_EQ(Counters(Alice->Name), expected.at(result).first);
    EXPECT_EQ(Counters(Bob->Name), expected.at(result).second);
    EXPECT_EQ(State(Alice->Name), "online");
    EXPECT_EQ(State(Bob->Name), "online");
    EXPECT_EQ(GamesOf(Alice->Name), 0);
    EXPECT_TRUE(Alice->Form->Session().GameName().isEmpty());
    EXPECT_TRUE(Bob->Form->Session().GameName().isEmpty());
  }

  std::unique_ptr<TClient> Alice;
  std::unique_ptr<TClient> Bob;
  int Names = 0;
};

// --- the steps -----------------------------------------------------------------------------------

const QString Password = QStringLiteral("secret");

void PrepareLogin(StepFaultTest& t) {
  // An account that exists and is offline.
  ASSERT_TRUE(t.Player(t.Alice, t.Fresh("ann")));
  t.Alice->Form->BOdhlClick();
  ASSERT_TRUE(t.Alice->Form->Session().UserName().isEmpty());
  t.Alice->Form->Button1Click();
  t.Alice->Form->TRefresh->stop();
  t.Alice->Form->EName->setText(t.Alice->Name);
  t.Alice->Form->EPass->setText(Password);
  t.Alice->Form->CBNovyUcet->setChecked(false);
}
void PrepareRegister(StepFaultTest& t) {
  t.Alice = t.Client(t.Fresh("new"));
  t.Alice->Form->Button1Click();
  t.Alice->Form->TRefresh->stop();
  t.Alice->Form->EName->setText(t.Alice->Name);
  t.Alice->Form->EPass->setText(Password);
  t.Alice->Form->CBNovyUcet->setChecked(true);
}
void ActLogin(StepFaultTest& t) { t.Alice->Form->BPrihlClick(); }
// Logged in and online, or told with the name and password kept; a second
// press logs in.
void CheckLogin(StepFaultTest& t) {
  TForm1& form = *t.Alice->Form;
  if (form.Session().UserName().isEmpty()) {
    EXPECT_TRUE(t.Alice->Told(LoginNoAnswerSlot) || t.Alice->Told(LoginRefusedSlot));
    EXPECT_EQ(form.EName->text(), t.Alice->Name);
    EXPECT_EQ(form.EPass->text(), Password);
    form.BPrihlClick();
    ASSERT_EQ(form.Session().UserName(), t.Alice->Name);
  } else {
    EXPECT_TRUE(t.Alice->Dialogs.Messages.empty());
  }
  form.Timer2->stop();
  form.TRefresh->stop();
  EXPECT_EQ(t.State(t.Alice->Name), "online");
  // A new account has its last-seen time: the housekeeping keeps it.
  t.Db->Run("UPDATE Players SET PoslCas = PoslCas - INTERVAL 29 HOUR WHERE Jmeno=?", {Utf8(t.Alice->Name)});
  if (SecureRun()) {
    t.Db->Run("CALL q_housekeeping()");
  } else {
    form.Timer2Timer();
  }
  EXPECT_NE(t.State(t.Alice->Name), "");
}

void PrepareTwo(StepFaultTest& t) {
  ASSERT_TRUE(t.Player(t.Alice, t.Fresh("ann")));
  ASSERT_TRUE(t.Player(t.Bob, t.Fresh("bob")));
}
void ActCreate(StepFaultTest& t) { t.Alice->Form->Button3Click(); }
void CheckCreate(StepFaultTest& t) {
  TForm1& form = *t.Alice->Form;
  if (form.Session().GameName().isEmpty()) {
    EXPECT_TRUE(t.Alice->Told(CreateNotDoneSlot));
    EXPECT_EQ(t.GamesOf(t.Alice->Name), 0);
    form.Button3Click();
    ASSERT_EQ(form.Session().GameName(), t.Alice->Name);
  }
  EXPECT_EQ(t.Value("SELECT Stav FROM Hry WHERE AJmeno=?", t.Alice->Name), "hleda");
  EXPECT_EQ(t.State(t.Alice->Name), "online");
}

void PrepareJoin(StepFaultTest& t) {
  // Bob creates; Alice, in the lobby, joins.
  ASSERT_NO_FATAL_FAILURE(PrepareTwo(t));
  t.Bob->Form->Button3Click();
  ASSERT_EQ(t.Bob->Form->Session().GameName(), t.Bob->Name);
  t.Alice->Form->TRefreshTimer();
}
void ActJoin(StepFaultTest& t) { t.Alice->Form->Button7Click(); }
void CheckJoin(StepFaultTest& t) {
  TForm1& form = *t.Alice->Form;
  if (form.Session().GameName().isEmpty()) {
    EXPECT_TRUE(t.Alice->Told(JoinNotDoneSlot));
    EXPECT_EQ(t.State(t.Alice->Name), "online");
    EXPECT_EQ(t.State(t.Bob->Name), "online");
    EXPECT_EQ(t.Value("SELECT Stav FROM Hry WHERE AJmeno=?", t.Bob->Name), "hleda");
    form.TRefreshTimer();
    form.Button7Click();
    ASSERT_EQ(form.Session().GameName(), t.Bob->Name);
  }
  EXPECT_EQ(t.Value("SELECT CONCAT(Stav,'/',BJmeno) FROM Hry WHERE AJmeno=?", t.Bob->Name),
            "hraje/" + Utf8(t.Alice->Name));
  EXPECT_EQ(t.State(t.Alice->Name), "hraje");
  EXPECT_EQ(t.State(t.Bob->Name), "hraje");
  // The creator's board opens with the next refresh.
  t.Bob->Form->TRefreshTimer();
  EXPECT_FALSE(t.Bob->Form->POnline->isVisible());
}

void SendChat(StepFaultTest& t, const QString& line) {
  t.Alice->Form->EChat->setText(line);
  t.Alice->Form->EChatKeyDown(13);
}
// Alice's line is stored once more than the before lines alike that she
// sent earlier; or it is not, and she is told, with the line kept for
// another Enter, which stores it.
void CheckChatSent(StepFaultTest& t, const QString& line, long long before) {
  TForm1& form = *t.Alice->Form;
  if (!form.EChat->text().isEmpty()) {
    EXPECT_TRUE(t.Alice->Told(ChatNotSentSlot));
    EXPECT_EQ(form.EChat->text(), line);
    EXPECT_EQ(t.Lines(t.Alice->Name, line), before);
    form.EChatKeyDown(13);
    EXPECT_TRUE(form.EChat->text().isEmpty());
  }
  EXPECT_EQ(t.Lines(t.Alice->Name, line), before + 1);
}
QString FirstLine(StepFaultTest& t) { return QStringLiteral("hello from ") + t.Alice->Name; }
void ActChat(StepFaultTest& t) { SendChat(t, FirstLine(t)); }
void CheckChat(StepFaultTest& t) { CheckChatSent(t, FirstLine(t), 0); }

// The same short line as one sent a moment before: a line of its own.
const QString Again = QStringLiteral("gg");
void PrepareChatAgain(StepFaultTest& t) {
  ASSERT_NO_FATAL_FAILURE(PrepareTwo(t));
  SendChat(t, Again);
  ASSERT_EQ(t.Lines(t.Alice->Name, Again), 1);
}
void ActChatAgain(StepFaultTest& t) { SendChat(t, Again); }
void CheckChatAgain(StepFaultTest& t) { CheckChatSent(t, Again, 1); }

void PrepareGame(StepFaultTest& t) {
  ASSERT_NO_FATAL_FAILURE(PrepareTwo(t));
  ASSERT_TRUE(t.StartGame(true));
}
void ActOfferDraw(StepFaultTest& t) { t.Alice->Form->BRemisClick(); }
void CheckOfferDraw(StepFaultTest& t) {
  // Alice moves; Bob, on his turn, sees the offer, unless Alice was told.
  ASSERT_TRUE(t.Play("e2", "e4"));
  t.Bob->Form->TRefreshTimer();
  const bool told = t.Alice->Told(DrawOfferNotSentSlot);
  EXPECT_NE(told, t.Bob->Form->Session().OpponentOffersDraw());
}

void ActLogout(StepFaultTest& t) { t.Alice->Form->BOdhlClick(); }
void CheckLogout(StepFaultTest& t) {
  TForm1& form = *t.Alice->Form;
  if (!form.Session().UserName().isEmpty()) {
    EXPECT_TRUE(t.Alice->Told(LogoutNotDoneSlot));
    EXPECT_EQ(t.State(t.Alice->Name), "hraje");
    form.BOdhlClick();
    ASSERT_TRUE(form.Session().UserName().isEmpty());
  }
  EXPECT_EQ(t.State(t.Alice->Name), "offline");
  EXPECT_EQ(t.Counters(t.Alice->Name), "0,0,1,0,0");  // the running game, lost once
  EXPECT_EQ(t.GamesOf(t.Alice->Name), 0);
  // Bob's board learns that the game is gone.
  t.Bob->Form->TRefreshTimer();
  EXPECT_TRUE(t.Bob->Form->Session().GameName().isEmpty());
}

// Fool's mate: Alice has black and mates.
void PrepareMate(StepFaultTest& t) {
  ASSERT_NO_FATAL_FAILURE(PrepareTwo(t));
  ASSERT_TRUE(t.StartGame(false));
  ASSERT_TRUE(t.Play("f2", "f3"));
  ASSERT_TRUE(t.Play("e7", "e5"));
  ASSERT_TRUE(t.Play("g2", "g4"));
}
void ActMate(StepFaultTest& t) { t.Move("d8", "h4"); }
void CheckMate(StepFaultTest& t) {
  // The mover may still hold the mate unsent: its refresh sends it.
  t.Alice->Form->TRefreshTimer();
  t.Bob->Form->TRefreshTimer();
  t.Alice->Form->TRefreshTimer();
  t.ExpectCountedOnce("win", false);
}

void ActResign(StepFaultTest& t) {
  t.Alice->Dialogs.Answers = {true};  // she confirms it
  t.Alice->Form->BVzdatClick(t.Alice->Form->BVzdat);
}
void CheckResign(StepFaultTest& t) {
  t.Bob->Form->TRefreshTimer();
  t.Alice->Form->TRefreshTimer();
  t.ExpectCountedOnce("loss", true);
}

void PrepareOfferedDraw(StepFaultTest& t) {
  ASSERT_NO_FATAL_FAILURE(PrepareGame(t));
  ASSERT_TRUE(t.Play("e2", "e4"));
  t.Bob->Form->BRemisClick();
  ASSERT_TRUE(t.Play("e7", "e5"));
  t.Alice->Form->TRefreshTimer();
  ASSERT_TRUE(t.Alice->Form->Session().OpponentOffersDraw());
}
void ActAcceptDraw(StepFaultTest& t) { t.Alice->Form->BRemisClick(); }
void CheckAcceptDraw(StepFaultTest& t) {
  t.Bob->Form->TRefreshTimer();
  t.Alice->Form->TRefreshTimer();
  t.ExpectCountedOnce("draw", true);
}

const TStep Steps[] = {
    {"login", PrepareLogin, ActLogin, CheckLogin},
    {"register", PrepareRegister, ActLogin, CheckLogin},
    {"create", PrepareTwo, ActCreate, CheckCreate},
    {"join", PrepareJoin, ActJoin, CheckJoin},
    {"chat", PrepareTwo, ActChat, CheckChat},
    {"chat_again", PrepareChatAgain, ActChatAgain, CheckChatAgain},
    {"offer_draw", PrepareGame, ActOfferDraw, CheckOfferDraw},
    {"logout", PrepareGame, ActLogout, CheckLogout},
    {"mate", PrepareMate, ActMate, CheckMate},
    {"resign", PrepareGame, ActResign, CheckResign},
    {"accept_draw", PrepareOfferedDraw, ActAcceptDraw, CheckAcceptDraw},
};

// Runs one cell: a fresh pair of programs, the fault armed on Alice's link
// (none for K = 0), the step and its check.
void RunCell(StepFaultTest& t, const TStep& step, int k, TSqlFaultKind kind) {
  SCOPED_TRACE(std::string(step.Name) + " K=" + std::to_string(k));
  t.Alice.reset();
  t.Bob.reset();
  step.Prepare(t);
  if (::testing::Test::HasFatalFailure()) return;
  t.Alice->Dialogs.Messages.clear();
  if (k > 0) t.Alice->Wire().ArmFault({k, kind});
  step.Act(t);
  t.Alice->Wire().DisarmFault();
  step.Check(t);
}

TEST_P(StepFaultTest, EndsInOneKnownState) {
  const auto [step, kind] = GetParam();
  // How many statements the step sends when nothing fails.
  int statements = 0;
  {
    SCOPED_TRACE("counting");
    Alice.reset();
    Bob.reset();
    step->Prepare(*this);
    ASSERT_FALSE(HasFatalFailure());
    Alice->Wire().DisarmFault();
    step->Act(*this);
    statements = Alice->Wire().StatementsSinceArmed();
    step->Check(*this);
  }
  ASSERT_GT(statements, 0);
  for (int k = 1; k <= statements; ++k) {
    RunCell(*this, *step, k, kind);
    if (HasFatalFailure()) return;
  }
}

std::string CellName(const ::testing::TestParamInfo<StepFaultTest::ParamType>& info) {
  const auto [step, kind] = info.param;
  return std::string(step->Name) + (kind == TSqlFaultKind::LostBefore ? "_lost_before" : "_lost_after");
}

INSTANTIATE_TEST_SUITE_P(Steps, StepFaultTest,
                         ::testing::Combine(::testing::ValuesIn([] {
                                              std::vector<const TStep*> all;
                                              for (const TStep& step : Steps) all.push_back(&step);
                                              return all;
                                            }()),
                                            ::testing::Values(TSqlFaultKind::LostBefore, TSqlFaultKind::LostAfter)),
                         CellName);

}  // namespace
}  // namespace quorvine::testing
