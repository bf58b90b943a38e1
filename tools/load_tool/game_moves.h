// The chess of a simulated game: its moves text (rules/online_game.h, the
// texts of the plies from the start, as the server's referee keeps them),
// a legal move of its position picked at random, and a received move read
// as the receiving board reads it. One board per worker thread, set up
// again from the moves text for each use: a client holds only its text.
#pragma once

#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "engine/tcboard.h"

namespace quorvine::load {

class TGameMoves {
 public:
  // The text of a legal move of the game's side to move that the other
  // board reads as this very move, at random; none when the game is over
  // or the moves are no legal game.
  std::optional<std::string> PickMove(std::string_view moves, std::mt19937& random);
  // The moves text with one more move; none when it is no legal move there.
  std::optional<std::string> WithMove(std::string_view moves, std::string_view move);

 private:
  TCBoard Board;
};

}  // namespace quorvine::load
