#include "computer/search_runner.h"

#include <limits>

namespace quorvine {

SearchResult RunSearchCommand(TCBoard& board, int depth, std::int32_t timeMs) {
  SearchResult result;
  board.DepthLimit = depth;
  board.TimeLimitMs = timeMs < 0 ? std::numeric_limits<std::int32_t>::max() : timeMs;
  board.ThinkingOutput = &result.Lines;
  board.SearchMove();
  board.ThinkingOutput = nullptr;
  result.Best = board.PvTable[0][0];
  result.Nodes = board.NodeCount;
  return result;
}

}  // namespace quorvine
