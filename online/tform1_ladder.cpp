// The ladder of players and a player's profile: the counters by colour, the
// rank and the piece picture earned by the number of games.
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "kit/image_box.h"
#include "kit/owner_drawn_list.h"
#include "kit/panel.h"
#include "kit/program_error.h"
#include "kit/shape.h"
#include "kit/string_grid.h"
#include "online/tform2.h"
#include "shell/text_fields.h"
#include "shell/tform1.h"

namespace quorvine {
namespace {

// What the rank label shows before the first profile, and for a name
// without an account.
constexpr const char* UnknownRank = ".......";

// A counter in a cell as a number; a cell that is no integer ends the
// operation, as a failed number conversion does. Sums of counters near the
// server's integer limit need 64 bits.
qint64 CellNumber(const TStringGrid& grid, int column, int row) {
  bool ok = false;
  const qint64 value = grid.Cell(column, row).trimmed().toLongLong(&ok);
  if (!ok) throw TProgramError(QStringLiteral("'%1' is not a valid integer value").arg(grid.Cell(column, row)));
  return value;
}

QString Number(qint64 value) { return QString::number(value); }

}  // namespace

void TForm1::Button10Click() {
  if (!ServerLink) return;
  QStringList lines;
  const bool any = ServerLink->LoadLadder(lines);
  LBZebrik->clear();
  LBZebrik->addItems(lines);
  if (!any) return;
  PZebrik->setGeometry(rect());
  PZebrik->show();
  PZebrik->raise();
  StringGrid1->Col = 3;
  StringGrid1->Row = 4;
}

void TForm1::Button11Click() { PZebrik->hide(); }

void TForm1::LBZebrikClick() {
  const QString line = LBZebrik->SelectedText();
  EHJm->setText(line.isEmpty() ? UserName : GetField(line, QStringLiteral("\t"), 1));
}

void TForm1::Button12Click() {
  if (!ServerLink) return;
  const QString name = EHJm->text();
  Image6->SetPicture(QImage());
  if (!ShowPlayerStats(*StringGrid1, name)) {
    // No such account: no figures, no rank and no picture of somebody else.
    for (int row = 1; row < 5; ++row) {
      for (int column = 1; column < 4; ++column) StringGrid1->SetCell(column, row, QString());
    }
    Lrank->setText(QLatin1String(UnknownRank));
    StringGrid1->SetCell(0, 0, name);
    return;
  }
  Lrank->setText(Number(ServerLink->GetLadderRank(name)));
  ShowPlayerIcon(*Image6, CellNumber(*StringGrid1, 3, 4), CellNumber(*StringGrid1, 2, 4),
                 CellNumber(*StringGrid1, 1, 4));
  StringGrid1->SetCell(0, 0, name);
}

bool TForm1::ShowPlayerStats(TStringGrid& grid, const QString& name) {
  std::array<QString, 5> counters;
  if (!ServerLink->ReadPlayerCounters(name, counters)) return false;
  grid.SetCell(1, 0, UiText(49));
  grid.SetCell(2, 0, UiText(50));
  grid.SetCell(3, 0, UiText(51));
  grid.SetCell(0, 1, UiText(52));
  grid.SetCell(0, 2, UiText(53));
  grid.SetCell(0, 3, UiText(54));
  grid.SetCell(0, 4, UiText(51));
  grid.SetCell(1, 3, QStringLiteral("---"));
  grid.SetCell(2, 3, QStringLiteral("---"));
  grid.SetCell(1, 1, counters[0]);
  grid.SetCell(2, 1, counters[1]);
  grid.SetCell(1, 2, counters[2]);
  grid.SetCell(2, 2, counters[3]);
  grid.SetCell(3, 3, counters[4]);
  grid.SetCell(1, 4, Number(CellNumber(grid, 1, 1) + CellNumber(grid, 1, 2)));
  grid.SetCell(2, 4, Number(CellNumber(grid, 2, 1) + CellNumber(grid, 2, 2)));
  grid.SetCell(3, 1, Number(CellNumber(grid, 1, 1) + CellNumber(grid, 2, 1)));
  grid.SetCell(3, 2, Number(CellNumber(grid, 1, 2) + CellNumber(grid, 2, 2)));
  grid.SetCell(3, 4, Number(CellNumber(grid, 3, 1) + CellNumber(grid, 3, 2) + CellNumber(grid, 3, 3)));
  return true;
}

void TForm1::ShowPlayerIcon(TImage& target, qint64 allGames, qint64 blackGames, qint64 whiteGames) {
  // Each test that holds overrides the ones before, whatever the order of
  // the limits; the bishop comes before the knight.
  constexpr std::array<int, 5> Kinds = {Bishop, Knight, Rook, Queen, King};
  int kind = Pawn;
  for (std::size_t i = 0; i < Kinds.size(); ++i) {
    if (allGames >= IconLimits[i]) kind = Kinds[i];
  }
  const int colour = blackGames > whiteGames ? Black : White;
  target.SetPicture(PiecePictures[static_cast<std::size_t>(colour * 6 + kind)].Original());
}

void TForm1::LBZebrikDrawItem(QPainter& painter, const QRect& rect, int index, bool selected) {
  const QPalette& colours = LBZebrik->palette();
  painter.fillRect(rect, selected ? colours.highlight() : colours.base());
  painter.setPen(selected ? colours.highlightedText().color() : colours.text().color());
  const QString line = LBZebrik->item(index)->text();
  const auto draw = [&](int x, const QString& text, int width) {
    painter.drawText(QRect(x, rect.top(), width, rect.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     text);
  };
  draw(rect.left(), GetField(line, QStringLiteral("\t"), 1), rect.width());
  const std::array<TShape*, 4> markers = {Shape3, Shape4, Shape5, Shape6};
  for (int i = 0; i < 4; ++i) {
    draw(markers[static_cast<std::size_t>(i)]->x() - LBZebrik->x(), GetField(line, QStringLiteral("\t"), i + 2),
         rect.width());
  }
  draw(LBZebrik->width() - 30, GetField(line, QStringLiteral("\t"), 6), rect.width());
}

void TForm1::StringGrid1DrawCell(QPainter& painter, int column, int row, const QRect& rect, bool fixed) {
  painter.fillRect(rect, fixed ? StringGrid1->FixedColor : StringGrid1->Color);
  painter.setPen(Qt::black);
  const QString text = StringGrid1->Cell(column, row);
  const QFontMetrics metrics = painter.fontMetrics();
  const int x = (rect.left() + rect.right() + 1) / 2 - metrics.horizontalAdvance(text) / 2;
  const int y = (rect.top() + rect.bottom() + 1) / 2 - metrics.height() / 2;
  painter.drawText(QRect(x, y, metrics.horizontalAdvance(text) + 1, metrics.height()),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

}  // namespace quorvine
