// Where the program's files lie. A portable copy keeps them all in one
// folder beside the executable; an installed copy reads its own data from
// the installed data folder and keeps the user's settings and saved games
// in the user's folders.
#pragma once

#include <QString>
#include <QStringList>

namespace quorvine {

struct TProgramFolders {
  QString Data;      // Docs/, Pics/ and Help.html; ends in '/'
  QString Settings;  // holds Quorvine.ini; ends in '/'
  QString Replays;   // the saved games; ends in '/'
  // Where Gateway.dat may lie, in the order they are tried.
  QStringList GatewayFiles;

  // Everything in one folder.
  static TProgramFolders Portable(const QString& folder);

  // The first of GatewayFiles that exists, or the first of them when none
  // does (so that the error names where the file was looked for first).
  QString GatewayFile() const;
};

}  // namespace quorvine
