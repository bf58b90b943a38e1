/*
 * Runs one search on a fresh search object of its own and gathers its best move, thinking lines,
 * node count and abort flag into one result.
 */
#include "computer/search_runner.h"

#include <limits>
#include <memory>

#include "computer/search.h"

namespace quorvine {

SearchResult RunSearchCommand(const TCBoard& board, int depth, std::int32_t timeMs, const std::atomic<bool>* stop) {
  SearchResult result;
  // A negative time becomes the largest 32-bit count of milliseconds, so only depth or stop ends
  // the search.
  const TSearchLimits limits{depth, timeMs < 0 ? std::numeric_limits<std::int32_t>::max() : timeMs};
  const auto search = std::make_unique<TSearch>();
  result.Best = search->Search(board, limits, stop, &result.Lines);
  result.Nodes = search->Nodes();
  result.Aborted = search->Aborted();
  return result;
}

}  // namespace quorvine
