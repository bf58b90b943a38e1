// A game of online play as its moves text: the online move texts
// (online_move.h) of the plies played from the start position, separated by
// single spaces ("1228 5236"; "" before the first move). The receiving
// board reads each text with ReadOnlineMove and judges the end after each
// move (JudgeEnding); the server's referee replays a game here the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/tcboard.h"
#include "rules/game_ending.h"

namespace quorvine {

// The rule set of every game on the board, local and online: pawns promote
// to a queen, no en passant, a bishop, rook or queen may jump one piece on
// ranks 3 to 6.
inline constexpr std::uint8_t GameRuleSet = 4;

// The longest move text: two squares of two digits.
inline constexpr std::size_t MaxOnlineMoveTextLength = 4;
// The longest moves text of a game that can be played (MaxGamePlies plies).
inline constexpr std::size_t MaxMovesTextLength = MaxGamePlies * (MaxOnlineMoveTextLength + 1) - 1;

// Sets the board to the start position under GameRuleSet.
void StartOnlineGame(TCBoard& board);

// Plays a moves text on the board from the start position and answers the
// end its last position makes; none when the text is longer than
// MaxMovesTextLength, is not of the form above (each text 2 to 4 digits),
// when a text is no legal move where it stands, or when a move follows the
// end of the game. The board holds the position reached, its ply-0 moves
// generated, when the answer is not none.
std::optional<TGameEnding> PlayOnlineMoves(TCBoard& board, std::string_view moves);

// The moves text with one more move: `moves` played, then `move` read and
// played; none when the game is no legal running one or `move` is no legal
// move of the side to move there.
std::optional<std::string> AddOnlineMove(TCBoard& board, std::string_view moves, std::string_view move);

}  // namespace quorvine
