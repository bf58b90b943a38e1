#include "records/san_move.h"

#include <vector>

namespace quorvine {
namespace {

constexpr char PieceLetters[] = "PNBRQK";

char FileLetter(int square) { return static_cast<char>('a' + SquareColumn(square)); }
char RankDigit(int square) { return static_cast<char>('8' - SquareRow(square)); }

std::string SquareName(int square) { return {FileLetter(square), RankDigit(square)}; }

// The start squares of the other legal moves of the same kind of piece to
// the same square.
std::vector<int> RivalStarts(TCBoard& board, TChessMove move) {
  std::vector<int> starts;
  const std::uint8_t piece = board.SquarePiece[move.From];
  for (std::uint32_t i = board.ListStart[0]; i < board.ListStart[1]; ++i) {
    const TChessMove other = board.MoveList[i].Move;
    if (other.To != move.To || other.From == move.From || board.SquarePiece[other.From] != piece) continue;
    if (board.IsLegal(other)) starts.push_back(other.From);
  }
  return starts;
}

// The file, the rank or both of the start square, as few as tell the move
// apart from its rivals.
std::string StartMark(TCBoard& board, TChessMove move) {
  const std::vector<int> rivals = RivalStarts(board, move);
  if (rivals.empty()) return {};
  bool fileShared = false, rankShared = false;
  for (int s : rivals) {
    fileShared = fileShared || SquareColumn(s) == SquareColumn(move.From);
    rankShared = rankShared || SquareRow(s) == SquareRow(move.From);
  }
  if (!fileShared) return {FileLetter(move.From)};
  if (!rankShared) return {RankDigit(move.From)};
  return SquareName(move.From);
}

// The text of the move before it is played, without its check mark.
std::string MoveBody(TCBoard& board, TChessMove move) {
  const std::uint8_t piece = board.SquarePiece[move.From];
  const bool capture = board.SquarePiece[move.To] != NoPiece;
  if (piece == King && (move.To - move.From == 2 || move.From - move.To == 2))
    return move.To > move.From ? "O-O" : "O-O-O";
  std::string text;
  if (piece != Pawn) text.append(1, PieceLetters[piece]).append(StartMark(board, move));
  if (capture) text.append(piece == Pawn ? 1 : 0, FileLetter(move.From)).append(1, 'x');
  return text.append(SquareName(move.To));
}

}  // namespace

std::optional<std::string> PlaySanMove(TCBoard& board, TChessMove move) {
  if (move.From >= 64 || move.To >= 64 || move.From == move.To) return std::nullopt;
  const std::uint8_t piece = board.SquarePiece[move.From];
  if (piece == NoPiece || board.SquareColor[move.From] != board.SideToMove) return std::nullopt;
  std::string text = MoveBody(board, move);
  if (!board.PlayUserMove(move.From, move.To, move.Promote)) return std::nullopt;
  // The piece that stands on the target now differs from the mover only
  // after a promotion.
  if (board.SquarePiece[move.To] != piece) text += std::string("=") + PieceLetters[board.SquarePiece[move.To]];
  if (board.IsInCheck(board.SideToMove)) text += board.HasLegalMove() ? "+" : "#";
  return text;
}

}  // namespace quorvine
