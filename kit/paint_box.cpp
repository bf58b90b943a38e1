/*
 * Hands painting, button presses and mouse moves to the owner's callbacks, each run under the
 * error guard; moves are reported even with no button held.
 */
#include "kit/paint_box.h"

#include <QMouseEvent>
#include <QPainter>

#include "kit/guarded_application.h"

namespace quorvine {

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  // Qt does not clear the background before painting, so OnPaint must cover the whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (OnPaint) TGuardedApplication::Run([&] { OnPaint(painter); });
}

void TPaintBox::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) TGuardedApplication::Run([&] { OnMouseDown(event->button(), event->position().toPoint()); });
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove) TGuardedApplication::Run([&] { OnMouseMove(event->position().toPoint()); });
}

}  // namespace quorvine
