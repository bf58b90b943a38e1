/*
 * Runs the program. RunQuorvine names the application and refuses a second running copy unless the
 * first argument is -NoMutex. It then hands over to RunWindows, which makes the user's folders,
 * builds the main window with its server link window and runs the event loop. Any start-up error
 * is shown in a box and becomes exit code 1.
 */
#include "app/entry.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <memory>

#include "app/folder_choice.h"
#include "kit/dialogs.h"
#include "kit/program_error.h"
#include "shell/tform2.h"
#include "shell/single_instance.h"
#include "shell/tform1.h"

namespace quorvine {
namespace {

int RunWindows(const TEntryOptions& options) {
  TForm1Options formOptions;
  formOptions.Folders = options.Folders;
  formOptions.UserDialogs = options.UserDialogs;
  // -Online may stand anywhere among the arguments.
  formOptions.ShowOnlineButton = options.Arguments.contains(QStringLiteral("-Online"));
  try {
    PrepareUserFolders(options.Folders);
    auto form1 = std::make_unique<TForm1>(formOptions);
    auto form2 = std::make_unique<TForm2>();
    form1->ServerLink = form2.get();
    // The window closed is the program's end, whatever handler or box may
    // still be on its way out.
    form1->OnClosed = [&form2] {
      form2->close();
      QCoreApplication::exit(0);
    };
    if (options.Maximized) {
      // Without a window manager to maximise it, the window still fills the
      // screen.
      if (const QScreen* screen = form1->screen()) form1->setGeometry(screen->availableGeometry());
      form1->showMaximized();
    } else {
      form1->show();
    }
    return QApplication::exec();
  } catch (const TProgramError& error) {
    ShowError(*options.UserDialogs, nullptr, error.Message);
  } catch (const std::exception& error) {
    ShowError(*options.UserDialogs, nullptr, QString::fromLocal8Bit(error.what()));
  }
  return 1;
}

}  // namespace

int RunQuorvine(const TEntryOptions& options) {
  QApplication::setApplicationName(QStringLiteral("Quorvine"));
  QGuiApplication::setDesktopFileName(QLatin1String(DesktopId));
  QApplication::setWindowIcon(QIcon::fromTheme(QLatin1String(DesktopId)));
  TSingleInstance instance;
  // Only the first argument is checked, and an empty argument list always takes the lock.
  const bool checkInstance = options.Arguments.isEmpty() || options.Arguments.front() != QLatin1String("-NoMutex");
  if (checkInstance &&
      instance.Acquire(QString::fromLatin1(InstanceLockName)) == TSingleInstance::TResult::HeldElsewhere) {
    options.UserDialogs->MessageBox(nullptr, TMessageKind::Warning,
                                    QStringLiteral("Cant run twice / Nemohu spustit hru dvakrát"),
                                    QStringLiteral("Game is already running / Hra již běží"));
    // A refused second copy is not a failure, so the exit code is 0.
    return 0;
  }
  return RunWindows(options);
}

}  // namespace quorvine
