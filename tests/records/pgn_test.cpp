// A game's score in PGN: the move texts in standard algebraic notation
// (castling, promotion, start-square marks, check and mate, the jump over
// a piece), the tags and results, the wrapping of lines, and the game a
// saved record holds.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "engine/fen.h"
#include "records/game_record.h"
#include "records/recorded_game.h"
#include "records/san_move.h"
#include "rules/online_game.h"
#include "tests/records/move_texts.h"

namespace quorvine {
namespace {

// Gives each case a fresh board under the game's own rules. A FEN that does not load fails the
// test, but the board is still returned, so the case goes on and its later checks fail as well.
std::unique_ptr<TCBoard> BoardAt(std::string_view fen) {
  auto board = std::make_unique<TCBoard>();
  board->RuleSet = GameRuleSet;
  std::string error;
  EXPECT_TRUE(LoadFen(*board, fen, error)) << error;
  return board;
}

// Why is the case's trace name, Fen the position, Move the engine's move text, and Expected the
// SAN text that a standard reader writes for that move.
struct SanCase {
  const char* Why;
  const char* Fen;
  const char* Move;
  const char* Expected;
};

TEST(SanMove, WritesEachMoveAsAStandardReaderWritesIt) {
  const SanCase cases[] = {
      {"knight", StartFen.data(), "g1f3", "Nf3"},
      {"pawn step", StartFen.data(), "e2e4", "e4"},
      {"pawn capture", "k7/8/8/3p4/4P3/8/8/K7 w - - 0 1", "e4d5", "exd5"},
      {"short castling", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "O-O"},
      {"long castling", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O"},
      {"castling gives check", "5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "O-O+"},
      {"promotion", "8/4P3/8/8/8/8/8/k6K w - - 0 1", "e7e8", "e8=Q"},
      {"promotion by capture with check", "3r2k1/4P3/8/8/8/8/8/K7 w - - 0 1", "e7d8", "exd8=Q+"},
      {"black promotes", "k7/8/8/8/8/8/1p6/7K b - - 0 1", "b2b1", "b1=Q+"},
      {"rivals on one rank: the file", "7k/8/8/8/8/8/8/R4R1K w - - 0 1", "a1d1", "Rad1"},
      {"rivals on one file: the rank", "7k/8/8/R7/8/8/8/R6K w - - 0 1", "a1a3", "R1a3"},
      {"rivals on both: the square", "6k1/8/8/8/8/Q7/8/Q1Q4K w - - 0 1", "a1b2", "Qa1b2"},
      {"knights both reach f3", "k7/8/8/6N1/8/8/3N4/4K3 w - - 0 1", "d2f3", "Ndf3"},
      {"a pinned knight is no rival", "k7/8/8/b5N1/8/8/3N4/4K3 w - - 0 1", "g5f3", "Nf3"},
      {"check", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", "Ra8+"},
      {"mate", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", "Ra8#"},
      {"jump over a pawn on the 3rd rank", "7k/8/8/8/8/P7/8/R6K w - - 0 1", "a1a4", "Ra4"},
      {"jump capturing beyond a knight", "k7/8/3b4/3n4/8/8/8/3QK3 w - - 0 1", "d1d6", "Qxd6"},
      {"a jump makes a rival", "7k/8/8/8/2R5/P7/8/R6K w - - 0 1", "a1a4", "Raa4"},
      {"jump gives check", "k7/8/P7/8/8/8/8/R6K w - - 0 1", "a1a7", "Ra7+"},
  };
  // Each case starts from its own board, so no move depends on an earlier case. "e7e8" carries no
  // promotion letter and still reads "e8=Q", because a pawn always becomes a queen. The pinned
  // knight on d2 cannot reach f3, so "Nf3" needs no mark. The queen's jump over d5 is allowed
  // because d5 is on the 5th rank.
  for (const SanCase& c : cases) {
    SCOPED_TRACE(c.Why);
    auto board = BoardAt(c.Fen);
    const auto text = PlaySanMove(*board, MoveOf(c.Move));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, c.Expected);
    // GamePly goes from 0 to 1 only when PlaySanMove also plays the move, not just names it.
    EXPECT_EQ(board->GamePly, 1);  // played
  }
}

TEST(SanMove, RefusesAnIllegalMoveAndLeavesThePosition) {
  // These are a pawn moving three squares, a black move on White's turn, castling through its own
  // pieces, a rook blocked by its own pawn on a2 (the 2nd rank, where no jump is allowed), and a
  // move to its own square.
  for (const char* move : {"e2e5", "e7e5", "e1g1", "a1a3", "h8h8"}) {
    SCOPED_TRACE(move);
    auto board = BoardAt(StartFen);
    EXPECT_FALSE(PlaySanMove(*board, MoveOf(move)));
    EXPECT_EQ(board->GamePly, 0);
    EXPECT_EQ(board->SideToMove, White);
  }
  auto board = BoardAt(StartFen);
  // Square 200 is off the board and must be refused, not used as an index.
  EXPECT_FALSE(PlaySanMove(*board, TChessMove{200, 3, 0}));
}

// Splits on '\n', so a trailing newline adds no empty last line, while the blank line between the
// tags and the moves stays as an empty string.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The Result and Variant tags are added after the six given tags. The rules comment goes before
// the first move, and the move text wraps before "4." to stay under 80 columns.
TEST(PgnWriter, WritesTagsRulesMovesAndResult) {
  TPgnGame game;
  game.Tags = {"Quorvine local game", "?", "2026.12.16", "-", "Alice", "Quorvine"};
  game.Moves = MovesOf("e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5f7");
  game.Result = TPgnResult::WhiteWins;
  const auto pgn = WritePgn(game);
  ASSERT_TRUE(pgn);
  EXPECT_EQ(*pgn,
            "[Event \"Quorvine local game\"]\n"
            "[Site \"?\"]\n"
            "[Date \"2026.12.16\"]\n"
            "[Round \"-\"]\n"
            "[White \"Alice\"]\n"
            "[Black \"Quorvine\"]\n"
            "[Result \"1-0\"]\n"
            "[Variant \"Quorvine jump chess\"]\n"
            "\n"
            "{Quorvine jump chess: standard chess, except that a pawn reaching the last rank\n"
            "always becomes a queen, there is no en passant capture, and a bishop, rook or\n"
            "queen whose line is blocked by a piece of either colour standing on the 3rd to\n"
            "6th rank may also jump over that one piece to the square just beyond it, if\n"
            "that square is empty or holds an enemy piece.} 1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6\n"
            "4. Qxf7# 1-0\n");
}

TEST(PgnWriter, EachResultInItsTagAndAtTheEnd) {
  const std::pair<TPgnResult, std::string> cases[] = {{TPgnResult::WhiteWins, "1-0"},
                                                      {TPgnResult::BlackWins, "0-1"},
                                                      {TPgnResult::Draw, "1/2-1/2"},
                                                      {TPgnResult::Unfinished, "*"}};
  // Only "e4" is played, so the result token must follow " e4 " directly, and the same token must
  // appear in the Result tag.
  for (const auto& [result, token] : cases) {
    TPgnGame game;
    game.Moves = MovesOf("e2e4");
    game.Result = result;
    const auto pgn = WritePgn(game);
    ASSERT_TRUE(pgn);
    EXPECT_NE(pgn->find("[Result \"" + token + "\"]\n"), std::string::npos) << token;
    EXPECT_TRUE(pgn->ends_with(" e4 " + token + "\n")) << *pgn;
  }
  // A game without moves (resigned at once) still has the rules and result.
  TPgnGame none;
  none.Result = TPgnResult::BlackWins;
  // With no moves, the result follows the closing brace of the rules comment.
  EXPECT_TRUE(WritePgn(none)->ends_with("enemy piece.} 0-1\n"));
}

TEST(PgnWriter, KeepsEveryLineUnder80ColumnsAndEveryMoveInOrder) {
  // A long game: the knights go out and back 40 times, in long-named tags
  // full of what a tag must escape.
  TPgnGame game;
  // 40 rounds of four knight moves give 160 moves, numbered 1 to 80.
  for (int i = 0; i < 40; ++i) {
    const auto four = MovesOf("g1f3 g8f6 f3g1 f6g8");
    game.Moves.insert(game.Moves.end(), four.begin(), four.end());
  }
  // The quotes and backslash must be escaped in the tag. The newline shows up as a single space
  // before the x's, as the check below expects.
  game.Tags.White = "Bob \"the \\ knight\"\n" + std::string(100, 'x');
  // 72 characters, 12 of them two bytes long ("ž"): cut after the 69th.
  std::string zs;
  for (int i = 0; i < 12; ++i) zs += "\xC5\xBE";
  // 60 ASCII bytes plus 12 two-byte characters make 72 characters. Cutting after the 69th keeps 9
  // "ž", which is 18 bytes.
  game.Tags.Black = std::string(30, 'a') + std::string(30, 'b') + zs;
  const auto pgn = WritePgn(game);
  ASSERT_TRUE(pgn);
  std::string movetext;
  bool inMoves = false;
  for (const std::string& line : Lines(*pgn)) {
    int columns = 0;
    // Counts code points, not bytes: every byte that is not a UTF-8 continuation byte (10xxxxxx)
    // adds one column.
    for (unsigned char c : line) columns += (c & 0xC0) != 0x80;
    EXPECT_LT(columns, 80) << line;
    EXPECT_FALSE(line.starts_with(' ') || line.ends_with(' ')) << line;
    if (inMoves) movetext += line + ' ';
    // The flag turns on only after the empty line has been checked, so only the lines after the
    // first blank line are joined, with spaces, as move text.
    inMoves = inMoves || line.empty();
  }
  EXPECT_NE(pgn->find("[White \"Bob \\\"the \\\\ knight\\\" xxxx"), std::string::npos) << *pgn;
  EXPECT_NE(pgn->find("[Black \"" + std::string(30, 'a') + std::string(30, 'b') + zs.substr(0, 18) + "\"]\n"),
            std::string::npos)
      << *pgn;
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    expected += std::to_string(2 * i + 1) + ". Nf3 Nf6 " + std::to_string(2 * i + 2) + ". Ng1 Ng8 ";
  }
  // No Result was set, so the game ends with "*".
  EXPECT_NE(movetext.find("piece.} " + expected + "* "), std::string::npos) << movetext;
}

TEST(PgnWriter, RefusesAGameWithAnIllegalMove) {
  TPgnGame game;
  // The white pawn on e4 cannot step onto the occupied e5.
  game.Moves = MovesOf("e2e4 e7e5 e4e5");
  EXPECT_FALSE(WritePgn(game));
}

TEST(PgnWriter, DatesWithUnknownParts) {
  EXPECT_EQ(PgnDate(2026, 12, 6), "2026.12.06");
  EXPECT_EQ(PgnDate(987, 1, 31), "0987.01.31");
  // Each out-of-range part becomes its own question marks. A year below 1000 is padded with zeros,
  // as "0987" above shows.
  EXPECT_EQ(PgnDate(0, 13, 0), "????.??.??");
}

// Writes the header, then each move with no promotion, then the raw tail bytes.
std::vector<std::uint8_t> RecordBytes(std::string_view moves, std::vector<std::uint8_t> tail) {
  TGameRecord record;
  record.Write(StandardHeader);
  for (const TChessMove& m : MovesOf(moves)) record.WriteMove(m.From, m.To, 0);
  for (std::uint8_t b : tail) record.Write(b);
  return record.Bytes();
}

TEST(RecordedGame, ReadsTheMovesUpToTheEndAndItsResult) {
  struct Case {
    const char* Why;
    std::vector<std::uint8_t> Bytes;
    std::size_t Moves;
    TPgnResult Result;
  };
  // The side to move is taken to be the one resigning: after two moves it is White, so Black wins.
  // After fool's mate, reading stops, so "e2e4" is not counted. An entry cut short and an illegal
  // move both end the reading, and the moves before them are kept.
  const Case cases[] = {
      {"white resigned", RecordBytes("e2e4 e7e5", {ResignMarker, 3, 1}), 2, TPgnResult::BlackWins},
      {"black resigned", RecordBytes("e2e4", {ResignMarker}), 1, TPgnResult::WhiteWins},
      {"draw agreed", RecordBytes("e2e4 e7e5", {DrawMarker}), 2, TPgnResult::Draw},
      {"mate, leftover bytes after it", RecordBytes("f2f3 e7e5 g2g4 d8h4 e2e4", {}), 4, TPgnResult::BlackWins},
      {"no end", RecordBytes("e2e4 e7e5", {}), 2, TPgnResult::Unfinished},
      {"cut inside an entry", RecordBytes("e2e4 e7e5", {3, 1}), 2, TPgnResult::Unfinished},
      {"an illegal move", RecordBytes("e2e4 e7e5 e4e5 d7d5", {}), 2, TPgnResult::Unfinished},
      {"empty", {}, 0, TPgnResult::Unfinished},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    const TRecordedGame game = ReadRecordedGame(c.Bytes);
    EXPECT_EQ(game.Moves.size(), c.Moves);
    EXPECT_EQ(game.Result, c.Result);
  }
  // Without the header the first byte already belongs to a move; a
  // promotion is read as the queen the board made.
  std::vector<std::uint8_t> bytes = RecordBytes("a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 e7e6 b7a8", {ResignMarker});
  bytes.erase(bytes.begin());
  const TRecordedGame promoted = ReadRecordedGame(bytes);
  ASSERT_EQ(promoted.Moves.size(), 9u);
  EXPECT_EQ(promoted.Moves.back(), (TChessMove{MoveOf("b7a8").From, MoveOf("b7a8").To, Queen}));
  EXPECT_EQ(promoted.Result, TPgnResult::WhiteWins);
}

}  // namespace
}  // namespace quorvine
