// The chat's help page that the program ships names every command of the
// chat's input.
#include <gtest/gtest.h>

#include <QFile>

namespace quorvine::testing {
namespace {

TEST(ChatHelp, TheShippedPageDocumentsEveryCommand) {
  QFile page(QStringLiteral(QUORVINE_SOURCE_DIR "/data/Help.html"));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(page.readAll());
  for (const char* command : {"/help", "/join(", "/where(", "/w("})
    EXPECT_TRUE(text.contains(QLatin1String(command))) << command;
}

}  // namespace
}  // namespace quorvine::testing
