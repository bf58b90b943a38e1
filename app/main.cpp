// quorvine: the chess game's executable.
#include <QDir>
#include <QProcessEnvironment>
#include <QStringList>

#include "app/end_request.h"
#include "app/entry.h"
#include "app/folder_choice.h"
#include "kit/guarded_application.h"
#include "kit/qt_dialogs.h"

int main(int argc, char* argv[]) {
  // Runs before the application exists, so that a signal arriving during its construction is
  // already caught.
  quorvine::CatchEndSignals();
  // The parameters as given, before Qt takes out the options it knows.
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  quorvine::TGuardedApplication application(argc, argv);
  // Needs the application object, to which the notifier is parented.
  quorvine::WatchEndRequests();
  quorvine::TQtDialogs dialogs;
  quorvine::TEntryOptions options;
  options.Arguments = arguments;
  // The folder the executable lies in decides between the portable and the installed layout.
  const QString executableFolder = QDir(QApplication::applicationDirPath()).absolutePath();
  options.Folders = quorvine::ChooseFolders(quorvine::LookAround(
      executableFolder, QStringLiteral(QUORVINE_INSTALLED_DATA), QProcessEnvironment::systemEnvironment()));
  // dialogs lives on this frame, so the pointer stays valid for the whole of RunQuorvine.
  options.UserDialogs = &dialogs;
  return quorvine::RunQuorvine(options);
}
