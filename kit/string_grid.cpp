/*
 * Keeps the cell texts in one row-major vector and places each cell by the column widths, plus one
 * grid line per column or row before it. Painting walks every cell and hands it to OnDrawCell, or
 * fills it and writes its text itself.
 */
#include "kit/string_grid.h"

#include <QPainter>

#include "kit/guarded_application.h"

namespace quorvine {

TStringGrid::TStringGrid(QWidget* parent, int columns, int rows, int fixedColumns, int fixedRows)
    : QWidget(parent),
      ColCount(columns),
      RowCount(rows),
      FixedCols(fixedColumns),
      FixedRows(fixedRows),
      Cells(static_cast<std::size_t>(columns * rows)) {}

QString TStringGrid::Cell(int column, int row) const {
  if (column < 0 || column >= ColCount || row < 0 || row >= RowCount) return {};
  // Row-major: with 5 columns, cell (2, 3) is element 3*5+2 = 17.
  return Cells[static_cast<std::size_t>(row * ColCount + column)];
}

void TStringGrid::SetCell(int column, int row, const QString& text) {
  if (column < 0 || column >= ColCount || row < 0 || row >= RowCount) return;
  Cells[static_cast<std::size_t>(row * ColCount + column)] = text;
  update(CellRect(column, row));
}

QRect TStringGrid::CellRect(int column, int row) const {
  const auto width = [this](int c) {
    return c < static_cast<int>(ColWidths.size()) ? ColWidths[static_cast<std::size_t>(c)] : DefaultColWidth;
  };
  int left = 0;
  // With ColWidths {30}, DefaultColWidth 64 and GridLineWidth 1, column 2 starts at 31+65 = 96.
  for (int c = 0; c < column; ++c) left += width(c) + GridLineWidth;
  return {left, row * (DefaultRowHeight + GridLineWidth), width(column), DefaultRowHeight};
}

void TStringGrid::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The gaps between cells keep this window colour, which is what draws the grid lines.
  painter.fillRect(rect(), palette().window());
  for (int row = 0; row < RowCount; ++row) {
    for (int column = 0; column < ColCount; ++column) {
      const QRect place = CellRect(column, row);
      painter.save();
      // The clip keeps each cell's drawing inside its rectangle, and save and restore undo
      // whatever the callback changes on the painter.
      painter.setClipRect(place);
      if (OnDrawCell) {
        TGuardedApplication::Run([&] { OnDrawCell(painter, column, row, place, IsFixed(column, row)); });
      } else {
        painter.fillRect(place, IsFixed(column, row) ? FixedColor : Color);
        painter.drawText(place, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Cell(column, row));
      }
      painter.restore();
    }
  }
}

}  // namespace quorvine
