#include "shell/tform2.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "kit/program_error.h"
#include "online/gateway_file.h"

namespace quorvine {

TForm2::TForm2(QWidget* parent) : QDialog(parent), Online(MakeProtocol(*this, false)) {
  setWindowTitle(QStringLiteral("Wait please"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  setFixedSize(178, 57);
  Label1 = new QLabel(QStringLiteral("Connection to server have been lost.\nAttempting to reconect."), this);
  Label1->setTextFormat(Qt::PlainText);
  Label1->setGeometry(4, 2, 170, 28);
  Button1 = new QPushButton(QStringLiteral("Quit Program"), this);
  Button1->setGeometry(44, 31, 90, 23);
  connect(Button1, &QPushButton::clicked, this, [this] { QuitRequested = true; });
  Timer1 = new QTimer(this);
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, Button1, &QPushButton::click);
  FitTexts();
  setEnabled(false);
  hide();
}

void TForm2::FitTexts() {
  // At least 178 by 57, and wide enough for the language's texts.
  const QSize label = Label1->sizeHint();
  const int buttonWidth = std::max(90, Button1->sizeHint().width());
  const int width = std::max({178, label.width() + 8, buttonWidth + 8});
  const int height = std::max(57, label.height() + 4 + 23 + 4);
  setFixedSize(width, height);
  Label1->setGeometry(4, 2, width - 8, label.height());
  Button1->setGeometry((width - buttonWidth) / 2, height - 27, buttonWidth, 23);
}

TForm2::~TForm2() {
  Online.reset();
  if (ReconnectThread.joinable()) ReconnectThread.join();
  Link.Disconnect();
}

void TForm2::SetTexts(const QString& caption, const QString& line1, const QString& line2, const QString& button) {
  setWindowTitle(caption);
  Label1->setText(line1 + QLatin1Char('\n') + line2);
  Button1->setText(button);
  FitTexts();
}

void TForm2::closeEvent(QCloseEvent* event) {
  // While it reconnects, the dialog is left only through its button.
  if (isEnabled()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TForm2::ReadGateway(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw TProgramError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
  }
  // Four short lines: whatever a longer file holds beyond the bound is
  // not read.
  const QByteArray bytes = file.read(GatewayFileLimit);
  const std::vector<std::string> lines = DecodeGateway(bytes.toStdString());
  if (lines.size() < 4) {
    throw TProgramError(QStringLiteral("List index out of bounds (%1)").arg(lines.size()));
  }
  Link.Params.Host = lines[0];
  Link.Params.Database = lines[1];
  // Beside Gateway.dat: what the program keeps of the players' own
  // accounts on its server.
  Notes = std::make_unique<TAccountNotes>(
      QFileInfo(path).absoluteDir().absoluteFilePath(QStringLiteral("Accounts.dat")).toStdString(),
      lines[0] + "/" + lines[1]);
  Link.Params.User = lines[2];
  Link.Params.Password = lines[3];
  // Lines 5 and on: further nodes of a cluster, tried in turn when the
  // first cannot be reached, the encryption the connection requires and
  // how long an answer is waited for.
  TGatewayExtras extras = ReadGatewayExtras(lines);
  Link.Params.MoreHosts = std::move(extras.Hosts);
  Link.Params.TlsCa = extras.TlsCa;
  Link.Params.ReadTimeoutSeconds = extras.ReadTimeoutSeconds ? extras.ReadTimeoutSeconds : DefaultReadTimeoutSeconds;
  // A file of authorities beside Gateway.dat travels with it.
  if (!extras.TlsCa.empty() && extras.TlsCa != TlsSystemStore) {
    const QString ca = QString::fromStdString(extras.TlsCa);
    if (QDir::isRelativePath(ca)) {
      Link.Params.TlsCa = QFileInfo(path).absoluteDir().absoluteFilePath(ca).toStdString();
    }
  }
}

const TConnectParams& TForm2::ConnectParams() const { return Link.Params; }

bool TForm2::ReadServerMode() {
  const TReply<bool> secure = ReadSecureMode(*this);
  if (!secure.Answered()) return false;
  Online = MakeProtocol(*this, secure.Value, Notes.get());
  return true;
}

}  // namespace quorvine
