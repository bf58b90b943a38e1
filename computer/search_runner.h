// Running one search from outside the window: the engine tool and the tests.
#pragma once

#include <string>
#include <vector>

#include "engine/tcboard.h"

namespace quorvine {

struct SearchResult {
  std::vector<std::string> Lines;  // the thinking output, two lines per finished iteration
  TChessMove Best{255, 0, 0};      // From 255 when the side to move has no move
  std::int64_t Nodes = 0;
};

// Searches the board's position to depth plies within timeMs milliseconds
// (negative: no practical limit), without the opening pick.
SearchResult RunSearchCommand(TCBoard& board, int depth, std::int32_t timeMs);

}  // namespace quorvine
