#include "tools/make_pictures/app_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include "tools/make_pictures/piece_render.h"

namespace quorvine::pictures {
namespace {

// Draws the icon on a grid of 100 by 100 units.
void DrawIcon(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath tile;
  tile.addRoundedRect(QRectF(4, 4, 92, 92), 16, 16);
  painter.save();
  painter.setClipPath(tile);
  const QColor light(222, 190, 142);
  const QColor dark(150, 96, 54);
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 2; ++column) {
      painter.fillRect(QRectF(4 + column * 46, 4 + row * 46, 46, 46), (row + column) % 2 ? dark : light);
    }
  }
  // A soft shade toward the lower edge gives the tile some depth.
  QLinearGradient shade(QPointF(0, 4), QPointF(0, 96));
  shade.setColorAt(0, QColor(255, 255, 255, 40));
  shade.setColorAt(1, QColor(0, 0, 0, 70));
  painter.fillRect(QRectF(4, 4, 92, 92), shade);
  painter.restore();
  painter.setPen(QPen(QColor(58, 38, 24), 2.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(tile);
  // The knight fills most of the tile and stands on its lower part.
  painter.save();
  painter.translate(9, 6);
  painter.scale(0.82, 0.82);
  DrawPiece(painter, 0, 1);
  painter.restore();
}

}  // namespace

QImage PaintIcon(int size) {
  QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.scale(size / 100.0, size / 100.0);
  DrawIcon(painter);
  painter.end();
  return picture;
}

bool WriteIconSvg(const QString& path) {
  QSvgGenerator svg;
  svg.setFileName(path);
  svg.setSize(QSize(100, 100));
  svg.setViewBox(QRectF(0, 0, 100, 100));
  svg.setTitle(QStringLiteral("Quorvine"));
  svg.setDescription(QStringLiteral("A white knight on four squares of a chessboard"));
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  DrawIcon(painter);
  return painter.end();
}

}  // namespace quorvine::pictures
