// The move list's notation: the piece letter (none for a pawn), for a pawn
// capture its start square, "x" for a capture, and the target square, as in
// " e4", " e5xd6", "Jf3" (Czech) or "Nf3".
#pragma once

#include <QString>

namespace quorvine {

QString MoveListText(int movedPiece, int from, int to, bool captured, bool czech);

}  // namespace quorvine
