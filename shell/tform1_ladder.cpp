// The ladder of players and a player's profile: the counters by colour, the
// rank and the piece picture earned by the number of games.
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>

#include "kit/dialogs.h"
#include "kit/image_box.h"
#include "kit/owner_drawn_list.h"
#include "kit/panel.h"
#include "kit/program_error.h"
#include "kit/shape.h"
#include "kit/string_grid.h"
#include "online/ranking_order.h"
#include "online/shown_text.h"
#include "shell/tform2.h"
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
  // Without a usable order there is no sort key, and no statement is run.
  const std::string order = Utf8(Session().RankingOrder());
  TReply<std::vector<TLadderRow>> ladder;
  if (IsArithmeticOrder(order)) ladder = Online().Ladder(order);
  const bool any = ladder.Answered() && !ladder.Value.empty();
  // Each item stands for its fields (the name and five counters, each
  // followed by a tab in its text), which clicking and drawing read.
  QList<TListItem> items;
  for (const TLadderRow& row : ladder.Value) {
    QStringList fields{QString::fromStdString(row.Name)};
    for (const std::string& counter : row.Counters) fields.append(QString::fromStdString(counter));
    items.append({fields.join(u'\t') + u'\t', fields});
  }
  LBZebrik->clear();
  LBZebrik->Refill(items);
  if (!any) return;
  // A server without a referee counts what the players tell it.
  const TReply<bool> refereed = Online().Refereed();
  LPlayersWord->setVisible(refereed.Answered() && !refereed.Value);
  PZebrikResize();
  PZebrik->setGeometry(rect());
  PZebrik->show();
  PZebrik->raise();
  StringGrid1->Col = 3;
  StringGrid1->Row = 4;
}

void TForm1::Button11Click() { PZebrik->hide(); }

void TForm1::LBZebrikClick() {
  const QVariant fields = LBZebrik->SelectedValue();
  EHJm->setText(fields.isValid() ? fields.toStringList().value(0) : Session().UserName());
}

void TForm1::Button12Click() {
  if (!ServerLink) return;
  const QString name = EHJm->text();
  const TReply<std::optional<std::array<std::string, 5>>> read = Online().Counters(Utf8(name));
  // Without an answer nothing is known: the profile shown stays.
  if (!read.Answered()) return;
  Image6->SetPicture(QImage());
  if (!read.Value) return ShowNoProfile(name);
  ShowPlayerStats(*StringGrid1, *read.Value);
  const std::string order = Utf8(Session().RankingOrder());
  TReply<std::optional<std::int64_t>> rank;
  if (IsArithmeticOrder(order)) rank = Online().Rank(Utf8(name), order);
  Lrank->setText(Number(rank.Value.value_or(-1)));
  ShowPlayerIcon(*Image6, CellNumber(*StringGrid1, 3, 4), CellNumber(*StringGrid1, 2, 4),
                 CellNumber(*StringGrid1, 1, 4));
  StringGrid1->SetCell(0, 0, name);
}

void TForm1::ShowNoProfile(const QString& name) {
  // No figures, no rank and no picture of somebody else beside the name.
  for (int row = 1; row < 5; ++row) {
    for (int column = 1; column < 4; ++column) StringGrid1->SetCell(column, row, QString());
  }
  Lrank->setText(QLatin1String(UnknownRank));
  StringGrid1->SetCell(0, 0, name);
  UserDialogs().MessageBox(this, TMessageKind::Information, QString(), UiText(NoSuchPlayerSlot).arg(VisibleText(name)));
}

void TForm1::ShowPlayerStats(TStringGrid& grid, const std::array<std::string, 5>& read) {
  std::array<QString, 5> counters;
  for (std::size_t i = 0; i < counters.size(); ++i) counters[i] = QString::fromStdString(read[i]);
  ShowProfileCaptions(grid);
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
}

void TForm1::ShowProfileCaptions(TStringGrid& grid) {
  grid.SetCell(1, 0, UiText(ProfileWhiteSlot));
  grid.SetCell(2, 0, UiText(ProfileBlackSlot));
  grid.SetCell(3, 0, UiText(ProfileTotalSlot));
  grid.SetCell(0, 1, UiText(ProfileWinsSlot));
  grid.SetCell(0, 2, UiText(ProfileLossesSlot));
  grid.SetCell(0, 3, UiText(ProfileDrawsSlot));
  grid.SetCell(0, 4, UiText(ProfileTotalSlot));
}

void TForm1::ShowPlayerIcon(TImage& target, qint64 allGames, qint64 blackGames, qint64 whiteGames) {
  // Each test that holds overrides the ones before, whatever the order of
  // the limits; the bishop comes before the knight.
  constexpr std::array<int, 5> Kinds = {Bishop, Knight, Rook, Queen, King};
  int kind = Pawn;
  for (std::size_t i = 0; i < Kinds.size(); ++i) {
    if (allGames >= Session().IconLimits()[i]) kind = Kinds[i];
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
  const QFontMetrics metrics = painter.fontMetrics();
  // A text wider than its cell (a long name over the profile) is cut short
  // with an ellipsis, and nothing is drawn beyond the cell.
  const QString text =
      metrics.elidedText(VisibleText(StringGrid1->Cell(column, row)), Qt::ElideRight, std::max(0, rect.width() - 4));
  const int x = (rect.left() + rect.right() + 1) / 2 - metrics.horizontalAdvance(text) / 2;
  const int y = (rect.top() + rect.bottom() + 1) / 2 - metrics.height() / 2;
  painter.save();
  painter.setClipRect(rect);
  painter.drawText(QRect(x, y, metrics.horizontalAdvance(text) + 1, metrics.height()),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  painter.restore();
}

}  // namespace quorvine
