#include "kit/move_list_view.h"

#include <QApplication>
#include <QPainter>

namespace quorvine {

int MoveListTabStop(const QFont& font) {
  const int letters =
      QFontMetrics(font).horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  const int average = (letters / 26 + 1) / 2;
  return 40 * average / 4;
}

int MoveListRowHeight(const QFont& font) { return QFontMetrics(font).height() + 2; }

TMoveListDelegate::TMoveListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QSize TMoveListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Every line is as high, so that the layout knows how many lines show.
  const QStyleOptionViewItem item = option;
  return {QStyledItemDelegate::sizeHint(option, index).width(), MoveListRowHeight(item.font)};
}

void TMoveListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const QString text = item.text;
  item.text.clear();
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

  // Three columns, counted in the font the line is drawn in: the move's
  // number, white's move after room for "999", black's at the tab stop.
  // A pawn's move has no letter: it starts at its column all the same.
  const QFontMetrics metrics(item.font);
  const QRect line = item.rect.adjusted(MoveListIndent, 0, -2, 0);
  const int whiteLeft = metrics.horizontalAdvance(QStringLiteral("999  "));
  const int blackLeft = MoveListTabStop(item.font);
  const qsizetype space = text.indexOf(u' ');
  const QString number = space < 0 ? text : text.left(space);
  const QString moves = space < 0 ? QString() : text.mid(space);
  const QString white = moves.section(u'\t', 0, 0).trimmed();
  const QString black = moves.section(u'\t', 1).trimmed();
  painter->save();
  painter->setFont(item.font);
  painter->setPen(item.palette.color(item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
  const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
  painter->drawText(line, flags, number);
  painter->drawText(line.adjusted(whiteLeft, 0, 0, 0), flags, white);
  painter->drawText(line.adjusted(blackLeft, 0, 0, 0), flags, black);
  painter->restore();
}

}  // namespace quorvine
