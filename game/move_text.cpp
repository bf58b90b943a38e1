/*
 * Builds a move-list entry. The letters are indexed by piece code, with a space for code 0, the
 * pawn. A pawn capture adds its start square, so e5 taking on d6 gives " e5xd6".
 */
#include "game/move_text.h"

namespace quorvine {
namespace {

QString SquareText(int s) { return QString(QChar(u'a' + s % 8)) + QString::number(8 - s / 8); }

}  // namespace

QString MoveListText(int movedPiece, int from, int to, bool captured, bool czech) {
  const QString letters = czech ? QStringLiteral(" JSVDK") : QStringLiteral(" NBRQK");
  QString text = movedPiece >= 0 && movedPiece < 6 ? QString(letters[movedPiece]) : QString();
  if (captured) {
    if (movedPiece == 0) text += SquareText(from);
    text += u'x';
  }
  return text + SquareText(to);
}

}  // namespace quorvine
