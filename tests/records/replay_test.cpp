// Stepping through saved games, the folder of saved games, and replays of
// damaged records.
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/tcboard.h"
#include "records/replay.h"

namespace quorvine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Assigns the bytes and seeks to the first entry, so every test starts reading exactly where a
// replay starts.
TGameRecord RecordOf(const Bytes& bytes) {
  TGameRecord r;
  r.Assign(bytes);
  r.Seek(r.FirstEntry());
  return r;
}

TEST(Replay, TheTenByteExampleEndsInResignation) {
  // Two moves follow the 0xFF header, then the marker that ends the game; the last two bytes are
  // never read.
  TGameRecord r = RecordOf({0xFF, 3, 1, 3, 3, 3, 6, 3, 4, 0x63, 3, 1});  // leftover bytes after the marker
  auto e = NextReplayEvent(r, false);
  ASSERT_EQ(e.Action, ReplayAction::Move);
  EXPECT_EQ(e.Move.From, 52);
  EXPECT_EQ(e.Move.To, 36);
  EXPECT_EQ(e.Move.Promote, 0);
  e = NextReplayEvent(r, false);
  ASSERT_EQ(e.Action, ReplayAction::Move);
  EXPECT_EQ(e.Move.From, 12);
  EXPECT_EQ(e.Move.To, 28);
  EXPECT_EQ(NextReplayEvent(r, false).Action, ReplayAction::Resign);
  // After the end the next step restarts from the first entry.
  EXPECT_EQ(NextReplayEvent(r, true).Action, ReplayAction::Restart);
  // Restarting seeks to the first entry, which is 1 here because the 0xFF header takes position 0.
  EXPECT_EQ(r.Position(), 1u);
}

TEST(Replay, RecordsWithoutHeaderTruncatedOrEmpty) {
  TGameRecord destroyer = RecordOf({3, 1, 3, 3, 98});
  // Without the 0xFF header the first entry is at 0, and the entries are read the same way.
  EXPECT_EQ(destroyer.Position(), 0u);
  EXPECT_EQ(NextReplayEvent(destroyer, false).Action, ReplayAction::Move);
  EXPECT_EQ(NextReplayEvent(destroyer, false).Action, ReplayAction::Draw);

  TGameRecord truncated = RecordOf({0xFF, 3, 1, 3});
  // A record cut off inside an entry gives Leave, not a partial move.
  EXPECT_EQ(NextReplayEvent(truncated, false).Action, ReplayAction::Leave);

  TGameRecord empty = RecordOf({});
  EXPECT_EQ(NextReplayEvent(empty, false).Action, ReplayAction::Leave);
  // Passing true for a finished game turns the end of the record into Restart, even when the
  // record is empty.
  EXPECT_EQ(NextReplayEvent(empty, true).Action, ReplayAction::Restart);
}

TEST(Replay, SavedGamesFolder) {
  // The process id keeps runs that happen at the same time out of each other's folders.
  const auto folder = std::filesystem::temp_directory_path() / ("quorvine-replays-" + std::to_string(::getpid()));
  // A directory whose name ends in .gam must not be listed as a game.
  std::filesystem::create_directories(folder / "folder.gam");
  for (const char* name :
       {"first.gam", ".gam", "notes.txt", "gam", "x.gam.bak", "UPPER.GAM", "Mixed.Gam", "xgam", "caf\xe9.gam"}) {
    std::ofstream(folder / name) << "";
  }
  std::vector<std::string> names, files;
  for (const TSavedGame& game : ListSavedGames(folder.string())) {
    names.push_back(game.Name);
    files.push_back(game.FileName);
  }
  std::sort(names.begin(), names.end());
  std::sort(files.begin(), files.end());
  // The extension matches in any case, ".gam" gives an empty name, and a non-UTF-8 byte passes
  // through unchanged; "x.gam.bak", "xgam" and "gam" are not listed.
  EXPECT_EQ(names, (std::vector<std::string>{"", "Mixed", "UPPER", "caf\xe9", "first"}));
  EXPECT_EQ(files, (std::vector<std::string>{".gam", "Mixed.Gam", "UPPER.GAM", "caf\xe9.gam", "first.gam"}));
  // A folder that does not exist gives an empty list.
  EXPECT_TRUE(ListSavedGames((folder / "missing").string()).empty());
  std::filesystem::remove_all(folder);
}

TEST(Replay, SaveNamesStayInTheFolder) {
  for (const char* ok : {"", "Game 1", "..game", "Šachy", "...", "."}) EXPECT_FALSE(SaveNameProblem(ok)) << ok;
  for (const char* bad : {"../x", "/tmp/x", "a/b", "a\\b", ".."}) EXPECT_TRUE(SaveNameProblem(bad)) << bad;
}

// Replays a record the way the window does: each recorded move through
// PlayUserMove, the end of the game judged after it; returns the steps taken.
int ReplayToTheEnd(TCBoard& board, TGameRecord& record) {
  board.NewGame();
  bool over = false;
  // steps counts every event read, including the one that ends the loop.
  for (int steps = 1;; ++steps) {
    const ReplayEvent e = NextReplayEvent(record, over);
    switch (e.Action) {
      case ReplayAction::Leave:
      case ReplayAction::Restart:
        return steps;
      case ReplayAction::Resign:
      case ReplayAction::Draw:
        over = true;
        break;
      case ReplayAction::Move:
        // An illegal recorded move stops the replay where the damage is.
        if (!board.PlayUserMove(e.Move.From, e.Move.To, e.Move.Promote)) return steps;
        // After the hundredth halfmove without progress, or the third repetition, the game is
        // over, and the next call is told so.
        over = board.HalfmoveClock >= 100 || board.RepetitionCount() >= 3;
        break;
    }
  }
}

TEST(Replay, DamagedRecordsReplayUpToTheDamage) {
  // A real game to mutate: random legal moves recorded as the window records them.
  auto board = std::make_unique<TCBoard>();
  board->RuleSet = 4;
  // A fixed seed makes the game and every damaged copy the same on each run.
  std::mt19937 rng(5);
  TGameRecord game;
  game.Write(StandardHeader);
  for (int ply = 0; ply < 80; ++ply) {
    std::vector<TChessMove> legal;
    for (std::uint32_t i = board->ListStart[0]; i < board->ListStart[1]; ++i)
      if (board->IsLegal(board->MoveList[i].Move)) legal.push_back(board->MoveList[i].Move);
    // The game ends early on mate or stalemate.
    if (legal.empty()) break;
    const TChessMove m = legal[rng() % legal.size()];
    ASSERT_TRUE(board->PlayUserMove(m.From, m.To, 0));
    game.WriteMove(m.From, m.To, 0);
  }
  TGameRecord whole = RecordOf(game.Bytes());
  EXPECT_GT(ReplayToTheEnd(*board, whole), 40);

  for (int i = 0; i < 3000; ++i) {
    Bytes bytes = game.Bytes();
    // One round in four replaces the record with up to 63 random bytes; the others make 1 to 3
    // edits, each either setting a byte to a value below 12 or erasing a byte.
    if (i % 4 == 0) {
      bytes.resize(rng() % 64);
      for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    } else {
      for (int e = 0; e < 1 + i % 3; ++e) {
        const std::size_t at = rng() % bytes.size();
        if (rng() % 2)
          bytes[at] = static_cast<std::uint8_t>(rng() % 12);
        else
          bytes.erase(bytes.begin() + static_cast<long>(at));
      }
    }
    TGameRecord damaged = RecordOf(bytes);
    const int steps = ReplayToTheEnd(*board, damaged);
    // Each step reads at least one byte, so a replay takes at most one step per byte plus the
    // final one; for example, 20 bytes allow at most 21 steps.
    EXPECT_LE(steps, static_cast<int>(bytes.size()) + 1);
    // Whatever the damage, the board must be back at the root after the replay.
    EXPECT_EQ(board->SearchPly, 0);
  }
}

}  // namespace
}  // namespace quorvine
