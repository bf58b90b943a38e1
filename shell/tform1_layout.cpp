// The resize handlers: the panels fill the window, the board stays square
// beside the side panel, the side panel stacks up from its bottom, the menu
// forms a centred column, and the chat follows its frames.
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

#include "kit/paint_box.h"
#include "kit/image_box.h"
#include "shell/layout.h"
#include "kit/panel.h"
#include "kit/radio_group.h"
#include "shell/tform1.h"

namespace quorvine {

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TForm1::FormResize() {
  Panel1->setGeometry(rect());
  PMenu->setGeometry(rect());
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
}

void TForm1::PGMnuResize() {
  TSidePanelSizes sizes;
  sizes.BRemisHeight = BRemis->height();
  sizes.BVzdatHeight = BVzdat->height();
  sizes.BNavratHeight = BNavrat->height();
  sizes.RGPostaveniHeight = RGPostaveni->height();
  sizes.GridTop = DrawGrid1->y();
  const TSidePanelStack stack = SidePanelStack(PGMnu->height(), sizes);
  Button14->move(Button14->x(), stack.Button14Top);
  BRemis->move(BRemis->x(), stack.BRemisTop);
  BVzdat->move(BVzdat->x(), stack.BVzdatTop);
  BDT->move(BDT->x(), stack.BDTTop);
  BNavrat->move(BNavrat->x(), stack.BNavratTop);
  for (QWidget* label : {Label13, Label6, LPolicko}) label->move(label->x(), stack.LabelsTop);
  Button9->move(Button9->x(), stack.LabelsTop);
  RGPostaveni->move(RGPostaveni->x(), stack.RGPostaveniTop);
  DrawGrid1->resize(DrawGrid1->width(), stack.GridHeight);
  LBTrns->setGeometry(DrawGrid1->geometry());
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
}

void TForm1::PChatResize() {
  PChat2->setGeometry(0, PChat->height() - 23, PChat->width(), 23);
  MChat->setGeometry(0, 0, PChat->width(), PChat->height() - 23);
}

void TForm1::PChat2Resize() {
  EChat->setGeometry(CBMistnost->x() + CBMistnost->width() + 2, 1, PChat2->width() - CBMistnost->width() - 4,
                     EChat->height());
}

void TForm1::POnlineEnter() { PChat->setGeometry(Bevel2->geometry()); }

}  // namespace quorvine
