// The program's assembly: the single-instance check, the user's folders,
// the main window and the server link window, and the message loop.
#pragma once

#include <QString>
#include <QStringList>

#include "shell/program_folders.h"

namespace quorvine {

class Dialogs;

// The program's id on the desktop: the name of its desktop entry, its icon
// and its AppStream component.
inline constexpr const char* DesktopId = "net.quorvine.Quorvine";

struct TEntryOptions {
  QStringList Arguments;  // the command-line parameters, without the program's name
  TProgramFolders Folders;
  Dialogs* UserDialogs = nullptr;
  bool Maximized = true;
};

inline constexpr const char* InstanceLockName = "DravonelChessApp";

// Runs the program inside an existing QApplication. Returns the process's
// exit code: 0, or 1 when start-up failed (the failure has been shown).
int RunQuorvine(const TEntryOptions& options);

}  // namespace quorvine
