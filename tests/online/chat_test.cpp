// The chat between clients of one database: rooms, private lines, the
// commands of the input, the news box, and text that was not stored.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "kit/owner_drawn_list.h"
#include "kit/panel.h"
#include "shell/ui_text_slots.h"
#include "tests/online/online_fixture.h"

namespace quorvine::testing {
namespace {

// Three clients share one database: Alice is the fixture's own form, while Bob and Carol each get
// a form and a link of their own. SetUp logs all three in, so each test starts with three players
// online, in CZE-1 as the tests expect.
class ChatTest : public OnlineTest {
 protected:
  // The forms are opened in the constructor so that SetUp's assertions find them already built.
  ChatTest() {
    Alice = Form.get();
    Bob = OpenClient(BobDialogs, BobLink);
    Carol = OpenClient(CarolDialogs, CarolLink);
  }
  void SetUp() override {
    ASSERT_TRUE(Login(*Alice, QStringLiteral("alice")));
    ASSERT_TRUE(Login(*Bob, QStringLiteral("bob")));
    ASSERT_TRUE(Login(*Carol, QStringLiteral("carol")));
  }
  // BobLink and CarolLink are declared after Bob and Carol, so they are destroyed first. Clearing
  // ServerLink here leaves no form pointing at a link that is already gone.
  ~ChatTest() override {
    for (TForm1* form : {Bob.get(), Carol.get()}) form->ServerLink = nullptr;
  }

  // Each client reads the same Gateway.dat into its own TForm2 and so gets a connection of its
  // own. The link is handed back through the reference, so the fixture owns it.
  std::unique_ptr<TForm1> OpenClient(TScriptedDialogs& dialogs, std::unique_ptr<TForm2>& link) {
    std::unique_ptr<TForm1> form = Folder.Open(dialogs, true);
    link = std::make_unique<TForm2>();
    link->ReadGateway(Folder.FilePath(QStringLiteral("Gateway.dat")));
    form->ServerLink = link.get();
    form->show();
    return form;
  }

  // Returning an AssertionResult lets ASSERT_TRUE in SetUp report why a login failed.
  [[nodiscard]] ::testing::AssertionResult Login(TForm1& form, const QString& name) {
    return LoginWithoutTimers(form, name);
  }

  // Types a line into the input and presses Enter.
  static void Type(TForm1& form, const QString& text) {
    form.EChat->setText(text);
    // The key goes through QTest, so the input's own Enter handling sends the line, as a player's
    // key press would.
    QTest::keyClick(form.EChat, Qt::Key_Return);
  }
  // The chat view after a refresh, without the marks that isolate the
  // names and texts in their own writing direction.
  static QStringList Chat(TForm1& form) {
    // Calling the timer's slot directly fetches at once instead of waiting for the timer.
    form.TRefreshTimer();
    QString shown = form.MChat->toPlainText();
    // U+2068 and U+2069 are the Unicode first-strong-isolate and pop-directional-isolate marks;
    // with them removed, the lines compare as plain strings.
    shown.remove(QChar(0x2068)).remove(QChar(0x2069));
    return shown.split(u'\n', Qt::SkipEmptyParts);
  }
  std::string Room(const char* name) { return Db->Value("SELECT Kde FROM Players WHERE Jmeno=?", {std::string(name)}); }
  std::string LastLine() {
    // CONCAT_WS joins room, addressee, sender and text with '|', so a public line has an empty
    // field, as in "CZE-1||alice|two".
    return Db->Value("SELECT CONCAT_WS('|',Mistnost,Opt,Kdo,Co) FROM Chat ORDER BY Cas DESC LIMIT 1");
  }

  TForm1* Alice = nullptr;
  TScriptedDialogs BobDialogs, CarolDialogs;
  std::unique_ptr<TForm1> Bob, Carol;
  std::unique_ptr<TForm2> BobLink, CarolLink;
};

TEST_F(ChatTest, APrivateLineReachesItsAddresseeInAnyRoomAndComesBackToItsSender) {
  Type(*Bob, QStringLiteral("/join(ENG-1)"));
  EXPECT_EQ(Room("bob"), "ENG-1");
  Type(*Alice, QStringLiteral("/w(bob) hi"));
  EXPECT_TRUE(Alice->EChat->text().isEmpty());
  // The text keeps the space after the closing parenthesis, giving " hi".
  EXPECT_EQ(LastLine(), "CZE-1|bob|alice| hi");
  Type(*Alice, QStringLiteral("/w(bob"));
  // Without its closing parenthesis the command is not taken, and the whole line goes to the room
  // as public text.
  EXPECT_EQ(LastLine(), "CZE-1||alice|/w(bob");

  // Bob, now in ENG-1, gets the private line but not the public one from CZE-1, while Carol, in
  // CZE-1, gets only the public one.
  EXPECT_EQ(Chat(*Bob), QStringList({QStringLiteral("alice:  hi")}));
  EXPECT_EQ(Chat(*Alice), QStringList({QStringLiteral("alice:  hi"), QStringLiteral("alice: /w(bob")}));
  EXPECT_EQ(Chat(*Carol), QStringList({QStringLiteral("alice: /w(bob")}));
}

TEST_F(ChatTest, AChosenPlayerReceivesTheNextLineOnly) {
  Alice->TRefreshTimer();
  const QList<QListWidgetItem*> bob = Alice->LBUziv->findItems(QStringLiteral("bob"), Qt::MatchExactly);
  ASSERT_EQ(bob.size(), 1);
  Alice->LBUziv->setCurrentItem(bob[0]);
  // Choosing bob in the player list addresses this line. Sending it clears the choice, so "two"
  // goes to the room.
  Type(*Alice, QStringLiteral("one"));
  EXPECT_EQ(LastLine(), "CZE-1|bob|alice|one");
  EXPECT_TRUE(Alice->LBUziv->SelectedText().isEmpty());
  Type(*Alice, QStringLiteral("two"));
  EXPECT_EQ(LastLine(), "CZE-1||alice|two");
}

TEST_F(ChatTest, CommandsMoveThePlayerOpenTheHelpAndAnswerWhereAPlayerIs) {
  // "/join()" moves the player to a room with an empty name.
  Type(*Alice, QStringLiteral("/join()"));
  EXPECT_EQ(Room("alice"), "");
  // "SYSTEM" as a room is turned into "Public", and the room box follows.
  Type(*Alice, QStringLiteral("/join(SYSTEM)"));
  EXPECT_EQ(Room("alice"), "Public");
  EXPECT_EQ(Alice->CBMistnost->currentText(), QStringLiteral("Public"));

  // "/helpme" still opens the help page, so the whole line need not be exactly "/help". "/HELP"
  // opens nothing and is stored as chat, so letter case counts.
  Type(*Alice, QStringLiteral("/helpme"));
  ASSERT_EQ(Dialogs.Opened.size(), 1u);
  EXPECT_EQ(Dialogs.Opened[0], QUrl::fromLocalFile(Folder.FilePath(QStringLiteral("Help.html"))));
  EXPECT_TRUE(Alice->EChat->text().isEmpty());
  Type(*Alice, QStringLiteral("/HELP"));
  EXPECT_EQ(Dialogs.Opened.size(), 1u);
  EXPECT_EQ(LastLine(), "Public||alice|/HELP");

  Type(*Alice, QStringLiteral("/where(bob)"));
  // The answer is a private line from SYSTEM to the asker, in the asker's room. An unknown player
  // gets an empty room after the colon.
  EXPECT_EQ(LastLine(), "Public|alice|SYSTEM|bob: CZE-1");
  Type(*Alice, QStringLiteral("/where(nobody)"));
  EXPECT_EQ(LastLine(), "Public|alice|SYSTEM|nobody: ");
  EXPECT_TRUE(Alice->EChat->text().isEmpty());
  const QStringList lines = Chat(*Alice);
  EXPECT_TRUE(lines.contains(QStringLiteral("SYSTEM: bob: CZE-1")));
  // Bob does not see the answer, although the line names him.
  EXPECT_FALSE(Chat(*Bob).contains(QStringLiteral("SYSTEM: bob: CZE-1")));
}

TEST_F(ChatTest, AnEmptyLineIsStoredAndARepeatedLineIsShownOnce) {
  Type(*Alice, QString());
  // Even an empty input is stored, as a line with empty text.
  EXPECT_EQ(LastLine(), "CZE-1||alice|");
  Type(*Alice, QStringLiteral("hello"));
  EXPECT_EQ(Chat(*Bob), QStringList({QStringLiteral("alice: "), QStringLiteral("alice: hello")}));
  Type(*Alice, QStringLiteral("hello"));
  Type(*Alice, QStringLiteral("HELLO"));
  // All four lines are stored, yet Bob's view still shows "hello" once. The repeat check therefore
  // lets through neither the same line nor one that differs only in letter case.
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Chat WHERE Kdo='alice'"), 4);
  EXPECT_EQ(Chat(*Bob), QStringList({QStringLiteral("alice: "), QStringLiteral("alice: hello")}));
}

TEST_F(ChatTest, MarkupInLinesIsShownAsItStands) {
  const QString markup = QStringLiteral("<b>bold</b> &amp; <img src=x>");
  Type(*Alice, markup);
  // Bob's view shows the tags and the entity as they were typed. Markup read as rich text would
  // not appear in the plain text.
  EXPECT_EQ(Chat(*Bob), QStringList({QStringLiteral("alice: ") + markup}));
}

TEST_F(ChatTest, TheRoomBoxChangesRoomOnAChoiceOrOnEnterAndNeverToSystem) {
  QComboBox& box = *Alice->CBMistnost;
  EXPECT_EQ(box.currentText(), QStringLiteral("CZE-1"));
  for (const char* room : {"ENG-1", "SVK-1", "CZE-1", "GER-1", "Support", "Public"}) {
    EXPECT_GE(box.findText(QString::fromLatin1(room)), 0) << room;
  }
  box.lineEdit()->clear();
  QTest::keyClicks(box.lineEdit(), QStringLiteral("Pub"));
  // Typing alone does not move the player; the change waits for Enter.
  EXPECT_EQ(Room("alice"), "CZE-1");  // not at every keystroke
  QTest::keyClicks(box.lineEdit(), QStringLiteral("lik"));
  QTest::keyClick(box.lineEdit(), Qt::Key_Return);
  // A name that is not in the list is taken as typed.
  EXPECT_EQ(Room("alice"), "Publik");
  // A typed name that is one of the rooms is taken once (Qt reports it as
  // chosen).
  QSignalSpy chosen(&box, &QComboBox::activated);
  box.lineEdit()->clear();
  QTest::keyClicks(box.lineEdit(), QStringLiteral("GER-1"));
  QTest::keyClick(box.lineEdit(), Qt::Key_Return);
  // Qt reports a typed name from the list as chosen. The room is still changed once, which the
  // single activated signal and the room check together show.
  EXPECT_EQ(chosen.count(), 1);
  EXPECT_EQ(Room("alice"), "GER-1");
  box.lineEdit()->clear();
  QTest::keyClicks(box.lineEdit(), QStringLiteral("SYSTEM"));
  QTest::keyClick(box.lineEdit(), Qt::Key_Return);
  EXPECT_EQ(Room("alice"), "Public");
  EXPECT_EQ(box.currentText(), QStringLiteral("Public"));
  box.setCurrentIndex(box.findText(QStringLiteral("Support")));
  // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so the
  // signal is emitted by hand.
  emit box.activated(box.currentIndex());
  EXPECT_EQ(Room("alice"), "Support");
}

TEST_F(ChatTest, TheNewsBoxListsTheOperatorsNoticesOnlyOnEnteringAndANewGameEmptiesTheChat) {
  Db->Run("INSERT INTO Chat VALUES (CURRENT_TIMESTAMP,'SYSTEM','','SYSTEM','Server maintenance at 22:00')");
  // Private lines to and from "SYSTEM" are nobody's news.
  Db->Run("INSERT INTO Chat VALUES (CURRENT_TIMESTAMP,'SYSTEM','bob','SYSTEM','for bob only')");
  // These two rows are private lines from and to SYSTEM, which the news box must leave out.
  Db->Run("INSERT INTO Chat VALUES (CURRENT_TIMESTAMP,'CZE-1','SYSTEM','bob','to the operator')");
  Type(*Alice, QStringLiteral("/where(bob)"));
  Type(*Alice, QStringLiteral("room line"));
  // Carol logs out and her news box is cleared, so the box shows only what the next login puts
  // there.
  Carol->BOdhlClick();
  Carol->Memo2->clear();
  ASSERT_TRUE(Login(*Carol, QStringLiteral("carol2")));
  // Only the public notice appears: not the private SYSTEM lines, the /where answer, or Alice's
  // room line.
  EXPECT_EQ(Carol->Memo2->toPlainText().split(u'\n'),
            QStringList({QStringLiteral("SYSTEM: Server maintenance at 22:00")}));
  // The answer to "/where(" reaches its asker, in their room.
  EXPECT_TRUE(Chat(*Alice).contains(QStringLiteral("SYSTEM: bob: CZE-1")));

  EXPECT_FALSE(Chat(*Bob).isEmpty());
  // Starting a game empties both the chat view and the session's kept lines.
  Bob->StartGame(true);
  EXPECT_TRUE(Bob->MChat->toPlainText().isEmpty());
  EXPECT_TRUE(Bob->Session().ChatLines().isEmpty());
}

TEST_F(ChatTest, ALineThatWasNotStoredKeepsItsTextAndItsAddressee) {
  Alice->TRefreshTimer();
  // SQLSTATE 45000 makes every insert into Chat fail, so no line can be stored.
  Db->Run("CREATE TRIGGER RefuseLines BEFORE INSERT ON Chat FOR EACH ROW SIGNAL SQLSTATE '45000'");
  Type(*Alice, QStringLiteral("/w(bob) secret"));
  // The unsent text stays in the input.
  EXPECT_EQ(Alice->EChat->text(), QStringLiteral("/w(bob) secret"));
  Alice->LBUziv->setCurrentItem(Alice->LBUziv->findItems(QStringLiteral("carol"), Qt::MatchExactly).value(0));
  Type(*Alice, QStringLiteral("for carol"));
  EXPECT_EQ(Alice->EChat->text(), QStringLiteral("for carol"));
  // The addressee chosen in the list also stays, so a later Enter still goes to carol.
  EXPECT_EQ(Alice->LBUziv->SelectedText(), QStringLiteral("carol"));
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Chat"), 0);

  Db->Run("DROP TRIGGER RefuseLines");
  // With the trigger dropped, Enter alone sends the kept line to its kept addressee.
  QTest::keyClick(Alice->EChat, Qt::Key_Return);
  EXPECT_EQ(LastLine(), "CZE-1|carol|alice|for carol");
  EXPECT_TRUE(Alice->EChat->text().isEmpty());
}

TEST_F(ChatTest, NobodyLogsInAsTheSenderOfTheNotices) {
  Carol->BOdhlClick();
  Carol->Button1Click();
  // The server compares names without their trailing spaces.
  for (const char* name : {"SYSTEM", "SYSTEM ", "SYSTEM   "}) {
    Carol->EName->setText(QString::fromLatin1(name));
    Carol->EPass->setText(QStringLiteral("secret"));
    Carol->CBNovyUcet->setChecked(true);
    Carol->BPrihlClick();
    EXPECT_TRUE(Carol->Session().UserName().isEmpty()) << '"' << name << '"';
  }
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Players WHERE Jmeno='SYSTEM'"), 0);
  // Nor does anybody enter the room of the notices that way.
  Alice->CBMistnost->setEditText(QStringLiteral("SYSTEM  "));
  // A room name with trailing spaces is also read as "SYSTEM" and turned into "Public".
  Alice->CBMistnostChange();
  EXPECT_EQ(Room("alice"), "Public");
}

TEST_F(ChatTest, OverLongRoomsAndNamesAreRefusedBeforeSendingAndTheLinkStays) {
  Alice->TRefreshTimer();
  const int lines = Alice->MChat->blockCount();
  const QString room(50, u'r');
  const QString name(30, u'n');
  struct TCase {
    QString Typed;
    QString Shown;  // the text the message names
  };
  for (const TCase& c : std::vector<TCase>{{QStringLiteral("/join(") + room + u')', room},
                                           {QStringLiteral("/w(") + name + QStringLiteral(") hi"), name},
                                           {QStringLiteral("/where(") + name + u')', name}}) {
    SCOPED_TRACE(c.Typed.toStdString());
    Dialogs.Messages.clear();
    Type(*Alice, c.Typed);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    // The message gives 40 as the room limit and 20 as the name limit; the 50- and 30-character
    // inputs go over them.
    EXPECT_EQ(Dialogs.Messages[0].Text, Alice->UiText(TooLongSlot).arg(c.Shown).arg(c.Shown == room ? 40 : 20));
    EXPECT_EQ(Alice->EChat->text(), c.Typed);  // kept, to be mended
  }
  // A typed room: the box goes back to the player's room.
  Dialogs.Messages.clear();
  Alice->CBMistnost->setEditText(room);
  Alice->CBMistnostChange();
  EXPECT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Alice->CBMistnost->currentText(), QStringLiteral("CZE-1"));
  EXPECT_EQ(Room("alice"), "CZE-1");
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Chat"), 0);
  // Never the reconnect dialog, and the lists and the chat stay.
  EXPECT_FALSE(Link->isVisible());
  // A refused input sends nothing, so no query waits for an answer and the reconnect dialog stays
  // hidden.
  EXPECT_EQ(Link->Unanswered, 0u);
  Alice->TRefreshTimer();
  // The lists still show all three players, and the chat has as many lines as before.
  EXPECT_EQ(Alice->LBUziv->count(), 3);
  EXPECT_EQ(Alice->MChat->blockCount(), lines);
}

TEST_F(ChatTest, AFetchThatFailedKeepsThePositionSoItsLinesComeLater) {
  Alice->TRefreshTimer();
  const QString position = Alice->Session().ChatPosition();
  // A line of the second the position names, and a fetch that fails a
  // second later.
  Db->Run("INSERT INTO Chat VALUES (?,'CZE-1','','bob','while the link was down')", {position.toLongLong()});
  // Waiting 1100 ms puts the failed fetch a second after the line.
  QTest::qWait(1100);
  ASSERT_TRUE(KillConnection(*Db, *Link));
  const TReply<TChatRead> fetched = Link->Protocol().ChatLines("CZE-1", position.toLongLong());
  EXPECT_FALSE(fetched.Answered());
  // The failed fetch leaves the position where it was, so the next refresh reads from the same
  // second and picks up the line.
  EXPECT_EQ(fetched.Value.Position, position.toLongLong());
  // The next fetch reads it.
  Alice->TRefreshTimer();
  EXPECT_TRUE(Alice->Session().ChatLines().contains(QStringLiteral("bob: while the link was down")));
}

// A flood of more lines than one fetch reads (put in as root, as many
// players' lines would come), then one honest line: the fetch reads on page
// by page and the honest line shows. Spread over seconds every line shows;
// within one second the fetch moves on to the next second.
TEST_F(ChatTest, AFloodOfLinesHidesNoLaterLine) {
  // Both cases insert 1100 flood lines, seq 0 to 1099. At 250 a second they fall in seconds 0 to 4
  // (1099 DIV 250 = 4), so all 1100 must show. At 2000 a second they all fall in second 0 (1099
  // DIV 2000 = 0), and at least 1000 must show.
  struct TCase {
    const char* Flood;
    std::int64_t LinesPerSecond;
    int FloodShown;  // at least
  };
  for (const TCase& c : {TCase{"spread over five seconds", 250, 1100}, TCase{"within one second", 2000, 1000}}) {
    SCOPED_TRACE(c.Flood);
    Db->Run("DELETE FROM Chat");
    Alice->Session().ChatLines().clear();
    Alice->TRefreshTimer();
    // Per the STR_TO_DATE pattern below, the position reads as YYYYMMDDhhmmss.
    const std::string position = Alice->Session().ChatPosition().toStdString();
    Db->Run(
        "INSERT INTO Chat (Cas,Mistnost,Opt,Kdo,Co) SELECT STR_TO_DATE(?,'%Y%m%d%H%i%s') + INTERVAL (seq DIV ?) "
        "SECOND, 'CZE-1', '', 'mallory', CONCAT('flood ', seq) FROM seq_0_to_1099",
        {position, c.LinesPerSecond});
    // The honest line comes 6 seconds after the position, later than every flood line in either
    // case.
    Db->Run("INSERT INTO Chat VALUES (STR_TO_DATE(?,'%Y%m%d%H%i%s') + INTERVAL 6 SECOND,'CZE-1','','bob','honest')",
            {position});
    Alice->TRefreshTimer();
    EXPECT_TRUE(Alice->Session().ChatLines().contains(QStringLiteral("bob: honest")));
    EXPECT_GE(Alice->Session().ChatLines().filter(QStringLiteral("mallory: flood ")).size(), c.FloodShown);
    // The 1100 flood lines plus the honest line give the upper bound of 1101.
    EXPECT_LE(Alice->Session().ChatLines().size(), 1101);
  }
}

}  // namespace
}  // namespace quorvine::testing
