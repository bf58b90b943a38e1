// Replays of saved games in the real window: choosing one, stepping, the
// end and the restart, damaged and vanished files.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <fstream>
#include <random>

#include "tests/game/game_fixture.h"

namespace quorvine::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Puts a record on disk and opens it through the window as a user would.
class ReplayWindow : public GameWindowTest {
 protected:
  // The ASSERT inside a void helper only ends the helper, so callers wrap Choose in
  // ASSERT_NO_FATAL_FAILURE.
  void Choose(const QString& name, const Bytes& bytes) {
    Folder.Write("Replays/" + name + ".gam",
                 QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    Form->Button4Click();
    const auto items = Form->LBGames->findItems(name, Qt::MatchExactly);
    // Exactly one list entry must carry the name, or the wrong file could be picked.
    ASSERT_EQ(items.size(), 1);
    Form->LBGames->setCurrentItem(items[0]);
    Form->LBGamesMouseUp();
  }
};

// The record is the header, e4, e5 and the resignation marker 0x63. The four bytes after the
// marker must never be read.
TEST_F(ReplayWindow, TheTenByteExampleToItsResignationAndRestart) {
  ASSERT_NO_FATAL_FAILURE(
      Choose("example", {0xFF, 3, 1, 3, 3, 3, 6, 3, 4, 0x63, 3, 1, 3, 3}));  // leftover bytes after the marker
  EXPECT_TRUE(Form->PMenu->isHidden());
  EXPECT_TRUE(Form->BDT->isVisible());
  EXPECT_FALSE(Form->PB->isEnabled());
  EXPECT_EQ(Form->ComboBox1->currentText(), "Standard");
  // Two steps play e4 and e5. The third reaches the marker and ends the game with one result box
  // and no save prompt.
  Form->BDTClick();
  Form->BDTClick();
  EXPECT_EQ(MoveList(), (QStringList{"1   e4\t e5"}));
  EXPECT_TRUE(TakeMessages().empty());
  Form->BDTClick();
  EXPECT_TRUE(Form->Game().GameOver());
  const auto shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1u);  // no save prompt in a replay
  EXPECT_EQ(shown[0].Text, "ces 19ces black");
  EXPECT_TRUE(Dialogs.Inputs.empty());
  EXPECT_FALSE(Form->Button14->isVisible());

  // A step after the end restarts from ply 0 with an empty list.
  Form->BDTClick();  // restart
  EXPECT_FALSE(Form->Game().GameOver());
  EXPECT_EQ(Form->Game().Board().GamePly, 0);
  EXPECT_TRUE(MoveList().isEmpty());
  EXPECT_FALSE(Form->Button14->isVisible());
  Form->BDTClick();
  EXPECT_EQ(MoveList(), (QStringList{"1   e4"}));
}

// Three plies are read. A take-back removes two, leaving ply 1 and the read position at 5, just
// after e4.
TEST_F(ReplayWindow, TakeBackMovesTheReadPosition) {
  ASSERT_NO_FATAL_FAILURE(Choose("three", {0xFF, 3, 1, 3, 3, 3, 6, 3, 4, 1, 0, 2, 2}));
  for (int i = 0; i < 3; ++i) Form->BDTClick();
  EXPECT_EQ(Form->Game().Board().GamePly, 3);
  Form->Button14Click();
  EXPECT_EQ(Form->Game().Board().GamePly, 1);
  EXPECT_EQ(Form->Game().ReplayRecord()->Position(), 5u);
  Form->BDTClick();
  EXPECT_EQ(MoveList(), (QStringList{"1   e4\t e5"}));
  // From ply 2 the first take-back reaches ply 0. The second, with nothing to remove, restarts the
  // replay at position 1.
  Form->Button14Click();
  Form->Button14Click();  // at the start: the replay restarts
  EXPECT_EQ(Form->Game().ReplayRecord()->Position(), 1u);
  EXPECT_EQ(Form->Game().Board().GamePly, 0);
}

// Without the header byte the record opens as Destroyer. The second step reads the entry after the
// one move and ends the game.
TEST_F(ReplayWindow, DestroyerRecordWithoutHeader) {
  ASSERT_NO_FATAL_FAILURE(Choose("destroyer", {3, 1, 3, 3, 98}));
  EXPECT_EQ(Form->ComboBox1->currentText(), "Destroyer");
  EXPECT_EQ(Form->Game().Board().PromotionZoneRank, 7);
  Form->BDTClick();
  EXPECT_EQ(Form->Game().Board().GamePly, 1);
  Form->BDTClick();
  EXPECT_TRUE(Form->Game().GameOver());
  EXPECT_EQ(TakeMessages().at(0).Text, "ces 21");
}

// Each damaged record gets at most four steps. It must return to the menu without a replay and
// without any message.
TEST_F(ReplayWindow, DamagedRecordsEndAtTheDamage) {
  const std::vector<Bytes> damaged = {
      {},                        // empty: the first step leaves
      {0xFF, 3, 1, 3},           // ends inside an entry
      {0xFF, 3, 1, 3, 3, 3, 1},  // the second entry is cut short
      {0xFF, 3, 1, 3, 4},        // e2e5 is no move
      {0xFF, 200, 9, 3, 3},      // squares off the board
      {0xFF, 3, 1, 10, 5},       // an in-place move the rules do not have
  };
  int n = 0;
  for (const Bytes& bytes : damaged) {
    // The counter is incremented here, so the failure output names the case one-based.
    ASSERT_NO_FATAL_FAILURE(Choose("damaged" + QString::number(n++), bytes));
    for (int i = 0; i < 4 && Form->PMenu->isHidden(); ++i) Form->BDTClick();
    EXPECT_FALSE(Form->PMenu->isHidden()) << n;
    EXPECT_EQ(Form->Game().ReplayRecord(), nullptr);
    EXPECT_TRUE(TakeMessages().empty());
  }
}

TEST_F(ReplayWindow, FileRemovedAfterTheListWasMade) {
  Folder.Write("Replays/gone.gam", QByteArray("\xFF", 1));
  Form->Button4Click();
  Folder.Remove("Replays/gone.gam");
  Form->LBGames->setCurrentItem(Form->LBGames->findItems("gone", Qt::MatchExactly).value(0));
  Form->LBGamesMouseUp();
  const auto shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Kind, TMessageKind::Error);
  EXPECT_FALSE(Form->PMenu->isHidden());
  EXPECT_TRUE(Form->LBGames->isVisible());
  EXPECT_EQ(Form->Game().ReplayRecord(), nullptr);
}

// Names as the file system holds them: any letter case of the extension,
// and bytes that are not valid UTF-8, open the file they were listed from.
TEST_F(ReplayWindow, UnusualFileNamesAreListedAndOpened) {
  // The folder's path is taken as file-system bytes, so the name can be written without QString
  // conversion. The byte that is not valid UTF-8 then reaches the disk unchanged.
  const QByteArray folder = QFile::encodeName(Folder.FilePath("Replays/"));
  QDir().mkpath(Folder.FilePath("Replays"));
  for (const QByteArray& name : {QByteArray("UPPER.GAM"), QByteArray("caf\xe9.gam")}) {
    ASSERT_TRUE(std::ofstream(folder.toStdString() + name.toStdString(), std::ios::binary) << "\xFF\x03\x01\x03\x03");
  }
  Form->Button4Click();
  ASSERT_EQ(Form->LBGames->count(), 2);
  for (int i = 0; i < 2; ++i) {
    // The list is rebuilt each round because BNavratClick at the end returns to the menu.
    Form->Button4Click();
    Form->LBGames->setCurrentRow(i);
    Form->LBGamesMouseUp();
    EXPECT_TRUE(TakeMessages().empty()) << i;
    ASSERT_NE(Form->Game().ReplayRecord(), nullptr) << i;
    Form->BDTClick();
    EXPECT_EQ(MoveList(), (QStringList{"1   e4"})) << i;
    Form->BNavratClick();
  }
}

// One byte over MaxRecordFileBytes makes the file unreadable. The list stays open with its one
// entry.
TEST_F(ReplayWindow, OversizedRecordIsRefusedAsUnreadable) {
  Folder.Write("Replays/huge.gam", QByteArray(MaxRecordFileBytes + 1, '\x03'));
  Form->Button4Click();
  Form->LBGames->setCurrentItem(Form->LBGames->findItems("huge", Qt::MatchExactly).value(0));
  Form->LBGamesMouseUp();
  const auto shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Kind, TMessageKind::Error);
  EXPECT_TRUE(shown[0].Text.contains("Cannot read file")) << shown[0].Text.toStdString();
  EXPECT_FALSE(Form->PMenu->isHidden());
  EXPECT_TRUE(Form->LBGames->isVisible());
  EXPECT_EQ(Form->LBGames->count(), 1);
  EXPECT_EQ(Form->Game().ReplayRecord(), nullptr);
}

// A release with no current item leaves the list for the menu.
TEST_F(ReplayWindow, ReleaseWithoutChoiceReturnsToTheMenu) {
  Form->Button4Click();
  Form->LBGamesMouseUp();
  EXPECT_FALSE(Form->LBGames->isVisible());
  EXPECT_TRUE(Form->Button2->isVisible());
}

// Random and mutated records: every step ends in a move, an end, a restart
// or the menu; nothing crashes or runs away.
TEST_F(ReplayWindow, FuzzedRecords) {
  // A valid game ending in the 99 end marker, the base for the mutations.
  const Bytes game = {0xFF, 3, 1, 3, 3, 3, 6, 3, 4, 6, 0, 5, 2, 1, 7, 2, 5, 2, 0, 5, 3, 4, 7, 5, 5, 3, 3, 3, 4, 99};
  // The fixed seed makes every run test the same 150 records.
  std::mt19937 rng(11);
  for (int i = 0; i < 150; ++i) {
    Bytes bytes = game;
    // Every third record is random: 0 to 39 bytes, each from 0 to 11. The rest receive 1 to 4
    // replaced or erased bytes.
    if (i % 3 == 0) {
      bytes.resize(rng() % 40);
      for (auto& b : bytes) b = static_cast<std::uint8_t>(rng() % 12);
    } else {
      for (int e = 0; e < 1 + i % 4; ++e) {
        // At most four erasures from 30 bytes leave the record non-empty, so the modulo never
        // divides by zero.
        const std::size_t at = rng() % bytes.size();
        if (rng() % 2)
          bytes[at] = static_cast<std::uint8_t>(rng());
        else
          bytes.erase(bytes.begin() + static_cast<long>(at));
      }
    }
    ASSERT_NO_FATAL_FAILURE(Choose("fuzz", bytes));
    // Twice the byte count plus four bounds the steps, so a replay that never ends cannot hang the
    // test.
    for (int step = 0; step < 2 * static_cast<int>(bytes.size()) + 4 && Form->PMenu->isHidden(); ++step)
      Form->BDTClick();
    // Returning to the menu and draining the messages gives the next record a fresh start.
    Form->BNavratClick();
    TakeMessages();
  }
}

}  // namespace
}  // namespace quorvine::testing
