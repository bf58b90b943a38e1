#include "kit/move_list_view.h"

#include <QApplication>
#include <QPainter>
#include <QTextOption>

namespace quorvine {

TMoveListDelegate::TMoveListDelegate(QObject* parent, int tabStop) : QStyledItemDelegate(parent), TabStop(tabStop) {}

void TMoveListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const QString text = item.text;
  item.text.clear();
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

  QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
  layout.setTabStopDistance(TabStop);
  layout.setWrapMode(QTextOption::NoWrap);
  painter->save();
  painter->setFont(item.font);
  painter->setPen(item.palette.color(item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
  painter->drawText(QRectF(item.rect.adjusted(4, 0, -2, 0)), text, layout);
  painter->restore();
}

}  // namespace quorvine
