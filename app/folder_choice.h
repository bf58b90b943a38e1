// The choice between a portable copy and an installed one.
//
// A copy whose executable's folder holds the data (Docs/index.dat) and may
// be written by the user is portable: every file lies beside the
// executable. Otherwise the data come from beside the executable or from
// the installed data folder, and the user's own files go to the user's
// folders: Quorvine.ini and Gateway.dat in $XDG_CONFIG_HOME/quorvine/, the
// saved games in $XDG_DATA_HOME/quorvine/Replays/; a Gateway.dat in the
// data folder serves every user who has none of their own.
#pragma once

#include <QProcessEnvironment>
#include <QString>

#include "shell/program_folders.h"

namespace quorvine {

// What the program finds where it starts.
struct TStartPlace {
  QString ExecutableFolder;  // ends in '/'
  bool DataBeside = false;   // Docs/index.dat lies beside the executable
  bool Writable = false;     // this user may write the executable's folder
  QString InstalledData;     // where an installed copy's data lie; ends in '/'
  QString ConfigHome;        // $XDG_CONFIG_HOME or ~/.config; ends in '/'
  QString DataHome;          // $XDG_DATA_HOME or ~/.local/share; ends in '/'
};

// installedData: the installed data folder relative to the executable's.
TStartPlace LookAround(const QString& executableFolder, const QString& installedData,
                       const QProcessEnvironment& environment);

TProgramFolders ChooseFolders(const TStartPlace& place);

// True when the user's files lie beside the program's data.
bool IsPortable(const TProgramFolders& folders);

// For an installed copy: makes the user's folders and, the first time,
// gives the user the shipped settings. Throws TProgramError when a folder
// or the settings cannot be made.
void PrepareUserFolders(const TProgramFolders& folders);

}  // namespace quorvine
