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
#include "online/shown_text.h"
#include "online/tform2.h"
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

// A ladder line's six fields: the name and the five counters. The counters
// are the last five fields, so a name that holds a tab stays whole.
QStringList LadderFields(const QString& line) {
  QStringList fields = line.split(u'\t');
  if (line.endsWith(u'\t')) fields.removeLast();
  while (fields.size() < 6) fields.append(QString());
  const QStringList counters = fields.mid(fields.size() - 5);
  return QStringList{fields.mid(0, fields.size() - 5).join(u'\t')} + counters;
}

}  // namespace

void TForm1::Button10Click() {
  if (!ServerLink) return;
  QStringList lines;
  const bool any = ServerLink->LoadLadder(lines);
  // Each item stands for its fields, which clicking and drawing read.
  QList<TListItem> items;
  for (const QString& line : lines) items.append({line, LadderFields(line)});
  LBZebrik->clear();
  LBZebrik->Refill(items);
  if (!any) return;
  PZebrik->setGeometry(rect());
  PZebrik->show();
  PZebrik->raise();
  StringGrid1->Col = 3;
  StringGrid1->Row = 4;
}

void TForm1::Button11Click() { PZebrik->hide(); }

void TForm1::LBZebrikClick() {
  const QVariant fields = LBZebrik->SelectedValue();
  EHJm->setText(fields.isValid() ? fields.toStringList().value(0) : UserName);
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
  const QStringList fields = LBZebrik->ValueOf(index).toStringList();
  // The counters stand centred under their marker squares, the draws under
  // their head; the name is cut short before the first counter.
  const int origin = LBZebrik->viewport()->mapTo(PZebrik, QPoint(0, 0)).x();
  const int number = Shape4->geometry().center().x() - Shape3->geometry().center().x();
  const auto draw = [&](int centre, const QString& text) {
    painter.drawText(QRect(centre - origin - number / 2, rect.top(), number, rect.height()),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, VisibleText(text));
  };
  const int nameWidth = Shape3->geometry().center().x() - number / 2 - origin - 4;
  const QString name = painter.fontMetrics().elidedText(IsolatedText(fields.value(0)), Qt::ElideRight, nameWidth - 2);
  painter.drawText(QRect(rect.left() + 2, rect.top(), nameWidth - 2, rect.height()),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, name);
  const std::array<TShape*, 4> markers = {Shape3, Shape4, Shape5, Shape6};
  for (int i = 0; i < 4; ++i) draw(markers[static_cast<std::size_t>(i)]->geometry().center().x(), fields.value(i + 1));
  draw(LadderHeads[3]->geometry().center().x(), fields.value(5));
}

void TForm1::StringGrid1DrawCell(QPainter& painter, int column, int row, const QRect& rect, bool fixed) {
  painter.fillRect(rect, fixed ? StringGrid1->FixedColor : StringGrid1->Color);
  painter.setPen(Qt::black);
  const QString text = VisibleText(StringGrid1->Cell(column, row));
  const QFontMetrics metrics = painter.fontMetrics();
  const int x = (rect.left() + rect.right() + 1) / 2 - metrics.horizontalAdvance(text) / 2;
  const int y = (rect.top() + rect.bottom() + 1) / 2 - metrics.height() / 2;
  painter.drawText(QRect(x, y, metrics.horizontalAdvance(text) + 1, metrics.height()),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

}  // namespace quorvine
