// The move list's look: each line ("12  Jf3<TAB>e5") drawn in three
// columns, the number, white's move and black's move after the TAB.
#pragma once

#include <QFont>
#include <QStyledItemDelegate>

namespace quorvine {

// Pixels between the move list's tab stops: 40 dialog units of font. A
// dialog unit is a quarter of the font's average character width, the
// mean width of the 52 letters A..Z and a..z, rounded to whole pixels.
int MoveListTabStop(const QFont& font);

// The height of one line of the move list in font.
int MoveListRowHeight(const QFont& font);

// Space left of each line's text.
inline constexpr int MoveListIndent = 4;

class TMoveListDelegate : public QStyledItemDelegate {
 public:
  explicit TMoveListDelegate(QObject* parent);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace quorvine
