// The chat: the room box, the input line with its commands, and the chat's
// share of the refresh. Every text is shown as plain text.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QUrl>

#include "kit/dialogs.h"
#include "kit/owner_drawn_list.h"
#include "online/chat_read.h"
#include "online/chat_statements.h"
#include "online/server_names.h"
#include "online/shown_text.h"
#include "shell/tform2.h"
#include "shell/tform1.h"
#include "shell/ui_text_slots.h"

namespace quorvine {
namespace {

// The chat's help page, among the program's data.
constexpr const char* ChatHelpFile = "Help.html";

// The text of a command from position start up to the first ')' of the
// line; "" when the line has no ')'.
QString CommandArgument(const QString& line, int start) {
  const qsizetype close = line.indexOf(u')');
  if (close < 0) return {};
  return line.mid(start, close - start);
}

}  // namespace

void TForm1::EChatKeyDown(int key) {
  if (key != 13 || !ServerLink || Session().UserName().isEmpty()) return;
  const QString typed = EChat->text();
  if (typed.startsWith(QLatin1String("/help"))) {
    UserDialogs().OpenDocument(QUrl::fromLocalFile(Folder + QLatin1String(ChatHelpFile)));
    EChat->clear();
  } else if (typed.startsWith(QLatin1String("/join("))) {
    const QString room = CommandArgument(typed, 6);
    if (!FitsServer(room, MaxRoomLength)) return;
    ShowRoom(room);
    CBMistnostChange();
    EChat->clear();
  } else if (typed.startsWith(QLatin1String("/where("))) {
    const QString name = CommandArgument(typed, 7);
    if (!FitsServer(name, MaxNameLength)) return;
    if (Online().AnswerWhere(Utf8(name), Utf8(CBMistnost->currentText())) != TOutcome::Done) {
      return TellNotDone(ChatNotSentSlot);
    }
    EChat->clear();
  } else {
    SendChatLine(typed);
  }
}

void TForm1::SendChatLine(const QString& typed) {
  QString addressee;
  QString text = typed;
  const bool whisper = typed.startsWith(QLatin1String("/w("));
  if (whisper) {
    const qsizetype close = typed.indexOf(u')');
    if (close >= 0) {
      addressee = typed.mid(3, close - 3);
      text = typed.mid(close + 1);
    }
  } else {
    addressee = LBUziv->SelectedValue().toString();
  }
  if (!FitsServer(addressee, MaxNameLength)) return;
  const TOutcome sent = Online().PostChat(Utf8(CBMistnost->currentText()), Utf8(addressee), Utf8(text));
  if (sent == TOutcome::Done) {
    EChat->clear();
    // A player chosen in the list receives this one line only.
    if (!whisper) LBUziv->clearSelection();
    return;
  }
  // Not stored: everything typed stays, with its addressee, for another
  // Enter (and the chosen player stays chosen).
  EChat->setText(typed);
  TellNotDone(ChatNotSentSlot);
}

void TForm1::CBMistnostChange() {
  // "SYSTEM " is "SYSTEM" to the server.
  if (SameName(CBMistnost->currentText(), QLatin1String(SystemSender))) {
    ShowRoom(QStringLiteral("Public"));
  }
  if (ServerLink && !Session().UserName().isEmpty()) {
    if (!FitsServer(CBMistnost->currentText(), MaxRoomLength)) {
      // The box goes back to the room the player is in.
      const TReply<std::optional<std::string>> room = Online().PlayerRoom(Utf8(Session().UserName()));
      if (room.Answered()) ShowRoom(QString::fromStdString(room.Value.value_or(std::string())));
      return;
    }
    Online().SetRoom(Utf8(CBMistnost->currentText()));
  }
  TRefreshTimer();
}

bool TForm1::FitsServer(const QString& text, int limit) {
  if (text.size() <= limit) return true;
  UserDialogs().MessageBox(this, TMessageKind::Warning, QString(), UiText(TooLongSlot).arg(text).arg(limit));
  return false;
}

void TForm1::RefreshChat() {
  const qsizetype shown = Session().ChatLines().size();
  const TReply<TChatRead> read =
      Online().ChatLines(Utf8(CBMistnost->currentText()), Session().ChatPosition().toLongLong());
  AppendNewLines(Session().ChatLines(), read.Value.Lines);
  Session().SetChatPosition(QString::number(read.Value.Position));
  for (qsizetype i = shown; i < Session().ChatLines().size(); ++i)
    MChat->appendPlainText(ShownChatLine(Session().ChatLines()[i]));
}

void TForm1::ShowRoom(const QString& room) {
  CBMistnost->setEditText(room);
  CBMistnost->lineEdit()->setCursorPosition(0);
}

void TForm1::ClearChat() {
  Session().ChatLines().clear();
  MChat->clear();
}

}  // namespace quorvine
