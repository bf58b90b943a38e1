// The move list's look: each line drawn with tab stops, so that black's
// move, written after a TAB, lines up in a column.
#pragma once

#include <QStyledItemDelegate>

namespace quorvine {

class TMoveListDelegate : public QStyledItemDelegate {
 public:
  TMoveListDelegate(QObject* parent, int tabStop);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int TabStop;
};

}  // namespace quorvine
