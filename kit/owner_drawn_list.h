// A list box whose items its owner draws: every item has the same height,
// and a callback paints it from its index and whether it is selected.
#pragma once

#include <QListWidget>
#include <functional>

namespace quorvine {

class TOwnerDrawnList : public QListWidget {
 public:
  TOwnerDrawnList(QWidget* parent, int itemHeight);

  // Paints item `index` into `rect`.
  std::function<void(QPainter& painter, const QRect& rect, int index, bool selected)> OnDrawItem;
  const int ItemHeight;

  // Replaces the items by `texts`, keeping the selected text selected when
  // it is still among them.
  void Refill(const QStringList& texts);
  // Text of the selected item; empty when none is selected.
  QString SelectedText() const;
};

}  // namespace quorvine
