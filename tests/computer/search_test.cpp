// The search: its lines, mates, stalemate, the opening pick, the clock and
// the move it hands back.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <map>

#include "computer/search.h"
#include "computer/search_runner.h"
#include "tests/engine/board_fixture.h"

namespace quorvine {
namespace {

using test::BoardAt;

// Legality is checked by text against the set of legal move texts of the board.
bool IsLegal(TCBoard& board, TChessMove m) { return test::LegalTexts(board).count(MoveToText(m)) > 0; }

// Each iteration adds two lines, a figures line starting with the depth and ending with the score,
// then the principal variation; 9999 at depth 2 ends the deepening well before the depth 6 that
// was asked for.
TEST(Search, MateInOneIsSeenBySecondIterationAndStopsTheDeepening) {
  auto board = BoardAt("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
  const SearchResult r = RunSearchCommand(*board, 6, -1);
  ASSERT_EQ(r.Lines.size(), 4u);
  EXPECT_EQ(r.Lines[0].substr(0, 3), "  1");
  EXPECT_EQ(r.Lines[2].substr(0, 3), "  2");
  EXPECT_EQ(r.Lines[2].substr(r.Lines[2].size() - 7), "  9999 ");
  EXPECT_EQ(r.Lines[3], " d1d8");
  EXPECT_EQ(MoveToText(r.Best), "d1d8");
}

// Node counts are cumulative: each figures line holds the total so far (21, 92, 846, 5030), and
// the last equals Nodes.
TEST(Search, LineFormatAndCumulativeNodes) {
  auto board = BoardAt("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  const SearchResult r = RunSearchCommand(*board, 4, -1);
  const std::vector<std::string> expected = {
      "  1         21     48 ", " d2d4",           "  2         92      0 ", " d2d4 d7d5",
      "  3        846     35 ", " d2d4 d7d5 b1c3", "  4       5030      5 ", " e2e4 d7d5 f1b5 c8d7 b5d3",
  };
  EXPECT_EQ(r.Lines, expected);
  EXPECT_EQ(r.Nodes, 5030);
}

TEST(Search, DepthOneRunsOneIteration) {
  auto board = BoardAt("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  EXPECT_EQ(RunSearchCommand(*board, 1, -1).Lines.size(), 2u);
}

// Stalemate scores 0 with an empty line and deepening continues to depth 3 (six lines); a From of
// 64 or more marks that there is no move.
TEST(Search, StalemateScoresZeroAndMateHasNoMove) {
  auto stalemate = BoardAt("k7/8/1Q6/8/8/8/8/7K b - - 0 1");
  const SearchResult s = RunSearchCommand(*stalemate, 3, -1);
  ASSERT_EQ(s.Lines.size(), 6u);
  EXPECT_EQ(s.Lines[0], "  1          1      0 ");
  EXPECT_EQ(s.Lines[1], "");
  EXPECT_GE(s.Best.From, 64);

  auto mated = BoardAt("k7/1Q6/1K6/8/8/8/8/8 b - - 0 1");
  const SearchResult m = RunSearchCommand(*mated, 3, -1);
  ASSERT_EQ(m.Lines.size(), 2u);  // -10000 stops the deepening
  EXPECT_EQ(m.Lines[0], "  1          1  -10000 ");
  EXPECT_GE(m.Best.From, 64);
}

// With a zero time limit the search ends at its first clock poll, at node 1024, and must leave the
// board exactly as it was while still returning a legal move.
TEST(Search, TimeLimitZeroAbandonsAtNode1024AndLeavesTheBoardAlone) {
  auto board = BoardAt("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  // One move is played first, so UndoStack[0] holds an entry from before the search that can be
  // compared afterwards.
  ASSERT_TRUE(test::Play(*board, "e1g1"));
  const auto before = std::make_unique<TCBoard>(*board);
  const SearchResult r = RunSearchCommand(*board, 10, 0);
  EXPECT_TRUE(r.Aborted);
  EXPECT_EQ(r.Nodes, 1024);
  EXPECT_EQ(board->GamePly, before->GamePly);
  EXPECT_EQ(board->SearchPly, 0);
  EXPECT_EQ(board->PositionKey, before->PositionKey);
  EXPECT_EQ(0, std::memcmp(board->SquarePiece, before->SquarePiece, 64));
  EXPECT_EQ(0, std::memcmp(board->SquareColor, before->SquareColor, 64));
  EXPECT_EQ(0, std::memcmp(board->CapturedPool, before->CapturedPool, sizeof board->CapturedPool));
  EXPECT_EQ(board->UndoStack[0].PositionKey, before->UndoStack[0].PositionKey);
  EXPECT_TRUE(IsLegal(*board, r.Best));
  EXPECT_EQ(test::SegmentTexts(*board), test::SegmentTexts(*before));  // moves back in generation order
}

TEST(Search, AStopRequestEndsTheSearchAtTheNextClockPollLikeTheTimeLimit) {
  auto board = BoardAt("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  const auto before = std::make_unique<TCBoard>(*board);
  // The flag is already set at the start, so the search ends at its first clock poll, at the same
  // 1024 nodes as a zero time limit.
  std::atomic<bool> stop{true};
  const SearchResult stopped = RunSearchCommand(*board, 32, -1, &stop);
  EXPECT_TRUE(stopped.Aborted);
  EXPECT_EQ(stopped.Nodes, 1024);
  EXPECT_EQ(board->PositionKey, before->PositionKey);
  EXPECT_EQ(board->GamePly, before->GamePly);
  EXPECT_TRUE(IsLegal(*board, stopped.Best));
  // Not set: the same search as without a request.
  stop = false;
  const SearchResult free = RunSearchCommand(*board, 3, -1, &stop);
  EXPECT_FALSE(free.Aborted);
  EXPECT_EQ(free.Lines, RunSearchCommand(*before, 3, -1).Lines);
}

TEST(Search, FallsBackToTheFirstLegalMoveWhenNothingWasSearched) {
  // The pinned queen's first moves in generation order leave the king in check.
  auto board = BoardAt("4k3/8/8/8/8/8/8/r2QK3 w - - 0 1");
  TSearch search;
  // Nothing is searched under these limits, so the result is the first generated move that is
  // legal.
  EXPECT_EQ(MoveToText(search.Search(*board, {0, 1000}, nullptr, nullptr)), "d1c1");
}

TEST(Search, KeepsSearchingPastFourHundredPlies) {
  auto board = BoardAt("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  const char* shuffle[] = {"a1a2", "e8d8", "a2a1", "d8e8"};
  // The four moves bring the position back, so 420 plies repeat it 105 times; the search must
  // still give a line and a legal move and leave GamePly where it was.
  for (int i = 0; i < 420; ++i) ASSERT_TRUE(test::Play(*board, shuffle[i % 4]));
  const SearchResult r = RunSearchCommand(*board, 3, -1);
  ASSERT_GE(r.Lines.size(), 2u);
  EXPECT_FALSE(r.Lines[1].empty());
  EXPECT_TRUE(IsLegal(*board, r.Best));
  EXPECT_EQ(board->GamePly, 420);
}

// Each search keeps its own tables, clock and evaluation scratch, and the
// engine shares nothing mutable, so searches on two threads at once find
// what each finds alone.
TEST(Search, TwoSearchesOnTwoThreadsAtOnceMatchOneAfterTheOther) {
  const char* fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 0 8",
  };
  const auto first = BoardAt(fens[0]), second = BoardAt(fens[1], 0);
  ASSERT_TRUE(test::Play(*second, "c4d5") && test::Play(*second, "e6d5"));  // a pool to drop from
  const SearchResult alone[] = {RunSearchCommand(*first, 5, -1), RunSearchCommand(*second, 5, -1)};

  std::atomic<bool> stop{false};
  // Both searches share one stop flag, which is set only after the wait, so a search that finishes
  // in time never sees it.
  auto a = std::async(std::launch::async, [&] { return RunSearchCommand(*first, 5, -1, &stop); });
  auto b = std::async(std::launch::async, [&] { return RunSearchCommand(*second, 5, -1, &stop); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // Both waits use the same absolute deadline, so the two searches together get at most 120 s.
  const bool done =
      a.wait_until(deadline) == std::future_status::ready && b.wait_until(deadline) == std::future_status::ready;
  stop = true;  // past the deadline: both end at their next clock poll
  ASSERT_TRUE(done);
  const SearchResult together[] = {a.get(), b.get()};
  for (int i = 0; i < 2; ++i) {
    // Equal lines, moves and node counts show that the two searches running at once did not
    // disturb each other.
    EXPECT_FALSE(together[i].Aborted) << fens[i];
    EXPECT_EQ(together[i].Lines, alone[i].Lines) << fens[i];
    EXPECT_EQ(together[i].Best, alone[i].Best) << fens[i];
    EXPECT_EQ(together[i].Nodes, alone[i].Nodes) << fens[i];
  }
}

TEST(ChooseMove, OneSeedGivesOneSeriesOfOpeningPicks) {
  auto board = BoardAt("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  // Two searches with the same seed must make the same 20 picks in the same order.
  TSearch a(7), b(7);
  for (int i = 0; i < 20; ++i)
    ASSERT_EQ(a.Choose(*board, {}, nullptr, nullptr), b.Choose(*board, {}, nullptr, nullptr));
}

TEST(ChooseMove, OpeningPicksAreDrawnEvenly) {
  TSearch search(12345);
  auto board = BoardAt("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  std::vector<std::string> output;
  std::map<std::string, int> white, black;
  for (int i = 0; i < 600; ++i) ++white[MoveToText(search.Choose(*board, {}, nullptr, &output))];
  // Opening picks print no search lines.
  EXPECT_TRUE(output.empty());
  ASSERT_EQ(white.size(), 3u);
  // From the start, 600 picks fall on exactly three moves, about 200 each.
  for (const char* m : {"c2c4", "d2d4", "e2e4"}) EXPECT_NEAR(white[m], 200, 50) << m;

  ASSERT_TRUE(test::Play(*board, "g1f3"));
  for (int i = 0; i < 600; ++i) ++black[MoveToText(search.Choose(*board, {}, nullptr, &output))];
  // After g1f3 there are six replies, about 100 each out of 600.
  ASSERT_EQ(black.size(), 6u);
  for (const char* m : {"c7c5", "c7c6", "d7d5", "d7d6", "e7e5", "e7e6"}) EXPECT_NEAR(black[m], 100, 40) << m;
  // Choose returns its pick without playing it, so the board stays at ply 1.
  EXPECT_EQ(board->GamePly, 1);
}

}  // namespace
}  // namespace quorvine
