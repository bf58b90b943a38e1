// What other players write is shown as text, never obeyed as layout:
// control characters are visible, and a chat line isolates its sender and
// its text in their own writing direction and stays one line.
#include <gtest/gtest.h>

#include "online/shown_text.h"
#include "tests/online/layout_characters.h"

namespace quorvine::testing {
namespace {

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

}  // namespace
}  // namespace quorvine::testing
