// A list box whose items its owner draws: every item has the same height,
// and a callback paints it from its index and whether it is selected.
#pragma once

#include <QListWidget>
#include <QVariant>
#include <functional>

namespace quorvine {

// The data role of an item's value: what the item stands for (a player's or
// a game's own name), whatever text it shows.
inline constexpr int ItemValueRole = Qt::UserRole;

// One item: the text it shows and the value it stands for.
struct TListItem {
  QString Text;
  QVariant Value;
};

class TOwnerDrawnList : public QListWidget {
 public:
  TOwnerDrawnList(QWidget* parent, int itemHeight);

  // Paints item `index` into `rect`.
  std::function<void(QPainter& painter, const QRect& rect, int index, bool selected)> OnDrawItem;
  const int ItemHeight;

  // Replaces the items by `texts`, keeping the selected text selected when
  // it is still among them.
  void Refill(const QStringList& texts);
  // Replaces the items, keeping the selected value selected when it is
  // still among them.
  void Refill(const QList<TListItem>& items);
  // Text of the selected item; empty when none is selected.
  QString SelectedText() const;
  // Value of the selected item; invalid when none is selected.
  QVariant SelectedValue() const;
  QVariant ValueOf(int index) const;
};

}  // namespace quorvine
