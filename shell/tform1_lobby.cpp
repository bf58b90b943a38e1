// The lobby: the lists of open games and of players, creating and joining a
// game, entering a game that was joined, and the refresh that keeps the
// lobby, the running game and the chat up to date.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "kit/dialogs.h"
#include "kit/owner_drawn_list.h"
#include "kit/paint_box.h"
#include "kit/panel.h"
#include "online/move_code.h"
#include "online/server_names.h"
#include "online/shown_text.h"
#include "shell/tform2.h"
#include "shell/tform1.h"
#include "shell/ui_text_slots.h"

namespace quorvine {
namespace {

// An open game's item: a colour marker (code 1 when the creator plays
// white), the game's name, the character 5, and what is shown after it.
constexpr QChar WhiteMarker(1);
constexpr QChar BlackMarker(2);
constexpr QChar NameEnd(5);

// The names in the text are shown visibly, so that no character of theirs
// can act as the marker or the end of the name; the item's value is the
// game's own name, which joining uses.
// A game with a clock shows its time control (clock, "5+3" as chess players
// write it, short enough for the narrow list) last.
TListItem OpenGameItem(const TOpenGameRow& game, const QString& clock) {
  const QString name = QString::fromStdString(game.Name);
  const QString creator = QString::fromStdString(game.Creator);
  QString item = QString(game.CreatorWhite ? WhiteMarker : BlackMarker) + VisibleText(name) + NameEnd;
  if (creator != name) item += QStringLiteral("  (") + VisibleText(creator) + u')';
  if (!clock.isEmpty()) item += QStringLiteral("  ") + clock;
  return {item, name};
}

// Draws a text as it stands: never read as markup.
void DrawPlainText(QPainter& painter, QPoint topLeft, const QString& text) {
  painter.setPen(Qt::black);
  painter.drawText(QRect(topLeft, QSize(4000, painter.fontMetrics().height())),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

}  // namespace

void TForm1::LBHryDrawItem(QPainter& painter, const QRect& rect, int index, bool selected) {
  const QColor background = selected ? QColor(Qt::yellow) : QColor(Qt::white);
  painter.fillRect(rect, background);
  QString text = LBHry->item(index)->text();
  const bool white = text.startsWith(WhiteMarker);
  text.remove(0, 1);
  text.remove(text.indexOf(NameEnd), 1);
  const int side = LBHry->ItemHeight - 4;
  const QRect square(rect.left() + 2, rect.top() + 2, side, side);
  painter.fillRect(square, white ? Qt::white : Qt::black);
  painter.setPen(QColor(0, 128, 0));
  painter.drawRect(square.adjusted(0, 0, -1, -1));
  DrawPlainText(painter, QPoint(square.right() + 1 + 5, rect.top() + 2), text);
}

void TForm1::LBUzivDrawItem(QPainter& painter, const QRect& rect, int index, bool selected) {
  painter.fillRect(rect, selected ? QColor(Qt::yellow) : QColor(Qt::white));
  DrawPlainText(painter, rect.topLeft(), LBUziv->item(index)->text());
}

void TForm1::LBHryKeyUp() { Button7->setFocus(); }

void TForm1::LBUzivMouseDown() {
  const QString chosen = LBUziv->SelectedValue().toString();
  if (!chosen.isEmpty()) EBJmeno->setText(chosen);
}

void TForm1::Button3Click() {
  const QString game = EHraJmeno->text();
  if (game.isEmpty() || SameName(EBJmeno->text(), Session().UserName()) || !ServerLink) return;
  const QString opponent = EBJmeno->text() == UiText(AnyOpponentSlot) ? QString() : EBJmeno->text();
  const TOutcome created =
      Online().CreateTimedGame(Utf8(game), CBBil->isChecked(), Utf8(opponent), ChosenTimeControl());
  if (created != TOutcome::Done) return TellNotDone(CreateNotDoneSlot);
  // Draw offers count from here on: the game is joined later.
  Session().CreateGame(game, CBBil->isChecked(), ServerTimeText());
  Game().SetWaitingForOpponent(true);
  ShowTurn();
  ShowWaitingForJoin(true);
  if (!ChosenTimeControl().None()) {
    // White's clock runs from the join: the creator looks for it more often.
    Session().SetWaitsWithClock(true);
    Casovka->start();
  }
}

void TForm1::Button7Click() {
  TRefreshTimer();
  if (!Session().InLobby() || !ServerLink) return;
  QString game;
  if (LBHry->SelectedValue().isValid()) {
    game = LBHry->SelectedValue().toString();
  } else if (LBHry->count() == 1) {
    game = LBHry->ValueOf(0).toString();
  } else {
    UserDialogs().MessageBox(this, TMessageKind::Warning, QString(), UiText(ChooseGameFirstSlot));
    return;
  }
  if (Online().JoinGame(Utf8(game)) != TOutcome::Done) return TellNotDone(JoinNotDoneSlot);
  Session().SetGameStart(ServerTimeText());
  const TReply<std::optional<TGameTurn>> turn = Online().GameTurn(Utf8(game));
  EnterOnlineGame(game, turn.Value && turn.Value->TurnOf(Utf8(Session().UserName())));
  if (turn.Value) Session().SetOpponent(QString::fromStdString(turn.Value->Creator));
}

void TForm1::EnterOnlineGame(const QString& game, bool white) {
  Session().EnterGame(game, white, QString::fromLatin1(StartText));
  CBMistnost->blockSignals(true);
  ShowRoom(game);
  CBMistnost->blockSignals(false);
  PMenu->hide();
  StartGame(true);
  POnline->hide();
  // The lobby is hidden first: its layout leaves the game's chat where it is.
  ShowWaitingForJoin(false);
  Game().SetWaitingForOpponent(!Session().IAmWhite());
  ShowTurn();
  EndedOnTime();
}

void TForm1::TRefreshTimer() {
  if (Session().UserName().isEmpty() || !ServerLink) return;
  // While a statement or the reconnection runs, nothing is asked and
  // nothing decided: the next turn of the timer comes soon enough.
  if (ServerLink->Busy) return;
  if (Refreshing) {
    // A box that the refresh opened is showing: the player is still here.
    Online().LastSeen();
    return;
  }
  Refreshing = true;
  struct Done {
    bool& Flag;
    ~Done() { Flag = false; }
  } done{Refreshing};
  Online().LastSeen();
  if (Online().SessionEnded()) return EndEndedSession();
  if (!Session().GameName().isEmpty()) RefreshGame();
  if (Session().InLobby()) RefreshLobbyLists();
  RefreshChat();
}

void TForm1::RefreshLobbyLists() {
  // A list is refilled only from an answer: a statement that did not run
  // leaves it as it was.
  const TReply<std::vector<std::string>> names = Online().PlayersInRoom(Utf8(CBMistnost->currentText()));
  if (names.Answered()) {
    QList<TListItem> players;
    for (const std::string& name : names.Value) {
      const QString shown = QString::fromStdString(name);
      players.append({VisibleText(shown), shown});
    }
    LBUziv->Refill(players);
  }
  const TReply<std::vector<TOpenGameRow>> open = Online().OpenGames();
  if (open.Answered()) {
    QList<TListItem> games;
    for (const TOpenGameRow& game : open.Value)
      games << OpenGameItem(game, TimeControlText(game.Clock, QStringLiteral("%1+%2")));
    LBHry->Refill(games);
  }
}

void TForm1::ShowWaitingForJoin(bool waiting) {
  LWaiting->setVisible(waiting);
  POnlineResize();
}

QString TForm1::ServerTimeText() {
  const TReply<std::int64_t> now = Online().ServerTime();
  return now.Answered() && now.Value > 0 ? QString::number(now.Value) : QString();
}

}  // namespace quorvine
