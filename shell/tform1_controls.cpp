// The controls of the menu and of the game screen, with their built-in
// (Czech) captions and their places on a form of 809 by 644 pixels; the
// resize handlers move the ones that follow the window's size.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include "kit/move_list_view.h"
#include "kit/paint_box.h"
#include "kit/controls.h"
#include "kit/image_box.h"
#include "kit/panel.h"
#include "kit/radio_group.h"
#include "kit/shape.h"
#include "shell/tform1.h"

namespace quorvine {
namespace {

const char* const MenuStyle = R"(
  QLabel, QCheckBox { color: #f3ead8; background: transparent; }
  QPushButton {
    color: #f7efdf; background-color: rgba(28, 22, 16, 205);
    border: 1px solid #b08d57; border-radius: 5px; padding: 2px 10px;
    font-weight: 600;
  }
  QPushButton:hover { background-color: rgba(92, 66, 34, 225); border-color: #e2c07d; }
  QPushButton:pressed { background-color: rgba(150, 110, 56, 235); }
  QListWidget, QLineEdit {
    color: #1d1a16; background: #f6f0e4; border: 1px solid #b08d57; border-radius: 3px;
  }
  QListWidget::item { padding: 3px 4px; }
  QListWidget::item:selected { background: #b08d57; color: #ffffff; }
  QCheckBox::indicator {
    width: 13px; height: 13px; border: 1px solid #b08d57; border-radius: 2px; background: #f6f0e4;
  }
  QCheckBox::indicator:checked { image: url(%1); }
)";

}  // namespace

// Builds the menu panel. Image1 is created first and covers the whole 809 by 644 form: Qt stacks
// later siblings above earlier ones, so every control made after it stands on the picture. Many
// controls start hidden, and the handlers show them when their step comes.
void TForm1::CreateMenu() {
  PMenu = new TPanel(this);
  PMenu->setObjectName(QStringLiteral("PMenu"));
  // arg fills the style sheet's only placeholder, %1, with the check mark picture used by the
  // checked indicator.
  PMenu->setStyleSheet(QString::fromLatin1(MenuStyle).arg(QString::fromLatin1(CheckMarkPicture)));
  // The dark ground goes into the palette's Window role, since the style sheet's rules only name
  // child control types and never the panel itself.
  QPalette background = PMenu->palette();
  background.setColor(QPalette::Window, QColor(24, 20, 17));
  PMenu->setPalette(background);
  Image1 = new TImage(PMenu, true);
  Image1->setGeometry(0, 0, 809, 644);

  CBJazyk = new QComboBox(PMenu);
  // Editable with NoInsert: a typed name is not added as a new item on Enter. The edit text is set
  // even though the box has no items yet.
  CBJazyk->setEditable(true);
  CBJazyk->setInsertPolicy(QComboBox::NoInsert);
  CBJazyk->setGeometry(8, 8, 150, 26);
  CBJazyk->setEditText(QStringLiteral("Česky"));
  Label4 = MakeLabel(PMenu, QStringLiteral("Vlastní barva polí:"), QRect(8, 42, 180, 18));
  Shape1 = new TShape(PMenu, false);
  Shape1->setGeometry(8, 62, 28, 28);
  // The three swatches start from the stored colours. The MouseDown handlers change the colour and
  // the brush together, so the two stay equal.
  Shape1->SetBrushColor(CDBila.Color);
  Shape2 = new TShape(PMenu, false);
  Shape2->setGeometry(42, 62, 28, 28);
  Shape2->SetBrushColor(CDCerna.Color);
  Shape7 = new TShape(PMenu, true);
  Shape7->setGeometry(76, 62, 28, 28);
  Shape7->SetBrushColor(CDSel.Color);
  CBAnimate = new QCheckBox(QStringLiteral("Animate"), PMenu);
  CBAnimate->setGeometry(8, 96, 150, 22);
  CBAnimate->setChecked(true);
  CreateOptions();

  CreateMenuButtons();
  CreateSideChoice();
  CreateLoginControls();

  ComboBox1 = new QComboBox(PMenu);
  ComboBox1->addItems({QStringLiteral("Standard"), QStringLiteral("Destroyer")});
  ComboBox1->setGeometry(8, 600, 120, 24);
  ComboBox1->hide();

  Label3 = MakeLabel(PMenu, QStringLiteral("Quorvine 3.0.0 – vytvořil tým Dravonel"), QRect(168, 46, 564, 31));
  QFont credits(QStringLiteral("Palatino Linotype"));
  credits.setPixelSize(23);
  credits.setBold(true);
  Label3->setFont(credits);
  Label3->setStyleSheet(QStringLiteral("color: yellow; background: transparent;"));
  Label3->hide();
}

// The five main buttons form a column at x 293, 40 pixels apart (top edges 188, 228, 268, 308,
// 348). Button1 starts hidden, and LeaveOnlineSession later sets its visibility from
// ShowOnlineButton.
void TForm1::CreateMenuButtons() {
  Button1 = MakeButton(PMenu, QStringLiteral("Internetová hra"), QRect(293, 188, 222, 28));
  Button13 = MakeButton(PMenu, QStringLiteral("Hra s počítačem"), QRect(293, 228, 222, 28));
  Button2 = MakeButton(PMenu, QStringLiteral("Dva hráči"), QRect(293, 268, 222, 28));
  Button4 = MakeButton(PMenu, QStringLiteral("Přehrát hru"), QRect(293, 308, 222, 28));
  Button8 = MakeButton(PMenu, QStringLiteral("Pravidla"), QRect(293, 348, 222, 28));
  // Button8's events pass through this form's eventFilter before reaching the button.
  Button8->installEventFilter(this);
  Button1->hide();
  Verze = MakeLabel(PMenu, QStringLiteral("3.0.0"), QRect(765, 62, 40, 18));
  Verze->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Button15 = MakeButton(PMenu, QStringLiteral("Webové stránky"), QRect(565, 3, 190, 25));
  Button16 = MakeButton(PMenu, QStringLiteral("Stáhnout novou verzi"), QRect(565, 32, 190, 25));

  // The saved games list, its caption and the empty-list notice share the buttons' column from y
  // 188, so they take the buttons' place when shown. The list runs from 204 down to 504, and BZpet
  // sits below it at 512.
  Label2 = MakeLabel(PMenu, QStringLiteral("Vyberte záznam hry:"), QRect(293, 188, 222, 16));
  Label2->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  LBGames = new QListWidget(PMenu);
  LBGames->setGeometry(293, 204, 222, 300);
  // The text the language gives, on a ground of the buttons' colour: it
  // stands on the menu's picture.
  LNoSavedGames = MakeLabel(PMenu, QString(), QRect(293, 188, 222, 60));
  LNoSavedGames->setWordWrap(true);
  LNoSavedGames->setAlignment(Qt::AlignCenter);
  LNoSavedGames->setStyleSheet(
      QStringLiteral("QLabel { color: #f7efdf; background-color: rgba(28, 22, 16, 205);"
                     " border: 1px solid #b08d57; border-radius: 5px; padding: 6px; }"));
  BZpet = MakeButton(PMenu, QStringLiteral("Návrat do menu"), QRect(293, 512, 222, 28));
  for (QWidget* control : std::initializer_list<QWidget*>{Label2, LBGames, LNoSavedGames, BZpet}) control->hide();
}

// The two side pictures are 105 pixels each and touch: 299 + 105 = 404, so together they span the
// same 210 pixels as the spin boxes. Each caption sits directly above its spin box (352 above 370,
// 394 above 412).
void TForm1::CreateSideChoice() {
  Label12 = MakeLabel(PMenu, QStringLiteral("Vyberte svoji stranu"), QRect(293, 188, 222, 18));
  Label12->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  Image5 = new TImage(PMenu, false);
  Image5->setGeometry(299, 201, 105, 105);
  Image7 = new TImage(PMenu, false);
  Image7->setGeometry(404, 201, 105, 105);
  Image5->setCursor(Qt::PointingHandCursor);
  Image7->setCursor(Qt::PointingHandCursor);
  CSpinEdit1 = new QSpinBox(PMenu);
  // The depth ranges from 1 to 32 and starts at 5.
  CSpinEdit1->setRange(1, 32);
  CSpinEdit1->setValue(5);
  CSpinEdit1->setGeometry(299, 370, 210, 24);
  CSpinEdit2 = new QSpinBox(PMenu);
  // The seconds per move range from 0 to 999999 and start at 60.
  CSpinEdit2->setRange(0, 999999);
  CSpinEdit2->setValue(60);
  CSpinEdit2->setGeometry(299, 412, 210, 24);
  Label14 = MakeLabel(PMenu, QStringLiteral("Hloubka propočtu:"), QRect(299, 352, 210, 18));
  Label15 = MakeLabel(PMenu, QStringLiteral("Čas na tah (s):"), QRect(299, 394, 210, 18));
  for (QWidget* control :
       std::initializer_list<QWidget*>{Label12, Image5, Image7, CSpinEdit1, CSpinEdit2, Label14, Label15}) {
    control->hide();
  }
}

// Label5's caption has two blank lines between its rows, so "Heslo:" drops toward EPass at y 466
// while "Jméno:" stays level with EName at 420. BPrihlClick hides this whole group after a login.
void TForm1::CreateLoginControls() {
  Label5 = MakeLabel(PMenu, QStringLiteral("Jméno:\n\n\nHeslo:"), QRect(560, 420, 60, 70));
  EName = new QLineEdit(PMenu);
  EName->setGeometry(620, 420, 150, 24);
  // The field takes at most 20 characters.
  EName->setMaxLength(20);
  EPass = new QLineEdit(PMenu);
  EPass->setEchoMode(QLineEdit::Password);
  // The field takes at most 15 characters.
  EPass->setMaxLength(15);
  // Every character shown as '#'. The line reads its mask character only
  // when its style changes, which polishing alone does not announce.
  EPass->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 35; }"));
  EPass->ensurePolished();
  QEvent styleChange(QEvent::StyleChange);
  QCoreApplication::sendEvent(EPass, &styleChange);
  EPass->setGeometry(620, 466, 150, 24);
  CBNovyUcet = new QCheckBox(QStringLiteral("Založit nový účet"), PMenu);
  CBNovyUcet->setGeometry(620, 496, 170, 22);
  BPrihl = MakeButton(PMenu, QStringLiteral("Přihlásit"), QRect(620, 522, 150, 26));
  for (QWidget* control : std::initializer_list<QWidget*>{Label5, EName, EPass, CBNovyUcet, BPrihl}) control->hide();
}

// Mouse tracking lets pointer moves with no button pressed reach Panel1MouseMove, which names the
// square under the pointer. The side panel spans x 647 to 807 and y 1 to 642, so it ends inside
// the 809 by 644 form.
void TForm1::CreateGameScreen() {
  Panel1 = new TPanel(this, true);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setMouseTracking(true);
  PB = new TPaintBox(Panel1);
  PB->move(1, 1);
  CGauge1 = new QProgressBar(Panel1);
  CGauge1->setOrientation(Qt::Vertical);
  CGauge1->hide();
  PGMnu = new TPanel(Panel1);
  PGMnu->setObjectName(QStringLiteral("PGMnu"));
  PGMnu->setGeometry(647, 1, 161, 642);
  QFont small = PGMnu->font();
  // The small pixel size is inherited by the side panel's children. LBTrns and LPolicko start from
  // that inherited font and only add bold.
  small.setPixelSize(SidePanelFontPixels);
  PGMnu->setFont(small);
  CreateSidePanel();
  CreateSidePanelButtons();
}

void TForm1::CreateSidePanel() {
  LInf = MakeLabel(PGMnu, QString(), QRect(34, 3, 125, 13));
  // DrawGrid1 and LBTrns occupy the same rectangle, and only LBTrns starts visible. CreateClocks
  // also places the clock labels at (1, 16).
  DrawGrid1 = new QTableWidget(PGMnu);
  DrawGrid1->setGeometry(1, 16, 159, 428);
  DrawGrid1->hide();
  LBTrns = new QListWidget(PGMnu);
  LBTrns->setGeometry(1, 16, 159, 428);
  QFont moves = LBTrns->font();
  moves.setBold(true);
  LBTrns->setFont(moves);
  // NoFocus keeps the move list from taking keyboard focus.
  LBTrns->setFocusPolicy(Qt::NoFocus);
  // Tab stops every 40 dialog units of the list's font.
  LBTrns->setItemDelegate(new TMoveListDelegate(LBTrns));
  // Index 0 puts white at the bottom. Turned reads ItemIndex together with the side to move, and
  // RGPostaveniClick repaints after a change.
  RGPostaveni = new TRadioGroup(PGMnu);
  RGPostaveni->setGeometry(1, 446, 159, 58);
  RGPostaveni->SetItems(
      {QStringLiteral("Bílý dole"), QStringLiteral("Černý dole"), QStringLiteral("Hráč na tahu dole")});
  RGPostaveni->SetItemIndex(0);
  // The square label, Label6 and Label13 share the row at y 509, from left to right at x 6, 60 and
  // 104.
  Label13 = MakeLabel(PGMnu, QString(), QRect(104, 509, 54, 20));
  Label6 = MakeLabel(PGMnu, QString(), QRect(60, 509, 40, 20));
  LPolicko = MakeLabel(PGMnu, QString(), QRect(6, 509, 46, 20));
  QFont square = LPolicko->font();
  square.setBold(true);
  LPolicko->setFont(square);
  // In the game screen's coordinates: the chat may lie beside the board.
  Bevel1 = new QFrame(Panel1);
  Bevel1->setGeometry(200, 552, 152, 231);
  Bevel1->hide();
  Memo1 = new QPlainTextEdit(PGMnu);
  Memo1->hide();
}

void TForm1::CreateSidePanelButtons() {
  // The buttons below are spaced 27 pixels apart (rows at 534, 561, 588 and 615). BDT, BVzdat and
  // BZavrit share the row at 561, and of them only BVzdat starts visible.
  BNavrat = MakeButton(PGMnu, QStringLiteral("Návrat do menu"), QRect(4, 534, 153, 25));
  BDT = MakeButton(PGMnu, QStringLiteral("Další tah"), QRect(4, 561, 153, 25));
  BVzdat = MakeButton(PGMnu, QStringLiteral("Vzdát se"), QRect(4, 561, 153, 25));
  BZavrit = MakeButton(PGMnu, QStringLiteral("Zavřít"), QRect(4, 561, 153, 25));
  BZavrit->hide();
  BRemis = MakeButton(PGMnu, QStringLiteral("Remíza"), QRect(4, 588, 153, 25));
  // Button14 shares its row at 615 with BPgn. EnableGameButtons switches Button14 together with
  // BNavrat, BDT, BVzdat and BRemis.
  Button14 = MakeButton(PGMnu, QStringLiteral("Vrátit tah"), QRect(4, 615, 153, 24));
  // Beside the square label, in the row above "Návrat do menu".
  Button9 = MakeButton(PGMnu, QStringLiteral("Tah počítače"), QRect(56, 509, 101, 24));
  Button9->hide();
  BDT->hide();
  // In the row of a button the game does not show then (PlacePgnExport).
  BPgn = MakeButton(PGMnu, QStringLiteral("Export do PGN…"), QRect(4, 615, 153, 24));
  BPgn->hide();
}

}  // namespace quorvine
