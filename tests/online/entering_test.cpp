// Entering online play from the menu, logging in and out in the window.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "kit/panel.h"
#include "online/shown_text.h"
#include "shell/ui_text_slots.h"
#include "tests/online/online_fixture.h"

namespace quorvine::testing {
namespace {

class EnteringTest : public OnlineTest {
 protected:
  void SetVariable(const std::string& name, const std::string& value) {
    Db->Run("REPLACE INTO Promenne VALUES (?,?)", {name, value});
  }
  bool LoginShown() const { return Form->EName->isVisible() && Form->BPrihl->isVisible(); }
};

TEST_F(EnteringTest, EnteringShowsTheLoginStepAndTheNotices) {
  const std::string notice = R"(INSERT INTO Chat VALUES (CURRENT_TIMESTAMP,?,"",?,?))";
  Db->Run(notice, {"SYSTEM", "SYSTEM", "Vítejte"});
  Db->Run(notice, {"CZE-1", "ann", "not news"});
  Form->EName->setText(QStringLiteral("old"));
  Form->Button1Click();
  EXPECT_TRUE(LoginShown());
  EXPECT_TRUE(Form->EName->text().isEmpty());
  EXPECT_TRUE(Form->TRefresh->isActive());
  EXPECT_EQ(Form->Session().ChatPosition(), QStringLiteral("0"));
  EXPECT_EQ(Form->Session().IconLimits(), (std::array<int, 5>{5, 15, 30, 50, 75}));
  EXPECT_FALSE(Form->Session().RankingOrder().isEmpty());
  EXPECT_EQ(Form->Memo2->toPlainText(), QStringLiteral("SYSTEM: Vítejte"));
  EXPECT_FALSE(Form->Button2->isVisible());
  EXPECT_EQ(Link->windowTitle(), QStringLiteral("ces 58"));
  EXPECT_EQ(Link->Button1->text(), QStringLiteral("ces 61"));
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(EnteringTest, ServiceSwitchAndMissingRowsStopSilently) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"UPDATE Promenne SET Hodnota='Vypnuto' WHERE Nazev='Stav'", "switched off"},
      {"UPDATE Promenne SET Hodnota='zapnuto' WHERE Nazev='Stav'", "other letter case"},
      {"DELETE FROM Promenne WHERE Nazev='Stav'", "no Stav"},
      {"DELETE FROM Promenne WHERE Nazev='Verze'", "no Verze"},
  };
  for (const auto& [statement, what] : cases) {
    SCOPED_TRACE(what);
    Db->Run(statement);
    Form->Button1Click();
    EXPECT_FALSE(LoginShown());
    EXPECT_FALSE(Form->TRefresh->isActive());
    EXPECT_TRUE(Form->isVisible());
    Db->Run("REPLACE INTO Promenne VALUES ('Stav','Zapnuto'),('Verze','3.0.0')");
  }
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(EnteringTest, ANewerServerVersionEndsTheProgram) {
  SetVariable("Verze", "3.0");  // 30 is lower than 300
  Form->Button1Click();
  EXPECT_TRUE(LoginShown());
  SetVariable("Verze", "3.0.1");
  Form->Button1Click();
  EXPECT_FALSE(Form->isVisible());
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(EnteringTest, BadNumbersStopWithTheConversionError) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Verze", "verze"}, {"CenyIkonek", "1,2,3"}, {"CenyIkonek", "5,x,30,50,75"}};
  for (const auto& [name, value] : cases) {
    SCOPED_TRACE(value);
    SetVariable(name, value);
    Dialogs.Messages.clear();
    Form->Button1->click();
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_TRUE(Dialogs.Messages[0].Text.contains(QStringLiteral("is not a valid integer")));
    EXPECT_FALSE(LoginShown());
    EXPECT_FALSE(Form->TRefresh->isActive());
    Db->Run("REPLACE INTO Promenne VALUES ('Verze','3.0.0'),('CenyIkonek','5,15,30,50,75')");
  }
  Db->Run("DELETE FROM Promenne WHERE Nazev='CenyIkonek'");
  Form->Button1Click();
  EXPECT_EQ(Form->Session().IconLimits(), (std::array<int, 5>{5, 15, 30, 50, 75}));
}

TEST_F(EnteringTest, AMissingGatewayFileIsReported) {
  Folder.Remove(QStringLiteral("Gateway.dat"));
  Form->Button1->click();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(Dialogs.Messages[0].Text.contains(QStringLiteral("Gateway.dat")));
  EXPECT_FALSE(LoginShown());
}

TEST_F(EnteringTest, LoginLogoutAndClosingWhileLoggedIn) {
  Form->Button1Click();
  Form->EName->setText(QStringLiteral("x"));
  Form->CBNovyUcet->setChecked(true);
  Form->BPrihlClick();  // one character: nothing
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Players"), 0);
  Form->EName->setText(QStringLiteral("xy"));
  Form->BPrihlClick();  // two characters, empty password: tried
  ASSERT_EQ(Form->Session().UserName(), QStringLiteral("xy"));
  EXPECT_TRUE(Form->POnline->isVisible());
  EXPECT_FALSE(Form->PMenu->isVisible());
  EXPECT_FALSE(Form->EName->isVisible());
  // Seen before the housekeeping that followed the registration.
  EXPECT_EQ(Db->Value("SELECT Stav FROM Players WHERE Jmeno='xy'"), "online");
  Db->Run("INSERT INTO Hry VALUES ('xy','hraje','xy',1,'z','ZACATEK',CURRENT_TIMESTAMP)");
  Form->Session().CreateGame(QStringLiteral("xy"), true, QString());  // the row above, as its creator
  Form->BOdhl->click();
  EXPECT_TRUE(Form->Session().UserName().isEmpty());
  EXPECT_TRUE(Form->PMenu->isVisible());
  EXPECT_FALSE(Form->POnline->isVisible());
  EXPECT_TRUE(Form->Button2->isVisible());
  EXPECT_EQ(Db->Value("SELECT CONCAT(Stav,BilProher) FROM Players WHERE Jmeno='xy'"), "offline1");
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Hry"), 0);

  EnterAndLogin(QStringLiteral("xy"), QString(), false);
  ASSERT_EQ(Form->Session().UserName(), QStringLiteral("xy"));
  Form->close();
  EXPECT_EQ(Db->Value("SELECT Stav FROM Players WHERE Jmeno='xy'"), "offline");
}

TEST_F(EnteringTest, ANewNameWithHiddenCharactersOrAChatLinesColonIsToldAndKeptUnsent) {
  for (const QString& name :
       {QStringLiteral("alice: I resign"), QStringLiteral("SYSTEM\u200b"), QStringLiteral("bob\t"),
        QStringLiteral("a\u202Elice"), QStringLiteral(" bob"), QStringLiteral("bo  b"), QStringLiteral("bob:")}) {
    SCOPED_TRACE(name.toStdString());
    Dialogs.Messages.clear();
    EnterAndLogin(name, QStringLiteral("pw"), true);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, Form->UiText(NewNameRefusedSlot).arg(VisibleText(name)));
    EXPECT_TRUE(Form->Session().UserName().isEmpty());
    EXPECT_EQ(Form->EName->text(), name);
  }
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Players"), 0);
  Dialogs.Messages.clear();
  EnterAndLogin(QStringLiteral("Jiří Šárka"), QStringLiteral("pw"), true);
  EXPECT_EQ(Form->Session().UserName(), QStringLiteral("Jiří Šárka"));
  EXPECT_TRUE(Dialogs.Messages.empty());
}

// The read of the server's mode (the first two statements of entering:
// whether the server offers the procedure of its variables, then the row)
// without an answer: the server is not taken for an open one, the player is
// told, and entering again works in the server's own mode.
TEST_F(EnteringTest, AModeThatWasNotReadIsALostConnectionNeverAnOpenServer) {
  int account = 0;
  for (const int statement : {1, 2}) {
    SCOPED_TRACE(statement);
    ASSERT_TRUE(Link->OpenConnection());
    Link->LinkForTests().ArmFault({statement, TSqlFaultKind::LostBefore});
    Form->Button1Click();
    Link->LinkForTests().DisarmFault();
    EXPECT_FALSE(LoginShown());
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, Form->UiText(ServerUnreachableSlot));
    Dialogs.Messages.clear();
    Form->Button1Click();
    EXPECT_TRUE(LoginShown());
    EXPECT_EQ(Link->Secure(), SecureRun());
    const QString name = QStringLiteral("ann%1").arg(account++);
    EnterAndLogin(name, QStringLiteral("pw"), true);
    EXPECT_EQ(Form->Session().UserName(), name);
    EXPECT_TRUE(Dialogs.Messages.empty());
    Form->BOdhl->click();
  }
}

// The name field takes as many characters as the server keeps of a name.
TEST_F(EnteringTest, ANameOfTwentyCharactersIsTypedWhole) {
  const QString name = QStringLiteral("Dvacet znaku jmeno 2");
  ASSERT_EQ(name.size(), 20);
  Form->Button1Click();
  Form->EName->clear();
  QTest::keyClicks(Form->EName, name + QStringLiteral("xyz"));
  EXPECT_EQ(Form->EName->text(), name);
  Form->EPass->setText(QStringLiteral("pw"));
  Form->CBNovyUcet->setChecked(true);
  Form->BPrihlClick();
  EXPECT_EQ(Form->Session().UserName(), name);
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Players WHERE Jmeno='Dvacet znaku jmeno 2'"), 1);
}

// The login step leads back to the menu's main buttons, by its button and
// by Escape in its fields, as the menu's other steps do; online play can be
// entered again at once.
TEST_F(EnteringTest, TheLoginStepLeadsBackToTheMenu) {
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"its button", [this] { QTest::mouseClick(Form->BZpet, Qt::LeftButton); }},
      {"Escape", [this] { QTest::keyClick(Form->EName, Qt::Key_Escape); }},
  };
  for (const auto& [way, back] : ways) {
    SCOPED_TRACE(way);
    Form->Button1Click();
    ASSERT_TRUE(LoginShown());
    ASSERT_TRUE(Form->BZpet->isVisible());
    EXPECT_GE(Form->BZpet->y(), Form->BPrihl->geometry().bottom());
    back();
    EXPECT_FALSE(LoginShown());
    EXPECT_FALSE(Form->BZpet->isVisible());
    for (QWidget* control : {Form->Button1, Form->Button2, Form->Button4, Form->Button8, Form->Button13})
      EXPECT_TRUE(control->isVisible());
  }
  EnterAndLogin(QStringLiteral("ann"), QStringLiteral("pw"));
  EXPECT_EQ(Form->Session().UserName(), QStringLiteral("ann"));
  EXPECT_FALSE(Form->BZpet->isVisible());
  QTest::keyClick(Form.get(), Qt::Key_Escape);  // the lobby stays
  EXPECT_TRUE(Form->POnline->isVisible());
}

// The box "new account" does not outlive the registration: after a logout
// the same player logs in again without unticking it.
TEST_F(EnteringTest, TheNewAccountBoxIsClearedByTheLogin) {
  EnterAndLogin(QStringLiteral("ann"), QStringLiteral("pw"), true);
  ASSERT_EQ(Form->Session().UserName(), QStringLiteral("ann"));
  Form->BOdhlClick();
  ASSERT_TRUE(Form->Session().UserName().isEmpty());
  Form->Button1Click();
  EXPECT_FALSE(Form->CBNovyUcet->isChecked());
  Form->EName->setText(QStringLiteral("ann"));
  Form->EPass->setText(QStringLiteral("pw"));
  Form->BPrihlClick();
  EXPECT_EQ(Form->Session().UserName(), QStringLiteral("ann"));
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(EnteringTest, AFailedLoginKeepsTheFields) {
  // Seen just now, or a secure server's event would remove it as an account
  // of no games unseen for 30 hours.
  Db->Run("INSERT INTO Players VALUES ('ann','x','offline','',CURRENT_TIMESTAMP,0,0,0,0,0)");
  // A new account of a taken name, and a login with a wrong password.
  const std::pair<bool, QString> cases[] = {
      {true, Form->UiText(NameTakenSlot).arg(QStringLiteral("ann"))},
      {false, Form->UiText(LoginRefusedSlot)},
  };
  for (const auto& [newAccount, told] : cases) {
    Dialogs.Messages.clear();
    EnterAndLogin(QStringLiteral("ann"), QStringLiteral("pw"), newAccount);
    EXPECT_TRUE(Form->Session().UserName().isEmpty());
    EXPECT_TRUE(LoginShown());
    EXPECT_EQ(Form->EPass->text(), QStringLiteral("pw"));
    // The player is told; nothing else shows.
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, told);
  }
}

}  // namespace
}  // namespace quorvine::testing
