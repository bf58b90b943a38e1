/*
 * Replays a space-separated moves text from the start position, one ply at a time. Each text is
 * checked for its digits, read against the legal moves and played, and the ply-0 moves are
 * generated again before the position is judged. JudgeEnding and the next read therefore find the
 * board in the state they need.
 */
#include "rules/online_game.h"

#include <algorithm>

#include "rules/online_move.h"

namespace quorvine {
namespace {

bool WellFormedMoveText(std::string_view text) {
  return text.size() >= 2 && text.size() <= MaxOnlineMoveTextLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads one move text and plays it as the receiving board does; false (the
// position unchanged) when it is no legal move.
bool PlayMoveText(TCBoard& board, std::string_view text) {
  if (!WellFormedMoveText(text)) return false;
  const std::optional<TChessMove> move = ReadOnlineMove(board, text);
  if (!move || !board.MakeMove(*move)) return false;
  board.SearchPly = 0;
  board.GenerateMoves(false);
  return true;
}

}  // namespace

void StartOnlineGame(TCBoard& board) {
  board.RuleSet = GameRuleSet;
  board.NewGame();
}

std::optional<TGameEnding> PlayOnlineMoves(TCBoard& board, std::string_view moves) {
  if (moves.size() > MaxMovesTextLength) return std::nullopt;
  StartOnlineGame(board);
  TGameEnding ending = TGameEnding::None;
  if (moves.empty()) return ending;
  std::size_t start = 0;
  // "1228 5236": the first text ends at the space at 4 and start becomes 5. find then gives npos,
  // clamped to 9, so the text is "5236" and start becomes 10, which ends the loop. A trailing
  // space leaves an empty text at the end, which fails to read.
  for (int plies = 1; start <= moves.size(); ++plies) {
    const std::size_t space = std::min(moves.find(' ', start), moves.size());
    // Any move after an ending, or past MaxGamePlies, makes the whole text no game.
    if (ending != TGameEnding::None || plies > MaxGamePlies ||
        !PlayMoveText(board, moves.substr(start, space - start))) {
      return std::nullopt;
    }
    ending = JudgeEnding(board);
    start = space + 1;
  }
  return ending;
}

std::optional<std::string> AddOnlineMove(TCBoard& board, std::string_view moves, std::string_view move) {
  const std::optional<TGameEnding> ending = PlayOnlineMoves(board, moves);
  // The length is checked before the move is played, so the answer never exceeds
  // MaxMovesTextLength. An empty game gets no leading space.
  if (!ending || *ending != TGameEnding::None || moves.size() + 1 + move.size() > MaxMovesTextLength ||
      !PlayMoveText(board, move)) {
    return std::nullopt;
  }
  std::string added(moves);
  if (!added.empty()) added += ' ';
  added += move;
  return added;
}

}  // namespace quorvine
