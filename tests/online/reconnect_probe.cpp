// A program whose server link loses its server at once (nothing listens on
// port 1, which its Gateway.dat names): the reconnect dialog shows, and
// either its button is pressed ("button") or its countdown, shortened to
// half a second, runs out ("countdown"). The process must end from the dialog with its exit code.
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "online/gateway_file.h"
#include "shell/tform2.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("Gateway.dat")));
  if (!file.open(QIODevice::WriteOnly)) return 10;
  file.write(QByteArray::fromStdString(quorvine::EncodeGateway({"127.0.0.1:1", "db", "user", "pw"})));
  file.close();
  quorvine::TForm2 link;
  link.ReadGateway(file.fileName());
  if (mode == QLatin1String("countdown")) link.CountdownMs = 500;
  // Looks for the dialog until it shows, however slow the machine: a busy
  // one may take longer than any fixed delay to fail the connection.
  QTimer poll;
  bool shown = false;
  QObject::connect(&poll, &QTimer::timeout, &link, [&] {
    if (!link.isVisible() || !link.isEnabled()) return;
    if (!shown) {
      std::puts("dialog shown");
      std::fflush(stdout);
      shown = true;
    }
    if (mode == QLatin1String("button")) link.Button1->click();
  });
  poll.start(50);
  link.Run("SELECT 1;");
  return 0;  // the dialog did not end the process
}
