/*
 * Paints a colour swatch, a circle or a rectangle with a light one-pixel outline, and passes each
 * mouse press's button to OnMouseDown.
 */
#include "kit/shape.h"

#include <QMouseEvent>
#include <QPainter>

#include "kit/guarded_application.h"

namespace quorvine {

TShape::TShape(QWidget* parent, bool round) : QWidget(parent), Round(round) { setCursor(Qt::PointingHandCursor); }

void TShape::SetBrushColor(const QColor& color) {
  Brush = color;
  update();
}

void TShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, Round);
  painter.setPen(QPen(QColor(216, 200, 168), 1));
  painter.setBrush(Brush);
  // Moving each edge in by half a pixel puts the one-pixel outline on pixel centres, so the whole
  // outline stays inside the widget.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (Round) {
    painter.drawEllipse(box);
  } else {
    painter.drawRect(box);
  }
}

void TShape::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) TGuardedApplication::Run([&] { OnMouseDown(event->button()); });
}

}  // namespace quorvine
