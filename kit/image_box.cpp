/*
 * Paints a picture either stretched over the widget or centred on a rounded tile whose border and
 * fill brighten while the mouse is over it. Enter and leave events set the hover flag and repaint,
 * and a left-button release inside the widget runs OnClick under the error guard.
 */
#include "kit/image_box.h"

#include <QMouseEvent>
#include <QPainter>

#include "kit/guarded_application.h"

namespace quorvine {

TImage::TImage(QWidget* parent, bool stretch) : QWidget(parent), Stretch(stretch) {}

void TImage::SetPicture(const QImage& picture) {
  Image = picture;
  update();
}

void TImage::paintEvent(QPaintEvent*) {
  if (Image.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (Stretch) {
    painter.drawImage(rect(), Image);
    return;
  }
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Hovered ? QColor(226, 192, 125) : QColor(176, 141, 87, 160), Hovered ? 2 : 1));
  painter.setBrush(Hovered ? QColor(255, 240, 210, 70) : QColor(255, 240, 210, 28));
  painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 10, 10);
  // Integer centring: a 100-pixel-wide widget with a 60-pixel image gives x = 20; a larger image
  // gets a negative corner and is cut on both sides.
  const QPoint corner((width() - Image.width()) / 2, (height() - Image.height()) / 2);
  painter.drawImage(corner, Image);
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the widget, after dragging off it, is not a click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
    TGuardedApplication::Run(OnClick);
}

}  // namespace quorvine

namespace quorvine {

void TImage::enterEvent(QEnterEvent*) {
  Hovered = true;
  update();
}

void TImage::leaveEvent(QEvent*) {
  Hovered = false;
  update();
}

}  // namespace quorvine
