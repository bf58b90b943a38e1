// The move text of online play: writing, reading back against the legal
// moves, and the texts that read two ways.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "engine/fen.h"
#include "online/move_code.h"

namespace quorvine {
namespace {

std::unique_ptr<TCBoard> At(const char* fen) {
  auto board = std::make_unique<TCBoard>();
  board->RuleSet = 4;
  std::string error;
  EXPECT_TRUE(LoadFen(*board, fen, error)) << error;
  return board;
}

TEST(OnlineMoveText, SquaresWrittenWithoutSeparator) {
  EXPECT_EQ(OnlineMoveText({12, 28, 0}, 0), "1228");
  EXPECT_EQ(OnlineMoveText({1, 18, 0}, 1), "118");
  EXPECT_EQ(OnlineMoveText({0, 8, 0}, 3), "08");
  // A move that stays on its square names the piece standing there.
  EXPECT_EQ(OnlineMoveText({27, 27, 0}, 4), "274");
}

struct ReadCase {
  const char* fen;
  const char* text;
  int from, to;  // -1: no legal move has the text
};

TEST(OnlineMoveText, ReadAgainstTheLegalMoves) {
  const ReadCase cases[] = {
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", "1228", 12, 28},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "5236", 52, 36},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "6245", 62, 45},
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", "118", 1, 18},
      // Castling is the king's two-square step.
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "6062", 60, 62},
      // Not a move of this position, not a move at all, the wrong side.
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "1228", -1, -1},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "ZACATEK", -1, -1},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "", -1, -1},
      // A move that would leave the king in check.
      {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "6061", -1, -1},
  };
  for (const ReadCase& c : cases) {
    auto board = At(c.fen);
    const std::optional<TChessMove> move = ReadOnlineMove(*board, c.text);
    if (c.from < 0) {
      EXPECT_FALSE(move) << c.fen << " " << c.text;
      continue;
    }
    ASSERT_TRUE(move) << c.fen << " " << c.text;
    EXPECT_EQ(move->From, c.from) << c.text;
    EXPECT_EQ(move->To, c.to) << c.text;
  }
}

TEST(OnlineMoveText, ATextWithTwoLegalReadingsGoesToTheShorterFromPart) {
  // Black: the knight b8 (1) may go to c6 (18), the rook d7 (11) to a7 (8).
  auto board = At("1n5k/3r4/8/8/8/8/8/7K b - - 0 1");
  const std::vector<TChessMove> readings = MovesWithOnlineText(*board, "118");
  ASSERT_EQ(readings.size(), 2u);
  EXPECT_EQ(readings[0].From, 1);
  EXPECT_EQ(readings[1].From, 11);

  EXPECT_TRUE(OnlineMoveIsSendable(*board, readings[0]));
  EXPECT_FALSE(OnlineMoveIsSendable(*board, readings[1]));
  // Every other legal move of the position reads back as itself.
  for (std::uint32_t i = board->ListStart[0]; i < board->ListStart[1]; ++i) {
    const TChessMove m = board->MoveList[i].Move;
    if (!board->IsLegal(m) || (m.From == 11 && m.To == 8)) continue;
    EXPECT_TRUE(OnlineMoveIsSendable(*board, m)) << int(m.From) << "-" << int(m.To);
  }
}

// Random games: every legal move that is sendable reads back as itself, and
// random texts (digits, letters, long runs) read as a legal move or as none.
TEST(OnlineMoveText, FuzzedTextsAndRandomGames) {
  std::mt19937 random(20261215);
  const char alphabet[] = "0123456789Vzdat -";
  for (int game = 0; game < 40; ++game) {
    auto board = At("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    for (int ply = 0; ply < 120; ++ply) {
      std::string text;
      const int length = static_cast<int>(random() % 9);
      for (int i = 0; i < length; ++i) text += alphabet[random() % (sizeof alphabet - 1)];
      if (const std::optional<TChessMove> read = ReadOnlineMove(*board, text)) {
        EXPECT_TRUE(board->IsLegal(*read)) << text;
        EXPECT_EQ(OnlineMoveText(*read, board->SquarePiece[read->From]), text);
      }
      std::vector<TChessMove> legal;
      for (std::uint32_t i = board->ListStart[0]; i < board->ListStart[1]; ++i)
        if (board->IsLegal(board->MoveList[i].Move)) legal.push_back(board->MoveList[i].Move);
      if (legal.empty()) break;
      const TChessMove move = legal[random() % legal.size()];
      if (OnlineMoveIsSendable(*board, move)) {
        const std::optional<TChessMove> back =
            ReadOnlineMove(*board, OnlineMoveText(move, board->SquarePiece[move.From]));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->From, move.From);
        EXPECT_EQ(back->To, move.To);
      }
      ASSERT_TRUE(board->PlayUserMove(move.From, move.To, move.Promote));
    }
  }
}

}  // namespace
}  // namespace quorvine
