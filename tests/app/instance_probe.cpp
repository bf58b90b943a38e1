// instance_probe: the program's entry with dialogs that print instead of
// asking, for the tests of the single-instance lock. The program folder is
// QUORVINE_TEST_FOLDER; the window quits when its standard input closes.
// Prints "started" once the window is up, and every message box as
// "message: TITLE | TEXT". SIGTERM, SIGINT and SIGHUP end it as they end
// the program.
#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

#include "kit/guarded_application.h"
#include "app/end_request.h"
#include "app/entry.h"
#include "tests/support/scripted_dialogs.h"

namespace {

class TPrintingDialogs : public quorvine::testing::TScriptedDialogs {
 public:
  void MessageBox(QWidget*, quorvine::TMessageKind, const QString& title, const QString& text) override {
    std::printf("message: %s | %s\n", title.toUtf8().constData(), text.toUtf8().constData());
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  quorvine::CatchEndSignals();
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  quorvine::TGuardedApplication application(argc, argv);
  quorvine::WatchEndRequests();
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&input] {
    char buffer[64];
    if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
      input.setEnabled(false);
      for (QWidget* window : QApplication::topLevelWidgets()) window->close();
    }
  });
  QTimer::singleShot(0, [] {
    std::printf("started\n");
    std::fflush(stdout);
  });
  TPrintingDialogs dialogs;
  quorvine::TEntryOptions options;
  options.Arguments = arguments;
  options.Folders = quorvine::TProgramFolders::Portable(qEnvironmentVariable("QUORVINE_TEST_FOLDER"));
  options.UserDialogs = &dialogs;
  options.Maximized = false;
  return quorvine::RunQuorvine(options);
}
