// Where the squares lie in the paint box of the board. The board is a square
// of side W - 20 at the top left of a paint box W pixels wide, with a strip
// for the file letters below it and one for the rank digits to its right.
// Upright, square 0 (a8) is at the top left; turned, square 63 (h1) is.
#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>

namespace quorvine {

inline constexpr int CoordinateStrip = 20;
// The text size of the file letters and rank digits in the strips.
inline constexpr int CoordinateFontPixels = 16;

// True when the board is drawn turned: "Černý dole" chosen (index 1), or
// "Hráč na tahu dole" (index 2) while black is to move.
bool BoardTurned(int orientationIndex, std::uint8_t sideToMove);

// Top-left pixel of a square on a paint box width pixels wide.
QPoint SquareOriginOn(int square, int width, bool turned);

// The square under a pixel, or -1 when the pixel lies outside the 8 x 8
// squares (on the coordinate strips or beyond the paint box).
int SquareAtOn(int x, int y, int width, bool turned);

// Text of the square label for a square: "[E2]".
QString SquareLabelText(int square);

}  // namespace quorvine
