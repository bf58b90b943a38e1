// The settings file written back when the window closes.
#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include "kit/program_error.h"
#include "kit/shape.h"
#include "shell/text_file.h"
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

TEST(Settings, OnlyTheFirstFiveLinesAreReadHoweverLongTheRest) {
  // Line ends of every kind, then more than the largest text file read whole.
  for (const QByteArray& head : {QByteArray("-1\r\n-1\r1\n1\r\n-42\r\n"), QByteArray("-1\n-1\n1\n1\n-42\n")}) {
    TProgramFolder folder;
    folder.Write("Quorvine.ini", head + QByteArray(MaxTextFileBytes + 100, 'x') + "\r\nmore\r\n");
    EXPECT_EQ(SettingsAfterRun(folder), QByteArray("0\r\n16777215\r\n1\r\n1\r\n-42\r\n"));
  }
  // Five lines that are themselves too long are still refused.
  TProgramFolder folder;
  folder.Write("Quorvine.ini", "-1\r\n-1\r\n1\r\n1\r\n" + QByteArray(MaxTextFileBytes + 1, '7'));
  TScriptedDialogs dialogs;
  EXPECT_THROW(folder.Open(dialogs), TProgramError);
}

TEST(Settings, ColoursChosenInTheDialogsAreKept) {
  TProgramFolder folder;
  folder.WriteLines("Quorvine.ini", {"123", "4567", "0", "0", "7"});
  TScriptedDialogs dialogs;
  auto form = folder.Open(dialogs);
  form->show();
  dialogs.Colors = {QColor(1, 2, 3), std::nullopt, QColor(9, 8, 7)};
  form->Shape1->OnMouseDown(Qt::LeftButton);    // light squares: confirmed
  form->Shape2->OnMouseDown(Qt::RightButton);   // dark squares: cancelled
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
  const QByteArray typed = SettingsAfterRun(folder, [](TForm1& form) { form.CBJazyk->setEditText("Klingon"); });
  EXPECT_EQ(typed, QByteArray("0\r\n16777215\r\n-1\r\n0\r\n7\r\n"));
  // The next start does not fail on it.
  TScriptedDialogs dialogs;
  EXPECT_NO_THROW(folder.Open(dialogs));
}

// The player's options live on an optional sixth line: a file of five lines
// has them all off and stays five lines until one is turned on.
TEST(Settings, TheOptionsAreKeptOnAnOptionalSixthLine) {
  struct TCase {
    const char* Line6;  // nullptr: a file of five lines
    bool Marks, OwnSide, Sounds;
    const char* Written;  // the sixth line written back; "" none
  };
  const TCase cases[] = {
      {nullptr, false, false, false, ""},
      {"sounds", false, false, true, "sounds\r\n"},
      {"  own-side-below   move-marks ", true, true, false, "move-marks own-side-below\r\n"},
      {"sounds louder SOUNDS", false, false, true, "sounds\r\n"},  // only the exact words count
  };
  for (const TCase& c : cases) {
    TProgramFolder folder;
    QStringList lines = {"-1", "-1", "0", "0", "7"};
    if (c.Line6) lines << c.Line6;
    folder.WriteLines("Quorvine.ini", lines);
    const QByteArray written = SettingsAfterRun(folder, [&c](TForm1& form) {
      EXPECT_EQ(form.CBTahy->isChecked(), c.Marks) << c.Line6;
      EXPECT_EQ(form.CBStrana->isChecked(), c.OwnSide) << c.Line6;
      EXPECT_EQ(form.CBZvuk->isChecked(), c.Sounds) << c.Line6;
    });
    EXPECT_EQ(written, QByteArray("0\r\n16777215\r\n0\r\n0\r\n7\r\n") + c.Written) << c.Line6;
  }
  // Turned on and off by the player.
  TProgramFolder folder;
  EXPECT_EQ(SettingsAfterRun(folder,
                             [](TForm1& form) {
                               form.CBZvuk->setChecked(true);
                               form.CBTahy->setChecked(true);
                             }),
            QByteArray("0\r\n16777215\r\n0\r\n0\r\n7\r\nmove-marks sounds\r\n"));
  EXPECT_EQ(SettingsAfterRun(folder, [](TForm1& form) { form.CBZvuk->setChecked(false); }),
            QByteArray("0\r\n16777215\r\n0\r\n0\r\n7\r\nmove-marks\r\n"));
}

// File access of this thread as an ordinary user while it lives, so that
// folder permissions count also when the tests run as root.
class TOrdinaryUserFiles {
 public:
  TOrdinaryUserFiles() {
    if (::geteuid() != 0) return;
    ::setfsgid(65534);
    ::setfsuid(65534);
    Switched = ::setfsuid(static_cast<uid_t>(-1)) == 65534;
  }
  ~TOrdinaryUserFiles() {
    if (::geteuid() != 0) return;
    ::setfsuid(0);
    ::setfsgid(0);
  }
  bool Works() const { return ::geteuid() != 0 || Switched; }

 private:
  bool Switched = false;
};

TEST(Settings, AWritableFileInAFolderThatRefusesNewFilesIsWrittenInPlace) {
  TProgramFolder folder;
  TScriptedDialogs dialogs;
  auto form = folder.Open(dialogs);
  form->show();
  form->KeptSetting = 99;
  const QString path = folder.FilePath("Quorvine.ini");
  QFile::setPermissions(folder.Path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
  {
    TOrdinaryUserFiles user;
    if (!user.Works()) GTEST_SKIP() << "cannot act as an ordinary user";
    EXPECT_FALSE(QFile(folder.FilePath("probe")).open(QIODevice::WriteOnly));  // the folder refuses new files
    EXPECT_TRUE(form->close());
  }
  QFile::setPermissions(folder.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_TRUE(dialogs.Messages.empty());
  EXPECT_EQ(folder.Read("Quorvine.ini"), QByteArray("0\r\n16777215\r\n0\r\n0\r\n99\r\n"));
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
