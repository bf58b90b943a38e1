// Painting the pieces into pictures whose background is one key colour
// that the program leaves out when it draws them.
#pragma once

#include <QImage>

class QPainter;

namespace quorvine::pictures {

// The colour around every piece; the program reads it from the lower-left
// pixel of each picture.
inline constexpr QRgb KeyColor = 0xFFFF00FF;

// Draws a piece (colour 0 white, 1 black; piece 0 pawn .. 5 king) on the
// painter's grid of 100 by 100 units.
void DrawPiece(QPainter& painter, int colour, int piece);

// A piece (colour 0 white, 1 black; piece 0 pawn .. 5 king) painted with
// smooth edges on a transparent square of size pixels.
QImage PaintPiece(int colour, int piece, int size);

// Turns a transparent picture into one on the key colour: pixels at least
// half covered keep their colour at full strength, the rest become the key.
// The edges stay free of the key colour, so no fringe shows when the
// program scales the picture after leaving the key out.
QImage OnKeyColor(const QImage& picture);

}  // namespace quorvine::pictures
