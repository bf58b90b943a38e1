// The statement runner and the reconnect dialog: when a statement fails,
// the main window is disabled, the dialog shows, and a worker thread makes
// the connection again while this thread only processes window messages.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>

#include "online/tform2.h"

namespace quorvine {

void TForm2::RunSql(const std::string& sql, const TSqlParams& params) {
  Query = TSqlResult{};
  // While the dialog is up, nothing touches the connection but the worker.
  if (Busy) return;
  Busy = true;
  try {
    if (!Link.Connected()) Link.Connect();
    Query = Link.Execute(sql, params);
  } catch (const TSqlError& error) {
    if (error.Code == SqlDuplicateKey) {
      // The server refused a second row with the same key and the
      // connection is fine: the statement changed nothing.
      Query.RowsAffected = 0;
    } else {
      ReconnectProcedure();
    }
  }
  Busy = false;
  Timer1->stop();
  Timer1->setInterval(1000);
}

void TForm2::ReconnectProcedure() {
  Timer1->setInterval(CountdownMs);
  Timer1->start();
  Reconnected = false;
  QuitRequested = false;
  ShowDialog();
  StartReconnectThread();
  while (!Reconnected) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (QuitRequested) std::_Exit(ReconnectQuitExitCode);
  }
  ReconnectThread.join();
  HideDialog();
}

void TForm2::StartReconnectThread() {
  ReconnectThread = std::thread([this] {
    for (;;) {
      Link.Disconnect();
      try {
        Link.Connect();
      } catch (const TSqlError&) {
      }
      if (Link.Connected()) break;
      std::this_thread::sleep_for(ReconnectPause);
    }
    Reconnected = true;
    // Wakes the waiting loop.
    QMetaObject::invokeMethod(this, [] {}, Qt::QueuedConnection);
  });
}

void TForm2::ShowDialog() {
  if (MainWindow) {
    MainWindow->setEnabled(false);
    const QRect area = MainWindow->frameGeometry();
    move(area.center() - rect().center());
  }
  show();
  raise();
  setEnabled(true);
}

void TForm2::HideDialog() {
  if (MainWindow) MainWindow->setEnabled(true);
  hide();
  setEnabled(false);
}

}  // namespace quorvine
