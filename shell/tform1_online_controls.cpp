// The panels of online play: the lobby, the chat and the ladder. They are
// hidden until online play is entered; the language change already gives
// their controls their texts.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextOption>
#include <array>

#include "kit/image_box.h"
#include "kit/panel.h"
#include "kit/shape.h"
#include "kit/string_grid.h"
#include "kit/controls.h"
#include "kit/owner_drawn_list.h"
#include "shell/tform1.h"

namespace quorvine {
// The lobby, chat and ladder panels are built first, each ending hidden, and the clocks after
// them.
void TForm1::CreateOnlinePanels() {
  CreateLobby();
  CreateChat();
  CreateLadder();
  CreateClocks();
}

void TForm1::CreateLobby() {
  POnline = new TPanel(this);
  // The fixed size and places below are only a start. POnlineResize lays the lobby out again on
  // every resize and every showing.
  POnline->setGeometry(0, 0, 809, 644);
  // Dark green (the colour value 38144), with light headings on it.
  QPalette lobby = POnline->palette();
  lobby.setColor(QPalette::Window, QColor(0, 149, 0));
  lobby.setColor(QPalette::WindowText, Qt::white);
  POnline->setPalette(lobby);
  Label8 = MakeLabel(POnline, QStringLiteral("Hry"), QRect(8, 8, 120, 16));
  LBHry = new TOwnerDrawnList(POnline, 17);
  LBHry->setGeometry(8, 26, 120, 568);
  LBHry->OnDrawItem = [this](QPainter& p, const QRect& r, int i, bool s) { LBHryDrawItem(p, r, i, s); };
  Label7 = MakeLabel(POnline, QStringLiteral("Hráči online"), QRect(665, 150, 136, 16));
  LBUziv = new TOwnerDrawnList(POnline, 15);
  LBUziv->setGeometry(665, 168, 136, 326);
  LBUziv->OnDrawItem = [this](QPainter& p, const QRect& r, int i, bool s) { LBUzivDrawItem(p, r, i, s); };
  Button7 = MakeButton(POnline, QStringLiteral("Vstoupit do hry"), QRect(8, 600, 120, 25));
  BPgnLobby = MakeButton(POnline, QStringLiteral("Export do PGN…"), QRect(8, 571, 120, 25));
  // The export button starts hidden, and while it stays hidden POnlineResize extends the games
  // list down to Button7.
  BPgnLobby->hide();
  // Both name fields are capped at 20 characters and stay hidden.
  EHraJmeno = new QLineEdit(QStringLiteral("Jmeno hry"), POnline);
  EHraJmeno->setMaxLength(20);
  EHraJmeno->hide();
  EBJmeno = new QLineEdit(POnline);
  EBJmeno->setMaxLength(20);
  EBJmeno->hide();
  CBBil = new QCheckBox(QStringLiteral("vy jste bílý"), POnline);
  CBBil->setGeometry(665, 500, 136, 20);
  // The colour box starts checked.
  CBBil->setChecked(true);
  Button3 = MakeButton(POnline, QStringLiteral("Založit hru"), QRect(665, 522, 136, 25));
  LWaiting = MakeLabel(POnline, QStringLiteral("Čekám na soupeře"), QRect(665, 480, 136, 16));
  LWaiting->setStyleSheet(QStringLiteral("color: yellow; font-weight: bold;"));
  // While LWaiting is hidden, the players list reaches down to the colour and time choices.
  LWaiting->hide();
  Button10 = MakeButton(POnline, QStringLiteral("Statistiky hráčů"), QRect(665, 560, 136, 25));
  BOdhl = MakeButton(POnline, QStringLiteral("Odhlásit se"), QRect(665, 600, 136, 25));
  Bevel2 = new QFrame(POnline);
  Bevel2->setGeometry(136, 152, 521, 487);
  Bevel2->hide();
  Memo2 = new QPlainTextEdit(POnline);
  Memo2->setGeometry(137, 16, 665, 129);
  Memo2->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
  // The news scroll bar is always shown.
  Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  POnline->OnResize = [this] { POnlineResize(); };
  POnline->OnShow = [this] { POnlineResize(); };
  POnline->hide();
}

void TForm1::CreateChat() {
  // PChat holds the read-only chat log above PChat2, a green strip with the room box and the
  // message entry. Each panel's resize handler lays out its own children.
  PChat = new TPanel(this);
  PChat->setGeometry(200, 552, 152, 231);
  MChat = new QPlainTextEdit(PChat);
  MChat->setReadOnly(true);
  MChat->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  PChat2 = new TPanel(PChat);
  PChat2->setAutoFillBackground(true);
  PChat2->setStyleSheet(QStringLiteral("background: #00ff00;"));
  CBMistnost = new QComboBox(PChat2);
  CBMistnost->setEditable(true);
  // A typed room is taken on Enter, not added to the list.
  CBMistnost->setInsertPolicy(QComboBox::NoInsert);
  // Six rooms are offered, and the box stays editable for others.
  CBMistnost->addItems({QStringLiteral("CZE-1"), QStringLiteral("SVK-1"), QStringLiteral("ENG-1"),
                        QStringLiteral("GER-1"), QStringLiteral("Support"), QStringLiteral("Public")});
  CBMistnost->setGeometry(1, 1, 64, 21);
  CBMistnost->setStyleSheet(QStringLiteral("background: white;"));
  EChat = new QLineEdit(PChat2);
  // A chat message is limited to 1000 characters.
  EChat->setMaxLength(1000);
  EChat->setFrame(false);
  EChat->setStyleSheet(QStringLiteral("background: white;"));
  EChat->setGeometry(67, 1, 84, 21);
  PChat->OnResize = [this] { PChatResize(); };
  PChat2->OnResize = [this] { PChat2Resize(); };
  PChat->hide();
}

void TForm1::CreateLadder() {
  PZebrik = new TPanel(this);
  PZebrik->setGeometry(0, 0, 809, 644);
  PZebrik->setAutoFillBackground(true);
  // The selector applies the green only to the object named PZebrik, so the child frames inside
  // the panel do not inherit it.
  PZebrik->setStyleSheet(QStringLiteral("QFrame#PZebrik { background: rgb(0, 149, 0); }"));
  PZebrik->setObjectName(QStringLiteral("PZebrik"));
  Label9 = MakeLabel(PZebrik, QStringLiteral("ŽEBŘÍČEK HRÁČŮ"), QRect(46, 48, 420, 20));
  QFont heading = Label9->font();
  heading.setPixelSize(16);
  Label9->setFont(heading);
  Label9->setStyleSheet(QStringLiteral("color: yellow;"));
  // All four headings start in the same rectangle until PZebrikResize spreads them over the
  // columns. Only the name heading is left-aligned.
  const std::array<const char*, 4> heads = {"jméno", "výher", "proher", "remíz"};
  for (std::size_t i = 0; i < heads.size(); ++i) {
    LadderHeads[i] = MakeLabel(PZebrik, QString::fromUtf8(heads[i]), QRect(46, 68, 60, 20));
    LadderHeads[i]->setFont(heading);
    LadderHeads[i]->setStyleSheet(QStringLiteral("color: yellow;"));
    LadderHeads[i]->setAlignment(i == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
  }
  // Four 13-pixel squares, 38 pixels apart, alternate white and black. For example, i = 2 gives x
  // = 167 + 76 = 243. They are stored in order as Shape3 to Shape6.
  for (std::size_t i = 0; i < 4; ++i) {
    TShape* marker = new TShape(PZebrik, false);
    marker->setGeometry(QRect(167 + 38 * static_cast<int>(i), 90, 13, 13));
    marker->SetBrushColor(i % 2 == 0 ? Qt::white : Qt::black);
    (i == 0 ? Shape3 : i == 1 ? Shape4 : i == 2 ? Shape5 : Shape6) = marker;
  }
  LBZebrik = new TOwnerDrawnList(PZebrik, 13);
  LBZebrik->setGeometry(33, 103, 344, 498);
  LBZebrik->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The counters' columns do not move when the list grows long.
  LBZebrik->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont rows = LBZebrik->font();
  rows.setPixelSize(11);
  LBZebrik->setFont(rows);
  // The ladder's rows are painted by LBZebrikDrawItem.
  LBZebrik->OnDrawItem = [this](QPainter& p, const QRect& r, int i, bool s) { LBZebrikDrawItem(p, r, i, s); };
  Label11 = MakeLabel(PZebrik, QStringLiteral("Profil hráče:"), QRect(406, 163, 190, 16));
  EHJm = new QLineEdit(PZebrik);
  EHJm->setMaxLength(20);
  EHJm->setGeometry(477, 181, 121, 21);
  Button12 = MakeButton(PZebrik, QStringLiteral("Zobraz"), QRect(601, 179, 75, 25));
  Image6 = new TImage(PZebrik, true);
  Image6->setGeometry(406, 240, 80, 80);
  // Beside the picture, with the rank below it.
  Label10 = MakeLabel(PZebrik, QStringLiteral("Pořadí v žebříčku:"), QRect(406, 328, 90, 16));
  Lrank = MakeLabel(PZebrik, QStringLiteral("......."), QRect(418, 359, 78, 16));
  Lrank->setStyleSheet(QStringLiteral("color: purple;"));
  StringGrid1 = new TStringGrid(PZebrik, 4, 5, 1, 1);
  StringGrid1->setGeometry(498, 238, 260, 125);
  QFont cells = StringGrid1->font();
  cells.setPixelSize(SidePanelFontPixels);
  StringGrid1->setFont(cells);
  // The body cells and the fixed cells get separate colours, and StringGrid1DrawCell paints each
  // cell.
  StringGrid1->Color = QColor(0, 149, 0);
  StringGrid1->FixedColor = QColor(228, 201, 5);
  // The grid is disabled, so it only shows counters and cannot be selected or edited.
  StringGrid1->setEnabled(false);
  StringGrid1->OnDrawCell = [this](QPainter& p, int c, int r, const QRect& place, bool fixed) {
    StringGrid1DrawCell(p, c, r, place, fixed);
  };
  Button11 = MakeButton(PZebrik, QStringLiteral("Zavřít"), QRect(664, 592, 75, 25));
  // Shown when the ladder opens on a server that does not referee.
  LPlayersWord = MakeLabel(PZebrik, QString(), QRect(498, 400, 260, 60));
  // Word wrap lets PZebrikResize take its height from heightForWidth at the profile column's
  // width.
  LPlayersWord->setWordWrap(true);
  LPlayersWord->setStyleSheet(QStringLiteral("color: yellow;"));
  LPlayersWord->hide();
  // The ladder, like the lobby, is laid out again by its resize handler, so the places set above
  // hold only until the first resize.
  PZebrik->OnResize = [this] { PZebrikResize(); };
  PZebrik->hide();
}

}  // namespace quorvine
