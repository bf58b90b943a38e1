// How a position ends a game: the side to move has no legal move (mate when
// in check, else stalemate), the position stands for the third time, or 100
// plies passed without a pawn move or a capture. The window judges every
// move on the board with it, and the server's referee every move it keeps.
#pragma once

#include "engine/tcboard.h"

namespace quorvine {

enum class TGameEnding { None, Mate, Stalemate, Repetition, FiftyMoves };

// The end the board's position makes, in the order above. The moves of its
// ply-0 segment must be generated (as after PlayUserMove or PositionChanged);
// the position is left as it was.
TGameEnding JudgeEnding(TCBoard& board);

}  // namespace quorvine
