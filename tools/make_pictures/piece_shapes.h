// The outlines of the six pieces, drawn on a grid of 100 by 100 units with
// the base of every piece standing on y = 93.
#pragma once

#include <QPainterPath>
#include <vector>

namespace quorvine::pictures {

struct TPieceShape {
  QPainterPath Body;                  // the silhouette, filled and outlined
  std::vector<QPainterPath> Details;  // inner lines, stroked only
  std::vector<QPainterPath> Marks;    // small filled marks (eye, nostril)
};

// piece: 0 pawn, 1 knight, 2 bishop, 3 rook, 4 queen, 5 king.
TPieceShape PieceShape(int piece);

}  // namespace quorvine::pictures
