// Exporting games as PGN from the window: the button shows once a game has
// ended (and during a replay, for the whole saved game), the save dialog
// starts with a .pgn name in the user's folders, and the file holds the
// game's tags, moves and result; a file that cannot be written is told.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>

#include "shell/ui_text_slots.h"
#include "tests/game/game_fixture.h"

namespace quorvine::testing {
namespace {

class PgnExport : public GameWindowTest {
 protected:
  // Presses the export button, answering its dialog with the file's path in
  // the program folder; the file's text.
  QString Export(const QString& name) {
    EXPECT_TRUE(Form->BPgn->isVisible());
    Dialogs.SavePaths.push_back(Folder.FilePath(name));
    QTest::mouseClick(Form->BPgn, Qt::LeftButton);
    return QString::fromUtf8(Folder.Read(name));
  }
  static QString Tag(const QString& name, const QString& value) {
    return QStringLiteral("[%1 \"%2\"]\n").arg(name, value);
  }
  static QString Today() { return QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")); }
};

TEST_F(PgnExport, ATwoPlayerGameAfterItsMate) {
  Form->Button2Click();
  EXPECT_FALSE(Form->BPgn->isVisible());
  ASSERT_NO_FATAL_FAILURE(Moves("f2f3 e7e5 g2g4"));
  EXPECT_FALSE(Form->BPgn->isVisible());
  ASSERT_NO_FATAL_FAILURE(Moves("d8h4"));  // the save prompt is cancelled
  ASSERT_TRUE(Form->Game().GameOver());
  EXPECT_EQ(Form->BPgn->geometry(), Form->Button14->geometry());  // the take-back's row, empty now

  const QString pgn = Export("mate.pgn");
  ASSERT_EQ(Dialogs.SaveDialogStarts.size(), 1u);
  const QString start = Dialogs.SaveDialogStarts[0];
  EXPECT_TRUE(start.endsWith(u".pgn")) << start.toStdString();
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  EXPECT_TRUE(start.startsWith(QDir::homePath() + u'/') || (!documents.isEmpty() && start.startsWith(documents)))
      << start.toStdString();
  EXPECT_TRUE(pgn.startsWith(Tag("Event", "Quorvine game of two players at one board") + Tag("Site", "?") +
                             Tag("Date", Today()) + Tag("Round", "-") + Tag("White", "?") + Tag("Black", "?") +
                             Tag("Result", "0-1") + Tag("Variant", "Quorvine jump chess")))
      << pgn.toStdString();
  EXPECT_TRUE(pgn.endsWith("1. f3 e5 2. g4 Qh4# 0-1\n")) << pgn.toStdString();

  // The next game has nothing to export until it ends.
  Form->BNavratClick();
  Form->Button2Click();
  EXPECT_FALSE(Form->BPgn->isVisible());
}

TEST_F(PgnExport, AGameAgainstTheComputerNamesIt) {
  Form->Button13Click();
  Form->Image7Click(Form->Image5);  // the player takes white
  ASSERT_NO_FATAL_FAILURE(Moves("e2e4"));
  ASSERT_NO_FATAL_FAILURE(AwaitReply());
  Form->BRemisClick();  // a draw, then the save prompt cancelled
  const QString pgn = Export("draw.pgn");
  EXPECT_TRUE(pgn.contains(Tag("Event", "Quorvine game against the computer") + Tag("Site", "?") +
                           Tag("Date", Today()) + Tag("Round", "-") + Tag("White", "?") + Tag("Black", "Quorvine") +
                           Tag("Result", "1/2-1/2")))
      << pgn.toStdString();
  EXPECT_TRUE(pgn.contains(QRegularExpression("\\} 1\\. e4 [a-h][1-8a-hxNBRQK+]+ 1/2-1/2\n$"))) << pgn.toStdString();
}

TEST_F(PgnExport, ASavedGameWholeFromTheStartOfItsReplay) {
  // e4 e5, then white resigned; bytes after the marker are not read.
  Folder.Write("Replays/old one.gam", QByteArray("\xFF\x03\x01\x03\x03\x03\x06\x03\x04\x63\x03\x01", 12));
  Form->Button4Click();
  Form->LBGames->setCurrentItem(Form->LBGames->findItems("old one", Qt::MatchExactly).value(0));
  Form->LBGamesMouseUp();
  ASSERT_TRUE(Form->Game().ReplayRecord());
  EXPECT_EQ(Form->BPgn->geometry(), Form->BRemis->geometry());  // a replay shows no draw button

  Dialogs.SavePaths.push_back(std::nullopt);  // cancelled: nothing written
  QTest::mouseClick(Form->BPgn, Qt::LeftButton);
  ASSERT_EQ(Dialogs.SaveDialogStarts.size(), 1u);
  EXPECT_TRUE(Dialogs.SaveDialogStarts[0].endsWith(u"/old one.pgn")) << Dialogs.SaveDialogStarts[0].toStdString();

  const QString date = QFileInfo(Folder.FilePath("Replays/old one.gam")).lastModified().toString("yyyy.MM.dd");
  const QString pgn = Export("old.pgn");
  EXPECT_TRUE(pgn.startsWith(Tag("Event", "Quorvine saved game old one") + Tag("Site", "?") + Tag("Date", date)))
      << pgn.toStdString();
  EXPECT_TRUE(pgn.endsWith("1. e4 e5 0-1\n")) << pgn.toStdString();
  EXPECT_EQ(Form->Game().Board().GamePly, 0);  // the replay itself has not moved
  EXPECT_TRUE(Dialogs.Messages.empty());

  Form->BNavratClick();
  EXPECT_FALSE(Form->BPgn->isVisibleTo(Form->PGMnu));
}

TEST_F(PgnExport, AFileThatCannotBeWrittenIsTold) {
  Form->Button2Click();
  ASSERT_NO_FATAL_FAILURE(Moves("e2e4"));
  Dialogs.Answers = {true};  // resigned indeed
  Form->BVzdatClick(Form->BVzdat);
  TakeMessages();
  const QString path = Folder.FilePath("no such folder/game.pgn");
  Dialogs.SavePaths.push_back(path);
  QTest::mouseClick(Form->BPgn, Qt::LeftButton);
  const auto shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Kind, TMessageKind::Error);
  EXPECT_TRUE(shown[0].Text.startsWith(Form->UiText(PgnExportFailedSlot).arg(path) + u'\n'))
      << shown[0].Text.toStdString();
  EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace quorvine::testing
