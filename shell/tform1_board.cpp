// The board view: the squares in the user's colours, the coordinates, the
// highlight, the check frame, the pieces and the slide of a moved piece,
// painted into the off-screen picture and copied to the paint box.
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include "game/board_geometry.h"
#include "kit/paint_box.h"
#include "kit/dialogs.h"
#include "kit/panel.h"
#include "kit/program_error.h"
#include "kit/radio_group.h"
#include "kit/shape.h"
#include "shell/tform1.h"
#include "shell/ui_text_slots.h"

namespace quorvine {
namespace {

// Writes a coordinate into its cell: the letter sits 2 pixels above the
// middle of the strip, the digit in the middle of its cell.
void DrawCoordinate(QPainter& painter, const QRect& cell, const QString& text, int raise) {
  const QFontMetrics metrics(painter.font());
  const int x = (cell.left() + cell.left() + cell.width() - metrics.horizontalAdvance(text)) / 2;
  const int top = (cell.top() + cell.top() + cell.height() - metrics.height()) / 2 - raise;
  painter.drawText(x, top + metrics.ascent(), text);
}

}  // namespace

bool TForm1::Turned() const { return BoardTurned(RGPostaveni->ItemIndex(), ShownBoard().SideToMove); }

QPoint TForm1::SquareOrigin(int square) const { return SquareOriginOn(square, PB->width(), Turned()); }

int TForm1::SquareAt(int x, int y) const { return SquareAtOn(x, y, PB->width(), Turned()); }

void TForm1::Chess1Paint() {
  if (!RenderBoard()) return;
  PB->update();
}

void TForm1::PBPaint(QPainter& painter) {
  // Every paint event draws the whole board afresh, as a direct repaint does.
  if (!RenderBoard()) return;
  painter.drawImage(0, 0, BoardBitmap);
}

QString TForm1::ResultLine() const {
  // The winner, or the caption of the draw button.
  if (!ShownResult || *ShownResult == TPgnResult::Unfinished) return QString();
  if (*ShownResult == TPgnResult::Draw) return UiText(DrawCaptionSlot);
  return UiText(WinnerLeadSlot) + UiText(*ShownResult == TPgnResult::WhiteWins ? WhiteSideSlot : BlackSideSlot);
}

bool TForm1::RenderBoard() {
  if (PB->width() < 5 || PB->height() < 5) return false;
  DrawBoard(CDBila.Color, CDCerna.Color);
  DrawPieces();
  DrawMoveMarks();
  // A language file that lacks the texts of the status line leaves the line
  // as it was: painting goes on without a message on every frame.
  try {
    const TCBoard& shown = ShownBoard();
    if (Game().ComputerThinking()) {
      LInf->setText(UiText(ComputerThinkingSlot));
    } else if (Game().GameOver() && ShownResult) {
      LInf->setText(ResultLine());
    } else {
      const QString side = UiText(shown.SideToMove == 0 ? WhiteSideSlot : BlackSideSlot);
      LInf->setText(UiText(MoveNumberLeadSlot) + QString::number(shown.GamePly / 2 + 1) + UiText(SideToMoveLeadSlot) +
                    side);
    }
  } catch (const TProgramError&) {
  }
  return true;
}

void TForm1::DrawBoard(const QColor& light, const QColor& dark) {
  const int w = PB->width();
  const int side = w - CoordinateStrip;
  if (BoardBitmap.size() != PB->size()) BoardBitmap = QImage(PB->size(), QImage::Format_RGB32);
  const QColor background = Panel1->palette().color(QPalette::Window);
  BoardBitmap.fill(background);
  QPainter painter(&BoardBitmap);
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      const QRect square(QPoint(side * i / 8, side * j / 8), QPoint(side * (i + 1) / 8 - 1, side * (j + 1) / 8 - 1));
      painter.fillRect(square, (i + j) % 2 == 0 ? light : dark);
    }
  }
  const int s = side / 8;
  const int highlighted = Game().SelectedSquare() != -1 ? Game().SelectedSquare() : Game().LastTo();
  if (highlighted >= 0 && highlighted < 64) {
    const QPoint corner = SquareOrigin(highlighted);
    painter.setPen(QPen(CDSel.Color, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    for (int k = 0; k <= 4 && s - 16 * k > 2; ++k) {
      painter.drawRect(QRectF(corner.x() + 8 * k + 1, corner.y() + 8 * k + 1, s - 16 * k - 2, s - 16 * k - 2));
    }
  }
  // The coordinates' size in pixels, as 12 points are on a screen of 96
  // dots an inch: on a screen of any other density the letters still fit
  // their strip, clear of the squares and of the check frame.
  QFont font = painter.font();
  font.setPixelSize(CoordinateFontPixels);
  painter.setFont(font);
  painter.setPen(QColor(0, 128, 0));
  for (int square = 0; square < 64; square += 9) {
    const QPoint corner = SquareOrigin(square);
    const QRect letterCell(QPoint(corner.x(), side), QPoint(corner.x() + s - 1, w - 1));
    const QRect digitCell(QPoint(side, corner.y()), QPoint(w - 1, corner.y() + s - 1));
    painter.fillRect(letterCell, background);
    painter.fillRect(digitCell, background);
    DrawCoordinate(painter, letterCell, QString(QChar(u'A' + square % 8)), 2);
    DrawCoordinate(painter, digitCell, QString::number(8 - square / 8), 0);
  }
  const TCBoard& shown = ShownBoard();
  if (shown.IsInCheck(shown.SideToMove)) {
    painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(QPointF(3, 3), QPointF(w - 3, PB->height() - 3)));
  }
}

void TForm1::DrawPieces() {
  const double squareSide = (PB->width() - CoordinateStrip) * 0.125;
  QPainter painter(&BoardBitmap);
  const double t = std::min(1.0, static_cast<std::uint32_t>(TickCount() - AnimStart) * 0.001);
  const TCBoard& shown = ShownBoard();
  for (int square = 0; square < 64; ++square) {
    const int piece = shown.SquarePiece[square];
    if (piece >= 6) continue;
    const int picture = 6 * (shown.SquareColor[square] != 0) + piece;
    QPoint corner = SquareOrigin(square);
    if (square == Game().LastTo() && Game().LastFrom() >= 0 && Game().LastFrom() < 64) {
      const QPoint from = SquareOrigin(Game().LastFrom());
      corner = QPoint(static_cast<int>((corner.x() - from.x()) * t + from.x()),
                      static_cast<int>((corner.y() - from.y()) * t + from.y()));
    }
    const int right = static_cast<int>(corner.x() + squareSide);
    const int bottom = static_cast<int>(corner.y() + squareSide);
    const QSize size(right - corner.x(), bottom - corner.y());
    if (size.isEmpty()) continue;
    painter.drawImage(corner, PiecePictures[picture].ScaledTo(size));
  }
}

void TForm1::DrawMoveMarks() {
  if (!CBTahy->isChecked()) return;
  const std::uint64_t targets = Game().PickedTargets();
  if (targets == 0) return;
  const double side = (PB->width() - CoordinateStrip) * 0.125;
  QPainter painter(&BoardBitmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // The highlight's colour, edged darker so that a mark shows on squares
  // of any colour.
  const QColor edge = CDSel.Color.darker(250);
  const double edgeWidth = std::max(1.0, side / 40);
  for (int square = 0; square < 64; ++square) {
    if ((targets >> square & 1) == 0) continue;
    const QPointF centre = QPointF(SquareOrigin(square)) + QPointF(side / 2, side / 2);
    if (Game().Board().SquarePiece[square] == NoPiece) {
      painter.setPen(QPen(edge, edgeWidth));
      painter.setBrush(CDSel.Color);
      painter.drawEllipse(centre, side * 0.17, side * 0.17);
    } else {
      // A ring near the square's edge, around the piece it would take.
      const double ring = side * 0.08;
      const double radius = side / 2 - ring / 2 - edgeWidth;
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(edge, ring + 2 * edgeWidth));
      painter.drawEllipse(centre, radius, radius);
      painter.setPen(QPen(CDSel.Color, ring));
      painter.drawEllipse(centre, radius, radius);
    }
  }
}

void TForm1::AnimTimer() {
  Chess1Paint();
  if (static_cast<std::int32_t>(TickCount() - (AnimStart + 1000)) > 0) EndSlide();
}

void TForm1::StopSlide() {
  // From now on the slide's second is over: the piece stands on its square.
  AnimStart = TickCount() - 1001;
  Anim->stop();
}

void TForm1::EndSlide() {
  StopSlide();
  CompleteMove();
}

void TForm1::RGPostaveniClick() {
  OrientationByOption = false;
  Chess1Paint();
}

void TForm1::Shape1MouseDown() {
  if (const auto color = UserDialogs().ChooseColor(this, CDBila.Color)) {
    CDBila.Color = *color;
    Shape1->SetBrushColor(*color);
  }
}

void TForm1::Shape2MouseDown() {
  if (const auto color = UserDialogs().ChooseColor(this, CDCerna.Color)) {
    CDCerna.Color = *color;
    Shape2->SetBrushColor(*color);
  }
}

void TForm1::Shape7MouseDown() {
  if (const auto color = UserDialogs().ChooseColor(this, CDSel.Color)) {
    CDSel.Color = *color;
    Shape7->SetBrushColor(*color);
  }
}

void TForm1::Panel1MouseMove(QPoint inPaintBox) {
  const int x = inPaintBox.x();
  const int y = inPaintBox.y();
  if (x < 0 || x > PB->width() || y < 0 || y > PB->height()) return;
  // On the coordinate strips the pointer names no square.
  const int square = SquareAt(x, y);
  LPolicko->setText(square < 0 ? QString() : SquareLabelText(square));
}

}  // namespace quorvine
