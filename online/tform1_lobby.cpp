// The lobby: the lists of open games and of players, creating and joining a
// game, entering a game that was joined, and the refresh that keeps the
// lobby, the running game and the chat up to date.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "kit/dialogs.h"
#include "kit/owner_drawn_list.h"
#include "kit/paint_box.h"
#include "kit/panel.h"
#include "online/move_code.h"
#include "online/server_names.h"
#include "online/tform2.h"
#include "shell/tform1.h"

namespace quorvine {
namespace {

// An open game's item: a colour marker (code 1 when the creator plays
// white), the game's name, the character 5, and what is shown after it.
constexpr QChar WhiteMarker(1);
constexpr QChar BlackMarker(2);
constexpr QChar NameEnd(5);

QString OpenGameItem(const TOpenGame& game) {
  QString item = QString(game.CreatorWhite ? WhiteMarker : BlackMarker) + game.Name + NameEnd;
  if (game.Creator != game.Name) item += QStringLiteral("  (") + game.Creator + u')';
  return item;
}

// The game's name in an item: the text before the first character 5,
// without the marker.
QString GameNameOfItem(const QString& item) { return item.section(NameEnd, 0, 0).mid(1); }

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
  const QString chosen = LBUziv->SelectedText();
  if (!chosen.isEmpty()) EBJmeno->setText(chosen);
}

void TForm1::Button3Click() {
  const QString game = EHraJmeno->text();
  if (game.isEmpty() || SameName(EBJmeno->text(), UserName) || !ServerLink) return;
  const QString opponent = EBJmeno->text() == UiText(36) ? QString() : EBJmeno->text();
  if (!ServerLink->CreateGame(game, UserName, CBBil->isChecked(), opponent)) return;
  IAmWhite = CBBil->isChecked();
  GameName = game;
  PB->setEnabled(false);
  // Draw offers count from here on: the game is joined later.
  GameStart = ServerLink->ServerTime();
}

void TForm1::Button7Click() {
  TRefreshTimer();
  if (!POnline->isVisible() || !ServerLink) return;
  QString item;
  if (!LBHry->SelectedText().isEmpty()) {
    item = LBHry->SelectedText();
  } else if (LBHry->count() == 1) {
    item = LBHry->item(0)->text();
  } else {
    UserDialogs().MessageBox(this, TMessageKind::Warning, QString(), UiText(57));
    return;
  }
  const QString game = GameNameOfItem(item);
  if (!ServerLink->JoinGame(game, UserName)) return;
  GameStart = ServerLink->ServerTime();
  EnterOnlineGame(game, ServerLink->IsMyTurn(game, UserName));
}

void TForm1::EnterOnlineGame(const QString& game, bool white) {
  GameName = game;
  CBMistnost->blockSignals(true);
  CBMistnost->setEditText(game);
  CBMistnost->blockSignals(false);
  PMenu->hide();
  IAmWhite = white;
  OpponentOffersDraw = false;
  PendingMove.clear();
  LastSeenMove = QString::fromLatin1(StartText);
  Opponent.clear();
  StartGame(true);
  POnline->hide();
  PB->setEnabled(IAmWhite);
}

void TForm1::TRefreshTimer() {
  if (UserName.isEmpty() || !ServerLink) return;
  // While a statement or the reconnection runs, nothing is asked and
  // nothing decided: the next turn of the timer comes soon enough.
  if (ServerLink->Busy) return;
  if (Refreshing) {
    // A box that the refresh opened is showing: the player is still here.
    ServerLink->UpdateLastSeen(UserName);
    return;
  }
  Refreshing = true;
  struct Done {
    bool& Flag;
    ~Done() { Flag = false; }
  } done{Refreshing};
  ServerLink->UpdateLastSeen(UserName);
  if (!GameName.isEmpty()) RefreshGame();
  if (POnline->isVisible()) RefreshLobbyLists();
  RefreshChat();
}

void TForm1::RefreshLobbyLists() {
  // A list is refilled only from an answer: a statement that did not run
  // leaves it as it was.
  TAnswerWatch players(*ServerLink);
  const QStringList names = ServerLink->ListPlayers(CBMistnost->currentText());
  if (players.AllAnswered()) LBUziv->Refill(names);
  TAnswerWatch open(*ServerLink);
  QStringList games;
  for (const TOpenGame& game : ServerLink->ListOpenGames(UserName)) games << OpenGameItem(game);
  if (open.AllAnswered()) LBHry->Refill(games);
}

}  // namespace quorvine
