/*
 * Catches errors that escape event handlers and shows each one in the error box while the event
 * loop goes on. notify() wraps every delivery in Run. Run's try block is used only after
 * ReportErrorsThrough has set the dialogs. Report then opens the box, and a flag sends errors that
 * arise while it is open to the log.
 */
#include "kit/guarded_application.h"

#include <QWidget>
#include <exception>
#include <new>

#include "kit/dialogs.h"
#include "kit/program_error.h"

namespace quorvine {

TGuardedApplication::TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

namespace {

// The message of the error being handled.
QString CurrentErrorText() {
  // Rethrows the exception being handled, so this may be called only from inside a catch block;
  // each exception type then yields its own text.
  try {
    throw;
  } catch (const TProgramError& error) {
    return error.Message;
  } catch (const std::bad_alloc&) {
    return QString::fromLatin1(OutOfMemoryText);
  } catch (const std::exception& error) {
    return QString::fromLocal8Bit(error.what());
  } catch (...) {
    return QString::fromLatin1(UnknownErrorText);
  }
}

}  // namespace

bool TGuardedApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  Run([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

void TGuardedApplication::Run(const std::function<void()>& handler) {
  TGuardedApplication* application = Running();
  // With no reporting dialogs (during start-up, or under another application class) the handler
  // runs unguarded and its error passes on.
  if (application == nullptr || application->ReportDialogs == nullptr) {
    handler();
    return;
  }
  try {
    handler();
  } catch (...) {
    application->Report(CurrentErrorText());
  }
}

TGuardedApplication* TGuardedApplication::Running() {
  return dynamic_cast<TGuardedApplication*>(QCoreApplication::instance());
}

void TGuardedApplication::ReportErrorsThrough(Dialogs* dialogs, QWidget* window) {
  if (TGuardedApplication* application = Running()) {
    application->ReportDialogs = dialogs;
    application->ReportWindow = window;
  }
}

void TGuardedApplication::StopReportingThrough(QWidget* window) {
  TGuardedApplication* application = Running();
  // Only the window that set up reporting can end it, so closing any other window leaves reporting
  // in place.
  if (application && application->ReportWindow == window) {
    application->ReportDialogs = nullptr;
    application->ReportWindow = nullptr;
  }
}

void TGuardedApplication::Report(const QString& text) {
  if (Reporting || ReportDialogs == nullptr) {
    qWarning("%s", qPrintable(text));
    return;
  }
  Reporting = true;
  try {
    ShowError(*ReportDialogs, ReportWindow.data(), text);
  } catch (...) {
    qWarning("%s", qPrintable(text));
  }
  Reporting = false;
}

}  // namespace quorvine
