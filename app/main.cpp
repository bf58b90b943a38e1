// quorvine: the chess game's executable.
#include <QDir>
#include <QStringList>

#include "kit/guarded_application.h"
#include "kit/qt_dialogs.h"
#include "shell/entry.h"

int main(int argc, char* argv[]) {
  // The parameters as given, before Qt takes out the options it knows.
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  quorvine::TGuardedApplication application(argc, argv);
  quorvine::TQtDialogs dialogs;
  quorvine::TEntryOptions options;
  options.Arguments = arguments;
  options.ProgramFolder = QDir(QApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
  options.UserDialogs = &dialogs;
  return quorvine::RunQuorvine(options);
}
