// The resize handlers: the panels fill the window, the board stays square
// beside the side panel, the side panel stacks up from its bottom, the menu
// forms a centred column, and the chat follows its frames.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextDocument>

#include "kit/paint_box.h"
#include "kit/image_box.h"
#include "kit/move_list_view.h"
#include "shell/layout.h"
#include "kit/panel.h"
#include "kit/radio_group.h"
#include "shell/tform1.h"

namespace quorvine {
namespace {

// The game screen's chat lies beside the board in a strip at least this
// wide; in a narrower screen it shares the side panel with the move list,
// which keeps at least MoveListMinHeight.
constexpr int ChatStripMinWidth = 220;
constexpr int ChatGap = 4;
constexpr int MoveListMinHeight = 40;
// There the move list shows at least this many moves when the panel is high
// enough, and the chat its input and at least ChatMinLines lines above it,
// else a third of the room.
constexpr int MoveListWantedRows = 12;
constexpr int ChatMinLines = 3;
constexpr int ChatMinHeight = 80;
// The login's fields are at least this wide beside their captions.
constexpr int LoginFieldMinWidth = 120;

}  // namespace

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TForm1::FormResize() {
  Panel1->setGeometry(rect());
  PMenu->setGeometry(rect());
  // The lobby and the ladder cover the whole window wherever they are shown.
  if (POnline) POnline->setGeometry(rect());
  if (PZebrik) PZebrik->setGeometry(rect());
}

void TForm1::PlaceAfterTextChange() {
  PMenuResize();
  POnlineResize();
  PZebrikResize();
  PGMnuResize();
}

void TForm1::Panel1Resize() {
  // The side panel and the gauge are aligned to the right edge, inside the
  // panel's 1-pixel border.
  const int inner = Panel1->height() - 2;
  const int sideLeft = Panel1->width() - 1 - PGMnu->width();
  PGMnu->setGeometry(sideLeft, 1, PGMnu->width(), inner);
  CGauge1->setGeometry(sideLeft - 7, 1, 7, inner);
  const int side = std::max(0, BoardSide(Panel1->width(), Panel1->height(), PGMnu->width(), CGauge1->width()));
  PB->setGeometry(1, 1, side, side);
  PlaceGameChat();
}

void TForm1::PGMnuResize() {
  // An online game's clocks stand between the status line and the move list.
  const bool clocks = Session().Clock().Shown();
  const int clocksTop = LInf->y() + LInf->height();
  for (QLabel* clock : {LClockWhite, LClockBlack}) clock->setVisible(clocks);
  LClockWhite->setGeometry(1, clocksTop, PGMnu->width() - 2, ClockRowHeight);
  LClockBlack->setGeometry(1, clocksTop + ClockRowHeight + 1, PGMnu->width() - 2, ClockRowHeight);
  DrawGrid1->move(DrawGrid1->x(), clocks ? LClockBlack->y() + ClockRowHeight + 2 : clocksTop);
  TSidePanelSizes sizes;
  sizes.BRemisHeight = BRemis->height();
  sizes.BVzdatHeight = BVzdat->height();
  sizes.BNavratHeight = BNavrat->height();
  sizes.RGPostaveniHeight = RGPostaveni->height();
  sizes.GridTop = DrawGrid1->y();
  // An online game whose chat shares the side panel gives the list and the
  // chat the rows of the buttons it hides (take-back, back to the menu).
  const TSidePanelStack stack =
      ChatInSidePanel() ? OnlineSidePanelStack(PGMnu->height(), sizes) : SidePanelStack(PGMnu->height(), sizes);
  Button14->move(Button14->x(), stack.Button14Top);
  BRemis->move(BRemis->x(), stack.BRemisTop);
  BVzdat->move(BVzdat->x(), stack.BVzdatTop);
  BZavrit->move(BZavrit->x(), stack.BVzdatTop);
  BDT->move(BDT->x(), stack.BDTTop);
  BNavrat->move(BNavrat->x(), stack.BNavratTop);
  for (QWidget* label : {Label13, Label6, LPolicko}) label->move(label->x(), stack.LabelsTop);
  Button9->move(Button9->x(), stack.LabelsTop);
  RGPostaveni->move(RGPostaveni->x(), stack.RGPostaveniTop);
  DrawGrid1->resize(DrawGrid1->width(), stack.GridHeight);
  LBTrns->setGeometry(DrawGrid1->geometry());
  PlacePgnExport();
  PlaceGameChat();
}

int TForm1::ChatStripWidth() const {
  // Between the board (at 1, 1) and the gauge left of the side panel.
  const int side = std::max(0, BoardSide(Panel1->width(), Panel1->height(), PGMnu->width(), CGauge1->width()));
  const int stripLeft = 1 + side + ChatGap;
  return Panel1->width() - 1 - PGMnu->width() - CGauge1->width() - ChatGap - stripLeft;
}

bool TForm1::ChatInSidePanel() const {
  return Session().Place() == TOnlinePlace::Game && ChatStripWidth() < ChatStripMinWidth;
}

int TForm1::GameListHeight(int room) const {
  const int rows = 2 * LBTrns->frameWidth() + MoveListWantedRows * MoveListRowHeight(LBTrns->font());
  const int chat = std::max(ChatMinHeight, PChat2->height() + 2 * MChat->frameWidth() +
                                               2 * static_cast<int>(MChat->document()->documentMargin()) +
                                               ChatMinLines * QFontMetrics(MChat->font()).lineSpacing());
  // The chat's third of the room, or its least when the list needs more.
  const int listHeight = std::min(room - 2 - chat, std::max(rows, room - 2 - std::max(chat, room / 3)));
  return std::max(MoveListMinHeight, listHeight);
}

void TForm1::PlaceGameChat() {
  const int stripLeft = PB->x() + PB->width() + ChatGap;
  const int stripWidth = PGMnu->x() - CGauge1->width() - ChatGap - stripLeft;
  // At an online game's board, also when it has ended.
  const bool onlineGame = Session().Place() == TOnlinePlace::Game;
  QRect frame;
  if (stripWidth >= ChatStripMinWidth) {
    frame = QRect(stripLeft, PGMnu->y(), stripWidth, PGMnu->height());
    LBTrns->setGeometry(DrawGrid1->geometry());
  } else {
    // The move list gives the lower part of its place to the chat.
    const QRect list = DrawGrid1->geometry();
    const int listHeight = onlineGame ? GameListHeight(list.height()) : list.height();
    LBTrns->setGeometry(list.x(), list.y(), list.width(), listHeight);
    frame = QRect(PGMnu->mapTo(Panel1, QPoint(list.x(), list.y() + listHeight + 2)),
                  QSize(list.width(), list.height() - listHeight - 2));
  }
  Bevel1->setGeometry(frame);
  PlaceChat();
}

void TForm1::PlaceChat() {
  // At an online game's board (also a finished one) the chat lies in the
  // game screen's frame; anywhere else in the lobby's. It follows where
  // the player is, never which panel happens to be shown while a screen
  // changes.
  const QFrame* frame = Session().Place() == TOnlinePlace::Game ? Bevel1 : Bevel2;
  if (!PChat || !frame) return;
  PChat->setGeometry(QRect(frame->parentWidget()->mapTo(this, frame->pos()), frame->size()));
}

void TForm1::PMenuResize() {
  const int w = PMenu->width();
  Image1->setGeometry(PMenu->rect());
  const TMenuColumn column = MenuColumn(w, PMenu->height(), Button1->width(), Button1->height(), Image5->width());
  Button1->move(column.ButtonLeft, column.Button1Top);
  Button13->move(column.ButtonLeft, column.Button13Top);
  Button2->move(column.ButtonLeft, column.Button2Top);
  Button4->move(column.ButtonLeft, column.Button4Top);
  Button8->move(column.ButtonLeft, column.Button8Top);
  Label2->move((w - Label2->width()) / 2, column.Button1Top);
  LBGames->move(Label2->x(), Label2->y() + 16);
  // The side choice's labels stay centred over the kings and over their
  // number boxes at any width of the window.
  Label12->move(w / 2 - Label12->width() / 2, column.Button1Top);
  Image5->move(column.Image5Left, column.ImagesTop);
  Image7->move(column.Image7Left, column.ImagesTop);
  CSpinEdit1->move(column.Image5Left, column.SpinEdit1Top);
  CSpinEdit2->move(column.Image5Left, column.SpinEdit2Top);
  Label14->move(CSpinEdit1->x(), CSpinEdit1->y() - Label14->height());
  Label15->move(CSpinEdit2->x(), CSpinEdit2->y() - Label15->height());
  Verze->move(w - Verze->width(), Verze->y());
  Button16->move(Verze->x() - Button16->width() - 10, Button16->y());
  Button15->move(Button16->x(), Button15->y());
  PlaceLoginControls(column.Button1Top);
  PlaceOptions();
  PlaceCredits();
  PlaceMenuStep();
}

void TForm1::PlaceLoginControls(int top) {
  // The login takes the place of the menu's column, whose buttons are
  // hidden meanwhile. Label5 holds both captions, three line ends apart:
  // the name field stands by the first, the password field by the last.
  const QFontMetrics metrics(Label5->font());
  int labelWidth = 0;
  for (const QString& line : Label5->text().split(u'\n')) {
    labelWidth = std::max(labelWidth, metrics.horizontalAdvance(line));
  }
  const int left = (PMenu->width() - Button1->width()) / 2;
  const int width = std::max(Button1->width(), labelWidth + 6 + LoginFieldMinWidth);
  const int fieldLeft = left + labelWidth + 6;
  const int fieldHeight = EName->height();
  const int line = metrics.lineSpacing();
  EName->setGeometry(fieldLeft, top, left + width - fieldLeft, fieldHeight);
  EPass->setGeometry(fieldLeft, top + 3 * line, EName->width(), fieldHeight);
  Label5->setGeometry(left, top + (fieldHeight - line) / 2, labelWidth + 2, 4 * line + 2);
  Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const int boxWidth = std::max(EName->width(), CBNovyUcet->sizeHint().width());
  CBNovyUcet->setGeometry(fieldLeft, EPass->y() + fieldHeight + 6, boxWidth, CBNovyUcet->height());
  BPrihl->setGeometry(fieldLeft, CBNovyUcet->y() + CBNovyUcet->height() + 6, EName->width(), BPrihl->height());
}

void TForm1::PlaceCredits() {
  // Centred at the foot of the menu, in as many lines as the width needs.
  const int w = PMenu->width();
  const int width = std::max(0, std::min(QFontMetrics(Label3->font()).horizontalAdvance(Label3->text()) + 8, w - 16));
  Label3->setWordWrap(true);
  const QRect needed =
      QFontMetrics(Label3->font()).boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, Label3->text());
  const int height = needed.height() + 4;
  Label3->setGeometry((w - width) / 2, PMenu->height() - height - 8, width, height);
}

void TForm1::PChatResize() {
  PChat2->setGeometry(0, PChat->height() - 23, PChat->width(), 23);
  MChat->setGeometry(0, 0, PChat->width(), PChat->height() - 23);
}

void TForm1::PChat2Resize() {
  EChat->setGeometry(CBMistnost->x() + CBMistnost->width() + 2, 1, PChat2->width() - CBMistnost->width() - 4,
                     EChat->height());
}

void TForm1::POnlineEnter() { PlaceChat(); }

}  // namespace quorvine
