// The statement runner and the reconnect dialog. A statement runs on a
// thread of its own while this thread keeps the windows painted; when it
// gets no answer for a while, or the connection fails, the main window is
// disabled and the dialog shows; a failed connection is made again by a
// worker thread while this thread only processes window messages.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>

#include "kit/dialogs.h"
#include "online/tform2.h"

namespace quorvine {

bool TForm2::OpenConnection() {
  if (Link.Connected()) return true;
  if (Busy) return false;
  Busy = true;
  ConnectErrorCode = 0;
  ConnectErrorText.clear();
  WaitFor(
      [this] {
        try {
          Link.Connect();
        } catch (const TSqlError& error) {
          ConnectErrorCode = error.Code;
          ConnectErrorText = error.what();
        }
      },
      false);
  Busy = false;
  return Link.Connected();
}

void TForm2::RunSql(const std::string& sql, const TSqlParams& params) {
  Query = TSqlResult{};
  // While a statement or the reconnection runs, nothing else touches the
  // connection.
  if (Busy) {
    ++Unanswered;
    return;
  }
  Busy = true;
  TSqlResult result;
  const bool dialogShown = WaitFor([&] { result = Execute(sql, params); }, true);
  if (result.Status == TSqlStatus::Lost) {
    ReconnectProcedure();
  } else if (dialogShown) {
    HideDialog();
  }
  Busy = false;
  Timer1->stop();
  Timer1->setInterval(1000);
  Query = std::move(result);
  if (!Query.Ran()) ++Unanswered;
  if (Query.Status == TSqlStatus::Refused) TellRefused(Query);
  if (Query.ErrorCode == SqlResultTooLarge) TellTooLarge(Query);
}

TSqlResult TForm2::Execute(const std::string& sql, const TSqlParams& params) {
  TSqlResult result;
  try {
    if (!Link.Connected()) Link.Connect();
    result = Link.Execute(sql, params);
    result.Status = TSqlStatus::Ran;
  } catch (const TSqlError& error) {
    result.ErrorCode = error.Code;
    result.ErrorText = error.what();
    if (error.Code == SqlDuplicateKey) {
      // The server refused a second row with the same key and the
      // connection is fine: the statement changed nothing.
      result.Status = TSqlStatus::Ran;
      result.RowsAffected = 0;
    } else {
      result.Status = IsConnectionError(error.Code) ? TSqlStatus::Lost : TSqlStatus::Refused;
    }
  }
  return result;
}

bool TForm2::WaitFor(const std::function<void()>& work, bool slowDialog) {
  std::atomic<bool> done = false;
  std::thread worker([&] {
    work();
    done = true;
    // Wakes the waiting loop.
    QMetaObject::invokeMethod(this, [] {}, Qt::QueuedConnection);
  });
  QElapsedTimer clock;
  clock.start();
  QTimer due;
  due.setSingleShot(true);
  if (slowDialog) due.start(AnswerWaitMs);
  bool dialogShown = false;
  while (!done) {
    if (slowDialog && !dialogShown && clock.elapsed() >= AnswerWaitMs) {
      StartCountdown();
      ShowDialog();
      dialogShown = true;
    }
    // Until the dialog shows, presses and keys wait for the answer, so that
    // no handler starts in the middle of another.
    const auto flags = dialogShown ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
    QApplication::processEvents(flags | QEventLoop::WaitForMoreEvents);
    if (QuitRequested) std::_Exit(ReconnectQuitExitCode);
  }
  worker.join();
  return dialogShown;
}

void TForm2::TellRefused(const TSqlResult& result) {
  if (!UserDialogs) return;
  UserDialogs->MessageBox(MainWindow, TMessageKind::Warning, QString(),
                          RefusedText.arg(QString::fromStdString(result.ErrorText)));
}

void TForm2::TellTooLarge(const TSqlResult& result) {
  if (!UserDialogs) return;
  UserDialogs->MessageBox(MainWindow, TMessageKind::Warning, QString(),
                          TooLargeText.arg(QString::fromStdString(result.ErrorText)));
}

void TForm2::StartCountdown() {
  Timer1->setInterval(CountdownMs);
  Timer1->start();
  QuitRequested = false;
}

void TForm2::ReconnectProcedure() {
  if (!Timer1->isActive() || Timer1->interval() != CountdownMs) StartCountdown();
  Reconnected = false;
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
