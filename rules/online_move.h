// The move text of online play, as both clients write it into the game row:
// the number of the from-square followed directly by the number of the
// to-square (squares 0 = a8 … 63 = h1), "1228" for e7-e5. A move that stays
// on its square writes the code of the piece standing there in place of the
// to-square.
//
// Without a separator a text can be read in more than one way ("118" is
// 1-18 or 11-8). Both clients read a text the same way: among the legal
// moves of the position whose text it is, the one with the shortest
// from-part wins. A move that loses that contest cannot be told to the
// other board, so the sender refuses it before it is played. The server's
// referee reads the texts with these same functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tcboard.h"

namespace quorvine {

// The text of a move; `pieceOnSquare` is the code of the piece standing on
// the square of a move that stays in place (unused otherwise).
std::string OnlineMoveText(TChessMove move, int pieceOnSquare);

// The legal moves of the board's position (side to move) whose text is
// `text`, best reading first. Leaves the position as it was and the ply-0
// segment generated.
std::vector<TChessMove> MovesWithOnlineText(TCBoard& board, std::string_view text);

// The move a received text stands for: the first reading, or none when no
// legal move has that text.
std::optional<TChessMove> ReadOnlineMove(TCBoard& board, std::string_view text);

// Whether the other board, reading this legal move's text in the same
// position, finds this very move.
bool OnlineMoveIsSendable(TCBoard& board, TChessMove move);

}  // namespace quorvine
