// Another program reads our PGN: Debian's pgn-extract, which knows only
// standard chess, reads back every move of games with castling, promotion
// and start-square marks (it writes them again as coordinates, which must be
// the engine's own), and refuses a jump over a piece as an illegal move.
// The set-up installs pgn-extract; without it the tests fail, unless
// QUORVINE_SKIP_PGN_EXTRACT=1 says to skip them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/fen.h"
#include "records/pgn_writer.h"
#include "tests/records/move_texts.h"

namespace quorvine {
namespace {

namespace fs = std::filesystem;

// pgn-extract on the search path or where Debian puts it; "" when missing.
std::string FindPgnExtract() {
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  path += ":/usr/games";
  std::istringstream folders(path);
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::string candidate = folder + "/pgn-extract";
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class PgnExtract : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = FindPgnExtract();
    if (program_.empty()) {
      const char* skip = std::getenv("QUORVINE_SKIP_PGN_EXTRACT");
      if (skip && std::string(skip) == "1") GTEST_SKIP() << "QUORVINE_SKIP_PGN_EXTRACT=1: pgn-extract not run";
      FAIL() << "pgn-extract is missing: scripts/install-deps.sh installs it (Debian package pgn-extract); "
                "set QUORVINE_SKIP_PGN_EXTRACT=1 to skip these tests";
    }
    char pattern[] = "/tmp/quorvine-pgn-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  // Runs pgn-extract on the game's PGN, its moves written as coordinates
  // without tags or comments; answers what it wrote out, its report in log.
  std::string Extract(const std::string& pgn, std::string& log) {
    std::ofstream(folder_ / "game.pgn") << pgn;
    const std::string command = program_ + " -s -Wuci --notags -o '" + (folder_ / "out.txt").string() + "' '" +
                                (folder_ / "game.pgn").string() + "' 2>'" + (folder_ / "log.txt").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    log = ReadAll(folder_ / "log.txt");
    return ReadAll(folder_ / "out.txt");
  }

  std::string program_;
  fs::path folder_;
};

TEST_F(PgnExtract, ReadsEveryMoveOfOurGames) {
  struct Game {
    const char* Why;
    std::string Moves;
    TPgnResult Result;
  };
  const Game games[] = {
      {"both castlings, a start-square mark, checks",
       "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1 d7d6 d2d3 c8g4 b1c3 d8d7 c1e3 e8c8 d1d2 h7h6 a1d1 g7g5 c4f7 d7f7",
       TPgnResult::Unfinished},
      {"promotions of both sides, by capture and with check",
       "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6 b7a8q d8a8 b1c3 h7h5 c3e4 h5h4 e4c5 h4h3 c5d3 h3g2 d3b4 g2f1q e1f1",
       TPgnResult::WhiteWins},
  };
  for (const Game& game : games) {
    SCOPED_TRACE(game.Why);
    TPgnGame pgn;
    pgn.Moves = MovesOf(game.Moves);
    pgn.Result = game.Result;
    const auto text = WritePgn(pgn);
    ASSERT_TRUE(text);
    std::string log;
    std::istringstream out(Extract(*text, log));
    std::string read, line;
    while (std::getline(out, line))
      if (!line.empty()) read += (read.empty() ? "" : " ") + line;
    // It writes a promotion's letter in upper case, the engine in lower.
    for (char& c : read) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string engine;
    for (const TChessMove& m : pgn.Moves) engine += MoveToText(m) + " ";
    EXPECT_EQ(read, engine + std::string(PgnResultText(game.Result))) << *text << log;
  }
}

TEST_F(PgnExtract, CallsAJumpOverAPieceIllegal) {
  // The rook on a2 jumps over the pawn on a3: legal here, never in
  // standard chess.
  TPgnGame pgn;
  pgn.Moves = MovesOf("a2a3 e7e5 a1a2 d7d5 a2a4");
  const auto text = WritePgn(pgn);
  ASSERT_TRUE(text);
  ASSERT_NE(text->find("3. Ra4 *"), std::string::npos) << *text;
  std::string log;
  EXPECT_EQ(Extract(*text, log), "");  // the game is not written out
  EXPECT_NE(log.find("No rook move possible to a4."), std::string::npos) << log;
  EXPECT_NE(log.find("Failed to make move 3. Ra4"), std::string::npos) << log;
  std::cout << "pgn-extract on a jump over a piece:\n" << log;
}

}  // namespace
}  // namespace quorvine
