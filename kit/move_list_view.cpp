#include "kit/move_list_view.h"

#include <QApplication>
#include <QPainter>
#include <QTextOption>

namespace quorvine {

int MoveListTabStop(const QFont& font) {
  const int letters = QFontMetrics(font).horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  const int average = (letters / 26 + 1) / 2;
  return 40 * average / 4;
}

TMoveListDelegate::TMoveListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void TMoveListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const QString text = item.text;
  item.text.clear();
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

  QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
  // Counted in the font the line is drawn in.
  layout.setTabStopDistance(MoveListTabStop(item.font));
  layout.setWrapMode(QTextOption::NoWrap);
  painter->save();
  painter->setFont(item.font);
  painter->setPen(item.palette.color(item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
  painter->drawText(QRectF(item.rect.adjusted(MoveListIndent, 0, -2, 0)), text, layout);
  painter->restore();
}

}  // namespace quorvine
