// Exact move-path counting: the rules engine's signature test.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/tcboard.h"

namespace quorvine {

// Deepest perft the move list and the plies of the board allow.
inline constexpr int MaxPerftDepth = MaxPlies;

// Leaves at depth plies below the current position: at each node the moves
// are generated into the node's segment and every one is played with
// MakeMove; legal ones recurse and are taken back. depth >= 1.
std::uint64_t Perft(TCBoard& board, int depth);

// Perft split by the legal root moves, reported in generation order.
std::uint64_t PerftDivide(TCBoard& board, int depth, const std::function<void(TChessMove, std::uint64_t)>& report);

}  // namespace quorvine
