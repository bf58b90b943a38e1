/*
 * A list widget whose rows are painted by the OnDrawItem callback through a private delegate,
 * which also fixes every row's height at ItemHeight. Refill rebuilds the items only when a text or
 * value differs, does so without signals, and selects the previously selected value again; the
 * getters read each item's value under ItemValueRole.
 */
#include "kit/owner_drawn_list.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace quorvine {
namespace {

class TOwnerDrawDelegate : public QStyledItemDelegate {
 public:
  explicit TOwnerDrawDelegate(TOwnerDrawnList* list) : QStyledItemDelegate(list), List(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // With no callback the row stays blank: not even the default background or selection highlight
    // is drawn.
    if (!List->OnDrawItem) return;
    painter->save();
    // The clip keeps the callback's drawing inside its own row.
    painter->setClipRect(option.rect);
    List->OnDrawItem(*painter, option.rect, index.row(), option.state & QStyle::State_Selected);
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), List->ItemHeight};
  }

 private:
  TOwnerDrawnList* List;
};

}  // namespace

TOwnerDrawnList::TOwnerDrawnList(QWidget* parent, int itemHeight) : QListWidget(parent), ItemHeight(itemHeight) {
  setItemDelegate(new TOwnerDrawDelegate(this));
  // Uniform sizes agree with the delegate's fixed height, so the view need not measure every row.
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

void TOwnerDrawnList::Refill(const QStringList& texts) {
  QList<TListItem> items;
  for (const QString& text : texts) items.append({text, text});
  Refill(items);
}

void TOwnerDrawnList::Refill(const QList<TListItem>& items) {
  const QVariant kept = SelectedValue();
  // An identical list is left untouched, so the selection and scroll position stay and no signal
  // is raised.
  bool same = items.size() == count();
  for (int i = 0; same && i < count(); ++i) {
    same = item(i)->text() == items[i].Text && ValueOf(i) == items[i].Value;
  }
  if (same) return;
  // Blocked so that clearing and reselecting raise no selection-change signals for the owner's
  // handlers.
  blockSignals(true);
  clear();
  for (const TListItem& entry : items) {
    auto* added = new QListWidgetItem(entry.Text, this);
    added->setData(ItemValueRole, entry.Value);
  }
  if (kept.isValid()) {
    for (int i = 0; i < count(); ++i) {
      // When several rows share the kept value, the last of them becomes current.
      if (ValueOf(i) == kept) setCurrentRow(i);
    }
  }
  blockSignals(false);
}

QString TOwnerDrawnList::SelectedText() const {
  const QList<QListWidgetItem*> chosen = selectedItems();
  return chosen.isEmpty() ? QString() : chosen.front()->text();
}

QVariant TOwnerDrawnList::SelectedValue() const {
  const QList<QListWidgetItem*> chosen = selectedItems();
  return chosen.isEmpty() ? QVariant() : chosen.front()->data(ItemValueRole);
}

QVariant TOwnerDrawnList::ValueOf(int index) const {
  const QListWidgetItem* entry = item(index);
  return entry ? entry->data(ItemValueRole) : QVariant();
}

}  // namespace quorvine
