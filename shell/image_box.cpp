/*
 * Shows one picture, repainted after each SetPicture, and calls OnClick when a left-button release
 * lands inside the control.
 */
#include "shell/image_box.h"

#include <QMouseEvent>
#include <QPainter>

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
  // A picture larger than the control gets a negative corner and is cut equally on both sides; a
  // control 100 wide with a picture 80 wide draws it from x = 10.
  const QPoint corner((width() - Image.width()) / 2, (height() - Image.height()) / 2);
  painter.drawImage(corner, Image);
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
  // Pressing inside and releasing outside the control gives no click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) OnClick();
}

}  // namespace quorvine
