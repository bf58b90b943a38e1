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

#include "kit/panel.h"
#include "kit/controls.h"
#include "kit/owner_drawn_list.h"
#include "shell/tform1.h"

namespace quorvine {
void TForm1::CreateOnlinePanels() {
  CreateLobby();
  CreateChat();
  CreateLadder();
}

void TForm1::CreateLobby() {
  POnline = new TPanel(this);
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
  EHraJmeno = new QLineEdit(QStringLiteral("Jmeno hry"), POnline);
  EHraJmeno->setMaxLength(20);
  EHraJmeno->hide();
  EBJmeno = new QLineEdit(POnline);
  EBJmeno->setMaxLength(20);
  EBJmeno->hide();
  CBBil = new QCheckBox(QStringLiteral("vy jste bílý"), POnline);
  CBBil->setGeometry(665, 500, 136, 20);
  CBBil->setChecked(true);
  Button3 = MakeButton(POnline, QStringLiteral("Založit hru"), QRect(665, 522, 136, 25));
  Button10 = MakeButton(POnline, QStringLiteral("Statistiky hráčů"), QRect(665, 560, 136, 25));
  BOdhl = MakeButton(POnline, QStringLiteral("Odhlásit se"), QRect(665, 600, 136, 25));
  Bevel2 = new QFrame(POnline);
  Bevel2->setGeometry(136, 152, 521, 487);
  Bevel2->hide();
  Memo2 = new QPlainTextEdit(POnline);
  Memo2->setGeometry(137, 16, 665, 129);
  Memo2->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
  Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  POnline->OnResize = [this] { POnlineEnter(); };
  POnline->OnShow = [this] { POnlineEnter(); };
  POnline->hide();
}

void TForm1::CreateChat() {
  PChat = new TPanel(this);
  PChat->setGeometry(200, 552, 152, 231);
  MChat = new QPlainTextEdit(PChat);
  MChat->setReadOnly(true);
  PChat2 = new TPanel(PChat);
  CBMistnost = new QComboBox(PChat2);
  CBMistnost->setGeometry(1, 1, 64, 21);
  EChat = new QLineEdit(PChat2);
  EChat->setGeometry(67, 1, 84, 21);
  PChat->OnResize = [this] { PChatResize(); };
  PChat2->OnResize = [this] { PChat2Resize(); };
  PChat->hide();
}

void TForm1::CreateLadder() {
  PZebrik = new TPanel(this);
  PZebrik->setGeometry(0, 0, 809, 644);
  Label9 = MakeLabel(PZebrik, QStringLiteral("                    ŽEBŘÍČEK HRÁČŮ \n"
                                             "jméno                    výher         proher       remíz"),
                     QRect(8, 8, 520, 36));
  Label10 = MakeLabel(PZebrik, QStringLiteral("Pořadí v žebříčku:"), QRect(560, 300, 200, 16));
  Label11 = MakeLabel(PZebrik, QStringLiteral("Profil hráče:"), QRect(560, 8, 200, 16));
  Button12 = MakeButton(PZebrik, QStringLiteral("Zobraz"), QRect(560, 270, 100, 25));
  Button11 = MakeButton(PZebrik, QStringLiteral("Zavřít"), QRect(560, 600, 100, 25));
  PZebrik->hide();
}

}  // namespace quorvine
