/*
 * Builds boards from FEN for the engine tests and reads back the ply-0 segment of the move list,
 * the entries from ListStart[0] up to ListStart[1]. The readers turn that segment into coordinate
 * texts, scores or legal moves, using whatever entries the list holds when called.
 */
#include "tests/engine/board_fixture.h"

#include <gtest/gtest.h>

namespace quorvine::test {

std::unique_ptr<TCBoard> BoardAt(const std::string& fen, int rules, int zone) {
  auto board = std::make_unique<TCBoard>();
  board->RuleSet = static_cast<std::uint8_t>(rules);
  board->PromotionZoneRank = static_cast<std::uint8_t>(zone);
  std::string error;
  // EXPECT rather than ASSERT: a refused FEN fails the test, but the board is still returned in
  // whatever state LoadFen left it.
  EXPECT_TRUE(LoadFen(*board, fen, error)) << fen << ": " << error;
  return board;
}

std::vector<std::string> SegmentTexts(const TCBoard& board) {
  std::vector<std::string> texts;
  for (std::uint32_t i = board.ListStart[0]; i < board.ListStart[1]; ++i)
    texts.push_back(MoveToText(board.MoveList[i].Move));
  return texts;
}

std::set<std::string> LegalTexts(TCBoard& board) {
  std::set<std::string> texts;
  for (std::uint32_t i = board.ListStart[0]; i < board.ListStart[1]; ++i)
    if (board.IsLegal(board.MoveList[i].Move)) texts.insert(MoveToText(board.MoveList[i].Move));
  return texts;
}

int ScoreOf(const TCBoard& board, const std::string& text) {
  for (std::uint32_t i = board.ListStart[0]; i < board.ListStart[1]; ++i)
    if (MoveToText(board.MoveList[i].Move) == text) return board.MoveList[i].Score;
  ADD_FAILURE() << "no move " << text;
  return -1;
}

bool Play(TCBoard& board, const std::string& text) {
  const auto m = ParseMoveText(text);
  return m && board.PlayUserMove(m->From, m->To, m->Promote);
}

}  // namespace quorvine::test
