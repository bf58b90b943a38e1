/*
 * Builds a portable folder set, and chooses which of the candidate paths to Gateway.dat is used.
 */
#include "shell/program_folders.h"

#include <QFileInfo>

namespace quorvine {

TProgramFolders TProgramFolders::Portable(const QString& folder) {
  QString base = folder;
  if (!base.endsWith(u'/')) base.append(u'/');
  return {base, base, base + QStringLiteral("Replays/"), {base + QStringLiteral("Gateway.dat")}};
}

QString TProgramFolders::GatewayFile() const {
  for (const QString& path : GatewayFiles) {
    if (QFileInfo(path).isFile()) return path;
  }
  // With an empty GatewayFiles this gives an empty string.
  return GatewayFiles.value(0);
}

}  // namespace quorvine
