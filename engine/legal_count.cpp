// Counting the legal moves of a segment without playing most of them: the
// last ply of perft.
#include "engine/geometry.h"
#include "engine/tcboard.h"

namespace quorvine {

// The squares of the king's lines that hold an enemy slider moving along
// them. Only a change of a square there can let a slider reach the king: a
// line without such a slider attacks the king however its squares fill or
// empty (rule set 4's jumps included), and a move never adds an enemy piece.
std::uint64_t TCBoard::LinesToKingWithSliders(int king) const {
  const std::uint64_t* enemy = PieceBits[Opponent];
  const std::uint64_t diagonal = enemy[Bishop] | enemy[Queen], straight = enemy[Rook] | enemy[Queen];
  std::uint64_t lines = 0;
  for (int i : DiagonalIndexes)
    if (Rays[king][i].Mask & diagonal) lines |= Rays[king][i].Mask;
  for (int i : StraightIndexes)
    if (Rays[king][i].Mask & straight) lines |= Rays[king][i].Mask;
  return lines;
}

// A move of a piece other than a king, in a position where the king is not
// in check, changes the squares From and To only (a capture also takes an
// enemy piece away, a promotion or an exchange changes the mover's own
// piece): when neither lies on a line of LinesToKingWithSliders, no attack on
// the king can arise and MakeMove would play it. Every other move is played
// and taken back.
int TCBoard::CountLegalMoves() {
  if (SearchPly < 0 || SearchPly >= MaxPlies) return 0;
  const std::uint32_t first = ListStart[SearchPly], end = ListStart[SearchPly + 1];
  const std::uint64_t kings = SideToMove <= Black ? PieceBits[SideToMove][King] : 0;
  const bool quick = kings != 0 && GamePly < UndoCapacity && !IsInCheck(SideToMove);
  const std::uint64_t lines = quick ? LinesToKingWithSliders(std::countr_zero(kings)) : 0;
  int count = 0;
  for (std::uint32_t i = first; i < end; ++i) {
    const TChessMove move = MoveList[i].Move;
    const std::uint64_t changed = (std::uint64_t{1} << move.From) | (std::uint64_t{1} << move.To);
    if (quick && SquarePiece[move.From] != King && !(changed & lines))
      ++count;
    else
      count += IsLegal(move);
  }
  return count;
}

}  // namespace quorvine
