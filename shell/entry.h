// The program's entry: the single-instance check, the main window and the
// server link window, and the message loop.
#pragma once

#include <QString>
#include <QStringList>

namespace quorvine {

class Dialogs;

struct TEntryOptions {
  QStringList Arguments;      // the command-line parameters, without the program's name
  QString ProgramFolder;      // where Quorvine.ini, Docs/ and Pics/ lie
  Dialogs* UserDialogs = nullptr;
  bool Maximized = true;
};

inline constexpr const char* InstanceLockName = "DravonelChessApp";

// Runs the program inside an existing QApplication. Returns the process's
// exit code: 0, or 1 when start-up failed (the failure has been shown).
int RunQuorvine(const TEntryOptions& options);

}  // namespace quorvine
