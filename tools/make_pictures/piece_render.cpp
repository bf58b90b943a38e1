/*
 * Turns a piece number and colour into a picture. DrawPiece takes the outline from PieceShape,
 * picks one of two palettes and paints in grid units. PaintPiece scales that grid onto a
 * transparent square. OnKeyColor then flattens such a picture onto the key colour, reading
 * coverage from alpha.
 */
#include "tools/make_pictures/piece_render.h"

#include <QLinearGradient>
#include <QPainter>

#include "tools/make_pictures/piece_shapes.h"

namespace quorvine::pictures {
namespace {

struct TPalette {
  QColor Light, Dark, Outline, Detail, Halo;
};

// Colour 0 gets the light palette with an invalid Halo, and any other value gets the dark one.
TPalette PaletteOf(int colour) {
  if (colour == 0) {
    return {QColor(255, 253, 246), QColor(214, 203, 182), QColor(24, 22, 20), QColor(40, 36, 32), QColor()};
  }
  return {QColor(92, 90, 88), QColor(22, 21, 20), QColor(6, 6, 6), QColor(196, 190, 180), QColor(206, 200, 190)};
}

}  // namespace

void DrawPiece(QPainter& painter, int colour, int piece) {
  const TPieceShape shape = PieceShape(piece);
  const TPalette palette = PaletteOf(colour);
  const double outline = 2.7;
  // The halo pen is 2.6 units wider than the outline and is drawn first, so the body's fill and
  // outline cover its inner part and about 1.3 units show beyond the outline.
  if (palette.Halo.isValid()) {
    // A light rim keeps the dark pieces readable on dark squares.
    painter.setPen(QPen(palette.Halo, outline + 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape.Body);
  }
  // The gradient ends are in grid units, so the shading follows whatever scale PaintPiece sets.
  QLinearGradient fill(QPointF(30, 12), QPointF(72, 92));
  fill.setColorAt(0, palette.Light);
  fill.setColorAt(1, palette.Dark);
  painter.setBrush(fill);
  painter.setPen(QPen(palette.Outline, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(shape.Body);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(palette.Detail, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  for (const QPainterPath& detail : shape.Details) painter.drawPath(detail);
  painter.setPen(Qt::NoPen);
  painter.setBrush(palette.Detail);
  for (const QPainterPath& mark : shape.Marks) painter.drawPath(mark);
}

QImage PaintPiece(int colour, int piece, int size) {
  QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  // Maps the 100-unit grid onto the square: at size 64 the centre point 50 lands on pixel 32.
  painter.scale(size / 100.0, size / 100.0);
  DrawPiece(painter, colour, piece);
  return picture;
}

QImage OnKeyColor(const QImage& picture) {
  // Converting to unpremultiplied ARGB32 gives each pixel its true colour, so forcing alpha to
  // full below does not leave edge pixels darkened.
  const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
  QImage result(source.size(), QImage::Format_RGB32);
  for (int y = 0; y < source.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < source.width(); ++x) {
      // For example, alpha 200 keeps its RGB at full alpha, while alpha 100 becomes KeyColor.
      out[x] = qAlpha(in[x]) >= 128 ? (in[x] | 0xFF000000u) : KeyColor;
    }
  }
  return result;
}

}  // namespace quorvine::pictures
