/*
 * Writes moves as digit texts and reads texts back. Reading generates the position's moves, keeps
 * each legal one whose text matches (skipping repeats), and orders the kept moves by the digit
 * count of the from-square. ReadOnlineMove takes the first of these, and OnlineMoveIsSendable
 * accepts a move only when that first reading is the move itself.
 */
#include "rules/online_move.h"

#include <algorithm>

namespace quorvine {
namespace {

bool SameMove(TChessMove a, TChessMove b) { return a.From == b.From && a.To == b.To && a.Promote == b.Promote; }

std::string TextOf(const TCBoard& board, TChessMove move) { return OnlineMoveText(move, board.SquarePiece[move.From]); }

// Whether a generated move's text is `text`, compared without making a
// string: both of its numbers (squares, a piece code) are below 100.
bool HasText(const TCBoard& board, TChessMove move, std::string_view text) {
  char digits[4];
  std::size_t length = 0;
  // Each number gives one or two digits, so four characters suffice. From 5 to 21 gives "521", the
  // same text as from 52 to 1.
  const auto put = [&](int n) {
    if (n >= 10) digits[length++] = static_cast<char>('0' + n / 10);
    digits[length++] = static_cast<char>('0' + n % 10);
  };
  put(move.From);
  // A move that stays on its square is compared against the piece code, as OnlineMoveText writes
  // it.
  put(move.From == move.To ? board.SquarePiece[move.From] : move.To);
  return std::string_view(digits, length) == text;
}

}  // namespace

std::string OnlineMoveText(TChessMove move, int pieceOnSquare) {
  const int to = move.From == move.To ? pieceOnSquare : move.To;
  return std::to_string(move.From) + std::to_string(to);
}

std::vector<TChessMove> MovesWithOnlineText(TCBoard& board, std::string_view text) {
  board.SearchPly = 0;
  board.GenerateMoves(false);
  std::vector<TChessMove> found;
  for (std::uint32_t i = board.ListStart[0]; i < board.ListStart[1]; ++i) {
    const TChessMove move = board.MoveList[i].Move;
    if (!HasText(board, move, text)) continue;
    // A move with the same from, to and promotion as one already kept is skipped, so each reading
    // appears once.
    if (std::any_of(found.begin(), found.end(), [&](TChessMove m) { return SameMove(m, move); })) continue;
    // Legality is tested only after the text matches, so most generated moves never reach the
    // costly test.
    if (board.IsLegal(move)) found.push_back(move);
  }
  // The shortest from-part first; equal readings keep the order of generation.
  std::stable_sort(found.begin(), found.end(), [](TChessMove a, TChessMove b) {
    // For "521", a reading from 5 sorts before one from 52, since "5" has one digit against two.
    return std::to_string(a.From).size() < std::to_string(b.From).size();
  });
  return found;
}

std::optional<TChessMove> ReadOnlineMove(TCBoard& board, std::string_view text) {
  const std::vector<TChessMove> moves = MovesWithOnlineText(board, text);
  if (moves.empty()) return std::nullopt;
  return moves.front();
}

bool OnlineMoveIsSendable(TCBoard& board, TChessMove move) {
  const std::optional<TChessMove> read = ReadOnlineMove(board, TextOf(board, move));
  return read && SameMove(*read, move);
}

}  // namespace quorvine
