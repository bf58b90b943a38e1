// A grid of text cells of one size, with fixed (heading) rows and columns
// first and a one-pixel line between cells; its owner paints each cell
// through a callback. No scroll bars, no border.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace quorvine {

class TStringGrid : public QWidget {
 public:
  TStringGrid(QWidget* parent, int columns, int rows, int fixedColumns, int fixedRows);

  const int ColCount;
  const int RowCount;
  const int FixedCols;
  const int FixedRows;
  int DefaultColWidth = 64;
  std::vector<int> ColWidths;  // widths of the first columns; DefaultColWidth for the rest
  int DefaultRowHeight = 24;
  int GridLineWidth = 1;
  QColor Color = Qt::white;           // background of the other cells
  QColor FixedColor = Qt::lightGray;  // background of the fixed cells
  int Col = 0;                        // the current cell
  int Row = 0;

  QString Cell(int column, int row) const;
  void SetCell(int column, int row, const QString& text);
  // The cell's rectangle in the grid's coordinates.
  QRect CellRect(int column, int row) const;
  bool IsFixed(int column, int row) const { return column < FixedCols || row < FixedRows; }

  // Paints cell (column, row) into rect; without it the text is drawn at the
  // cell's top left.
  std::function<void(QPainter& painter, int column, int row, const QRect& rect, bool fixed)> OnDrawCell;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<QString> Cells;  // row by row
};

}  // namespace quorvine
