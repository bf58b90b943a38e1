// The board's paint box: it hands painting and mouse events to the window.
#pragma once

#include <QWidget>
#include <functional>

namespace quorvine {

class TPaintBox : public QWidget {
 public:
  explicit TPaintBox(QWidget* parent);

  std::function<void(QPainter&)> OnPaint;
  std::function<void(Qt::MouseButton, QPoint)> OnMouseDown;
  std::function<void(QPoint)> OnMouseMove;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
};

}  // namespace quorvine
