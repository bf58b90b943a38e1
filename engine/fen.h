// Loading a position from Forsyth-Edwards notation, and parsing square
// names and the coordinate move texts that MoveToText writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/tcboard.h"

namespace quorvine {

inline constexpr std::string_view StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Loads the six standard fields (the last two optional) into board: the
// castling letters become the flags 1, 2, 4, 8, the en-passant square
// EpSquare, the halfmove clock HalfmoveClock (0..255); the fullmove number
// is checked and ignored. The board then stands at ply 0 with an empty
// captured pool, its key computed and its moves generated. On failure
// returns false, sets error and leaves the board unchanged.
bool LoadFen(TCBoard& board, std::string_view fen, std::string& error);

// The square of a name such as "e4" (0 = a8 ... 63 = h1); nullopt for
// anything but a file letter a..h and a rank digit 1..8.
std::optional<int> SquareFromName(std::string_view name);

// A coordinate move text: from, to and the promotion letter's code
// (n 1, b 2, r 3, q 4; 0 without a fifth letter).
struct MoveText {
  int From = 0, To = 0, Promote = 0;
};
std::optional<MoveText> ParseMoveText(std::string_view text);

}  // namespace quorvine
