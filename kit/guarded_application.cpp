#include "kit/guarded_application.h"

#include <QWidget>
#include <exception>
#include <new>

#include "kit/dialogs.h"
#include "kit/program_error.h"

namespace quorvine {

TGuardedApplication::TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TGuardedApplication::notify(QObject* receiver, QEvent* event) {
  if (ReportDialogs == nullptr) return QApplication::notify(receiver, event);
  try {
    return QApplication::notify(receiver, event);
  } catch (const TProgramError& error) {
    Report(error.Message);
  } catch (const std::bad_alloc&) {
    Report(QString::fromLatin1(OutOfMemoryText));
  } catch (const std::exception& error) {
    Report(QString::fromLocal8Bit(error.what()));
  } catch (...) {
    Report(QString::fromLatin1(UnknownErrorText));
  }
  return false;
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
