// The program's application object. Every event of every window passes
// through its notify(): timers, signal connections, queued calls, mouse and
// key handlers. An error that escapes a handler ends only that handler; it
// is shown in the application's standard error box and the event loop goes
// on, so no handler needs to remember to catch.
//
// Qt's own code between notify() and a handler is not made to be unwound
// by an error (it would leak, and may leave its state half changed), so the
// kit's controls and ConnectHandler catch the same way right at the
// handler; notify() is the net for every other way into the program.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <functional>
#include <utility>

class QWidget;

namespace quorvine {

class Dialogs;

// The messages of errors that carry no text of their own.
inline constexpr const char* OutOfMemoryText = "There is not enough memory to finish the operation.";
inline constexpr const char* UnknownErrorText = "An unexpected error ended the operation.";

class TGuardedApplication : public QApplication {
 public:
  TGuardedApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // The dialogs and the window that show the error box. Until a window has
  // set them (that is, during start-up) errors pass on unchanged, so that a
  // start that fails still ends the program. Both do nothing when the
  // running application is not a TGuardedApplication.
  static void ReportErrorsThrough(Dialogs* dialogs, QWidget* window);
  // Ends the reporting through window, if it is the one that reports.
  static void StopReportingThrough(QWidget* window);

  // Runs a handler; an error that escapes it is shown, as notify() does.
  static void Run(const std::function<void()>& handler);

 private:
  static TGuardedApplication* Running();
  void Report(const QString& text);

  Dialogs* ReportDialogs = nullptr;
  QPointer<QWidget> ReportWindow;
  // The error box is open: an error meanwhile (from an event that its own
  // loop delivers) is written to the log instead of opening a second box.
  bool Reporting = false;
};

// Connects a handler of the program (which ignores the signal's arguments)
// so that it runs under the guard inside the connection itself.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection ConnectHandler(Sender* sender, Signal signal, QObject* context, Handler handler) {
  return QObject::connect(sender, signal, context,
                          [handler = std::move(handler)] { TGuardedApplication::Run(handler); });
}

}  // namespace quorvine
