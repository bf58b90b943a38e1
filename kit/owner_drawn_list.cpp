#include "kit/owner_drawn_list.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace quorvine {
namespace {

class TOwnerDrawDelegate : public QStyledItemDelegate {
 public:
  explicit TOwnerDrawDelegate(TOwnerDrawnList* list) : QStyledItemDelegate(list), List(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!List->OnDrawItem) return;
    painter->save();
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
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

void TOwnerDrawnList::Refill(const QStringList& texts) {
  const QString kept = SelectedText();
  QStringList current;
  for (int i = 0; i < count(); ++i) current << item(i)->text();
  if (current == texts) return;
  blockSignals(true);
  clear();
  addItems(texts);
  if (!kept.isEmpty()) {
    const int at = texts.indexOf(kept);
    if (at >= 0) setCurrentRow(at);
  }
  blockSignals(false);
}

QString TOwnerDrawnList::SelectedText() const {
  const QList<QListWidgetItem*> chosen = selectedItems();
  return chosen.isEmpty() ? QString() : chosen.front()->text();
}

}  // namespace quorvine
