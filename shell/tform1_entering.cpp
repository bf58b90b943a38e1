// Entering online play from the menu: the server link is told its texts and
// its settings, the service switch and the client's version are checked,
// the server variables are read, and the login step is shown.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "kit/dialogs.h"
#include "kit/program_error.h"
#include "online/ranking_order.h"
#include "online/shown_text.h"
#include "shell/tform2.h"
#include "shell/text_fields.h"
#include "shell/tform1.h"
#include "shell/ui_text_slots.h"
#include "online/chat_read.h"

namespace quorvine {
namespace {

// The digits of a version text as one decimal number ("3.0.0" is 300).
// Throws TProgramError when there are none, as a failed number conversion.
qlonglong VersionNumber(const QString& version) {
  QString digits;
  for (const QChar c : version) {
    if (c >= u'0' && c <= u'9') digits.append(c);
  }
  bool ok = false;
  const qlonglong number = digits.toLongLong(&ok);
  if (!ok) throw TProgramError(QStringLiteral("'%1' is not a valid integer value").arg(digits));
  return number;
}

}  // namespace

void TForm1::Button1Click() {
  if (!ServerLink) return;
  TForm2& link = *ServerLink;
  link.MainWindow = this;
  link.UserDialogs = &UserDialogs();
  link.SetTexts(UiText(ReconnectTitleSlot), UiText(ConnectionLostSlot), UiText(ReconnectingSlot),
                UiText(QuitProgramSlot));
  link.RefusedText = UiText(StatementRefusedSlot);
  link.TooLargeText = UiText(AnswerTooLargeSlot);
  EName->clear();
  EPass->clear();
  link.ReadGateway(Folders().GatewayFile());
  // A server that was never reached has not been lost: the user is told so,
  // without the reconnect dialog. One whose certificate fails the check (or
  // that offers no encryption when Gateway.dat asks for it) is told apart:
  // waiting will not help, its administrator must.
  if (!link.OpenConnection()) {
    const QString text = IsTlsError(link.ConnectErrorCode)
                             ? UiText(TlsRefusedSlot).arg(QString::fromStdString(link.ConnectErrorText))
                             : UiText(ServerUnreachableSlot);
    UserDialogs().MessageBox(this, TMessageKind::Warning, QString(), text);
    return;
  }

  // The mode first: the server's variables are read as its mode lets them
  // be (a secure server lets no client read its tables). A mode that was
  // not read is a lost connection, never an open server.
  if (!link.ReadServerMode()) {
    UserDialogs().MessageBox(this, TMessageKind::Warning, QString(), UiText(ServerUnreachableSlot));
    return;
  }
  const TReply<std::optional<std::string>> service = link.Protocol().Variable("Stav");
  if (!service.Answered() || service.Value.value_or(std::string()) != "Zapnuto") return;
  const TReply<std::optional<std::string>> version = link.Protocol().Variable("Verze");
  if (!version.Answered() || !version.Value) return;
  if (VersionNumber(Verze->text()) < VersionNumber(QString::fromStdString(*version.Value))) {
    // Too old a client for the server: the program ends without a word.
    link.close();
    close();
    return;
  }
  ReadRankingOrder();
  ReadIconLimits();
  TRefresh->start();
  Session().SetChatPosition(QStringLiteral("0"));
  ShowLoginStep();

  QStringList notices;
  if (!Memo2->toPlainText().isEmpty()) notices = Memo2->toPlainText().split(u'\n');
  const TReply<TChatRead> read = link.Protocol().Notices(0);
  AppendNewLines(notices, read.Value.Lines);
  Memo2->setPlainText(VisibleLines(notices).join(u'\n'));
}

void TForm1::ReadRankingOrder() {
  // The order becomes part of the ladder's statements: a value that is not
  // plain arithmetic over the counters counts as missing.
  const TReply<std::optional<std::string>> order = Online().Variable("Razeni");
  if (order.Answered() && order.Value && IsArithmeticOrder(*order.Value)) {
    Session().SetRankingOrder(QString::fromStdString(*order.Value));
  }
}

void TForm1::ReadIconLimits() {
  const TReply<std::optional<std::string>> stored = Online().Variable("CenyIkonek");
  const QString limits = stored.Value ? QString::fromStdString(*stored.Value) : QStringLiteral("5,15,30,50,75");
  std::array<int, 5> read{};
  for (int i = 0; i < 5; ++i) {
    const QString field = GetField(limits, QStringLiteral(","), i + 1);
    bool ok = false;
    read[i] = field.trimmed().toInt(&ok);
    if (!ok) throw TProgramError(QStringLiteral("'%1' is not a valid integer value").arg(field));
  }
  Session().SetIconLimits(read);
}

void TForm1::ShowLoginStep() {
  ShowMenuStep(TMenuStep::Login);
  BRemis->show();
  BVzdat->show();
  BDT->hide();
  BNavrat->hide();
}

}  // namespace quorvine
