// What other players write (names of players and games, chat lines), read
// from the server's rows, is shown as text, never obeyed as layout: names
// are isolated in their own writing direction, one row is one line, and the
// lists act on the real names, not on what they show. (The shown text
// itself: shown_text_test.cpp.)
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>

#include "kit/owner_drawn_list.h"
#include "online/shown_text.h"
#include "tests/online/layout_characters.h"
#include "tests/online/online_fixture.h"

namespace quorvine::testing {
namespace {

class HostileRows : public OnlineTest {
 protected:
  HostileRows() {
    EnterAndLogin(QStringLiteral("alice"), QStringLiteral("secret"));
    Form->Timer2->stop();
    Form->TRefresh->stop();
  }
  void AddPlayer(const QString& name, const char* state) {
    Db->Run("INSERT INTO Players VALUES (?,'x',?,'CZE-1',CURRENT_TIMESTAMP,1,0,0,0,0)",
            {name.toStdString(), std::string(state)});
  }
  void AddOpenGame(const QString& game, const QString& creator) {
    Db->Run("INSERT INTO Hry (JmenoHry,Stav,AJmeno,ANaTahu,BJmeno,Tah) VALUES (?,'hleda',?,1,'','ZACATEK')",
            {game.toStdString(), creator.toStdString()});
  }
  static int IndexOfValue(const TOwnerDrawnList& list, const QVariant& value) {
    for (int i = 0; i < list.count(); ++i)
      if (list.ValueOf(i) == value) return i;
    return -1;
  }
};

TEST_F(HostileRows, TheLobbysListsShowNamesVisiblyAndJoinTheRealGame) {
  const QString tabbed = QStringLiteral("tab\tbed");
  const QString split = QStringLiteral("wr") + QChar(5) + QStringLiteral("ong");
  const QString marked = QString(QChar(1)) + QStringLiteral("marked");
  AddPlayer(tabbed, "online");
  AddOpenGame(split, tabbed);
  AddOpenGame(marked, tabbed);
  Form->TRefreshTimer();

  const int player = IndexOfValue(*Form->LBUziv, tabbed);
  ASSERT_GE(player, 0);
  EXPECT_FALSE(ActsOnLayout(Form->LBUziv->item(player)->text()));
  Form->LBUziv->setCurrentRow(player);
  Form->LBUzivMouseDown();
  EXPECT_EQ(Form->EBJmeno->text(), tabbed);

  ASSERT_EQ(Form->LBHry->count(), 2);
  for (int i = 0; i < 2; ++i) {
    // The marker and the end of the name are the item's own, once each.
    const QString text = Form->LBHry->item(i)->text();
    EXPECT_EQ(text.count(QChar(5)), 1) << i;
    EXPECT_FALSE(ActsOnLayout(text.mid(1).remove(QChar(5)))) << i;
  }
  Form->LBHry->setCurrentRow(IndexOfValue(*Form->LBHry, split));
  Form->Button7Click();
  EXPECT_EQ(Db->Value("SELECT BJmeno FROM Hry WHERE JmenoHry=?", {split.toStdString()}), "alice");
  EXPECT_EQ(Form->Session().GameName(), split);
}

TEST_F(HostileRows, TheLaddersLinesKeepTheirColumnsAndGiveTheRealName) {
  const QString tabbed = QStringLiteral("tab\tbed");
  AddPlayer(tabbed, "offline");
  Form->Button10Click();
  int row = -1;
  for (int i = 0; i < Form->LBZebrik->count(); ++i)
    if (Form->LBZebrik->ValueOf(i).toStringList().value(0) == tabbed) row = i;
  ASSERT_GE(row, 0);
  EXPECT_EQ(Form->LBZebrik->ValueOf(row).toStringList(),
            QStringList({tabbed, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                         QStringLiteral("0")}));
  Form->LBZebrik->setCurrentRow(row);
  Form->LBZebrikClick();
  EXPECT_EQ(Form->EHJm->text(), tabbed);
}

TEST_F(HostileRows, EveryChatRowIsOneLineInItsOwnDirection) {
  const QString sender = QStringLiteral("mal") + RightToLeftOverride + QStringLiteral("lory");
  Db->Run("INSERT INTO Chat VALUES (CURRENT_TIMESTAMP,'CZE-1','',?,?)",
          {sender.toStdString(), std::string("first\nsecond\r\nthird")});
  Db->Run("INSERT INTO Chat VALUES (CURRENT_TIMESTAMP,'CZE-1','','bob',?)",
          {(QString::fromUtf8("\u2067") + QStringLiteral("isolated")).toStdString()});
  Form->TRefreshTimer();
  const QTextDocument* shown = Form->MChat->document();
  ASSERT_EQ(shown->blockCount(), 2) << Form->MChat->toPlainText().toStdString();
  for (QTextBlock block = shown->begin(); block.isValid(); block = block.next()) {
    const QString text = block.text();
    EXPECT_FALSE(ActsOnLayout(text)) << text.toStdString();
    EXPECT_EQ(text.count(FirstStrongIsolate), 2);
    EXPECT_EQ(text.count(PopIsolate), 2);
  }
  EXPECT_TRUE(shown->begin().text().contains(QString::fromUtf8("first↵second↵↵third")));
}

}  // namespace
}  // namespace quorvine::testing
