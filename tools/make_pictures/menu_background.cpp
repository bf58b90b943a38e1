/*
 * Paints the square menu background in layers, each over the last: a glow, a checkered floor in
 * perspective that fades into mist at the horizon, four piece statues at the sides, and a
 * darkening vignette. Every position and length is a fraction of size, so the picture scales with
 * it. The statues use PieceShape's outlines, squeezed sideways to offset the window's wide
 * stretch.
 */
#include "tools/make_pictures/menu_background.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>

#include "tools/make_pictures/piece_shapes.h"

namespace quorvine::pictures {
namespace {

void PaintSky(QPainter& painter, int size) {
  // The glow is centred above the middle and reaches 75% of size, so the corners come out close to
  // the outer colour.
  QRadialGradient glow(QPointF(size * 0.5, size * 0.38), size * 0.75);
  glow.setColorAt(0, QColor(86, 60, 36));
  glow.setColorAt(0.45, QColor(42, 30, 20));
  glow.setColorAt(1, QColor(10, 8, 7));
  painter.fillRect(QRectF(0, 0, size, size), glow);
}

// Rows of squares between the horizon and the lower edge, narrowing toward
// a vanishing point above the middle.
void PaintFloor(QPainter& painter, int size) {
  const double horizon = size * 0.56;
  const QPointF vanish(size * 0.5, size * 0.30);
  const int rows = 8;
  const int columns = 14;
  // Moves a column edge along the line from its point on the lower edge toward the vanishing
  // point; k is 1 at the bottom. With size 1000, edge 7 starts at bottomX 500, right under the
  // vanishing point, and stays at 500. The 14 columns span 2.24 × size at the bottom, so the outer
  // ones run out of frame.
  auto edgeX = [&](double column, double y) {
    const double bottomX = size * 0.5 + (column - columns / 2.0) * size * 0.16;
    const double k = (y - vanish.y()) / (size - vanish.y());
    return vanish.x() + (bottomX - vanish.x()) * k;
  };
  for (int r = 0; r < rows; ++r) {
    // Rows grow toward the viewer.
    const double t0 = std::pow(double(r) / rows, 1.6);
    const double t1 = std::pow(double(r + 1) / rows, 1.6);
    const double y0 = horizon + (size - horizon) * t0;
    const double y1 = horizon + (size - horizon) * t1;
    for (int c = 0; c < columns; ++c) {
      QPolygonF square;
      square << QPointF(edgeX(c, y0), y0) << QPointF(edgeX(c + 1, y0), y0) << QPointF(edgeX(c + 1, y1), y1)
             << QPointF(edgeX(c, y1), y1);
      const bool light = (r + c) % 2 == 0;
      // Integer alpha rises from 40 on the far row to 40 + 1050/8 = 171 on the nearest.
      const int alpha = 40 + 150 * r / rows;
      painter.setPen(Qt::NoPen);
      painter.setBrush(light ? QColor(176, 138, 92, alpha) : QColor(40, 26, 16, alpha));
      painter.drawPolygon(square);
    }
  }
  // The mist starts just above the horizon, opaque in the glow's middle colour, and fades out 16%
  // of size below it, over the thin far rows.
  QLinearGradient mist(QPointF(0, horizon - size * 0.02), QPointF(0, horizon + size * 0.16));
  mist.setColorAt(0, QColor(42, 30, 20, 255));
  mist.setColorAt(1, QColor(42, 30, 20, 0));
  painter.fillRect(QRectF(0, horizon - size * 0.02, size, size * 0.18), mist);
}

// A large piece standing at (x, baseY) with the given height, dark with a
// warm rim of light. The menu stretches the square picture over a wide
// window, so the pieces are drawn narrower by the usual 16:10 stretch.
constexpr double WideScreenSqueeze = 0.65;

void PaintStatue(QPainter& painter, int piece, double x, double baseY, double height, bool light) {
  const TPieceShape shape = PieceShape(piece);
  painter.save();
  const double scale = height / 90.0;
  // Together with the scale, this maps the shape's grid point (50, 93) to (x, baseY) and makes 90
  // grid units come out height pixels tall.
  painter.translate(x - 50 * scale * WideScreenSqueeze, baseY - 93 * scale);
  painter.scale(scale * WideScreenSqueeze, scale);
  QLinearGradient body(QPointF(20, 0), QPointF(90, 100));
  if (light) {
    body.setColorAt(0, QColor(236, 222, 196));
    body.setColorAt(1, QColor(120, 96, 70));
  } else {
    body.setColorAt(0, QColor(70, 56, 44));
    body.setColorAt(1, QColor(14, 11, 9));
  }
  painter.setBrush(body);
  painter.setPen(QPen(QColor(226, 180, 110, 200), 0.9));
  painter.drawPath(shape.Body);
  painter.setBrush(Qt::NoBrush);
  // Details get a dark line on light statues and a faint warm one on dark statues, so they show on
  // either body.
  painter.setPen(QPen(light ? QColor(70, 52, 36, 200) : QColor(226, 180, 110, 120), 0.8));
  for (const QPainterPath& detail : shape.Details) painter.drawPath(detail);
  painter.restore();
}

void PaintVignette(QPainter& painter, int size) {
  QRadialGradient shade(QPointF(size * 0.5, size * 0.5), size * 0.72);
  shade.setColorAt(0.55, QColor(0, 0, 0, 0));
  shade.setColorAt(1, QColor(0, 0, 0, 170));
  painter.fillRect(QRectF(0, 0, size, size), shade);
}

}  // namespace

QImage PaintMenuBackground(int size) {
  QImage picture(size, size, QImage::Format_RGB32);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintSky(painter, size);
  PaintFloor(painter, size);
  // The middle stays clear for the menu's column of buttons.
  PaintStatue(painter, 2, size * 0.10, size * 0.80, size * 0.30, false);
  // With size 1080, this light statue is 0.56 × 1080 ≈ 605 px tall, with its base at y ≈ 1004.
  PaintStatue(painter, 5, size * 0.22, size * 0.93, size * 0.56, true);
  PaintStatue(painter, 0, size * 0.90, size * 0.80, size * 0.22, true);
  PaintStatue(painter, 1, size * 0.78, size * 0.95, size * 0.46, false);
  // The vignette is painted last so it darkens the statues too.
  PaintVignette(painter, size);
  return picture;
}

}  // namespace quorvine::pictures
