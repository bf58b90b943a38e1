// Logging in, registering and logging out, and the two timers of online
// play: the refresh and the housekeeping.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "kit/dialogs.h"
#include "kit/guarded_application.h"
#include "kit/owner_drawn_list.h"
#include "kit/paint_box.h"
#include "kit/panel.h"
#include "kit/program_error.h"
#include "online/chat_statements.h"
#include "online/new_name.h"
#include "online/server_names.h"
#include "online/shown_text.h"
#include "shell/tform2.h"
#include "shell/text_fields.h"
#include "shell/tform1.h"
#include "shell/ui_text_slots.h"

namespace quorvine {
void TForm1::ConnectOnlineHandlers() {
  ConnectHandler(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  ConnectHandler(BPrihl, &QPushButton::clicked, this, [this] { BPrihlClick(); });
  connect(EPass, &QLineEdit::editingFinished, this, [this] { EPassExit(); });
  ConnectHandler(BOdhl, &QPushButton::clicked, this, [this] { BOdhlClick(); });
  ConnectHandler(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  ConnectHandler(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
  ConnectHandler(BPgnLobby, &QPushButton::clicked, this, [this] { BPgnClick(); });
  ConnectHandler(LBUziv, &QListWidget::itemPressed, this, [this] { LBUzivMouseDown(); });
  // The room box changes the room when an item is chosen or a typed name is
  // ended with Enter, not at every keystroke.
  ConnectHandler(CBMistnost, &QComboBox::activated, this, [this] { CBMistnostChange(); });
  // Enter on a typed name that is one of the box's rooms counts as choosing
  // it (activated); any other name is taken here.
  ConnectHandler(CBMistnost->lineEdit(), &QLineEdit::returnPressed, this, [this] {
    if (CBMistnost->findText(CBMistnost->currentText()) < 0) CBMistnostChange();
  });
  ConnectHandler(EChat, &QLineEdit::returnPressed, this, [this] { EChatKeyDown(13); });
  // The line being typed belongs to the session: a logout forgets it.
  connect(EChat, &QLineEdit::textChanged, this, [this](const QString& text) { Session().SetChatDraft(text); });
  ConnectHandler(Button10, &QPushButton::clicked, this, [this] { Button10Click(); });
  ConnectHandler(Button11, &QPushButton::clicked, this, [this] { Button11Click(); });
  ConnectHandler(Button12, &QPushButton::clicked, this, [this] { Button12Click(); });
  LBHry->installEventFilter(this);
  LBZebrik->viewport()->installEventFilter(this);
}

TOnlineProtocol& TForm1::Online() { return ServerLink->Protocol(); }

void TForm1::TellNotDone(int slot) {
  // A refusal may be the server's end of the session: then that is told
  // instead, and the player logs in again.
  if (ServerLink && Session().LoggedIn() && !Online().SessionEnded()) Online().LastSeen();
  if (ServerLink && Session().LoggedIn() && Online().SessionEnded()) return EndEndedSession();
  UserDialogs().MessageBox(this, TMessageKind::Warning, QString(), UiText(slot));
}

QString TForm1::LanguageRoom() const {
  const int chosen = ChosenLanguage();
  if (chosen < 0 || chosen >= LanguageList.size()) {
    throw TProgramError(QStringLiteral("List index out of bounds (%1)").arg(chosen));
  }
  return GetField(LanguageList[chosen], QStringLiteral("~"), 3);
}

void TForm1::BPrihlClick() {
  if (!ServerLink || EName->text().size() + EPass->text().size() < 2) return;
  // An empty name would look like nobody logged in to everything after;
  // "SYSTEM" is the sender of the notices and of the answers to "/where(".
  // The server compares "SYSTEM " as "SYSTEM".
  if (ServerForm(EName->text()).isEmpty() || SameName(EName->text(), QLatin1String(SystemSender))) return;
  // A new name with hidden characters, stray spaces or ": " is told and
  // stays in the field, to be mended; the server judges look-alikes.
  if (CBNovyUcet->isChecked() && !NewNameAllowed(EName->text())) {
    UserDialogs().MessageBox(this, TMessageKind::Warning, QString(),
                             UiText(NewNameRefusedSlot).arg(VisibleText(EName->text())));
    return;
  }
  const QString room = LanguageRoom();
  // What was typed stays when the login did not happen.
  const TOutcome login = Online().Login(Utf8(EName->text()), Utf8(EPass->text()), Utf8(room), CBNovyUcet->isChecked());
  if (login == TOutcome::Refused && CBNovyUcet->isChecked()) {
    // A new account refused: its name is taken (a right password would
    // have logged in to it).
    UserDialogs().MessageBox(this, TMessageKind::Warning, QString(),
                             UiText(NameTakenSlot).arg(VisibleText(EName->text())));
    return;
  }
  if (login != TOutcome::Done) {
    TellNotDone(login == TOutcome::Unknown     ? LoginNoAnswerSlot
                : login == TOutcome::Withheld  ? PasswordWithheldSlot
                : login == TOutcome::NoReferee ? NoRefereeSlot
                                               : LoginRefusedSlot);
    return;
  }
  Session().LogIn(EName->text());
  EPass->clear();
  if (CBMistnost->findText(room) < 0) CBMistnost->addItem(room);
  ShowRoom(room);
  // The next login, after a logout, is to an account again.
  CBNovyUcet->setChecked(false);
  LeaveMenuStep();
  for (QWidget* control : std::initializer_list<QWidget*>{EName, EPass, CBNovyUcet, Label5, BPrihl}) {
    control->hide();
  }
  // The lobby covers the whole window, so the game screen does not show
  // around it.
  Session().MoveTo(TOnlinePlace::Lobby);
  POnline->setGeometry(rect());
  POnline->show();
  POnline->raise();
  PMenu->hide();
  PChat->show();
  PChat->raise();
  EHraJmeno->setText(Session().UserName());
  TRefreshTimer();
  Timer2Timer();
}

void TForm1::EPassExit() {
  if (EPass->isVisible()) BPrihl->setFocus();
}

void TForm1::BOdhlClick() {
  if (Session().UserName().isEmpty()) return;
  // The server still has the player (and a running game) until it confirms.
  if (ServerLink && Online().Logout(Session().IAmWhite()) == TOutcome::Unknown) {
    if (!Closed) {
      TellNotDone(LogoutNotDoneSlot);
      return;
    }
    // The program ends: the server's housekeeping ends the session.
    Online().DropSession();
  }
  LeaveOnlineSession();
}

void TForm1::EndEndedSession() {
  const QString name = Session().UserName();
  Online().DropSession();
  UserDialogs().MessageBox(this, TMessageKind::Warning, QString(), UiText(SessionEndedSlot));
  LeaveOnlineSession();
  // Back at the login, the name filled in: the password is all it takes.
  Button1Click();
  if (Session().LoggedIn() || EName->isHidden()) return;
  EName->setText(name);
  EPass->setFocus();
}

void TForm1::LeaveOnlineSession() {
  Session().LogOut();
  // The next player starts with an empty input line.
  EChat->setText(Session().ChatDraft());
  POnline->hide();
  ShowWaitingForJoin(false);
  PMenu->show();
  // Online play can be entered again at once.
  Button1->setVisible(ShowOnlineButton);
  for (QWidget* control : {Button2, Button4, Button8, Button13}) control->show();
  LBGames->hide();
  Label2->hide();
  PChat->hide();
  Game().EndReplay();
  Game().SetWaitingForOpponent(false);
  ShowTurn();
}

void TForm1::Timer2Timer() {
  Timer2->stop();
  // Not while a statement or the reconnection runs: its statements would
  // not be sent.
  if (!Session().UserName().isEmpty() && ServerLink && !ServerLink->Busy) Online().KeepHouse();
  Timer2->start();
}

}  // namespace quorvine
