// Running one search from outside the window: the engine tool, the bench
// and the tests.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/tcboard.h"

namespace quorvine {

struct SearchResult {
  std::vector<std::string> Lines;  // the thinking output, two lines per finished iteration
  TChessMove Best{255, 0, 0};      // From 255 when the side to move has no move
  std::int64_t Nodes = 0;
  bool Aborted = false;  // ended by the time limit or the stop flag
};

// Searches the board's position to depth plies within timeMs milliseconds
// (negative: no practical limit), without the opening pick, on a search
// object of its own; the board is left as it was. stop, when given, ends
// the search at its next clock poll once another thread sets it.
SearchResult RunSearchCommand(const TCBoard& board, int depth, std::int32_t timeMs,
                              const std::atomic<bool>* stop = nullptr);

}  // namespace quorvine
