// The settings file written back when the window closes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "kit/shape.h"
#include "tests/support/program_folder.h"

namespace quorvine::testing {
namespace {

QByteArray SettingsAfterRun(const TProgramFolder& folder, const std::function<void(TForm1&)>& run = {}) {
  TScriptedDialogs dialogs;
  auto form = folder.Open(dialogs);
  form->show();
  if (run) run(*form);
  form->close();
  return folder.Read("Quorvine.ini");
}

TEST(Settings, BuiltInColoursAreWrittenAsRealValues) {
  TProgramFolder folder;
  folder.WriteLines("Quorvine.ini", {"-1", "-1", "1", "1", "-42", "a sixth line"});
  EXPECT_EQ(SettingsAfterRun(folder), QByteArray("0\r\n16777215\r\n1\r\n1\r\n-42\r\n"));
}

TEST(Settings, ColoursChosenInTheDialogsAreKept) {
  TProgramFolder folder;
  folder.WriteLines("Quorvine.ini", {"123", "4567", "0", "0", "7"});
  TScriptedDialogs dialogs;
  auto form = folder.Open(dialogs);
  form->show();
  dialogs.Colors = {QColor(1, 2, 3), std::nullopt, QColor(9, 8, 7)};
  form->Shape1->OnMouseDown(Qt::LeftButton);  // light squares: confirmed
  form->Shape2->OnMouseDown(Qt::RightButton);  // dark squares: cancelled
  form->Shape7->OnMouseDown(Qt::MiddleButton);  // highlight: confirmed, not stored
  ASSERT_EQ(dialogs.ColorDialogStarts.size(), 3u);
  EXPECT_EQ(dialogs.ColorDialogStarts[1], QColor(123, 0, 0));
  EXPECT_EQ(form->Shape1->BrushColor(), QColor(1, 2, 3));
  EXPECT_EQ(form->CDSel.Color, QColor(9, 8, 7));
  form->close();
  EXPECT_EQ(folder.Read("Quorvine.ini"), QByteArray("123\r\n197121\r\n0\r\n0\r\n7\r\n"));
}

TEST(Settings, TheChosenLanguageIsWrittenByPosition) {
  TProgramFolder folder;
  const QByteArray english = SettingsAfterRun(folder, [](TForm1& form) {
    form.CBJazyk->setCurrentIndex(1);
    form.CBJazykChange();
  });
  EXPECT_EQ(english.split('\r').value(2), "\n1");
}

TEST(Settings, ATypedLanguageNameIsWrittenAsMinusOne) {
  TProgramFolder folder;
  const QByteArray typed = SettingsAfterRun(folder, [](TForm1& form) {
    form.CBJazyk->setEditText("Klingon");
  });
  EXPECT_EQ(typed, QByteArray("0\r\n16777215\r\n-1\r\n0\r\n7\r\n"));
  // The next start does not fail on it.
  TScriptedDialogs dialogs;
  EXPECT_NO_THROW(folder.Open(dialogs));
}

TEST(Settings, AFileThatCannotBeWrittenIsReportedAndTheWindowCloses) {
  TProgramFolder folder;
  TScriptedDialogs dialogs;
  auto form = folder.Open(dialogs);
  form->show();
  folder.Remove("Quorvine.ini");
  folder.Write("Quorvine.ini/blocker", "");  // a folder where the file should be
  EXPECT_TRUE(form->close());
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_TRUE(dialogs.Messages[0].Text.contains("Quorvine.ini"));
}

}  // namespace
}  // namespace quorvine::testing
