// A colour swatch: a filled rectangle or circle that reports mouse presses.
#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

namespace quorvine {

class TShape : public QWidget {
 public:
  TShape(QWidget* parent, bool round);

  QColor BrushColor() const { return Brush; }
  void SetBrushColor(const QColor& color);

  std::function<void(Qt::MouseButton)> OnMouseDown;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  bool Round;
  QColor Brush = Qt::white;
};

}  // namespace quorvine
