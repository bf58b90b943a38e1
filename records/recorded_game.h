// The game a saved record holds, read as its replay plays it: the moves
// from the first entry up to the end of the game, and the result. The end
// is a marker (the side to move resigned, a draw was agreed) or one the
// position makes (mate, stalemate, repetition, fifty moves); the bytes
// after it are never read. A record that ends without either, ends inside
// an entry or names a move that is not legal where it stands gives the
// moves before that point and no result.
#pragma once

#include <cstdint>
#include <vector>

#include "records/pgn_writer.h"
#include "rules/game_ending.h"

namespace quorvine {

struct TRecordedGame {
  std::vector<TChessMove> Moves;
  TPgnResult Result = TPgnResult::Unfinished;
};

TRecordedGame ReadRecordedGame(const std::vector<std::uint8_t>& bytes);

// The result of a game that the position ended, sideToMove to move there:
// a mate loses, the other ends draw; None leaves the game unfinished.
TPgnResult ResultOfEnding(TGameEnding ending, std::uint8_t sideToMove);

// The result of a game that loser lost (by resigning, on time, ...).
TPgnResult LossOf(std::uint8_t loser);

}  // namespace quorvine
