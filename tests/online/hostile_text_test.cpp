// What other players write (names of players and games, chat lines) is
// shown as text, never obeyed as layout: control characters are visible,
// names are isolated in their own writing direction, one row is one line,
// and the lists act on the real names, not on what they show.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>

#include "kit/owner_drawn_list.h"
#include "online/shown_text.h"
#include "tests/online/online_fixture.h"

namespace quorvine::testing {
namespace {

const QString RightToLeftOverride = QString(QChar(0x202E));
const QString FirstStrongIsolate = QString(QChar(0x2068));
const QString PopIsolate = QString(QChar(0x2069));

// True when the text holds a character that acts on the layout.
bool ActsOnLayout(const QString& text) {
  for (const QChar c : text) {
    const char16_t code = c.unicode();
    if (code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x2028 || code == 0x2029 || code == 0x200E ||
        code == 0x200F || code == 0x061C || (code >= 0x202A && code <= 0x202E))
      return true;
  }
  return false;
}

TEST(ShownText, EveryCharacterThatActsOnTheLayoutIsShownInstead) {
  const struct {
    QString Written;
    QString Shown;
  } cases[] = {
      {QStringLiteral("bob"), QStringLiteral("bob")},
      {QStringLiteral("a\tb"), QString::fromUtf8("a→b")},
      {QStringLiteral("line\nnext\r\f"), QString::fromUtf8("line↵next↵↵")},
      {QString(QChar(1)) + QStringLiteral("x") + QChar(5), QString::fromUtf8("\uFFFDx\uFFFD")},
      {QStringLiteral("eve") + RightToLeftOverride + QStringLiteral("lam"), QString::fromUtf8("eve\uFFFDlam")},
      {QString::fromUtf8("a\u2028b\u2029c\u0085d\u007F\u009B"), QString::fromUtf8("a↵b↵c↵d\uFFFD\uFFFD")},
      {QString::fromUtf8("\u2067x\u2069\u200F"), QString::fromUtf8("\uFFFDx\uFFFD\uFFFD")},
      {QString::fromUtf8("Ďábel שלום"), QString::fromUtf8("Ďábel שלום")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VisibleText(c.Written), c.Shown) << c.Written.toStdString();
    EXPECT_FALSE(ActsOnLayout(VisibleText(c.Written)));
  }
}

TEST(ShownText, AChatLineIsolatesTheSenderAndTheTextAndStaysOneLine) {
  const QString line = QStringLiteral("mal") + RightToLeftOverride + QStringLiteral("lory: first\nsecond");
  const QString shown = ShownChatLine(line);
  EXPECT_EQ(shown, FirstStrongIsolate + QString::fromUtf8("mal\uFFFDlory") + PopIsolate + QStringLiteral(": ") +
                       FirstStrongIsolate + QString::fromUtf8("first↵second") + PopIsolate);
  EXPECT_EQ(ShownChatLine(QStringLiteral("no colon")), FirstStrongIsolate + QStringLiteral("no colon") + PopIsolate);
}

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
  EXPECT_EQ(Form->GameName, split);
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
