// The computer player's search: iterative deepening over an alpha-beta
// search with a check extension and a capture search merged into it,
// ordered by the generation scores, the previous line and history counters.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "computer/evaluate.h"
#include "engine/random15.h"
#include "engine/tcboard.h"

namespace quorvine {

struct TSearchLimits {
  int Depth = 5;                // plies of the deepest iteration
  std::int32_t TimeMs = 60000;  // of a monotonic clock; 0 or less: done at the first clock poll
};

// One search object serves one thread at a time; objects of their own may
// search on as many threads at once as there are. Each searches a copy of
// the position it is given and leaves the caller's board alone.
class TSearch {
 public:
  // seed: the generator of the opening picks (the window seeds it from the
  // time, tests with a number of their own).
  explicit TSearch(std::uint32_t seed = 1);
  TSearch(const TSearch&) = delete;
  TSearch& operator=(const TSearch&) = delete;

  // The computer's move for the window: an opening pick in the first two
  // plies, otherwise Search. A From of 64 or more: the side has no move.
  // When stop is set (by another thread), or the time is up, the search
  // ends at its next clock poll with the best move found so far. Thinking
  // lines (two per finished iteration) are appended to thinking when given.
  TChessMove Choose(const TCBoard& position, const TSearchLimits& limits, const std::atomic<bool>* stop,
                    std::vector<std::string>* thinking);
  // The iterative-deepening search alone, without the opening pick.
  TChessMove Search(const TCBoard& position, const TSearchLimits& limits, const std::atomic<bool>* stop,
                    std::vector<std::string>* thinking);

  // Nodes of the last search, counted across its iterations.
  std::int64_t Nodes() const { return NodeCount; }
  // Whether the last search was ended by its clock or its stop flag.
  bool Aborted() const { return SearchAborted; }

 private:
  std::unique_ptr<TCBoard> Board;  // the copy of the position being searched
  TEvaluator Evaluator;
  TRandom15 Random;

  TSearchLimits Limits;
  const std::atomic<bool>* StopRequest = nullptr;
  std::vector<std::string>* ThinkingOutput = nullptr;
  std::uint32_t SearchStopMs = 0;
  // 64 bits so that a search of many minutes never wraps.
  std::int64_t NodeCount = 0;
  bool SearchAborted = false;

  TChessMove PvTable[MaxPlies][MaxPlies] = {};
  std::int32_t PvEnd[MaxPlies] = {};
  bool FollowingPv = false;
  std::int32_t HistoryScore[64][64] = {};

  void Start(const TCBoard& position, const TSearchLimits& limits, const std::atomic<bool>* stop,
             std::vector<std::string>* thinking);
  bool PickOpening();
  void Run();
  void DeepenIteratively();
  int AlphaBeta(int alpha, int beta, int depth);
  std::uint32_t OrderMoves(std::uint32_t first, std::uint32_t end);
  std::uint32_t NextBest(std::uint32_t k, std::uint32_t end) const;
  void CheckClock();
  void SettleResult();
  void WriteThinkingLines(int depth, int score);
};

}  // namespace quorvine
