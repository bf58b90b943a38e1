#include "game/board_geometry.h"

#include <QString>

namespace quorvine {

bool BoardTurned(int orientationIndex, std::uint8_t sideToMove) {
  if (orientationIndex == 0) return false;
  if (orientationIndex == 2) return sideToMove != 0;
  return true;
}

QPoint SquareOriginOn(int square, int width, bool turned) {
  int column = square % 8;
  int row = square / 8;
  if (turned) {
    column = 7 - column;
    row = 7 - row;
  }
  const double side = width - CoordinateStrip;
  return QPoint(static_cast<int>(side * column * 0.125), static_cast<int>(side * row * 0.125));
}

int SquareAtOn(int x, int y, int width, bool turned) {
  const int side = width - CoordinateStrip;
  if (side <= 0 || x < 0 || y < 0 || x >= side || y >= side) return -1;
  // The inverse of the rounding of SquareOriginOn: every pixel belongs to the
  // square that is drawn over it, also on the first pixel of a square whose
  // edge falls between two pixels.
  const int column = (x * 8 + 7) / side;
  const int row = (y * 8 + 7) / side;
  if (turned) return (7 - column) + 8 * (7 - row);
  return column + 8 * row;
}

QString SquareLabelText(int square) {
  return QStringLiteral("[%1%2]").arg(QChar(u'A' + square % 8)).arg(8 - square / 8);
}

}  // namespace quorvine
