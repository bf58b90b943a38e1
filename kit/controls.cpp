/*
 * Creates a label or push button as a child of parent at a fixed rectangle, without any layout.
 */
#include "kit/controls.h"

#include <QLabel>
#include <QPushButton>

namespace quorvine {

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& place) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setGeometry(place);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& text, const QRect& place) {
  auto* button = new QPushButton(text, parent);
  button->setGeometry(place);
  // The button takes focus by Tab only, so clicking it leaves the focus where it was.
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

}  // namespace quorvine
