// A move in standard algebraic notation with the English piece letters, as
// a reader of the game's score sees it: "Nf3", "exd5", "Rad1", "O-O",
// "e8=Q+", "Qxf7#". Which moves are legal, and so which need a mark of
// their start square, the board's own rules decide: a bishop, rook or
// queen jumping over a piece is written as any other move of that piece.
#pragma once

#include <optional>
#include <string>

#include "engine/tcboard.h"

namespace quorvine {

// Plays the move on the board (as PlayUserMove does: its ply-0 segment must
// be generated, and is again afterwards) and answers its text; none, with
// the position unchanged, when it is no legal move there.
std::optional<std::string> PlaySanMove(TCBoard& board, TChessMove move);

}  // namespace quorvine
