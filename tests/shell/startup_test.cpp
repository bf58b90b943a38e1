// Start-up of the main window from a throwaway program folder: the files it
// needs, the settings it reads, and what ends start-up with an error.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "kit/program_error.h"
#include "kit/shape.h"
#include "tests/support/program_folder.h"

namespace quorvine::testing {
namespace {

// Runs start-up and returns the error that ended it ("" when it started).
QString StartupError(const TProgramFolder& folder) {
  TScriptedDialogs dialogs;
  // Only `TProgramError` is caught, so any other failure still ends the test.
  try {
    folder.Open(dialogs);
  } catch (const TProgramError& error) {
    return error.Message;
  }
  return QString();
}

TEST(Startup, MissingFilesEndStartupNamingTheFile) {
  // Removing any one of these files must end start-up with an error that names the file's full
  // path in the folder.
  const QStringList needed = {"Quorvine.ini", "Docs/index.dat", "Docs/Ces.lng",
                              "Pics/0.bmp",   "Pics/7.bmp",     "Pics/11.bmp"};
  for (const QString& file : needed) {
    TProgramFolder folder;
    folder.Remove(file);
    const QString error = StartupError(folder);
    EXPECT_TRUE(error.contains(folder.FilePath(file))) << file.toStdString() << ": " << error.toStdString();
  }
}

TEST(Startup, ABrokenPictureEndsStartup) {
  TProgramFolder folder;
  // The file starts like a BMP but holds no picture.
  folder.Write("Pics/4.bmp", "BM not really a picture");
  EXPECT_TRUE(StartupError(folder).contains("Pics/4.bmp"));
}

// A picture that does not decode completely is as unreadable as a missing
// one, although the decoder would fill in what is missing.
TEST(Startup, AnIncompletePictureEndsStartup) {
  // A default folder supplies a complete, valid picture to damage.
  const QByteArray whole = TProgramFolder().Read("Pics/5.bmp");
  ASSERT_GT(whole.size(), 200);
  QByteArray offsetPastTheEnd = whole;
  const quint32 past = static_cast<quint32>(whole.size() + 10);
  // Bytes 10 to 13 of a BMP header hold the offset of the pixel data, little-endian. For a
  // 300-byte file, `past` is 310 and is written as 0x36, 0x01, 0x00, 0x00.
  for (int i = 0; i < 4; ++i) offsetPastTheEnd[10 + i] = static_cast<char>((past >> (8 * i)) & 0xFF);
  // The file is cut by one byte, halved, or cut to 60 bytes. The last copy keeps every byte but
  // points its pixel data past the end.
  const QByteArray broken[] = {whole.left(whole.size() - 1), whole.left(whole.size() / 2), whole.left(60),
                               offsetPastTheEnd};
  for (const QByteArray& bytes : broken) {
    TProgramFolder folder;
    folder.Write("Pics/5.bmp", bytes);
    EXPECT_TRUE(StartupError(folder).contains("Pics/5.bmp")) << bytes.size();
  }
  TProgramFolder folder;
  // Extra bytes after a complete picture do not make it unreadable.
  folder.Write("Pics/5.bmp", whole + "trailing bytes");
  EXPECT_EQ(StartupError(folder), "");
}

TEST(Startup, BadSettingsEndStartupNamingTheLine) {
  struct TCase {
    QStringList Lines;
    int Line;
  };
  // The cases are: a missing fifth line, an empty file, a word for a number, an empty line, a
  // letter, a fraction, and a number too large for an int. Each error must name the first bad
  // line.
  const TCase cases[] = {
      {{"-1", "-1", "0", "0"}, 5},
      {{}, 1},
      {{"black", "-1", "0", "0", "0"}, 1},
      {{"-1", "", "0", "0", "0"}, 2},
      {{"-1", "-1", "x", "0", "0"}, 3},
      {{"-1", "-1", "0", "0", "1.5"}, 5},
      {{"-1", "-1", "0", "0", "99999999999"}, 5},
  };
  for (const TCase& c : cases) {
    TProgramFolder folder;
    folder.WriteLines("Quorvine.ini", c.Lines);
    const QString error = StartupError(folder);
    EXPECT_TRUE(error.contains(folder.FilePath("Quorvine.ini"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("line %1").arg(c.Line))) << error.toStdString();
  }
}

TEST(Startup, ReadsColoursAndTheComputerMoveSetting) {
  TProgramFolder folder;
  folder.WriteLines("Quorvine.ini", {"255", "65535", "0", "1", "0", "ignored"});
  TScriptedDialogs dialogs;
  auto form = folder.Open(dialogs);
  EXPECT_EQ(form->CDCerna.Color, QColor(255, 0, 0));
  EXPECT_EQ(form->Shape2->BrushColor(), QColor(255, 0, 0));
  EXPECT_EQ(form->CDBila.Color, QColor(255, 255, 0));
  EXPECT_EQ(form->Shape1->BrushColor(), QColor(255, 255, 0));
  EXPECT_EQ(form->CDSel.Color, QColor(0, 255, 0));
  EXPECT_TRUE(form->OfferComputerMove);
}

TEST(Startup, OnlyExactlyOneOffersTheComputerMove) {
  const std::pair<const char*, bool> cases[] = {
      {"1", true}, {"true", false}, {" 1", false}, {"01", false}, {"0", false}};
  for (const auto& [line, offered] : cases) {
    TProgramFolder folder;
    folder.WriteLines("Quorvine.ini", {"-1", "-1", "0", line, "0"});
    TScriptedDialogs dialogs;
    auto form = folder.Open(dialogs);
    // `Button9` is visible to the form after `Button2Click` only when the offer is on.
    form->Button2Click();
    EXPECT_EQ(form->Button9->isVisibleTo(form.get()), offered) << line;
  }
}

TEST(Startup, ALanguageNumberThatNamesNoLanguageStartsWithTheFirst) {
  // The default index has two entries, so 2, -1 and the largest int all point past it.
  for (const char* line : {"-1", "2", "2147483647"}) {
    TProgramFolder folder;
    folder.WriteLines("Quorvine.ini", {"-1", "-1", line, "0", "0"});
    TScriptedDialogs dialogs;
    auto form = folder.Open(dialogs);
    EXPECT_EQ(form->CBJazyk->currentText(), QString::fromUtf8("Česky")) << line;
    // The button showing `ces 0` proves that the first language file was applied, not just
    // selected in the list.
    EXPECT_EQ(form->Button2->text(), "ces 0") << line;
    // Falling back to the first language is silent: no message is shown.
    EXPECT_TRUE(dialogs.Messages.empty());
  }
}

TEST(Startup, AnEmptyLanguageIndexEndsStartup) {
  TProgramFolder folder;
  // An index with no lines leaves no language to start with, so start-up must report an error.
  folder.Write("Docs/index.dat", "");
  EXPECT_FALSE(StartupError(folder).isEmpty());
}

}  // namespace
}  // namespace quorvine::testing
