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

#include <sodium.h>

#include "kit/dialogs.h"
#include "online/private_connection.h"
#include "shell/tform2.h"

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

TSqlResult TForm2::Run(const std::string& sql, const TSqlParams& params) {
  return RunWaiting([&] { return Link.Execute(sql, params); });
}

TSqlResult TForm2::RunTogether(const TSqlWork& work) {
  return RunWaiting([&] { return Link.Transaction(work); });
}

TSqlResult TForm2::RunWaiting(const std::function<TSqlResult()>& call) {
  // While a statement or the reconnection runs, nothing else touches the
  // connection.
  if (Busy) {
    ++Unanswered;
    return {};
  }
  Busy = true;
  TSqlResult result;
  const bool dialogShown = WaitFor(
      [&] {
        result = Answer([&] {
          if (!Link.Connected()) Link.Connect();
          return call();
        });
      },
      true);
  if (result.Status == TSqlStatus::Lost) {
    ReconnectProcedure();
    if (SessionRefused) result.ErrorCode = SqlSessionEnded;
    SessionRefused = false;
  } else if (dialogShown) {
    HideDialog();
  }
  // A session's account that the server no longer knows: the session is over.
  if (result.ErrorCode == SqlAccessDenied && GatewayAccount) {
    result.Status = TSqlStatus::Lost;
    result.ErrorCode = SqlSessionEnded;
  }
  Busy = false;
  Timer1->stop();
  Timer1->setInterval(1000);
  if (!result.Ran()) ++Unanswered;
  if (result.Status == TSqlStatus::Refused) TellRefused(result);
  if (result.ErrorCode == SqlResultTooLarge) TellTooLarge(result);
  return result;
}

void TForm2::UseSessionAccount(const std::string& account, const std::string& password, const std::string& role) {
  if (!GatewayAccount) GatewayAccount = Link.Params;
  Link.Disconnect();
  Link.Params.User = account;
  Link.Params.Password = password;
  Link.Params.Role = role;
}

void TForm2::Release() { Link.Disconnect(); }

void TForm2::UseGatewayAccount() {
  if (!GatewayAccount) return;
  Link.Disconnect();
  if (!Link.Params.Password.empty()) sodium_memzero(Link.Params.Password.data(), Link.Params.Password.size());
  Link.Params = *GatewayAccount;
  GatewayAccount.reset();
}

bool TForm2::Private() const { return PrivateConnection(Link.Params); }

bool TForm2::WaitFor(const std::function<void()>& work, bool slowDialog) {
  std::atomic<bool> done = false;
  std::thread worker([&] {
    work();
    done = true;
    // Wakes the waiting loop.
    QMetaObject::invokeMethod(
        this, [] {}, Qt::QueuedConnection);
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
      } catch (const TSqlError& error) {
        // The session's own account refused: the server ended the session,
        // and waiting will not bring it back.
        if (error.Code == SqlAccessDenied && GatewayAccount) {
          SessionRefused = true;
          break;
        }
      }
      if (Link.Connected()) break;
      std::this_thread::sleep_for(ReconnectPause);
    }
    Reconnected = true;
    // Wakes the waiting loop.
    QMetaObject::invokeMethod(
        this, [] {}, Qt::QueuedConnection);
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
