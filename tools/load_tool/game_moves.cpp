/*
 * Replays a game's moves text on the one member Board at each call, then either picks a random
 * legal move that the other side reads back unchanged, or appends a given move. The board is
 * reused between calls, so one object serves one thread at a time.
 */
#include "tools/load_tool/game_moves.h"

#include <vector>

#include "rules/online_game.h"
#include "rules/online_move.h"

namespace quorvine::load {

std::optional<std::string> TGameMoves::PickMove(std::string_view moves, std::mt19937& random) {
  TCBoard& board = Board;
  const std::optional<TGameEnding> ending = PlayOnlineMoves(board, moves);
  // A nullopt ending also differs from None, so text that is no legal game returns nothing as
  // well.
  if (ending != TGameEnding::None) return std::nullopt;
  std::vector<TChessMove> candidates;
  for (std::uint32_t i = board.ListStart[0]; i < board.ListStart[1]; ++i) {
    const TChessMove move = board.MoveList[i].Move;
    if (board.IsLegal(move) && OnlineMoveIsSendable(board, move)) candidates.push_back(move);
  }
  if (candidates.empty()) return std::nullopt;
  const TChessMove move = candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(random)];
  // The piece is read from the From square of the position before the move is played.
  return OnlineMoveText(move, board.SquarePiece[move.From]);
}

std::optional<std::string> TGameMoves::WithMove(std::string_view moves, std::string_view move) {
  return AddOnlineMove(Board, moves, move);
}

}  // namespace quorvine::load
